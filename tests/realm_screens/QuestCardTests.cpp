// The quest card: its texts from the quest and its note, the stage clamp, and its controls
// (deadline, reward, hiding, the notes studio, the map, folding) through the stores.

#include "LedgerRig.h"
#include "realm/QuestBuffer.h"
#include "realm/QuestDirector.h"
#include "realm_screens/JourneyStripModel.h"
#include "realm_screens/QuestCard.h"

namespace nb::test {
namespace {

// Checks the quest card as a view of the stores: what it shows for a quest and its note, and what
// its controls write back. Most tests bind a checklist note to a quest, build a QuestCard from the
// shared services and the quest's id, call a control, and then compare the card's state with the
// stores. The deadline and the reward are drafts inside the card, loaded by appear(), and they
// reach the quest only through the card's own calls. The other tests put damaged data, a missing
// note, or the strip and wallpaper beside the card.
class QuestCardTest : public LedgerTest {
protected:
    // Builds a new card for each call, so the state comes from the stores alone and no draft is
    // carried over. It is returned by value because the card is gone afterwards.
    QuestCardState stateOf(const Quest& q) {
        QuestCard card(services, q.id);
        return card.state().current();
    }
    QString placeOf(int scene) const { return QuestDirector::specForScene(scene).name; }
};

// The step line counts done tasks, not positions: in "Move" the open task "pack" stands first in
// the list, but one of two is done, so it reads "Task 2 of 2". With nothing done it names the
// place instead. Items without text drop out of the count, so "Gaps" has three items and shows
// 1/2, while a single space counts as a task. A title of several lines keeps its first line and
// gains an ellipsis.
TEST_F(QuestCardTest, ShowsTitlePlaceProgressAndTheNextTask) {
    const struct {
        const char* title;
        QStringList items;
        const char* shownTitle;
        const char* progress;
        const char* next;  // empty: no journey strip
        const char* step;  // "@" stands for "On " and the place
    } cases[] = {
        {"Groceries", {"x milk", "bread", "eggs"}, "Groceries", "1/3", "Next: bread", "Task 2 of 3"},
        {"", {"a"}, "Untitled quest", "0/1", "Next: a", "@"},
        {"Move\nboxes first", {"pack", "x lift"}, "Move…", "1/2", "Next: pack", "Task 2 of 2"},
        {"Gaps", {"x a", "", "b"}, "Gaps", "1/2", "Next: b", "Task 2 of 2"},
        {"Spaces", {" "}, "Spaces", "0/1", "Next:  ", "@"},
        {"No tasks", {}, "No tasks", "0/0", "", ""},
    };
    for (const auto& c : cases) {
        const QUuid id = list(QString::fromUtf8(c.title), c.items);
        const Quest q = bind(id);
        const QuestCardState st = stateOf(q);
        const QString place = placeOf(st.scene);
        EXPECT_EQ(st.title, QString::fromUtf8(c.shownTitle)) << c.title;
        EXPECT_EQ(st.sceneName, place) << c.title;
        EXPECT_EQ(st.scene, quests.journey(q).scene);
        EXPECT_EQ(st.progress, QString::fromLatin1(c.progress)) << c.title;
        // An empty string begins with the zero character, so this reads whether the row expects a
        // next task. The strip and the map button exclude each other.
        EXPECT_EQ(st.showsStrip, *c.next != 0) << c.title;
        EXPECT_EQ(st.showsMapButton(), *c.next == 0) << c.title;
        EXPECT_EQ(st.nextLine, QString::fromUtf8(c.next)) << c.title;
        const QString step = QString::fromUtf8(c.step);
        EXPECT_EQ(st.stepLine, step == QStringLiteral("@") ? QStringLiteral("On ") + place : step) << c.title;
        quests.retire(q.id, true);  // frees the map for the next case
    }
}

// The card, the journey strip (the realm menu's headline) and the wallpaper name one place and one quest:
// the quest the wallpaper draws on the scene it shows, at the place where its journey stands.
TEST_F(QuestCardTest, CardStripAndWallpaperNameOnePlaceAndOneQuest) {
    make();
    const QUuid first = list(QStringLiteral("Read"), {QStringLiteral("chapter 1"), QStringLiteral("chapter 2")});
    bind(first);
    // The second quest is the one under test on purpose: by order of binding alone the strip would
    // name "Read", so agreement shows that it follows the wallpaper.
    const QUuid last = list(QStringLiteral("Trip"), {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    const Quest q = bind(last);
    scene = quests.journeyScene(q, 0);  // binding put the new quest's map on the wallpaper
    QuestCard card(services, q.id);
    // Reads and writes the rig's scene, so focusing a place in the strip changes the same
    // wallpaper that the buffer checks below look at.
    JourneyStripModel strip({quests, notes, campaigns, hub, [this] { return scene; }}, [this](int s) { scene = s; });

    auto agree = [&](const char* when) {
        const QuestCardState c = card.state().current();
        // The strip is refreshed by hand because the scene is a plain variable whose change it
        // cannot notice; the card is read as it is.
        strip.refresh();
        const JourneyStripState road = strip.state().current();
        EXPECT_EQ(strip.shownQuest()->id, q.id) << when;
        EXPECT_EQ(road.title, QStringLiteral("Trip")) << when;
        EXPECT_EQ(c.sceneName, road.place) << when;
        EXPECT_EQ(c.sceneName, placeOf(quests.journey(q).scene)) << when;
        EXPECT_FALSE(c.sceneName.startsWith(QStringLiteral("On the road"))) << when;
        EXPECT_EQ(quests.questDrawnOn(scene)->id, q.id) << when;  // the wallpaper draws its traveller
        EXPECT_EQ(bufferOn(scene)[questword::mapActive], 1.0f) << when;
    };
    agree("after binding");
    // The tick moves the journey on but leaves the wallpaper where it was, so this round checks a
    // scene that is not yet the traveller's. Only strip.focus() below brings the two together.
    tick(last, 0);
    agree("after a tick");
    ASSERT_TRUE(strip.state().current().next);
    strip.focus(strip.state().current().scene);  // "Next: b" takes the wallpaper to the traveller
    EXPECT_EQ(scene, quests.journey(q).scene);
    agree("after Next:");
    // With one of three tasks done the traveller must have left the start of its road.
    EXPECT_GT(bufferOn(scene)[questword::travelerT], 0.0f);
}

TEST_F(QuestCardTest, TheTaskListHoldsTheItemsWithTextInOrder) {
    const QUuid id = list(QStringLiteral("List"), {QStringLiteral("x a"), QString(), QStringLiteral("b")});
    const QuestCardState st = stateOf(bind(id));
    ASSERT_EQ(st.tasks.size(), 2u);
    EXPECT_EQ(st.tasks[0].text, QStringLiteral("a"));
    EXPECT_EQ(st.tasks[1].text, QStringLiteral("b"));
}

TEST_F(QuestCardTest, WhenTheLastTaskIsDoneTheStripGoesAndTheMapButtonShows) {
    const QUuid id = list(QStringLiteral("List"), {QStringLiteral("a")});
    QuestCard card(services, bind(id).id);
    // The card is built before the tick, so this checks that a living card follows the store. The
    // same call a second time opens the task again.
    tick(id, 0);
    EXPECT_FALSE(card.state().current().showsStrip);
    EXPECT_TRUE(card.state().current().showsMapButton());
    tick(id, 0);
    EXPECT_TRUE(card.state().current().showsStrip);
}

TEST_F(QuestCardTest, AMissingNoteShowsTheQuestsOwnPlaceAndNoTasks) {
    const QUuid id = list(QStringLiteral("Gone"), {QStringLiteral("x a"), QStringLiteral("b")});
    const Quest q = bind(id);
    notes.setNotes({});
    const QuestCardState st = stateOf(q);
    EXPECT_FALSE(st.hasNote);
    EXPECT_EQ(st.title, QuestCard::untitled);
    EXPECT_EQ(st.progress, QStringLiteral("0/0"));
    // Item "a" was done when the note went away, but without a note there is no progress to read,
    // so the card falls back to the place of the quest's first task.
    EXPECT_EQ(st.scene, quests.journeyScene(q, 0));
    EXPECT_TRUE(st.showsMapButton());
    EXPECT_TRUE(st.tasks.empty());
    EXPECT_FALSE(st.showsSetAside());

    QuestCard card(services, q.id);
    // Hiding has no note to act on here; it must neither fail nor create one.
    card.setHiddenOnDesktop(true);
    EXPECT_TRUE(notes.notes().empty());
}

TEST_F(QuestCardTest, AStoredStageOutsideTheCampaignIsClampedToItsStages) {
    const struct {
        // The width matters: cut to 32 bits before clamping, the largest 64-bit value would become
        // -1 and land on stage 0 instead of 11. Clamping therefore has to come before any
        // narrowing.
        std::int64_t stored;
        int stage;
    } cases[] = {{-1, 0}, {-500, 0}, {0, 0}, {11, 11}, {12, 11}, {std::numeric_limits<std::int64_t>::max(), 11}};
    for (const auto& c : cases) {
        const QUuid id = list(QStringLiteral("Stage"), {QStringLiteral("a")});
        std::optional<Quest> q = quests.bindStage(id, 0);
        ASSERT_TRUE(q);
        // A damaged record: the stage as stored, read back at the next launch.
        json::Json stored = json::Json::array();
        // Each quest is copied, so the damaged stage goes into the stored record while the live
        // store keeps its valid one.
        for (Quest x : quests.quests()) {
            if (x.id == q->id) x.stageIndex = c.stored;
            stored.push_back(x.toJson());
        }
        defaults->set(QuestStore::questsKey, json::dump(stored));
        // A second store on the same defaults reads the record just written, as a new launch
        // would. The card below is given this store, not the rig's.
        QuestStore reloaded(*defaults, clock, dates, hub, source, manna, &campaigns);
        QuestLedgerServices onReloaded{notes, reloaded, hub, clock, dates, {}, {}};
        QuestCard card(onReloaded, q->id);
        // Stages lie on consecutive scenes from places.lower on, so the scene shows the clamped
        // index directly: a stored 12 must give places.lower + 11.
        EXPECT_EQ(card.state().current().scene, realmScenes::places.lower + c.stage) << c.stored;
        EXPECT_EQ(card.state().current().sceneName, WizardRealm::stages()[std::size_t(c.stage)].name) << c.stored;
        quests.retire(q->id, true);
    }
}

TEST_F(QuestCardTest, ACardWithoutDeadlineProposesTodayAt2359EvenWhenPast) {
    // Half a minute after the time that will be proposed: the draft is 23:59:00 of the same day,
    // and it is neither moved to tomorrow nor refused when switched on.
    clock.set(test::at(dates, 2024, 3, 4, 23, 59, 30));
    const Quest q = bind(list(QStringLiteral("Late"), {QStringLiteral("a")}));
    QuestCard card(services, q.id);
    card.appear();
    EXPECT_FALSE(card.state().current().deadlineOn);
    EXPECT_EQ(card.state().current().deadlineDraft, test::at(dates, 2024, 3, 4, 23, 59, 0));
    card.setDeadlineOn(true);
    EXPECT_EQ(quest(q.id).deadline, test::at(dates, 2024, 3, 4, 23, 59, 0));
}

TEST_F(QuestCardTest, TheDeadlineToggleClearsAndRestoresThePickedDate) {
    const Quest q = bind(list(QStringLiteral("Trip"), {QStringLiteral("a")}));
    QuestCard card(services, q.id);
    card.appear();
    card.setDeadlineOn(true);
    const Date picked = test::at(dates, 2024, 3, 9, 18, 30);
    card.pickDeadline(picked);
    EXPECT_EQ(quest(q.id).deadline, picked);
    // Switching off clears the quest's deadline but not the card's draft, which is where the date
    // comes from when it is switched on again.
    card.setDeadlineOn(false);
    EXPECT_FALSE(quest(q.id).deadline);
    card.setDeadlineOn(true);
    EXPECT_EQ(quest(q.id).deadline, picked);

    // Midnight at the start of March 10 would make the whole day late, so 23:59 of that day is
    // stored. The draft stays at 00:00, and the two differ until a card loads the stored value.
    card.pickDeadline(test::at(dates, 2024, 3, 10, 0, 0));
    EXPECT_EQ(quest(q.id).deadline, test::at(dates, 2024, 3, 10, 23, 59)) << "a date at 00:00 means the end of that day";
    EXPECT_EQ(card.state().current().deadlineDraft, test::at(dates, 2024, 3, 10, 0, 0)) << "the picker keeps what was picked";

    // A new card has no draft of its own, so appear() takes 23:59 from the quest, and the toggle
    // is on because a deadline is stored.
    QuestCard again(services, q.id);
    again.appear();
    EXPECT_TRUE(again.state().current().deadlineOn);
    EXPECT_EQ(again.state().current().deadlineDraft, test::at(dates, 2024, 3, 10, 23, 59));
}

TEST_F(QuestCardTest, TheRewardIsStoredOnReturnOnly) {
    const Quest q = bind(list(QStringLiteral("Run"), {QStringLiteral("a")}));
    quests.setReward(q.id, QStringLiteral("Cake"));
    QuestCard card(services, q.id);
    card.appear();
    EXPECT_EQ(card.state().current().rewardDraft, QStringLiteral("Cake"));
    card.setRewardDraft(QStringLiteral("Ice cream"));
    EXPECT_EQ(quest(q.id).rewardText, QStringLiteral("Cake")) << "typing stores nothing";
    // Loading again throws away text that was typed but not committed.
    card.appear();
    EXPECT_EQ(card.state().current().rewardDraft, QStringLiteral("Cake")) << "on screen again: the stored reward";
    card.setRewardDraft(QStringLiteral(" Ice cream "));
    card.commitReward();
    EXPECT_EQ(quest(q.id).rewardText, QStringLiteral(" Ice cream ")) << "as typed";
    // An empty draft clears the reward, so the quest holds no value instead of an empty text.
    // Spaces around a text, as above, are kept.
    card.setRewardDraft(QString());
    card.commitReward();
    EXPECT_FALSE(quest(q.id).rewardText);
}

TEST_F(QuestCardTest, HidingSetsTheNoteAsideAndSaves) {
    const QUuid id = list(QStringLiteral("Quiet"), {QStringLiteral("a")});
    QuestCard card(services, bind(id).id);
    card.setHiddenOnDesktop(true);
    EXPECT_TRUE(note(id).hiddenOnDesktop);
    EXPECT_TRUE(card.state().current().showsSetAside());
    // A fresh writer and store on the same defaults see only what was saved, so this fails if the
    // flag was changed in memory alone.
    CustomizationWriter reloadedWriter(*defaults, hub);
    NoteStore reloaded(reloadedWriter, clock);
    EXPECT_TRUE(reloaded.notes().front().hiddenOnDesktop);
    card.setHiddenOnDesktop(false);
    EXPECT_FALSE(card.state().current().showsSetAside());
}

TEST_F(QuestCardTest, EditPostsTheNotesStudioAndTheMapGoesToTheTravellersPlace) {
    const QUuid id = list(QStringLiteral("Walk"), {QStringLiteral("x a"), QStringLiteral("b")});
    const Quest q = bind(id);
    HubRecorder posts(hub, notify::openNotesStudio);
    QuestCard card(services, q.id);
    card.editNote();
    ASSERT_EQ(posts.posts().size(), 1u);
    // An invalid variant means that nothing was sent along, which is stricter than an empty text.
    EXPECT_FALSE(posts.posts().front().second.isValid()) << "no object";
    card.showMap();
    // Item "a" is ticked, so the map must open where the journey now stands, which the quest store
    // works out from the ticks.
    EXPECT_EQ(focused, std::vector<int>{quests.journey(q).scene});
}

TEST_F(QuestCardTest, OnlyFoldItAwayRetiresAndOnlyOnce) {
    const QUuid id = list(QStringLiteral("Fold"), {QStringLiteral("a")});
    const Quest q = bind(id);
    QuestCard card(services, q.id);
    // Folding needs askFold() first, which sets confirmRetire; without that question the call does
    // nothing. keepWalking() leaves the quest as it was, so the test asks again before the fold
    // that counts.
    card.foldAway();
    EXPECT_FALSE(quest(q.id).retired) << "no question was asked";
    card.askFold();
    EXPECT_TRUE(card.state().current().confirmRetire);
    card.keepWalking();
    EXPECT_FALSE(quest(q.id).retired);
    card.askFold();
    HubRecorder posts(hub, notify::questsChanged);
    card.foldAway();
    EXPECT_TRUE(quest(q.id).retired);
    EXPECT_TRUE(quest(q.id).userFolded);
    // The count is taken after the first fold and compared after the second: an unchanged number
    // shows that the second call did not reach the store's change notice.
    const std::size_t once = posts.posts().size();
    card.foldAway();
    EXPECT_EQ(posts.posts().size(), once) << "a second click retires nothing more";
    EXPECT_EQ(note(id).text, QStringLiteral("Fold")) << "the note is kept";
}

}  // namespace
}  // namespace nb::test
