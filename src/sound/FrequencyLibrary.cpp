/*
 * Turns a compile-time array of plain rows into a vector of Qt-string entries and answers lookups
 * by id from it. The array is the only source. The first call to all() walks it from top to bottom
 * and numbers the rows from 1, and later calls return the same vector. byId() goes through all()
 * too, so either method may be called first. It searches nothing, because an entry with id n sits
 * at index n - 1, and that holds only as long as ids follow the array's order without gaps.
 */
#include "sound/FrequencyLibrary.h"

namespace nb {
namespace {

// Raw form of a library entry, without an id because position supplies it. Putting a row in the
// middle therefore shifts the id of every row after it: a new row ahead of 432 Hz, now id 59,
// would make 432 Hz id 60. The generator screen compares these ids with its selected, pinned and
// hovered rows, so an id kept from before such a change would point to a different tone.
struct Row {
    double hz;
    // Both texts point to string literals, which live as long as the program, so a row owns
    // nothing and needs no cleanup.
    const char* name;
    const char* desc;
};

// In table order; the id of a row is its position plus one.
const Row rows[] = {
    {0.5, "Deep Delta", "Deepest delta — the edge of dreamless, restorative sleep."},
    {1, "Delta", "Slow delta — deep, healing rest."},
    {2, "Delta", "Delta — deep sleep and recovery."},
    {3, "Delta", "Upper delta — heavy, calm drowsiness."},
    {4, "Delta–Theta", "The boundary where deep sleep melts into dream states."},
    {5, "Theta", "Theta — drifting, dream-like imagery."},
    {6, "Theta", "Theta — deep meditation and inner calm."},
    {7, "Upper Theta", "Upper theta — creative reverie and recall."},
    {7.83, "Schumann", "Earth's fundamental resonance — natural grounding."},
    {8, "Alpha–Theta", "Alpha–theta border — the calm of light trance."},
    {9, "Alpha", "Alpha — unwinding, body at ease."},
    {10, "Alpha", "Classic alpha — the relaxed-focus sweet spot."},
    {11, "High Alpha", "High alpha — alert yet relaxed awareness."},
    {12, "Alpha/SMR", "Alpha–SMR edge: calm body, ready mind."},
    {13, "Low Beta", "Low beta — quiet, steady attention."},
    {14, "Low Beta", "Low beta — focused, settled thinking."},
    {14.3, "Schumann 2", "Second Schumann resonance — balanced alertness."},
    {15, "Beta", "Beta — active concentration."},
    {16, "Beta", "Beta — engaged problem solving."},
    {18, "Mid Beta", "Mid beta — brisk, energetic focus."},
    {20, "Beta", "Upper beta — drive and momentum."},
    {20.8, "Schumann 3", "Third Schumann resonance — clear wakefulness."},
    {27.3, "Schumann 4", "Fourth Schumann resonance — heightened alertness."},
    {30, "Beta–Gamma", "Beta–gamma edge — fast, vivid processing."},
    {33.8, "Schumann 5", "Fifth Schumann resonance — bright, lively attention."},
    {40, "Gamma", "Gamma — peak cognition, insight, binding."},
    {108, "Sacred 108", "Sacred-number tone — 108, the mala count."},
    {110, "A2 Ground", "A2 — a low grounding tone (ancient chamber resonance)."},
    {111, "Angel 111", "Angel tone 111 — alignment and manifestation."},
    {126.22, "Sun", "Sun tone (cosmic octave) — vitality and radiance."},
    {126.9, "Stomach", "Stomach meridian tone."},
    {128, "Fork 128", "128 Hz tuning-fork pitch — bodywork classic."},
    {136.1, "Earth Year", "Earth-year tone (OM frequency) — deep calm."},
    {140.25, "Pluto", "Pluto tone (cosmic octave) — change and renewal."},
    {141.27, "Mercury", "Mercury tone (cosmic octave) — clear communication."},
    {144.72, "Mars", "Mars tone (cosmic octave) — courage and drive."},
    {147.85, "Saturn", "Saturn tone (cosmic octave) — structure and patience."},
    {172.06, "Platonic Year", "Platonic-year tone — serenity on a long cycle."},
    {174, "Solfeggio 174", "Solfeggio — relief and inner stability."},
    {183.58, "Jupiter", "Jupiter tone (cosmic octave) — growth and optimism."},
    {194.18, "Earth Day", "Earth-day tone — the rhythm of day and night."},
    {207.36, "Uranus", "Uranus tone (cosmic octave) — fresh ideas."},
    {210.42, "Moon", "Synodic moon tone — emotion and flow."},
    {211.44, "Neptune", "Neptune tone (cosmic octave) — dreams and intuition."},
    {216, "A3 · 432", "A3 in A=432 tuning."},
    {221.23, "Venus", "Venus tone (cosmic octave) — harmony and warmth."},
    {222, "Angel 222", "Angel tone 222 — balance and trust."},
    {256, "Sci-Pitch C", "Scientific pitch C — the octave anchor."},
    {264.9, "Spleen", "Spleen meridian tone."},
    {285, "Solfeggio 285", "Solfeggio — renewal and restoration."},
    {289, "Heart", "Heart meridian tone."},
    {316, "Small Int.", "Small-intestine meridian tone."},
    {333, "Triad 333", "Triad tone 333 — creation and expression."},
    {343.8, "Bladder", "Bladder meridian tone."},
    {369, "Triad 369", "The 3-6-9 triad — energy flow and transformation."},
    {383.7, "Kidney", "Kidney meridian tone."},
    {396, "Solfeggio 396", "Solfeggio — releasing fear and guilt."},
    {417, "Solfeggio 417", "Solfeggio — easing change, clearing the past."},
    {432, "A=432", "Alternative concert pitch — warm, natural tuning."},
    {440, "A=440", "Standard concert pitch A4."},
    {444, "Angel 444", "Angel tone 444 — protection and steadiness."},
    {447, "Pericardium", "Pericardium meridian tone."},
    {465, "Wellness 465", "Wellness-community tone — Lyme support."},
    {496, "San Jiao", "San Jiao (triple burner) meridian tone."},
    {506.8, "Gallbladder", "Gallbladder meridian tone."},
    {512, "Fork 512", "512 Hz tuning-fork pitch — bright and clear."},
    {528, "Solfeggio 528", "The 'miracle tone' — love, repair, transformation."},
    {555, "Angel 555", "Angel tone 555 — welcome change."},
    {639, "Solfeggio 639", "Solfeggio — connection and relationships."},
    {666, "Angel 666", "Angel tone 666 — rebalancing body and mind."},
    {727, "Wellness 727", "Wellness-community tone — bacterial defense."},
    {741, "Solfeggio 741", "Solfeggio — clarity and expression."},
    {777, "Angel 777", "Angel tone 777 — insight and good fortune."},
    {787, "Wellness 787", "Wellness-community tone — broad microbial balance."},
    {852, "Solfeggio 852", "Solfeggio — returning to inner order."},
    {880, "Wellness 880", "Wellness-community tone — detox and cleansing."},
    {888, "Angel 888", "Angel tone 888 — abundance and flow."},
    {963, "Solfeggio 963", "Solfeggio — oneness and higher awareness."},
    {999, "Triad 999", "Triad tone 999 — completion and release."},
    {1010, "Angel 1010", "Angel tone 1010 — a fresh start."},
    {1024, "Fork 1024", "1024 Hz tuning-fork pitch — crisp and airy."},
    {1032, "Liver", "Liver meridian tone."},
    {1074, "Solfeggio 1074", "Extended Solfeggio — integration and expansion."},
    {1111, "Angel 1111", "Angel tone 1111 — awakening and intention."},
    {1212, "Angel 1212", "Angel tone 1212 — staying on course."},
    {1234, "Angel 1234", "Angel tone 1234 — step-by-step progress."},
    {1550, "Wellness 1550", "Wellness-community tone — fungal balance."},
    {2128, "Wellness 2128", "Wellness-community tone — immune activation."},
    {2222, "Angel 2222", "Amplified 222 — deep balance."},
    {2287, "Lung", "Lung meridian tone."},
    {3333, "Angel 3333", "Amplified 333 — bold expression."},
    {4230, "Large Int.", "Large-intestine meridian tone."},
    {4444, "Angel 4444", "Amplified 444 — strong protection."},
    {5000, "Wellness 5000", "Wellness-community tone — detox and immune strength."},
    {5555, "Angel 5555", "Amplified 555 — sweeping change."},
    {6666, "Angel 6666", "Amplified 666 — full rebalancing."},
    {7777, "Angel 7777", "Amplified 777 — deep insight."},
    {8888, "Angel 8888", "Amplified 888 — overflowing abundance."},
    {9999, "Angel 9999", "Amplified 999 — the grand completion."},
    {10000, "Wellness 10000", "Wellness-community tone — energy and regeneration."},
};

}  // namespace

// Returns a reference to a function-local static, so callers may hold on to it or to its elements
// while the program runs normally. Nothing modifies the vector after it is built, so its elements
// do not move.
const std::vector<LibraryFreq>& FrequencyLibrary::all() {
    // The lambda runs once, when control first reaches this line. C++ makes other threads that
    // arrive during the initialisation wait for it, so none of them can see a half-filled table.
    static const std::vector<LibraryFreq> table = [] {
        std::vector<LibraryFreq> list;
        // Starts at 0 and is raised before use, so the first row, 0.5 Hz, gets id 1 and the last,
        // 10,000 Hz, gets id 100.
        int id = 0;
        // The texts hold dashes and middle dots outside ASCII, which is why they are decoded as
        // UTF-8; reading them as Latin-1 would garble names such as the one for 216 Hz. The values
        // in the braces are evaluated from left to right, and only the first one changes id.
        for (const Row& r : rows) list.push_back({++id, r.hz, QString::fromUtf8(r.name), QString::fromUtf8(r.desc)});
        return list;
    }();
    return table;
}

// Hands back a copy of the entry, so the caller's result does not depend on the table. The copy is
// cheap, as QString shares its text until one side changes it.
std::optional<LibraryFreq> FrequencyLibrary::byId(int id) {
    const auto& table = all();
    // Covers zero, negative and too large ids in one test, before id is used for indexing. The
    // size is converted to int so that the comparison stays signed; compared as unsigned, a
    // negative id would turn into a huge number.
    if (id < 1 || id > int(table.size())) return std::nullopt;
    // Ids count from 1 and the vector from 0: id 9 reads index 8, the 7.83 Hz row. The subtraction
    // cannot wrap around here, since ids below 1 have already returned.
    return table[std::size_t(id - 1)];
}

}  // namespace nb
