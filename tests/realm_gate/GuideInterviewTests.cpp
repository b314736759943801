// The guide interview's screen model: the phase machine, what each phase shows, and its controls.

#include "GuideFixture.h"

namespace nb {
namespace {

// Gives the row of an area in the order pickArea() counts them, or -1 when the id is unknown.
int areaIndex(const QString& id) {
    const std::vector<GuideDomain>& all = GuideDomain::all();
    for (int i = 0; i < int(all.size()); ++i)
        if (all[std::size_t(i)].id == id) return i;
    return -1;
}

// One field of every entry, in order.
template <class Entry, class Field>
QStringList each(const std::vector<Entry>& entries, Field field) {
    QStringList out;
    for (const Entry& e : entries) out << field(e);
    return out;
}
QStringList titles(const std::vector<GuidePillState>& pills) {
    return each(pills, [](const GuidePillState& p) { return p.title; });
}
// Returns the titles of the selected pills in their order on screen, so one comparison shows both
// which are chosen and that no other is.
QStringList selected(const std::vector<GuidePillState>& pills) {
    QStringList out;
    for (const GuidePillState& p : pills)
        if (p.selected) out << p.title;
    return out;
}
QStringList placeholders(const std::vector<GuideRow>& rows) {
    return each(rows, [](const GuideRow& r) { return r.placeholder; });
}
QStringList texts(const std::vector<GuideRow>& rows) {
    return each(rows, [](const GuideRow& r) { return r.text; });
}

class GuideInterviewTest : public ::testing::Test, public test::GuideRig {
protected:
    int finished = 0;
    // The base classes are complete before this initializer runs, so make() can already use the
    // stores. A test starts with a model on the offer and a finish callback, unless it replaces
    // the model.
    std::unique_ptr<GuideInterviewModel> model = make(true, false);

    std::unique_ptr<GuideInterviewModel> make(bool withFinish, bool startAtInterview) {
        std::function<void()> onFinish;
        // Without this the callback stays empty, which stands for a guide that has nowhere to go
        // when it ends.
        if (withFinish) onFinish = [this] { ++finished; };
        auto m = std::make_unique<GuideInterviewModel>(services(), onFinish, startAtInterview);
        m->appear();
        return m;
    }
    // Reads through model on each call, so it also follows a model that a test has put in place of
    // the first.
    const GuideInterviewState& state() const { return model->state().current(); }

    // From the area phase to the one named, with the fitness area and a goal.
    void walkTo(GuidePhase phase) {
        // A model started at the interview is already past the offer, so the offer is accepted
        // only when it is showing. Picking the area moves on to Goal by itself, so the phase asked
        // for must be Goal or later; the loop would not end for an earlier one.
        if (state().phase == GuidePhase::Offer) model->acceptOffer();
        model->pickArea(areaIndex(QStringLiteral("fitness")));
        // A blank goal keeps onward() on the Goal phase, so the loop that follows needs this text
        // to get anywhere.
        model->setGoal(QStringLiteral("Walk 5k without stopping"));
        while (state().phase != phase) model->onward();
    }
    QStringList bannerTexts() {
        // Banner lines wait in the queue, so it is run before the recorded cards are read. The
        // cards are not cleared, so a second call in the same test would return the earlier lines
        // again.
        queue.runPending();
        QStringList out;
        for (const BannerLine& l : cards.shown) {
            EXPECT_EQ(l.speaker, zizadoruvSpeaker);
            EXPECT_TRUE(l.actions.empty());
            out << l.text;
        }
        return out;
    }
};

TEST_F(GuideInterviewTest, OpensOnTheOfferWithoutACounter) {
    EXPECT_EQ(state().phase, GuidePhase::Offer);
    EXPECT_TRUE(state().counter.isEmpty());
    EXPECT_EQ(state().speech.size(), 2);
    EXPECT_FALSE(state().nav);
}

TEST_F(GuideInterviewTest, StartingAtTheInterviewSkipsTheOfferAndLeavesTheSwitchesAlone) {
    model = make(true, true);
    EXPECT_EQ(state().phase, GuidePhase::Area);
    EXPECT_EQ(state().counter, QStringLiteral("1 of 7"));
    // Asks whether the key is stored at all, because a stored false would also read as off.
    EXPECT_FALSE(defaults->contains(GuideStore::offeredKey));
    EXPECT_FALSE(defaults->contains(GuideStore::wantsGuidanceKey));
}

TEST_F(GuideInterviewTest, YesTurnsBothSwitchesOnAndAsksForTheArea) {
    model->acceptOffer();
    EXPECT_TRUE(guide->offered());
    EXPECT_TRUE(guide->wantsGuidance());
    EXPECT_EQ(state().phase, GuidePhase::Area);
    EXPECT_EQ(finished, 0);
}

TEST_F(GuideInterviewTest, NoRecordsTheOfferSaysFarewellAndLeavesOnce) {
    // Set to true first, so the false after the refusal has to be written by declineOffer() and
    // cannot be the default.
    guide->setWantsGuidance(true);
    model->declineOffer();
    EXPECT_TRUE(guide->offered());
    EXPECT_FALSE(guide->wantsGuidance());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(bannerTexts(), QStringList{GuideInterviewModel::farewell});
}

TEST_F(GuideInterviewTest, WithNowhereToGoNoStaysOnTheOfferAndSetOutDoesNothing) {
    model = make(false, false);
    // Without a finish callback the refusal cannot leave the guide, so the offer stays up and
    // walkTo() can still accept it afterwards.
    model->declineOffer();
    EXPECT_EQ(state().phase, GuidePhase::Offer);
    walkTo(GuidePhase::Review);
    model->writeItDown();
    model->setOut();
    EXPECT_EQ(state().phase, GuidePhase::Review);
    // This flag says that the plan was written. It does not depend on the finish callback, which
    // is absent here.
    EXPECT_TRUE(state().finished);
}

TEST_F(GuideInterviewTest, NotNowLeavesWithoutTouchingTheSwitches) {
    // The model started at the interview and has not touched the offer, so an absent key shows
    // that notNow() stores nothing there.
    model = make(true, true);
    model->notNow();
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(defaults->contains(GuideStore::offeredKey));
}

TEST_F(GuideInterviewTest, TheCounterRunsFromOneToSevenAndTheNavigationRowLinksThePhases) {
    model->acceptOffer();
    // Picking the area goes straight to Goal, which is why the expected counters begin at "2 of
    // 7".
    model->pickArea(areaIndex(QStringLiteral("craft")));
    model->setGoal(QStringLiteral("Ship the record"));
    const std::vector<std::pair<GuidePhase, QString>> expected{
        {GuidePhase::Goal, "2 of 7"}, {GuidePhase::Cadence, "3 of 7"}, {GuidePhase::Days, "4 of 7"},
        {GuidePhase::Steps, "5 of 7"}, {GuidePhase::Stop, "6 of 7"}, {GuidePhase::Review, "7 of 7"}};
    for (const auto& [phase, counter] : expected) {
        EXPECT_EQ(state().phase, phase);
        EXPECT_EQ(state().counter, counter);
        // The sixth round calls this on the review, where it must have no effect; the check after
        // the loop relies on that.
        model->onward();
    }
    EXPECT_EQ(state().phase, GuidePhase::Review) << "the review has no way onward";
    EXPECT_FALSE(state().nav);
    // The review has no navigation row, so its way back is a call of its own, which leads to Stop.
    // From there back() takes over.
    model->reviewBack();
    for (GuidePhase phase : {GuidePhase::Stop, GuidePhase::Steps, GuidePhase::Days, GuidePhase::Cadence,
                             GuidePhase::Goal, GuidePhase::Area}) {
        EXPECT_EQ(state().phase, phase);
        // The last round calls this on the area, which has to stay where it is.
        model->back();
    }
    EXPECT_EQ(state().phase, GuidePhase::Area) << "the area has no Back";
    EXPECT_EQ(model->session().goal, QStringLiteral("Ship the record")) << "going back clears no answer";
}

TEST_F(GuideInterviewTest, AnotherAreaReplacesTheSuggestionsAndQuotaButKeepsWhatIsFilled) {
    walkTo(GuidePhase::Goal);
    model->setPractice(QStringLiteral("Run"));
    model->back();
    // Picking an area seeds the session again. The quota goes from the 3 of fitness to the 5 of
    // mind, and the speech and goal pills change. The goal, practice and steps already hold
    // something, so they keep their fitness values.
    model->pickArea(areaIndex(QStringLiteral("mind")));
    EXPECT_EQ(state().phase, GuidePhase::Goal);
    EXPECT_EQ(state().speech, QStringList{"What would give you a quieter head?"});
    EXPECT_EQ(titles(state().goalPills),
              (QStringList{"Read most evenings", "Keep a short journal", "Take one real day off a week"}));
    EXPECT_EQ(state().goal, QStringLiteral("Walk 5k without stopping"));
    EXPECT_EQ(model->session().daysPerWeek, 5);
    EXPECT_EQ(model->session().practice, QStringLiteral("Run"));
    EXPECT_EQ(model->session().steps.front(), QStringLiteral("Put the kit by the door"));
}

TEST_F(GuideInterviewTest, ABlankGoalBlocksOnwardWithTheHintAndAPillFillsIt) {
    walkTo(GuidePhase::Goal);
    // Spaces and tabs alone count as blank, so the goal is judged after trimming.
    model->setGoal(QStringLiteral(" \t "));
    ASSERT_TRUE(state().nav);
    EXPECT_FALSE(state().nav->canGo);
    EXPECT_EQ(state().nav->hint, GuideInterviewModel::goalHint);
    model->onward();
    EXPECT_EQ(state().phase, GuidePhase::Goal);

    model->pickGoal(1);
    EXPECT_EQ(state().goal, QStringLiteral("Walk 5k without stopping"));
    // A pill is selected by comparing its title with the goal text, not by remembering the press.
    // One added "!" is therefore enough to deselect it.
    EXPECT_EQ(selected(state().goalPills), QStringList{"Walk 5k without stopping"});
    EXPECT_TRUE(state().nav->canGo);
    model->setGoal(QStringLiteral("Walk 5k without stopping!"));
    EXPECT_TRUE(selected(state().goalPills).isEmpty()) << "an edited goal matches no pill";
    // An area has three goals, so the valid indices are 0 to 2.
    model->pickGoal(7);
    EXPECT_EQ(state().goal, QStringLiteral("Walk 5k without stopping!")) << "a pill past the list does nothing";
}

TEST_F(GuideInterviewTest, TheCadenceCardsShowTheChoice) {
    walkTo(GuidePhase::Cadence);
    ASSERT_EQ(state().cadences.size(), 3u);
    EXPECT_EQ(state().cadences[1].title, QStringLiteral("A few days a week"));
    // The cards run daily, weekly, monthly, and a new session is weekly, so the middle one starts
    // out selected.
    EXPECT_TRUE(state().cadences[1].selected);
    model->setCadence(GuideCadence::Monthly);
    EXPECT_FALSE(state().cadences[1].selected);
    EXPECT_TRUE(state().cadences[2].selected);
    EXPECT_EQ(state().cadences[2].subtitle, QStringLiteral("A longer arc, checked as you go."));
}

TEST_F(GuideInterviewTest, DaysAskTheQuotaUnlessDailyAndKeepItWhenDaily) {
    walkTo(GuidePhase::Days);
    EXPECT_EQ(titles(state().dayCounts), (QStringList{"1", "2", "3", "4", "5", "6", "7"}));
    // The 3 is the quota seeded by the fitness area.
    EXPECT_EQ(selected(state().dayCounts), QStringList{"3"});
    EXPECT_EQ(titles(state().weekdays), (QStringList{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"}));
    EXPECT_EQ(state().practice, QStringLiteral("Train"));
    model->setDaysPerWeek(4);
    EXPECT_EQ(selected(state().dayCounts), QStringList{"4"});

    // Goes back to the cadence phase, changes the rhythm there and returns to the days.
    model->back();
    model->setCadence(GuideCadence::Daily);
    model->onward();
    EXPECT_TRUE(state().dayCounts.empty());
    EXPECT_EQ(state().speech.front(),
              QStringLiteral("Every day, then. Name the practice itself \u2014 the thing you'll actually do."));
    EXPECT_EQ(state().weekdays.size(), 7u);
    // A daily rhythm only hides the question. The session keeps the 4, and the seven days are
    // applied when the plan is worded or written.
    EXPECT_EQ(model->session().daysPerWeek, 4);
}

TEST_F(GuideInterviewTest, TheCalendarOfferShowsOnlyWithAPinnedDayAndKeepsItsSwitch) {
    walkTo(GuidePhase::Days);
    // The switch is turned on before a day is pinned, which shows that the switch alone brings up
    // neither the offer nor the hours.
    model->setAddToCalendar(true);
    EXPECT_FALSE(state().calendarOffer);
    EXPECT_TRUE(state().hours.empty());
    // Weekdays are numbered from 1 for Sunday to 7 for Saturday, so 2 is Monday and 6 is Friday.
    model->toggleWeekday(2);
    model->toggleWeekday(6);
    EXPECT_EQ(selected(state().weekdays), (QStringList{"Mon", "Fri"}));
    EXPECT_TRUE(state().calendarOffer);
    EXPECT_EQ(titles(state().hours), (QStringList{"6:00", "7:00", "8:00", "12:00", "17:00", "19:00", "21:00"}));
    EXPECT_EQ(selected(state().hours), QStringList{"8:00"});
    model->setHour(19);
    EXPECT_EQ(selected(state().hours), QStringList{"19:00"});
    // 3 is not among the hours on offer, so the choice stays at 19.
    model->setHour(3);
    EXPECT_EQ(model->session().atHour, 19) << "only the offered hours";
    // Toggling a pinned day again unpins it. With the last pin gone the offer hides, but the
    // switch keeps its value for the next pin.
    model->toggleWeekday(2);
    model->toggleWeekday(6);
    EXPECT_FALSE(state().calendarOffer);
    EXPECT_TRUE(model->session().addToCalendar);
    // 9 lies outside the range 1 to 7 and must not be stored as a pin.
    model->toggleWeekday(9);
    EXPECT_TRUE(model->session().pinnedDays.empty());
}

struct PermissionRow {
    const char* name;
    // An empty value means the user was never asked, which differs from a refusal (false) and gets
    // its own wording.
    std::optional<bool> access;
    // An empty value means that no permission row is expected.
    std::optional<GuidePermissionRow> row;
    friend void PrintTo(const PermissionRow& row, std::ostream* os) { *os << row.name; }
};

class GuidePermission : public GuideInterviewTest, public ::testing::WithParamInterface<PermissionRow> {};

TEST_P(GuidePermission, TheRowFollowsTheCalendarAccess) {
    setAccess(GetParam().access);
    walkTo(GuidePhase::Days);
    // A pinned day and the switch bring up the calendar block, so the access is the only thing
    // that differs between the rows.
    model->toggleWeekday(3);
    model->setAddToCalendar(true);
    EXPECT_EQ(state().permission, GetParam().row);
}

INSTANTIATE_TEST_SUITE_P(
    Guide, GuidePermission,
    ::testing::Values(PermissionRow{"Granted", true, std::nullopt},
                      PermissionRow{"Denied", false, GuidePermissionRow{"Calendar access is turned off for Nimbrelune.",
                                                                        "Open Settings"}},
                      PermissionRow{"NotAsked", std::nullopt,
                                    GuidePermissionRow{"I'll need your permission first.", "Grant access"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuideInterviewTest, GrantingAccessRemovesThePermissionRowWhenTheAnswerArrives) {
    class Yes : public CalendarAccessPrompt {
    public:
        // Answers at once, inside the call. The test still runs the queue before it looks, because
        // the model may only hear of the answer from there.
        void ask(std::function<void(bool)> answer) override { answer(true); }
    } yes;
    planner->setAccessPrompt(&yes);
    setAccess(std::nullopt);
    walkTo(GuidePhase::Days);
    model->toggleWeekday(3);
    model->setAddToCalendar(true);
    ASSERT_TRUE(state().permission);
    model->calendarButton();
    queue.runPending();
    EXPECT_FALSE(state().permission);
    // The prompt is a local of this test and the planner lives on in the fixture, so the pointer
    // is cleared before the prompt goes out of scope.
    planner->setAccessPrompt(nullptr);
}

TEST_F(GuideInterviewTest, StepRowsRenumberWhenOneIsRemovedAndStaleIndicesChangeNothing) {
    walkTo(GuidePhase::Steps);
    // The fitness area has filled three rows, so the new one has index 3.
    model->addStep();
    model->setStep(3, QStringLiteral("Stretch"));
    EXPECT_EQ(placeholders(state().steps), (QStringList{"Step 1", "Step 2", "Step 3", "Step 4"}));
    // Drops the second seeded step. The rows after it move up and the placeholders are counted
    // again, so "Stretch" goes from Step 4 to Step 3.
    model->removeStep(1);
    EXPECT_EQ(texts(state().steps), (QStringList{"Put the kit by the door", "Do the first short session", "Stretch"}));
    EXPECT_EQ(placeholders(state().steps), (QStringList{"Step 1", "Step 2", "Step 3"}));
    // Index 3 was valid before the removal. With three rows left it is past the end, and a late
    // edit or removal from the screen must not touch another row.
    model->setStep(3, QStringLiteral("lost"));
    model->removeStep(3);
    model->removeStep(-1);
    EXPECT_EQ(state().steps.size(), 3u);
    model->addStep();
    EXPECT_EQ(state().steps.back().text, QString()) << "a blank row stays on screen";
    // A blank row does not hold the phase back, unlike a blank goal.
    model->onward();
    EXPECT_EQ(state().phase, GuidePhase::Stop);
}

TEST_F(GuideInterviewTest, TheBorrowBlockShowsTheBestSixAndATakenOfferLeavesIt) {
    addList(QStringLiteral("Errands"), {"post the letter", "return the drill", "buy stamps", "call the plumber"});
    // Four items and three items make seven, one more than the six the block shows.
    addList(QStringLiteral("Kit"), {"new laces", "water bottle", "headlamp"});
    walkTo(GuidePhase::Steps);
    ASSERT_EQ(state().offers.size(), 6u);
    // Kept as copies, because the state changes with each offer taken.
    const Borrowable first = state().offers[0];
    const Borrowable second = state().offers[1];
    const Borrowable seventh = oracle->borrowables(7, clock.now()).back();
    model->takeOffer(first.ref.itemID);
    model->takeOffer(second.ref.itemID);
    // The first offer is taken again after it has left the block. It adds no row and no second
    // entry in borrowed: three seeded steps and two taken ones make five.
    model->takeOffer(first.ref.itemID);
    EXPECT_EQ(state().offers.size(), 4u) << "lower offers do not move up";
    for (const Borrowable& b : state().offers) EXPECT_NE(b.ref.itemID, seventh.ref.itemID);
    EXPECT_EQ(state().steps.back().text, second.text);
    EXPECT_EQ(model->session().borrowed, (std::vector<Borrowable>{first, second}));
    EXPECT_EQ(state().steps.size(), 5u) << "the same offer is taken once";

    // Rows 0 to 2 are the seeded steps, so row 3 is the first offer taken.
    model->removeStep(3);
    EXPECT_EQ(state().offers.size(), 4u) << "a removed row's offer does not come back";
}

TEST_F(GuideInterviewTest, WithNoteReadingOffThereIsNoBorrowBlock) {
    // There is an open item to offer, so the empty block can only come from the setting.
    addList(QStringLiteral("Errands"), {"post the letter"});
    defaults->set(Oracle::readsNotesKey, false);
    walkTo(GuidePhase::Steps);
    EXPECT_TRUE(state().offers.empty());
}

TEST_F(GuideInterviewTest, StopSuggestionsShowWhileTheListIsEmpty) {
    walkTo(GuidePhase::Stop);
    EXPECT_EQ(state().stopSuggestions, (QStringList{"Skipping the warm-up", "Rest days that become weeks"}));
    model->addStop();
    EXPECT_TRUE(state().stopSuggestions.isEmpty()) << "an empty row is enough to hide them";
    EXPECT_EQ(placeholders(state().stops), QStringList{"Something to leave behind"});
    model->removeStop(0);
    EXPECT_FALSE(state().stopSuggestions.isEmpty());
    // The index refers to the suggestions on show, so 1 is the second. Taking one gives the list a
    // row, which hides them and makes the next call do nothing.
    model->addStopSuggestion(1);
    EXPECT_EQ(texts(state().stops), QStringList{"Rest days that become weeks"});
    model->addStopSuggestion(0);
    EXPECT_EQ(state().stops.size(), 1u) << "the suggestions are gone once the list has a row";
    model->setStop(0, QStringLiteral("Long rests"));
    model->onward();
    model->reviewBack();
    EXPECT_EQ(texts(state().stops), QStringList{"Long rests"});
}

TEST_F(GuideInterviewTest, TheReviewPreviewsThePlanAndWritesItOnce) {
    walkTo(GuidePhase::Review);
    EXPECT_EQ(state().plan, model->session().plan());
    EXPECT_TRUE(state().canWrite);
    EXPECT_FALSE(state().finished);
    model->writeItDown();
    // A second press after a successful write must change nothing, so there is still one note, one
    // quest, one habit and one banner line.
    model->writeItDown();
    EXPECT_EQ(notes->notes().size(), 1u);
    EXPECT_EQ(quests->active().size(), 1u);
    EXPECT_EQ(habits->habits().size(), 1u);
    EXPECT_TRUE(state().finished);
    EXPECT_FALSE(state().canWrite);
    EXPECT_FALSE(state().unbound);
    EXPECT_EQ(state().speech.front().left(5), QStringLiteral("Done."));
    EXPECT_EQ(bannerTexts(), QStringList{GuideInterviewModel::writtenLine});
    model->reviewBack();
    EXPECT_EQ(state().phase, GuidePhase::Review) << "no way back once written";
    model->setOut();
    EXPECT_EQ(finished, 1);
}

TEST_F(GuideInterviewTest, WithNothingTakenTheReviewStaysAndNothingIsSaidWritten) {
    // The seeded practice and the goal give the plan something to write, but neither store has
    // room for it.
    fillToTheBounds();
    walkTo(GuidePhase::Review);
    model->writeItDown();
    EXPECT_FALSE(state().finished);
    // With nothing stored the button becomes usable again and reviewBack() still works, unlike
    // after a successful write.
    EXPECT_TRUE(state().canWrite);
    EXPECT_EQ(bannerTexts(), QStringList{});
    model->reviewBack();
    EXPECT_EQ(state().phase, GuidePhase::Stop) << "the way back stays open";
}

TEST_F(GuideInterviewTest, APressThatArrivesWhileTheStoresAreBeingWrittenIsIgnored) {
    walkTo(GuidePhase::Review);
    // Ties the connection to the test body, so the lambda cannot run once the locals it refers to
    // are gone.
    QObject context;
    bool sawDisabled = false;
    QObject::connect(notes.get(), &NoteStore::notesChanged, &context, [&] {
        sawDisabled = !model->state().current().canWrite;
        // notesChanged arrives while the outer writeItDown() is still running, so this is a nested
        // call. If it were not ignored, the note and the habit would be written twice.
        model->writeItDown();
    });
    model->writeItDown();
    EXPECT_TRUE(sawDisabled);
    EXPECT_EQ(notes->notes().size(), 1u);
    EXPECT_EQ(habits->habits().size(), 1u);
}

TEST_F(GuideInterviewTest, ANoteTheRealmRefusedIsShownAsUnbound) {
    // Fills the active quests up to the limit for binding. The new note is still written, but it
    // cannot become a quest, so the result is finished and unbound at once.
    for (int i = 0; i < QuestStore::maxActiveForBind; ++i)
        quests->bind(addList(QStringLiteral("List %1").arg(i), {QStringLiteral("open")}));
    walkTo(GuidePhase::Review);
    model->writeItDown();
    EXPECT_TRUE(state().finished);
    EXPECT_TRUE(state().unbound);
}

}  // namespace
}  // namespace nb

namespace nb {
namespace {

class GuideFocusTest : public ::testing::Test, public test::GuideRig {
protected:
    std::vector<int> focused;
    // Started at the interview with no finish callback, so writeAQuest() can pick an area without
    // accepting an offer. It is declared after focused, which the hook writes to, and is therefore
    // destroyed first.
    GuideInterviewModel model{withFocus(), {}, true};

    GuideInterviewModel::Services withFocus() {
        GuideInterviewModel::Services s = services();
        s.focusScene = [this](int scene) { focused.push_back(scene); };
        return s;
    }
    void writeAQuest() {
        // This model is not made by a helper that calls appear(), so it happens here, before the
        // first choice.
        model.appear();
        model.pickArea(0);
        model.setGoal(QStringLiteral("Clear a card balance"));
        while (model.state().current().phase != GuidePhase::Review) model.onward();
        model.writeItDown();
    }
};

TEST_F(GuideFocusTest, TheWallpaperMovesToTheNewQuestsPlace) {
    // An older quest is already bound, so the scene has to be looked up for the new note and not
    // for whichever quest comes first.
    quests->bind(addList(QStringLiteral("Older road"), {QStringLiteral("open")}));
    writeAQuest();
    const std::optional<Quest> q = quests->questForNote(written().id);
    ASSERT_TRUE(q);
    // Comparing the whole list also shows that the hook is called exactly once.
    EXPECT_EQ(focused, std::vector<int>{quests->journey(*q).scene});
}

TEST_F(GuideFocusTest, AnUnboundNoteMovesNothing) {
    // With the limit reached the written note has no quest, hence no place on the journey to move
    // to.
    for (int i = 0; i < QuestStore::maxActiveForBind; ++i)
        quests->bind(addList(QStringLiteral("List %1").arg(i), {QStringLiteral("open")}));
    writeAQuest();
    EXPECT_TRUE(focused.empty());
}

}  // namespace
}  // namespace nb
