// The customization store: loading, saving (keys, kinds, order), announcements, edit modes,
// scene controls and exclusion.
#include "NotesTestSupport.h"

#include "scenes/catalogue/SceneNumbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nb {
namespace {

using test::StoreRig;
using Kind = DefaultsValue::Kind;

// Drives a CustomizationStore through a rig that supplies its storage, clock and notification hub
// and records the keys written and names posted. The store reads its storage while make() builds
// it, so a test seeds values first, then calls setters and compares getters, stored values and
// announcements. A setter of a saved field emits its own signal, writes all ten keys and posts
// customizationChanged. Values that cannot be read are copied aside at load and replaced by the
// next save. The edit modes and the studio request counter live in memory and never reach storage.
TEST(CustomizationStoreLoadTest, FirstRunStartsFromDefaultsAndWritesNothing) {
    StoreRig rig;
    // Attached before make() so that it counts writes done during loading; attached afterwards, a
    // count of 0 would say nothing about the load.
    test::DefaultsWrites writes(*rig.defaults);
    CustomizationStore& store = rig.make();
    EXPECT_TRUE(store.notes().empty());
    EXPECT_TRUE(store.sceneParams().empty());
    EXPECT_FALSE(store.lightNetworkEnabled());
    EXPECT_EQ(store.lightNetworkDesign(), 1);
    EXPECT_FALSE(store.cornerLightningEnabled());
    EXPECT_TRUE(store.audioReactEnabled());
    EXPECT_EQ(store.audioReactDepth(), 1.0);
    EXPECT_TRUE(store.manualNetworkEdges().empty());
    EXPECT_FALSE(store.editModeOn());
    EXPECT_FALSE(store.noteEditModeOn());
    EXPECT_TRUE(store.excludedScenes().empty());
    EXPECT_TRUE(store.hiddenPacks().empty());
    EXPECT_EQ(store.openNotesStudioRequest(), 0);
    EXPECT_FALSE(store.isLoading());
    EXPECT_EQ(writes.count(), 0);
    EXPECT_TRUE(rig.posted().empty());
}

TEST(CustomizationStoreLoadTest, ScalarKeysFollowTheirReadingRules) {
    // One row is one stored value: it goes under key before the store exists, check then judges
    // the getter, and setAside picks which outcome is expected in storage.
    struct Case {
        const char* name;
        bool setAside;  // a value the store cannot take is kept under key + "_corrupt"
        QString key;
        DefaultsValue stored;
        std::function<bool(const CustomizationStore&)> check;
    };
    constexpr bool Aside = true, Kept = false;
    // The design has a range: 1 and 6 are taken, 0 and 7 give the default 1. The depth has none,
    // so -4.0 stands. Kinds are not converted from text, "3" being refused as a design, but the
    // integer 2 is taken as depth 2.0. The sets are all or nothing: [3, "x"] gives an empty set,
    // not {3}, and 1 << 40 is refused because it does not fit an int.
    const Case cases[] = {
        {"design 0", Aside, CustomizationStore::lightNetworkDesignKey, 0, [](auto& s) { return s.lightNetworkDesign() == 1; }},
        {"design 7", Aside, CustomizationStore::lightNetworkDesignKey, 7, [](auto& s) { return s.lightNetworkDesign() == 1; }},
        {"design text", Aside, CustomizationStore::lightNetworkDesignKey, "3", [](auto& s) { return s.lightNetworkDesign() == 1; }},
        {"design 6", Kept, CustomizationStore::lightNetworkDesignKey, 6, [](auto& s) { return s.lightNetworkDesign() == 6; }},
        {"design 1", Kept, CustomizationStore::lightNetworkDesignKey, 1, [](auto& s) { return s.lightNetworkDesign() == 1; }},
        {"audio react false", Kept, CustomizationStore::audioReactKey, false, [](auto& s) { return !s.audioReactEnabled(); }},
        {"audio react number", Aside, CustomizationStore::audioReactKey, 0, [](auto& s) { return s.audioReactEnabled(); }},
        {"depth 3.5", Kept, CustomizationStore::audioReactDepthKey, 3.5, [](auto& s) { return s.audioReactDepth() == 3.5; }},
        {"depth integer", Kept, CustomizationStore::audioReactDepthKey, 2, [](auto& s) { return s.audioReactDepth() == 2.0; }},
        {"depth negative", Kept, CustomizationStore::audioReactDepthKey, -4.0, [](auto& s) { return s.audioReactDepth() == -4.0; }},
        {"depth text", Aside, CustomizationStore::audioReactDepthKey, "2", [](auto& s) { return s.audioReactDepth() == 1.0; }},
        {"depth boolean", Aside, CustomizationStore::audioReactDepthKey, true, [](auto& s) { return s.audioReactDepth() == 1.0; }},
        {"light network true", Kept, CustomizationStore::lightNetworkKey, true, [](auto& s) { return s.lightNetworkEnabled(); }},
        // Read as a Boolean, and kept aside too: the next save writes a Boolean over it.
        {"light network 1", Aside, CustomizationStore::lightNetworkKey, 1, [](auto& s) { return s.lightNetworkEnabled(); }},
        {"light network text", Aside, CustomizationStore::lightNetworkKey, "yes", [](auto& s) { return !s.lightNetworkEnabled(); }},
        {"corner lightning", Kept, CustomizationStore::cornerLightningKey, true, [](auto& s) { return s.cornerLightningEnabled(); }},
        {"excluded with text", Aside, CustomizationStore::excludedScenesKey, DefaultsValue::Array{DefaultsValue(3), "x"},
         [](auto& s) { return s.excludedScenes().empty(); }},
        {"excluded not an array", Aside, CustomizationStore::excludedScenesKey, 5, [](auto& s) { return s.excludedScenes().empty(); }},
        {"excluded duplicate", Kept, CustomizationStore::excludedScenesKey, DefaultsValue::Array{DefaultsValue(9), DefaultsValue(9), DefaultsValue(2)},
         [](auto& s) { return s.excludedScenes() == std::set<int>{2, 9}; }},
        {"excluded out of range", Aside, CustomizationStore::excludedScenesKey, DefaultsValue::Array{DefaultsValue(std::int64_t(1) << 40)},
         [](auto& s) { return s.excludedScenes().empty(); }},
        {"hidden packs", Kept, CustomizationStore::hiddenPacksKey, DefaultsValue::Array{DefaultsValue(4), DefaultsValue(1)},
         [](auto& s) { return s.hiddenPacks() == std::set<int>{1, 4}; }},
        {"hidden packs with double", Aside, CustomizationStore::hiddenPacksKey, DefaultsValue::Array{DefaultsValue(1.5)},
         [](auto& s) { return s.hiddenPacks().empty(); }},
    };
    for (const Case& c : cases) {
        // A new rig for each row keeps a "_corrupt" copy or a default written by one row from
        // being seen by the next.
        StoreRig rig;
        rig.defaults->set(c.key, c.stored);
        // Starts counting after the row's own value is stored and before the store loads, so the
        // count holds the store's writes alone.
        test::DefaultsWrites writes(*rig.defaults);
        CustomizationStore& store = rig.make();
        EXPECT_TRUE(c.check(store)) << c.name;
        if (c.setAside) {
            // The copy holds what was stored, not what the getter gives: for design 7 it is 7
            // while the store answers 1.
            EXPECT_EQ(rig.defaults->value(c.key + "_corrupt"), c.stored) << c.name;
            EXPECT_EQ(rig.defaults->value(c.key), c.stored) << c.name << ": the key itself waits for the next save";
        } else {
            // Zero writes can be asked of the kept rows only, since setting a value aside is
            // itself a write.
            EXPECT_EQ(writes.count(), 0) << c.name << ": loading writes nothing back";
        }
    }
}

// Seeds the three JSON records and reads them back. Scene params are an object keyed by the scene
// number as text, so "12" has to arrive as the integer key 12.
TEST(CustomizationStoreLoadTest, RecordsLoadFromTheirKeys) {
    StoreRig rig;
    rig.seed(CustomizationStore::notesKey,
             R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","text":"a"},{"id":"7F9619FF-8B86-D011-B42D-00C04FC964FF","isChecklist":true}])");
    rig.seed(CustomizationStore::sceneParamsKey, R"({"12":{"grain":0.4},"3":{"hue":2}})");
    rig.seed(CustomizationStore::manualEdgesKey, R"([{"a":"P","b":"Q"}])");
    CustomizationStore& store = rig.make();
    ASSERT_EQ(store.notes().size(), 2u);
    EXPECT_EQ(store.notes()[0].text, "a");
    EXPECT_TRUE(store.notes()[1].isChecklist);
    EXPECT_EQ(store.params(12).grain, 0.4);
    // The record of scene 12 holds grain alone; a field left out takes its default instead of
    // making the record undecodable.
    EXPECT_EQ(store.params(12).motion, 1.0);
    EXPECT_EQ(store.params(3).hue, 2.0);
    // Scene 4 has no record, and params() answers with neutral values for it.
    EXPECT_TRUE(store.params(4).isNeutral());
    ASSERT_EQ(store.manualNetworkEdges().size(), 1u);
    EXPECT_EQ(store.manualNetworkEdges()[0].b, "Q");
}

// A record loads whole or not at all. Its raw bytes are copied under key + "_corrupt" at load, and
// the key itself keeps them until some later save, so merely starting and quitting loses nothing.
TEST(CustomizationStoreLoadTest, UndecodableRecordsAreQuarantinedAndReplacedOnlyAtTheNextSave) {
    struct Case {
        QString key;
        const char* bytes;
    };
    // In the first row a sound note stands before the broken one, and still no note is loaded.
    // Empty bytes count as undecodable, not as an empty list. A scene key must be a number, a
    // grain given as text is refused, and an edge needs both of its ends.
    const Case cases[] = {
        {CustomizationStore::notesKey, R"([{"text":"ok"},{"items":[{"done":"yes"}]}])"},
        {CustomizationStore::notesKey, "not json"},
        {CustomizationStore::notesKey, ""},
        {CustomizationStore::notesKey, R"({"text":"an object, not a list"})"},
        {CustomizationStore::sceneParamsKey, R"({"twelve":{"grain":0.4}})"},
        {CustomizationStore::sceneParamsKey, R"({"12":{"grain":"0.4"}})"},
        {CustomizationStore::manualEdgesKey, R"([{"a":"P"}])"},
    };
    for (const Case& c : cases) {
        StoreRig rig;
        rig.seed(c.key, c.bytes);
        CustomizationStore& store = rig.make();
        // Only one key is seeded per row, so all three records must be empty whichever one the row
        // damages.
        EXPECT_TRUE(store.notes().empty() && store.sceneParams().empty() && store.manualNetworkEdges().empty()) << c.bytes;
        EXPECT_EQ(rig.defaults->data(c.key + "_corrupt"), QByteArray(c.bytes)) << c.bytes;
        EXPECT_EQ(rig.defaults->data(c.key), QByteArray(c.bytes)) << c.bytes << ": kept until the next save";
        EXPECT_TRUE(rig.posted().empty());

        // A change to an unrelated field is enough, because each save writes every key and so
        // replaces the damaged record too.
        store.setCornerLightningEnabled(true);
        auto rewritten = rig.defaults->data(c.key);
        ASSERT_TRUE(rewritten);
        // The key now holds the encoding of an empty record, such as [] for the notes, which
        // differs from the bytes of each row.
        EXPECT_NE(*rewritten, QByteArray(c.bytes));
        EXPECT_EQ(rig.defaults->data(c.key + "_corrupt"), QByteArray(c.bytes)) << "the copy stays";
    }
}

// The text "[]" would decode as an empty list if it were stored as data. The kind is checked as
// well as the contents, so the value counts as unreadable and is set aside.
TEST(CustomizationStoreLoadTest, ARecordStoredAsAnotherKindIsSetAsideBeforeTheFirstSave) {
    for (const QString& key : {CustomizationStore::notesKey, CustomizationStore::sceneParamsKey, CustomizationStore::manualEdgesKey}) {
        StoreRig rig;
        rig.defaults->set(key, "[]");  // a string, not data
        CustomizationStore& store = rig.make();
        EXPECT_TRUE(store.notes().empty());
        // This save puts data over the string. The copy is checked afterwards, when it is the one
        // place that still holds the string.
        store.setLightNetworkEnabled(true);
        EXPECT_EQ(rig.defaults->value(key + "_corrupt"), DefaultsValue("[]")) << key.toStdString();
    }
}

// Ids that are missing from stored notes and checklist items are made while loading and saved at
// once; otherwise the same note would get a different id at each start. This write is not
// announced.
TEST(CustomizationStoreLoadTest, NotesStoredWithoutIdsGetTheirNewIdsSavedOnce) {
    StoreRig rig;
    rig.seed(CustomizationStore::notesKey, R"([{"text":"quest list","items":[{"text":"step"}]}])");
    test::DefaultsWrites writes(*rig.defaults);
    CustomizationStore& store = rig.make();
    // One write in all: the note and its item both lacked an id, yet the list is saved once, and
    // the other nine keys are left alone.
    EXPECT_EQ(writes.count(), 1);
    EXPECT_TRUE(rig.posted().empty());
    ASSERT_EQ(store.notes().size(), 1u);
    std::vector<WallNote> stored = rig.storedNotes();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].id, store.notes()[0].id);
    EXPECT_EQ(stored[0].items.at(0).id, store.notes()[0].items.at(0).id);

    // The next start-up finds the same ids and writes nothing.
    StoreRig again;
    // Only the notes are carried into the second rig. The nine absent keys read as defaults and
    // cause no write, so the count below depends on the ids alone.
    again.defaults->set(CustomizationStore::notesKey, *rig.defaults->data(CustomizationStore::notesKey));
    test::DefaultsWrites reloadWrites(*again.defaults);
    CustomizationStore& reloaded = again.make();
    EXPECT_EQ(reloaded.notes()[0].id, store.notes()[0].id);
    EXPECT_EQ(reloadWrites.count(), 0);
}

// Sets a single field on empty storage and expects every key to be written, the nine unchanged
// ones included, with one announcement for the whole save.
TEST(CustomizationStoreSaveTest, EverySaveWritesAllTenKeysInOrderThenAnnouncesOnce) {
    StoreRig rig;
    CustomizationStore& store = rig.make();
    store.setLightNetworkDesign(4);
    // The recorded keys are compared with this list position by position, so a change to the
    // writing order in the store has to be made here too.
    const std::vector<QString> order = {
        CustomizationStore::notesKey,           CustomizationStore::sceneParamsKey,
        CustomizationStore::lightNetworkKey,    CustomizationStore::lightNetworkDesignKey,
        CustomizationStore::cornerLightningKey, CustomizationStore::audioReactKey,
        CustomizationStore::audioReactDepthKey, CustomizationStore::manualEdgesKey,
        CustomizationStore::excludedScenesKey,  CustomizationStore::hiddenPacksKey,
    };
    EXPECT_EQ(rig.writtenKeys, order);
    EXPECT_EQ(rig.posted(), (QStringList{notify::customizationChanged}));

    // Runs parallel to order: index 3 is the design as Int, index 6 the depth as Double, and the
    // JSON records at 0, 1 and 7 are Data.
    const Kind kinds[] = {Kind::Data, Kind::Data, Kind::Bool, Kind::Int, Kind::Bool,
                          Kind::Bool, Kind::Double, Kind::Data, Kind::Array, Kind::Array};
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(rig.defaults->value(order[i])->kind(), kinds[i]) << order[i];
    // Empty records are written as an empty list or object rather than left out, which gives the
    // next load something it can decode.
    EXPECT_EQ(rig.defaults->data(CustomizationStore::notesKey), QByteArray("[]"));
    EXPECT_EQ(rig.defaults->data(CustomizationStore::sceneParamsKey), QByteArray("{}"));
    EXPECT_EQ(rig.defaults->data(CustomizationStore::manualEdgesKey), QByteArray("[]"));
    EXPECT_EQ(rig.defaults->value(CustomizationStore::lightNetworkDesignKey), DefaultsValue(4));
}

// Sets one field per row and looks for it in a second store on the same storage. The two stores
// share no fields, so the value can only have come through the saved keys.
TEST(CustomizationStoreSaveTest, EverySavedFieldIsThereAfterARestart) {
    struct Case {
        const char* name;
        std::function<void(CustomizationStore&)> assign;
        std::function<bool(const CustomizationStore&)> kept;
    };
    // Each value differs from the first-run default, such as false for audio react, which starts
    // as true. A field missing from the save would therefore fail its row.
    const Case cases[] = {
        {"notes", [](auto& s) { s.addNote(); }, [](auto& s) { return s.notes().size() == 1; }},
        {"scene params",
         [](auto& s) {
             SceneParams p;
             p.grain = 0.3;
             s.setSceneParams({{5, p}});
         },
         [](auto& s) { return s.params(5).grain == 0.3; }},
        {"light network", [](auto& s) { s.setLightNetworkEnabled(true); },
         [](auto& s) { return s.lightNetworkEnabled(); }},
        {"design", [](auto& s) { s.setLightNetworkDesign(5); }, [](auto& s) { return s.lightNetworkDesign() == 5; }},
        {"corner lightning", [](auto& s) { s.setCornerLightningEnabled(true); },
         [](auto& s) { return s.cornerLightningEnabled(); }},
        {"audio react", [](auto& s) { s.setAudioReactEnabled(false); }, [](auto& s) { return !s.audioReactEnabled(); }},
        {"depth", [](auto& s) { s.setAudioReactDepth(2.5); }, [](auto& s) { return s.audioReactDepth() == 2.5; }},
        {"edges",
         [](auto& s) {
             s.setManualNetworkEdges({ManualEdge{QStringLiteral("a"), QStringLiteral("b")}});
         },
         [](auto& s) { return s.manualNetworkEdges().size() == 1; }},
        {"excluded", [](auto& s) { s.setExcludedScenes({4}); },
         [](auto& s) { return s.excludedScenes() == std::set<int>{4}; }},
        {"hidden", [](auto& s) { s.setHiddenPacks({2}); }, [](auto& s) { return s.hiddenPacks() == std::set<int>{2}; }},
    };
    for (const Case& c : cases) {
        StoreRig rig;
        c.assign(rig.make());
        CustomizationStore restarted(*rig.defaults, rig.clock, rig.hub);
        EXPECT_TRUE(c.kept(restarted)) << c.name;
    }
}

// Fixes the order inside one change: the store's own signal, then the hub's announcement, both
// before addNote() returns.
TEST(CustomizationStoreSaveTest, FieldSignalComesBeforeTheAnnouncement) {
    StoreRig rig;
    CustomizationStore& store = rig.make();
    // A number that cannot be the right answer, so a signal that never arrives fails the
    // comparison with 0.
    std::size_t postedAtSignal = 99;
    QObject::connect(&store, &CustomizationStore::notesChanged,
                     [&] { postedAtSignal = std::size_t(rig.posted().size()); });
    // Starts below zero to tell an observer that never ran from one that saw an empty list.
    int announcedNotes = -1;
    QObject context;
    rig.hub.observe(notify::customizationChanged, &context, [&](const QVariant&) { announcedNotes = int(store.notes().size()); });
    store.addNote();
    EXPECT_EQ(postedAtSignal, 0u);
    EXPECT_EQ(announcedNotes, 1) << "observers run synchronously and see the new notes";
}

// Stored arrays are the sets in ascending order, whatever the order of the toggles or of the array
// that was loaded.
TEST(CustomizationStoreSaveTest, ExclusionSetsAreWrittenAscendingAndOnce) {
    StoreRig rig;
    rig.defaults->set(CustomizationStore::excludedScenesKey,
                      DefaultsValue::Array{DefaultsValue(9), DefaultsValue(9), DefaultsValue(2)});
    CustomizationStore& store = rig.make();
    // Pack 7 is toggled before pack 3 and still comes second in storage. The same saves rewrite
    // the untouched exclusion list, turning [9, 9, 2] into [2, 9].
    store.togglePackHidden(7);
    store.togglePackHidden(3);
    EXPECT_EQ(*rig.defaults->value(CustomizationStore::excludedScenesKey),
              DefaultsValue(DefaultsValue::Array{DefaultsValue(2), DefaultsValue(9)}));
    EXPECT_EQ(*rig.defaults->value(CustomizationStore::hiddenPacksKey),
              DefaultsValue(DefaultsValue::Array{DefaultsValue(3), DefaultsValue(7)}));
}

// Design 9 is out of range and becomes 1 in memory, while storage keeps the 9 until a save happens
// for any other reason.
TEST(CustomizationStoreSaveTest, ARepairedDesignReachesStorageAtTheNextSave) {
    StoreRig rig;
    rig.defaults->set(CustomizationStore::lightNetworkDesignKey, 9);
    CustomizationStore& store = rig.make();
    EXPECT_EQ(rig.defaults->value(CustomizationStore::lightNetworkDesignKey), DefaultsValue(9));
    store.setAudioReactEnabled(false);
    EXPECT_EQ(rig.defaults->value(CustomizationStore::lightNetworkDesignKey), DefaultsValue(1));
    EXPECT_EQ(rig.defaults->value(CustomizationStore::audioReactKey), DefaultsValue(false));
}

// JSON has no form for NaN or infinity, so such a value must be stopped at the setters, before it
// can reach the encoding of a record. The rest of the same note or params is kept.
TEST(CustomizationStoreSaveTest, NonFiniteValuesAreNeverAdmitted) {
    StoreRig rig;
    CustomizationStore& store = rig.make();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    WallNote bad;
    bad.posX = nan;
    bad.posY = 0.5;
    bad.reminder = Date{inf};
    store.setNotes({bad});
    // An optional field becomes empty when its value is not finite, while posY of the same note
    // stays.
    EXPECT_FALSE(store.notes()[0].posX);
    EXPECT_EQ(store.notes()[0].posY, 0.5);
    EXPECT_FALSE(store.notes()[0].reminder);

    SceneParams p;
    p.motion = inf;
    p.grain = 0.3;
    store.setSceneParams({{5, p}});
    // A plain field has no empty state, so motion falls back to its default 1.0.
    EXPECT_EQ(store.params(5).motion, 1.0);
    EXPECT_EQ(store.params(5).grain, 0.3);

    store.setAudioReactDepth(nan);
    EXPECT_EQ(store.audioReactDepth(), 1.0);

    // Every later save still writes every record.
    rig.clearRecords();
    store.addNote();
    EXPECT_EQ(rig.storedNotes().size(), 2u);
    // Decodes the stored bytes instead of asking the store, which shows that the save itself
    // produced a readable record.
    auto params = json::decode<std::map<int, SceneParams>>(json::parse(*rig.defaults->data(CustomizationStore::sceneParamsKey)));
    EXPECT_EQ(params.at(5).grain, 0.3);
    EXPECT_EQ(rig.defaults->value(CustomizationStore::audioReactDepthKey), DefaultsValue(1.0));
}

// The mode needs the network, so switching it on first enables the network, which is saved and
// announced, and then announces the mode. An observer of editModeChanged thus finds the network
// already on.
TEST(CustomizationStoreEditModeTest, LightNetworkEditModeTurnsTheNetworkOnAndAnnouncesInOrder) {
    StoreRig rig;
    CustomizationStore& store = rig.make();
    store.setEditModeOn(true);
    EXPECT_TRUE(store.lightNetworkEnabled());
    EXPECT_EQ(rig.posted(), (QStringList{notify::customizationChanged, notify::editModeChanged}));

    rig.clearRecords();
    store.setEditModeOn(true);
    EXPECT_TRUE(rig.posted().empty());

    // The records need no clearing before this call, because the repeated call above posted
    // nothing.
    store.setEditModeOn(false);
    EXPECT_TRUE(store.lightNetworkEnabled()) << "turning the mode off leaves the network on";
    EXPECT_EQ(rig.posted(), (QStringList{notify::editModeChanged}));
    EXPECT_TRUE(rig.writtenKeys.empty()) << "the mode itself is never saved";

    rig.clearRecords();
    store.setEditModeOn(true);  // network already on: no save
    EXPECT_EQ(rig.posted(), (QStringList{notify::editModeChanged}));
}

// The signal and the announcement follow different rules: the signal is emitted at each call, the
// announcement is posted only when the value changes.
TEST(CustomizationStoreEditModeTest, NoteEditModeAnnouncesChangesOnlyAndNeverSaves) {
    StoreRig rig;
    CustomizationStore& store = rig.make();
    int emitted = 0;
    QObject::connect(&store, &CustomizationStore::noteEditModeOnChanged, [&] { ++emitted; });
    store.setNoteEditModeOn(false);
    EXPECT_TRUE(rig.posted().empty());
    store.setNoteEditModeOn(true);
    store.setNoteEditModeOn(false);
    EXPECT_EQ(rig.posted(), (QStringList{notify::noteEditModeChanged, notify::noteEditModeChanged}));
    EXPECT_TRUE(rig.writtenKeys.empty());
    // Three calls give three signals, the first one included although the mode was already off,
    // against two announcements.
    EXPECT_EQ(emitted, 3);
}

TEST(CustomizationStoreEditModeTest, StudioRequestCounterIsNeitherSavedNorAnnounced) {
    StoreRig rig;
    CustomizationStore& store = rig.make();
    int emitted = 0;
    QObject::connect(&store, &CustomizationStore::openNotesStudioRequestChanged, [&] { ++emitted; });
    // The caller raises the counter instead of setting a flag, so a repeated request is a new
    // value again and needs no reset.
    store.setOpenNotesStudioRequest(store.openNotesStudioRequest() + 1);
    EXPECT_EQ(store.openNotesStudioRequest(), 1);
    EXPECT_EQ(emitted, 1);
    EXPECT_TRUE(rig.posted().empty());
    EXPECT_TRUE(rig.writtenKeys.empty());
}

// A neutral value is kept by having no entry at all, so the map holds just the scenes that differ.
// One call makes one save, however many scenes it names.
TEST(CustomizationStoreSceneTest, SetParamsKeepsNoNeutralEntryAndSavesOnce) {
    StoreRig rig;
    CustomizationStore& store = rig.make();
    store.setParams(SceneParams{}, 8);
    EXPECT_EQ(rig.saves(), 1) << "neutral on a scene without an entry still saves";
    EXPECT_TRUE(store.sceneParams().empty());

    SceneParams warm;
    warm.tod = 1.4;
    store.setParams(warm, 8);
    EXPECT_EQ(store.params(8), warm);
    store.setParams(SceneParams{}, 8);
    EXPECT_FALSE(store.sceneParams().contains(8));

    rig.clearRecords();
    // The list form changes three scenes in one save, unlike togglePackExcluded(), which saves
    // once per scene.
    store.setParams(warm, std::vector<int>{1, 2, 3});
    EXPECT_EQ(rig.saves(), 1);
    EXPECT_EQ(store.sceneParams().size(), 3u);
    // From {1, 2, 3}, making 2 and 3 neutral removes their entries and leaves 1.
    store.setParams(SceneParams{}, std::vector<int>{2, 3});
    EXPECT_EQ((std::vector<int>{1}), [&] {
        std::vector<int> keys;
        for (auto& [k, v] : store.sceneParams()) keys.push_back(k);
        return keys;
    }());
    rig.clearRecords();
    // An empty list touches no scene and is saved all the same.
    store.setParams(warm, std::vector<int>{});
    EXPECT_EQ(rig.saves(), 1);
}

TEST(CustomizationStoreSceneTest, SceneExclusionAcceptsAnyIndex) {
    StoreRig rig;
    CustomizationStore& store = rig.make();
    store.toggleSceneExcluded(500);
    EXPECT_TRUE(store.isSceneExcluded(500));
    store.toggleSceneExcluded(500);
    EXPECT_FALSE(store.isSceneExcluded(500));
    EXPECT_EQ(rig.saves(), 2);
}

// A number without a pack must not be used as an index into the pack table. Such a pack reads as
// not excluded, and toggling it does nothing, not even a save.
TEST(CustomizationStoreSceneTest, UnknownPacksAreNeverExcluded) {
    StoreRig rig;
    CustomizationStore& store = rig.make();
    for (int pack : {11, -1, 1000}) {
        EXPECT_FALSE(store.isPackExcluded(pack));
        store.togglePackExcluded(pack);
    }
    EXPECT_EQ(rig.saves(), 0);
    EXPECT_TRUE(store.excludedScenes().empty());
}

// A pack counts as excluded only when all its scenes are. Toggling a partly excluded pack
// therefore excludes the rest of it, and the next toggle frees every scene.
TEST(CustomizationStoreSceneTest, PackExclusionTogglesTheWholePackOneSavePerScene) {
    StoreRig rig;
    CustomizationStore& store = rig.make();
    const int pack = catalogue::wakelandsPack;
    const SceneRange range = catalogue::packs[pack].range;
    store.toggleSceneExcluded(range.lower + 5);
    rig.clearRecords();
    EXPECT_FALSE(store.isPackExcluded(pack));
    store.togglePackExcluded(pack);
    // The scene excluded beforehand is counted as well: there is one save per scene of the pack,
    // not per scene that changed.
    EXPECT_EQ(rig.saves(), range.count());
    EXPECT_TRUE(store.isPackExcluded(pack));
    for (int scene = range.lower; scene < range.upper; ++scene) EXPECT_TRUE(store.isSceneExcluded(scene));
    // The range is half open: upper is the first scene after the pack, so it and the scene before
    // lower must stay untouched.
    EXPECT_FALSE(store.isSceneExcluded(range.lower - 1));
    EXPECT_FALSE(store.isSceneExcluded(range.upper));

    rig.clearRecords();
    store.togglePackExcluded(pack);
    EXPECT_EQ(rig.saves(), range.count());
    // The scene that was excluded singly at the start is freed too; its earlier state is not
    // remembered.
    EXPECT_TRUE(store.excludedScenes().empty());
}

// Carries the expected start from pack to pack, which rules out gaps, overlaps and empty packs,
// and ends at the scene count. The table must stay in scene order for this to hold.
TEST(CustomizationStoreSceneTest, PackRangesCoverEveryScene) {
    int next = 0;
    for (const ScenePack& pack : catalogue::packs) {
        EXPECT_EQ(pack.range.lower, next);
        EXPECT_GT(pack.range.upper, pack.range.lower);
        next = pack.range.upper;
    }
    EXPECT_EQ(next, catalogue::sceneCount);
}

// Hidden packs and excluded scenes are separate sets, and hiding a pack does not take its scenes
// out.
TEST(CustomizationStoreSceneTest, HidingAPackLeavesExclusionAlone) {
    StoreRig rig;
    CustomizationStore& store = rig.make();
    store.togglePackHidden(2);
    EXPECT_EQ(store.hiddenPacks(), std::set<int>{2});
    EXPECT_TRUE(store.excludedScenes().empty());
    store.togglePackHidden(2);
    EXPECT_TRUE(store.hiddenPacks().empty());
    EXPECT_EQ(rig.saves(), 2);
}

TEST(CustomizationStoreServicesTest, NoQuestServiceMeansNoActiveQuests) {
    StoreRig rig;
    CustomizationStore& store = rig.make();
    EXPECT_TRUE(store.activeQuests().empty());

    struct Quests : QuestNotes {
        std::vector<ActiveQuestNote> activeQuests() const override { return {{QUuid::createUuid(), 3, std::nullopt}}; }
    } quests;
    // The service is a local object passed by address, so the store uses it without owning it.
    // Null detaches it again, and the list is empty as before.
    store.setQuestNotes(&quests);
    ASSERT_EQ(store.activeQuests().size(), 1u);
    EXPECT_EQ(store.activeQuests()[0].scene(), 98);
    store.setQuestNotes(nullptr);
    EXPECT_TRUE(store.activeQuests().empty());
}

TEST(CustomizationStoreServicesTest, PalettesAndFontTables) {
    EXPECT_STREQ(CustomizationStore::noteColors[0].name, "Slate");
    EXPECT_EQ(CustomizationStore::noteColors[3].red, 0.42);
    EXPECT_STREQ(CustomizationStore::noteTextColors[7].name, "Charcoal");
    EXPECT_EQ(CustomizationStore::noteTextColors[4].blue, 0.98);
    // The first font has a null name, so code that uses fontName must be ready for null.
    EXPECT_EQ(CustomizationStore::noteFonts[0].fontName, nullptr);
    EXPECT_STREQ(CustomizationStore::noteFonts[9].label, "Roundhand");
    EXPECT_EQ(CustomizationStore::noteFontSizes, (std::array<int, 3>{13, 17, 24}));
}

}  // namespace
}  // namespace nb
