/*
 * Runs the guide's interview as a small state machine: a phase, a session holding the answers, and
 * a state computed from both for the view. User actions change the session or the phase and then
 * refresh, which makes the view's state follow. The middle phases move back and onward through one
 * navigation table, while the offer, the choice of area and the review have their own actions. The
 * answers stay in the session until the review commits them; a successful commit then closes the
 * way back and opens the way out.
 */
#include "realm_gate/GuideInterview.h"

#include "notes/NoteStore.h"
#include "planner/PlannerStore.h"
#include "planner/PlannerTypes.h"
#include "realm/QuestStore.h"

#include <algorithm>
#include <set>

namespace nb {

namespace {

// The texts are plain UTF-8 literals so that the table can be constexpr; compute() turns them into
// QString.
struct CadenceText {
    GuideCadence cadence;
    const char* title;
    const char* subtitle;
};
constexpr CadenceText cadenceTexts[] = {
    {GuideCadence::Daily, "Every day", "Small and unbroken. Best for something that takes minutes."},
    {GuideCadence::Weekly, "A few days a week", "You choose how many days. The realm counts the week, not the streak."},
    {GuideCadence::Monthly, "Across the month", "A longer arc, checked as you go."},
};

// Gives the lines for a phase. The session matters only at the goal and days phases, and
// `finished` only at the review.
QStringList speechFor(GuidePhase phase, const GuideSession& s, bool finished) {
    switch (phase) {
    case GuidePhase::Offer:
        return {QStringLiteral("You've come a long way to stand here. I can walk beside you and help you shape what "
                               "you're chasing into a road \u2014 a few questions, and I'll write the answers where "
                               "they belong."),
                QStringLiteral("Or you can walk it alone. Neither is wrong, and you can call me back any time with "
                               "the WIZ mark.")};
    case GuidePhase::Area:
        return {QStringLiteral("Where does your life most want attention right now? Pick the one that's loudest "
                               "\u2014 the others keep.")};
    case GuidePhase::Goal:
        // The probe belongs to the chosen area, so without an area there is nothing to ask and the
        // speech is empty.
        if (s.domain) return {s.domain->probe};
        return {};
    case GuidePhase::Cadence:
        return {QStringLiteral("Consistency beats intensity every time. What rhythm suits this \u2014 and be honest, "
                               "not hopeful.")};
    case GuidePhase::Days:
        // A daily rhythm has no count to ask for, so the question turns to the practice;
        // fillDays() leaves out the count pills in the same case.
        if (s.cadence == GuideCadence::Daily)
            return {QStringLiteral("Every day, then. Name the practice itself \u2014 the thing you'll actually do.")};
        return {QStringLiteral("How many days a week? Pick a number you'd still hit in a bad week.")};
    case GuidePhase::Steps:
        return {QStringLiteral("Now the road itself. These are my guesses \u2014 cut what's wrong, write what's "
                               "missing. Each one becomes a place you walk to.")};
    case GuidePhase::Stop:
        return {QStringLiteral("One more, and it's the one people skip. What would you like to stop doing? Naming it "
                               "is most of the work \u2014 no scolding from me either way.")};
    case GuidePhase::Review:
        if (finished)
            return {QStringLiteral("Done. Your quest is on the map, the practice is counting your week, and what "
                                   "you're leaving behind is written down where you'll see it.")};
        return {QStringLiteral("Here's what I'll write. Nothing is saved until you say so.")};
    }
    return {};
}

// Placeholders are made from the current position, so rows renumber after a removal: with the
// first of three steps gone, the old second one reads "Step 1".
std::vector<GuideRow> rowsOf(const std::vector<QString>& texts, const std::function<QString(int)>& placeholder) {
    std::vector<GuideRow> out;
    for (int i = 0; i < int(texts.size()); ++i) out.push_back({placeholder(i), texts[std::size_t(i)]});
    return out;
}

// With the suffix ":00" the number 9 reads "9:00". If `selected` is not among the numbers, no pill
// is marked.
std::vector<GuidePillState> numberPills(const std::vector<int>& numbers, int selected, const QString& suffix = {}) {
    std::vector<GuidePillState> out;
    for (int n : numbers) out.push_back({QString::number(n) + suffix, n == selected});
    return out;
}

// Row edits by index: an index past the end (a row removed while it was edited) changes nothing.
bool inRange(const std::vector<QString>& list, int index) { return index >= 0 && index < int(list.size()); }
// The result tells the caller whether anything changed, so that a stale index causes no refresh.
bool setRow(std::vector<QString>& list, int index, const QString& text) {
    if (!inRange(list, index)) return false;
    list[std::size_t(index)] = text;
    return true;
}
bool removeRow(std::vector<QString>& list, int index) {
    if (!inRange(list, index)) return false;
    list.erase(list.begin() + index);
    return true;
}

}  // namespace

GuideInterviewModel::GuideInterviewModel(Services services, std::function<void()> onFinish, bool startAtInterview,
                                         QObject* parent)
    : ScreenModel(parent),
      services_(services),
      onFinish_(std::move(onFinish)),
      startAtInterview_(startAtInterview),
      session_(services.stores) {
    // The borrow block reads the user's lists; the permission row follows the planner.
    recomputeOn(&services_.stores.notes, &NoteStore::notesChanged);
    // Access can be granted or refused while the days phase is open; this signal makes the
    // permission row follow without an action in the interview.
    recomputeOn(&services_.stores.planner, &PlannerStore::calendarAccessChanged);
}

// Skips the offer only while the interview still stands on it, so a repeated call in a later phase
// does not throw the user back to the areas.
void GuideInterviewModel::appear() {
    if (startAtInterview_ && phase_ == GuidePhase::Offer) go(GuidePhase::Area);
}

// The phase is set before the refresh because compute() reads it. No move is checked here; that is
// left to the callers.
void GuideInterviewModel::go(GuidePhase phase) {
    phase_ = phase;
    refresh();
}

void GuideInterviewModel::finish() const {
    if (onFinish_) onFinish_();
}

void GuideInterviewModel::acceptOffer() {
    if (phase_ != GuidePhase::Offer) return;
    services_.guide.setOffered(true);
    services_.guide.setWantsGuidance(true);
    go(GuidePhase::Area);
}

// Records that the offer was made, as accepting does, but with guidance off. The farewell goes to
// the banner before finish() hands control to the owner's callback.
void GuideInterviewModel::declineOffer() {
    if (phase_ != GuidePhase::Offer) return;
    services_.guide.setOffered(true);
    services_.guide.setWantsGuidance(false);
    services_.banner.show(BannerLine{farewell});
    finish();
}

// Leaves without touching the guide's settings, unlike declineOffer(), so the offer is not
// recorded as made.
void GuideInterviewModel::notNow() { finish(); }

void GuideInterviewModel::pickArea(int index) {
    const std::vector<GuideDomain>& areas = GuideDomain::all();
    if (index < 0 || index >= int(areas.size())) return;
    // The session is seeded before the move, because the refresh inside go() already builds the
    // goal phase from it.
    session_.seed(areas[std::size_t(index)]);
    go(GuidePhase::Goal);
}

// The single table of moves for back(), onward() and the view's buttons. Only the goal phase sets
// a condition: a goal that is blank holds the user there. Offer, area and review yield nothing, so
// both moves do nothing in them.
std::optional<GuideNav> GuideInterviewModel::navFor(GuidePhase phase) const {
    switch (phase) {
    case GuidePhase::Goal:
        return GuideNav{GuidePhase::Area, GuidePhase::Cadence, !isBlank(session_.goal), goalHint};
    case GuidePhase::Cadence: return GuideNav{GuidePhase::Goal, GuidePhase::Days};
    case GuidePhase::Days: return GuideNav{GuidePhase::Cadence, GuidePhase::Steps};
    case GuidePhase::Steps: return GuideNav{GuidePhase::Days, GuidePhase::Stop};
    case GuidePhase::Stop: return GuideNav{GuidePhase::Steps, GuidePhase::Review};
    default: return std::nullopt;
    }
}

void GuideInterviewModel::back() {
    if (const std::optional<GuideNav> nav = navFor(phase_)) go(nav->back);
}

void GuideInterviewModel::onward() {
    const std::optional<GuideNav> nav = navFor(phase_);
    // The condition is tested here as well as being shown in the state, so a call that bypasses
    // the button cannot skip an empty goal.
    if (nav && nav->canGo) go(nav->next);
}

void GuideInterviewModel::setGoal(const QString& text) {
    session_.goal = text;
    refresh();
}

void GuideInterviewModel::pickGoal(int index) {
    if (!session_.domain || index < 0 || index >= session_.domain->goals.size()) return;
    // Passing through setGoal() makes a picked aim the same as a typed one; its pill lights up
    // because the texts are equal.
    setGoal(session_.domain->goals.at(index));
}

void GuideInterviewModel::setCadence(GuideCadence cadence) {
    session_.cadence = cadence;
    refresh();
}

void GuideInterviewModel::setPractice(const QString& text) {
    session_.practice = text;
    refresh();
}

void GuideInterviewModel::setDaysPerWeek(int days) {
    // Keeps the count within the seven pills: 0 becomes 1 and 9 becomes 7.
    session_.daysPerWeek = std::clamp(days, 1, 7);
    refresh();
}

void GuideInterviewModel::toggleWeekday(int weekday) {
    if (weekday < 1 || weekday > 7) return;
    // erase() returns how many entries it removed, so 0 means the day was not pinned and has to be
    // added. Toggling day 3 twice leaves the set as it was.
    if (!session_.pinnedDays.erase(weekday)) session_.pinnedDays.insert(weekday);
    refresh();
}

void GuideInterviewModel::setAddToCalendar(bool on) {
    session_.addToCalendar = on;
    refresh();
}

void GuideInterviewModel::setHour(int hour) {
    // Only an hour that has a pill is accepted; any other would leave the row with none selected.
    if (std::find(calendarHours.begin(), calendarHours.end(), hour) == calendarHours.end()) return;
    session_.atHour = hour;
    refresh();
}

// Tests the access in the same order as fillDays(), so that the action matches the button's label:
// settings after a refusal, a request when nothing has been decided. Keep the two in step.
void GuideInterviewModel::calendarButton() {
    PlannerStore& planner = services_.stores.planner;
    if (planner.calendarAuthorized()) return;
    if (planner.calendarDenied()) planner.openCalendarPrivacySettings();
    else planner.requestCalendarAccess();
}

void GuideInterviewModel::setStep(int index, const QString& text) {
    if (setRow(session_.steps, index, text)) refresh();
}

void GuideInterviewModel::removeStep(int index) {
    if (removeRow(session_.steps, index)) refresh();
}

void GuideInterviewModel::addStep() {
    session_.steps.emplace_back();
    refresh();
}

std::vector<Borrowable> GuideInterviewModel::openOffers() const {
    // Offers are matched by item id and not by text, so editing a borrowed step does not bring its
    // offer back.
    std::set<QUuid> taken;
    for (const Borrowable& b : session_.borrowed) taken.insert(b.ref.itemID);
    // The limit applies before the taken ones leave: lower offers do not move up.
    std::vector<Borrowable> offers =
        services_.stores.oracle.borrowables(offerLimit, services_.stores.clock.now());
    std::erase_if(offers, [&](const Borrowable& b) { return taken.count(b.ref.itemID) > 0; });
    return offers;
}

// Looks the id up among the offers open now, so an item already taken, or no longer offered, adds
// nothing.
void GuideInterviewModel::takeOffer(const QUuid& itemID) {
    for (const Borrowable& offer : openOffers()) {
        if (offer.ref.itemID != itemID) continue;
        session_.steps.push_back(offer.text);
        // Recording the offer is what takes it out of openOffers() at the next refresh.
        session_.borrowed.push_back(offer);
        refresh();
        return;
    }
}

void GuideInterviewModel::setStop(int index, const QString& text) {
    if (setRow(session_.stops, index, text)) refresh();
}

void GuideInterviewModel::removeStop(int index) {
    if (removeRow(session_.stops, index)) refresh();
}

void GuideInterviewModel::addStopSuggestion(int index) {
    // Suggestions count only while the list is empty, the same condition under which compute()
    // shows them. After one is taken, further stops come from addStop().
    if (!session_.domain || !session_.stops.empty() || index < 0 || index >= session_.domain->stops.size()) return;
    session_.stops.push_back(session_.domain->stops.at(index));
    refresh();
}

void GuideInterviewModel::addStop() {
    session_.stops.emplace_back();
    refresh();
}

void GuideInterviewModel::writeItDown() {
    // Once only: a second press, or one that arrives while the stores are still being written, adds nothing.
    if (phase_ != GuidePhase::Review || committing_ || written_) return;
    // Set before the refresh, so that the view sees writing disabled before the commit begins.
    committing_ = true;
    refresh();
    // The ids from before the commit are the only way showNewQuest() can tell the new quest from
    // the old ones.
    std::set<QUuid> questsBefore;
    for (const Quest& q : services_.stores.quests.quests()) questsBefore.insert(q.id);
    committed_ = session_.commit();
    // Cleared whatever the outcome, so that after a commit that wrote nothing the user can press
    // again.
    committing_ = false;
    // A full wall and habit list take nothing: the review stays, with their notices, and nothing is said written.
    written_ = !committed_.isEmpty();
    refresh();
    if (!written_) return;
    showNewQuest(questsBefore);
    services_.banner.show(BannerLine{writtenLine});
}

// Focuses the scene of the first active quest whose id was not there before the commit. If the
// commit added no active quest, the wallpaper stays as it is.
void GuideInterviewModel::showNewQuest(const std::set<QUuid>& questsBefore) const {
    if (!services_.focusScene) return;
    for (const Quest& q : services_.stores.quests.active())
        if (!questsBefore.count(q.id)) return services_.focusScene(services_.stores.quests.journey(q).scene);
}

// Going back is open only until something is written; afterwards the answers could no longer
// change what is in the stores.
void GuideInterviewModel::reviewBack() {
    if (phase_ == GuidePhase::Review && committed_.isEmpty() && !written_) go(GuidePhase::Stop);
}

// The counterpart of reviewBack(): this way out opens only once the commit has written something.
void GuideInterviewModel::setOut() {
    if (phase_ == GuidePhase::Review && !committed_.isEmpty()) finish();
}

// Fills the days phase from the outside in: the calendar choice needs a pinned weekday, the hours
// need that choice switched on, and the permission row needs access still to be missing. Each
// early return leaves the later fields at their defaults.
void GuideInterviewModel::fillDays(GuideInterviewState& s) const {
    const GuideSession& g = session_;
    s.practice = g.practice;
    if (g.cadence != GuideCadence::Daily) s.dayCounts = numberPills({1, 2, 3, 4, 5, 6, 7}, g.daysPerWeek);
    // Weekdays run from 1 to 7 while the names are indexed from 0, so day 1 takes the first name.
    for (int day = 1; day <= 7; ++day) s.weekdays.push_back({dayNames.at(day - 1), g.pinnedDays.count(day) > 0});
    s.calendarOffer = !g.pinnedDays.empty();
    s.addToCalendar = g.addToCalendar;
    if (!s.calendarOffer || !g.addToCalendar) return;
    s.hours = numberPills(calendarHours, g.atHour, QStringLiteral(":00"));
    const PlannerStore& planner = services_.stores.planner;
    if (planner.calendarAuthorized()) return;
    if (planner.calendarDenied())
        s.permission = GuidePermissionRow{QStringLiteral("Calendar access is turned off for Nimbrelune."),
                                          QStringLiteral("Open Settings")};
    else
        s.permission = GuidePermissionRow{QStringLiteral("I'll need your permission first."),
                                          QStringLiteral("Grant access")};
}

// Builds the whole state anew and changes nothing in the model. Fields of other phases keep their
// defaults, so the view gets no leftovers from an earlier phase.
GuideInterviewState GuideInterviewModel::compute() const {
    GuideInterviewState s;
    const GuideSession& g = session_;
    s.phase = phase_;
    s.finished = !committed_.isEmpty();
    // The number shown is the enum's own value, so reordering GuidePhase would change what the
    // user reads.
    if (phase_ != GuidePhase::Offer) s.counter = QString::number(int(phase_)) + QStringLiteral(" of 7");
    s.speech = speechFor(phase_, g, s.finished);
    s.nav = navFor(phase_);
    switch (phase_) {
    case GuidePhase::Offer:
    case GuidePhase::Area: break;
    case GuidePhase::Goal:
        s.goal = g.goal;
        // The comparison is exact: changing one letter of a picked aim unmarks its pill.
        if (g.domain)
            for (const QString& aim : g.domain->goals) s.goalPills.push_back({aim, g.goal == aim});
        break;
    case GuidePhase::Cadence:
        for (const CadenceText& c : cadenceTexts)
            s.cadences.push_back({c.cadence, QString::fromUtf8(c.title), QString::fromUtf8(c.subtitle),
                                  g.cadence == c.cadence});
        break;
    case GuidePhase::Days: fillDays(s); break;
    case GuidePhase::Steps:
        s.steps = rowsOf(g.steps, [](int i) { return QStringLiteral("Step ") + QString::number(i + 1); });
        s.offers = openOffers();
        break;
    case GuidePhase::Stop:
        s.stops = rowsOf(g.stops, [](int) { return QStringLiteral("Something to leave behind"); });
        if (g.domain && g.stops.empty()) s.stopSuggestions = g.domain->stops;
        break;
    case GuidePhase::Review:
        s.plan = g.plan();
        // Mirrors the guard in writeItDown(), so the button is off during the commit and after a
        // successful one.
        s.canWrite = !committing_ && !written_;
        // Depends on the markers returned by the commit, so it stays false until something has
        // been written.
        s.unbound = committed_.contains(guideMarker::noteOnly);
        break;
    }
    return s;
}

}  // namespace nb
