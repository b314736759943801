// What the director remembers between launches: the remembered sets, the celebration switch and
// the daily streak, also across a change of the clocks.

#include "RealmFakes.h"

#include "realm/QuestDirectorMemory.h"

#include <gtest/gtest.h>

#include <functional>

namespace nb {
namespace {

// Checks what DirectorMemory reads from and writes to the defaults. The tests plant raw values
// under its keys, call it as the director would, and then look at both its answers and the stored
// values. Berlin local time is used throughout, because the streak goes by local days, whose
// length changes twice a year. Values of the wrong kind must read as if nothing usable were there,
// and be copied to a "_corrupt" key before a write replaces them.
class DirectorMemoryTest : public ::testing::Test {
protected:
    std::unique_ptr<Defaults> defaults = Defaults::inMemory();
    DateContext berlin{QStringLiteral("Europe/Berlin"), QStringLiteral("de_DE")};
    DirectorMemory memory{*defaults, berlin};

    Date local(int y, int m, int d, int hh, int mm = 0) { return test::at(berlin, y, m, d, hh, mm); }
};

TEST_F(DirectorMemoryTest, TheStreakCountsTheFirstTickOfEachDay) {
    memory.bumpStreak(local(2024, 3, 20, 10));
    EXPECT_EQ(memory.streak(), 1) << "the first tick ever";
    // Berlin is one hour ahead of UTC in March before the change, so local midnight on the 20th is
    // 23:00 on the 19th.
    EXPECT_EQ(defaults->string(DirectorMemory::streakDayKey), QStringLiteral("2024-03-19T23:00:00Z"))
        << "the start of the local day, in UTC";
    memory.bumpStreak(local(2024, 3, 20, 22));
    EXPECT_EQ(memory.streak(), 1) << "a second tick the same day";
    // Only two hours and five minutes after the last tick, but past local midnight: the date
    // decides, not the time elapsed.
    memory.bumpStreak(local(2024, 3, 21, 0, 5));
    EXPECT_EQ(memory.streak(), 2);
}

TEST_F(DirectorMemoryTest, TheStreakRunsAcrossTheClockChanges) {
    // The night of 30 to 31 March 2024 is one hour short; 26 to 27 October one hour long.
    memory.bumpStreak(local(2024, 3, 30, 10));
    memory.bumpStreak(local(2024, 3, 31, 0, 30));
    memory.bumpStreak(local(2024, 4, 1, 0, 30));  // 24 h earlier is still 30 March
    EXPECT_EQ(memory.streak(), 3);
    // Summer time has begun, so midnight on 1 April is now two hours behind in UTC, not one.
    EXPECT_EQ(defaults->string(DirectorMemory::streakDayKey), QStringLiteral("2024-03-31T22:00:00Z"));

    // Both keys go, so the autumn ticks start a new streak at 1 instead of adding to the 3.
    defaults->remove(DirectorMemory::streakKey);
    defaults->remove(DirectorMemory::streakDayKey);
    memory.bumpStreak(local(2024, 10, 26, 23, 30));
    memory.bumpStreak(local(2024, 10, 27, 23, 45));  // 24 h earlier is still 27 October
    EXPECT_EQ(memory.streak(), 2);
}

TEST_F(DirectorMemoryTest, AGapKeepsALongerStreak) {
    defaults->set(DirectorMemory::streakKey, 5);
    // dayText gives the stored form of a day, so the planted value reads like one left by an
    // earlier tick.
    defaults->set(DirectorMemory::streakDayKey, memory.dayText(local(2024, 5, 1, 12)));
    memory.bumpStreak(local(2024, 5, 6, 9));
    // Five days lie between the ticks: the 5 is neither reset to 1 nor raised to 6.
    EXPECT_EQ(memory.streak(), 5);
    defaults->set(DirectorMemory::streakKey, 1);
    memory.bumpStreak(local(2024, 5, 9, 9));
    EXPECT_EQ(memory.streak(), 1);
}

TEST_F(DirectorMemoryTest, RememberedSetsSkipWhatIsNotAnId) {
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    // The one valid id is in lower case, though ids are written in upper case: reading must accept
    // both.
    defaults->set(DirectorMemory::midKey,
                  DefaultsValue(DefaultsValue::Array{a.toString(QUuid::WithoutBraces).toLower(), QStringLiteral("nope"),
                                                     DefaultsValue(3)}));
    EXPECT_EQ(memory.promptedMid(), std::set<QUuid>{a});
    defaults->set(DirectorMemory::firedKey, QStringLiteral("not an array"));
    EXPECT_TRUE(memory.firedTimers().empty());

    memory.setFiredTimers({a, b});
    EXPECT_EQ(memory.firedTimers(), (std::set<QUuid>{a, b}));
    EXPECT_EQ(defaults->value(DirectorMemory::firedKey + QStringLiteral("_corrupt")),
              DefaultsValue(QStringLiteral("not an array")))
        << "the unreadable value is kept aside, not overwritten unseen";
    // The copy is held in a named local so that the array stays alive while stored points at it.
    const std::optional<DefaultsValue> value = defaults->value(DirectorMemory::firedKey);
    const DefaultsValue::Array* stored = value ? value->asArray() : nullptr;
    ASSERT_TRUE(stored);
    for (const DefaultsValue& v : *stored) EXPECT_EQ(*v.asString(), v.asString()->toUpper());
}

TEST_F(DirectorMemoryTest, CelebrationsMaySwitchTheWallpaperUnlessSwitchedOff) {
    EXPECT_TRUE(memory.celebrateOnDesktop());
    // The integer 0 is stored as a number, not as false, and only a stored Boolean false switches
    // celebrations off.
    defaults->set(DirectorMemory::celebrateKey, 0);
    EXPECT_TRUE(memory.celebrateOnDesktop()) << "not a Boolean";
    defaults->set(DirectorMemory::celebrateKey, false);
    EXPECT_FALSE(memory.celebrateOnDesktop());
}

TEST_F(DirectorMemoryTest, AValueOfAnotherKindIsKeptAsideBeforeItIsReplaced) {
    struct Case {
        QString key;
        DefaultsValue stored;
        std::function<void(DirectorMemory&)> use;  // reads the key as the director does, then writes it
    };
    const auto intro = [](DirectorMemory& m) {
        // The write happens only if the stray value reads as not given; were "yes" taken for true,
        // nothing would be replaced and the checks below would fail.
        if (!m.introGiven()) m.setIntroGiven();
    };
    const auto tick = [this](DirectorMemory& m) { m.bumpStreak(local(2024, 5, 6, 9)); };
    const Case cases[] = {
        {DirectorMemory::introKey, QStringLiteral("yes"), intro},
        {DirectorMemory::introKey, 0, intro},  // read as a Boolean, but written back as one
        {DirectorMemory::streakKey, QStringLiteral("4"), tick},
        {DirectorMemory::streakKey, 2.0, tick},
        {DirectorMemory::streakDayKey, 20240505, tick},
    };
    for (const Case& c : cases) {
        auto d = Defaults::inMemory();
        // The memory is built before the stray value is stored, so it has to read the key at the
        // time of use.
        DirectorMemory m{*d, berlin};
        d->set(c.key, c.stored);
        c.use(m);
        // The kind counts as well as the number, so an integer 0 or a double 2.0 must also give
        // way to a value of the right kind.
        EXPECT_NE(d->value(c.key), c.stored) << c.key.toStdString();
        EXPECT_EQ(d->value(c.key + QStringLiteral("_corrupt")), c.stored) << c.key.toStdString();
    }
}

}  // namespace
}  // namespace nb
