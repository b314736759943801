// The export screen's state, computed from the export model without any widget.
#include "export/ExportScreenModel.h"

#include "platform/MainQueue.h"
#include "scenes/catalogue/SceneNumbers.h"

#include <gtest/gtest.h>

using namespace nb;
using State = ExportScreenState;

namespace {

// The export finishes when the test says so.
struct HeldExport {
    // Both functions are empty until the model starts an export, and calling one earlier would
    // throw. They run directly in the test, without the main queue, so the screen's state can be
    // read on the next line.
    std::function<void(double)> progress;
    std::function<void(const ExportResult&)> complete;
    ExportModel::Runner runner() {
        // The config is ignored and nothing is encoded, so the paths used with this runner need
        // not exist. A second start replaces the functions of the first.
        return [this](Exporter::Config, QObject*, std::function<void(double)> onProgress,
                      std::function<void(const ExportResult&)> onComplete) {
            progress = std::move(onProgress);
            complete = std::move(onComplete);
        };
    }
};

// The row is part of the state it was given, so it should be read before the model changes again.
const State::Pack& packRow(const State& s, int pack) { return s.packs[std::size_t(pack)]; }

}  // namespace

TEST(ExportScreenModel, NoneIncludedStillCountsEveryScene) {
    ExportModel model(MainQueue::shared());
    ExportScreenModel screen(model);
    model.selectAll(false);
    // Read after the change, because the state follows the model's signals. The caption divides 20
    // seconds by 125 scenes, 0.16, shown as 0.2.
    const State& s = screen.state().current();
    EXPECT_EQ(s.selectedCount, QStringLiteral("125 selected"));
    EXPECT_EQ(s.perSceneCaption, QStringLiteral("125 scenes · ~0.2s each, in order."));
    EXPECT_TRUE(s.transitionsEnabled);
    // The icon goes by the flags and not by the fallback that counts 125: none of this pack's ten
    // scenes is chosen.
    EXPECT_EQ(packRow(s, 0).symbol, QStringLiteral("circle"));
    EXPECT_FALSE(packRow(s, 0).accent);
    EXPECT_EQ(packRow(s, 0).scenes, std::vector<bool>(10, false));
}

TEST(ExportScreenModel, CaptionsAndTransitionControls) {
    struct Case {
        int scenes;
        double seconds;
        const char* caption;
        bool transitions;
    };
    // The time per scene is the duration divided by the count, with one decimal: 20 / 3 gives 6.7,
    // 5 / 2 gives 2.5, and 1000 / 10 keeps its zero as 100.0. A single scene has nothing to change
    // into, so its transition controls are off.
    const Case cases[] = {
        {1, 20, "Single scene — no transitions.", false},
        {3, 20, "3 scenes · ~6.7s each, in order.", true},
        {2, 5, "2 scenes · ~2.5s each, in order.", true},
        {10, 1000, "10 scenes · ~100.0s each, in order.", true},
    };
    for (const Case& k : cases) {
        ExportModel model(MainQueue::shared());
        ExportScreenModel screen(model);
        // A fresh model includes the whole catalogue, so it is emptied before the first few scenes
        // are picked.
        model.selectAll(false);
        for (int i = 0; i < k.scenes; ++i) model.setIncluded(i, true);
        model.setSeconds(k.seconds);
        const State& s = screen.state().current();
        EXPECT_EQ(s.perSceneCaption, QString::fromUtf8(k.caption)) << k.scenes;
        EXPECT_EQ(s.transitionsEnabled, k.transitions) << k.scenes;
        EXPECT_EQ(s.selectedCount, QStringLiteral("%1 selected").arg(k.scenes));
    }
}

TEST(ExportScreenModel, PackIconsFollowTheirCounts) {
    ExportModel model(MainQueue::shared());
    ExportScreenModel screen(model);
    const ScenePack& wizard = catalogue::packs[catalogue::wizardRealmPack];
    model.selectOnly(wizard);
    EXPECT_EQ(screen.state().current().selectedCount, QStringLiteral("15 selected"));
    EXPECT_EQ(packRow(screen.state().current(), catalogue::wizardRealmPack).count, QStringLiteral("15/15"));
    EXPECT_EQ(packRow(screen.state().current(), catalogue::wizardRealmPack).symbol,
              QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(packRow(screen.state().current(), 0).count, QStringLiteral("0/10"));

    // Fourteen of fifteen scenes remain, which gives the third icon, for a pack that is neither
    // full nor empty. The first toggle then fills the pack and the second empties it, as the icons
    // show.
    model.setIncluded(wizard.range.lower, false);
    const State::Pack& some = packRow(screen.state().current(), catalogue::wizardRealmPack);
    EXPECT_EQ(some.symbol, QStringLiteral("minus.circle.fill"));
    EXPECT_TRUE(some.accent);
    model.togglePack(wizard);
    EXPECT_EQ(packRow(screen.state().current(), catalogue::wizardRealmPack).symbol,
              QStringLiteral("checkmark.circle.fill"));
    model.togglePack(wizard);
    EXPECT_EQ(packRow(screen.state().current(), catalogue::wizardRealmPack).symbol, QStringLiteral("circle"));
}

TEST(ExportScreenModel, SoundtrackCardFollowsTheDuration) {
    ExportModel model(MainQueue::shared());
    ExportScreenModel screen(model);
    EXPECT_FALSE(screen.state().current().audioSummary);
    model.setPendingAudio(PendingAudioTrack{BinauralConfig(), QStringLiteral("Alpha 10 Hz")});
    EXPECT_EQ(screen.state().current().audioSummary, QStringLiteral("Alpha 10 Hz"));
    EXPECT_EQ(screen.state().current().audioLength, QStringLiteral("Audio length matches the video (20s)."));
    // The soundtrack is already attached here, so the text must follow a later change of duration
    // as well.
    model.setSeconds(37);
    EXPECT_EQ(screen.state().current().audioLength, QStringLiteral("Audio length matches the video (37s)."));
    model.setPendingAudio(std::nullopt);
    EXPECT_FALSE(screen.state().current().audioSummary);
}

TEST(ExportScreenModel, FadeTexts) {
    ExportModel model(MainQueue::shared());
    ExportScreenModel screen(model);
    model.setFade(3.5);
    model.setStartFade(0.3);
    // Switching the edge fades off changes the switch alone: the texts keep showing the stored
    // values, and the end fade, left untouched, still shows its default of 1.0.
    model.setEnableEdgeFades(false);
    const State& s = screen.state().current();
    EXPECT_EQ(s.fadeText, QStringLiteral("3.5s"));
    EXPECT_EQ(s.startFadeText, QStringLiteral("0.3s"));
    EXPECT_EQ(s.endFadeText, QStringLiteral("1.0s"));
    EXPECT_FALSE(s.edgeFades);
}

TEST(ExportScreenModel, FooterThroughAnExport) {
    HeldExport held;
    ExportModel model(held.runner());
    ExportScreenModel screen(model);
    EXPECT_EQ(screen.state().current().footer, State::Footer::idle);

    model.startExport(QStringLiteral("/videos/clip.mp4"));
    // The percentage is cut off and not rounded: 49.9 shows as 49%, so 100% does not appear before
    // the end.
    held.progress(0.499);
    // Taken as a copy, unlike in the tests above, so it stays as it is while the export goes on
    // and must be read again after each step.
    State s = screen.state().current();
    EXPECT_EQ(s.footer, State::Footer::exporting);
    EXPECT_EQ(s.percent, QStringLiteral("49%"));
    EXPECT_FALSE(s.canExport);

    held.complete(ExportResult{QStringLiteral("/videos/clip.mp4"), std::nullopt});
    s = screen.state().current();
    EXPECT_EQ(s.footer, State::Footer::saved);
    EXPECT_EQ(s.status, QStringLiteral("Saved clip.mp4"));
    EXPECT_EQ(s.savedFile, QStringLiteral("/videos/clip.mp4"));
    EXPECT_TRUE(s.canExport);

    // The second export starts with a saved file on show, so the check at the end proves that the
    // first one's path is gone.
    model.startExport(QStringLiteral("/videos/again.mp4"));
    held.complete(ExportResult{std::nullopt, ExportError::setup(QStringLiteral("No GPU device"))});
    s = screen.state().current();
    EXPECT_EQ(s.footer, State::Footer::failed);
    EXPECT_EQ(s.status, QStringLiteral("Export failed: No GPU device"));
    EXPECT_FALSE(s.savedFile) << "a failure offers no file";
}
