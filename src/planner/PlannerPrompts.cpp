/*
 * Chooses a question for each card place and carries out the user's reply to it. Fixed pools hold
 * the prompts; the engine picks one by the day and a saved skip count, and the card turns that
 * pick into a concrete question. Typed answers and review buttons then act on the planner store.
 * The card keeps no resolved prompt: it works it out again on each request, so the result follows
 * the clock, the entries and the context day. A finished action shows a confirmation first, and
 * only when that line expires does the engine move the place on.
 */
#include "planner/PlannerPrompts.h"

#include "platform/StoredRecord.h"

#include <algorithm>
#include <limits>

namespace nb {
namespace {

// The stored record: all three keys are required.
struct SavedState {
    bool enabled = true;
    std::map<QString, int> offsets;
    std::map<QString, QString> dismissedOn;

    static SavedState fromJson(const json::Json& j) {
        json::expectObject(j);
        SavedState s;
        s.enabled = json::required<bool>(j, "enabled");
        s.offsets = json::required<std::map<QString, int>>(j, "offsets");
        s.dismissedOn = json::required<std::map<QString, QString>>(j, "dismissedOn");
        return s;
    }
    // Must write every key that fromJson requires; one left out here would be missing at the next
    // load.
    json::Json toJson() const {
        json::Json j = json::Json::object();
        j["enabled"] = enabled;
        j["offsets"] = json::encode(offsets);
        j["dismissedOn"] = json::encode(dismissedOn);
        return j;
    }
};

// Shown instead of a confirmation when the calendar took nothing.
QString notAddedText() { return QStringLiteral("Not added to your calendar \u2014 try again"); }

// Reads the link back from the entry list, which is how review() learns whether schedule() worked.
// An unknown id counts as not scheduled.
bool isScheduled(const PlannerStore& planner, const QUuid& id) {
    for (const DumpItem& i : planner.items())
        if (i.id == id) return i.scheduledEventID.has_value();
    return false;
}

CoachPrompt make(const char* id, const QString& question, const QString& placeholder, CoachTarget target) {
    return {QString::fromLatin1(id), question, placeholder, target};
}

// Works on its own copy and returns it, so it can wrap make() inside a pool's initializer list.
CoachPrompt busyDay(CoachPrompt prompt) {
    prompt.needsBusyDay = true;
    return prompt;
}

}  // namespace

// Built on the first call and then shared by reference. The engine selects by position, so adding,
// removing or reordering entries changes which prompt a saved skip count leads to.
const std::vector<CoachPrompt>& PromptPools::dumpTop() {
    using H = DumpHorizon;
    static const std::vector<CoachPrompt> pool{
        make("idea1", QStringLiteral("New idea buzzing around your head? Park it here \u2014 it's safe."), QStringLiteral("the idea\u2026"), CoachTarget::capture(H::Beyond)),
        make("win1", QStringLiteral("If today went perfectly, what ONE thing got finished?"), QStringLiteral("that thing\u2026"), CoachTarget::capture(H::Week)),
        make("avoid1", QStringLiteral("What are you avoiding? Naming it makes it smaller."), QStringLiteral("okay, fine, it's\u2026"), CoachTarget::capture(H::Week)),
        make("tiny1", QStringLiteral("What's bugging you that takes under 10 minutes?"), QStringLiteral("quick thing\u2026"), CoachTarget::capture(H::Week)),
        make("loud1", QStringLiteral("Brain full? Dump the loudest thought first."), QStringLiteral("get it out\u2026"), CoachTarget::capture(H::Beyond)),
        make("future1", QStringLiteral("What would future-you thank you for starting this week?"), QStringLiteral("start with\u2026"), CoachTarget::capture(H::Week)),
        make("try1", QStringLiteral("Something new you've been wanting to try this month?"), QStringLiteral("I want to try\u2026"), CoachTarget::capture(H::Month)),
        make("waiting1", QStringLiteral("Waiting on someone? Write it down so it stops circling."), QStringLiteral("waiting on\u2026"), CoachTarget::capture(H::Week)),
    };
    return pool;
}

// The review entries carry no text because resolveReview() writes it from the current stale entry.
// Their different ids keep them unequal.
const std::vector<CoachPrompt>& PromptPools::dumpMid() {
    static const std::vector<CoachPrompt> pool{
        make("review1", QString(), QString(), CoachTarget::reviewOldest()),
        make("three1", QStringLiteral("If you could only finish THREE things this week, is one missing from the list?"), QStringLiteral("the missing one\u2026"), CoachTarget::capture(DumpHorizon::Week)),
        make("deadline1", QStringLiteral("Which of these has a real deadline? Type it with its day \u2014 it goes straight on the calendar."), QStringLiteral("e.g. taxes friday 10am"), CoachTarget::schedule()),
        make("costume1", QStringLiteral("Spot a someday-idea wearing a to-do costume? Re-type it here to move it out of the way."), QStringLiteral("actually a someday\u2026"), CoachTarget::capture(DumpHorizon::Beyond)),
        make("scary1", QStringLiteral("Pick the scariest item and give it just 25 minutes. When?"), QStringLiteral("e.g. tomorrow 9am the scary one"), CoachTarget::schedule()),
        make("review2", QString(), QString(), CoachTarget::reviewOldest()),
    };
    return pool;
}

// question() fills in "{day}" and "{free}". Placeholders do not pass through substituted(), so
// they hold no such marks.
const std::vector<CoachPrompt>& PromptPools::calendarGrid() {
    static const std::vector<CoachPrompt> pool{
        make("best1", QStringLiteral("{day} has about {free} open hours. What deserves the best one?"), QStringLiteral("e.g. write chorus 10am"), CoachTarget::schedule()),
        make("first1", QStringLiteral("What's the FIRST thing you'll do {day} morning?"), QStringLiteral("e.g. gym 8am"), CoachTarget::schedule()),
        make("cantmiss1", QStringLiteral("What's the one thing {day} you can't let slip? Make it official."), QStringLiteral("the non-negotiable\u2026"), CoachTarget::schedule()),
        make("fitdump1", QStringLiteral("Anything from your brain dump that fits {day}?"), QStringLiteral("e.g. call landlord 2pm"), CoachTarget::schedule()),
        make("idea2", QStringLiteral("Scheduling sparks ideas \u2014 anything new to park while you're here?"), QStringLiteral("park it\u2026"), CoachTarget::capture(DumpHorizon::Beyond)),
    };
    return pool;
}

const std::vector<CoachPrompt>& PromptPools::calendarDay() {
    static const std::vector<CoachPrompt> pool{
        make("deep1", QStringLiteral("When are you sharpest {day}? Guard that hour for the hard thing."), QStringLiteral("e.g. deep work 9-11am"), CoachTarget::schedule()),
        make("break1", QStringLiteral("Where's your recharge break {day}? Empty hours disappear if you don't claim one."), QStringLiteral("e.g. walk 3pm"), CoachTarget::schedule()),
        make("creative1", QStringLiteral("The chores earn the fun: what creative block are you claiming {day}?"), QStringLiteral("e.g. studio time 7pm"), CoachTarget::schedule()),
        make("onething1", QStringLiteral("One thing {day}. If nothing else happens, what still makes it a win?"), QStringLiteral("e.g. finish mix 1pm"), CoachTarget::schedule()),
        busyDay(make("buffer1", QStringLiteral("Back-to-back all day? Slide 15 minutes of nothing in somewhere."), QStringLiteral("e.g. breather 12:45pm"), CoachTarget::schedule())),
    };
    return pool;
}

// --- PromptEngine

PromptEngine::PromptEngine(Defaults& defaults, const Clock& clock, const DateContext& context, QObject* parent)
    : QObject(parent), defaults_(defaults), clock_(clock), context_(context) {
    // Without a record the member defaults stand: prompts on, no skips, nothing hidden.
    if (std::optional<SavedState> s = stored::record<SavedState>(defaults_, stateKey)) {
        promptsEnabled_ = s->enabled;
        offsets_ = std::move(s->offsets);
        dismissedOn_ = std::move(s->dismissedOn);
    }
}

std::optional<CoachPrompt> PromptEngine::prompt(const QString& location, const std::vector<CoachPrompt>& pool) const {
    if (!promptsEnabled_ || pool.empty()) return std::nullopt;
    Date now = clock_.now();
    auto hidden = dismissedOn_.find(location);
    // The stored value is a day key, not a flag, so a hidden place returns by itself once the key
    // differs, with no clean-up step.
    if (hidden != dismissedOn_.end() && hidden->second == context_.dayKey(now)) return std::nullopt;
    auto offset = offsets_.find(location);
    // A place that was never skipped counts as offset 0. The lookup uses find because this const
    // method must not add an entry. The pool is known to be non-empty here, so its size is at
    // least 1.
    int index = rotationIndex(dayOrdinal(context_, now), offset == offsets_.end() ? 0 : offset->second, int(pool.size()));
    return pool[std::size_t(index)];
}

void PromptEngine::advance(const QString& location) {
    // A place seen for the first time starts at 0, so its first skip stores 1. The count stops at
    // the largest int, since signed overflow is undefined.
    int& value = offsets_[location];
    if (value < std::numeric_limits<int>::max()) ++value;
    persist();
    emit changed();
}

void PromptEngine::hide(const QString& location) {
    // Must use the same clock and key format as prompt(), which compares the two keys for
    // equality.
    dismissedOn_[location] = context_.dayKey(clock_.now());
    persist();
    emit changed();
}

// Switching off keeps the skip counts and hidden days, so switching on again resumes where each
// place stood.
void PromptEngine::setPromptsEnabled(bool on) {
    promptsEnabled_ = on;
    persist();
    emit changed();
}

// Writes the whole record each time. Callers save before they emit changed, so listeners run after
// the new state has been handed to the defaults.
void PromptEngine::persist() {
    SavedState s{promptsEnabled_, offsets_, dismissedOn_};
    defaults_.set(stateKey, json::dump(s.toJson()));
}

// --- CoachCard

CoachCard::CoachCard(QString location, std::vector<CoachPrompt> pool, PromptEngine& engine, PlannerStore& planner,
                     MainQueue& queue, QObject* parent)
    : QObject(parent), location_(std::move(location)), pool_(std::move(pool)), engine_(engine), planner_(planner),
      queue_(queue), contextDay_(planner.clock().now()) {
    // Skips, hidden days and entry edits can all alter the resolved question, so both sources are
    // passed on as this card's own signal.
    connect(&engine_, &PromptEngine::changed, this, &CoachCard::changed);
    connect(&planner_, &PlannerStore::itemsChanged, this, &CoachCard::changed);
}

void CoachCard::setContextDay(Date day) {
    if (!day.isFinite() || day == contextDay_) return;
    contextDay_ = day;
    emit changed();
}

// Returns a copy, so review() can go on using the entry's id and text after the planner has moved
// or removed it.
std::optional<DumpItem> CoachCard::staleItem() const {
    Date now = planner_.clock().now();
    std::optional<DumpItem> oldest;
    for (const DumpItem& i : planner_.items()) {
        // An entry aged exactly 432000 s is not yet stale. The negated test also skips an entry
        // whose age is not a number.
        if (i.done || i.scheduledEventID || !(now - i.createdAt > staleSeconds) || isBlank(i.text)) continue;
        if (!oldest || i.createdAt < oldest->createdAt) oldest = i;
    }
    return oldest;
}

CoachPrompt CoachCard::resolveReview(const CoachPrompt& prompt) const {
    if (prompt.target.kind != CoachTarget::ReviewOldest) return prompt;
    CoachPrompt out = prompt;
    if (std::optional<DumpItem> item = staleItem()) {
        // Part days are cut off: 5.9 days reads as 5. staleItem() asks for more than 5 days, so
        // the plural in the text fits.
        long long days = (long long)((planner_.clock().now() - item->createdAt) / 86400.0);
        out.question = QStringLiteral("\u201C") + item->text + QStringLiteral("\u201D has waited ") + QString::number(days) +
                       QStringLiteral(" days. Do it, park it, or let it go?");
        out.placeholder.clear();
    } else {
        out.question = QStringLiteral("Nothing's gathering dust \u2014 nice. Anything new on your mind?");
        out.placeholder = QStringLiteral("park it\u2026");
        // Changing the target as well makes the card show a field instead of review buttons, and
        // makes submit() save the answer to Beyond.
        out.target = CoachTarget::capture(DumpHorizon::Beyond);
    }
    return out;
}

std::optional<CoachPrompt> CoachCard::resolvedPrompt() const {
    std::optional<CoachPrompt> p = engine_.prompt(location_, pool_);
    if (!p) return std::nullopt;
    // events() is also empty without calendar access, so a busy-day prompt is then passed over as
    // well.
    if (p->needsBusyDay && planner_.events(contextDay_).empty()) {
        // The next prompt of the pool that fits an empty day, round from the one passed over.
        const auto at = std::find(pool_.begin(), pool_.end(), *p);
        // The engine returned a copy of a pool entry, so the search by equality finds it.
        const std::size_t start = std::size_t(at - pool_.begin());
        // Starting at 1 and stopping before the pool size tries each other entry once. In
        // calendarDay the busy prompt is at index 4 of 5, so step 1 gives (4 + 1) % 5 = 0,
        // "deep1".
        for (std::size_t step = 1; step < pool_.size(); ++step) {
            const CoachPrompt& next = pool_[(start + step) % pool_.size()];
            if (!next.needsBusyDay) return resolveReview(next);
        }
        return std::nullopt;
    }
    return resolveReview(*p);
}

QString CoachCard::substituted(const QString& text) const {
    QString out = text;
    const DateContext& context = planner_.dateContext();
    if (out.contains(QStringLiteral("{day}"))) {
        Date now = planner_.clock().now();
        QString day;
        // The day is relative to the clock, not to the card: the same context day reads "tomorrow"
        // now and "today" after midnight. Other days, past ones included, get a format of the date
        // instead.
        if (context.sameDay(contextDay_, now)) day = QStringLiteral("today");
        else if (context.sameDay(contextDay_, context.addingDays(now, 1))) day = QStringLiteral("tomorrow");
        else day = context.format(contextDay_, QStringLiteral("EEEE"));
        out.replace(QStringLiteral("{day}"), day);
    }
    // The free hours need a calendar query, so they are worked out only when the text asks for
    // them.
    if (out.contains(QStringLiteral("{free}")))
        out.replace(QStringLiteral("{free}"), QString::number(planner_.freeHours(contextDay_)));
    return out;
}

QString CoachCard::question() const {
    std::optional<CoachPrompt> p = resolvedPrompt();
    return p ? substituted(p->question) : QString();
}

bool CoachCard::showsReviewActions() const {
    std::optional<CoachPrompt> p = resolvedPrompt();
    return p && p->target.kind == CoachTarget::ReviewOldest;
}

QString CoachCard::answer() const { return planner_.uiCoachAnswer(location_); }

void CoachCard::setAnswer(const QString& text) { planner_.setUiCoachAnswer(location_, text); }

// Resolves the prompt afresh, so the answer goes to the target valid at this moment. Blank text
// does nothing. Each failure returns before the last line, which clears the field, so the typed
// text survives.
void CoachCard::submit() {
    std::optional<CoachPrompt> prompt = resolvedPrompt();
    QString text = trimSpacesAndTabs(answer());
    if (!prompt || text.isEmpty()) return;
    switch (prompt->target.kind) {
    case CoachTarget::Capture:
        // A null id means the entry was not added; passing false keeps the place on this prompt.
        if (planner_.addItem(prompt->target.horizon, text).isNull()) return flash(PlannerStore::dumpFullNotice, false);
        flash(QStringLiteral("Saved to ") + label(prompt->target.horizon) + QStringLiteral(" \u2713"));
        break;
    case CoachTarget::Schedule:
        if (planner_.calendarAuthorized()) {
            // Phrases are read against the card's context day, with the clock's time given
            // separately. The full text, time words included, becomes the event title.
            QuickAdd q = planner_.detector().resolveQuickAdd(text, contextDay_, planner_.clock().now());
            if (!planner_.createEvent(text, q.start, q.allDay, q.durationMinutes)) {
                // Nothing was written: no success mark, and the answer stays for another try.
                flash(notAddedText(), false);
                return;
            }
            flash(QStringLiteral("On your calendar \u2713"));
        } else {
            if (planner_.addItem(DumpHorizon::Week, text).isNull()) return flash(PlannerStore::dumpFullNotice, false);
            flash(QStringLiteral("Saved to This Week \u2713 (allow Calendar access to schedule)"));
        }
        break;
    case CoachTarget::ReviewOldest:
        break;  // a review shows buttons, not a field
    }
    setAnswer(QString());
}

void CoachCard::review(Review action) {
    if (!showsReviewActions()) return;
    // Fetched before the action, because scheduling, moving or removing the entry can change which
    // one is the oldest.
    std::optional<DumpItem> item = staleItem();
    if (!item) return;
    switch (action) {
    case Review::DoToday:
        if (planner_.calendarAuthorized()) {
            Date now = planner_.clock().now();
            // The added time gives the detector something to find in an entry without one: "call
            // landlord" is read as "call landlord 9am".
            QuickAdd q = planner_.detector().resolveQuickAdd(item->text + QStringLiteral(" 9am"), now, now);
            planner_.schedule(item->id, q.start, false);  // always timed
            if (!isScheduled(planner_, item->id)) {
                flash(notAddedText(), false);
                return;
            }
            flash(QStringLiteral("On today's calendar \u2713"));
        } else {
            planner_.move(item->id, DumpHorizon::Week);
            flash(QStringLiteral("Moved to This Week \u2713"));
        }
        break;
    case Review::Park:
        planner_.move(item->id, DumpHorizon::Beyond);
        flash(QStringLiteral("Parked \u2014 out of the way \u2713"));
        break;
    case Review::LetGo:
        planner_.remove(item->id);
        flash(QStringLiteral("Gone. Lighter already \u2713"));
        break;
    }
}

// A typed answer belongs to the place, not the prompt, so it stays in the field under the next
// question.
void CoachCard::skip() { engine_.advance(location_); }

void CoachCard::hide() { engine_.hide(location_); }

void CoachCard::flash(const QString& text, bool moveOn) {
    confirmation_ = text;
    emit changed();
    // Moving on waits for the timer, so the confirmation is seen before the next question. The
    // line is cleared before advance(), whose signal reaches this card's listeners at once; they
    // would otherwise still read the old confirmation.
    queue_.after(flashSeconds, this, [this, moveOn] {
        confirmation_.reset();
        if (moveOn) engine_.advance(location_);
        emit changed();
    });
}

}  // namespace nb
