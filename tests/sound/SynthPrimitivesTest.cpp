// Random generator, noise fills, filter designs, compressor and loudness contour against hand computations.
#include "sound/BinauralConfig.h"
#include "sound/SynthPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

using namespace nb;

// Checks the synthesis building blocks against numbers worked out independently: random draws,
// noise fills, filters, compressor, loudness compensation and seeds. Random code is tested by
// running two generators from the same seed and comparing their states, which also reveals how
// many draws a fill makes. Filters are judged both by their coefficients and by the samples they
// put out. The compressor and the filters carry state from sample to sample, so those tests run
// them until they settle before measuring.
TEST(Rand, XorshiftSequenceAndZeroSeed) {
    Rand zero(0), golden(0x9E3779B9);
    // First values of xorshift64* from 0x9E3779B9, computed by hand (Python, 64-bit wrap-around).
    EXPECT_EQ(zero.next(), 0x0ba0bb48b6a6ce76ull);
    EXPECT_EQ(zero.next(), 0x39f91702d652888cull);
    EXPECT_EQ(golden.next(), 0x0ba0bb48b6a6ce76ull);
    Rand r(12345);
    EXPECT_DOUBLE_EQ(r.bipolar(), 0.19018497447893656);
    Rand a(777), b(777);
    // Both take a single draw; unit() only maps bipolar()'s -1..1 onto 0..1.
    EXPECT_DOUBLE_EQ(a.unit(), (b.bipolar() + 1) * 0.5);
    for (int i = 0; i < 10000; ++i) {
        const double v = a.range(-3, 5);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 5);
    }
}

TEST(NoiseFills, DrawOncePerSampleAndRestartTheirFilters) {
    Rand rng(42);
    std::vector<float> empty;
    fillPink(empty, rng);
    fillWhite(empty, 1, rng);
    fillBrown(empty, 1, rng);
    // An empty buffer must cost no draw, or everything drawn later from the same generator would
    // shift.
    EXPECT_EQ(rng.s, Rand(42).s);

    Rand counted(42), reference(42);
    std::vector<float> buffer(1000);
    fillPink(buffer, counted);
    for (int i = 0; i < 1000; ++i) reference.next();
    // Equal states after 1000 plain draws show that the fill drew exactly once per sample.
    EXPECT_EQ(counted.s, reference.s);

    // The unary plus turns each lambda into a plain function pointer, giving both the one type
    // that the list needs.
    for (auto fill : {+[](std::vector<float>&b, Rand&r) { fillPink(b, r); },
                      +[](std::vector<float>&b, Rand&r) { fillBrown(b, 3.5, r); }}) {
        Rand r1(9), r2(9);
        std::vector<float> x(4096), y(4096), again(4096);
        fill(x, r1);
        fill(again, r1);  // a second fill starts its filter state over
        fill(y, r2);
        EXPECT_EQ(x, y);
        // r2 has made one fill, so its state is where r1 stood before its second. Seeding r3 with
        // it replays those draws into a first-time fill; any filter memory left over from r1's
        // first fill would make the two differ.
        Rand r3(r2.s);
        std::vector<float> fresh(4096);
        fill(fresh, r3);
        EXPECT_EQ(again, fresh);
    }

    Rand w(5), check(5);
    std::vector<float> white(8);
    fillWhite(white, 0.5, w);
    for (float s : white) EXPECT_FLOAT_EQ(s, float(check.bipolar() * 0.5));
}

namespace {

// The filter's gain at a frequency, from its own coefficients: |H(e^jw)|.
double magnitude(const Biquad& f, double hz, double sr) {
    // Evaluates the transfer function on the unit circle: z^-1 is 1 at DC and -1 at Nyquist. The
    // leading 1.0 in the denominator relies on the coefficients being already divided by a0.
    const std::complex<double> z1 = std::polar(1.0, -2 * std::numbers::pi * hz / sr);  // z^-1
    return std::abs((f.b0 + f.b1 * z1 + f.b2 * z1 * z1) / (1.0 + f.a1 * z1 + f.a2 * z1 * z1));
}

}  // namespace

TEST(Biquad, DesignsHaveTheirResponse) {
    const double sr = 44100, nyquist = sr / 2;
    const double corner = 1 / std::sqrt(2.0);         // -3 dB
    const double plus3dB = std::pow(10.0, 3.0 / 20);  // the peak of a +3 dB peaking filter
    struct Row {
        const char* name;
        Biquad filter;
        double hz;
        double gain;
    };
    const Row rows[] = {
        {"low-pass at DC", Biquad::design(FilterSpec::lowpass(1000), sr), 0, 1},
        {"low-pass at its corner", Biquad::design(FilterSpec::lowpass(1000), sr), 1000, corner},
        {"low-pass at Nyquist", Biquad::design(FilterSpec::lowpass(1000), sr), nyquist, 0},
        {"low-pass with Q 0.7071", Biquad::lowpass(1000, sr, 0.7071), 1000, corner},
        {"high-pass at DC", Biquad::design(FilterSpec::highpass(1000), sr), 0, 0},
        {"high-pass at its corner", Biquad::design(FilterSpec::highpass(1000), sr), 1000, corner},
        {"high-pass at Nyquist", Biquad::design(FilterSpec::highpass(1000), sr), nyquist, 1},
        {"peaking at DC", Biquad::peaking(1100, sr, 0.9, 3), 0, 1},
        {"peaking at its centre", Biquad::peaking(1100, sr, 0.9, 3), 1100, plus3dB},
        {"peaking at Nyquist", Biquad::peaking(1100, sr, 0.9, 3), nyquist, 1},
        {"band-pass at its centre", Biquad::bandpass(500, sr, 0.7), 500, 1},
        {"band-pass at DC", Biquad::bandpass(500, sr, 0.7), 0, 0},
        // A band-pass at or below 1 Hz is designed at 1 Hz; a corner above 0.49 x sr at 21,609 Hz.
        {"band-pass below 1 Hz", Biquad::design(FilterSpec::bandpass(0.3, 0.7), sr), 1, 1},
        {"low-pass above 0.49 x sr", Biquad::design(FilterSpec::lowpass(30000), sr), 21609, corner},
    };
    // The tolerance absorbs rounded inputs: a low-pass has gain Q at its corner, so Q 0.7071
    // misses 1/sqrt(2) by about 7e-6.
    for (const Row& r : rows) EXPECT_NEAR(magnitude(r.filter, r.hz, sr), r.gain, 1e-4) << r.name;
}

TEST(Biquad, ASineAtTheCornerComesOutThreeDecibelsDown) {
    const double sr = 44100;
    Biquad lp = Biquad::design(FilterSpec::lowpass(1000), sr);
    const auto sine = [&](int n) { return std::sin(2 * std::numbers::pi * 1000 * n / sr); };
    for (int n = 0; n < 4410; ++n) lp.process(sine(n));  // 0.1 s to settle
    double energy = 0;
    // One period is 44.1 samples, so 441 samples hold exactly ten. Over whole periods the mean
    // square is half the squared amplitude, which the next line inverts.
    for (int n = 4410; n < 4410 + 441; ++n) energy += std::pow(lp.process(sine(n)), 2);  // ten periods
    const double amplitude = std::sqrt(2 * energy / 441);
    EXPECT_NEAR(20 * std::log10(amplitude), -3.01, 0.02);
}

TEST(Biquad, DirectFormOneStepAndRedesignKeepsState) {
    Biquad f;
    f.b0 = 0.5;
    f.b1 = 0.25;
    f.b2 = 0.125;
    f.a1 = -0.5;
    f.a2 = 0.25;
    EXPECT_DOUBLE_EQ(f.process(1), 0.5);
    EXPECT_DOUBLE_EQ(f.process(0), 0.25 + 0.5 * 0.5);                // b1 x1 - a1 y1
    // Feedback terms are subtracted, so the negative a1 adds: 0.125 + 0.25 - 0.125 = 0.25.
    EXPECT_DOUBLE_EQ(f.process(0), 0.125 + 0.5 * 0.5 - 0.25 * 0.5);  // b2 x2 - a1 y1 - a2 y2
    const double x1 = f.x1, y1 = f.y1;
    // Redesigning a running filter must leave its history alone, or a sweep would click. The last
    // output, 0.25, is not zero, so a reset would show in y1.
    f.setCoefficients(Biquad::bandpass(500, 44100, 0.7));
    EXPECT_EQ(f.x1, x1);
    EXPECT_EQ(f.y1, y1);
}

TEST(Compressor, MakeupGainsOfTheRecipes) {
    struct Case {
        double threshold, knee, ratio, makeup;
    };
    // Makeup gives back 0.6 of the decibels a full-scale signal loses. For the first case 0 dB
    // lies 42 dB over the threshold, the loss is (42 - 12/2) x (1 - 1/14) = 33.43 dB, and 20.06 dB
    // of makeup is a factor of 10.066.
    for (const Case& c : {Case{-42, 12, 14, 10.066005}, Case{-34, 12, 8, 5.432503}, Case{-38, 12, 10, 7.311391},
                          Case{-40, 12, 12, 8.609938}, Case{-38, 12, 11, 7.459802}}) {
        EXPECT_NEAR(CompSpec({c.threshold, c.knee, c.ratio, 0.005, 0.25}).make(44100).makeup, c.makeup, 1e-6)
            << c.threshold;
    }
    EXPECT_NEAR(CompSpec({-2.5, 0, 20, 0.003, 0.2}).make(44100).makeup, 1.1782840531591037, 1e-12);
    // With the threshold at or above 0 dB a full-scale signal loses nothing, so there is nothing
    // to make up.
    EXPECT_DOUBLE_EQ(CompSpec({0, 12, 8, 0.005, 0.25}).make(44100).makeup, 1);
    EXPECT_DOUBLE_EQ(CompSpec({3, 12, 8, 0.005, 0.25}).make(44100).makeup, 1);
    // Attack and release have floors of 0.5 ms and 5 ms; an attack of 0 would otherwise divide by
    // zero in the coefficient.
    const Compressor fast = CompSpec({-20, 6, 4, 0, 0.001}).make(44100);
    EXPECT_DOUBLE_EQ(fast.attackCoef, std::exp(-1 / (0.0005 * 44100)));
    EXPECT_DOUBLE_EQ(fast.releaseCoef, std::exp(-1 / (0.005 * 44100)));
    EXPECT_DOUBLE_EQ(fast.envDB, -120);
}

TEST(Compressor, StaticCurveAndSettledReduction) {
    // The first argument is the level over the threshold in dB. With no knee, ratio 20 keeps a
    // twentieth of it: 1 dB over becomes 0.05, a change of -0.95.
    EXPECT_NEAR(Compressor::gainChangeDB(1, 0, 20), -0.95, 1e-12);
    EXPECT_NEAR(Compressor::gainChangeDB(5, 0, 20), -4.75, 1e-12);
    EXPECT_DOUBLE_EQ(Compressor::gainChangeDB(0, 12, 8), 0);
    EXPECT_DOUBLE_EQ(Compressor::gainChangeDB(-3, 12, 8), 0);
    // Soft knee: the two branches meet at the knee.
    EXPECT_NEAR(Compressor::gainChangeDB(12 - 1e-9, 12, 8), Compressor::gainChangeDB(12, 12, 8), 1e-8);
    // Inside the knee the reduction grows with the square: 6 x 6 / (2 x 12) x 7/8 = 1.3125 dB. At
    // 12 dB it reaches 5.25, the same as (12 - 6) x 7/8 on the straight part.
    EXPECT_NEAR(Compressor::gainChangeDB(6, 12, 8), -(36.0 / 24) * (1 - 1.0 / 8), 1e-12);

    Compressor c = CompSpec({-20, 0, 20, 0.001, 0.05}).make(44100);
    const double level = std::pow(10.0, -15.0 / 20);  // 5 dB over the threshold
    double gain = 0;
    for (int i = 0; i < 44100; ++i) gain = c.gainFor(level);
    // One second is about a thousand attack times, so the envelope has settled; dividing by the
    // makeup leaves the reduction alone.
    EXPECT_NEAR(20 * std::log10(gain / c.makeup), -4.75, 1e-6);

    Compressor silent = CompSpec({-20, 0, 20, 0.001, 0.001}).make(44100);
    // Silence has no finite level in dB, so the envelope must rest at its -120 floor. That is far
    // below the threshold, which leaves only the makeup.
    for (int i = 0; i < 44100; ++i) gain = silent.gainFor(0);
    EXPECT_NEAR(silent.envDB, -120, 1e-6);
    EXPECT_DOUBLE_EQ(gain, silent.makeup);
}

TEST(EqualLoudness, ContourAndCompensation) {
    EXPECT_DOUBLE_EQ(EqualLoudness::spl(20), 109.5);
    // Outside the table the end values hold: 109.5 below 20 Hz and 63.2 above 1600 Hz. NaN gets
    // the upper end.
    EXPECT_DOUBLE_EQ(EqualLoudness::spl(5), 109.5);
    EXPECT_DOUBLE_EQ(EqualLoudness::spl(-40), 109.5);
    EXPECT_DOUBLE_EQ(EqualLoudness::spl(1600), 63.2);
    EXPECT_DOUBLE_EQ(EqualLoudness::spl(9000), 63.2);
    EXPECT_DOUBLE_EQ(EqualLoudness::spl(800), 59.8);
    EXPECT_NEAR(EqualLoudness::spl(60), 86.7656, 1e-4);
    EXPECT_NEAR(EqualLoudness::refSPL(), 71.12762830965532, 1e-12);
    EXPECT_DOUBLE_EQ(EqualLoudness::spl(std::nan("")), 63.2);

    EXPECT_NEAR(EqualLoudness::compensation(180), 1, 1e-15);
    // The gain follows 0.7 of the contour's distance from the 180 Hz reference: (86.77 - 71.13) x
    // 0.7 = 10.95 dB, a factor of 3.526.
    EXPECT_NEAR(EqualLoudness::compensation(60), 3.5263661088563447, 1e-9);
    EXPECT_NEAR(EqualLoudness::compensation(800), 0.401359002958179, 1e-9);
    // At 20 Hz the same rule would ask for almost 27 dB, so the 12 dB limit applies.
    EXPECT_DOUBLE_EQ(EqualLoudness::compensation(20), std::pow(10.0, 12.0 / 20));
    for (double f = 1; f < 20000; f *= 1.3) {
        EXPECT_LE(EqualLoudness::compensation(f), std::pow(10.0, 12.0 / 20) + 1e-12);
        EXPECT_GE(EqualLoudness::compensation(f), std::pow(10.0, -12.0 / 20) - 1e-12);
    }
}

TEST(SoundSeeds, FixedSequenceRepeatsAndSecureSourceDiffers) {
    std::uint64_t a1, a2;
    {
        ScopedSoundSeed seed(99);
        a1 = SoundSeeds::bakeSeed();
        a2 = SoundSeeds::droneSeed();
    }
    {
        ScopedSoundSeed seed(99);
        // A new scope with the same seed restarts the sequence, so the calls must come in the same
        // order as above to match.
        EXPECT_EQ(SoundSeeds::bakeSeed(), a1);
        EXPECT_EQ(SoundSeeds::droneSeed(), a2);
    }
    // Drone seeds have their lowest bit set, so they cannot be zero.
    EXPECT_EQ(a2 & 1, 1u);
    // Both scopes have ended, so seeds are no longer repeatable. Zero is ruled out too, since Rand
    // swaps it for one fixed state.
    EXPECT_NE(SoundSeeds::bakeSeed(), SoundSeeds::bakeSeed());
    EXPECT_NE(SoundSeeds::bakeSeed(), 0u);
}
