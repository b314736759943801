// The studio content behind the controller's launch options: what they set on the generator.
#include "app/assembly/RouterStudio.h"

#include "app/controller/QuitGuard.h"
#include "support/MainLoop.h"
#include "support/ServiceRig.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

// The router uses the rig's queue and hub, and the content uses the router, so the members must
// stay in this order. They are destroyed in reverse, users first.
struct ContentRig {
    test::ServiceRig rig;
    StudioRouter router{rig.queue, &rig.hub};
    RouterStudioContent content{router, {rig.hub}, {}};
};

// Without the preset the generator goes to the isochronic mode and tempo mode stays off. With it
// the mode is producer instead, along with a tempo, a rhythm and a wave, and no library entry is
// selected.
TEST(RouterStudio, TheIsochronicOptionWithAndWithoutTheTempoPreset) {
    {
        ContentRig r;
        r.content.setIsochronic(false);
        EXPECT_EQ(r.router.binaural().genMode(), GeneratorMode::isochronic);
        EXPECT_FALSE(r.router.binaural().tempoMode());
    }
    ContentRig r;
    r.router.binaural().setBeatFreq(6);
    r.content.setIsochronic(true);
    const BinauralModel& generator = r.router.binaural();
    EXPECT_EQ(generator.genMode(), GeneratorMode::producer);
    EXPECT_TRUE(generator.tempoMode());
    EXPECT_EQ(generator.tempoBPM(), 128);
    EXPECT_EQ(generator.rhythmIndex(), 11);
    EXPECT_EQ(generator.librarySelection(), std::nullopt);
    EXPECT_EQ(generator.wave(), ToneWave::triangle);
}

TEST(RouterStudio, TheLibraryOpensOnceAndNothingRunsAtFirst) {
    ContentRig r;
    r.content.openLibraryIfClosed();
    EXPECT_TRUE(r.router.binaural().libraryOpen());
    r.content.openLibraryIfClosed();
    EXPECT_TRUE(r.router.binaural().libraryOpen()) << "an open library stays open";
    EXPECT_TRUE(r.content.runningExports().empty());
}

TEST(RouterStudio, AnExportDiscardedOnQuitIsNotOfferedAgainWhenTheWindowCloses) {
    ContentRig r;
    TempDir dir;
    const QString path = dir.file("long.m4a");
    BinauralModel& audio = r.router.binaural();
    audio.setSaveChooser([&](const QString&, const QString&, AudioFormat) { return std::optional(path); });
    // Ten hours of sound keep the export busy long enough to be still running when the guard asks.
    audio.setExportHours(10);
    audio.exportAudio();
    ASSERT_EQ(r.content.runningExports().size(), 1u);

    int asked = 0;
    QuitGuard guard({[&] { return r.content.runningExports(); }, [&] { r.content.cancelExports(); },
                     [&](const QuitQuestion&) {
                         ++asked;
                         return QuitAnswer::discard;
                     }});
    EXPECT_TRUE(guard.confirmDiscard(QStringLiteral("Discard & Quit")));
    EXPECT_TRUE(audio.isExporting()) << "until the export itself reports";
    // After the first answer runningExports() leaves the cancelled export out, even while
    // isExporting() is still true. The guard goes by that list, so its second call has nothing to
    // ask about.
    EXPECT_TRUE(guard.confirmDiscard(QStringLiteral("Discard & Close")));
    EXPECT_EQ(asked, 1) << "asked once: the window closing on the way out goes without a question";
    EXPECT_TRUE(r.content.runningExports().empty());
    // The cancelled export reports on the router's queue.
    ASSERT_TRUE(turnLoopUntil(
        [&] {
            // The rig's queue runs only when told to, so each turn of the loop empties it by hand.
            // Waiting for the report also lets the export end while its folder and the rig still
            // exist.
            r.rig.queue.runPending();
            return !audio.isExporting();
        },
        120000));
}

}  // namespace
}  // namespace nb
