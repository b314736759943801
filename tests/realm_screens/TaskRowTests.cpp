// The task row: the minutes parser, the countdown's text and colour, starting and stopping
// time-boxes through the stores, and the ask for minutes in the banner.

#include "LedgerRig.h"
#include "realm_screens/TaskRow.h"

#include <limits>

namespace nb::test {
namespace {

constexpr std::int64_t int64Max = std::numeric_limits<std::int64_t>::max();

// The text must be an optional sign followed by one or more ASCII digits, with nothing before or
// after. Both ends of the 64-bit range are accepted, and one past the top gives no value instead
// of wrapping. Zero and negative numbers do parse here; it is the row that refuses them as a
// length.
TEST(TimeboxMinutes, ParseOnlyASignAndAsciiDigitsThatFitIn64Bits) {
    const struct {
        const char* text;
        std::optional<std::int64_t> value;
    } cases[] = {
        {"25", 25}, {"+25", 25}, {"007", 7}, {"-5", -5}, {"0", 0}, {"9223372036854775807", int64Max},
        {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()}, {"9223372036854775808", std::nullopt},
        {"99999999999999999999", std::nullopt}, {"", std::nullopt}, {"+", std::nullopt}, {"-", std::nullopt},
        {" 25", std::nullopt}, {"25 ", std::nullopt}, {"2.5", std::nullopt}, {"abc", std::nullopt},
        {"1e3", std::nullopt}, {"+-2", std::nullopt}, {"٢٥", std::nullopt},  // Arabic-Indic digits are not ASCII
    };
    for (const auto& c : cases)
        EXPECT_EQ(timebox::parseMinutes(QString::fromUtf8(c.text)), c.value) << c.text;
}

// Parts of a second are dropped, not rounded: 61.5 shows 1:01 and 59.9 shows 0:59. Negative and
// not-a-number inputs show zero. Larger counts stop at 9223372036854775807 seconds, which is
// 153722867280912930 minutes and 7 seconds.
TEST(TimeboxCountdown, ShowsWholeMinutesAndSecondsIn64Bits) {
    const struct {
        double remaining;
        const char* text;
    } cases[] = {
        {0, "0:00"}, {0.99, "0:00"}, {59.9, "0:59"}, {60, "1:00"}, {61.5, "1:01"}, {5400, "90:00"},
        {-3, "0:00"}, {std::numeric_limits<double>::quiet_NaN(), "0:00"},
        {1e30, "153722867280912930:07"},  // beyond 64 bits: the largest count
        {std::numeric_limits<double>::infinity(), "153722867280912930:07"},
    };
    for (const auto& c : cases) EXPECT_EQ(timebox::countdownText(c.remaining), QString::fromLatin1(c.text)) << c.remaining;
}

// The length is in minutes and the elapsed time in seconds: 5 minutes are 300 seconds, so after
// 400 the result is held at 0. The largest length is about 5.5e20 seconds, more than a 64-bit
// integer holds, so the product has to be taken in floating point.
TEST(TimeboxCountdown, AHugeLengthNeverRunsOut) {
    EXPECT_EQ(timebox::remainingSeconds(5, 400), 0.0);
    EXPECT_EQ(timebox::remainingSeconds(-5, 0), 0.0);
    EXPECT_GT(timebox::remainingSeconds(int64Max, 1e12), 1e20);
}

class TaskRowTest : public LedgerTest {
protected:
    // This member hides the fixture's note() function, which is why item() calls it by its
    // qualified name. Item 2 starts out done because of its "x " prefix.
    QUuid note = list(QStringLiteral("Chores"), {QStringLiteral("Dishes"), QStringLiteral("Laundry"), QStringLiteral("x Bins")});
    const ChecklistItem& item(int index) const { return DirectorRig::note(note).items.at(std::size_t(index)); }
    // Makes a new row from the item as it is stored at that moment, so values saved before the
    // call are seen by it.
    TaskRow row(int index) { return TaskRow(services, note, item(index)); }
};

// The number is stored, but the field keeps what was typed: "007" saves 7 and still reads "007".
// Each pass stops its time-box, so the next one begins with none running.
TEST_F(TaskRowTest, TypedMinutesStartATimeBoxAndStayOnTheItem) {
    const struct {
        const char* typed;
        std::int64_t minutes;
    } cases[] = {{"25", 25}, {"+25", 25}, {"007", 7}};
    for (const auto& c : cases) {
        TaskRow r = row(0);
        r.setMinutesDraft(QString::fromLatin1(c.typed));
        EXPECT_TRUE(r.state().current().minutesValid) << c.typed;
        r.start();
        EXPECT_EQ(item(0).timerMinutes, c.minutes) << c.typed;
        EXPECT_TRUE(quests.timerRunning(item(0).id)) << c.typed;
        EXPECT_EQ(r.state().current().minutesDraft, QString::fromLatin1(c.typed)) << "the field keeps its text";
        r.stop();
    }
    EXPECT_TRUE(said.isEmpty());
}

// "0" and "-5" are whole numbers to the parser but no usable length, so the row treats them like
// text that does not parse. A refused start leaves both the item and the timers untouched.
TEST_F(TaskRowTest, MinutesThatAreNoWholeNumberAskInTheBannerAndStoreNothing) {
    for (const char* typed : {"", " 25", "25 ", "2.5", "abc", "0", "-5", "99999999999999999999"}) {
        said.clear();
        TaskRow r = row(0);
        r.setMinutesDraft(QString::fromLatin1(typed));
        EXPECT_FALSE(r.state().current().minutesValid) << typed;
        r.start();
        EXPECT_EQ(said, QStringList{TaskRow::askForMinutes}) << typed;
        EXPECT_FALSE(item(0).timerMinutes) << typed;
        EXPECT_FALSE(quests.timerRunning(item(0).id)) << typed;
    }
}

TEST_F(TaskRowTest, TypingStoresNothingUntilStart) {
    TaskRow r = row(0);
    r.setMinutesDraft(QStringLiteral("30"));
    EXPECT_FALSE(item(0).timerMinutes);
    EXPECT_TRUE(quests.runningTimers().empty());
}

TEST_F(TaskRowTest, TheCountdownCountsFromTheStartInGoldThenInTheWarningColour) {
    TaskRow r = row(0);
    r.setMinutesDraft(QStringLiteral("1"));
    r.start();
    // start() saves the minutes in the store, while the row shows the item it was given, so the
    // saved item is handed back before the countdown is read.
    r.setItem(item(0));  // as the card passes on the saved item
    EXPECT_TRUE(r.state().current().running);
    EXPECT_EQ(r.state().current().countdown, QStringLiteral("1:00"));
    EXPECT_FALSE(r.state().current().countdownWarning);
    // One second decides the colour: with exactly 60 seconds left the countdown is still gold, at
    // 59 it warns.
    clock.advance(1);
    r.refresh();  // the view's once-a-second redraw
    EXPECT_EQ(r.state().current().countdown, QStringLiteral("0:59"));
    EXPECT_TRUE(r.state().current().countdownWarning);
    // The clock is now 3601 seconds past the start of a 60-second time-box, and the text must not
    // go below zero.
    clock.advance(3600);
    r.refresh();
    EXPECT_EQ(r.state().current().countdown, QStringLiteral("0:00")) << "a passed time-box stays at zero";
    EXPECT_TRUE(r.state().current().countdownWarning);
    EXPECT_TRUE(quests.timerRunning(item(0).id)) << "the row never ends a time-box itself";

    r.stop();
    EXPECT_FALSE(r.state().current().running);
    EXPECT_FALSE(quests.timerRunning(item(0).id));
}

TEST_F(TaskRowTest, AHugeStoredLengthCountsWithoutRunningOut) {
    notes.setTimerMinutes(note, item(0).id, int64Max);
    TaskRow r = row(0);
    quests.startTimer(note, item(0).id);
    // A billion seconds is tiny beside a length of about 5.5e20, so the display stays at its upper
    // limit and the store must not list the time-box as elapsed.
    clock.advance(1e9);
    r.refresh();
    EXPECT_FALSE(r.state().current().countdownWarning);
    EXPECT_EQ(r.state().current().countdown, QStringLiteral("153722867280912930:07"));
    EXPECT_TRUE(quests.elapsedTimers(clock.now()).empty());
}

TEST_F(TaskRowTest, AnOverrideReplacesTheItemsMinutesInTheFieldAndTheCountdown) {
    notes.setTimerMinutes(note, item(0).id, 40);
    TaskRow own = row(0);
    own.appear();
    EXPECT_EQ(own.state().current().minutesDraft, QStringLiteral("40"));

    quests.startTimer(note, item(0).id);
    // The override is set for the running time-box, while the item keeps its own 40 minutes. The
    // clock has not moved since the start, so the countdown shows the full 15:00.
    quests.setTimerOverride(item(0).id, 15);
    TaskRow extended = row(0);
    extended.appear();
    EXPECT_EQ(extended.state().current().minutesDraft, QStringLiteral("15"));
    EXPECT_EQ(extended.state().current().countdown, QStringLiteral("15:00"));

    // appear() fills the field from the known length when nothing has been typed, so appearing a
    // second time must not replace the 3 with 15.
    extended.setMinutesDraft(QStringLiteral("3"));
    extended.appear();
    EXPECT_EQ(extended.state().current().minutesDraft, QStringLiteral("3")) << "a typed text is kept";
}

TEST_F(TaskRowTest, AnEmptyFieldWithoutAKnownLengthStaysEmpty) {
    TaskRow r = row(1);
    r.appear();
    EXPECT_EQ(r.state().current().minutesDraft, QString());
}

TEST_F(TaskRowTest, StartingOneTimeBoxEndsTheOtherOfTheSameNote) {
    TaskRow first = row(0), second = row(1);
    first.setMinutesDraft(QStringLiteral("5"));
    second.setMinutesDraft(QStringLiteral("5"));
    first.start();
    second.start();
    // The first row is neither refreshed nor handed its item again, so whether it runs must follow
    // the quest store and not a flag of its own.
    EXPECT_FALSE(first.state().current().running);
    EXPECT_TRUE(second.state().current().running);
}

TEST_F(TaskRowTest, ADoneTaskShowsNoTimeBoxAndTickingDoesNotStopOne) {
    EXPECT_FALSE(row(2).state().current().showsTimer());
    TaskRow r = row(0);
    r.setMinutesDraft(QStringLiteral("5"));
    r.start();
    r.tick();
    EXPECT_TRUE(item(0).done);
    r.setItem(item(0));
    EXPECT_FALSE(r.state().current().showsTimer());
    // A done task hides its time-box, but the timer goes on in the store until something stops it.
    EXPECT_TRUE(quests.timerRunning(item(0).id));
}

}  // namespace
}  // namespace nb::test
