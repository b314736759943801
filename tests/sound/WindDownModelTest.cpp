// The wind-down model over fixture stores and a fake synthesizer: its states while composing and
// recording, one render at a time, the no-voice error, clearing during a render, the track handed to the
// generator, and saving.
#include "FakeSpeech.h"
#include "SoundTestSupport.h"
#include "planner/WindDownTestSupport.h"

#include "support/TempDir.h"

#include "sound/SessionRenderer.h"
#include "sound/WindDownModel.h"

#include <QFileInfo>
#include <QDeadlineTimer>
#include <QThread>

#include <gtest/gtest.h>

using namespace nb;
using namespace nb::test;

namespace {

struct ModelRig : WindDownStores {
    std::shared_ptr<soundtest::FakeSpeech> speech = std::make_shared<soundtest::FakeSpeech>();
    std::unique_ptr<WindDownModel> model;
    QStringList statuses;  // every status the model published, repeats folded

    ModelRig() {
        speech->installed = {soundtest::voice("gmw/en-US", "English (America)", "en-US")};
        model = std::make_unique<WindDownModel>(
            WindDownModel::Services{WindDownComposer::tonight(sources()), rig.dates, rig.queue, rig.hub, speech});
        QObject::connect(model.get(), &WindDownModel::changed, model.get(), [this] {
            if (statuses.isEmpty() || statuses.last() != model->status()) statuses << model->status();
        });
    }
    // Runs what the render job posts to the main queue until it has landed (or the model is gone).
    void finishRender() {
        const QDeadlineTimer deadline(30000);
        do {
            QThread::msleep(1);
            rig.queue.runPending();
        } while (model && model->isGenerating() && !deadline.hasExpired());
    }
    std::size_t utterances() const { return speech->requests().size(); }
};

// The samples of a script without task lines and speech: its 114 s of pauses.
constexpr std::size_t quietScriptSilence = 114 * 44100;
// Each of its 26 lines is 0.1 s of speech at 22,050 Hz, 4,410 samples at 44,100.
constexpr std::size_t quietScriptSamples = quietScriptSilence + 26 * 4410;

}  // namespace

TEST(WindDownModel, GenerateComposesRecordsAndEndsReady) {
    ModelRig r;
    r.journal.addGoal(GoalHorizon::Short, QStringLiteral("Finish the report"));
    const WindDownModel& m = *r.model;
    EXPECT_FALSE(m.samples());
    EXPECT_EQ(m.durationText(), "");

    r.model->generate();
    EXPECT_TRUE(m.isGenerating());
    EXPECT_EQ(m.status(), "Composing your meditation…");
    EXPECT_EQ(m.visualized(), QStringList{"Finish the report"});
    EXPECT_FALSE(m.samples());

    r.finishRender();
    EXPECT_FALSE(m.isGenerating());
    EXPECT_EQ(m.status(), "");
    EXPECT_DOUBLE_EQ(m.progress(), 1.0);
    ASSERT_TRUE(m.samples());
    EXPECT_EQ(m.samples()->size(), (123 + 11) * 44100 + 44100 / 2 + 31 * 4410);  // 123 + 11.5 s of pauses
    EXPECT_EQ(m.durationText(), "2:17");
    EXPECT_EQ(r.utterances(), 31u);
    // 62 segments: 1/62 is 1 %, then whole percentages up to 100 %, then the empty ready status.
    ASSERT_GE(r.statuses.size(), 4);
    EXPECT_EQ(r.statuses[0], "Composing your meditation…");
    EXPECT_EQ(r.statuses[1], "Recording the narration…  1%");
    EXPECT_EQ(r.statuses[r.statuses.size() - 2], "Recording the narration…  100%");
    EXPECT_EQ(r.statuses.last(), "");
}

TEST(WindDownModel, ASecondGenerateWhileRenderingChangesNothing) {
    ModelRig r;
    r.model->generate();
    r.journal.addGoal(GoalHorizon::Short, QStringLiteral("Call the bank"));
    r.model->generate();
    EXPECT_TRUE(r.model->visualized().isEmpty());
    r.finishRender();
    EXPECT_EQ(r.utterances(), 26u);
    EXPECT_EQ(r.model->samples()->size(), quietScriptSamples);

    // From Ready a new render starts at once and drops the old samples.
    r.model->generate();
    EXPECT_FALSE(r.model->samples());
    EXPECT_EQ(r.model->visualized(), QStringList{"Call the bank"});
    r.finishRender();
    EXPECT_EQ(r.utterances(), 26u + 31u);
}

TEST(WindDownModel, NoUsableVoiceLeavesEmptySamplesAndSaysSo) {
    ModelRig r;
    r.speech->installed.clear();
    r.speech->canSpeak = false;
    LogCapture log;
    r.model->generate();
    r.finishRender();
    const WindDownModel& m = *r.model;
    EXPECT_FALSE(m.isGenerating());
    ASSERT_TRUE(m.samples());
    EXPECT_TRUE(m.samples()->empty());
    EXPECT_EQ(m.status(), "Couldn't render audio — no speech voice is available.");
    EXPECT_EQ(m.durationText(), "0:00");
    EXPECT_FALSE(m.track());
    TempDir tmp;
    EXPECT_FALSE(r.model->saveToFile(tmp.file("night.wav")));
    EXPECT_FALSE(QFileInfo::exists(tmp.file("night.wav")));
    EXPECT_TRUE(log.lines.isEmpty());
    EXPECT_FALSE(r.model->bestVoice());

    // Trying again once a voice is there renders.
    r.speech->installed = {soundtest::voice("gmw/en-US", "English (America)", "en-US")};
    r.speech->canSpeak = true;
    r.model->generate();
    r.finishRender();
    EXPECT_EQ(m.samples()->size(), quietScriptSamples);
    EXPECT_EQ(m.status(), "");
}

TEST(WindDownModel, ClearDuringARenderEmptiesAtOnceAndTheRenderStillLands) {
    ModelRig r;
    r.journal.addGoal(GoalHorizon::Short, QStringLiteral("Finish the report"));
    r.model->generate();
    r.model->clear();
    EXPECT_TRUE(r.model->isGenerating());
    EXPECT_TRUE(r.model->visualized().isEmpty());
    EXPECT_EQ(r.model->status(), "");
    EXPECT_DOUBLE_EQ(r.model->progress(), 0);
    r.finishRender();
    EXPECT_FALSE(r.model->isGenerating());
    ASSERT_TRUE(r.model->samples());
    EXPECT_FALSE(r.model->samples()->empty());

    r.model->clear();
    EXPECT_FALSE(r.model->samples());
    EXPECT_EQ(r.model->durationText(), "");
    EXPECT_FALSE(r.model->track());
}

TEST(WindDownModel, TracksGoToTheGeneratorFreshEachTime) {
    ModelRig r;
    HubRecorder posts(r.rig.hub, notify::loadNarration);
    r.model->openInGenerator();  // nothing rendered: the notice carries no track
    r.model->generate();
    r.finishRender();

    const auto a = r.model->track(), b = r.model->track();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->samples, *r.model->samples());
    EXPECT_EQ(a->samples, b->samples);
    EXPECT_DOUBLE_EQ(a->sr, 44100);
    EXPECT_DOUBLE_EQ(a->gain.load(), 0.92);
    EXPECT_DOUBLE_EQ(a->leadIn, 6.0);

    r.model->openInGenerator();
    r.model->openInGenerator();
    ASSERT_EQ(posts.posts().size(), 3u);
    EXPECT_FALSE(posts.posts()[0].second.value<std::shared_ptr<NarrationTrack>>());
    const auto first = posts.posts()[1].second.value<std::shared_ptr<NarrationTrack>>();
    const auto second = posts.posts()[2].second.value<std::shared_ptr<NarrationTrack>>();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->samples.size(), quietScriptSamples);
}

TEST(WindDownModel, ItsTrackSpeaksSixSecondsIntoASession) {
    ModelRig r;
    r.model->generate();
    r.finishRender();
    BinauralConfig session;
    session.beatVol = 0;  // the narration alone
    session.narration = r.model->track();
    SessionRenderer renderer(session, 7, false);
    std::vector<float> left;
    while (auto block = renderer.next(16384)) left.insert(left.end(), block->left.begin(), block->left.end());
    ASSERT_EQ(left.size(), 7u * 44100);
    EXPECT_LT(soundtest::peak(left, 0, 6 * 44100), 1e-4);
    // The first line's 0.1 s tone, at the track's gain.
    EXPECT_GT(soundtest::rms(left, 6 * 44100, 6 * 44100 + 4410), 0.1);
    EXPECT_NEAR(soundtest::zeroCrossingHz(left, 6 * 44100, 6 * 44100 + 4410, 44100), 440, 5);
}

TEST(WindDownModel, SavingWritesTheNarrationOrLogsWhyNot) {
    ModelRig r;
    TempDir tmp;
    EXPECT_FALSE(r.model->saveToFile(tmp.file("early.wav")));  // nothing rendered yet
    r.model->generate();
    r.finishRender();

    EXPECT_TRUE(r.model->saveToFile(tmp.file("Night.WAV")));
    EXPECT_EQ(QFileInfo(tmp.file("Night.WAV")).size(), 44 + 2 * qint64(quietScriptSamples));

    LogCapture log;
    const QString missing = tmp.file("gone/night.m4a");
    EXPECT_FALSE(r.model->saveToFile(missing));
    EXPECT_EQ(log.lines, QStringList{"WindDown save failed: cannot write " + missing + ": No such file or directory"});
    EXPECT_TRUE(r.model->samples()) << "the narration stays for another try";
}

TEST(WindDownModel, AModelGoneBeforeItsRenderEndsHearsNothing) {
    ModelRig r;
    r.model->generate();
    r.model.reset();
    r.finishRender();  // the posted updates are dropped with their model
    EXPECT_EQ(r.rig.queue.pendingCount(), 0u);
}

TEST(WindDownModel, TheVoiceFollowsTheLocale) {
    ModelRig r;
    r.speech->installed = {soundtest::voice("gmw/en", "English (Great Britain)", "en-GB"),
                           soundtest::voice("gmw/en-US", "English (America)", "en-US")};
    const auto chosen = r.model->bestVoice();  // the rig's locale is en_US
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->name, "English (America)");
    EXPECT_FALSE(chosen->suggestsBetterVoice);
}
