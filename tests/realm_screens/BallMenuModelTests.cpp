// The realm menu's model: its texts, the stage rows and their clamps, the side-quest and shelf
// lists, binding from either section, and the links out.

#include "RealmScreensRig.h"
#include "realm/BindLines.h"
#include "realm/RealmMaps.h"
#include "realm_screens/BallMenuModel.h"

#include <gtest/gtest.h>

namespace nb::test {
namespace {

using namespace ballMenu;

// Drives the realm menu's model with no widgets: a test prepares the rig's stores, calls the model
// and reads its state afresh. What the model says, shows or closes goes through three callbacks
// into one event list, so the order between them can be checked as well as the content. The rig
// and the list are declared ahead of the model because it uses both, and so they also outlive it.
// Since the model exists before a test fills the stores, its state has to follow later changes to
// them.
class BallMenuTest : public ::testing::Test {
protected:
    RealmScreensRig rig;
    std::vector<QString> events;  // said lines, shown scenes and closes, in order
    BallMenuModel model{{rig.notes, rig.quests, rig.campaigns, rig.manna, rig.hub, rig.clock},
                        {[this](int scene) { events.push_back(QStringLiteral("scene %1").arg(scene)); },
                         [this] { events.push_back(QStringLiteral("close")); },
                         [this](const QString& line) { events.push_back(line); }}};

    const BallMenuState& state() const { return model.state().current(); }
    static QString stageName(int i) { return WizardRealm::stages()[std::size_t(i)].name; }
    static QString startLine(std::int64_t map) { return Wakelands::maps()[std::size_t(map)].prompts.start; }
    // Fills the realm with active quests until binding refuses.
    void useEveryRoad() {
        // Each list gets one open item so that it can be bound. Once maxActiveForBind quests are
        // active, the next walk or reopen is answered with allRoadsWalked.
        for (int i = 0; i < QuestStore::maxActiveForBind; ++i)
            rig.quests.bind(rig.addList(QStringLiteral("road %1").arg(i), {QStringLiteral("go")}).id);
    }
};

// Checkpoints count from 0, and there are 12 stages. The rows are checkpoint + 1 held within 0 to
// 12, and the card's stage is the checkpoint held within 0 to 11: 4 gives 5 rows and stage 4,
// while 40 gives 12 rows and stage 11.
struct StageCase {
    int checkpoint;
    int rows;
    int cardStage;  // the stage the card names
};

class StageRows : public BallMenuTest, public ::testing::WithParamInterface<StageCase> {};

// For checkpoint -1 the loop does not run, yet the card must still be there and name the first
// stage.
TEST_P(StageRows, ClampTheCheckpointBeforeItIndexesTheStages) {
    rig.startCampaign(GetParam().checkpoint);
    ASSERT_EQ(int(state().stages.size()), GetParam().rows);
    for (int i = 0; i < GetParam().rows; ++i) {
        const BallMenuState::StageRow& row = state().stages[std::size_t(i)];
        EXPECT_EQ(row.title, QStringLiteral("%1. %2").arg(i + 1).arg(stageName(i)));
        // Stage scenes are numbered in a run from 110, so the twelfth stage is scene 121.
        EXPECT_EQ(row.scene, 110 + i);
        // The last row shown is the frontier, also when the checkpoint was clamped: with 40 it is
        // row 11.
        EXPECT_EQ(row.frontier, i == GetParam().rows - 1);
    }
    ASSERT_TRUE(state().campaign);
    const int shown = GetParam().cardStage;
    // The index counts from 0 and the text from 1, so stage 4 reads "Stage 5 of 12".
    EXPECT_EQ(state().campaign->stageLine, QStringLiteral("Stage %1 of 12 — %2").arg(shown + 1).arg(stageName(shown)));
    EXPECT_FALSE(state().valley);
}

// One checkpoint below the range, the first, one in the middle, the last, and one far beyond the
// end.
INSTANTIATE_TEST_SUITE_P(
    BallMenu, StageRows,
    ::testing::Values(StageCase{-1, 0, 0},
                      StageCase{0, 1, 0},
                      StageCase{4, 5, 4},
                      StageCase{11, 12, 11},
                      StageCase{40, 12, 11}));

TEST_F(BallMenuTest, NoCampaignShowsNoCardAndNoStages) {
    EXPECT_FALSE(state().hasCampaign);
    EXPECT_FALSE(state().campaign);
    EXPECT_TRUE(state().stages.empty());
}

TEST_F(BallMenuTest, CardCountsTheGateAndFollowsTheCampaign) {
    rig.startCampaign(2);
    rig.campaigns.recordMannaEarned(120);
    ASSERT_TRUE(state().campaign);
    // The threshold is read from the store at the rig's own time, so the expected line holds
    // whatever number the campaign asks for.
    const std::optional<CampaignStore::GateStatus> gate = rig.campaigns.gateStatus(rig.clock.now(), 1);
    ASSERT_TRUE(gate);
    EXPECT_EQ(state().campaign->mannaLine,
              QStringLiteral("120 manna · the line is %1").arg(gate->threshold));
}

// Completing the campaign takes the card away and offers the valley in its place, while all twelve
// stage rows stay open.
TEST_F(BallMenuTest, FinishedCampaignOffersTheValleyAndNoCard) {
    rig.startCampaign(11);
    rig.campaigns.completeCampaign(QStringLiteral("done"));
    EXPECT_FALSE(state().campaign);
    EXPECT_TRUE(state().valley);
    EXPECT_EQ(state().stages.size(), 12u);
    model.focusScene(realmScenes::valley);
    // Written as a number on purpose of comparison: it ties realmScenes::valley to scene 124.
    EXPECT_EQ(events, std::vector<QString>{QStringLiteral("scene 124")});
}

// A list leaves the candidates while a quest is bound to it and returns when that quest is
// retired. The schedule list has a system kind of its own and belongs to neither section, and a
// shelved list appears even without items or a title.
TEST_F(BallMenuTest, ListsTheUnboundChecklistsAndTheShelf) {
    const WallNote walked = rig.addList(QStringLiteral("walked"), {QStringLiteral("a")});
    rig.quests.bind(walked.id);
    const WallNote retired = rig.addList(QStringLiteral("retired"), {QStringLiteral("a")});
    rig.quests.retire(rig.quests.bind(retired.id)->id, false);
    rig.addList(QString(), {QStringLiteral("a")});
    rig.addList(QStringLiteral("schedule"), {QStringLiteral("a")}, QStringLiteral("todaySchedule"));
    rig.addList(QStringLiteral("shelved"), {QStringLiteral("a")}, noteKind::automated);
    rig.addList(QString(), {}, noteKind::automated);
    // A note with nothing but text, which must appear in neither section. It is appended to a copy
    // of the notes, and the whole set is then written back.
    WallNote plain;
    plain.text = QStringLiteral("plain text");
    std::vector<WallNote> all = rig.notes.notes();
    all.push_back(plain);
    rig.notes.setNotes(all);

    auto titles = [](const std::vector<BallMenuState::ListRow>& rows) {
        QStringList out;
        for (const auto& r : rows) out << r.title;
        return out;
    };
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(titles(state().candidates), (QStringList{"retired", "Untitled list"}));
    EXPECT_EQ(titles(state().shelf), (QStringList{"shelved", "Untitled list"}));
}

// The line is said before the scene is shown. Map scenes run from 95, so a quest on map 2 shows
// scene 97. With a campaign under way, the list is also recorded as its side quest.
TEST_F(BallMenuTest, WalkingACandidateBindsItShowsItsStartLineAndItsMap) {
    rig.startCampaign(1);
    const WallNote list = rig.addList(QStringLiteral("chores"), {QStringLiteral("bins")});
    model.walk(state().candidates.front().note);
    const std::optional<Quest> quest = rig.quests.questForNote(list.id);
    ASSERT_TRUE(quest);
    EXPECT_EQ(events, (std::vector<QString>{startLine(quest->mapIndex),
                                            QStringLiteral("scene %1").arg(95 + quest->mapIndex)}));
    ASSERT_TRUE(rig.campaigns.current()->sideQuest);
    EXPECT_EQ(rig.campaigns.current()->sideQuest->noteID, list.id);
}

// The walk itself still goes ahead, giving the start line and the map scene, but a completed
// campaign is left without a side quest.
TEST_F(BallMenuTest, WalkingWithAFinishedCampaignRecordsNoSideQuest) {
    rig.startCampaign(11);
    rig.campaigns.completeCampaign(QStringLiteral("done"));
    rig.addList(QStringLiteral("chores"), {QStringLiteral("bins")});
    model.walk(state().candidates.front().note);
    EXPECT_FALSE(rig.campaigns.current()->sideQuest);
    EXPECT_EQ(events.size(), 2u);
}

struct RefusalCase {
    // Becomes the end of the test's name, so gtest requires it to be unique and made of letters,
    // digits and underscores.
    const char* name;
    // An item starting with "x " is added as already ticked.
    QStringList items;
    bool roadsFull;
    QString line;
};

class WalkRefused : public BallMenuTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(WalkRefused, SaysWhyAndWritesNothing) {
    // The roads are filled before "Garden" is added, and the snapshot is taken after both, so it
    // holds everything the walk could alter.
    if (GetParam().roadsFull) useEveryRoad();
    const WallNote list = rig.addList(QStringLiteral("Garden"), GetParam().items);
    const std::vector<WallNote> before = rig.notes.notes();
    // Looked up by id, so the test does not depend on where the list stands among the candidates.
    const auto candidate = std::find_if(state().candidates.begin(), state().candidates.end(),
                                        [&](const auto& r) { return r.note.id == list.id; });
    ASSERT_NE(candidate, state().candidates.end());
    model.walk(candidate->note);
    EXPECT_EQ(events, std::vector<QString>{GetParam().line});
    EXPECT_EQ(rig.notes.notes(), before);
    EXPECT_FALSE(rig.quests.questForNote(list.id));
}

// With a road free, ticked and blank items together count as all ticked. With every road in use,
// the answer is about the roads, even for a list with no task in it. The title given to allTicked
// must match the list's title in the test.
INSTANTIATE_TEST_SUITE_P(
    BallMenu, WalkRefused,
    ::testing::Values(
        RefusalCase{"allTicked", {"x dig", "", "x plant"}, false, bindLines::allTicked(QStringLiteral("Garden"))},
        RefusalCase{"noTasksNoRoad", {""}, true, bindLines::allRoadsWalked},
        RefusalCase{"everyRoadInUse", {"dig"}, true, bindLines::allRoadsWalked}),
    [](const auto& info) { return std::string(info.param.name); });

// Reopening without starting over removes the system kind and nothing else: the ticks stay and no
// quest is bound, so the list moves from the shelf to the candidates.
TEST_F(BallMenuTest, ReopenWithEveryTickGoesBackToTheDesktopUnbound) {
    const WallNote shelved = rig.addList(QStringLiteral("Books"), {QStringLiteral("x one"), QStringLiteral("x two")},
                                         noteKind::automated);
    model.reopen(state().shelf.front().note, false);
    EXPECT_EQ(events, std::vector<QString>{backOnDesktopLine(QStringLiteral("Books"))});
    // Spells the sentence out, since the check above would pass with any wording the helper
    // returned.
    EXPECT_EQ(events.front(), QStringLiteral("“Books” is back on your desktop with every tick intact. To walk it again, "
                                             "choose Start over."));
    const WallNote* now = rig.find(shelved.id);
    ASSERT_TRUE(now);
    EXPECT_FALSE(now->systemKind);
    EXPECT_TRUE(now->items[0].done && now->items[1].done);
    EXPECT_FALSE(rig.quests.questForNote(shelved.id));
    EXPECT_TRUE(state().shelf.empty());
    EXPECT_EQ(state().candidates.size(), 1u);
}

// Starting over clears the ticks and the paid records of the list's items, then binds it just as
// walking a candidate does, with the same two events.
TEST_F(BallMenuTest, StartOverClearsTicksAndPaidMannaThenWalks) {
    const WallNote shelved = rig.addList(QStringLiteral("Books"), {QStringLiteral("x one"), QString()}, noteKind::automated);
    rig.manna.awardNoDeadline(shelved.items[0].id, rig.clock.now());
    rig.manna.awardNoDeadline(shelved.items[1].id, rig.clock.now());
    // Makes sure that both records exist, or the check for an empty ledger below would prove
    // nothing.
    ASSERT_EQ(rig.manna.ledger().paidItems.size(), 2u);
    model.reopen(state().shelf.front().note, true);
    const WallNote* now = rig.find(shelved.id);
    ASSERT_TRUE(now);
    EXPECT_FALSE(now->items[0].done);
    EXPECT_TRUE(rig.manna.ledger().paidItems.empty());  // the empty item's too
    const std::optional<Quest> quest = rig.quests.questForNote(shelved.id);
    ASSERT_TRUE(quest);
    EXPECT_EQ(events, (std::vector<QString>{startLine(quest->mapIndex),
                                            QStringLiteral("scene %1").arg(95 + quest->mapIndex)}));
}

// One item is ticked and one is open, so a cleared tick would show in the comparison of the notes,
// as would a lost shelf kind. The refusal must be the single event.
TEST_F(BallMenuTest, RefusedReopenPutsTheListBackOnTheShelfAsItWas) {
    useEveryRoad();
    const WallNote shelved = rig.addList(QStringLiteral("Books"), {QStringLiteral("x one"), QStringLiteral("two")},
                                         noteKind::automated);
    const std::vector<WallNote> before = rig.notes.notes();
    model.reopen(state().shelf.front().note, true);
    EXPECT_EQ(rig.notes.notes(), before);
    EXPECT_EQ(events, std::vector<QString>{bindLines::allRoadsWalked});
}

TEST_F(BallMenuTest, ReopeningADeletedListDoesNothing) {
    rig.addList(QStringLiteral("Books"), {QStringLiteral("one")}, noteKind::automated);
    // A copy taken while the list exists; the model is then handed a note that the store no longer
    // has, and must not add it again.
    const WallNote gone = state().shelf.front().note;
    rig.notes.setNotes({});
    model.reopen(gone, false);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(rig.notes.notes().empty());
}

struct LinkCase {
    const char* name;
    std::function<void(BallMenuModel&)> press;
    QString notice;
    // What the notice carries: a string for openWizardGate, and a default QVariant for the notices
    // without a payload.
    QVariant object;
};

class Links : public BallMenuTest, public ::testing::WithParamInterface<LinkCase> {};

// Two records are kept: the recorder holds the number, name and payload of the posts, while the
// observers write "post" into the event list, where it can be seen to come before "close".
TEST_P(Links, PostOnceThenClose) {
    HubRecorder posts(rig.hub, notify::openWizardGate, notify::openQuestPanel, notify::leaveRealm,
                                notify::openNotesStudio);
    for (const Notice<void>* notice : {&notify::openQuestPanel, &notify::leaveRealm, &notify::openNotesStudio})
        rig.hub.observe(*notice, &model, [this] { events.push_back(QStringLiteral("post")); });
    // Observed apart from the others because this notice carries a string and so does not fit the
    // loop's Notice<void>.
    rig.hub.observe(notify::openWizardGate, &model, [this](const QString&) { events.push_back(QStringLiteral("post")); });
    GetParam().press(model);
    ASSERT_EQ(posts.posts().size(), 1u);
    EXPECT_EQ(posts.posts().front().first, GetParam().notice);
    EXPECT_EQ(posts.posts().front().second, GetParam().object);
    EXPECT_EQ(events, (std::vector<QString>{"post", "close"}));
}

INSTANTIATE_TEST_SUITE_P(
    BallMenu, Links,
    ::testing::Values(
        LinkCase{"zizadoruv", [](BallMenuModel& m) { m.askZizadoruv(); }, notify::openWizardGate.name, QStringLiteral("guide")},
        LinkCase{"gate", [](BallMenuModel& m) { m.follow(Link::gate); }, notify::openWizardGate.name, QString()},
        LinkCase{"ledger", [](BallMenuModel& m) { m.follow(Link::questLedger); }, notify::openQuestPanel.name, {}},
        LinkCase{"leave", [](BallMenuModel& m) { m.follow(Link::leaveRealm); }, notify::leaveRealm.name, {}},
        LinkCase{"writeChecklist", [](BallMenuModel& m) { m.writeChecklist(); }, notify::openNotesStudio.name, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty section stands for the main menu.
TEST_F(BallMenuTest, GoSwitchesBetweenMainMenuAndSections) {
    model.go(Section::shelf);
    EXPECT_EQ(state().section, Section::shelf);
    model.go(std::nullopt);
    EXPECT_FALSE(state().section);
}

}  // namespace
}  // namespace nb::test
