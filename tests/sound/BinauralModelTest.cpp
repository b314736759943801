// The generator model against the manual-pull twin of the audio output, with a virtual main queue.
#include "support/MainLoop.h"
#include "support/TempDir.h"

#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "sound/BinauralModel.h"
#include "sound/FrequencyLibrary.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <cmath>

using namespace nb;

namespace {

// Checks the model from its plain settings up to sound and files. Setters round, clamp and couple
// values in the model; while a session plays they also reach the engine's mixer, where a test sees
// them in a snapshot after pulling a block. Timers, such as the end of a session or the maximum
// hint, fire only when the virtual queue is advanced. Exports report through that same queue, so
// the export tests run its pending work while they turn the main loop.
class ModelTest : public ::testing::Test {
protected:
    ModelTest() {
        auto out = std::make_unique<ManualAudioOutput>();
        output = out.get();
        model = std::make_unique<BinauralModel>(std::move(out), queue, &hub);
    }

    // Lets the audio thread take the queued changes (several control ticks).
    void pull(unsigned long frames = 256) {
        std::vector<float> l, r;
        output->pull(frames, l, r);
    }
    // Returns a copy of the named sound's state as the mixer last held it, or nothing if the mixer
    // has no such sound. A session must have been started first, since the mixer is dereferenced
    // unchecked.
    std::optional<SessionDSP::UnitState> unit(const std::string& name) {
        for (const auto& u : model->engine().dsp()->snapshot().units)
            if (u.name == name) return u;
        return std::nullopt;
    }

    // The queue and hub stand before the model, which is handed both, so they are destroyed after
    // it.
    VirtualMainQueue queue;
    NotificationHub hub;
    ManualAudioOutput* output;
    std::unique_ptr<BinauralModel> model;
};

// Ids count from 1 in list order, so row(12) reads index 11. An id of 0 or past the end would read
// outside the list.
const LibraryFreq& row(int id) { return FrequencyLibrary::all()[std::size_t(id - 1)]; }

}  // namespace

TEST_F(ModelTest, BeatAndCarrierAreRoundedClampedAndKeepTheCarrierAboveHalfTheBeat) {
    struct Case {
        double carrierBefore, beat, wantBeat, wantCarrier;
    };
    // The beat is rounded to two decimals and then held within 0.1 to 10,000: 0.004 becomes 0,
    // then 0.1. The carrier moves only if it is under half the beat plus 1, so 400 Hz lifts 180 to
    // 201 and 10,000 Hz lifts it to 5001.
    const Case cases[] = {
        {180, 0.004, 0.1, 180}, {180, 20000, 10000, 5001}, {180, 400, 400, 201}, {180, 7.834, 7.83, 180},
        {180, 2.505, 2.51, 180},
    };
    for (const Case& c : cases) {
        // A new model for each case, because a beat left at 10,000 Hz would already lift the next
        // starting carrier of 180 to 5001.
        BinauralModel m(std::make_unique<ManualAudioOutput>(), queue);
        m.setCarrier(c.carrierBefore);
        m.setBeatFreq(c.beat);
        EXPECT_DOUBLE_EQ(m.beatFreq(), c.wantBeat) << c.beat;
        EXPECT_DOUBLE_EQ(m.carrier(), c.wantCarrier) << c.beat;
    }
    model->setCarrier(5);
    EXPECT_EQ(model->carrier(), 20);
    // A 100 Hz beat raises the carrier's lower limit from 20 to 100 / 2 + 1 = 51.
    model->setBeatFreq(100);
    model->setCarrier(5);
    EXPECT_EQ(model->carrier(), 51);
    model->setCarrier(1e9);
    EXPECT_EQ(model->carrier(), 10000);
}

TEST_F(ModelTest, NumbersThatAreNotFiniteChangeNothing) {
    for (double bad : {NAN, INFINITY, -INFINITY}) {
        model->setBeatFreq(bad);
        model->setCarrier(bad);
        model->setTempo(bad);
        model->setBeatVol(bad);
        model->adjustAmbVol(bad);
        model->selectDuration(bad);
    }
    // These are the values of a new model, so the test also pins the defaults.
    EXPECT_EQ(model->beatFreq(), 2.5);
    EXPECT_EQ(model->carrier(), 180);
    EXPECT_EQ(model->tempoBPM(), 120);
    EXPECT_EQ(model->beatVol(), 0.6);
    EXPECT_EQ(model->ambVol(), 0.27);
    EXPECT_EQ(model->duration(), 300);
}

TEST_F(ModelTest, LibraryMarksFollowTheOperationsThatClearThem) {
    model->tuneLibraryBeat(row(12));  // 10 Hz
    model->toggleLibraryCarrier(row(59));  // 432 Hz
    EXPECT_EQ(model->librarySelection(), 12);
    EXPECT_EQ(model->libraryCarrierSelection(), 59);
    EXPECT_EQ(model->beatFreq(), 10);
    EXPECT_EQ(model->carrier(), 432);

    model->toggleLibraryCarrier(row(59));  // unpinning keeps the carrier
    EXPECT_FALSE(model->libraryCarrierSelection());
    EXPECT_EQ(model->carrier(), 432);
    model->toggleLibraryCarrier(row(28));  // 110 Hz
    // Setting a beat by hand clears only the beat's mark; the pinned carrier still fits, as 110 is
    // well above 6 / 2 + 1.
    model->setBeatFreq(6);
    EXPECT_FALSE(model->librarySelection());
    EXPECT_EQ(model->libraryCarrierSelection(), 28);
    model->tuneLibraryBeat(row(100));  // a 10,000 Hz beat pushes the carrier up and unpins it
    EXPECT_EQ(model->librarySelection(), 100);
    EXPECT_FALSE(model->libraryCarrierSelection());
    EXPECT_EQ(model->carrier(), 5001);

    model->toggleLibraryCarrier(row(28));
    // A preset sets both beat and carrier, so neither library mark may survive it.
    model->applyPreset(BinauralPresets::all().front());
    EXPECT_FALSE(model->librarySelection());
    EXPECT_FALSE(model->libraryCarrierSelection());
}

TEST_F(ModelTest, TempoLockComputesTheBeatFromTempoAndRhythm) {
    model->toggleTempoMode();  // 2.5 Hz × 60 = 150 BPM, quarter note
    EXPECT_EQ(model->tempoBPM(), 150);
    EXPECT_EQ(model->beatFreq(), 2.5);
    struct Case {
        double bpm;
        int rhythm;
        double hz;
    };
    // The beat is BPM / 60 times the rhythm's notes per quarter: at 120 BPM, index 5 gives 2 × 1 =
    // 2 Hz and index 11 gives 2 × 3 = 6 Hz. The last row's 400 BPM is first cut to 300, hence 5 ×
    // 16 = 80 Hz.
    const Case cases[] = {{120, 5, 2}, {120, 11, 6}, {120, 13, 10}, {120, 6, 8.0 / 3}, {60, 0, 0.25},
                          {90, 3, 1},  {300, 17, 80}, {40, 0, 1.0 / 6}, {400, 17, 80}};
    for (const Case& c : cases) {
        model->setRhythmIndex(c.rhythm);
        model->setTempo(c.bpm);
        EXPECT_NEAR(model->beatFreq(), c.hz, 1e-12) << c.bpm << " " << c.rhythm;
    }
    EXPECT_EQ(model->tempoBPM(), 300);
    // An index past either end takes the nearest rhythm instead of reading outside the table.
    model->setRhythmIndex(40);
    EXPECT_EQ(model->rhythm().name, QStringLiteral("1/64"));
    model->setRhythmIndex(-3);
    EXPECT_EQ(model->rhythm().name, QStringLiteral("1/1"));

    BinauralModel slow(std::make_unique<ManualAudioOutput>(), queue);
    // 0.2 Hz × 60 would be 12 BPM, below the slowest tempo, so the lock starts at 40.
    slow.setBeatFreq(0.2);
    slow.toggleTempoMode();
    EXPECT_EQ(slow.tempoBPM(), 40);
}

TEST_F(ModelTest, ConfigFollowsTheMode) {
    model->setWave(ToneWave::harmonics);
    model->toggleMetronome();
    model->toggleTempoMode();
    model->adjustVolume("rain", -10);
    // Isochronic mode hides the wave and metronome from the config without forgetting them: sine
    // and off here, harmonics and on again in producer mode below.
    model->setGenMode(GeneratorMode::isochronic);
    BinauralConfig c = model->config();
    EXPECT_EQ(c.mode, ToneMode::isochronic);
    EXPECT_EQ(c.wave, ToneWave::sine);
    EXPECT_FALSE(c.metronome);
    // Ten of 20 notches make a gain of 0.5. The sound needs no switching on to be listed, and
    // sounds still at full level are left out.
    EXPECT_EQ(c.gains, (std::map<std::string, double>{{"rain", 0.5}}));
    model->toggleProducer();
    c = model->config();
    EXPECT_EQ(c.wave, ToneWave::harmonics);
    EXPECT_TRUE(c.metronome);
    // Leaving producer mode goes to binaural, not back to the isochronic mode it was entered from.
    model->toggleProducer();
    EXPECT_EQ(model->genMode(), GeneratorMode::binaural);
    EXPECT_EQ(model->config().mode, ToneMode::binaural);
}

TEST_F(ModelTest, VolumeNotchesAndTheMaximumHint) {
    // Sounds start at 20 notches, the top, so one step up changes nothing but raises the hint.
    model->adjustVolume("rain", +1);
    EXPECT_EQ(model->notches("rain"), 20);
    EXPECT_EQ(model->maxPopupId(), std::optional<std::string>("rain"));
    queue.advance(1.0);
    model->adjustVolume("ocean", +1);  // the hint moves; rain's pending clear leaves it alone
    // 1.2 s after rain's hint its clear has fired, but it must compare names first: ocean's hint
    // is only 0.2 s old and lasts until its own clear.
    queue.advance(0.2);
    EXPECT_EQ(model->maxPopupId(), std::optional<std::string>("ocean"));
    queue.advance(1.0);
    EXPECT_FALSE(model->maxPopupId());
    model->adjustVolume("rain", -25);
    EXPECT_EQ(model->notches("rain"), 0);
    // Pushing against the bottom raises no hint; only the maximum has one.
    model->adjustVolume("rain", -1);
    EXPECT_FALSE(model->maxPopupId());

    model->adjustBeatVol(-0.05);
    EXPECT_DOUBLE_EQ(model->beatVol(), 0.55);
    model->setBeatVol(0.03);
    model->adjustBeatVol(-0.05);
    EXPECT_EQ(model->beatVol(), 0);
    model->setAmbVol(0.98);
    model->adjustAmbVol(0.05);
    EXPECT_EQ(model->ambVol(), 1);
}

TEST_F(ModelTest, SessionLengthFromChipsAndSteppers) {
    struct Case {
        std::int64_t h, m;
        int wantH, wantM;
    };
    // Each part is clamped by itself, with no carry: 3:75 becomes 3:59, not 4:15. At 24 hours the
    // minutes drop to 0, and 0:00 becomes one minute. The INT64 limits must be clamped before any
    // arithmetic that could overflow.
    const Case cases[] = {{0, 0, 0, 1}, {24, 30, 24, 0}, {3, 75, 3, 59}, {30, 5, 24, 0}, {-4, -4, 0, 1},
                          {2, 75, 2, 59}, {INT64_MAX, INT64_MIN, 24, 0}};
    for (const Case& c : cases) {
        model->applySession(c.h, c.m);
        EXPECT_EQ(model->sessionHours(), c.wantH);
        EXPECT_EQ(model->sessionMinutes(), c.wantM);
        EXPECT_EQ(model->duration(), c.wantH * 3600.0 + c.wantM * 60.0);
    }
    model->selectDuration(3600);
    EXPECT_EQ(model->sessionHours(), 1);
    EXPECT_EQ(model->sessionMinutes(), 0);
}

TEST_F(ModelTest, SummaryNamesBandBeatCarrierAndSounds) {
    model->toggleAmbience("rain");
    model->toggleAmbience("ocean");
    model->toggleLayer("gong");
    // Ambiences come in sorted order, not in the order they were switched on, and layers follow
    // after a plus sign.
    EXPECT_EQ(model->summary(), QStringLiteral("Delta · 2.5 Hz beat · 180 Hz carrier · ocean, rain + gong"));
    model->setGenMode(GeneratorMode::isochronic);
    model->clearAmbiences();
    EXPECT_EQ(model->summary(), QStringLiteral("Delta · 2.5 Hz isochronic pulse · 180 Hz tone + gong"));
}

TEST_F(ModelTest, PlayAndStopThroughTheEngine) {
    model->setCarrier(200);
    model->setBeatFreq(10);
    model->play();
    EXPECT_TRUE(model->isPlaying());
    EXPECT_TRUE(output->isRunning());
    // The two ears lie half the beat to each side of the carrier: 200 - 5 = 195 and 200 + 5 = 205.
    EXPECT_EQ(model->statusText(), QStringLiteral("Playing · 195 Hz left / 205 Hz right · 10 Hz beat"));

    // The mixer's tone mode changes here, so the output is started a second time; between
    // isochronic and producer it stays the same and the running session is kept.
    model->setGenMode(GeneratorMode::producer);  // crosses to a pulsing mode: a new session
    EXPECT_EQ(output->startCount(), 2);
    EXPECT_EQ(model->engine().dsp()->mode(), ToneMode::isochronic);
    EXPECT_EQ(model->statusText(), QStringLiteral("Playing · 200 Hz tone · 10 Hz pulse"));
    model->setGenMode(GeneratorMode::isochronic);  // between pulsing modes: retuned in place
    EXPECT_EQ(output->startCount(), 2);

    model->stop();
    EXPECT_FALSE(model->isPlaying());
    EXPECT_TRUE(model->statusText().isEmpty());
    // Stopping fades first, and the output is only shut down by a timer, so it needs the queue to
    // move on.
    queue.advance(0.8);
    EXPECT_FALSE(output->isRunning());
}

TEST_F(ModelTest, ThePlayingStatusFollowsChangesMadeWhilePlaying) {
    model->setCarrier(200);
    model->setBeatFreq(10);
    model->play();
    const BinauralPreset& preset = BinauralPresets::all().front();
    model->applyPreset(preset);
    // Built from the preset's own numbers, so the test holds whatever the first preset contains.
    EXPECT_EQ(model->statusText(), "Playing · " + BinauralModel::fmtHz(preset.carrier - preset.freq / 2) + " Hz left / " +
                                       BinauralModel::fmtHz(preset.carrier + preset.freq / 2) + " Hz right · " +
                                       BinauralModel::fmtHz(preset.freq) + " Hz beat");
    model->setGenMode(GeneratorMode::producer);
    model->setBeatFreq(6);
    EXPECT_EQ(model->statusText(), "Playing · " + BinauralModel::fmtHz(preset.carrier) + " Hz tone · 6 Hz pulse");
    model->stop();
    model->setBeatFreq(7);  // stopped: no status line comes back
    EXPECT_TRUE(model->statusText().isEmpty());
}

TEST_F(ModelTest, TheEndOfASessionStopsTheModel) {
    model->selectDuration(60);
    model->play();
    // Here the engine's timer ends the session, and the model must hear of it to clear its status.
    queue.advance(60);
    EXPECT_FALSE(model->isPlaying());
    EXPECT_TRUE(model->statusText().isEmpty());
}

TEST_F(ModelTest, PlayThatCannotStartTheOutputStaysStopped) {
    output->failNextStart(QStringLiteral("no device"));
    model->play();
    EXPECT_FALSE(model->isPlaying());
    EXPECT_EQ(model->statusText(), QStringLiteral("Could not start the audio output"));
    // With no session playing, this must only store the value; the failed start must not block the
    // play that follows.
    model->setBeatFreq(6);  // nothing to retune
    model->play();
    EXPECT_TRUE(model->isPlaying());
}

TEST_F(ModelTest, ASoundSwitchedOnWhilePlayingPlaysAtItsNotchLevel) {
    // Ten steps down from 20 leave 10 notches, a gain of 0.5, set while the sound is still off.
    for (int i = 0; i < 10; ++i) model->adjustVolume("rain", -1);
    model->play();
    pull();
    model->toggleAmbience("rain");
    pull();
    auto rain = unit("rain");
    ASSERT_TRUE(rain);
    EXPECT_DOUBLE_EQ(rain->userGain, 0.5);
    model->adjustVolume("rain", -1);
    // The snapshot shows the new level only after the mixer has taken the change in a block; 9 of
    // 20 notches give 0.45.
    pull();
    EXPECT_DOUBLE_EQ(unit("rain")->userGain, 0.45);

    model->toggleAmbience("rain");
    pull();
    // A sound switched off stays in the list while it fades, so its target is checked, not its
    // absence.
    EXPECT_LT(unit("rain")->fadeTargetDB, -79);  // fading out
}

TEST_F(ModelTest, APresetSwapsTheAmbiencesOfAPlayingSessionAndLeavesLayers) {
    model->toggleAmbience("rain");
    model->toggleLayer("bowl");
    model->play();
    pull();
    const BinauralPreset* silent = nullptr;
    for (const auto& p : BinauralPresets::all())
        if (p.amb == QLatin1String("none")) silent = &p;
    // Works on a copy and forces the ambience to none, so the test does not depend on such a
    // preset being in the list.
    BinauralPreset none = silent ? *silent : BinauralPresets::all().front();
    none.amb = QStringLiteral("none");
    model->applyPreset(none);
    pull();
    EXPECT_TRUE(model->ambiences().empty());
    EXPECT_EQ(model->layers(), (std::set<std::string>{"bowl"}));
    EXPECT_LT(unit("rain")->fadeTargetDB, -79);
    EXPECT_EQ(unit("bowl")->fadeTargetDB, 0);
    EXPECT_EQ(model->beatFreq(), none.freq);
}

TEST_F(ModelTest, TheLibraryPanelAnnouncesItsState) {
    std::vector<bool> posts;
    QObject context;
    hub.observe(notify::libraryToggled, &context, [&](bool open) { posts.push_back(open); });
    model->toggleLibrary();
    model->toggleLibrary();
    // Each post carries the state after the toggle, and the panel starts closed.
    EXPECT_EQ(posts, (std::vector<bool>{true, false}));
}

TEST_F(ModelTest, ExportLengthAndFormat) {
    struct Case {
        std::int64_t h, m;
        AudioFormat chosen;
        double seconds;
        AudioFormat written;
    };
    // The length is held between 60 s and 10 hours, even for the eighteen-digit inputs. Exactly
    // one hour is still written as WAV; 3,660 s turns to AAC although WAV was chosen.
    const Case cases[] = {
        {0, 0, AudioFormat::wav, 60, AudioFormat::wav},
        {1, 0, AudioFormat::wav, 3600, AudioFormat::wav},
        {1, 1, AudioFormat::wav, 3660, AudioFormat::aac},
        {11, 0, AudioFormat::wav, 36000, AudioFormat::aac},
        {999999999999999999, 999999999999999999, AudioFormat::aac, 36000, AudioFormat::aac},
        {-5, 0, AudioFormat::wav, 60, AudioFormat::wav},
    };
    for (const Case& c : cases) {
        model->setExportHours(c.h);
        model->setExportMinutes(c.m);
        model->setExportFormat(c.chosen);
        EXPECT_EQ(model->exportSeconds(), c.seconds) << c.h << ":" << c.m;
        EXPECT_EQ(model->effectiveExportFormat(), c.written) << c.h << ":" << c.m;
    }
}

TEST_F(ModelTest, ExportStopsTheSessionAsksWhereAndWritesTheFile) {
    TempDir dir;
    std::vector<QString> proposed;
    std::optional<QString> answer;  // the first time the user does not save
    // The chooser captures answer by reference, so setting it later changes what the second export
    // is told.
    model->setSaveChooser([&](const QString& name, const QString&, AudioFormat format) {
        proposed.push_back(name + (format == AudioFormat::wav ? "|wav" : "|aac"));
        return answer;
    });
    model->play();
    model->setExportHours(1);
    model->setExportMinutes(1);
    model->setExportFormat(AudioFormat::wav);
    model->exportAudio();
    EXPECT_FALSE(model->isPlaying());  // stopped although nothing was saved
    EXPECT_FALSE(model->isExporting());
    ASSERT_EQ(proposed.size(), 1u);
    // At 1:01 the proposed name and format are already those that will be written, not the chosen
    // WAV.
    EXPECT_TRUE(proposed[0].endsWith(".m4a|aac")) << proposed[0].toStdString();

    model->setExportHours(0);
    model->setExportMinutes(0);
    answer = dir.file("one.wav");
    model->exportAudio();
    EXPECT_TRUE(model->isExporting());
    // The export runs beside the test, so both the main loop and the virtual queue must be served
    // until it reports, for 120 s at most.
    ASSERT_TRUE(turnLoopUntil([&] {
        queue.runPending();  // the export reports on the model's queue
        return !model->isExporting();
    }, 120000));
    EXPECT_EQ(model->exportStatus(), QStringLiteral("Saved one.wav"));
    EXPECT_EQ(model->lastURL(), answer);
    EXPECT_EQ(model->exportProgress(), 1.0);
    // A 44-byte WAV header and 60 s of 44,100 frames at 4 bytes each: 10,584,044 bytes.
    EXPECT_EQ(QFileInfo(*answer).size(), 44 + 60 * 44100 * 4);
}

TEST_F(ModelTest, ACancelledExportSaysSoAndLeavesNoFile) {
    TempDir dir;
    const QString path = dir.file("long.m4a");
    model->setSaveChooser([&](const QString&, const QString&, AudioFormat) { return std::optional(path); });
    // Ten hours, the longest export, so that it is still running when it is cancelled.
    model->setExportHours(10);
    model->exportAudio();
    EXPECT_FALSE(model->isStoppingExport());
    // Cancelling only asks: the export counts as running until its report arrives through the
    // queue, which then clears both flags.
    model->cancelExport();
    EXPECT_TRUE(model->isExporting());  // until the export itself reports
    EXPECT_TRUE(model->isStoppingExport());
    ASSERT_TRUE(turnLoopUntil([&] {
        queue.runPending();  // the export reports on the model's queue
        return !model->isExporting();
    }, 120000));
    EXPECT_FALSE(model->isStoppingExport());
    EXPECT_EQ(model->exportStatus(), QStringLiteral("Export failed: Export cancelled"));
    EXPECT_FALSE(model->lastURL());
    EXPECT_FALSE(QFileInfo::exists(path));
}

// Sets an environment variable for one test and puts back what was there.
class ScopedEnv {
public:
    // The old value is read in the initializers, before the body overwrites it. Only the name's
    // pointer is kept, so the name must outlive the object, as a literal does.
    ScopedEnv(const char* name, const QString& value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, QFile::encodeName(value));
    }
    // A variable that was not set is removed again, since setting it to an empty value would not
    // be the same.
    ~ScopedEnv() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST_F(ModelTest, TheSaveDialogOpensInTheMusicFolderElseAtHome) {
    TempDir home;
    const QString homePath = home.dir.path();
    ScopedEnv homeEnv("HOME", homePath);
    ScopedEnv configEnv("XDG_CONFIG_HOME", home.file("config"));
    QDir().mkpath(home.file("config"));
    QString opened;
    // Records the proposed folder and then declines, so no export starts.
    model->setSaveChooser([&](const QString&, const QString& folder, AudioFormat) {
        opened = folder;
        return std::optional<QString>();
    });

    model->exportAudio();  // no Music folder: home, not the folder the program started in
    EXPECT_EQ(opened, homePath);

    // The folder must exist before the export, as a missing one falls back to home.
    QDir().mkpath(home.file("Tunes"));
    QFile dirs(home.file("config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_MUSIC_DIR=\"$HOME/Tunes\"\n");
    // Closing flushes the entry to disk, where the next folder lookup has to find it.
    dirs.close();
    model->exportAudio();
    EXPECT_EQ(opened, home.file("Tunes"));
}
