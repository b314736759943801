// The note records: new values, derived values, equality and the stored JSON form.
#include "NotesTestSupport.h"
#include "notes/NoteRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nb {
namespace {

using json::Json;

// The same id as the lower-case one in the default-values test below, so comparing the two parsed
// ids shows that letter case in the stored text makes no difference.
const char* const someId = "6F9619FF-8B86-D011-B42D-00C04FC964FF";

// Leaves out the optional flag argument of fromJson. A DecodeError from either the parse or the
// decoding reaches the caller.
WallNote decodeNote(const char* text) { return WallNote::fromJson(json::parse(QByteArray(text))); }

TEST(WallNoteTest, NewNoteHasTheDocumentedValues) {
    WallNote note;
    EXPECT_FALSE(note.id.isNull());
    EXPECT_EQ(note.text, "New note");
    EXPECT_EQ(note.slot, 4);
    EXPECT_EQ(note.size, 1);
    EXPECT_EQ(note.colorIndex, 0);
    EXPECT_EQ(note.fontIndex, 0);
    EXPECT_EQ(note.textColorIndex, 0);
    EXPECT_FALSE(note.outline || note.isChecklist || note.reminderDue || note.hiddenOnDesktop);
    EXPECT_FALSE(note.posX || note.posY || note.reminder || note.systemKind);
    EXPECT_TRUE(note.items.empty());
    // Each new note draws its own id, so two fresh notes never compare equal. Tests that compare
    // whole notes must first copy the id across.
    EXPECT_NE(WallNote().id, note.id);
}

TEST(WallNoteTest, NoteWithOnlyIdAndTextTakesDefaults) {
    WallNote note = decodeNote(R"({"id":"6f9619ff-8b86-d011-b42d-00c04fc964ff","text":"Buy milk"})");
    EXPECT_EQ(note.id, QUuid::fromString(QString::fromLatin1(someId)));
    EXPECT_EQ(note.text, "Buy milk");
    WallNote expected;
    // The id takes part in equality, so it is copied first. The comparison below then checks all
    // the fields the text left out against those of a new note at once.
    expected.id = note.id;
    expected.text = "Buy milk";
    EXPECT_EQ(note, expected);
}

TEST(WallNoteTest, MissingOrNullKeysReadAsNewNoteValues) {
    // Three tolerated inputs in one text: keys set to null, keys left out (among them the id), and
    // an unknown key, "future", which is ignored.
    WallNote note = decodeNote(
        R"({"text":null,"slot":null,"size":null,"posX":null,"posY":0.3,"items":null,"reminder":null,"systemKind":null,"future":[1,2]})");
    EXPECT_EQ(note.text, "New note");
    EXPECT_EQ(note.slot, 4);
    EXPECT_EQ(note.size, 1);
    EXPECT_FALSE(note.posX.has_value());
    EXPECT_EQ(note.posY, 0.3);
    // One coordinate is not a position: posY was kept as 0.3, but with posX absent the note still
    // does not count as freely placed.
    EXPECT_FALSE(note.hasFreePosition());
    EXPECT_TRUE(note.items.empty());
    EXPECT_FALSE(note.reminder || note.systemKind);
}

TEST(WallNoteTest, MissingIdGivesANewIdEachTimeAndSaysSo) {
    const char* text = R"({"text":"a","items":[{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","text":"x"}]})";
    bool assigned = false;
    // The item has an id of its own here, so only the missing note id can raise the flag.
    WallNote first = WallNote::fromJson(json::parse(QByteArray(text)), &assigned);
    EXPECT_TRUE(assigned);
    // Decoding the same text again draws another id. An assigned id therefore lasts only if the
    // note is stored again, which is what the flag lets a caller notice.
    WallNote second = decodeNote(text);
    EXPECT_FALSE(first.id.isNull());
    EXPECT_NE(first.id, second.id);

    // The reverse case: the note has an id and its item does not. The same flag covers both
    // levels.
    bool itemAssigned = false;
    WallNote withItemWithoutId =
        WallNote::fromJson(json::parse(QByteArray(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","items":[{"text":"x"}]})")),
                           &itemAssigned);
    EXPECT_TRUE(itemAssigned);
    EXPECT_FALSE(withItemWithoutId.items.at(0).id.isNull());

    bool none = false;
    WallNote::fromJson(json::parse(QByteArray(R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF"})")), &none);
    EXPECT_FALSE(none);
}

TEST(WallNoteTest, NonFiniteNumbersNeverEnter) {
    // Stored text cannot hold them (1e999 does not parse); a record built in memory can.
    EXPECT_THROW(json::parse(QByteArray(R"({"posX":1e999})")), json::DecodeError);
    const double inf = std::numeric_limits<double>::infinity();
    // The Json value is built directly, so the infinities reach fromJson without passing the
    // parser. Each one reads as absent, while the finite posY in the same object is kept.
    WallNote note = WallNote::fromJson(Json{{"posX", inf}, {"posY", 0.5}, {"reminder", -inf}});
    EXPECT_FALSE(note.posX.has_value());
    EXPECT_EQ(note.posY, 0.5);
    EXPECT_FALSE(note.reminder.has_value());
}

TEST(WallNoteTest, WrongKindsFailDecoding) {
    // Each text is valid JSON, so the error has to come from the decoder. Unlike null, a wrong
    // kind is not replaced by a default: 4.5 is not rounded to a slot, 1 is not taken for true,
    // and an id in braces is refused. A bad field inside an item fails the whole note.
    const char* cases[] = {
        R"([])",
        R"({"text":3})",
        R"({"slot":"4"})",
        R"({"slot":4.5})",
        R"({"outline":1})",
        R"({"isChecklist":"true"})",
        R"({"posX":"0.5"})",
        R"({"reminder":"2024-01-01"})",
        R"({"id":"not-a-uuid"})",
        R"({"id":"{6F9619FF-8B86-D011-B42D-00C04FC964FF}"})",
        R"({"items":{}})",
        R"({"items":[{"done":"yes"}]})",
        R"({"items":[{"timerMinutes":2.5}]})",
        R"({"items":[{"iconPath":7}]})",
        R"({"systemKind":false})",
    };
    for (const char* text : cases) EXPECT_THROW(decodeNote(text), json::DecodeError) << text;
}

TEST(WallNoteTest, EncodingLeavesOutAbsentOptionals) {
    WallNote note;
    Json j = note.toJson();
    // An absent optional is left out rather than written as null, though the decoder would read
    // both alike.
    for (const char* key : {"posX", "posY", "reminder", "systemKind"}) EXPECT_FALSE(j.contains(key)) << key;
    for (const char* key : {"id", "text", "slot", "size", "colorIndex", "fontIndex", "textColorIndex", "outline",
                            "isChecklist", "items", "reminderDue", "hiddenOnDesktop"})
        EXPECT_TRUE(j.contains(key)) << key;
    // The stored kinds matter because the decoder is strict about them: a slot written as text or
    // an outline written as 1 could not be read back.
    EXPECT_TRUE(j["slot"].is_number_integer());
    EXPECT_TRUE(j["outline"].is_boolean());

    ChecklistItem item("a", false);
    Json i = item.toJson();
    EXPECT_FALSE(i.contains("iconPath"));
    EXPECT_FALSE(i.contains("timerMinutes"));
}

TEST(WallNoteTest, FullNoteRoundTrips) {
    WallNote note;
    note.text = "Title";
    note.slot = 12;
    // A negative size comes back as it was, so encoding and decoding do not clamp it.
    note.size = -1;
    note.colorIndex = 3;
    note.fontIndex = 9;
    note.textColorIndex = 7;
    note.outline = true;
    note.posX = 0.25;
    note.posY = 0.75;
    note.isChecklist = true;
    // One item has both optionals, the other has neither and an empty text, so one round trip
    // covers the present and the absent form.
    note.items = {ChecklistItem("one", true, QString("/home/u/Desktop/a.pdf"), 25), ChecklistItem("", false)};
    note.reminder = Date{123.5};
    note.reminderDue = true;
    note.hiddenOnDesktop = true;
    note.systemKind = noteKind::todaySchedule;
    Json j = note.toJson();
    // Ids are stored in upper case without braces. The braces must go, since the decoder refuses
    // them.
    EXPECT_EQ(QString::fromStdString(j["id"].get<std::string>()), note.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(j["reminder"].get<double>(), 123.5);
    EXPECT_EQ(WallNote::fromJson(json::parse(json::dump(j))), note);
    // This works only while the values set above hold no space themselves; a text such as "My
    // title" would make it fail.
    EXPECT_EQ(json::dump(j).indexOf(' '), -1);  // no white space added
}

TEST(WallNoteTest, CheckProgressCountsOnlyLinesWithText) {
    WallNote note;
    note.isChecklist = true;
    // The ticked line without text counts neither as done nor towards the total: "a" is done, "a"
    // and "b" have text, which gives (1, 2).
    note.items = {ChecklistItem("a", true), ChecklistItem("", true), ChecklistItem("b", false)};
    EXPECT_EQ(note.checkProgress(), std::make_pair(1, 2));
    EXPECT_EQ(WallNote().checkProgress(), std::make_pair(0, 0));
}

TEST(WallNoteTest, HasVisibleContent) {
    struct Case {
        const char* name;
        bool checklist;
        QString text;
        std::vector<QString> items;
        bool visible;
    };
    // The checklist switch decides what counts. A text note ignores its items, so item "a" does
    // not make the empty one visible, while a checklist needs a title or one non-empty item.
    // Spaces count as content here, although NoteStore::setNoteText removes a text note that is
    // set to spaces.
    const Case cases[] = {
        {"text note with text", false, "x", {}, true},
        {"empty text note", false, "", {"a"}, false},
        {"text of spaces", false, "  \n", {}, true},
        {"checklist with title only", true, "T", {}, true},
        {"checklist with a space item", true, "", {"", " "}, true},
        {"checklist with empty items", true, "", {"", ""}, false},
        {"empty checklist", true, "", {}, false},
    };
    for (const Case& c : cases) {
        WallNote note;
        note.isChecklist = c.checklist;
        note.text = c.text;
        for (const auto& t : c.items) note.items.emplace_back(t, false);
        EXPECT_EQ(note.hasVisibleContent(), c.visible) << c.name;
    }
}

TEST(WallNoteTest, EqualityIsFieldByField) {
    WallNote a;
    // The copy shares the id, so each later inequality comes from the one field changed. Resetting
    // b before each change keeps an earlier difference from hiding a field that equality skips.
    WallNote b = a;
    EXPECT_EQ(a, b);
    b.reminderDue = true;
    EXPECT_NE(a, b);
    b = a;
    b.posX = 0.5;
    EXPECT_NE(a, b);
    b = a;
    b.items.emplace_back("x", false);
    EXPECT_NE(a, b);
    // Canonically equivalent texts are equal: "é" precomposed and decomposed.
    a.text = QString::fromUtf8("caf\xC3\xA9");
    b = a;
    b.text = QString::fromUtf8("cafe\xCC\x81");
    // Comparing code units would fail here: the precomposed text has four, the decomposed one
    // five.
    EXPECT_EQ(a, b);
}

TEST(ChecklistItemTest, TolerantAndNewValues) {
    // Every key of an item may be missing. Its text then reads as empty, not as the "New note" of
    // a note.
    ChecklistItem item = ChecklistItem::fromJson(json::parse(QByteArray("{}")));
    EXPECT_FALSE(item.id.isNull());
    EXPECT_EQ(item.text, "");
    EXPECT_FALSE(item.done);
    EXPECT_FALSE(item.iconPath || item.timerMinutes);

    ChecklistItem made("t", true, QString("/p"), 5);
    EXPECT_FALSE(made.id.isNull());
    EXPECT_NE(made.id, ChecklistItem("t", true).id);
    EXPECT_EQ(made.iconPath, QString("/p"));
    EXPECT_EQ(made.timerMinutes, 5);
}

TEST(SceneParamsTest, MissingControlsReadAsOne) {
    SceneParams p = SceneParams::fromJson(json::parse(QByteArray(R"({"grain":0.4,"extra":"x"})")));
    EXPECT_EQ(p.grain, 0.4);
    SceneParams expected;
    expected.grain = 0.4;
    EXPECT_EQ(p, expected);
    // Neutral means every control at 1, so the single grain of 0.4 is enough to end it.
    EXPECT_TRUE(SceneParams{}.isNeutral());
    EXPECT_FALSE(expected.isNeutral());
    EXPECT_THROW(SceneParams::fromJson(json::parse(QByteArray(R"({"hue":"1"})"))), json::DecodeError);
    EXPECT_THROW(SceneParams::fromJson(json::parse(QByteArray(R"([1])"))), json::DecodeError);
}

TEST(SceneParamsTest, NonFiniteControlsReadAsOne) {
    // The whole number 2 is accepted for a control, while infinity falls back to 1 as a missing
    // key does.
    SceneParams p = SceneParams::fromJson(Json{{"motion", std::numeric_limits<double>::infinity()}, {"sat", 2}});
    EXPECT_EQ(p.motion, 1.0);
    EXPECT_EQ(p.sat, 2.0);
    SceneParams bad;
    bad.hue = std::numeric_limits<double>::quiet_NaN();
    bad.bright = 0.5;
    // For values built in memory, which fromJson never saw: finite() returns a copy in which only
    // the non-finite controls become 1.
    SceneParams fixed = bad.finite();
    EXPECT_EQ(fixed.hue, 1.0);
    EXPECT_EQ(fixed.bright, 0.5);
}

TEST(SceneParamsTest, AllSevenKeysAreWritten) {
    Json j = SceneParams{}.toJson();
    for (const char* key : {"motion", "grain", "tod", "bright", "contrast", "sat", "hue"}) EXPECT_TRUE(j.contains(key));
    // Neutral controls are written too. The count catches an eighth key that the list above does
    // not name.
    EXPECT_EQ(j.size(), 7u);
}

TEST(SceneParamsTest, StoredMapUsesDecimalSceneNames) {
    auto map = json::decode<std::map<int, SceneParams>>(json::parse(QByteArray(R"({"12":{"grain":0.4}})")));
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.at(12).grain, 0.4);
    EXPECT_EQ(map.at(12).motion, 1.0);
    using SceneMap = std::map<int, SceneParams>;
    // The alias keeps the comma of the map type out of the macro call, where it would split the
    // argument. One name that is not a number fails the whole map.
    EXPECT_THROW(json::decode<SceneMap>(json::parse(QByteArray(R"({"twelve":{}})"))), json::DecodeError);
    auto bytes = encodeSceneParams({{17, SceneParams{0.5}}});
    ASSERT_TRUE(bytes);
    EXPECT_TRUE(json::parse(*bytes).contains("17"));
}

TEST(ManualEdgeTest, IsStrictAndUnordered) {
    // An edge has no defaults: a missing, null or non-text end throws, where a note would accept
    // the first two.
    EXPECT_THROW(ManualEdge::fromJson(json::parse(QByteArray(R"({"a":"P"})"))), json::DecodeError);
    EXPECT_THROW(ManualEdge::fromJson(json::parse(QByteArray(R"({"a":"P","b":null})"))), json::DecodeError);
    EXPECT_THROW(ManualEdge::fromJson(json::parse(QByteArray(R"({"a":"P","b":3})"))), json::DecodeError);
    // The valid first edge does not rescue the list; one incomplete edge fails it all.
    EXPECT_THROW(json::decode<std::vector<ManualEdge>>(json::parse(QByteArray(R"([{"a":"P","b":"Q"},{"a":"R"}])"))),
                 json::DecodeError);
    ManualEdge e = ManualEdge::fromJson(json::parse(QByteArray(R"({"a":"P","b":"Q","c":1})")));
    EXPECT_EQ(e, (ManualEdge{"P", "Q"}));
    EXPECT_EQ((ManualEdge{"P", "Q"}), (ManualEdge{"Q", "P"}));
    // Sharing one end is not enough. P-P is tried against both orders because a check that only
    // looks for each of its ends in the other edge would find P twice and call them equal.
    EXPECT_NE((ManualEdge{"P", "Q"}), (ManualEdge{"P", "P"}));
    EXPECT_NE((ManualEdge{"Q", "P"}), (ManualEdge{"P", "P"}));
}

TEST(StoredValuesTest, NonFiniteValuesCannotBeEncoded) {
    WallNote note;
    // Reading turns a non-finite number into an absent one, but encoding refuses it: the result is
    // empty, not a list with the position dropped.
    note.posX = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(encodeNotes({note}));
    // Made finite again so that the reminder alone causes the next failure. Clearing that too lets
    // the same note encode.
    note.posX = 0.5;
    note.reminder = Date{std::nan("")};
    EXPECT_FALSE(encodeNotes({note}));
    note.reminder.reset();
    EXPECT_TRUE(encodeNotes({note}));
    SceneParams p;
    p.tod = std::nan("");
    EXPECT_FALSE(encodeSceneParams({{3, p}}));
}

}  // namespace
}  // namespace nb
