// The gate's forms: the quest builder, the campaign builder and the realm settings.

#include "GateRig.h"

#include "realm/QuestDirectorMemory.h"
#include "realm/RealmMaps.h"
#include "realm_gate/CampaignBuilder.h"
#include "realm_gate/QuestBuilder.h"
#include "realm_gate/RealmSettings.h"
#include "scenes/catalogue/SceneNumbers.h"

using namespace Qt::StringLiterals;

namespace nb {
namespace {

// The three forms are driven as their views would drive them: a setter is called,
// state().current() is read back, and commit() or setOut() hands the result to the stores. The
// tests then look for the effects in the notes, quests, campaigns and settings, and in what the
// rig recorded: banner lines, focused wallpapers and the number of closes. The builders hold their
// input until the final call, whereas the settings form writes on every change.
class GateForms : public ::testing::Test, public test::GateRig {
protected:
    std::size_t noteCount() const { return notes.notes().size(); }
    void fill(QuestBuilder& b, const QString& title, const QStringList& tasks) {
        b.setTitle(title);
        for (int i = 0; i < tasks.size(); ++i) {
            // The row count is read again on each pass because addTask() changes it. Rows beyond
            // the given tasks are left as they were, so a new builder's unused rows stay blank.
            if (i >= b.state().current().tasks.size()) b.addTask();
            b.setTask(i, tasks[i]);
        }
    }
};

// --- Quest builder ---

TEST_F(GateForms, TheBuilderCommitsOnlyWithANameAndAWaypoint) {
    struct Case {
        QString title;
        QStringList tasks;
        bool canCommit;
    };
    // Blank means more than empty: spaces, tabs and the no-break space do not count as a name, and
    // spaces and tabs do not count as a waypoint. One filled row is enough wherever it stands, as
    // in the fourth case, where only the third has text.
    for (const Case& c : {Case{u"Ship it"_s, {u"test"_s}, true}, Case{u" \t "_s, {u"test"_s}, false},
                          Case{u"Ship it"_s, {u" "_s, u"\t"_s, {}}, false}, Case{u"Ship it"_s, {{}, {}, u" x "_s}, true},
                          Case{u"\u00a0"_s, {u"x"_s}, false}}) {
        QuestBuilder b(gate(), questStart());
        fill(b, c.title, c.tasks);
        EXPECT_EQ(b.state().current().canCommit, c.canCommit) << c.title.toStdString();
        // commit() is called for the refused cases too, so the form itself has to hold back and
        // not rely on a disabled button. The count of closes is shared by all cases and is set
        // back to 0 below.
        b.commit();
        EXPECT_EQ(closes, c.canCommit ? 1 : 0) << c.title.toStdString();
        closes = 0;
    }
}

TEST_F(GateForms, WaypointRowsKeepAtLeastOneAndRenumber) {
    QuestBuilder b(gate(), questStart());
    EXPECT_EQ(b.state().current().tasks.size(), 3);
    b.setTask(0, u"a"_s);
    b.setTask(1, u"b"_s);
    // Only rows 0 to 2 exist, so a write to row 9 is dropped and adds no row. Removing row 0 then
    // moves "b" up and leaves the blank third row behind it.
    b.setTask(9, u"ignored"_s);
    b.removeTask(0);
    EXPECT_EQ(b.state().current().tasks, (QStringList{u"b"_s, {}}));
    // Row 5 does not exist and nothing happens. Removing row 1 leaves a single row, which the
    // later removeTask(0) may not take away.
    b.removeTask(5);
    b.removeTask(1);
    EXPECT_EQ(b.state().current().tasks, QStringList{u"b"_s});
    EXPECT_FALSE(b.state().current().canRemoveTasks);
    b.removeTask(0);
    EXPECT_EQ(b.state().current().tasks.size(), 1);
    b.addTask();
    EXPECT_TRUE(b.state().current().canRemoveTasks);
    EXPECT_EQ(QuestBuilder::waypointPlaceholder(0), u"Waypoint 1 — one thing in the way"_s);
}

TEST_F(GateForms, DrawingTheMapWritesTheNoteBindsItAndTakesTheWallpaperThere) {
    QuestBuilder b(gate(), questStart());
    // Title and tasks are treated differently: the title keeps its outer spaces, while tasks are
    // trimmed and blank ones dropped, so three rows become two items.
    fill(b, u"  Move house "_s, {u"  pack  "_s, u" "_s, u"book van"_s});
    b.setReward(u"  "_s);
    b.commit();

    const WallNote& note = notes.notes().back();
    EXPECT_EQ(note.text, u"  Move house "_s);
    EXPECT_TRUE(note.isChecklist);
    EXPECT_EQ(note.slot, 4);
    ASSERT_EQ(note.items.size(), 2u);
    EXPECT_EQ(note.items[0].text, u"pack"_s);
    EXPECT_EQ(note.items[1].text, u"book van"_s);
    const std::optional<Quest> q = quests.questForNote(note.id);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->rewardText, u"  "_s) << "a reward of blanks is kept as typed";
    ASSERT_TRUE(q->deadline);
    EXPECT_EQ(*q->deadline, questStart().deadline);
    const DateParts end = dates.parts(*q->deadline);
    EXPECT_EQ(std::tuple(end.hour, end.minute), std::tuple(23, 59));
    // The quest's map index decides both the words on the banner and the wallpaper. The latter is
    // the index added to the first map number, so the two must stay in step.
    EXPECT_EQ(banner, QStringList{Wakelands::maps()[std::size_t(q->mapIndex)].prompts.start});
    EXPECT_EQ(focused, std::vector<int>{realmScenes::maps.lower + int(q->mapIndex)});
    EXPECT_EQ(closes, 1);

    // A second click after the commit writes nothing more.
    const std::size_t count = noteCount();
    EXPECT_FALSE(b.state().current().canCommit);
    b.commit();
    EXPECT_EQ(noteCount(), count);
    EXPECT_EQ(closes, 1);
}

TEST_F(GateForms, DeadlineOffAndMidnightDeadlines) {
    QuestBuilder off(gate(), questStart());
    fill(off, u"No rush"_s, {u"a"_s});
    // Switching the deadline off leaves the quest without one, although the form starts with a
    // date.
    off.setDeadlineOn(false);
    off.commit();
    EXPECT_FALSE(quests.questForNote(notes.notes().back().id)->deadline);

    QuestBuilder midnight(gate(), questStart());
    fill(midnight, u"Midnight"_s, {u"a"_s});
    // A deadline picked as 9 March at 0:00 is moved to 23:59 of the same day. Left at midnight, it
    // would run out before the chosen day had begun.
    midnight.setDeadline(test::at(dates, 2024, 3, 9, 0));
    midnight.commit();
    const DateParts p = dates.parts(*quests.questForNote(notes.notes().back().id)->deadline);
    EXPECT_EQ(std::tuple(p.day, p.hour, p.minute), std::tuple(9, 23, 59));
}

TEST_F(GateForms, AFullRealmStopsAFreeQuestBeforeAnythingIsWritten) {
    // Thirteen bound quests fill the realm. The limit must be checked before the note is written,
    // or a refused commit would leave a list without its quest.
    for (int i = 0; i < 13; ++i) bind(addList(u"L"_s + QString::number(i), {u"t"_s}));
    const std::size_t count = noteCount();
    QuestBuilder b(gate(), questStart());
    fill(b, u"One more"_s, {u"t"_s});
    b.commit();
    EXPECT_EQ(noteCount(), count);
    EXPECT_EQ(banner, QStringList{u"Every road in the realm is walked at once. Finish one and I'll draw the next."_s});
    EXPECT_EQ(b.state().current().title, u"One more"_s);
    EXPECT_TRUE(b.state().current().canCommit) << "the user may try again";

    // A campaign leg is not held back by the count.
    campaigns.replaceState(campaign(1, 0), {});
    QuestBuilder leg(gate(), questStart(0));
    EXPECT_EQ(leg.state().current().commitTitle, u"Bind this leg"_s);
    fill(leg, u"Leg"_s, {u"t"_s});
    leg.commit();
    // The total is 1, so the refused commit above did not close its form; only the leg did. The
    // leg also leads to the first of the places and not to a map.
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(focused, std::vector<int>{realmScenes::places.lower});
}

// --- Campaign builder ---

TEST_F(GateForms, SettingOutNeedsTheTwelveMonthGoals) {
    CampaignBuilder b(gate(), {});
    EXPECT_EQ(b.state().current().commitTitle, u"Set out for "_s + WizardRealm::stages()[0].name);
    for (const QString& goals : {QString(), u" \t"_s}) {
        b.setGoals12(goals);
        EXPECT_FALSE(b.state().current().canGo);
        // setOut() is called although canGo is false, and it must start nothing. Text with outer
        // spaces is enough to go on.
        b.setOut();
        EXPECT_FALSE(campaigns.current());
    }
    b.setGoals12(u" run a marathon "_s);
    EXPECT_TRUE(b.state().current().canGo);
}

TEST_F(GateForms, SettingOutNumbersTheCampaignAndArchivesTheRunningOne) {
    struct Case {
        std::optional<SavedCampaign> running;
        std::int64_t number;
    };
    // The next number is 1 without a running campaign. Of the two that start from 4, only the one
    // made with the extra true goes on to 5; the other begins again at 1.
    for (const Case& c : {Case{std::nullopt, 1}, Case{campaign(4, 11, 0, true), 5}, Case{campaign(4, 6), 1}}) {
        // Replacing the state also empties the archive, so the count checked below is 0 or 1 for
        // this round alone and does not add up over the cases.
        campaigns.replaceState(c.running, {});
        CampaignBuilder b(gate(), {});
        b.setCharacter(1);
        b.setGoals12(u" far "_s);
        b.setWish(u"a boat"_s);
        b.setOut();
        ASSERT_TRUE(campaigns.current());
        EXPECT_EQ(campaigns.current()->campaignNumber, c.number);
        EXPECT_EQ(campaigns.current()->goals12mo, u" far "_s);
        EXPECT_EQ(campaigns.current()->characterID, 1);
        // The chosen character is written twice, into the campaign and into the settings key that
        // the character picker also uses.
        EXPECT_EQ(defaults->value(DirectorMemory::characterKey), DefaultsValue(1));
        EXPECT_EQ(campaigns.archived().size(), c.running ? 1u : 0u);
        EXPECT_TRUE(b.state().current().setOut);
        // The form does not end here: it now holds a quest builder for the first stage, which
        // exists only after setting out.
        ASSERT_TRUE(b.stageBuilder());
        EXPECT_TRUE(b.stageBuilder()->state().current().forStage);

        // A second click starts nothing more.
        const QUuid started = campaigns.current()->id;
        b.setOut();
        EXPECT_EQ(campaigns.current()->id, started);
    }
}

// --- Realm settings ---

TEST_F(GateForms, TheThresholdStartsFromTheStoredValueWithoutWritingItBack) {
    struct Case {
        std::optional<double> stored;
        double pct;
        double slider;
        QString label;
    };
    // A stored 0 is treated like no value and gives 0.67. Others are held between 0.05 and 1, so
    // 0.03 becomes 0.05 and 2.5 becomes 1, while the slider goes no lower than 0.25. The label
    // cuts off instead of rounding: 0.57 x 100 falls just short of 57 in binary and shows as 56.
    for (const Case& c : {Case{std::nullopt, 0.67, 0.67, u"Threshold: 67 manna a day"_s},
                          Case{0.0, 0.67, 0.67, u"Threshold: 67 manna a day"_s},
                          Case{0.03, 0.05, 0.25, u"Threshold: 5 manna a day"_s},
                          Case{0.3, 0.3, 0.3, u"Threshold: 30 manna a day"_s},
                          Case{2.5, 1.0, 1.0, u"Threshold: 100 manna a day"_s},
                          Case{0.57, 0.57, 0.57, u"Threshold: 56 manna a day"_s}}) {
        // The settings are shared by all cases, so the key is removed for the case without a
        // value; otherwise an earlier one could remain.
        if (c.stored) defaults->set(CampaignStore::thresholdKey, *c.stored);
        else defaults->remove(CampaignStore::thresholdKey);
        RealmSettings s(gate(), settingsStart());
        EXPECT_DOUBLE_EQ(s.state().current().pct, c.pct);
        EXPECT_DOUBLE_EQ(s.state().current().sliderValue, c.slider);
        EXPECT_EQ(s.state().current().thresholdLabel, c.label);
        EXPECT_EQ(defaults->value(CampaignStore::thresholdKey),
                  c.stored ? std::optional<DefaultsValue>(*c.stored) : std::nullopt)
            << "shown, not written";
    }
    RealmSettings s(gate(), settingsStart());
    // Moving the slider is what writes the key, at once and without a separate save.
    s.setThreshold(0.25);
    EXPECT_EQ(defaults->value(CampaignStore::thresholdKey), DefaultsValue(0.25));
}

TEST_F(GateForms, RestDaysKeepTheThreeEarliestWeekdays) {
    RealmSettings s(gate(), settingsStart());
    for (int d : {1, 2, 7}) s.toggleRestDay(d);
    // A fourth day is accepted, but only the three lowest weekday numbers stay: 1, 2, 3 and 7
    // become 1, 2 and 3. The day dropped is the highest, not the one toggled first or last.
    s.toggleRestDay(3);
    std::vector<int> rest;
    for (const RestDayChip& chip : s.state().current().days)
        if (chip.rest) rest.push_back(chip.weekday);
    EXPECT_EQ(rest, (std::vector<int>{1, 2, 3}));
    // Toggling a rest day again takes it out. Day 7 was really dropped and does not come back to
    // fill the gap.
    s.toggleRestDay(2);
    EXPECT_EQ(manna.rest().weekdays, (std::set<int>{1, 3}));
    EXPECT_EQ(s.state().current().days[0].name, u"Sun"_s);
}

TEST_F(GateForms, TogglesWriteTheirKeysAndTheGuidedQuestOpensTheInterview) {
    RealmSettings s(gate(), settingsStart());
    EXPECT_TRUE(s.state().current().readsHistory);
    EXPECT_TRUE(s.state().current().readsNotes);
    EXPECT_FALSE(s.state().current().sounds);
    // The first two switches write their own settings keys, while the guidance switch reaches the
    // rig's guidance flag.
    s.setReadsNotes(false);
    s.setSounds(true);
    s.setWantsGuidance(true);
    EXPECT_EQ(defaults->value(Oracle::readsNotesKey), DefaultsValue(false));
    EXPECT_EQ(defaults->value(DirectorMemory::soundsKey), DefaultsValue(true));
    EXPECT_TRUE(guidance);
    EXPECT_FALSE(s.state().current().readsNotes);

    // Starting the guided quest uses up the pending offer and moves the gate to the guide route.
    // The offer is set first so that its clearing can be seen.
    model.setGuideShouldOffer(true);
    s.startGuidedQuest();
    EXPECT_FALSE(model.guideShouldOffer());
    EXPECT_EQ(model.route(), GateRoute::guide);
    EXPECT_TRUE(guidance) << "the guidance switch is left alone";
}

}  // namespace
}  // namespace nb
