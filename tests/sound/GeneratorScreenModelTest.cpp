// The generator screen's state, computed from the generator model without widgets.
#include "platform/MainQueue.h"
#include "sound/GeneratorScreenModel.h"

#include <gtest/gtest.h>

using namespace nb;

namespace {

// Members are built in the order they are declared, and that order matters here. The queue must
// exist before the generator that is handed it, and the generator before the screen that reads it.
// The raw output pointer is allocated first, then the generator's unique_ptr takes ownership, so a
// test must not delete it.
struct ScreenModelTest : ::testing::Test {
    VirtualMainQueue queue;
    ManualAudioOutput* output = new ManualAudioOutput;
    BinauralModel generator{std::unique_ptr<AudioOutput>(output), queue};
    GeneratorScreenModel screen{generator};
    // Asks the screen for its state on each call, so an assertion placed after a change to the
    // generator checks the new state and not a saved copy.
    const GeneratorState& s() { return screen.state().current(); }
};

}  // namespace

TEST_F(ScreenModelTest, TextsFollowTheMode) {
    struct Case {
        GeneratorMode mode;
        const char *pulse, *carrier, *beatVol, *caption, *libraryEnd;
    };
    // The last two strings of a case are matched as a prefix and a suffix, so the rest of those
    // captions can change freely. Isochronic and producer share their labels, so only the caption
    // and the two mode flags tell them apart.
    const Case cases[] = {
        {GeneratorMode::binaural, "Beat", "Carrier", "Beat Vol", "Two-ear binaural beat", "binaural beat"},
        {GeneratorMode::isochronic, "Pulse", "Tone", "Tone Vol", "One smooth pulsing tone", "pulse"},
        {GeneratorMode::producer, "Pulse", "Tone", "Tone Vol", "Pulsing tone with the studio toolkit", "pulse"},
    };
    for (const Case& c : cases) {
        generator.setGenMode(c.mode);
        SCOPED_TRACE(c.pulse);
        EXPECT_EQ(s().pulseLabel, QString::fromUtf8(c.pulse));
        EXPECT_EQ(s().carrierLabel, QString::fromUtf8(c.carrier));
        EXPECT_EQ(s().beatVolLabel, QString::fromUtf8(c.beatVol));
        EXPECT_TRUE(s().modeCaption.startsWith(QString::fromUtf8(c.caption)));
        EXPECT_TRUE(s().libraryCaption.endsWith(QString::fromUtf8(c.libraryEnd)));
        EXPECT_EQ(s().isochronicOn, c.mode == GeneratorMode::isochronic);
        EXPECT_EQ(s().producerOn, c.mode == GeneratorMode::producer);
    }
}

TEST_F(ScreenModelTest, ExplanationAndRhythmLines) {
    generator.setCarrier(200);
    generator.setBeatFreq(10);
    // The beat is split evenly around the carrier: 200 - 10/2 = 195 on the left and 200 + 10/2 =
    // 205 on the right.
    EXPECT_EQ(s().explanation, QStringLiteral("Left ear 195 Hz · Right ear 205 Hz"));
    generator.setGenMode(GeneratorMode::isochronic);
    generator.setBeatFreq(2.5);
    EXPECT_EQ(s().explanation, QStringLiteral("Same 200 Hz tone in both ears · pulsing 2.5× per second"));

    generator.setGenMode(GeneratorMode::producer);
    EXPECT_TRUE(s().producer);
    EXPECT_FALSE(s().producerTools);  // only the tempo row, with its hint
    generator.toggleTempoMode();
    generator.setTempo(120);
    EXPECT_TRUE(s().producerTools);
    EXPECT_EQ(s().rhythmName, QStringLiteral("1/4"));
    // One pulse per quarter note at 120 BPM gives 120 / 60 = 2 pulses per second.
    EXPECT_EQ(s().rhythmLine, QStringLiteral("quarter note at 120 BPM · pulsing 2× per second"));
    EXPECT_EQ(s().explanation, QStringLiteral("Same 200 Hz tone in both ears · one pulse per beat at 120 BPM"));
    // 95.25 is exact in binary, so this is a true tie at one decimal: it must round up to 95.3,
    // where half-to-even would give 95.2. The slider below moves in whole BPM, so 95.4 lands on
    // 95.
    screen.typeTempo(95.25);
    EXPECT_EQ(s().bpmText, QStringLiteral("95.3"));
    screen.slideTempo(95.4);
    EXPECT_EQ(generator.tempoBPM(), 95);
}

TEST_F(ScreenModelTest, BandTabsAndCard) {
    generator.setBeatFreq(4.0);  // the edge belongs to the upper band
    int active = 0;
    // Adding up the flags catches both failures at the edge: 0 if no band claims 4 Hz, 2 if both
    // neighbours do.
    for (const auto& tab : s().bands) active += tab.active;
    EXPECT_EQ(active, 1);
    EXPECT_EQ(s().bandKey, QStringLiteral("theta"));
    EXPECT_EQ(s().bandLabel, Bands::forFreq(4.0).label);
    screen.selectBand(QStringLiteral("gamma"));
    EXPECT_EQ(generator.beatFreq(), 40);
    EXPECT_EQ(s().beatText, QStringLiteral("40 Hz"));
}

TEST_F(ScreenModelTest, LibraryRowsShowTheirMarksAndOneDescriptionAtATime) {
    generator.toggleLibrary();
    // An ASSERT, because the fixed indexes below would run past the end of a shorter list.
    ASSERT_EQ(s().libraryRows.size(), 100u);
    EXPECT_TRUE(s().libraryRows[20].hasBox);   // 20 Hz
    EXPECT_FALSE(s().libraryRows[19].hasBox);  // 18 Hz
    // Ids count from 1 and rows from 0, so id 59 is row 58. The hover calls below take ids as
    // well: hoverRow(3) concerns libraryRows[2].
    generator.toggleLibraryCarrier(*FrequencyLibrary::byId(59));
    EXPECT_EQ(s().libraryRows[58].badge, QStringLiteral("CARRIER"));
    EXPECT_EQ(s().libraryRows[58].boxHelp,
              QStringLiteral("Use 432 Hz as the carrier — stays pinned while you edit the beat"));
    generator.setGenMode(GeneratorMode::isochronic);
    EXPECT_EQ(s().libraryRows[58].badge, QStringLiteral("TONE"));

    screen.hoverRow(3);
    screen.hoverRow(4);   // the next row's enter comes before the last row's leave
    // A late leave may clear the hover only if its own row still holds it. Clearing regardless
    // would wipe the description of row 4, which has just been entered.
    screen.leaveRow(3);
    EXPECT_FALSE(s().libraryRows[2].hovered);
    EXPECT_TRUE(s().libraryRows[3].hovered);
    screen.leaveRow(4);
    for (const auto& row : s().libraryRows) EXPECT_FALSE(row.hovered);
}

TEST_F(ScreenModelTest, SoundColumnAndNone) {
    EXPECT_EQ(s().ambienceTiles.size(), 9u);
    EXPECT_EQ(s().ambienceTiles.front().title, QStringLiteral("Pink"));
    EXPECT_EQ(s().layerTiles.size(), 7u);
    EXPECT_TRUE(s().noneTinted);
    EXPECT_EQ(s().noneStatus, QStringLiteral("Click any sound to layer it in — click again to fade it out."));
    generator.toggleAmbience("rain");
    generator.toggleAmbience("fire");
    EXPECT_FALSE(s().noneTinted);
    EXPECT_EQ(s().noneStatus, QStringLiteral("2 playing · click to add or remove"));
    generator.adjustVolume("fire", +1);
    int badges = 0;
    // Rain and fire are both playing, but only one was turned up, so a count of 1 shows that
    // playing alone earns no badge.
    for (const auto& t : s().ambienceTiles) badges += t.maxBadge;
    EXPECT_EQ(badges, 1);
}

TEST_F(ScreenModelTest, ExportCardAndFooter) {
    generator.setExportHours(1);
    // The limit is strict: 1 h 1 min brings the note and disables the format choice, while exactly
    // one hour does neither.
    generator.setExportMinutes(1);
    EXPECT_TRUE(s().overHourNote);
    EXPECT_FALSE(s().formatEnabled);
    generator.setExportMinutes(0);
    EXPECT_FALSE(s().overHourNote);
    EXPECT_TRUE(s().formatEnabled);

    generator.selectDuration(3600);
    screen.toggleSession();
    EXPECT_TRUE(s().playing);
    EXPECT_EQ(s().sessionButton, QStringLiteral("Stop"));
    EXPECT_EQ(s().sessionSymbol, QStringLiteral("stop.fill"));
    EXPECT_TRUE(s().durations.back().live);
    EXPECT_FALSE(s().statusText.isEmpty());
    screen.toggleSession();
    EXPECT_EQ(s().sessionButton, QStringLiteral("Start Session"));
    EXPECT_TRUE(s().statusText.isEmpty());
    // Stopping ends only the live mark; the chosen duration stays selected for the next start.
    EXPECT_TRUE(s().durations.back().selected);
    EXPECT_FALSE(s().durations.back().live);
    // This length matches none of the offered durations, so the earlier selection must go too.
    generator.applySession(1, 30);
    for (const auto& d : s().durations) EXPECT_FALSE(d.selected);
}

TEST_F(ScreenModelTest, NarrationBannerGivesTheTrackLength) {
    EXPECT_FALSE(s().hasNarration);
    generator.setPendingNarration(
        std::make_shared<NarrationTrack>(std::vector<float>(std::size_t(245.7 * 44100)), 44100, 0.92, 6));
    EXPECT_TRUE(s().hasNarration);
    EXPECT_EQ(s().narrationLine, QStringLiteral("4:05 · plays over your mix, exports together"));
}
