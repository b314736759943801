// The gate screens that are columns of rows: their texts from the stores, and what their doors do.

#include "GateRig.h"

#include "realm/RealmMaps.h"
#include "realm_gate/GateRowScreens.h"
#include "scenes/catalogue/SceneNumbers.h"

using namespace Qt::StringLiterals;

namespace nb {
namespace {

// Runs the row-based gate screens against real stores and checks both the rows they produce and
// the effects of their doors. A test puts records into the campaign, note or quest store, builds a
// screen from gate(), reads its current rows and calls a row's act. The effects then show in the
// stores, in the model's route and flags, or in the banner, focused and closes recorders of the
// rig. Those recorders add up within one test, so a test that acts repeatedly has to clear them or
// expect the sum.
class GateScreens : public ::testing::Test, public test::GateRig {};

// Keeps only the door rows, in screen order, so a test can compare the choices offered without
// fixing the spoken lines, dividers and subtitles around them.
QStringList doorTitles(const GateRows& rows) {
    QStringList out;
    for (const GateRow& r : rows)
        if (r.kind == GateRow::Kind::door) out << r.text;
    return out;
}

// Indexes the stage table directly with no clamping, so callers pass the already clamped index, 0
// to 11, and not the stored one.
QString stage(int s) { return WizardRealm::stages()[std::size_t(s)].name; }

// --- Saved games ---

TEST_F(GateScreens, SavedGamesListTheArchiveNewestFirstWithClampedStagesAndCharacters) {
    struct Case {
        std::int64_t number;
        int storedStage;
        std::int64_t character;
        bool finished;
        QString title;
        QString subtitle;
    };
    // Stored stage 15 clamps to index 11 and reads as stage 12 of 12, since the text counts from
    // one; -3 clamps to index 0. Characters clamp too: 7 gives The Young Wizard and -2 gives The
    // Traveler. A finished record drops the stage number from its subtitle but keeps the stage
    // name in its title.
    const std::vector<Case> cases = {
        {2, 4, 0, false, u"The Traveler — "_s + stage(4), u"Campaign 2, stage 5 of 12. Waiting exactly where you left it."_s},
        {3, 15, 1, false, u"The Young Wizard — "_s + stage(11), u"Campaign 3, stage 12 of 12. Waiting exactly where you left it."_s},
        {4, -3, 7, true, u"The Young Wizard — "_s + stage(0), u"Campaign 4, finished. Walk it again from where it ended."_s},
        {5, 2, -2, false, u"The Traveler — "_s + stage(2), u"Campaign 5, stage 3 of 12. Waiting exactly where you left it."_s},
    };
    std::vector<SavedCampaign> archive;
    for (const Case& c : cases) archive.push_back(campaign(c.number, c.storedStage, c.character, c.finished));
    campaigns.replaceState(std::nullopt, archive);

    const GateRows rows = savedGamesRows(gate());
    // The two extra rows are the divider and the heading, which come before the saved games.
    ASSERT_EQ(rows.size(), cases.size() + 2);
    EXPECT_EQ(test::describe({rows[0], rows[1]}), (QStringList{u"divider"_s, u"label*:SAVED GAMES"_s}));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // With four cases, i = 0 reads cases[3], which is campaign 5, and i = 3 reads campaign 2.
        const Case& c = cases[cases.size() - 1 - i];  // the archive's end comes first
        EXPECT_EQ(rows[i + 2].text, c.title) << i;
        EXPECT_EQ(rows[i + 2].subtitle, c.subtitle) << i;
        EXPECT_FALSE(rows[i + 2].emphasis);
    }
}

TEST_F(GateScreens, ResumingASavedGameMakesItCurrentArchivesTheRunningOneAndTakesTheWallpaperThere) {
    // Stage 14 lies past the last one, so the banner and the focused scene below must both use
    // index 11.
    const SavedCampaign put = campaign(2, 14);
    const SavedCampaign running = campaign(3, 1);
    campaigns.replaceState(running, {put});

    // The archive holds one record, so the last row is the door of that saved game.
    savedGamesRows(gate()).back().act();

    ASSERT_TRUE(campaigns.current());
    EXPECT_EQ(campaigns.current()->id, put.id);
    ASSERT_EQ(campaigns.archived().size(), 1u);
    EXPECT_EQ(campaigns.archived().back().id, running.id);
    EXPECT_EQ(banner, QStringList{u"Back to "_s + stage(11) + u". Nothing moved while you were gone."_s});
    EXPECT_EQ(focused, std::vector<int>{realmScenes::places.lower + 11});
    EXPECT_EQ(closes, 1);
    // The one that was running is now the newest saved game.
    EXPECT_EQ(savedGamesRows(gate())[2].subtitle, u"Campaign 3, stage 2 of 12. Waiting exactly where you left it."_s);
}

// --- Intro ---

TEST_F(GateScreens, IntroWithAnEmptyArchiveGoesFromTheThirdDoorToTheGuideDoor) {
    IntroScreen intro(gate());
    const QStringList rows = test::describe(intro.state().current());
    ASSERT_EQ(rows.size(), 10);
    EXPECT_TRUE(rows[0].startsWith(u"wiz:I am the Zizadoruv."_s));
    EXPECT_EQ(rows[1], u"picker"_s);
    EXPECT_TRUE(rows[3].startsWith(u"door*:Walk a list you've written / "_s));
    EXPECT_TRUE(rows[5].startsWith(u"door:The long horizon / "_s));
    EXPECT_EQ(rows[6], u"divider"_s);
    EXPECT_TRUE(rows[7].startsWith(u"door:Ask the Zizadoruv to guide me / "_s));
    EXPECT_EQ(rows[8], u"divider*"_s);
    EXPECT_EQ(rows[9], u"closing:Take any door. The gate stays open; the road remembers."_s);

    // The screen was built while the archive was empty; its rows must still pick up a record
    // stored afterwards.
    campaigns.replaceState(std::nullopt, {campaign(1, 0)});
    EXPECT_TRUE(test::describe(intro.state().current()).contains(u"label*:SAVED GAMES"_s));
}

TEST_F(GateScreens, IntroDoorsSetTheRouteAndClearWhatTheNextScreenMustNotInherit) {
    IntroScreen intro(gate());
    const GateRows rows = intro.state().current();
    struct Case {
        QString door;
        GateRoute route;
    };
    for (const Case& c : {Case{u"Walk a list you've written"_s, GateRoute::bindExisting},
                          Case{u"Begin a new quest"_s, GateRoute::newQuest},
                          Case{u"The long horizon"_s, GateRoute::campaign},
                          Case{u"Ask the Zizadoruv to guide me"_s, GateRoute::guide}}) {
        // Both values are set again before each door, so a cleared one can only be the work of the
        // door just used.
        model.setPendingStage(4);
        model.setGuideShouldOffer(true);
        test::rowTitled(rows, c.door).act();
        EXPECT_EQ(model.route(), c.route) << c.door.toStdString();
        if (c.route == GateRoute::newQuest) {
            EXPECT_FALSE(model.pendingStage());
        }
        if (c.route == GateRoute::guide) {
            EXPECT_FALSE(model.guideShouldOffer());
        }
    }
}

// --- Campaign status ---

TEST_F(GateScreens, StatusWithoutACampaignOffersOnlyTheReadingAndTheSavedGames) {
    CampaignStatusScreen status(gate());
    EXPECT_EQ(test::describe(status.state().current()),
              (QStringList{u"wiz:No campaign yet — the three doors are still open."_s,
                           u"door:Ask for a reading / Where your time has actually gone, drawn only from what's written in this app."_s}));
}

TEST_F(GateScreens, StatusOfAFinishedCampaignRestsInTheValleyOrGoesOn) {
    // The finished campaign sits in the current slot, not in the archive; that is what brings up
    // these doors in place of the ones for a run in progress.
    campaigns.replaceState(campaign(1, 11, 0, true), {});
    CampaignStatusScreen status(gate());
    const GateRows rows = status.state().current();
    EXPECT_EQ(doorTitles(rows), (QStringList{u"Rest in Palisade Valley"_s, u"Take the Long Road"_s, u"Read the summary"_s,
                                             u"Ask for a reading"_s}));
    EXPECT_TRUE(test::rowTitled(rows, u"Rest in Palisade Valley"_s).emphasis);
    // Resting focuses the valley scene itself, not a scene counted up from the stored stage.
    test::rowTitled(rows, u"Rest in Palisade Valley"_s).act();
    EXPECT_EQ(focused, std::vector<int>{realmScenes::valley});
    EXPECT_EQ(closes, 1);
    // The rows were taken before the first act and still work, because their actions reach the
    // live model.
    test::rowTitled(rows, u"Read the summary"_s).act();
    EXPECT_EQ(model.route(), GateRoute::summary);
}

TEST_F(GateScreens, StatusOfARunningCampaignSpeaksOfItsClampedStageAndTheLine) {
    struct Case {
        int storedStage;
        int shownStage;
        QString task;
    };
    // Index 16 shows as 11, giving "Stage 12 of 12", and -1 shows as 0, giving "Stage 1 of 12".
    // The empty task text in two of the cases checks that the line about the task is left out
    // instead of quoting nothing.
    for (const Case& c : {Case{0, 0, {}}, Case{16, 11, u"Write the intro"_s}, Case{-1, 0, {}}}) {
        SavedCampaign run = campaign(1, c.storedStage);
        run.checkpoint.taskText = c.task;
        campaigns.replaceState(run, {});
        CampaignStatusScreen status(gate());
        const GateRows rows = status.state().current();
        const QStringList lines = test::describe(rows);
        EXPECT_EQ(lines.contains(u"wiz:When you set this down you were on “Write the intro.”"_s), !c.task.isEmpty());
        const QString statusLine = u"wiz:You stand at "_s + stage(c.shownStage) + u". The braziers hold "_s;
        // Counts matches instead of testing for presence, so a status line shown twice fails as
        // well.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [&](const QString& l) { return l.startsWith(statusLine); }), 1)
            << lines.join(u'\n').toStdString();
        const GateRow& resume = test::rowTitled(rows, u"Resume — "_s + stage(c.shownStage));
        EXPECT_EQ(resume.subtitle, u"Stage "_s + QString::number(c.shownStage + 1) + u" of 12. Back to the exact spot."_s);
        // The recorder outlives the loop's turns; without the clear, the second turn would also
        // see the first one's scene.
        focused.clear();
        resume.act();
        EXPECT_EQ(focused, std::vector<int>{realmScenes::places.lower + c.shownStage});
    }
}

TEST_F(GateScreens, StatusLineBurnsGoldOnlyWhenTheLineIsReached) {
    SavedCampaign run = campaign(1, 2);
    run.stageThresholdPct = 1.0;
    campaigns.replaceState(run, {});
    CampaignStatusScreen status(gate());
    // Reads the rows afresh on each call, so it follows changes in the store. Without a status row
    // it gives an empty string, which fails the endsWith checks.
    auto statusLine = [&] {
        for (const QString& l : test::describe(status.state().current()))
            if (l.startsWith(u"wiz:You stand at"_s)) return l;
        return QString();
    };
    // The expected number is taken from the store, so the test doesn't depend on how the threshold
    // is worked out.
    const auto line = campaigns.gateStatus(clock.now(), 1);
    ASSERT_TRUE(line);
    EXPECT_TRUE(statusLine().endsWith(u"the line is "_s + QString::number(line->threshold) + u"."_s)) << statusLine().toStdString();
    // Earning exactly the threshold is enough: the line counts as reached at equality, not only
    // beyond it.
    campaigns.recordMannaEarned(line->threshold);
    EXPECT_TRUE(statusLine().endsWith(u"the line is "_s + QString::number(line->threshold) + u" — burning gold."_s))
        << statusLine().toStdString();
}

TEST_F(GateScreens, BindThisStagesListShowsUntilTheStageHasAQuestAndSetsThePendingStage) {
    campaigns.replaceState(campaign(1, 3), {});
    CampaignStatusScreen status(gate());
    ASSERT_TRUE(doorTitles(status.state().current()).contains(u"Bind this stage's list"_s));
    test::rowTitled(status.state().current(), u"Bind this stage's list"_s).act();
    EXPECT_EQ(model.pendingStage(), 3);
    EXPECT_EQ(model.route(), GateRoute::newQuest);

    // Binding a list to stage 3 in the quest store, without going through a screen, is enough to
    // take the door away.
    const QUuid list = addList(u"Leg three"_s, {u"pack"_s});
    ASSERT_TRUE(quests.bindStage(list, 3));
    EXPECT_FALSE(doorTitles(status.state().current()).contains(u"Bind this stage's list"_s));

    // Stage 7 differs from the campaign's own stage 3, which shows that this door neither clears
    // the pending stage nor overwrites it with the current one.
    model.setPendingStage(7);
    test::rowTitled(status.state().current(), u"Walk a list"_s).act();
    EXPECT_EQ(model.pendingStage(), 7);
    EXPECT_EQ(model.route(), GateRoute::bindExisting);
}

// --- Bind a written list ---

TEST_F(GateScreens, BindOffersUnwalkedChecklistsWithTheirCounts) {
    // An item starting with "x " is a ticked one, so this list counts 3 tasks and 1 done. In the
    // third list the ticked item has no text: it still counts as a task, but not as done. A title
    // of two spaces is shown as it is, and only an empty one becomes "Untitled list".
    const QUuid untitled = addList({}, {u"a"_s, u"x b"_s, u"c"_s});
    const QUuid one = addList(u"  "_s, {u"only"_s});
    const QUuid emptyTicked = addList(u"Empty"_s, {u"first"_s, u"x "_s});
    const QUuid walked = addList(u"Walked"_s, {u"go"_s});
    bind(walked);
    // Adds two notes that must not be offered, a checklist already marked automated and a note
    // that isn't a checklist. The list is copied, extended and set back whole, so the notes made
    // above stay in place.
    std::vector<WallNote> all = notes.notes();
    WallNote shelved;
    shelved.isChecklist = true;
    shelved.systemKind = noteKind::automated;
    WallNote plain;
    plain.text = u"plain"_s;
    all.push_back(shelved);
    all.push_back(plain);
    notes.setNotes(all);

    BindListScreen screen(gate());
    EXPECT_EQ(test::describe(screen.state().current()),
              (QStringList{u"wiz:These are written and waiting. Choose one and I'll draw its map."_s,
                           u"door:Untitled list / 3 tasks · 1 done"_s, u"door:   / 1 task · 0 done"_s,
                           u"door:Empty / 2 tasks · 0 done"_s}));
    // Row 0 is the spoken line, so the first door is row 1. Its key holds the note's id without
    // braces, which identifies the list even when titles repeat.
    EXPECT_EQ(screen.state().current()[1].key, untitled.toString(QUuid::WithoutBraces));
    (void)one;
    (void)emptyTicked;
}

TEST_F(GateScreens, BindWithNothingToOfferSendsTheUserToTheBuilder) {
    BindListScreen screen(gate());
    const GateRows rows = screen.state().current();
    EXPECT_EQ(doorTitles(rows), QStringList{u"Fill one in by hand"_s});
    // A pending stage left from elsewhere must be dropped here, or the builder would start bound
    // to stage 2.
    model.setPendingStage(2);
    rows.back().act();
    EXPECT_FALSE(model.pendingStage());
    EXPECT_EQ(model.route(), GateRoute::newQuest);
}

TEST_F(GateScreens, BindingAListGreetsItsMapFocusesItAndClosesTheGate) {
    // A running campaign is needed for the side quest check below, as the bind is recorded on the
    // current campaign.
    campaigns.replaceState(campaign(1, 2), {});
    const QUuid list = addList(u"Garden"_s, {u"dig"_s, u"plant"_s});
    BindListScreen screen(gate());
    screen.bind(list);

    const std::optional<Quest> q = quests.questForNote(list);
    ASSERT_TRUE(q);
    ASSERT_TRUE(campaigns.current()->sideQuest);
    EXPECT_EQ(campaigns.current()->sideQuest->noteID, list);
    EXPECT_EQ(banner, QStringList{Wakelands::maps()[std::size_t(q->mapIndex)].prompts.start});
    EXPECT_EQ(focused, std::vector<int>{realmScenes::maps.lower + int(q->mapIndex)});
    EXPECT_EQ(closes, 1);
    // The two rows left are those of the empty state, the last being the door to the builder.
    EXPECT_EQ(screen.state().current().size(), 2u) << "the bound list is no longer offered";
}

TEST_F(GateScreens, ARefusedBindSaysWhyAndLeavesTheGateOpen) {
    // The third item is blank and unticked, yet the list still counts as fully ticked: a task
    // without text is no road left to walk.
    const QUuid ticked = addList(u"Done already"_s, {u"x a"_s, u"x b"_s, {}});
    BindListScreen screen(gate());
    screen.bind(ticked);
    EXPECT_EQ(banner, QStringList{u"Every task on “Done already” is already ticked — there's no road left to walk."_s});

    // Thirteen walked lists take up every map, so the next bind is refused for want of a free one,
    // although its list has an open task.
    for (int i = 0; i < 13; ++i) bind(addList(u"L"_s + QString::number(i), {u"t"_s}));
    const QUuid more = addList(u"More"_s, {u"t"_s});
    banner.clear();
    screen.bind(more);
    EXPECT_EQ(banner, QStringList{u"Every road in the realm is walked at once. Finish one and I'll draw the next."_s});
    // Covers both refusals above: neither closed the gate or moved the wallpaper.
    EXPECT_EQ(closes, 0);
    EXPECT_TRUE(focused.empty());
    EXPECT_FALSE(quests.questForNote(more));
}

// --- Reading ---

TEST_F(GateScreens, ReadingWithEyesClosedShowsOneLineThenThePrivacyLineAndTheGuideDoor) {
    // With both sources switched off, the reading shrinks to a single spoken line, which gives the
    // exact count of five rows.
    defaults->set(Oracle::readsHistoryKey, false);
    defaults->set(Oracle::readsNotesKey, false);
    ReadingScreen reading(gate());
    const QStringList rows = test::describe(reading.state().current());
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], u"label*:THE READING"_s);
    EXPECT_TRUE(rows[1].startsWith(u"wiz:You've asked me to read with my eyes closed."_s));
    EXPECT_EQ(rows[2], u"privacy:Read only from this app; nothing here ever leaves this computer."_s);
    EXPECT_EQ(rows[3], u"divider"_s);
    EXPECT_TRUE(rows[4].startsWith(u"door*:Shape this into a quest / "_s));

    // Raised first so that the door has something to clear; a guide opened from the reading starts
    // at the interview instead of the offer.
    model.setGuideShouldOffer(true);
    reading.state().current().back().act();
    EXPECT_FALSE(model.guideShouldOffer());
    EXPECT_EQ(model.route(), GateRoute::guide);
    EXPECT_EQ(closes, 0);
}

// --- Summary and shelf ---

TEST_F(GateScreens, SummaryWithoutAFinishedCampaignShowsOnlyTheNotice) {
    // An ordinary list is present, so the exact rows below also show that the shelf stays hidden
    // until a campaign is finished.
    addList(u"Errands"_s, {u"post"_s});
    for (bool running : {false, true}) {
        campaigns.replaceState(running ? std::optional<SavedCampaign>(campaign(1, 3)) : std::nullopt, {});
        SummaryScreen summary(gate());
        EXPECT_EQ(test::describe(summary.state().current()),
                  (QStringList{u"label*:THE CAMPAIGN, WRITTEN"_s, u"divider"_s,
                               u"wiz:No finished campaign to read yet. The summary writes itself at the temple."_s}));
    }
}

TEST_F(GateScreens, SummarySplitsItsPartsAndShelvesListsOutOfTheRealm) {
    // Character 5 clamps to The Young Wizard, as it does among the saved games.
    SavedCampaign done = campaign(2, 11, 5, true);
    // The card breaks this text at each " · ", so three parts become three lines.
    done.summary = u"12 stages · 40 tasks · 3 weeks"_s;
    campaigns.replaceState(done, {});
    const QUuid bound = addList({}, {u"a"_s});
    const Quest quest = bind(bound);
    const QUuid loose = addList(u"Two\nlines"_s, {u"b"_s});

    SummaryScreen summary(gate());
    QStringList rows = test::describe(summary.state().current());
    EXPECT_EQ(rows[2], u"wiz:Campaign 2, with The Young Wizard."_s);
    EXPECT_EQ(rows[3], u"card:12 stages\n40 tasks\n3 weeks"_s);
    EXPECT_EQ(rows.filter(u"shelf:"_s), (QStringList{u"shelf:Untitled list"_s, u"shelf:Two\nlines"_s}));

    // Shelving a list that is being walked also retires its quest; the note stays in the store,
    // marked automated, and leaves the shelf.
    summary.automate(bound);
    EXPECT_TRUE(quests.quest(quest.id)->retired);
    EXPECT_TRUE(test::GateRig::note(bound).isSystemKind(noteKind::automated));
    EXPECT_EQ(test::describe(summary.state().current()).filter(u"shelf:"_s), QStringList{u"shelf:Two\nlines"_s});

    summary.automate(loose);
    EXPECT_TRUE(test::describe(summary.state().current())
                    .contains(u"caption*:Nothing to shelve — every list is already walked or automated."_s));
    summary.automate(QUuid::createUuid());  // gone: nothing happens

    // The door only opens the builder: the finished campaign is still the current one afterwards.
    test::rowTitled(summary.state().current(), u"Take the Long Road"_s).act();
    EXPECT_EQ(model.route(), GateRoute::campaign);
    EXPECT_TRUE(campaigns.current()->completedAt);
}

}  // namespace
}  // namespace nb
