// The guide's session: seeding from an area, the review's sentences, and what commit() writes.

#include "GuideFixture.h"

#include "realm_gate/GuideAreas.h"

namespace nb {
namespace {

const GuideDomain& area(const QString& id) {
    for (const GuideDomain& d : GuideDomain::all())
        if (d.id == id) return d;
    // A misspelt id ends the test with an error instead of seeding from the wrong area.
    throw std::runtime_error("no such area");
}

class GuideSessionTest : public ::testing::Test, public test::GuideRig {
protected:
    GuideSession s{stores()};
};

TEST(GuideAreas, SevenRowsInGridOrderEachWithThreeGoalsThreeStepsTwoStops) {
    QStringList ids;
    for (const GuideDomain& d : GuideDomain::all()) {
        ids << d.id;
        EXPECT_EQ(d.goals.size(), 3) << d.id.toStdString();
        EXPECT_EQ(d.steps.size(), 3) << d.id.toStdString();
        EXPECT_EQ(d.stops.size(), 2) << d.id.toStdString();
    }
    // The order matters as well as the content, because the interview picks an area by its row.
    EXPECT_EQ(ids, (QStringList{"money", "health", "fitness", "craft", "people", "home", "mind"}));
}

TEST(GuidePhases, RawNumbersOutsideTheEightPhasesGiveNone) {
    // The valid numbers run from 0 to 7; one step beyond either end gives an empty result instead
    // of a phase.
    EXPECT_EQ(guidePhase(0), GuidePhase::Offer);
    EXPECT_EQ(guidePhase(7), GuidePhase::Review);
    EXPECT_FALSE(guidePhase(-1));
    EXPECT_FALSE(guidePhase(8));
    EXPECT_EQ(rawText(GuideCadence::Monthly), QStringLiteral("monthly"));
}

TEST(GuideStoreTest, SwitchesStartOffAndSurviveARestartAsStored) {
    auto defaults = Defaults::inMemory();
    {
        // This store is gone before the second one is made, so what the second reads can only come
        // from the defaults.
        GuideStore guide(*defaults);
        EXPECT_FALSE(guide.offered());
        EXPECT_FALSE(guide.wantsGuidance());
        EXPECT_TRUE(guide.shouldAutoOffer());
        guide.setOffered(true);
        guide.setWantsGuidance(false);
    }
    GuideStore again(*defaults);
    EXPECT_TRUE(again.offered());
    EXPECT_FALSE(again.shouldAutoOffer());
    // Compares the stored value itself, since wantsGuidance() reads false for an absent key too.
    EXPECT_EQ(defaults->value(GuideStore::wantsGuidanceKey), DefaultsValue(false))
        << "an answer of no is stored, not left absent";
}

TEST_F(GuideSessionTest, ANewSessionPlansNothingAndWritesNothing) {
    EXPECT_EQ(s.cadence, GuideCadence::Weekly);
    EXPECT_EQ(s.daysPerWeek, 3);
    EXPECT_EQ(s.atHour, 8);
    EXPECT_TRUE(s.plan().isEmpty());
    const std::size_t before = notes->notes().size();
    // commit() returns one marker for each thing it wrote, so an empty list means that nothing was
    // stored.
    EXPECT_TRUE(s.commit().isEmpty());
    EXPECT_EQ(notes->notes().size(), before);
    EXPECT_TRUE(habits->habits().empty());
    EXPECT_TRUE(quests->quests().empty());
}

TEST_F(GuideSessionTest, SeedingFillsOnlyWhatIsEmptyButAlwaysTakesTheQuota) {
    s.goal = QStringLiteral("Walk 5k");
    // The goal is left alone by seeding. The practice and the steps are filled because both are
    // still empty.
    s.seed(area(QStringLiteral("fitness")));
    EXPECT_EQ(s.practice, QStringLiteral("Train"));
    EXPECT_EQ(s.daysPerWeek, 3);
    EXPECT_EQ(s.steps, (std::vector<QString>{"Put the kit by the door", "Pick the three days",
                                             "Do the first short session"}));
    s.steps[0] = QStringLiteral("Buy shoes");
    // The second area replaces the domain and the quota, 3 becoming 5. The practice and the edited
    // steps stay, since they are no longer empty.
    s.seed(area(QStringLiteral("health")));
    EXPECT_EQ(s.domain->id, QStringLiteral("health"));
    EXPECT_EQ(s.daysPerWeek, 5);
    EXPECT_EQ(s.practice, QStringLiteral("Train"));
    EXPECT_EQ(s.steps[0], QStringLiteral("Buy shoes"));
    EXPECT_EQ(s.goal, QStringLiteral("Walk 5k"));

    GuideSession blankRows{stores()};
    // Seeding asks whether the list has rows, not whether they say anything, so this one blank row
    // keeps the suggested steps out.
    blankRows.steps = {QStringLiteral(" ")};
    blankRows.seed(area(QStringLiteral("money")));
    EXPECT_EQ(blankRows.steps, std::vector<QString>{" "}) << "a blank row counts as an entry";
}

struct PlanRow {
    const char* name;
    QString goal;
    std::vector<QString> steps;
    QString practice;
    GuideCadence cadence;
    int daysPerWeek;
    std::vector<QString> stops;
    bool calendar;
    std::set<int> pinned;
    // The expected sentences, in the order in which the review shows them.
    QStringList plan;
    friend void PrintTo(const PlanRow& row, std::ostream* os) { *os << row.name; }
};

class GuidePlan : public GuideSessionTest, public ::testing::WithParamInterface<PlanRow> {};

TEST_P(GuidePlan, SaysWhatWillBeWritten) {
    const PlanRow& row = GetParam();
    s.goal = row.goal;
    s.steps = row.steps;
    s.practice = row.practice;
    s.cadence = row.cadence;
    s.daysPerWeek = row.daysPerWeek;
    s.stops = row.stops;
    s.addToCalendar = row.calendar;
    s.pinnedDays = row.pinned;
    EXPECT_EQ(s.plan(), row.plan);
}

const GuideCadence weekly = GuideCadence::Weekly;

// Blank entries are trimmed away before counting: "a", " " and "\tb " make 2 steps. A daily rhythm
// reads as 7 days although the quota is 3, while a monthly one keeps its quota. Calendar events
// count the pinned days, so {2, 7} gives 2 events beside a quota of 3, and they need both a
// practice and a pin. A blank goal drops the quest sentence along with its steps.
INSTANTIATE_TEST_SUITE_P(
    Guide, GuidePlan,
    ::testing::Values(
        PlanRow{"TrimmedGoalAndLiveSteps", "  Ship it\t", {"a", " ", "\tb "}, "", weekly, 3, {}, false, {},
                {"A quest \u2014 \u201cShip it\u201d \u2014 with 2 steps."}},
        PlanRow{"OneStep", "Go", {"a"}, "", weekly, 3, {}, false, {}, {"A quest \u2014 \u201cGo\u201d \u2014 with 1 step."}},
        PlanRow{"BlankStepsCountNone", "Go", {" ", ""}, "", weekly, 3, {}, false, {},
                {"A quest \u2014 \u201cGo\u201d \u2014 with 0 steps."}},
        PlanRow{"BlankGoalGivesNoQuestButAHabit", "   ", {"a"}, " Train ", weekly, 3, {}, false, {},
                {"A Keep Doing habit \u2014 \u201cTrain\u201d, 3 days a week."}},
        PlanRow{"DailyCountsSevenDays", "", {}, "Train", GuideCadence::Daily, 3, {}, false, {},
                {"A Keep Doing habit \u2014 \u201cTrain\u201d, 7 days a week."}},
        PlanRow{"OneDay", "", {}, "Train", GuideCadence::Monthly, 1, {}, false, {},
                {"A Keep Doing habit \u2014 \u201cTrain\u201d, 1 day a week."}},
        PlanRow{"LiveStops", "", {}, "", weekly, 3, {"a", " ", "b"}, false, {}, {"2 Stop Doing habits."}},
        PlanRow{"OneStop", "", {}, "", weekly, 3, {"a"}, false, {}, {"1 Stop Doing habit."}},
        PlanRow{"CalendarEvents", "", {}, "Train", weekly, 3, {}, true, {2, 7},
                {"A Keep Doing habit \u2014 \u201cTrain\u201d, 3 days a week.", "2 calendar events this week, at 8:00."}},
        PlanRow{"NoEventsWithoutAPractice", "", {}, " ", weekly, 3, {}, true, {2}, {}},
        PlanRow{"NoEventsWithoutAPinnedDay", "", {}, "Train", weekly, 3, {}, true, {},
                {"A Keep Doing habit \u2014 \u201cTrain\u201d, 3 days a week."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuideSessionTest, WritesATrimmedChecklistNoteBoundAsAQuestDueAWeekAheadAtOneMinuteToMidnight) {
    s.goal = QStringLiteral("  Ship the record ");
    // The middle entry is blank and is dropped, so three rows give two items.
    s.steps = {QStringLiteral(" Mix "), QStringLiteral("  "), QStringLiteral("Master\n")};
    EXPECT_EQ(s.commit(), QStringList{guideMarker::quest});

    const WallNote& n = written();
    EXPECT_EQ(n.text, QStringLiteral("Ship the record"));
    EXPECT_TRUE(n.isChecklist);
    EXPECT_EQ(n.slot, WallNote::centreSlot);
    EXPECT_EQ(n.size, 1);
    EXPECT_FALSE(n.systemKind);
    // The note takes the centre slot, with no position of its own.
    EXPECT_FALSE(n.hasFreePosition());
    EXPECT_EQ(itemTexts(n.id), (QStringList{"Mix", "Master\n"})) << "a line break is not trimmed";
    for (const ChecklistItem& i : n.items) EXPECT_FALSE(i.done);

    const std::optional<Quest> q = quests->questForNote(n.id);
    ASSERT_TRUE(q);
    ASSERT_TRUE(q->deadline);
    // The clock stands on 4 March, and a weekly rhythm adds seven days. The time is set to the
    // last minute of that day, not to the hour of writing.
    EXPECT_EQ(wall(*q->deadline), QStringLiteral("2026-03-11T23:59"));
}

TEST_F(GuideSessionTest, AMonthlyRhythmGivesThirtyDaysAndANoteWithoutStepsGetsAFirstOne) {
    s.goal = QStringLiteral("Finish the draft");
    // The only step is blank, so none is left after trimming. A checklist gets "Make a start" in
    // that case, so it is not written empty.
    s.steps = {QStringLiteral(" ")};
    s.cadence = GuideCadence::Monthly;
    s.commit();
    EXPECT_EQ(itemTexts(written().id), QStringList{"Make a start"});
    const std::optional<Quest> q = quests->questForNote(written().id);
    ASSERT_TRUE(q && q->deadline);
    // 4 March and thirty days make 3 April. Berlin moves its clocks forward on the way, so adding
    // thirty times 24 hours to the wall time 23:59 would end at 00:59 on 4 April; the days must be
    // counted on the calendar.
    EXPECT_EQ(wall(*q->deadline), QStringLiteral("2026-04-03T23:59")) << "across the spring clock change";
}

TEST_F(GuideSessionTest, ARefusedQuestLeavesTheNoteUnboundAndTheHabitsStillComeAfter) {
    // Uses up the active quests that binding allows, so the note can be stored but its quest is
    // refused.
    for (int i = 0; i < QuestStore::maxActiveForBind; ++i)
        quests->bind(addList(QStringLiteral("List %1").arg(i), {QStringLiteral("open")}));
    s.goal = QStringLiteral("One road too many");
    s.practice = QStringLiteral("Walk");
    s.stops = {QStringLiteral("Dawdling")};
    // The marker noteOnly takes the place of quest, and the refusal does not stop the habit and
    // the stop that come after it.
    EXPECT_EQ(s.commit(), (QStringList{guideMarker::noteOnly, guideMarker::habit, guideMarker::stop}));
    EXPECT_EQ(written().text, QStringLiteral("One road too many"));
    EXPECT_FALSE(quests->questForNote(written().id));
}

TEST_F(GuideSessionTest, TheHabitTakesTheQuotaThenItsDaysInOrderAndStopsFollow) {
    s.practice = QStringLiteral(" Train ");
    // The quota left at its default of 3 is overruled by the daily rhythm, so the stored habit
    // says 7.
    s.cadence = GuideCadence::Daily;
    // A std::set iterates in ascending order, so the habit stores {2, 7} however the days were
    // picked.
    s.pinnedDays = {7, 2};
    // The tab alone is blank, so three rows give two Quit habits, written after the Build habit.
    s.stops = {QStringLiteral(" Skipping the warm-up"), QStringLiteral("\t"), QStringLiteral("Late nights")};
    EXPECT_EQ(s.commit(), (QStringList{guideMarker::habit, guideMarker::stop, guideMarker::stop}));
    ASSERT_EQ(habits->habits().size(), 3u);
    const Habit& build = habits->habits()[0];
    EXPECT_EQ(build.kind, HabitKind::Build);
    EXPECT_EQ(build.name, QStringLiteral("Train"));
    EXPECT_EQ(build.daysPerWeek, 7);
    EXPECT_EQ(build.pinnedDays, (std::vector<int>{2, 7}));
    EXPECT_EQ(habits->habits()[1].kind, HabitKind::Quit);
    EXPECT_EQ(habits->habits()[1].name, QStringLiteral("Skipping the warm-up"));
    EXPECT_EQ(habits->habits()[2].name, QStringLiteral("Late nights"));
    EXPECT_TRUE(notes->notes().empty()) << "no goal, no note";
}

struct EventRow {
    const char* name;
    std::optional<bool> access;
    std::set<int> pinned;
    int hour;
    // How many events the fake calendar accepts before it refuses; an empty value sets no limit.
    std::optional<int> createsAllowed;
    QStringList starts;  // wall times of the events made, in order
    friend void PrintTo(const EventRow& row, std::ostream* os) { *os << row.name; }
};

class GuideEvents : public GuideSessionTest, public ::testing::WithParamInterface<EventRow> {};

// The clock stands on Wednesday 4 March 2026, 11:00.
TEST_P(GuideEvents, PinnedWeekdaysGetAnEventWithinTheComingWeek) {
    const EventRow& row = GetParam();
    // The access is settled before the commit, because without it no event is made even though the
    // switch is on.
    setAccess(row.access);
    fake->createsAllowed = row.createsAllowed;
    s.practice = QStringLiteral("Train");
    s.addToCalendar = true;
    s.pinnedDays = row.pinned;
    s.atHour = row.hour;
    const QStringList markers = s.commit();
    QStringList starts;
    for (const StoredEvent& e : fake->stored) {
        starts << wall(*e.start);
        EXPECT_EQ(e.title, QStringLiteral("Train"));
        // The difference between two dates is in seconds, so an event lasts 45 minutes.
        EXPECT_EQ(*e.end - *e.start, 45 * 60.0);
        EXPECT_FALSE(e.allDay);
    }
    EXPECT_EQ(starts, row.starts);
    // There is one marker for each event really made, so a refused one leaves none.
    EXPECT_EQ(markers.count(guideMarker::event), row.starts.size());
}

// Days are taken by weekday number, not by date: {7, 2} first gives Monday 9 March, then Saturday
// 7 March. A pin on the current weekday means today, so Wednesday at 8:00 lands on 4 March
// although it is already 11:00. In the last row the calendar accepts one event, so Monday is made
// and Tuesday is skipped without an error.
INSTANTIATE_TEST_SUITE_P(
    Guide, GuideEvents,
    ::testing::Values(EventRow{"MondayFirst", true, {7, 2}, 8, {}, {"2026-03-09T08:00", "2026-03-07T08:00"}},
                      EventRow{"TodayEvenPastTheHour", true, {4}, 8, {}, {"2026-03-04T08:00"}},
                      EventRow{"Evening", true, {1}, 21, {}, {"2026-03-08T21:00"}},
                      EventRow{"NoAccessNoEvents", std::nullopt, {2}, 8, {}, {}},
                      EventRow{"DeniedNoEvents", false, {2}, 8, {}, {}},
                      EventRow{"AFailedEventIsSkipped", true, {2, 3}, 8, 1, {"2026-03-09T08:00"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Borrowed items: moved off their old lists only into a written note, compared trimmed.
class GuideBorrowing : public GuideSessionTest {
protected:
    // The spaces around "milk" are deliberate: the offered text is trimmed while the stored item
    // is not, so a comparison without trimming would not match the two.
    QUuid groceries = addList(QStringLiteral("Groceries"), {QStringLiteral(" milk "), QStringLiteral("bread")});

    // Takes the offer of the item as the steps phase does: its text becomes a new row.
    void borrow(int index) {
        // The offer is found by the id of the item and not by its position, because the oracle
        // decides the order of its offers.
        for (const Borrowable& b : oracle->borrowables(6, clock.now()))
            if (b.ref.itemID == note(groceries)->items.at(std::size_t(index)).id) {
                // Both entries are needed. The row puts the text in the new note, and the borrowed
                // entry tells commit() which item to take off its old list, provided a row with
                // that text is still there.
                s.steps.push_back(b.text);
                s.borrowed.push_back(b);
                return;
            }
        // Reports a failure but lets the test run on, so later expectations may fail as a
        // consequence.
        ADD_FAILURE() << "no offer for item " << index;
    }
};

TEST_F(GuideBorrowing, AnItemWithSpacesAroundItIsMovedNotCopied) {
    s.goal = QStringLiteral("Stock the kitchen");
    borrow(0);
    EXPECT_EQ(s.plan().last(), QStringLiteral("1 step moved off the list it was on."));
    s.commit();
    // The item has left its old list and the new note has it without the spaces.
    EXPECT_EQ(itemTexts(groceries), QStringList{"bread"});
    EXPECT_EQ(itemTexts(written().id), QStringList{"milk"});
}

TEST_F(GuideBorrowing, TwoItemsAreCountedInThePlural) {
    s.goal = QStringLiteral("Stock the kitchen");
    borrow(0);
    borrow(1);
    EXPECT_EQ(s.plan().last(), QStringLiteral("2 steps moved off the lists they were on."));
    s.commit();
    // itemTexts() returns an empty list for a note without items and for an unknown note alike, so
    // this checks only that no item is left.
    EXPECT_TRUE(itemTexts(groceries).isEmpty());
    EXPECT_EQ(itemTexts(written().id), (QStringList{"milk", "bread"}));
}

TEST_F(GuideBorrowing, ARemovedOrRewordedRowLeavesTheItemOnItsList) {
    s.goal = QStringLiteral("Stock the kitchen");
    borrow(0);
    borrow(1);
    // Removes the milk row, which makes the bread row the first. That one is then reworded, so
    // neither borrowed entry matches a step and both items stay where they were.
    s.steps.erase(s.steps.begin());
    s.steps[0] = QStringLiteral("brown bread");
    EXPECT_EQ(s.plan().size(), 1) << "no moved-off sentence";
    s.commit();
    EXPECT_EQ(itemTexts(groceries), (QStringList{" milk ", "bread"}));
    EXPECT_EQ(itemTexts(written().id), QStringList{"brown bread"});
}

TEST_F(GuideBorrowing, WithoutANoteToTakeThemInNoItemLeavesItsList) {
    // A blank goal means no note is written, so a borrowed item would have nowhere to go and must
    // stay on its list.
    s.goal = QStringLiteral("  ");
    s.practice = QStringLiteral("Shop");
    borrow(0);
    EXPECT_EQ(s.commit(), QStringList{guideMarker::habit});
    EXPECT_EQ(itemTexts(groceries), (QStringList{" milk ", "bread"}));
    // The one note is the grocery list from the fixture.
    EXPECT_EQ(notes->notes().size(), 1u);
}

TEST_F(GuideBorrowing, AFullWallAndAFullHabitListAreToldInTheReviewAndTakeNothing) {
    // The wall is extended after the notes it already has, so the grocery list survives and can
    // still be borrowed from.
    fillToTheBounds();
    s.goal = QStringLiteral("Stock the kitchen");
    s.practice = QStringLiteral("Shop");
    s.stops = {QStringLiteral("Snacking")};
    s.pinnedDays = {2};
    s.addToCalendar = true;
    borrow(0);

    // The two notices replace the sentences for the quest, the habit and the stop. The calendar
    // sentence goes too, despite the pinned day and the switch, and so does the one about the
    // moved step.
    EXPECT_EQ(s.plan(), (QStringList{NoteStore::fullNotice, HabitStore::fullNotice}));
    EXPECT_EQ(s.commit(), QStringList{});
    EXPECT_EQ(notes->notes().size(), CustomizationWriter::notesBound.items);
    EXPECT_EQ(habits->habits().size(), HabitStore::habitsBound.items);
    EXPECT_EQ(itemTexts(groceries), (QStringList{" milk ", "bread"}));
}

TEST_F(GuideBorrowing, AnItemTickedMeanwhileStaysButItsTextStillBecomesAStep) {
    s.goal = QStringLiteral("Stock the kitchen");
    borrow(1);
    // Ticks the item between the borrowing and the commit. Only an item that is still open is
    // moved, so this one stays on the old list, while its row was copied earlier and still goes
    // into the note.
    notes->toggleChecklistItem(groceries, note(groceries)->items[1].id);
    s.commit();
    EXPECT_EQ(itemTexts(groceries), (QStringList{" milk ", "bread"}));
    EXPECT_EQ(itemTexts(written().id), QStringList{"bread"});
}

}  // namespace
}  // namespace nb
