// The journey strip's model: which quest it shows, and the road's texts and stops.

#include "RealmScreensRig.h"
#include "realm/QuestDirector.h"
#include "realm_screens/JourneyStripModel.h"

#include <gtest/gtest.h>

namespace nb::test {
namespace {

using Look = JourneyStop::Look;

// Checks which quest the journey strip picks and how it turns that quest's checklist into a title,
// counts and stops. The fixture binds checklist notes to quests in the rig's stores and reads its
// model straight after a store change, without refresh(), so the tests also cover that the model
// follows the stores. The choice depends on the scene the wallpaper shows, on a running time-box
// and on whether a stage's campaign is still alive. The parameterised Road suite then compares
// whole roads, stop by stop, with a table.
class JourneyStripTest : public ::testing::Test {
protected:
    RealmScreensRig rig;
    std::vector<int> focused;
    JourneyStripModel model{{rig.quests, rig.notes, rig.campaigns, rig.hub},
                            [this](int scene) { focused.push_back(scene); }};

    const JourneyStripState& state() const { return model.state().current(); }
    Quest walk(const QString& title, const QStringList& items) {
        return *rig.quests.bind(rig.addList(title, items).id);
    }
    // Binds the list with every task open, then ticks those written "x text" (a list that is
    // all ticked cannot be bound).
    Quest walkTicked(const QString& title, const QStringList& items) {
        // "x dig" is bound as "dig" and ticked afterwards. The loop below uses one index for items
        // and for note.items, so it relies on the added list keeping its order and its empty
        // entries.
        QStringList open;
        for (const QString& t : items) open << (t.startsWith(QStringLiteral("x ")) ? t.mid(2) : t);
        const Quest quest = walk(title, open);
        // A copy, so that the item ids stay readable while the toggles below change the store.
        const WallNote note = *rig.find(quest.noteID);
        for (int i = 0; i < items.size(); ++i)
            if (items[i].startsWith(QStringLiteral("x "))) rig.notes.toggleChecklistItem(note.id, note.items[std::size_t(i)].id);
        return quest;
    }
};

TEST_F(JourneyStripTest, NoQuestGivesTheEmptyCardWhoseButtonOpensTheGate) {
    EXPECT_FALSE(state().road);
    HubRecorder posts(rig.hub, notify::openWizardGate);
    model.openGate();
    ASSERT_EQ(posts.posts().size(), 1u);
    EXPECT_TRUE(posts.posts().front().second.toString().isEmpty()) << "no page: the gate's default";
}

TEST_F(JourneyStripTest, QuestWhoseNoteIsGoneGivesTheEmptyCard) {
    walk(QStringLiteral("a"), {QStringLiteral("t")});
    rig.notes.setNotes({});
    EXPECT_FALSE(state().road);
}

TEST_F(JourneyStripTest, ARunningTimeBoxChoosesTheQuestEvenOnAnEmptyTask) {
    rig.startCampaign(0);
    const WallNote stage = rig.addList(QStringLiteral("stage"), {QStringLiteral("t")});
    rig.quests.bindStage(stage.id, 0);
    const Quest second = walk(QStringLiteral("second"), {QStringLiteral("t"), QString()});
    EXPECT_EQ(model.shownQuest()->noteID, stage.id);  // the stage's own quest before a free one
    const WallNote* note = rig.find(second.noteID);
    // Item 1 has no text, so it would be no stop on the road. A time-box on it must still move the
    // choice away from the stage's quest.
    rig.quests.startTimer(second.noteID, note->items[1].id);
    EXPECT_EQ(model.shownQuest()->id, second.id);
    EXPECT_EQ(state().title, QStringLiteral("second"));
}

TEST_F(JourneyStripTest, AStageQuestOfAnEndedCampaignDoesNotCount) {
    rig.startCampaign(0);
    const Quest first = walk(QStringLiteral("free"), {QStringLiteral("t")});
    rig.quests.bindStage(rig.addList(QStringLiteral("stage"), {QStringLiteral("t")}).id, 0);
    // While the campaign runs, the stage's quest goes before a free one, as the test above shows.
    // Ending it must drop that quest from the choice although it is still bound.
    rig.campaigns.replaceState(std::nullopt, {});
    EXPECT_EQ(model.shownQuest()->id, first.id);
}

// With the wallpaper on a realm scene, the strip names the quest drawn there, whatever the order of the
// quests or a time-box elsewhere; on any other scene it keeps the order above.
TEST_F(JourneyStripTest, TheQuestTheWallpaperDrawsIsTheOneShown) {
    // The model reads this variable through its fifth store hook. Assigning to it notifies nobody,
    // so each change below is followed by refresh(), without which the model would go on showing
    // the earlier choice.
    int displayed = -1;
    JourneyStripModel onScreen{{rig.quests, rig.notes, rig.campaigns, rig.hub, [&] { return displayed; }}, [](int) {}};
    const Quest first = walk(QStringLiteral("first"), {QStringLiteral("t")});
    const Quest last = walk(QStringLiteral("last"), {QStringLiteral("t"), QStringLiteral("u")});
    const struct {
        int scene;
        QUuid shown;
    } cases[] = {
        {rig.quests.journeyScene(last, 0), last.id},   // the map of the quest bound last
        {rig.quests.journeyScene(first, 0), first.id},
        {10, first.id},                                 // not a realm scene: the first active quest
    };
    for (const auto& c : cases) {
        displayed = c.scene;
        onScreen.refresh();
        EXPECT_EQ(onScreen.shownQuest()->id, c.shown) << c.scene;
        // The store's own answer must agree with the strip on all three scenes, the plain one
        // included. questDrawnOn can be empty, so it is compared only when it has a value.
        EXPECT_EQ(onScreen.shownQuest()->id, rig.quests.questOnScreen(c.scene)->id) << c.scene;
        const std::optional<Quest> drawn = rig.quests.questDrawnOn(c.scene);
        if (drawn) {
            EXPECT_EQ(drawn->id, c.shown) << c.scene;
        }
    }
    // The time-box runs on the quest bound last, so the two rules now disagree. On the first
    // quest's map the scene wins and "first" is shown; on scene 10 there is no map to follow, and
    // the time-box beats the order of binding.
    rig.quests.startTimer(last.noteID, rig.find(last.noteID)->items[0].id);
    displayed = rig.quests.journeyScene(first, 0);
    onScreen.refresh();
    EXPECT_EQ(onScreen.state().current().title, QStringLiteral("first"));  // the one the wallpaper walks
    displayed = 10;
    onScreen.refresh();
    EXPECT_EQ(onScreen.state().current().title, QStringLiteral("last"));  // the time-box decides
}

// One road and what the strip must show for it. The looks and segments hold one entry for each
// stop, not for each item, and currentStop is an index into them. A next without a value means
// that no task is left to name.
struct RoadCase {
    const char* name;
    QString title;
    QStringList items;
    QString shownTitle;
    QString counts;
    std::vector<Look> looks;
    std::vector<bool> segments;
    int currentStop;
    std::optional<QString> next;
};

class Road : public JourneyStripTest, public ::testing::WithParamInterface<RoadCase> {};

TEST_P(Road, ShowsEveryNonEmptyTaskAsAStop) {
    const RoadCase& c = GetParam();
    const Quest quest = walkTicked(c.title, c.items);
    ASSERT_TRUE(state().road);
    EXPECT_EQ(state().title, c.shownTitle);
    EXPECT_EQ(state().counts, c.counts);
    std::vector<Look> looks;
    std::vector<bool> segments;
    for (const JourneyStop& s : state().stops) {
        looks.push_back(s.look);
        segments.push_back(s.segmentDone);
        // Each stop must carry the scene the quest store gives for its task, since that is where a
        // click on the stop leads.
        EXPECT_EQ(s.scene, rig.quests.journeyScene(quest, s.index));
    }
    EXPECT_EQ(looks, c.looks);
    EXPECT_EQ(segments, c.segments);
    EXPECT_EQ(state().currentStop, c.currentStop);
    EXPECT_EQ(state().next, c.next);
    const QuestStore::JourneyPos pos = rig.quests.journey(quest);
    EXPECT_EQ(state().scene, pos.scene);
    EXPECT_EQ(state().place, QuestDirector::specForScene(pos.scene).name);
}

// A segment is done when the stop before it is done, whatever the stop's own look. In
// gapInTheTicks "dig" is ticked, so the segment at stop 1 is true; "plant" is open, so the one at
// stop 2 is false although "water" is ticked. The first stop has nothing before it and is false.
// With all tasks ticked the current stop stays on the last one, index 1 of 2. Items without text
// give no stop, but a single space counts as text.
INSTANTIATE_TEST_SUITE_P(
    JourneyStrip, Road,
    ::testing::Values(
        RoadCase{"secondIsNext", "Garden", {"x dig", "plant", "water"}, "Garden", "1/3",
                 {Look::done, Look::current, Look::pending}, {false, true, false}, 1, QStringLiteral("Next: plant")},
        RoadCase{"gapInTheTicks", "Garden", {"x dig", "plant", "x water"}, "Garden", "2/3",
                 {Look::done, Look::current, Look::done}, {false, true, false}, 1, QStringLiteral("Next: plant")},
        RoadCase{"allDone", "", {"x dig", "", "x plant"}, "Your journey", "2/2", {Look::done, Look::done},
                 {false, true}, 1, std::nullopt},
        RoadCase{"spacesCount", "Trip", {" ", "x go"}, "Trip", "1/2", {Look::current, Look::done}, {false, false}, 0,
                 QStringLiteral("Next:  ")},
        RoadCase{"noTasks", "Empty", {""}, "Empty", "0/1", {}, {}, 0, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(JourneyStripTest, TickingMovesTheCurrentStop) {
    const Quest quest = walk(QStringLiteral("Garden"), {QStringLiteral("dig"), QStringLiteral("plant")});
    EXPECT_EQ(state().currentStop, 0);
    const WallNote* note = rig.find(quest.noteID);
    rig.notes.toggleChecklistItem(note->id, note->items[0].id);
    EXPECT_EQ(state().currentStop, 1);
    EXPECT_EQ(state().next, QStringLiteral("Next: plant"));
}

}  // namespace
}  // namespace nb::test
