// The notes and settings stores on their one writer: loading, saving (keys, kinds, order), announcements, edit modes,
// scene controls and exclusion.
#include "NotesTestSupport.h"

#include "scenes/catalogue/SceneNumbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace nb {
namespace {

using test::StoreRig;
using Kind = DefaultsValue::Kind;

// Drives the note store, the scene settings and the desktop modes that CustomizationStores groups
// over one storage and one hub. They load while make() builds them, so stored values are seeded
// first; then setters run, and getters, stored values and announcements are compared. A change to
// a saved field in either store ends in the same shared save, which covers all ten keys, writes
// those whose value changed and posts customizationChanged even if none did. The modes are kept in
// memory only, but switching on the light network's edit mode can cause a save through the scene
// settings.
TEST(CustomizationStoreLoadTest, FirstRunStartsFromDefaultsAndWritesNothing) {
    StoreRig rig;
    // Must be in place before make(), since the stores load there and a write made during the load
    // would otherwise go uncounted.
    test::DefaultsWrites writes(*rig.defaults);
    CustomizationStores& store = rig.make();
    EXPECT_TRUE(store.notes.notes().empty());
    EXPECT_TRUE(store.sceneSettings.sceneParams().empty());
    EXPECT_FALSE(store.sceneSettings.lightNetworkEnabled());
    EXPECT_EQ(store.sceneSettings.lightNetworkDesign(), 1);
    EXPECT_FALSE(store.sceneSettings.cornerLightningEnabled());
    EXPECT_TRUE(store.sceneSettings.audioReactEnabled());
    EXPECT_EQ(store.sceneSettings.audioReactDepth(), 1.0);
    EXPECT_TRUE(store.sceneSettings.manualNetworkEdges().empty());
    EXPECT_FALSE(store.modes.editModeOn());
    EXPECT_FALSE(store.modes.noteEditModeOn());
    EXPECT_TRUE(store.sceneSettings.excludedScenes().empty());
    EXPECT_TRUE(store.sceneSettings.hiddenPacks().empty());
    EXPECT_EQ(writes.count(), 0);
    EXPECT_TRUE(rig.posted().empty());
}

TEST(CustomizationStoreLoadTest, ScalarKeysFollowTheirReadingRules) {
    // Each row stores a value, builds the stores and asks check about the getter. setAside tells
    // whether the value must also turn up under the "_corrupt" key.
    struct Case {
        const char* name;
        bool setAside;  // a value the store cannot take is kept under key + "_corrupt"
        QString key;
        DefaultsValue stored;
        std::function<bool(const CustomizationStores&)> check;
    };
    constexpr bool Aside = true, Kept = false;
    // Booleans are not all read alike: the number 0 for audio react is refused and leaves the
    // default true, while the number 1 for the light network is read as true. The design must lie
    // in 1 to 6, the depth may be any of -4.0, 2 or 3.5. In a set one bad element refuses the
    // whole array, and duplicates are no error: [9, 9, 2] gives {2, 9}.
    const Case cases[] = {
        {"design 0", Aside, CustomizationWriter::lightNetworkDesignKey, 0, [](auto& s) { return s.sceneSettings.lightNetworkDesign() == 1; }},
        {"design 7", Aside, CustomizationWriter::lightNetworkDesignKey, 7, [](auto& s) { return s.sceneSettings.lightNetworkDesign() == 1; }},
        {"design text", Aside, CustomizationWriter::lightNetworkDesignKey, "3", [](auto& s) { return s.sceneSettings.lightNetworkDesign() == 1; }},
        {"design 6", Kept, CustomizationWriter::lightNetworkDesignKey, 6, [](auto& s) { return s.sceneSettings.lightNetworkDesign() == 6; }},
        {"design 1", Kept, CustomizationWriter::lightNetworkDesignKey, 1, [](auto& s) { return s.sceneSettings.lightNetworkDesign() == 1; }},
        {"audio react false", Kept, CustomizationWriter::audioReactKey, false, [](auto& s) { return !s.sceneSettings.audioReactEnabled(); }},
        {"audio react number", Aside, CustomizationWriter::audioReactKey, 0, [](auto& s) { return s.sceneSettings.audioReactEnabled(); }},
        {"depth 3.5", Kept, CustomizationWriter::audioReactDepthKey, 3.5, [](auto& s) { return s.sceneSettings.audioReactDepth() == 3.5; }},
        {"depth integer", Kept, CustomizationWriter::audioReactDepthKey, 2, [](auto& s) { return s.sceneSettings.audioReactDepth() == 2.0; }},
        {"depth negative", Kept, CustomizationWriter::audioReactDepthKey, -4.0, [](auto& s) { return s.sceneSettings.audioReactDepth() == -4.0; }},
        {"depth text", Aside, CustomizationWriter::audioReactDepthKey, "2", [](auto& s) { return s.sceneSettings.audioReactDepth() == 1.0; }},
        {"depth boolean", Aside, CustomizationWriter::audioReactDepthKey, true, [](auto& s) { return s.sceneSettings.audioReactDepth() == 1.0; }},
        {"light network true", Kept, CustomizationWriter::lightNetworkKey, true, [](auto& s) { return s.sceneSettings.lightNetworkEnabled(); }},
        // Read as a Boolean, and kept aside too: the next save writes a Boolean over it.
        {"light network 1", Aside, CustomizationWriter::lightNetworkKey, 1, [](auto& s) { return s.sceneSettings.lightNetworkEnabled(); }},
        {"light network text", Aside, CustomizationWriter::lightNetworkKey, "yes", [](auto& s) { return !s.sceneSettings.lightNetworkEnabled(); }},
        {"corner lightning", Kept, CustomizationWriter::cornerLightningKey, true, [](auto& s) { return s.sceneSettings.cornerLightningEnabled(); }},
        {"excluded with text", Aside, CustomizationWriter::excludedScenesKey, DefaultsValue::Array{DefaultsValue(3), "x"},
         [](auto& s) { return s.sceneSettings.excludedScenes().empty(); }},
        {"excluded not an array", Aside, CustomizationWriter::excludedScenesKey, 5, [](auto& s) { return s.sceneSettings.excludedScenes().empty(); }},
        {"excluded duplicate", Kept, CustomizationWriter::excludedScenesKey, DefaultsValue::Array{DefaultsValue(9), DefaultsValue(9), DefaultsValue(2)},
         [](auto& s) { return s.sceneSettings.excludedScenes() == std::set<int>{2, 9}; }},
        {"excluded out of range", Aside, CustomizationWriter::excludedScenesKey, DefaultsValue::Array{DefaultsValue(std::int64_t(1) << 40)},
         [](auto& s) { return s.sceneSettings.excludedScenes().empty(); }},
        {"hidden packs", Kept, CustomizationWriter::hiddenPacksKey, DefaultsValue::Array{DefaultsValue(4), DefaultsValue(1)},
         [](auto& s) { return s.sceneSettings.hiddenPacks() == std::set<int>{1, 4}; }},
        {"hidden packs with double", Aside, CustomizationWriter::hiddenPacksKey, DefaultsValue::Array{DefaultsValue(1.5)},
         [](auto& s) { return s.sceneSettings.hiddenPacks().empty(); }},
    };
    for (const Case& c : cases) {
        StoreRig rig;
        rig.defaults->set(c.key, c.stored);
        // Counts from here on, so storing the row's own value on the line above is left out of the
        // total.
        test::DefaultsWrites writes(*rig.defaults);
        CustomizationStores& store = rig.make();
        EXPECT_TRUE(c.check(store)) << c.name;
        if (c.setAside) {
            // Compared with the stored value and not with the getter, since the two differ after a
            // repair: design 0 is copied aside as 0 and read as 1.
            EXPECT_EQ(rig.defaults->value(c.key + "_corrupt"), c.stored) << c.name;
            EXPECT_EQ(rig.defaults->value(c.key), c.stored) << c.name << ": the key itself waits for the next save";
        } else {
            // Asked of the kept rows alone, because the copy set aside is a write of its own.
            EXPECT_EQ(writes.count(), 0) << c.name << ": loading writes nothing back";
        }
    }
}

// The notes and the edges are JSON lists, the scene params a JSON object whose keys are scene
// numbers as text. One load splits them between the note store and the scene settings.
TEST(CustomizationStoreLoadTest, RecordsLoadFromTheirKeys) {
    StoreRig rig;
    rig.seed(CustomizationWriter::notesKey,
             R"([{"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","text":"a"},{"id":"7F9619FF-8B86-D011-B42D-00C04FC964FF","isChecklist":true}])");
    rig.seed(CustomizationWriter::sceneParamsKey, R"({"12":{"grain":0.4},"3":{"hue":2}})");
    rig.seed(CustomizationWriter::manualEdgesKey, R"([{"a":"P","b":"Q"}])");
    CustomizationStores& store = rig.make();
    // Fatal on a wrong size, because the next lines index into the list.
    ASSERT_EQ(store.notes.notes().size(), 2u);
    EXPECT_EQ(store.notes.notes()[0].text, "a");
    EXPECT_TRUE(store.notes.notes()[1].isChecklist);
    EXPECT_EQ(store.sceneSettings.params(12).grain, 0.4);
    // Motion is absent from the stored record of scene 12 and takes its default, so a record need
    // not name every field.
    EXPECT_EQ(store.sceneSettings.params(12).motion, 1.0);
    // The whole number 2 in the JSON is accepted for a field that is read as 2.0.
    EXPECT_EQ(store.sceneSettings.params(3).hue, 2.0);
    EXPECT_TRUE(store.sceneSettings.params(4).isNeutral());
    ASSERT_EQ(store.sceneSettings.manualNetworkEdges().size(), 1u);
    EXPECT_EQ(store.sceneSettings.manualNetworkEdges()[0].b, "Q");
}

// Damage to a record costs the record but not its bytes: it loads empty, the bytes are copied
// aside, and the key keeps the original until a save replaces it. Nothing is announced for this.
TEST(CustomizationStoreLoadTest, UndecodableRecordsAreQuarantinedAndReplacedOnlyAtTheNextSave) {
    struct Case {
        QString key;
        const char* bytes;
    };
    // The rows cover a bad element after a good one, text that is not JSON, no bytes at all, the
    // wrong JSON container, a scene key that is not a number, a field of the wrong type and a
    // missing field. Each of them empties the whole record.
    const Case cases[] = {
        {CustomizationWriter::notesKey, R"([{"text":"ok"},{"items":[{"done":"yes"}]}])"},
        {CustomizationWriter::notesKey, "not json"},
        {CustomizationWriter::notesKey, ""},
        {CustomizationWriter::notesKey, R"({"text":"an object, not a list"})"},
        {CustomizationWriter::sceneParamsKey, R"({"twelve":{"grain":0.4}})"},
        {CustomizationWriter::sceneParamsKey, R"({"12":{"grain":"0.4"}})"},
        {CustomizationWriter::manualEdgesKey, R"([{"a":"P"}])"},
    };
    for (const Case& c : cases) {
        StoreRig rig;
        rig.seed(c.key, c.bytes);
        CustomizationStores& store = rig.make();
        EXPECT_TRUE(store.notes.notes().empty() && store.sceneSettings.sceneParams().empty() && store.sceneSettings.manualNetworkEdges().empty()) << c.bytes;
        EXPECT_EQ(rig.defaults->data(c.key + "_corrupt"), QByteArray(c.bytes)) << c.bytes;
        EXPECT_EQ(rig.defaults->data(c.key), QByteArray(c.bytes)) << c.bytes << ": kept until the next save";
        EXPECT_TRUE(rig.posted().empty());

        // The change is in another field, yet the shared save also covers the damaged record: its
        // value in memory, now empty, differs from the stored bytes and is written.
        store.sceneSettings.setCornerLightningEnabled(true);
        auto rewritten = rig.defaults->data(c.key);
        // The result may hold nothing, and it is dereferenced on the next line.
        ASSERT_TRUE(rewritten);
        EXPECT_NE(*rewritten, QByteArray(c.bytes));
        // A later save leaves the copy alone; by now the key itself no longer holds the original
        // bytes.
        EXPECT_EQ(rig.defaults->data(c.key + "_corrupt"), QByteArray(c.bytes)) << "the copy stays";
    }
}

// The kind of a value is judged before its contents: "[]" would be a valid empty list as data, but
// as a string it is refused and copied aside.
TEST(CustomizationStoreLoadTest, ARecordStoredAsAnotherKindIsSetAsideBeforeTheFirstSave) {
    for (const QString& key : {CustomizationWriter::notesKey, CustomizationWriter::sceneParamsKey, CustomizationWriter::manualEdgesKey}) {
        StoreRig rig;
        rig.defaults->set(key, "[]");  // a string, not data
        CustomizationStores& store = rig.make();
        EXPECT_TRUE(store.notes.notes().empty());
        // The save replaces the string by encoded data, so finding the string afterwards proves
        // that the copy was made before it.
        store.sceneSettings.setLightNetworkEnabled(true);
        EXPECT_EQ(rig.defaults->value(key + "_corrupt"), DefaultsValue("[]")) << key.toStdString();
    }
}

// Notes and checklist items without an id get one while loading. The ids are written back at once,
// so that later starts know the note by the same id, and without an announcement.
TEST(CustomizationStoreLoadTest, NotesStoredWithoutIdsGetTheirNewIdsSavedOnce) {
    StoreRig rig;
    rig.seed(CustomizationWriter::notesKey, R"([{"text":"quest list","items":[{"text":"step"}]}])");
    test::DefaultsWrites writes(*rig.defaults);
    CustomizationStores& store = rig.make();
    // The missing ids of the note and of its item are saved together, in one write of the notes
    // key.
    EXPECT_EQ(writes.count(), 1);
    EXPECT_TRUE(rig.posted().empty());
    ASSERT_EQ(store.notes.notes().size(), 1u);
    std::vector<WallNote> stored = rig.storedNotes();
    ASSERT_EQ(stored.size(), 1u);
    // Memory and storage must agree on the new ids; had the load made them without saving, the
    // next start would make different ones.
    EXPECT_EQ(stored[0].id, store.notes.notes()[0].id);
    EXPECT_EQ(stored[0].items.at(0).id, store.notes.notes()[0].items.at(0).id);

    // The next start-up finds the same ids and writes nothing.
    StoreRig again;
    // Carries over the bytes the first rig saved, as a restart would find them, and nothing else.
    again.defaults->set(CustomizationWriter::notesKey, *rig.defaults->data(CustomizationWriter::notesKey));
    test::DefaultsWrites reloadWrites(*again.defaults);
    CustomizationStores& reloaded = again.make();
    EXPECT_EQ(reloaded.notes.notes()[0].id, store.notes.notes()[0].id);
    EXPECT_EQ(reloadWrites.count(), 0);
}

// On empty storage no key has a value yet, so the first save writes all ten, although only the
// design was set. With values already stored, a save writes fewer.
TEST(CustomizationStoreSaveTest, EverySaveWritesAllTenKeysInOrderThenAnnouncesOnce) {
    StoreRig rig;
    CustomizationStores& store = rig.make();
    store.sceneSettings.setLightNetworkDesign(4);
    const std::vector<QString> order = {
        CustomizationWriter::notesKey,           CustomizationWriter::sceneParamsKey,
        CustomizationWriter::lightNetworkKey,    CustomizationWriter::lightNetworkDesignKey,
        CustomizationWriter::cornerLightningKey, CustomizationWriter::audioReactKey,
        CustomizationWriter::audioReactDepthKey, CustomizationWriter::manualEdgesKey,
        CustomizationWriter::excludedScenesKey,  CustomizationWriter::hiddenPacksKey,
    };
    // The vectors are compared in order, so the sequence in which the writer puts out its keys is
    // fixed here as well as the set of keys.
    EXPECT_EQ(rig.writtenKeys, order);
    EXPECT_EQ(rig.posted(), (QStringList{notify::customizationChanged.name}));

    // Entry i is the kind expected for order[i]; the two lists have to be changed together.
    const Kind kinds[] = {Kind::Data, Kind::Data, Kind::Bool, Kind::Int, Kind::Bool,
                          Kind::Bool, Kind::Double, Kind::Data, Kind::Array, Kind::Array};
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(rig.defaults->value(order[i])->kind(), kinds[i]) << order[i];
    // An empty record is stored as [] or {}, so the key exists after the first save and decodes at
    // the next load.
    EXPECT_EQ(rig.defaults->data(CustomizationWriter::notesKey), QByteArray("[]"));
    EXPECT_EQ(rig.defaults->data(CustomizationWriter::sceneParamsKey), QByteArray("{}"));
    EXPECT_EQ(rig.defaults->data(CustomizationWriter::manualEdgesKey), QByteArray("[]"));
    EXPECT_EQ(rig.defaults->value(CustomizationWriter::lightNetworkDesignKey), DefaultsValue(4));
}

// Each row goes through a setter of one store, then builds a second group of stores on the same
// storage, which has to load the value from the saved keys.
TEST(CustomizationStoreSaveTest, EverySavedFieldIsThereAfterARestart) {
    struct Case {
        const char* name;
        std::function<void(CustomizationStores&)> assign;
        std::function<bool(const CustomizationStores&)> kept;
    };
    // All values differ from the defaults of a first run, for example 5 for the design instead of
    // 1, so a field that is not saved cannot pass by chance.
    const Case cases[] = {
        {"notes", [](auto& s) { s.notes.addNote(); }, [](auto& s) { return s.notes.notes().size() == 1; }},
        {"scene params",
         [](auto& s) {
             SceneParams p;
             p.grain = 0.3;
             s.sceneSettings.setSceneParams({{5, p}});
         },
         [](auto& s) { return s.sceneSettings.params(5).grain == 0.3; }},
        {"light network", [](auto& s) { s.sceneSettings.setLightNetworkEnabled(true); },
         [](auto& s) { return s.sceneSettings.lightNetworkEnabled(); }},
        {"design", [](auto& s) { s.sceneSettings.setLightNetworkDesign(5); },
         [](auto& s) { return s.sceneSettings.lightNetworkDesign() == 5; }},
        {"corner lightning", [](auto& s) { s.sceneSettings.setCornerLightningEnabled(true); },
         [](auto& s) { return s.sceneSettings.cornerLightningEnabled(); }},
        {"audio react", [](auto& s) { s.sceneSettings.setAudioReactEnabled(false); },
         [](auto& s) { return !s.sceneSettings.audioReactEnabled(); }},
        {"depth", [](auto& s) { s.sceneSettings.setAudioReactDepth(2.5); },
         [](auto& s) { return s.sceneSettings.audioReactDepth() == 2.5; }},
        {"edges",
         [](auto& s) {
             s.sceneSettings.setManualNetworkEdges({ManualEdge{QStringLiteral("a"), QStringLiteral("b")}});
         },
         [](auto& s) { return s.sceneSettings.manualNetworkEdges().size() == 1; }},
        {"excluded", [](auto& s) { s.sceneSettings.setExcludedScenes({4}); },
         [](auto& s) { return s.sceneSettings.excludedScenes() == std::set<int>{4}; }},
        {"hidden", [](auto& s) { s.sceneSettings.setHiddenPacks({2}); },
         [](auto& s) { return s.sceneSettings.hiddenPacks() == std::set<int>{2}; }},
    };
    for (const Case& c : cases) {
        StoreRig rig;
        c.assign(rig.make());
        CustomizationStores restarted(*rig.defaults, rig.clock, rig.hub);
        EXPECT_TRUE(c.kept(restarted)) << c.name;
    }
}

// The writer may reuse work from earlier saves, and this checks that doing so never shows. After
// each step the stored notes and scene params must equal a full encoding of what the stores hold
// at that moment.
TEST(CustomizationStoreSaveTest, StoredNotesStayAFullEncodingThroughEveryKindOfEdit) {
    StoreRig rig;
    CustomizationStores& store = rig.make();
    NoteStore& notes = store.notes;
    // Each step changes the notes one way; after each the stored bytes are what encoding every note
    // afresh gives, whatever the writer kept from the saves before.
    const QString composed = QStringLiteral("caf\u00E9");    // é as one code point
    const QString decomposed = QStringLiteral("cafe\u0301");  // the same text, canonically equal
    // The steps run in this order on the same stores and build on each other. The lambdas look up
    // notes when they run: notes()[2] gets its checklist line in one row, and the rows after it
    // tick that line and give it 25 minutes.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"three notes", [&] { notes.addNote(0.2, 0.2); notes.addNote(0.5, 0.5); notes.addNote(0.8, 0.8); }},
        {"a key typed", [&] { notes.setNoteText(notes.notes()[1].id, QStringLiteral("New notes")); }},
        {"a slider moved", [&] { store.sceneSettings.setParams(SceneParams{0.5}, 3); }},
        {"a note moved", [&] { notes.moveNote(notes.notes()[0].id, 0.25, 0.75); }},
        {"to a checklist", [&] { notes.setChecklist(notes.notes()[2].id, true); }},
        {"a line added", [&] { notes.addChecklistItem(notes.notes()[2].id); }},
        {"a line ticked", [&] { notes.toggleChecklistItemAt(notes.notes()[2].id, 0); }},
        {"a line's time-box", [&] { notes.setTimerMinutes(notes.notes()[2].id, notes.notes()[2].items[0].id, 25); }},
        {"a reminder", [&] { notes.setReminder(notes.notes()[0].id, Date{800'000'000}); }},
        {"the first and the last note edited in one change, one longer, one shorter", [&] {
             // Works on a copy and hands it back whole, so two notes change within one save. The
             // first record grows and the last one shrinks, and the unchanged middle note moves
             // within the stored bytes.
             std::vector<WallNote> all = notes.notes();
             all.front().text += QStringLiteral(" and more words");
             all.back().text = QString();
             notes.setNotes(all);
         }},
        {"composed text", [&] { notes.setNoteText(notes.notes()[0].id, composed); }},
        {"the same text decomposed", [&] { notes.setNoteText(notes.notes()[0].id, decomposed); }},
        {"a minus zero", [&] {
             // -0.0 and 0.0 compare equal although their signs differ, so the stored bytes are
             // checked against the encoding and not by comparing numbers.
             std::vector<WallNote> all = notes.notes();
             all[1].posX = -0.0;
             notes.setNotes(all);
         }},
        {"reordered", [&] {
             // No note changes here, only its place, so encodings kept by position would no longer
             // match.
             std::vector<WallNote> all = notes.notes();
             std::reverse(all.begin(), all.end());
             notes.setNotes(all);
         }},
        {"one note twice", [&] {
             // Two entries now share an id and differ in text. Anything remembered by id alone
             // would give both the same text, while the stored list has to keep each one's own.
             std::vector<WallNote> all = notes.notes();
             all.push_back(all.front());
             all.back().text = QStringLiteral("the copy");
             notes.setNotes(all);
         }},
        {"the middle note deleted", [&] { notes.deleteNote(notes.notes()[1].id); }},
        {"a note added in front", [&] {
             // A new first note shifts every later one down by one place.
             std::vector<WallNote> all = notes.notes();
             all.insert(all.begin(), WallNote{});
             notes.setNotes(all);
         }},
        {"all deleted", [&] { notes.setNotes({}); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        EXPECT_EQ(rig.defaults->data(CustomizationWriter::notesKey), encodeNotes(notes.notes())) << name;
        // Checked after each step too: only the slider row changes the scene params, so in the
        // other rows this shows that a change to the notes leaves them alone.
        EXPECT_EQ(rig.defaults->data(CustomizationWriter::sceneParamsKey),
                  encodeSceneParams(store.sceneSettings.sceneParams()))
            << name;
    }
}

// A save compares by key: a value that is stored already is not written again. The announcement
// does not depend on that and follows each save.
TEST(CustomizationStoreSaveTest, ASaveWritesOnlyTheKeysWhoseValueChanged) {
    StoreRig rig;
    CustomizationStores& store = rig.make();
    // This first save fills all ten keys. Without it the next save would write every key and not
    // just the changed one.
    store.notes.addNote(0.5, 0.5);
    rig.clearRecords();

    store.sceneSettings.setLightNetworkEnabled(true);
    EXPECT_EQ(rig.writtenKeys, std::vector<QString>{CustomizationWriter::lightNetworkKey});
    store.sceneSettings.setLightNetworkEnabled(true);
    // The records were not cleared in between, so the single entry is still the one from the first
    // call and the second call added none.
    EXPECT_EQ(rig.writtenKeys, std::vector<QString>{CustomizationWriter::lightNetworkKey}) << "stored already";
    // Two calls count as two saves, although the second one wrote no key.
    EXPECT_EQ(rig.saves(), 2) << "every save is announced";

    rig.clearRecords();
    // The notes key alone is written; the light network and the other fields have the values of
    // the last save.
    store.notes.setNoteText(store.notes.notes()[0].id, QStringLiteral("typed"));
    EXPECT_EQ(rig.writtenKeys, std::vector<QString>{CustomizationWriter::notesKey});
    // All ten keys stand as a save of every field writes them.
    StoreRig again;
    // Carries over just the two keys whose fields were changed from their defaults. The other
    // eight are absent and have to come from the save below.
    for (const QString& key : {CustomizationWriter::notesKey, CustomizationWriter::lightNetworkKey})
        again.defaults->set(key, *rig.defaults->value(key));
    CustomizationStores& reloaded = again.make();
    // Saves without a change. The eight absent keys are written with default values, after which
    // the storage must equal the first rig's, which was built up from several partial saves.
    reloaded.sceneSettings.save();
    for (const QString& key :
         {CustomizationWriter::notesKey, CustomizationWriter::sceneParamsKey, CustomizationWriter::lightNetworkKey,
          CustomizationWriter::lightNetworkDesignKey, CustomizationWriter::cornerLightningKey,
          CustomizationWriter::audioReactKey, CustomizationWriter::audioReactDepthKey,
          CustomizationWriter::manualEdgesKey, CustomizationWriter::excludedScenesKey, CustomizationWriter::hiddenPacksKey})
        EXPECT_EQ(again.defaults->value(key), rig.defaults->value(key)) << key;
}

// The note store's own signal comes first and the hub's announcement second. A listener to the
// signal must not expect that observers of the hub have been told already.
TEST(CustomizationStoreSaveTest, FieldSignalComesBeforeTheAnnouncement) {
    StoreRig rig;
    CustomizationStores& store = rig.make();
    // Not a possible count here, so the check against 0 also fails if the signal is never emitted.
    std::size_t postedAtSignal = 99;
    QObject::connect(&store.notes, &NoteStore::notesChanged,
                     [&] { postedAtSignal = std::size_t(rig.posted().size()); });
    // Stays negative if the observer is never called, which an empty list could not be told from
    // otherwise.
    int announcedNotes = -1;
    QObject context;
    rig.hub.observe(notify::customizationChanged, &context,
                    [&] { announcedNotes = int(store.notes.notes().size()); });
    store.notes.addNote();
    EXPECT_EQ(postedAtSignal, 0u);
    EXPECT_EQ(announcedNotes, 1) << "observers run synchronously and see the new notes";
}

// The sets lose duplicates when loaded and are stored in ascending order, whatever order they came
// in.
TEST(CustomizationStoreSaveTest, ExclusionSetsAreWrittenAscendingAndOnce) {
    StoreRig rig;
    rig.defaults->set(CustomizationWriter::excludedScenesKey,
                      DefaultsValue::Array{DefaultsValue(9), DefaultsValue(9), DefaultsValue(2)});
    CustomizationStores& store = rig.make();
    // Neither toggle touches the excluded scenes, but the set {2, 9} encodes differently from the
    // stored [9, 9, 2], so the save writes that key as well.
    store.sceneSettings.togglePackHidden(7);
    store.sceneSettings.togglePackHidden(3);
    EXPECT_EQ(*rig.defaults->value(CustomizationWriter::excludedScenesKey),
              DefaultsValue(DefaultsValue::Array{DefaultsValue(2), DefaultsValue(9)}));
    EXPECT_EQ(*rig.defaults->value(CustomizationWriter::hiddenPacksKey),
              DefaultsValue(DefaultsValue::Array{DefaultsValue(3), DefaultsValue(7)}));
}

// The load repairs the design in memory only: 9 is out of range and reads as 1, and the 9 remains
// in storage for now.
TEST(CustomizationStoreSaveTest, ARepairedDesignReachesStorageAtTheNextSave) {
    StoreRig rig;
    rig.defaults->set(CustomizationWriter::lightNetworkDesignKey, 9);
    CustomizationStores& store = rig.make();
    EXPECT_EQ(rig.defaults->value(CustomizationWriter::lightNetworkDesignKey), DefaultsValue(9));
    // A save for another field is enough, since 1 in memory differs from the stored 9.
    store.sceneSettings.setAudioReactEnabled(false);
    EXPECT_EQ(rig.defaults->value(CustomizationWriter::lightNetworkDesignKey), DefaultsValue(1));
    EXPECT_EQ(rig.defaults->value(CustomizationWriter::audioReactKey), DefaultsValue(false));
}

// NaN and infinity cannot be written in JSON. The setters drop them field by field, so one bad
// number neither reaches a record nor costs the good values beside it.
TEST(CustomizationStoreSaveTest, NonFiniteValuesAreNeverAdmitted) {
    StoreRig rig;
    CustomizationStores& store = rig.make();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();

    // Mixes bad and good fields in one note: posX and the reminder end up empty, posY keeps its
    // 0.5.
    WallNote bad;
    bad.posX = nan;
    bad.posY = 0.5;
    bad.reminder = Date{inf};
    store.notes.setNotes({bad});
    EXPECT_FALSE(store.notes.notes()[0].posX);
    EXPECT_EQ(store.notes.notes()[0].posY, 0.5);
    EXPECT_FALSE(store.notes.notes()[0].reminder);

    SceneParams p;
    p.motion = inf;
    p.grain = 0.3;
    store.sceneSettings.setSceneParams({{5, p}});
    // Motion cannot be left empty like the fields of a note, so it returns to its default 1.0.
    EXPECT_EQ(store.sceneSettings.params(5).motion, 1.0);
    EXPECT_EQ(store.sceneSettings.params(5).grain, 0.3);

    store.sceneSettings.setAudioReactDepth(nan);
    EXPECT_EQ(store.sceneSettings.audioReactDepth(), 1.0);

    // Every later save still writes every record.
    rig.clearRecords();
    store.notes.addNote();
    EXPECT_EQ(rig.storedNotes().size(), 2u);
    // Reads the params back from storage, so the check covers what was encoded and not what the
    // store remembers.
    auto params = json::decode<std::map<int, SceneParams>>(json::parse(*rig.defaults->data(CustomizationWriter::sceneParamsKey)));
    EXPECT_EQ(params.at(5).grain, 0.3);
    EXPECT_EQ(rig.defaults->value(CustomizationWriter::audioReactDepthKey), DefaultsValue(1.0));
}

// The modes reach into the scene settings: switching this mode on enables the network through
// them, with a save and its announcement, and the mode is announced last. Observers of the mode
// therefore see the network on.
TEST(CustomizationStoreEditModeTest, LightNetworkEditModeTurnsTheNetworkOnAndAnnouncesInOrder) {
    StoreRig rig;
    CustomizationStores& store = rig.make();
    store.modes.setEditModeOn(true);
    EXPECT_TRUE(store.sceneSettings.lightNetworkEnabled());
    EXPECT_EQ(rig.posted(), (QStringList{notify::customizationChanged.name, notify::editModeChanged.name}));

    rig.clearRecords();
    // The mode already has this value, so nothing is posted, and the next call can go without
    // clearing the records.
    store.modes.setEditModeOn(true);
    EXPECT_TRUE(rig.posted().empty());

    store.modes.setEditModeOn(false);
    EXPECT_TRUE(store.sceneSettings.lightNetworkEnabled()) << "turning the mode off leaves the network on";
    EXPECT_EQ(rig.posted(), (QStringList{notify::editModeChanged.name}));
    EXPECT_TRUE(rig.writtenKeys.empty()) << "the mode itself is never saved";

    rig.clearRecords();
    store.modes.setEditModeOn(true);  // network already on: no save
    EXPECT_EQ(rig.posted(), (QStringList{notify::editModeChanged.name}));
}

// The Qt signal is emitted at each call, even without a change, while the hub hears of real
// changes only. Neither leads to a save.
TEST(CustomizationStoreEditModeTest, NoteEditModeAnnouncesChangesOnlyAndNeverSaves) {
    StoreRig rig;
    CustomizationStores& store = rig.make();
    int emitted = 0;
    QObject::connect(&store.modes, &DesktopModes::noteEditModeOnChanged, [&] { ++emitted; });
    store.modes.setNoteEditModeOn(false);
    EXPECT_TRUE(rig.posted().empty());
    store.modes.setNoteEditModeOn(true);
    store.modes.setNoteEditModeOn(false);
    EXPECT_EQ(rig.posted(), (QStringList{notify::noteEditModeChanged.name, notify::noteEditModeChanged.name}));
    EXPECT_TRUE(rig.writtenKeys.empty());
    // The first call set the mode to off, which it was already: it counts here but is missing from
    // the two announcements.
    EXPECT_EQ(emitted, 3);
}

// Neutral params are stored as the absence of an entry, so setting them erases one. Each call
// saves exactly once, whether it names one scene, several or none.
TEST(CustomizationStoreSceneTest, SetParamsKeepsNoNeutralEntryAndSavesOnce) {
    StoreRig rig;
    CustomizationStores& store = rig.make();
    store.sceneSettings.setParams(SceneParams{}, 8);
    EXPECT_EQ(rig.saves(), 1) << "neutral on a scene without an entry still saves";
    EXPECT_TRUE(store.sceneSettings.sceneParams().empty());

    SceneParams warm;
    // One field away from neutral is enough for the scene to get an entry.
    warm.tod = 1.4;
    store.sceneSettings.setParams(warm, 8);
    EXPECT_EQ(store.sceneSettings.params(8), warm);
    store.sceneSettings.setParams(SceneParams{}, 8);
    EXPECT_FALSE(store.sceneSettings.sceneParams().contains(8));

    rig.clearRecords();
    // The whole list is applied before the one save; saving per scene would announce three times.
    store.sceneSettings.setParams(warm, std::vector<int>{1, 2, 3});
    EXPECT_EQ(rig.saves(), 1);
    EXPECT_EQ(store.sceneSettings.sceneParams().size(), 3u);
    store.sceneSettings.setParams(SceneParams{}, std::vector<int>{2, 3});
    // Collects the keys of the map in order: of 1, 2 and 3 only 1 is left once the other two are
    // neutral.
    EXPECT_EQ((std::vector<int>{1}), [&] {
        std::vector<int> keys;
        for (auto& [k, v] : store.sceneSettings.sceneParams()) keys.push_back(k);
        return keys;
    }());
    rig.clearRecords();
    store.sceneSettings.setParams(warm, std::vector<int>{});
    EXPECT_EQ(rig.saves(), 1);
}

// A scene number is stored as given, without a check that a pack contains it. Two toggles cancel
// out in the set but still make two saves.
TEST(CustomizationStoreSceneTest, SceneExclusionAcceptsAnyIndex) {
    StoreRig rig;
    CustomizationStores& store = rig.make();
    store.sceneSettings.toggleSceneExcluded(500);
    EXPECT_TRUE(store.sceneSettings.isSceneExcluded(500));
    store.sceneSettings.toggleSceneExcluded(500);
    EXPECT_FALSE(store.sceneSettings.isSceneExcluded(500));
    EXPECT_EQ(rig.saves(), 2);
}

TEST(CustomizationStoreSceneTest, UnknownPacksAreNeverExcluded) {
    StoreRig rig;
    CustomizationStores& store = rig.make();
    // A negative number and two positive ones, none of which names a pack. The store must test the
    // number before it looks into the pack table.
    for (int pack : {11, -1, 1000}) {
        EXPECT_FALSE(store.sceneSettings.isPackExcluded(pack));
        store.sceneSettings.togglePackExcluded(pack);
    }
    // An unknown pack stops before the save, unlike an empty scene list in setParams(), which
    // still makes one.
    EXPECT_EQ(rig.saves(), 0);
    EXPECT_TRUE(store.sceneSettings.excludedScenes().empty());
}

// Excluded means every scene of the pack. From a partly excluded state the toggle completes the
// exclusion, and only from a complete one does it free the scenes.
TEST(CustomizationStoreSceneTest, PackExclusionTogglesTheWholePackOneSavePerScene) {
    StoreRig rig;
    CustomizationStores& store = rig.make();
    const int pack = catalogue::wakelandsPack;
    const SceneRange range = catalogue::packs[pack].range;
    // Makes the pack partly excluded. The records are then cleared, so this save does not count
    // towards the pack's.
    store.sceneSettings.toggleSceneExcluded(range.lower + 5);
    rig.clearRecords();
    EXPECT_FALSE(store.sceneSettings.isPackExcluded(pack));
    store.sceneSettings.togglePackExcluded(pack);
    // One save for each scene of the pack, the one already excluded included, so observers are
    // called range.count() times for one toggle.
    EXPECT_EQ(rig.saves(), range.count());
    EXPECT_TRUE(store.sceneSettings.isPackExcluded(pack));
    for (int scene = range.lower; scene < range.upper; ++scene) EXPECT_TRUE(store.sceneSettings.isSceneExcluded(scene));
    // Checks both neighbours of the half-open range, where a bound that is off by one would show.
    EXPECT_FALSE(store.sceneSettings.isSceneExcluded(range.lower - 1));
    EXPECT_FALSE(store.sceneSettings.isSceneExcluded(range.upper));

    rig.clearRecords();
    store.sceneSettings.togglePackExcluded(pack);
    EXPECT_EQ(rig.saves(), range.count());
    EXPECT_TRUE(store.sceneSettings.excludedScenes().empty());
}

// next is where the following pack has to start. Since each pack begins there and is not empty,
// every scene from 0 up to the scene count belongs to exactly one pack.
TEST(CustomizationStoreSceneTest, PackRangesCoverEveryScene) {
    int next = 0;
    for (const ScenePack& pack : catalogue::packs) {
        EXPECT_EQ(pack.range.lower, next);
        EXPECT_GT(pack.range.upper, pack.range.lower);
        next = pack.range.upper;
    }
    EXPECT_EQ(next, catalogue::sceneCount);
}

// Hiding has its own set and its own key, so the excluded scenes stay empty. Each of the two
// toggles is saved.
TEST(CustomizationStoreSceneTest, HidingAPackLeavesExclusionAlone) {
    StoreRig rig;
    CustomizationStores& store = rig.make();
    store.sceneSettings.togglePackHidden(2);
    EXPECT_EQ(store.sceneSettings.hiddenPacks(), std::set<int>{2});
    EXPECT_TRUE(store.sceneSettings.excludedScenes().empty());
    store.sceneSettings.togglePackHidden(2);
    EXPECT_TRUE(store.sceneSettings.hiddenPacks().empty());
    EXPECT_EQ(rig.saves(), 2);
}

TEST(CustomizationStoreServicesTest, NoQuestServiceMeansNoActiveQuests) {
    StoreRig rig;
    CustomizationStores& store = rig.make();
    EXPECT_TRUE(store.notes.activeQuests().empty());

    // A minimal service with one quest. It lives on the stack and is passed by address, so the
    // note store must not delete it.
    struct Quests : QuestNotes {
        std::vector<ActiveQuestNote> activeQuests() const override { return {{QUuid::createUuid(), 3, std::nullopt}}; }
    } quests;
    store.notes.setQuestNotes(&quests);
    ASSERT_EQ(store.notes.activeQuests().size(), 1u);
    EXPECT_EQ(store.notes.activeQuests()[0].scene(), 98);
    // Null is allowed and detaches the service, after which the store answers with an empty list
    // again.
    store.notes.setQuestNotes(nullptr);
    EXPECT_TRUE(store.notes.activeQuests().empty());
}

// Picks single entries by index, so inserting or moving an entry in these tables breaks the checks
// even if no value changes.
TEST(CustomizationStoreServicesTest, PalettesAndFontTables) {
    EXPECT_STREQ(NoteStore::noteColors[0].name, "Slate");
    EXPECT_EQ(NoteStore::noteColors[3].red, 0.42);
    EXPECT_STREQ(NoteStore::noteTextColors[7].name, "Charcoal");
    EXPECT_EQ(NoteStore::noteTextColors[4].blue, 0.98);
    // The first font entry carries no name but a null pointer, which users of the table have to
    // expect.
    EXPECT_EQ(NoteStore::noteFonts[0].fontName, nullptr);
    EXPECT_STREQ(NoteStore::noteFonts[9].label, "Roundhand");
    EXPECT_EQ(NoteStore::noteFontSizes, (std::array<int, 3>{13, 17, 24}));
}

}  // namespace
}  // namespace nb
