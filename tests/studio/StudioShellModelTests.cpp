/*
 * Checks the model behind the studio's top bar, which joins the router's stack and the generator's
 * mode into one state and turns its buttons into router calls. It also carries things between
 * screens: the generator's session to the video export, a request for the notes sheet to the
 * settings, and a narration from the hub to the generator. Each test builds the rig before the
 * shell, so the router and the generator outlive the shell that refers to them.
 */
#include "StudioTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace nb::test {
namespace {

using S = StudioScreen;
using M = GeneratorMode;

struct BarCase {
    std::initializer_list<S> above;
    M mode;
    const char* title;
    bool back;
    // Empty when no generator button is expected, which is the case when the generator itself is
    // on display.
    std::optional<const char*> generator;
    bool video, settings;
};

TEST(StudioShellModel, TopBarFollowsTheStackAndTheGeneratorMode) {
    // The button reads "Binaural" in that mode and "Generator" in the other two. A screen's own
    // button is missing while it is displayed. In the last row the generator lies above the
    // settings, so the title follows the mode and there is still a way back.
    const BarCase cases[] = {
        {{}, M::binaural, "Binaural Generator", false, {}, true, true},
        {{}, M::producer, "Producer Mode", false, {}, true, true},
        {{}, M::isochronic, "Isochronic Generator", false, {}, true, true},
        {{S::videoExport}, M::binaural, "Export Video", true, "Binaural", false, true},
        {{S::videoExport}, M::producer, "Export Video", true, "Generator", false, true},
        {{S::planner}, M::isochronic, "Brain Dump & Schedule", true, "Generator", true, true},
        {{S::settings}, M::binaural, "Settings", true, "Binaural", true, false},
        {{S::settings, S::quickKeys}, M::producer, "Quick Keys", true, "Generator", true, true},
        {{S::settings, S::binaural}, M::producer, "Producer Mode", true, {}, true, true},
    };
    for (const BarCase& c : cases) {
        StudioRig rig;
        rig.stackUp(c.above);
        rig.router.binaural().setGenMode(c.mode);
        // Built after the stack and the mode are set, so these cases check the state a new shell
        // starts with; the next test covers changes made later.
        StudioShellModel shell(rig.router, rig.router.binaural(), rig.services());
        const StudioBarState& s = shell.state().current();
        SCOPED_TRACE(c.title);
        EXPECT_EQ(s.current, rig.router.current());
        EXPECT_EQ(s.title, QString::fromUtf8(c.title));
        EXPECT_EQ(s.hasBack, c.back);
        EXPECT_EQ(s.generatorButton, c.generator ? std::optional(QString::fromUtf8(*c.generator)) : std::nullopt);
        EXPECT_EQ(s.hasVideo, c.video);
        EXPECT_EQ(s.hasSettings, c.settings);
    }
}

TEST(StudioShellModel, StateFollowsLaterChanges) {
    StudioRig rig;
    StudioShellModel shell(rig.router, rig.router.binaural(), rig.services());
    std::vector<QString> titles;
    // Binding calls the function at once with the present state, which gives the first title in
    // the list below. The four changes after it give the rest; "Settings" comes twice because the
    // mode change alters only the button but still publishes.
    shell.state().bind(&shell, [&](const StudioBarState& s) { titles.push_back(s.title); });
    rig.router.binaural().setGenMode(M::isochronic);
    rig.router.show(S::settings);
    EXPECT_EQ(shell.state().current().generatorButton, std::optional(QStringLiteral("Generator")));
    rig.router.binaural().setGenMode(M::binaural);  // on the settings only the generator button changes
    EXPECT_EQ(shell.state().current().generatorButton, std::optional(QStringLiteral("Binaural")));
    shell.back();
    EXPECT_EQ(titles, (std::vector<QString>{"Binaural Generator", "Isochronic Generator", "Settings", "Settings",
                                            "Binaural Generator"}));
}

TEST(StudioShellModel, BarButtonsMoveBetweenScreens) {
    StudioRig rig;
    StudioShellModel shell(rig.router, rig.router.binaural(), rig.services());
    shell.showVideo();
    shell.showSettings();
    EXPECT_EQ(rig.router.stack(), (Stack{S::binaural, S::videoExport, S::settings}));
    shell.openQuickKeys();
    // The stack here is generator, video, settings and quick keys; going to the video again
    // removes the upper two.
    shell.showVideo();  // cut back
    EXPECT_EQ(rig.router.stack(), (Stack{S::binaural, S::videoExport}));
    shell.showGenerator();
    EXPECT_EQ(rig.router.stack(), Stack{S::binaural});
}

TEST(StudioShellModel, SendToVideoAttachesTheSessionAndReplacesAnEarlierTrack) {
    StudioRig rig;
    StudioShellModel shell(rig.router, rig.router.binaural(), rig.services());
    BinauralModel& generator = rig.router.binaural();
    generator.toggleAmbience("rain");
    generator.toggleAmbience("ocean");
    generator.toggleLayer("gong");
    // Sends the generator's session as it stands and reads what the export model holds then.
    auto sendExpecting = [&](const char* summary, ToneMode mode) {
        shell.sendToVideo();
        EXPECT_EQ(rig.router.stack(), (Stack{S::binaural, S::videoExport}));
        const auto& track = rig.router.exportModel().pendingAudio();
        ASSERT_TRUE(track);
        EXPECT_EQ(track->summary, QString::fromUtf8(summary));
        EXPECT_EQ(track->config.mode, mode);
        EXPECT_EQ(track->config.ambiences, generator.ambiences());
    };
    // Beat and carrier are the generator's starting values, as nothing has set them. The summary
    // names ocean before rain although rain was switched on first, so it does not follow the order
    // of switching.
    sendExpecting("Delta · 2.5 Hz beat · 180 Hz carrier · ocean, rain + gong", ToneMode::binaural);

    shell.back();
    generator.setGenMode(M::producer);  // producer mode plays the isochronic pulse
    generator.setBeatFreq(10);
    // Clears the ambiences but not the layer, so the second summary keeps the gong and loses ocean
    // and rain. The new mode and beat show that the second track replaced the first.
    generator.clearAmbiences();
    sendExpecting("Alpha · 10 Hz isochronic pulse · 180 Hz tone + gong", ToneMode::isochronic);
}

TEST(StudioShellModel, FrequenciesAsShown) {
    // Rounded to two decimals, then stripped of trailing zeros: 39.999 becomes 40.00 and reads
    // "40", while 0.125, exactly halfway, goes up to "0.13".
    const std::pair<double, const char*> cases[] = {
        {10, "10"}, {180, "180"}, {432, "432"}, {7.83, "7.83"}, {0.5, "0.5"}, {2.5, "2.5"}, {7.834, "7.83"},
        {0.125, "0.13"}, {39.999, "40"},
    };
    for (auto [hz, shown] : cases) EXPECT_EQ(BinauralModel::fmtHz(hz), QString::fromLatin1(shown)) << hz;
}

TEST(StudioShellModel, PinToWallpaperOpensTheSettingsWithTheNotesSheetRequested) {
    StudioRig rig;
    StudioShellModel shell(rig.router, rig.router.binaural(), rig.services());
    // Starting from the planner shows that the settings are put on top of it and do not replace
    // it.
    rig.stackUp({S::planner});
    int requests = 0;
    QObject::connect(&rig.router, &nb::StudioRouter::notesStudioRequested, [&] { ++requests; });
    shell.pinToWallpaper();
    EXPECT_EQ(rig.router.stack(), (Stack{S::binaural, S::planner, S::settings}));
    EXPECT_EQ(requests, 1);
    // The request stays with the router until taken. The first call takes it and the second finds
    // none.
    EXPECT_TRUE(rig.router.takeNotesStudioRequest());
    EXPECT_FALSE(rig.router.takeNotesStudioRequest()) << "once";
}

TEST(StudioShellModel, NarrationLoadsIntoTheGeneratorAndCutsBackToIt) {
    StudioRig rig;
    StudioShellModel shell(rig.router, rig.router.binaural(), rig.services());
    rig.stackUp({S::planner});
    auto track = std::make_shared<NarrationTrack>(std::vector<float>{0.1f, 0.2f}, 44100, 0.9, 6);
    rig.hub.post(notify::loadNarration, track);
    EXPECT_EQ(rig.router.stack(), Stack{S::binaural});
    // Shared pointers compare by address, so the generator must hold the very track that was
    // posted, both as the pending narration and in its config.
    EXPECT_EQ(rig.router.binaural().pendingNarration(), track);
    EXPECT_EQ(rig.router.binaural().config().narration, track);
}

TEST(StudioShellModel, NarrationNoticeWithoutATrackIsIgnored) {
    StudioRig rig;
    StudioShellModel shell(rig.router, rig.router.binaural(), rig.services());
    rig.stackUp({S::planner});
    // A null payload must change nothing: the planner stays on display and the generator gets no
    // narration.
    rig.hub.post(notify::loadNarration, nullptr);
    EXPECT_EQ(rig.router.stack(), (Stack{S::binaural, S::planner}));
    EXPECT_FALSE(rig.router.binaural().pendingNarration());
}

}  // namespace
}  // namespace nb::test
