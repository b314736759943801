// The export model: its settings and their limits, the scenes it picks, the export settings it builds,
// the file name it proposes, and an export run through the real exporter from start to outcome.
#include "export/ExportModel.h"
#include "sound/TypedNumbers.h"

#include "ExportTestSupport.h"

#include "platform/DateContext.h"
#include "platform/OutputFile.h"
#include "scenes/catalogue/SceneNumbers.h"
#include "support/FileBytes.h"
#include "support/MainLoop.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <numeric>

using namespace nb;

namespace {

// The upper bound is left out: range(10, 20) holds the ten numbers 10 to 19, and equal bounds give
// an empty vector. `upper` must not be below `lower`, because the difference becomes the vector's
// unsigned size.
std::vector<int> range(int lower, int upper) {
    std::vector<int> v(std::size_t(upper - lower));
    std::iota(v.begin(), v.end(), lower);
    return v;
}

// The index is not checked here, so a test must pass one that the catalogue holds. The result
// refers to the catalogue's own entry, not to a copy.
const ScenePack& pack(int index) { return catalogue::packs[std::size_t(index)]; }

}  // namespace

TEST(ExportModel, FreshModelHoldsTheDefaults) {
    ExportModel model(MainQueue::shared());
    EXPECT_EQ(model.included(), std::vector<bool>(125, true));
    // One flag per scene goes in and ascending indices come out, so comparing with 0 to 124 checks
    // the order as well as the members.
    EXPECT_EQ(model.selectedScenes(), range(0, 125));
    const Exporter::Config c = model.config(QStringLiteral("/tmp/a.mp4"));
    EXPECT_EQ(c.seconds, 20.0);
    EXPECT_EQ(c.fps, 30);
    EXPECT_EQ(c.width, 1920);
    EXPECT_EQ(c.height, 1080);
    EXPECT_EQ(c.fade, 2.0);
    EXPECT_EQ(c.transitionType, TransitionType::crossfade);
    EXPECT_EQ(c.startFade, 1.0);
    EXPECT_EQ(c.endFade, 1.0);
    EXPECT_FALSE(c.audio);
    // config() makes the cancel token itself, which is why one is present although no export has
    // been started.
    EXPECT_TRUE(c.cancel);
    EXPECT_FALSE(model.isExporting());
    EXPECT_EQ(model.progress(), 0.0);
    EXPECT_TRUE(model.statusText().isEmpty());
    EXPECT_FALSE(model.lastURL());
    EXPECT_FALSE(model.pendingAudio());
}

TEST(ExportModel, ScenePicking) {
    ExportModel model(MainQueue::shared());
    model.selectAll(false);
    EXPECT_EQ(model.selectedScenes(), range(0, 125)) << "none included exports every scene";
    // packCount() looks at the flags and not at the fallback above: selectedScenes() lists 125
    // scenes while this pack still counts 0.
    EXPECT_EQ(model.packCount(pack(1)), 0);

    // Three of the pack's ten scenes, 10 to 19, leave it partly chosen. Toggling a partly chosen
    // pack fills it and toggling a full one empties it, so it takes two toggles to get back to 0.
    for (int i : {10, 12, 15}) model.setIncluded(i, true);
    EXPECT_EQ(model.packCount(pack(1)), 3);
    model.togglePack(pack(1));
    EXPECT_EQ(model.selectedScenes(), range(10, 20));
    model.togglePack(pack(1));
    EXPECT_EQ(model.packCount(pack(1)), 0);

    // This pack covers 110 to 124, fifteen scenes where the packs above have ten, so code that
    // works on packs must go by their range and not by a fixed size.
    model.selectOnly(pack(catalogue::wizardRealmPack));
    EXPECT_EQ(model.selectedScenes(), range(110, 125));

    // Equal bounds make a pack without scenes. Its count of 0 equals its size of 0, so a plain
    // test for "full" would take it as full; togglePack() has to leave it alone and stay silent.
    const ScenePack empty{"Empty", {40, 40}};
    EXPECT_EQ(model.packCount(empty), 0);
    int changes = 0;
    // Connected after the picks above, so that the counter sees just the three calls below. Model
    // and lambda share a thread, so a signal is counted before the setter that sent it returns.
    QObject::connect(&model, &ExportModel::settingsChanged, [&] { ++changes; });
    model.togglePack(empty);
    model.setIncluded(-1, true);
    // 125 is the first index past the end; the last valid one is 124.
    model.setIncluded(125, true);
    EXPECT_EQ(changes, 0) << "an empty pack and indices outside the catalogue change nothing";
}

TEST(ExportModel, ConfigFollowsTheSettings) {
    ExportModel model(MainQueue::shared());
    // The first three numbers are positions in the model's lists of choices, the rest is what the
    // exporter should be given for them.
    struct Case {
        int preset, fps, transition;
        int width, height, frameRate;
        TransitionType type;
    };
    // Together the rows reach each of the five presets, three frame rates and four transitions at
    // least once. Frame rate positions 0, 1 and 2 stand for 24, 30 and 60 fps.
    const Case cases[] = {
        {0, 0, 1, 1920, 1080, 24, TransitionType::dipToBlack}, {1, 2, 2, 3840, 2160, 60, TransitionType::zoomBlur},
        {2, 1, 3, 1080, 1920, 30, TransitionType::slide},      {3, 0, 0, 1080, 1080, 24, TransitionType::crossfade},
        {4, 1, 0, 1280, 720, 30, TransitionType::crossfade},
    };
    // One model serves all the rows, so a row also shows that its settings replace those of the
    // row before.
    for (const Case& k : cases) {
        model.setPresetIndex(k.preset);
        model.setFpsIndex(k.fps);
        model.setTransitionIndex(k.transition);
        const Exporter::Config c = model.config(QStringLiteral("/tmp/a.mp4"));
        EXPECT_EQ(c.width, k.width) << k.preset;
        EXPECT_EQ(c.height, k.height) << k.preset;
        EXPECT_EQ(c.fps, k.frameRate) << k.fps;
        EXPECT_EQ(c.transitionType, k.type) << k.transition;
    }

    // Both fades get values of their own before the switch goes off, so the zeros below can come
    // from the switch alone.
    model.setStartFade(2.5);
    model.setEndFade(0.5);
    model.setEnableEdgeFades(false);
    Exporter::Config c = model.config(QStringLiteral("/tmp/a.mp4"));
    EXPECT_EQ(c.startFade, 0.0);
    EXPECT_EQ(c.endFade, 0.0);
    model.setEnableEdgeFades(true);
    // A config is a snapshot of the settings: the one built before the switch changed still holds
    // zeros, so a new one has to be built.
    c = model.config(QStringLiteral("/tmp/a.mp4"));
    EXPECT_EQ(c.startFade, 2.5) << "the fades keep their values while switched off";
    EXPECT_EQ(c.endFade, 0.5);

    BinauralConfig session;
    session.beatFreq = 6.5;
    model.setPendingAudio(PendingAudioTrack{session, QStringLiteral("Theta")});
    c = model.config(QStringLiteral("/tmp/a.mp4"));
    ASSERT_TRUE(c.audio);
    EXPECT_EQ(c.audio->beatFreq, 6.5);
    // The tokens are compared by address. If two configs shared one, cancelling the first export
    // would also cancel the second, since a token that is cancelled stays with its config.
    EXPECT_NE(model.config(QStringLiteral("/tmp/a.mp4")).cancel, c.cancel) << "each export gets a new token";
}

TEST(ExportModel, SettersStayInTheirRanges) {
    ExportModel model(MainQueue::shared());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN compares false with both limits, so it needs a case of its own. The duration stays at 20
    // and does not drop to the lower limit of 5, while the infinities are limited like any large
    // number.
    model.setSeconds(nan);
    EXPECT_EQ(model.seconds(), 20.0);
    model.setSeconds(-inf);
    EXPECT_EQ(model.seconds(), 5.0);
    model.setSeconds(inf);
    EXPECT_EQ(model.seconds(), 1000.0);
    model.setFade(nan);
    EXPECT_EQ(model.fade(), 2.0);
    // Each kind of fade has its own upper limit: 5 seconds for the one between scenes, 3 seconds
    // for those at the start and the end, as the value 4 shows below.
    model.setFade(9);
    EXPECT_EQ(model.fade(), 5.0);
    model.setStartFade(-1);
    EXPECT_EQ(model.startFade(), 0.0);
    model.setEndFade(4);
    EXPECT_EQ(model.endFade(), 3.0);
    // Positions are limited to the last or first choice instead of being refused: with five
    // presets 9 becomes 4, and with four transitions 7 becomes 3. A position read back is
    // therefore usable as an index.
    model.setPresetIndex(9);
    EXPECT_EQ(model.presetIndex(), 4);
    model.setFpsIndex(-3);
    EXPECT_EQ(model.fpsIndex(), 0);
    model.setTransitionIndex(7);
    EXPECT_EQ(model.transitionIndex(), 3);
}

TEST(ExportModel, DurationFieldReadsTypedNumbersAndLimitsThem) {
    struct Case {
        const char* typed;
        double seconds;  // 0: refused, the duration stays at 20
    };
    // Text that is read is rounded to whole seconds first and limited to 5 to 1000 afterwards: 7.5
    // becomes 8, 10.5 becomes 11, 6.49 becomes 6, and 999.5 becomes 1000. The whole text must be a
    // number, with digits on both sides of a point and after an exponent sign, so spaces, a comma,
    // "5." and ".5" are refused. 1e400 has the right form but is too large for a double, and is
    // refused instead of being limited to 1000.
    const Case cases[] = {
        {"7.5", 8},      {"2", 5},          {"5000", 1000},   {"10.5", 11},  {"-10.5", 5},      {"+12", 12},
        {"1e3", 1000},   {"2.5E1", 25},     {"999.5", 1000},  {"6.49", 6},   {"0", 5},          {"-0", 5},
        {"abc", 0},      {"", 0},           {" 30", 0},       {"30 ", 0},    {"1,5", 0},        {".5", 0},
        {"5.", 0},       {"1e", 0},         {"e3", 0},        {"+-3", 0},    {"inf", 0},        {"nan", 0},
        {"1e400", 0},    {"0x1A", 0},       {"1_000", 0},     {"30s", 0},
        {"123456789012345678", 1000},       {"1234567890123456789", 0},  // at most 18 digits
        {"99999999999999999e9", 1000},  // eighteen digits, finite
    };
    // A new model for each row starts at 20 again, so a refused text can be told from one that
    // left the previous row's duration behind.
    for (const Case& k : cases) {
        ExportModel model(MainQueue::shared());
        const bool read = model.setSecondsFromText(QString::fromUtf8(k.typed));
        // Zero can serve as the mark for "refused" because no accepted text can end below the
        // limit of 5: even "0" gives 5.
        EXPECT_EQ(read, k.seconds != 0) << k.typed;
        EXPECT_EQ(model.seconds(), k.seconds != 0 ? k.seconds : 20.0) << k.typed;
    }
    // Digits of other scripts are not read, whatever the locale.
    ExportModel model(MainQueue::shared());
    // Both texts spell 30, which is within the limits and differs from 20, so a reader that
    // accepted such digits would show up in the duration too.
    EXPECT_FALSE(model.setSecondsFromText(QString::fromUtf8("٣٠")));
    EXPECT_FALSE(model.setSecondsFromText(QString::fromUtf8("３０")));
    EXPECT_EQ(model.seconds(), 20.0);
}

TEST(ExportModel, DurationTextDropsTheFraction) {
    ExportModel model(MainQueue::shared());
    EXPECT_EQ(model.secondsText(), QStringLiteral("20"));
    // setSeconds() keeps the fraction, unlike the typed field, which rounds. The text then cuts it
    // off, so 999.9 reads "999" and not "1000".
    model.setSeconds(999.9);
    EXPECT_EQ(model.secondsText(), QStringLiteral("999"));
}

TEST(TypedNumber, ClampIsNaNSafe) {
    // Here NaN gives the lower limit, since the function has no earlier value to fall back on; the
    // model's setters keep theirs instead.
    EXPECT_EQ(clampFinite(std::nan(""), 60, 36000), 60);
    EXPECT_EQ(clampFinite(1e300, 60, 36000), 36000);
    EXPECT_EQ(clampFinite(61.5, 60, 36000), 61.5);
    // A quarter has an exact binary form, so the parsed value can be compared without a tolerance.
    EXPECT_EQ(*parseTypedNumber(QStringLiteral("-2.5e-1")), -0.25);
}

TEST(ExportModel, ProposedFileNameIsAsciiGregorianInEveryLocale) {
    // 2026-03-04 05:06:07 UTC
    const Date at = Date::fromUnix(1772600767);
    struct Case {
        const char* zone;
        const char* locale;
        const char* name;
    };
    // One moment is named in six time zones: Tokyo is nine hours ahead, Tehran three and a half
    // (05:06 becomes 08:36), and Los Angeles eight behind, which also moves the date back to the
    // 3rd. The locales would by themselves bring in other calendars or digits: the Thai one counts
    // Buddhist years, where 2026 is 2569, and the Persian one uses its own calendar and digits.
    // The name must show none of that.
    const Case cases[] = {
        {"UTC", "en_US", "Nimbrelune-20260304-050607.mp4"},
        {"Asia/Tokyo", "ja_JP@calendar=japanese", "Nimbrelune-20260304-140607.mp4"},
        {"Asia/Bangkok", "th_TH", "Nimbrelune-20260304-120607.mp4"},
        {"Asia/Tehran", "fa_IR", "Nimbrelune-20260304-083607.mp4"},
        {"Africa/Cairo", "ar_EG", "Nimbrelune-20260304-070607.mp4"},
        {"America/Los_Angeles", "hi_IN", "Nimbrelune-20260303-210607.mp4"},
    };
    for (const Case& k : cases) {
        const DateContext dates(QString::fromLatin1(k.zone), QString::fromLatin1(k.locale));
        EXPECT_EQ(ExportModel::proposedFileName(at, dates), QString::fromLatin1(k.name)) << k.locale;
    }
}

TEST(ExportModel, MoviesFolderIsTheVideosUserDir) {
    TempDir tmp;
    const QString videos = tmp.file(QStringLiteral("Filme"));
    ASSERT_TRUE(QDir().mkpath(videos));
    // The variable belongs to the whole process, so its value is kept here and put back at the end
    // for the tests that run later.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    const QString config = tmp.file(QStringLiteral("config"));
    QDir().mkpath(config);
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_VIDEOS_DIR=\"" + videos.toUtf8() + "\"\n");
    // Closing writes out the buffered line; moviesFolder() would otherwise find an empty file.
    dirs.close();
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    EXPECT_EQ(ExportModel::moviesFolder(), videos);
    // The configuration still names the folder after this, so the second call shows that the
    // folder's existence is checked at the time of the call.
    QDir(videos).removeRecursively();
    EXPECT_EQ(ExportModel::moviesFolder(), QDir::homePath()) << "a Videos folder that is gone falls back to home";
    qputenv("XDG_CONFIG_HOME", oldConfig);
}

namespace {

// The real exporter, at a size a test can afford; the settings the model built are kept.
struct TinyExports {
    // Filled by the runner before it shrinks anything, so tests can look at what the model asked
    // for.
    std::vector<Exporter::Config> started;
    ExportModel::Runner runner() {
        // The runner holds a pointer to this struct, so the struct must outlive the model that
        // uses it. The tests declare it before the model, which makes it the later of the two to
        // be destroyed.
        return [this](Exporter::Config c, QObject* context, std::function<void(double)> onProgress,
                      std::function<void(const ExportResult&)> onComplete) {
            started.push_back(c);
            c.width = 64;
            c.height = 36;
            // Half a second at 10 fps makes five frames, the count the tests expect in the decoded
            // file.
            c.seconds = 0.5;
            c.fps = 10;
            Exporter::exportVideo(std::move(c), MainQueue::shared(), context, std::move(onProgress), std::move(onComplete));
        };
    }
};

bool turnUntilDone(const ExportModel& model) {
    // Looks at the model and not at the file, so it must follow startExport(): with no export
    // running the condition holds at once. A false result means that the time limit ran out first.
    return turnLoopUntil([&] { return !model.isExporting(); }, 120000);
}

}  // namespace

TEST(ExportModel, ExportRunsToSavedWithItsProgress) {
    TempDir tmp;
    TinyExports exports;
    ExportModel model(exports.runner());
    // Pack 0 is scenes 0 to 9; taking out scene 3 leaves nine with a gap, so a range passed on by
    // its ends alone would fail the comparison below.
    model.selectOnly(pack(0));
    model.setIncluded(3, false);
    model.setPendingAudio(PendingAudioTrack{BinauralConfig(), QStringLiteral("Alpha")});
    std::vector<double> progress;
    // The signal also announces the end of the export, and the test on isExporting() keeps that
    // last call out of the list.
    QObject::connect(&model, &ExportModel::exportChanged, [&] {
        if (model.isExporting()) progress.push_back(model.progress());
    });

    const QString path = tmp.file(QStringLiteral("clip.mp4"));
    model.startExport(path);
    // Holds without a race however short the export is, because its completion is posted to the
    // main queue and that queue has not run yet.
    EXPECT_TRUE(model.isExporting());
    ASSERT_TRUE(turnUntilDone(model));

    ASSERT_EQ(exports.started.size(), 1u);
    EXPECT_EQ(exports.started[0].scenes, (std::vector<int>{0, 1, 2, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(exports.started[0].audio);
    EXPECT_EQ(model.statusText(), QStringLiteral("Saved clip.mp4"));
    EXPECT_EQ(model.lastURL(), path);
    EXPECT_EQ(model.progress(), 1.0);
    ASSERT_GE(progress.size(), 2u);
    // This value comes from the start itself: the exporter's first report, after one of five
    // frames, is already 0.2.
    EXPECT_EQ(progress.front(), 0.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_TRUE(model.pendingAudio()) << "the soundtrack stays attached for the next export";
    const Decoded d = decode(path, 0);
    EXPECT_EQ(d.frames, 5);
    EXPECT_EQ(d.audioCodec, AV_CODEC_ID_AAC);
}

TEST(ExportModel, FailureAndCancelEndInTheirMessage) {
    TempDir tmp;
    TinyExports exports;
    ExportModel model(exports.runner());

    // A failure after a success: the file is no longer offered.
    model.startExport(tmp.file(QStringLiteral("first.mp4")));
    ASSERT_TRUE(turnUntilDone(model));
    ASSERT_TRUE(model.lastURL());
    model.startExport(tmp.dir.path());
    // Even a path that is bound to be refused reports its failure later, through the queue, so the
    // cleared state can be seen here.
    EXPECT_TRUE(model.statusText().isEmpty()) << "starting clears the last outcome";
    EXPECT_FALSE(model.lastURL());
    ASSERT_TRUE(turnUntilDone(model));
    EXPECT_EQ(model.statusText(), QStringLiteral("Export failed: Output path is a directory"));
    EXPECT_FALSE(model.lastURL());

    // Cancelled as it starts (a tiny export may be done before its first progress report arrives): the file is
    // not left behind.
    const QString path = tmp.file(QStringLiteral("cancelled.mp4"));
    model.startExport(path);
    EXPECT_FALSE(model.isStopping());
    // Called before the main loop turns, so the model cannot have handled a completion yet and
    // still counts as exporting.
    model.cancelExport();
    EXPECT_TRUE(model.isStopping()) << "told to stop, until the export reports its end";
    ASSERT_TRUE(turnUntilDone(model));
    EXPECT_FALSE(model.isStopping());
    // A cancelled export ends on the same path as a failed one, so its text carries the same
    // prefix.
    EXPECT_EQ(model.statusText(), QStringLiteral("Export failed: Export cancelled"));
    EXPECT_FALSE(model.lastURL());
    EXPECT_FALSE(QFileInfo::exists(path));
    model.cancelExport();  // nothing runs: only the empty token is dropped
    EXPECT_FALSE(model.isExporting());
}

// A path chosen in the save dialog goes through the one check of every output: the program's own
// settings file is refused by name and kept.
TEST(ExportModel, TheChosenPathIsRefusedWhenItIsTheProgramsOwnFile) {
    static TempDir own;  // protected for the whole run: a folder that went away could lend its inode
    const QString settings = own.file(QStringLiteral("defaults.json"));
    ASSERT_TRUE(writeFile(settings, "{}"));
    // The folder is registered, yet the refusal below is for a file inside it. The file is written
    // first, so that there is something to keep.
    OutputFile::protect(own.dir.path());
    TinyExports exports;
    ExportModel model(exports.runner());
    model.selectOnly(pack(0));
    model.startExport(settings);
    ASSERT_TRUE(turnUntilDone(model));
    EXPECT_EQ(model.statusText(),
              QStringLiteral("Export failed: refusing to write over Nimbrelune's own file: ") + settings);
    // The message alone would not show whether the file had been emptied before the refusal, so
    // its content is read back.
    EXPECT_EQ(readAll(settings), "{}");
}

// Quitting does not wait for an export to run to its end: the model cancels it as it goes.
TEST(ExportModel, AModelThatGoesCancelsItsExport) {
    std::vector<Exporter::Config> started;
    // This runner keeps the config and drops both callbacks, so the export stays unfinished for as
    // long as the test lasts and the path is not opened.
    auto model = std::make_unique<ExportModel>(
        [&](Exporter::Config c, QObject*, std::function<void(double)>, std::function<void(const ExportResult&)>) {
            started.push_back(std::move(c));
        });
    model->startExport(QStringLiteral("/nowhere/clip.mp4"));
    ASSERT_EQ(started.size(), 1u);
    ASSERT_TRUE(started[0].cancel);
    // Checked before the model goes, so that the cancellation seen afterwards can come from its
    // destruction alone. The token outlives the model because the stored config shares it.
    EXPECT_FALSE(started[0].cancel->isCancelled());
    model.reset();
    EXPECT_TRUE(started[0].cancel->isCancelled());
}
