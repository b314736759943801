// The ten stored keys as a settings file holds them: a file written before the notes, the scene
// settings and the desktop modes had stores of their own is read whole and written back byte for
// byte by every store's save.
#include "NotesTestSupport.h"

#include "support/FileBytes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>

namespace nb {
namespace {

// Two notes (a placed text note with a reminder; a checklist with a done line and a file line
// with a time-box), two scenes with their own controls, every switch off its default, two drawn
// links, three excluded scenes and two hidden packs.
const QByteArray earlierFile =
    R"({"nimbrelune_audio_react":{"bool":false})"
    R"(,"nimbrelune_audio_react_depth":{"double":0.65})"
    R"(,"nimbrelune_corner_lightning":{"bool":true})"
    R"(,"nimbrelune_excluded_scenes":{"array":[{"int":3},{"int":7},{"int":12}]})"
    R"(,"nimbrelune_hidden_packs":{"array":[{"int":1},{"int":4}]})"
    R"(,"nimbrelune_light_network":{"bool":true})"
    R"(,"nimbrelune_light_network_design":{"int":4})"
    R"(,"nimbrelune_manual_network_edges":{"data":"W3siYSI6IlByb2plY3RzIiwiYiI6IkluYm94In0seyJhIjoi)"
    R"(SW5ib3giLCJiIjoiUGhvdG9zIn1d"})"
    R"(,"nimbrelune_notes":{"data":"W3siY29sb3JJbmRleCI6MiwiZm9udEluZGV4IjozLCJoaWRkZW5PbkRlc2t0b3A)"
    R"(iOmZhbHNlLCJpZCI6IjBGOEU0QzFBLTJCM0QtNEU1Ri04QTlCLTBDMUQyRTNGNEE1QiIsImlzQ2hlY2tsaXN0IjpmYWx)"
    R"(zZSwiaXRlbXMiOltdLCJvdXRsaW5lIjpmYWxzZSwicG9zWCI6MC4yNSwicG9zWSI6MC43NSwicmVtaW5kZXIiOjcwMDA)"
    R"(wMzYwMC41LCJyZW1pbmRlckR1ZSI6ZmFsc2UsInNpemUiOjEsInNsb3QiOjQsInRleHQiOiJXYXRlciB0aGUgZmVybnM)"
    R"(iLCJ0ZXh0Q29sb3JJbmRleCI6MX0seyJjb2xvckluZGV4IjowLCJmb250SW5kZXgiOjAsImhpZGRlbk9uRGVza3RvcCI)"
    R"(6ZmFsc2UsImlkIjoiNkE3QjhDOUQtMEUxRi00QTJCLTlDM0QtNEU1RjZBN0I4QzlEIiwiaXNDaGVja2xpc3QiOnRydWU)"
    R"(sIml0ZW1zIjpbeyJkb25lIjp0cnVlLCJpZCI6IjExMTExMTExLTIyMjItNDMzMy04NDQ0LTU1NTU1NTU1NTU1NSIsInR)"
    R"(leHQiOiJQb3N0IG9mZmljZSJ9LHsiZG9uZSI6ZmFsc2UsImljb25QYXRoIjoiL2hvbWUvdS9EZXNrdG9wL25vdGVzLnR)"
    R"(4dCIsImlkIjoiQUFBQUFBQUEtQkJCQi00Q0NDLThEREQtRUVFRUVFRUVFRUVFIiwidGV4dCI6Im5vdGVzLnR4dCIsInR)"
    R"(pbWVyTWludXRlcyI6MjV9XSwib3V0bGluZSI6dHJ1ZSwicmVtaW5kZXJEdWUiOnRydWUsInNpemUiOjIsInNsb3QiOjI)"
    R"(sInRleHQiOiJFcnJhbmRzIiwidGV4dENvbG9ySW5kZXgiOjB9XQ=="})"
    R"(,"nimbrelune_scene_params":{"data":"eyIyMSI6eyJicmlnaHQiOjEuNSwiY29udHJhc3QiOjEuMCwiZ3JhaW4i)"
    R"(OjEuMCwiaHVlIjoxLjAsIm1vdGlvbiI6MS4wLCJzYXQiOjEuMCwidG9kIjoxLjB9LCIzIjp7ImJyaWdodCI6MS4wLCJj)"
    R"(b250cmFzdCI6MS4wLCJncmFpbiI6MC4wLCJodWUiOjEuMjUsIm1vdGlvbiI6MC41LCJzYXQiOjEuMCwidG9kIjoxLjB9)"
    R"(fQ=="}})";

const QUuid textNote = QUuid::fromString(QStringLiteral("{0F8E4C1A-2B3D-4E5F-8A9B-0C1D2E3F4A5B}"));
const QUuid listNote = QUuid::fromString(QStringLiteral("{6A7B8C9D-0E1F-4A2B-9C3D-4E5F6A7B8C9D}"));

struct FileRig {
    TempDir dir;
    QString path = dir.file(QStringLiteral("defaults.json"));
    FixedClock clock{Date{700'000'000}};
    NotificationHub hub;
    std::unique_ptr<Defaults> defaults;
    std::unique_ptr<CustomizationStores> stores;

    FileRig() {
        EXPECT_TRUE(writeFile(path, earlierFile));
        defaults = Defaults::atFile(path);
        stores = std::make_unique<CustomizationStores>(*defaults, clock, hub);
    }
    // The file as the next write leaves it, made anew, so that an unchanged file is a written one. A
    // save that stores no new value asks for no write: a key set and removed again asks for one, so the
    // file shows every value as the save left it.
    QByteArray rewritten(const std::function<void(CustomizationStores&)>& save) {
        EXPECT_TRUE(QFile::remove(path));
        save(*stores);
        defaults->set(QStringLiteral("rewritten"), true);
        defaults->remove(QStringLiteral("rewritten"));
        defaults->flush();
        return readAll(path);
    }
};

TEST(StoredSettingsFileTest, AnEarlierFileLoadsWhole) {
    FileRig rig;
    const NoteStore& notes = rig.stores->notes;
    const SceneSettingsStore& settings = rig.stores->sceneSettings;
    ASSERT_EQ(notes.notes().size(), 2u);
    EXPECT_EQ(notes.notes()[0].id, textNote);
    EXPECT_EQ(notes.notes()[0].text, "Water the ferns");
    EXPECT_EQ(notes.notes()[0].reminder, Date{700'003'600.5});
    EXPECT_EQ(notes.notes()[1].id, listNote);
    ASSERT_EQ(notes.notes()[1].items.size(), 2u);
    EXPECT_EQ(notes.notes()[1].items[1].timerMinutes, 25);
    EXPECT_EQ(notes.dueReminderCount(), 1);
    EXPECT_EQ(settings.params(3).hue, 1.25);
    EXPECT_EQ(settings.params(21).bright, 1.5);
    EXPECT_TRUE(settings.lightNetworkEnabled());
    EXPECT_EQ(settings.lightNetworkDesign(), 4);
    EXPECT_TRUE(settings.cornerLightningEnabled());
    EXPECT_FALSE(settings.audioReactEnabled());
    EXPECT_EQ(settings.audioReactDepth(), 0.65);
    EXPECT_EQ(settings.manualNetworkEdges().size(), 2u);
    EXPECT_EQ(settings.excludedScenes(), (std::set<int>{3, 7, 12}));
    EXPECT_EQ(settings.hiddenPacks(), (std::set<int>{1, 4}));
    rig.defaults->flush();
    EXPECT_EQ(readAll(rig.path), earlierFile) << "loading writes nothing back";
}

TEST(StoredSettingsFileTest, EveryStoresSaveWritesTheEarlierFileBackByteForByte) {
    struct Case {
        const char* name;
        std::function<void(CustomizationStores&)> saveUnchanged;
    };
    const Case cases[] = {
        {"notes", [](CustomizationStores& s) { s.notes.setNotes(s.notes.notes()); }},
        {"a note operation", [](CustomizationStores& s) { s.notes.setNoteText(textNote, QStringLiteral("Water the ferns")); }},
        {"scene controls", [](CustomizationStores& s) { s.sceneSettings.setParams(s.sceneSettings.params(3), 3); }},
        {"hidden packs", [](CustomizationStores& s) { s.sceneSettings.setHiddenPacks(s.sceneSettings.hiddenPacks()); }},
        {"a switch", [](CustomizationStores& s) { s.sceneSettings.setAudioReactEnabled(false); }},
    };
    for (const Case& c : cases) {
        FileRig rig;
        EXPECT_EQ(rig.rewritten(c.saveUnchanged), earlierFile) << c.name;
    }
}

TEST(StoredSettingsFileTest, AChangeWritesOnlyItsOwnKey) {
    FileRig rig;
    const QByteArray written =
        rig.rewritten([](CustomizationStores& s) { s.sceneSettings.setLightNetworkDesign(2); });
    QByteArray expected = earlierFile;
    expected.replace(R"("nimbrelune_light_network_design":{"int":4})", R"("nimbrelune_light_network_design":{"int":2})");
    EXPECT_EQ(written, expected);
}

}  // namespace
}  // namespace nb
