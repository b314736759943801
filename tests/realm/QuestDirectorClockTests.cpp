// The quest director's clock: hooks before wiring, banners held while the realm is hidden, the
// greetings, the journey motion and the seen days.

#include "DirectorFixture.h"

#include "realm/RealmMaps.h"

#include <cmath>

namespace nb {
namespace {

using test::DirectorTest;

// Unlike the fixture tests, this one builds the director straight from its services and assigns no
// hook before start. Binding a list, a note update, a tick and ten seconds of clock must therefore
// all get through with the callbacks unset, while pay and seen days go on working.
TEST(QuestDirectorHooks, BeforeWiringTheDirectorIsHarmless) {
    test::DirectorRig rig;
    rig.manna.setCredit(&rig.campaigns);
    QuestDirector director(QuestDirector::Services{*rig.defaults, rig.clock, rig.dates, rig.hub, rig.queue, rig.notes,
                                                   rig.quests, rig.manna, rig.campaigns, rig.sounds});
    director.start();
    const QUuid list = rig.addList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("b")});
    rig.quests.bind(list);
    // Hands the store its own contents back, so whatever reacts to a note update meets one with no
    // difference in it.
    rig.notes.setNotes(rig.notes.notes());
    rig.tick(list, 0);
    rig.run(10);
    EXPECT_EQ(rig.manna.ledger().lifetime, 12) << "ticks are still paid";
    EXPECT_EQ(rig.manna.seenDayKeys().size(), 1u) << "the realm counts as visible before wiring";
}

// The second start must not add a second timer: with two running, the first second would already
// give two builds instead of one. The count then goes 1, plus 3 more seconds, to 4.
TEST_F(DirectorTest, StartIsOnceAndTheClockRunsEverySecond) {
    start();
    start();
    scene = realmScenes::maps.lower + 1;
    run(1);
    EXPECT_EQ(screenA.bufferSets, 1);
    run(3);
    EXPECT_EQ(screenA.bufferSets, 4) << "one build a tick while a realm scene shows";
    scene = 40;
    const int before = screenA.bufferSets;
    run(5);
    EXPECT_EQ(screenA.bufferSets, before) << "no builds off the realm";
    // A direct refresh obeys the same scene check as the clock, so calling it off the realm leaves
    // the screens as they were.
    director->refreshBuffers();
    EXPECT_EQ(screenA.bufferSets, before) << "scene 40 changes nothing";
}

// The line the director speaks when the note's quest folds because it became a plain note.
QString foldLine(const QString& title) {
    // The title is joined in rather than passed through arg(), so a title that itself holds a
    // percent marker comes out unchanged. The rest must match the director's wording character for
    // character, curly quotes included.
    return QStringLiteral("“") + title +
           QStringLiteral("” is a plain note again, so I've folded its map. The words are all still yours.");
}

TEST_F(DirectorTest, TheFourthHiddenBannerDropsTheOldestAndTheRestComeOnePerSecond) {
    std::vector<QUuid> lists;
    for (int i = 1; i <= 4; ++i) {
        lists.push_back(addList(QStringLiteral("line %1").arg(i), {QStringLiteral("task")}));
        bind(lists.back());
    }
    start();
    visible = false;
    for (const QUuid& list : lists) makePlain(list);
    run(2);
    EXPECT_TRUE(spoken.empty());

    visible = true;
    run(1);
    EXPECT_EQ(texts(), QStringList{foldLine(QStringLiteral("line 2"))});
    run(2);
    EXPECT_EQ(texts(), (QStringList{foldLine(QStringLiteral("line 2")), foldLine(QStringLiteral("line 3")),
                                    foldLine(QStringLiteral("line 4"))}));
    run(3);
    EXPECT_EQ(spoken.size(), 3u);
}

// One absence: how many days ago the realm was last seen, how many unfinished overdue quests were
// left, and the exact greeting expected. The overdue number excludes the finished and the empty
// quest that the test adds to every row.
struct ReturnRow {
    const char* name;
    int daysAway;
    int overdue;
    QString text;  // empty: no greeting
};

class ReturnGreeting : public DirectorTest, public ::testing::WithParamInterface<ReturnRow> {};

// Whether a greeting comes and what it says depend on state laid down before the first visible
// tick: the last seen day, the overdue quests, and a line already waiting in the queue. A greeting
// replaces that line; without one, the line is spoken as usual.
TEST_P(ReturnGreeting, ComesOnceAfterTwoDaysAndDropsTheQueue) {
    const ReturnRow row = GetParam();
    manna.noteSeenToday(clock.now() - double(row.daysAway) * 86400);
    // The "x " prefix makes an item that is already ticked, so each of these lists is begun but
    // still has one open task. With a deadline an hour ago, it counts as a road left behind.
    for (int i = 0; i < row.overdue; ++i) {
        const Quest q = bind(addList(QStringLiteral("late %1").arg(i), {QStringLiteral("x done"), QStringLiteral("open")}));
        quests.setDeadline(q.id, clock.now() - 3600);
    }
    // Overdue but finished, or without tasks: not roads left behind.
    const Quest done = bind(addList(QStringLiteral("done"), {QStringLiteral("x a"), QStringLiteral("b")}));
    quests.setDeadline(done.id, clock.now() - 3600);
    // The notes are copied, changed and written back as a whole. all.back() is the "done" list
    // because it was the last one added, so adding another list before this step would tick the
    // wrong note.
    std::vector<WallNote> all = notes.notes();
    all.back().items[1].done = true;
    notes.setNotes(all);
    const Quest empty = bind(addList(QStringLiteral("empty"), {}));
    quests.setDeadline(empty.id, clock.now() - 3600);

    const QUuid folded = addList(QStringLiteral("queued"), {QStringLiteral("task")});
    bind(folded);

    // The order matters: the realm is hidden before the fold, so the line is queued instead of
    // spoken, and shown again before the clock runs, so the first tick has to choose between the
    // greeting and the queue.
    visible = false;
    start();
    makePlain(folded);  // its line waits for the realm
    visible = true;
    run(1);

    if (row.text.isEmpty()) {
        EXPECT_EQ(texts(), QStringList{foldLine(QStringLiteral("queued"))});
        return;
    }
    EXPECT_EQ(texts(), QStringList{row.text}) << "the queued banner is dropped";
    run(3);
    EXPECT_EQ(spoken.size(), 1u) << "once; and no rain for 20 s after it";
}

// One day away is below the two-day limit and gives no greeting. With no unfinished overdue quest
// the quiet text is used, one gives the singular wording, and three put the number into the plural
// one.
INSTANTIATE_TEST_SUITE_P(
    Clock, ReturnGreeting,
    ::testing::Values(
        ReturnRow{"OneDay", 1, 0, QString()},
        ReturnRow{"Quiet", 2, 0, QStringLiteral("You were away; the realm kept. Everything is where you left it.")},
        ReturnRow{"OneRoad", 3, 1,
                  QStringLiteral("The storm passed while you were away. One road is still where you left it — nothing "
                                 "was lost.")},
        ReturnRow{"ThreeRoads", 5, 3,
                  QStringLiteral("The storm passed while you were away. 3 roads are still where you left them — "
                                 "nothing was lost.")}),
    [](const auto& info) { return std::string(info.param.name); });

// The same first tick both greets and marks today as seen. The absence has to be measured before
// that mark: afterwards daysSinceLastSeen is 0, as the last line shows, and nine days away would
// look like none.
TEST_F(DirectorTest, ALongAbsenceIsSeenWholeThoughTodayIsMarkedASecondLater) {
    manna.noteSeenToday(clock.now() - 9 * 86400.0);
    start();
    run(1);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("You were away; the realm kept. Everything is where you left it.")});
    EXPECT_EQ(manna.daysSinceLastSeen(clock.now()), 0);
}

// Three hidden seconds leave no seen day, so a desktop covered all day still counts as an absence
// later. The first visible second adds exactly one key, the one for the current day.
TEST_F(DirectorTest, ADayIsSeenOnlyWithTheRealmInView) {
    visible = false;
    start();
    run(3);
    EXPECT_TRUE(manna.seenDayKeys().isEmpty());
    visible = true;
    run(1);
    EXPECT_EQ(manna.seenDayKeys(), QStringList{dates.dayKey(clock.now())});
}

// The introduction has two lines some seconds apart, and each needs the realm in view. The Wizard
// Realm scene does not set it off; the first map scene does within a second. The second line falls
// due during the 13 hidden seconds and is spoken on the next visible tick, with the button that
// opens the guide.
TEST_F(DirectorTest, TheIntroductionComesOnceOnTheWakelands) {
    introGiven = false;
    scene = realmScenes::places.lower;
    start();
    run(2);
    EXPECT_TRUE(spoken.empty()) << "not on the Wizard Realm";

    scene = realmScenes::maps.lower;
    run(1);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("I am the Zizadoruv. Every road in this realm was somebody's list — "
                                                  "walked, or waiting.")});
    visible = false;
    run(13);
    EXPECT_EQ(spoken.size(), 1u) << "the second line waits for the realm";
    visible = true;
    run(1);
    EXPECT_EQ(last().text, QStringLiteral("Make a list. Give it a deadline, and tell me what you get when it's done. I "
                                          "will draw you a map."));
    last().press(QStringLiteral("Begin my first quest"));
    EXPECT_EQ(gateOpened, std::vector<QString>{QStringLiteral("guide")});

    // Once per user, ever.
    make();
    // The new director starts on the same visible map scene, and 20 seconds are more than both
    // lines needed before, so silence means that neither is repeated.
    start();
    spoken.clear();
    run(20);
    EXPECT_TRUE(spoken.empty());
}

// The invitation is decided when it is about to be spoken, not when it is scheduled. The quest is
// bound during the hidden wait, after the first line, and that is enough to cancel the second.
TEST_F(DirectorTest, NoFirstQuestInvitationOnceAQuestIsWritten) {
    introGiven = false;
    scene = realmScenes::maps.lower;
    start();
    run(1);
    ASSERT_EQ(spoken.size(), 1u);
    visible = false;  // the guide is open
    run(13);
    bind(addList(QStringLiteral("Walk 5k without stopping"), {QStringLiteral("Put the kit by the door")}));
    visible = true;
    run(3);
    EXPECT_EQ(spoken.size(), 1u) << texts().join(QLatin1Char('|')).toStdString();
}

struct MinesRow {
    const char* name;
    std::optional<std::int64_t> campaign;
    bool completed;
    bool startLine;
};

class MinesGreeting : public DirectorTest, public ::testing::WithParamInterface<MinesRow> {};

// Tolliver has two lines for the mines, and the campaign state picks one. The campaign is set up
// before the first tick because the greeting is chosen there; a later change would not alter what
// was already said.
TEST_P(MinesGreeting, TolliverGreetsByCampaign) {
    const MinesRow row = GetParam();
    if (row.campaign) {
        campaigns.startCampaign(0, *row.campaign, {}, {}, {});
        if (row.completed) campaigns.completeCampaign(QStringLiteral("done"));
    }
    scene = realmScenes::mines;
    start();
    run(1);
    ASSERT_EQ(spoken.size(), 1u);
    const MapPrompts& lines = WizardRealm::stages()[13].prompts;
    EXPECT_EQ(spoken[0].speaker, QStringLiteral("Tolliver"));
    EXPECT_TRUE(spoken[0].viaShowBannerAs) << "another speaker than the Zizadoruv";
    EXPECT_EQ(spoken[0].text, row.startLine ? lines.start : lines.mid);
}

// The start line needs campaign 3 and needs it unfinished. Campaigns 1 and 2, no campaign at all,
// and a completed campaign 3 all get the mid line.
INSTANTIATE_TEST_SUITE_P(Clock, MinesGreeting,
                         ::testing::Values(MinesRow{"Third", 3, false, true}, MinesRow{"First", 1, false, false},
                                           MinesRow{"Second", 2, false, false}, MinesRow{"None", std::nullopt, false, false},
                                           MinesRow{"ThirdCompleted", 3, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An arrival is judged against the last realm scene, not the last scene of any kind. Valley, 40,
// valley is still the same stay, so the count remains 1; valley, another realm scene, valley is a
// new arrival and makes it 2.
TEST_F(DirectorTest, TheValleyGreetsOnEachArrivalThroughAnotherRealmScene) {
    const QString line = WizardRealm::stages()[14].prompts.start;
    scene = realmScenes::valley;
    start();
    run(2);
    EXPECT_EQ(texts(), QStringList{line});
    EXPECT_FALSE(spoken[0].viaShowBannerAs) << "the Zizadoruv speaks through its own hook";
    scene = 40;
    run(1);
    scene = realmScenes::valley;
    run(1);
    EXPECT_EQ(spoken.size(), 1u) << "a non-realm scene in between does not greet again";
    scene = realmScenes::places.lower;
    run(1);
    scene = realmScenes::valley;
    run(1);
    EXPECT_EQ(spoken.size(), 2u);

    // A hidden desktop delays the greeting to a later tick.
    scene = realmScenes::places.lower;
    // The clock must tick once on the other realm scene, or the director would not notice the
    // departure and the return would not count as an arrival.
    run(1);
    visible = false;
    scene = realmScenes::valley;
    run(2);
    EXPECT_EQ(spoken.size(), 2u);
    visible = true;
    run(1);
    EXPECT_EQ(spoken.size(), 3u);
}

// The return greeting falls on second 1. Second 19 is 18 seconds later and still silent; by second
// 21 the 20 seconds are over and the valley line comes. It is held back, not lost, although the
// arrival was long before.
TEST_F(DirectorTest, NoPlaceGreetingForTwentySecondsAfterTheReturnGreeting) {
    manna.noteSeenToday(clock.now() - 4 * 86400.0);
    start();
    run(1);
    ASSERT_EQ(texts(), QStringList{QStringLiteral("You were away; the realm kept. Everything is where you left it.")});
    scene = realmScenes::valley;
    run(18);
    EXPECT_EQ(spoken.size(), 1u);
    run(2);
    EXPECT_EQ(spoken.size(), 2u);
    EXPECT_EQ(last().text, WizardRealm::stages()[14].prompts.start);
}

// Motion follows what is going on: slow by default, full while a time-box runs or a task has just
// been celebrated. Each change is checked after one tick, and three ticks at the same speed must
// cost a single write per screen.
TEST_F(DirectorTest, TheJourneyWalksSlowlyWithoutATimeBox) {
    const QUuid list = addList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("b")});
    bind(list);
    scene = realmScenes::maps.lower;
    start();
    run(3);
    EXPECT_EQ(screenA.motion, QuestDirector::slowJourney);
    EXPECT_EQ(screenB.motion, QuestDirector::slowJourney);
    EXPECT_EQ(screenA.motionWrites, 1) << "written only where it changes";

    quests.startTimer(list, item(list, 0));
    run(1);
    EXPECT_EQ(screenA.motion, QuestDirector::fullJourney);
    quests.stopTimer(item(list, 0));
    run(1);
    EXPECT_EQ(screenA.motion, QuestDirector::slowJourney);

    tick(list, 0);  // a celebration walks at full speed too
    run(1);
    EXPECT_EQ(screenA.motion, QuestDirector::fullJourney);
}

TEST_F(DirectorTest, NotesReloadWhenTheSceneChangesWhileQuestsAreActive) {
    start();
    scene = realmScenes::maps.lower;
    run(2);
    EXPECT_EQ(reloads, 0) << "no active quest";
    bind(addList(QStringLiteral("list"), {QStringLiteral("a")}));
    // Binding may itself reload the notes, so the count is taken afterwards. Only the scene change
    // can then account for the one extra reload, and the two quiet seconds add none.
    const int afterBind = reloads;
    scene = realmScenes::maps.lower + 1;
    run(1);
    EXPECT_EQ(reloads, afterBind + 1);
    run(2);
    EXPECT_EQ(reloads, afterBind + 1);
}

// The gate binds a new list on the map the realm was entered on: the scene does not change, yet
// the note must leave the wallpaper at once, and come back when its quest is folded.
TEST_F(DirectorTest, NotesReloadWhenAQuestIsBoundOrFoldedOnTheDisplayedScene) {
    start();
    scene = realmScenes::maps.lower;
    run(2);
    // No tick runs between this bind and the reload check, so the reload must come from the quest
    // change itself and not from the next second of the clock. The retire below is checked in the
    // same way.
    const Quest q = bind(addList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("b")}));
    ASSERT_EQ(q.mapIndex, 0);
    EXPECT_EQ(reloads, 1) << "bound on the displayed map";
    quests.setDeadline(q.id, clock.now() + 3600);
    quests.setReward(q.id, QStringLiteral("cake"));
    run(2);
    EXPECT_EQ(reloads, 1) << "a deadline or reward does not move the note";
    quests.retire(q.id, true);
    EXPECT_EQ(reloads, 2) << "folded: the note shows again";
}

// The stores outlive the director here and go on sending changes. The tick would normally pay
// manna, so a lifetime of 0 shows that no observer was left behind, and 40 seconds give leftover
// timers time to fire.
TEST_F(DirectorTest, TheDirectorGoingAwayStopsItsTimersAndObservers) {
    const QUuid list = addList(QStringLiteral("list"), {QStringLiteral("a"), QStringLiteral("b")});
    bind(list);
    start();
    director.reset();
    tick(list, 0);
    run(40);
    EXPECT_EQ(manna.ledger().lifetime, 0);
    EXPECT_TRUE(spoken.empty());
}

}  // namespace
}  // namespace nb
