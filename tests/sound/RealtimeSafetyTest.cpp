// The rendering thread must never allocate or free: a counting global operator new watches the mixer and
// the live engine's callback while sounds are linked in, faded out and dropped.
#include "AllocationWatch.h"

#include "sound/BinauralEngine.h"
#include "sound/SessionDSP.h"

#include <gtest/gtest.h>

using allocwatch::allocations;
using allocwatch::frees;
using allocwatch::Watch;

using namespace nb;

TEST(RealtimeSafety, TheWatchSeesAllocations) {
    Watch watch;
    int* volatile p = new int(1);
    delete p;
    EXPECT_EQ(allocations(), 1);
    EXPECT_EQ(frees(), 1);
}

TEST(RealtimeSafety, MixerRendersWithoutAllocating) {
    BinauralConfig c;
    c.mode = ToneMode::isochronic;
    c.metronome = true;
    c.ambiences = {"rain", "wind"};
    c.layers = {"tanpura"};
    c.narration = std::make_shared<NarrationTrack>(std::vector<float>(44100, 0.1f), 44100, 0.9, 0.5);
    SessionDSP dsp(c, 44100);
    dsp.beginFadeIn(0.2);
    std::vector<float> left(512), right(512);
    dsp.render(512, left.data(), right.data());

    dsp.addSound("ocean");  // built here, on the owner's thread
    dsp.addSound("ocean");  // a duplicate, dropped by the rendering thread
    dsp.removeSound("rain");
    dsp.removeSound("wind");
    dsp.setSoundGain("wind", 0.4);
    dsp.retune(220, 6);
    dsp.setTargetMetroOn(false);
    {
        Watch watch;
        for (int block = 0; block < 20; ++block) dsp.render(512, left.data(), right.data());
        EXPECT_EQ(allocations(), 0);
        EXPECT_EQ(frees(), 0);
    }
    dsp.addSound("wind");  // while it fades out: the fading unit comes back, the new one is handed back
    {
        Watch watch;
        for (int block = 0; block < 200; ++block) dsp.render(512, left.data(), right.data());  // 2.3 s
        EXPECT_EQ(allocations(), 0);
        EXPECT_EQ(frees(), 0);
    }
    const auto units = dsp.snapshot().units;
    ASSERT_EQ(units.size(), 3u);  // rain dropped after its fade; wind back; ocean linked once
    EXPECT_EQ(units[0].name, "wind");
    EXPECT_EQ(units[0].fadeDB, 0);
    EXPECT_EQ(units[2].name, "ocean");
    dsp.collectRetired();  // and freed here
}

TEST(RealtimeSafety, EngineCallbackWithoutAllocating) {
    VirtualMainQueue queue;
    auto out = std::make_unique<ManualAudioOutput>();
    ManualAudioOutput* output = out.get();
    BinauralEngine engine(std::move(out), queue);
    BinauralConfig c;
    c.layers = {"gong"};
    engine.play(c, 60);
    std::vector<float> left(1024), right(1024);
    float* channels[2] = {left.data(), right.data()};
    engine.dsp()->addSound("brown");
    engine.setWave(ToneWave::triangle);
    {
        Watch watch;
        for (int block = 0; block < 100; ++block) output->pullInto(channels, 2, 1024);
        for (int block = 0; block < 100; ++block) output->pullInto(channels, 2, 441);  // shorter than the waveform
        EXPECT_EQ(allocations(), 0);
        EXPECT_EQ(frees(), 0);
    }
    EXPECT_EQ(engine.dsp()->snapshot().units.size(), 2u);
}
