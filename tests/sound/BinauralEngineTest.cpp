// Live playback through the manual-pull twin of the audio output, with a virtual main queue for timers.
#include "SoundTestSupport.h"

#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "sound/BinauralEngine.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

using namespace nb;

namespace {

// Exercises the engine's play, fade, stop and teardown with two clocks that the tests move by
// hand. Pulling blocks from the fake output moves the sound, such as the fade-in, while advancing
// the queue fires the auto-stop and teardown timers; neither moves the other. Most tests play,
// pull so that the mixer takes its changes, and then read its state. The last test leaves the
// fixture and runs a real PortAudio device.
class EngineTest : public ::testing::Test {
protected:
    EngineTest() {
        // The raw pointer is taken before the move, because the engine then owns the output; it
        // stays good only while the engine lives.
        auto out = std::make_unique<ManualAudioOutput>();
        output = out.get();
        engine = std::make_unique<BinauralEngine>(std::move(out), queue);
    }

    std::vector<float> pull(unsigned long frames) {
        std::vector<float> l, r;
        output->pull(frames, l, r);
        return l;
    }

    // Declared before the engine, so it is built before the engine receives it and destroyed after
    // it.
    VirtualMainQueue queue;
    ManualAudioOutput* output;
    std::unique_ptr<BinauralEngine> engine;
};

}  // namespace

TEST_F(EngineTest, PlayFadesInAndAutoStopsAfterItsLength) {
    int autoStops = 0;
    engine->onAutoStop = [&] { ++autoStops; };
    engine->play(BinauralConfig(), 60);
    ASSERT_TRUE(engine->isPlaying());
    ASSERT_TRUE(output->isRunning());
    // The fade-in must end inside the 44th block: below 0 dB after 44,032 frames, exactly 0 after
    // 45,056.
    for (int i = 0; i < 43; ++i) pull(1024);  // 44,032 frames: still rising
    EXPECT_LT(engine->dsp()->masterDB(), 0);
    pull(1024);
    EXPECT_EQ(engine->dsp()->masterDB(), 0);

    queue.advance(59.9);
    EXPECT_TRUE(engine->isPlaying());
    queue.advance(0.1);
    EXPECT_EQ(autoStops, 1);
    EXPECT_FALSE(engine->isPlaying());
    ASSERT_TRUE(engine->dsp());  // fading out, still sounding
    EXPECT_EQ(engine->visualSignal().pulse, 0);
    EXPECT_EQ(engine->visualSignal().transient, 0);
    const auto fading = pull(4096);
    EXPECT_GT(soundtest::peak(fading), 0.01);
    // With the 4,096 frames above, 26 more blocks make 30,720, about 0.70 s at 44,100 a second.
    // None of this moves the queue, so the output still runs afterwards.
    for (int i = 0; i < 26; ++i) pull(1024);  // past 0.6 s: silent
    EXPECT_EQ(soundtest::peak(pull(1024)), 0);

    // Teardown must come between 0.69 and 0.71 s after the auto-stop, late enough for the fade to
    // have finished.
    queue.advance(0.69);
    EXPECT_TRUE(output->isRunning());
    queue.advance(0.02);
    EXPECT_FALSE(output->isRunning());
    EXPECT_FALSE(engine->dsp());
    EXPECT_EQ(autoStops, 1);
}

TEST_F(EngineTest, PlayWhilePlayingReplacesAtOnceAndFadesIn) {
    engine->play(BinauralConfig(), 600);
    for (int i = 0; i < 50; ++i) pull(1024);
    auto first = engine->dsp();
    BinauralConfig other;
    other.carrier = 300;
    engine->play(other, 600);
    EXPECT_NE(engine->dsp(), first);
    // No block has been pulled since the second play, so the new mixer still stands at the bottom
    // of its fade.
    EXPECT_EQ(engine->dsp()->masterDB(), -80);
    EXPECT_EQ(output->startCount(), 2);
    EXPECT_TRUE(engine->isPlaying());
    // The first session's timer no longer ends the new one.
    queue.advance(601);
    EXPECT_FALSE(engine->isPlaying());
}

TEST_F(EngineTest, StopTwiceAndStopWhenIdle) {
    engine->stop(false);
    engine->stop(true);
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_FALSE(engine->dsp());

    engine->play(BinauralConfig(), 600);
    engine->stop(false);
    EXPECT_TRUE(engine->dsp());
    engine->stop(false);  // cuts the fade short
    EXPECT_FALSE(engine->dsp());
    EXPECT_FALSE(output->isRunning());
    queue.advance(1);  // the old teardown timer does nothing harmful
    EXPECT_FALSE(engine->dsp());
}

TEST_F(EngineTest, SettersReachAFadingMixerAndNothingWhenIdle) {
    engine->retune(500, 4);  // idle: nothing
    engine->setBeatVol(0.2);

    engine->play(BinauralConfig(), 600);
    pull(256);
    engine->stop(false);
    engine->retune(300, 8);
    engine->setBeatVol(0.9);
    engine->setAmbVol(0.1);
    engine->setWave(ToneWave::triangle);
    engine->setMetronome(true);
    engine->setMetroSound(MetroSound::beep);
    engine->setMetroBPM(90);
    // 20,480 frames give the values time to come within 1e-6 of their targets. The queue must not
    // be advanced here, or the teardown would remove the mixer that the next line reads.
    for (int i = 0; i < 20; ++i) pull(1024);
    const auto snap = engine->dsp()->snapshot();
    EXPECT_NEAR(snap.carrier, 300, 1e-6);
    EXPECT_NEAR(snap.beat, 8, 1e-6);
    EXPECT_NEAR(snap.beatVol, 0.9, 1e-6);
    EXPECT_NEAR(snap.ambVol, 0.1, 1e-6);
    EXPECT_EQ(snap.wave, ToneWave::triangle);
    EXPECT_TRUE(snap.metroOn);
}

TEST_F(EngineTest, VisualBufferKeepsTheLast1024LeftSamplesWhateverTheBlockLengths) {
    const std::vector<std::vector<unsigned long>> cases = {
        {300},                 // fewer than the buffer: zeros before them
        {441, 441, 441},       // device blocks shorter than the buffer
        {256, 256, 256, 256},  // exactly the buffer
        {100, 2000, 37},       // a long block, then a short one
        {4096},
        {1, 1023, 5},
    };
    for (const auto& blocks : cases) {
        auto out = std::make_unique<ManualAudioOutput>();
        ManualAudioOutput& device = *out;
        // A fresh engine for each case, so no samples of the case before stand in the buffer.
        BinauralEngine fresh(std::move(out), queue);
        fresh.play(BinauralConfig(), 600);
        std::vector<float> all(BinauralEngine::visualSize, 0.0f);  // what the buffer starts with
        for (unsigned long frames : blocks) {
            std::vector<float> left, right;
            device.pull(frames, left, right);
            all.insert(all.end(), left.begin(), left.end());
        }
        const auto visual = fresh.visualBuffer();
        // For {1, 1023, 5} this leaves out the 1,024 zeros and the first 5 of 1,029 samples; for
        // {300} it keeps 724 zeros and then the 300 samples.
        const std::vector<float> last(all.end() - BinauralEngine::visualSize, all.end());
        EXPECT_EQ(std::vector<float>(visual.begin(), visual.end()), last) << testing::PrintToString(blocks);
        // Two silent buffers would also be equal, so the samples must hold sound.
        EXPECT_GT(soundtest::peak(last, last.size() - 37), 0) << testing::PrintToString(blocks);
    }
}

TEST_F(EngineTest, VisualSignalIsTheMixersPublishedPulse) {
    engine->play(BinauralConfig(), 600);
    pull(4096);
    const auto signal = engine->visualSignal();
    EXPECT_EQ(signal.pulse, engine->dsp()->published().pulse);
    EXPECT_GT(signal.pulse, 0);
}

TEST_F(EngineTest, OddBufferListsWriteNothing) {
    engine->play(BinauralConfig(), 600);
    // Filled with 3 rather than 0, so that even writing silence would show.
    std::vector<float> one(512, 3.0f);
    float* single[1] = {one.data()};
    EXPECT_TRUE(output->pullInto(single, 1, 512));
    float* missing[2] = {one.data(), nullptr};
    EXPECT_TRUE(output->pullInto(missing, 2, 512));
    EXPECT_EQ(one[0], 3.0f);
    // A refused block must not move the mixer on either.
    EXPECT_EQ(engine->dsp()->snapshot().framesRendered, 0);
}

TEST_F(EngineTest, StartFailureIsLoggedAndTheProgramGoesOn) {
    QStringList lines;
    // The sink holds a reference to lines, a local, so it is taken out again as soon as play
    // returns.
    setLogSink([&](const QString& line) { lines << line; });
    output->failNextStart(QStringLiteral("no default output device"));
    engine->play(BinauralConfig(), 60);
    setLogSink(nullptr);
    EXPECT_EQ(lines, QStringList{"BinauralEngine: engine start failed: no default output device"});
    EXPECT_FALSE(engine->isPlaying());
    EXPECT_TRUE(engine->dsp());  // stays until the next stop or play
    EXPECT_EQ(engine->visualSignal().pulse, 0);
    queue.advance(120);  // no auto-stop was scheduled
    EXPECT_TRUE(engine->dsp());
    engine->stop(true);
    EXPECT_FALSE(engine->dsp());

    engine->play(BinauralConfig(), 60);  // the device is back
    EXPECT_TRUE(engine->isPlaying());
}

TEST_F(EngineTest, SoundsChangeWhilePlaying) {
    engine->play(BinauralConfig(), 600);
    engine->dsp()->addSound("ocean");
    pull(64);
    ASSERT_EQ(engine->dsp()->snapshot().units.size(), 1u);
    engine->dsp()->removeSound("ocean");
    // 40,960 frames let the removed sound finish its fade before the list is read.
    for (int i = 0; i < 40; ++i) pull(1024);
    engine->visualSignal();  // frees what the audio thread dropped
    EXPECT_TRUE(engine->dsp()->snapshot().units.empty());
}

TEST(PortAudioOutput, PullsStereoBlocksUntilStopped) {
    // Counts the blocks the audio thread pulls and the channels it hands over.
    struct Silence : AudioSource {
        std::atomic<int> blocks{0};
        std::atomic<int> channels{0};
        void render(float* const* out, int count, unsigned long frames) override {
            for (int c = 0; c < count; ++c) std::fill(out[c], out[c] + frames, 0.0f);
            // Stored before blocks is raised, so a test thread that sees a block also sees its
            // channel count.
            channels = count;
            if (frames > 0) ++blocks;
        }
    } silence;
    // Declared after silence and so destroyed before it; the source must outlive the output that
    // pulls from it.
    PortAudioOutput output;
    QString error;
    if (!output.start(silence, &error)) {
        EXPECT_FALSE(error.isEmpty()) << "a failed start says why";
        EXPECT_FALSE(output.isRunning());
        GTEST_SKIP() << "no audio device: " << error.toStdString();
    }
    EXPECT_TRUE(output.isRunning());
    // Waits at most 500 × 10 ms = 5 s and goes on as soon as one block has come.
    for (int wait = 0; wait < 500 && silence.blocks == 0; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(silence.blocks, 0) << "the device never pulled a block";
    EXPECT_EQ(silence.channels, AudioOutput::channelCount);
    output.stop();
    EXPECT_FALSE(output.isRunning());
    // Read after stop returns; the 100 ms that follow give a device still running time to pull
    // again and raise the count.
    const int pulled = silence.blocks;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(silence.blocks, pulled) << "pulls after stop";
}
