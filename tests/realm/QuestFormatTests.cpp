// The stored forms of quests, running time-boxes and latest ticks.

#include "realm/Quest.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

// The literals are upper case, the way toJson writes ids, while QUuid compares by value, so the
// lower-case spelling decoded below still equals noteA.
const QUuid noteA = QUuid::fromString(QStringLiteral("6B29FC40-CA47-1067-B31D-00DD010662DA"));
const QUuid itemA = QUuid::fromString(QStringLiteral("11111111-2222-3333-4444-555555555555"));
const QUuid itemB = QUuid::fromString(QStringLiteral("AAAAAAAA-BBBB-CCCC-DDDD-EEEEEEEEEEEE"));

Quest decode(const char* text) { return json::decode<Quest>(json::parse(QByteArray(text))); }

TEST(QuestFormat, OnlyNoteIdTakesEveryDefault) {
    // The scope makes this clock the one that decoding reads, so it must be alive before decode
    // runs. Without it the default for createdAt could not be pinned to 5000.
    FixedClock clock(Date{5000});
    DecodeClockScope scope(clock);
    Quest a = decode(R"({"noteID":"6b29fc40-ca47-1067-b31d-00dd010662da"})");
    Quest b = decode(R"({"noteID":"6B29FC40-CA47-1067-B31D-00DD010662DA"})");
    EXPECT_EQ(a.noteID, noteA);
    EXPECT_FALSE(a.id.isNull());
    EXPECT_NE(a.id, b.id) << "each missing id is a fresh one";
    EXPECT_EQ(a.mapIndex, 0);
    EXPECT_EQ(a.createdAt, Date{5000}) << "the time of decoding";
    EXPECT_FALSE(a.deadline);
    EXPECT_FALSE(a.rewardText);
    EXPECT_FALSE(a.completedAt);
    EXPECT_EQ(a.lastCelebrated, 0);
    EXPECT_FALSE(a.retired);
    EXPECT_FALSE(a.stageIndex);
    EXPECT_FALSE(a.outcomeRecorded);
    EXPECT_FALSE(a.userFolded);
}

// Covers what decoding refuses and what it lets through. A missing, null, numeric or braced
// noteID, a string for a bool, a fraction for an integer and a top-level array fail. A null
// optional and an unknown key pass.
TEST(QuestFormat, StrictCases) {
    struct Case {
        const char* json;
        bool decodes;
    } cases[] = {
        {R"({"mapIndex":1})", false},
        {R"({"noteID":null})", false},
        {R"({"noteID":7})", false},
        {R"({"noteID":"{6B29FC40-CA47-1067-B31D-00DD010662DA}"})", false},
        {R"({"noteID":"6B29FC40-CA47-1067-B31D-00DD010662DA","retired":"yes"})", false},
        {R"({"noteID":"6B29FC40-CA47-1067-B31D-00DD010662DA","mapIndex":1.5})", false},
        {R"({"noteID":"6B29FC40-CA47-1067-B31D-00DD010662DA","deadline":null})", true},
        {R"({"noteID":"6B29FC40-CA47-1067-B31D-00DD010662DA","unknown":[1,2]})", true},
        {R"([])", false},
    };
    for (const Case& c : cases) {
        bool ok = true;
        // Parsing and decoding both run inside the try, and only DecodeError counts as a refusal.
        // An exception of another type escapes the loop and fails the test.
        try {
            decode(c.json);
        } catch (const json::DecodeError&) {
            ok = false;
        }
        EXPECT_EQ(ok, c.decodes) << c.json;
    }
    // The table only proves that a null deadline decodes. This shows that it reads as unset and
    // not as a date at zero.
    EXPECT_FALSE(decode(R"({"noteID":"6B29FC40-CA47-1067-B31D-00DD010662DA","deadline":null})").deadline);
}

// Every field gets a value other than its plain default, so one that toJson or decoding drops
// makes the final comparison fail.
TEST(QuestFormat, WrittenFormRoundTrips) {
    Quest q;
    q.id = json::newUuid();
    q.noteID = noteA;
    q.mapIndex = -1;
    // These fractions have no exact binary form, so the written text must carry enough digits to
    // give back the identical double.
    q.createdAt = Date{123456.789};
    q.deadline = Date{223456.001};
    q.rewardText = QStringLiteral("  a walk");
    q.completedAt = Date{200000.5};
    q.lastCelebrated = 4;
    q.retired = true;
    // Zero is a real stage. The check on the written key below guards against an index of 0 being
    // taken for an unset one.
    q.stageIndex = 0;
    q.outcomeRecorded = true;
    q.userFolded = true;
    json::Json j = q.toJson();
    EXPECT_EQ(j["stageIndex"], 0);
    EXPECT_EQ(j["noteID"], "6B29FC40-CA47-1067-B31D-00DD010662DA") << "upper case";
    // Goes through text and not just the Json tree, so number formatting and parsing are covered
    // as well.
    Quest back = json::decode<Quest>(json::parse(json::dump(j)));
    EXPECT_EQ(back, q);
}

// Unset optionals have no key at all, not a null one, whereas the plain fields are written even
// when they still hold their defaults. A reader can thus tell a stage quest by the presence of
// stageIndex.
TEST(QuestFormat, UnsetOptionalsAreLeftOut) {
    Quest q;
    q.id = json::newUuid();
    q.noteID = noteA;
    json::Json j = q.toJson();
    for (const char* key : {"deadline", "rewardText", "completedAt", "stageIndex"})
        EXPECT_FALSE(j.contains(key)) << key;
    for (const char* key :
         {"id", "noteID", "mapIndex", "createdAt", "lastCelebrated", "retired", "outcomeRecorded", "userFolded"})
        EXPECT_TRUE(j.contains(key)) << key;
}

// Item id and start time alternate in one array, so two timers give four elements: string, number,
// string, number. The size is asserted first because the indexing after it relies on it.
TEST(QuestFormat, TimersAreOneFlatArray) {
    TaskTimers timers{{itemA, Date{10.5}}, {itemB, Date{20}}};
    json::Json j = json::encode(timers);
    ASSERT_TRUE(j.is_array());
    ASSERT_EQ(j.size(), 4u);
    EXPECT_TRUE(j[0].is_string());
    EXPECT_TRUE(j[1].is_number());
    EXPECT_TRUE(j[2].is_string());
    EXPECT_TRUE(j[3].is_number());
    EXPECT_EQ(json::decode<TaskTimers>(j), timers);
    // No running timers encode as [] and not as null, which is also what the store writes after a
    // bind.
    EXPECT_EQ(json::encode(TaskTimers{}), json::Json::array());
}

// The four texts break the pairing in turn: an id without a time, a time that is a string, an id
// that is a number, and an object in place of the array.
TEST(QuestFormat, TimersRejectOddOrMistypedArrays) {
    for (const char* text : {R"(["11111111-2222-3333-4444-555555555555"])",
                             R"(["11111111-2222-3333-4444-555555555555","soon"])",
                             R"([12, 13])", R"({"11111111-2222-3333-4444-555555555555": 1})"}) {
        EXPECT_THROW(json::decode<TaskTimers>(json::parse(QByteArray(text))), json::DecodeError) << text;
    }
}

// Ticks are stored in seconds since 1970, unlike the dates inside a quest, which count from 2001.
// The two scales differ by 978307200 seconds, so mixing them up shifts a date by 31 years.
TEST(QuestTicks, DictionaryOfSecondsSince1970) {
    auto d = Defaults::inMemory();
    const QString key = QStringLiteral("nimbrelune_quest_ticks");
    questticks::write(*d, key, {{noteA, Date::fromUnix(1700000000.25)}});
    auto value = d->value(key);
    ASSERT_TRUE(value && value->asDict());
    const auto& dict = *value->asDict();
    ASSERT_EQ(dict.size(), 1u);
    EXPECT_EQ(dict.begin()->first, QStringLiteral("6B29FC40-CA47-1067-B31D-00DD010662DA"));
    ASSERT_TRUE(dict.begin()->second.asDouble());
    EXPECT_DOUBLE_EQ(*dict.begin()->second.asDouble(), 1700000000.25);
    // Exact equality is fair here: a quarter is a binary fraction, so moving between the two
    // epochs loses nothing.
    EXPECT_EQ(questticks::read(*d, key).at(noteA).unixSeconds(), 1700000000.25);
}

TEST(QuestTicks, TolerantReading) {
    const QString key = QStringLiteral("ticks");
    auto d = Defaults::inMemory();
    // The second value is an integer and the first a double. The integer must be read as a number
    // too, giving a tick at 100.
    d->set(key, DefaultsValue::Dict{{QStringLiteral("not a uuid"), DefaultsValue(1.0)},
                                    {QStringLiteral("6B29FC40-CA47-1067-B31D-00DD010662DA"), DefaultsValue(100)}});
    auto ticks = questticks::read(*d, key);
    ASSERT_EQ(ticks.size(), 1u) << "keys that are not UUIDs are skipped";
    EXPECT_EQ(ticks.at(noteA).unixSeconds(), 100);

    // A bad key costs only its own entry, but a value that is not a number discards the good
    // entries beside it.
    d->set(key, DefaultsValue::Dict{{QStringLiteral("6B29FC40-CA47-1067-B31D-00DD010662DA"), DefaultsValue(1.0)},
                                    {QStringLiteral("11111111-2222-3333-4444-555555555555"), DefaultsValue("x")}});
    EXPECT_TRUE(questticks::read(*d, key).empty()) << "one string value empties the map";
    d->set(key, QByteArray("{}"));
    EXPECT_TRUE(questticks::read(*d, key).empty()) << "not a dictionary";
}

// Write looks at what is stored under the key before replacing it. A dictionary that cannot be
// read is first copied to the key with _corrupt appended, so its content survives the overwrite.
TEST(QuestTicks, AnUnreadableDictionaryIsSetAsideBeforeItIsReplaced) {
    const QString key = QStringLiteral("ticks");
    auto d = Defaults::inMemory();
    const DefaultsValue odd =
        DefaultsValue::Dict{{QStringLiteral("6B29FC40-CA47-1067-B31D-00DD010662DA"), DefaultsValue("x")}};
    d->set(key, odd);
    questticks::write(*d, key, {{noteA, Date{1}}});
    EXPECT_EQ(d->value(key + QStringLiteral("_corrupt")), odd);
    EXPECT_EQ(questticks::read(*d, key).size(), 1u);
    // The first copy has to go, or the check below could not tell it from one made by the second
    // write.
    d->remove(key + QStringLiteral("_corrupt"));
    questticks::write(*d, key, {{noteA, Date{2}}});
    EXPECT_FALSE(d->contains(key + QStringLiteral("_corrupt"))) << "a readable dictionary is simply replaced";
}

}  // namespace
}  // namespace nb
