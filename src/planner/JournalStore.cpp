/*
 * Keeps the journal in three maps and lists in memory and mirrors them to Defaults as JSON
 * records. The constructor loads them; after that, a change to a page or goal is made on a copy
 * and handed to setDays or setGoals, which swaps it in, signals, works out the changed rows and
 * saves. Prompts are not stored as a current choice but computed from the day's ordinal plus a
 * saved offset, so a shuffle only has to raise that offset. Scheduling a goal goes through
 * PlannerStore, and the goal keeps the event's id so that a later call can move or delete the same
 * event.
 */
#include "planner/JournalStore.h"

#include "planner/HorizonRows.h"

#include "platform/StoredRecord.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace nb {

// These words are the stored form of the horizon. JournalGoal::fromJson accepts exactly these two,
// so changing one here alone would make goals saved earlier fail to decode.
QString rawText(GoalHorizon h) { return h == GoalHorizon::Short ? QStringLiteral("short") : QStringLiteral("long"); }

JournalDay JournalDay::fromJson(const json::Json& j) {
    json::expectObject(j);
    JournalDay d;
    d.morning = json::field<QString>(j, "morning", QString());
    d.night = json::field<QString>(j, "night", QString());
    d.morningPrompt = json::field<QString>(j, "morningPrompt", QString());
    d.nightPrompt = json::field<QString>(j, "nightPrompt", QString());
    return d;
}

json::Json JournalDay::toJson() const {
    json::Json j = json::Json::object();
    j["morning"] = json::fromString(morning);
    j["night"] = json::fromString(night);
    j["morningPrompt"] = json::fromString(morningPrompt);
    j["nightPrompt"] = json::fromString(nightPrompt);
    return j;
}

JournalGoal JournalGoal::fromJson(const json::Json& j) {
    json::expectObject(j);
    JournalGoal g;
    // A goal stored without an id keeps the fresh one from its member initializer, so changeGoal
    // and the row changes still have something to find it by.
    if (std::optional<QUuid> id = json::optionalField<QUuid>(j, "id")) g.id = *id;
    g.text = json::field<QString>(j, "text", QString());
    // A missing horizon leaves the default, Short, but an unknown word fails the decode instead of
    // being taken for one of the two.
    if (std::optional<QString> raw = json::optionalField<QString>(j, "horizon")) {
        if (*raw == QLatin1String("short")) g.horizon = GoalHorizon::Short;
        else if (*raw == QLatin1String("long")) g.horizon = GoalHorizon::Long;
        else throw json::DecodeError("unknown goal horizon");
    }
    g.done = json::field<bool>(j, "done", false);
    g.scheduledEventID = json::optionalField<QString>(j, "scheduledEventID");
    g.scheduledAt = json::optionalField<Date>(j, "scheduledAt");
    return g;
}

json::Json JournalGoal::toJson() const {
    json::Json j = json::Json::object();
    j["id"] = json::fromUuid(id);
    j["text"] = json::fromString(text);
    j["horizon"] = json::fromString(rawText(horizon));
    j["done"] = done;
    json::putOptional(j, "scheduledEventID", scheduledEventID);
    json::putOptional(j, "scheduledAt", scheduledAt);
    return j;
}

const QStringList& JournalPrompts::morning() {
    // The adjacent literals join into a single entry, not six. With one entry the only valid index
    // is 0, so shuffling the morning prompt raises its offset while the text stays the same.
    static const QStringList pool{QStringLiteral("Morning Pages - FREE WRITE:\n"
                                                 "You don't stop. You don't think. You just write.\n"
                                                 "Then you see what comes next.\n"
                                                 "Let your mind be free.\n"
                                                 "Let go...\n"
                                                 "And follow the writing.")};
    return pool;
}

const QStringList& JournalPrompts::night() {
    // The position in this list is what the rotation picks, so inserting or reordering questions
    // changes which one a given day shows. Pages already written are unaffected, because setText
    // stores the prompt's wording and not its index.
    static const QStringList pool{
        QStringLiteral("What went well today? Name at least one thing you're genuinely proud of."),
        QStringLiteral("What drained you today \u2014 and what could you do a little differently tomorrow?"),
        QStringLiteral("Close your eyes and picture where you want to be in a year. Write what you see."),
        QStringLiteral("What's one small step tomorrow that moves you toward a bigger goal?"),
        QStringLiteral("What did you learn today \u2014 about the work, or about yourself?"),
        QStringLiteral("Where did your time actually go today? Any surprises?"),
        QStringLiteral("If tomorrow could only have ONE win, what should it be?"),
        QStringLiteral("Picture your ideal week. What's in it that isn't in this one yet?"),
        QStringLiteral("What are you grateful for as today closes?"),
        QStringLiteral("Name a long-term goal. What's the very next concrete step?"),
        QStringLiteral("What did you avoid today? Is it still worth doing \u2014 or worth dropping?"),
        QStringLiteral("What's a habit you want to build? When could it fit tomorrow?"),
        QStringLiteral("Did today move you toward your goals or away from them? Why?"),
        QStringLiteral("Who or what are you thankful for tonight?"),
        QStringLiteral("Write tomorrow's version of you a one-line note of encouragement."),
    };
    return pool;
}

const QStringList& JournalPrompts::morningSparks() {
    static const QStringList pool{
        QStringLiteral("\u2026if you need a spark: what's taking up the most space in your head right now?"),
        QStringLiteral("\u2026if you need a spark: how does your body actually feel this morning?"),
        QStringLiteral("\u2026if you need a spark: what thought keeps circling back?"),
        QStringLiteral("\u2026if you need a spark: what are you quietly grateful for?"),
        QStringLiteral("\u2026if you need a spark: what would make today feel like a good day?"),
        QStringLiteral("\u2026if you need a spark: what can you let go of before the day begins?"),
        QStringLiteral("\u2026if you need a spark: what's the weather like inside you today?"),
        QStringLiteral("\u2026if you need a spark: what are you looking forward to, even a little?"),
        QStringLiteral("\u2026if you need a spark: what's one worry you can hand off or release?"),
        QStringLiteral("\u2026if you need a spark: write to yourself the way a kind friend would."),
        QStringLiteral("\u2026if you need a spark: if today had one word, what would it be?"),
        QStringLiteral("\u2026if you need a spark: describe the room as if you'd never seen it."),
        QStringLiteral("\u2026if you need a spark: what's nagging at you? Empty the mental cache."),
        QStringLiteral("\u2026if you need a spark: if you could protect one hour just for you, how?"),
        QStringLiteral("\u2026if you need a spark: what's the first true thing you can say right now?"),
    };
    return pool;
}

// The four collaborators are held by reference and must outlive the store. Loading here emits
// nothing, so observers read the initial state through the getters.
JournalStore::JournalStore(Defaults& defaults, const Clock& clock, const DateContext& context, PlannerStore& planner,
                           QObject* parent)
    : QObject(parent), defaults_(defaults), clock_(clock), context_(context), planner_(planner) {
    load();
}

void JournalStore::load() {
    // While this is set, save() returns at once, so half-read state cannot overwrite the stored
    // records.
    loading_ = true;
    // Each record on its own: one that does not decode leaves only its own property empty.
    days_ = stored::record<std::map<QString, JournalDay>>(defaults_, daysKey).value_or(std::map<QString, JournalDay>{});
    goals_ = stored::record<std::vector<JournalGoal>>(defaults_, goalsKey).value_or(std::vector<JournalGoal>{});
    offsets_ = stored::record<std::map<QString, int>>(defaults_, offsetsKey).value_or(std::map<QString, int>{});
    loading_ = false;
}

// Writes all three records whole, whichever one changed; a prompt shuffle also rewrites the pages
// and goals. The keys must stay the ones load() reads.
void JournalStore::save() {
    if (loading_) return;
    defaults_.set(daysKey, json::dump(json::encode(days_)));
    defaults_.set(goalsKey, json::dump(json::encode(goals_)));
    defaults_.set(offsetsKey, json::dump(json::encode(offsets_)));
}

// Every change of the pages and the goals comes through these two.
void JournalStore::setDays(std::map<QString, JournalDay> days) {
    // The old map is kept for the comparison below, and days_ already holds the new one when
    // daysChanged goes out, so a slot that reads days() sees the change. Assigning an equal map
    // still signals daysChanged and saves; only dayRowsChanged is held back.
    const std::map<QString, JournalDay> before = std::exchange(days_, std::move(days));
    emit daysChanged();
    // A JournalDay does not know its own day, so the row key has to come from the map entry.
    const auto dayKey = [](const std::pair<const QString, JournalDay>& entry) { return entry.first; };
    if (RowChanges<QString> rows = rowChanges(before, days_, dayKey); !rows.empty()) emit dayRowsChanged(rows);
    save();
}

// Follows the same order as setDays, with rows matched by goal id: a goal whose text changed under
// the same id is a changed row, not a removal and an addition.
void JournalStore::setGoals(std::vector<JournalGoal> goals) {
    const std::vector<JournalGoal> before = std::exchange(goals_, std::move(goals));
    emit goalsChanged();
    if (RowChanges<QUuid> rows = rowChanges(before, goals_, &JournalGoal::id); !rows.empty())
        emit goalRowsChanged(rows);
    save();
}

// --- prompts

int JournalStore::offset(const QString& key) const {
    // A key that was never shuffled counts as 0. Looking it up with find keeps a mere read from
    // adding an entry to the saved map.
    auto it = offsets_.find(key);
    return it == offsets_.end() ? 0 : it->second;
}

void JournalStore::addOffset(const QString& key) {
    // The first shuffle creates the entry at 0 and raises it to 1. At the largest int the value
    // stays put, since going further would be signed overflow.
    int& value = offsets_[key];
    if (value < std::numeric_limits<int>::max()) ++value;
    emit promptOffsetsChanged();
    save();
}

// The day moves the rotation by itself and the offset shifts it by the number of shuffles so far.
// The offset key is the period's raw text, the same one shufflePrompt raises; the two must agree
// or a shuffle would have no effect.
QString JournalStore::currentPrompt(JournalPeriod period) const {
    const QStringList& pool = period == JournalPeriod::Morning ? JournalPrompts::morning() : JournalPrompts::night();
    if (pool.isEmpty()) return {};
    return pool[rotationIndex(dayOrdinal(context_, clock_.now()), offset(rawText(period)), int(pool.size()))];
}

void JournalStore::shufflePrompt(JournalPeriod period) { addOffset(rawText(period)); }

// Sparks have an offset key of their own, so shuffling them leaves the morning prompt where it is.
QString JournalStore::morningSpark() const {
    const QStringList& pool = JournalPrompts::morningSparks();
    return pool[rotationIndex(dayOrdinal(context_, clock_.now()), offset(QStringLiteral("morningSpark")), int(pool.size()))];
}

void JournalStore::shuffleMorningSpark() { addOffset(QStringLiteral("morningSpark")); }

// --- pages

void JournalStore::setText(JournalPeriod period, const QString& text, Date date) {
    if (!date.isFinite()) return;
    QString key = context_.dayKey(date);
    std::map<QString, JournalDay> days = days_;
    // Creates an empty entry on the first write of a day; otherwise the copy keeps the other page,
    // so saving the night text does not touch the morning one.
    JournalDay& day = days[key];
    if (period == JournalPeriod::Morning) {
        day.morning = text;
        // The prompt comes from the clock and not from the date argument: editing yesterday's
        // morning page today replaces its stored prompt with today's.
        day.morningPrompt = currentPrompt(JournalPeriod::Morning);
    } else {
        day.night = text;
        day.nightPrompt = currentPrompt(JournalPeriod::Night);
    }
    setDays(std::move(days));
}

QString JournalStore::text(JournalPeriod period, Date date) const {
    if (!date.isFinite()) return {};
    auto it = days_.find(context_.dayKey(date));
    if (it == days_.end()) return {};
    return period == JournalPeriod::Morning ? it->second.morning : it->second.night;
}

// Having an entry is not enough, because setText with an empty string also leaves one. At least
// one of the two pages must hold more than blank text.
bool JournalStore::written(Date day) const {
    auto it = days_.find(context_.dayKey(day));
    return it != days_.end() && (!isBlank(it->second.morning) || !isBlank(it->second.night));
}

JournalStore::Written JournalStore::wroteToday() const {
    auto it = days_.find(context_.dayKey(clock_.now()));
    if (it == days_.end()) return {};
    return {!isBlank(it->second.morning), !isBlank(it->second.night)};
}

int JournalStore::streak() const {
    Date d = clock_.now();
    // An unwritten today moves the start to yesterday. With today empty, the two days before it
    // written and the third empty, the walk begins at yesterday, counts 2 and stops; once today is
    // written too, the result is 3.
    if (!written(d)) d = context_.addingDays(d, -1);
    int count = 0;
    // Every counted day has an entry, so the walk ends within the stored days.
    while (written(d) && count <= int(days_.size())) {
        ++count;
        d = context_.addingDays(d, -1);
    }
    return count;
}

// --- goals

template <class Change>
bool JournalStore::changeGoal(QUuid id, Change change) {
    // The edit is made on a copy so that goals_ still holds the old list when setGoals compares
    // the two. Changing goals_ in place would leave no difference to find, and goalRowsChanged
    // would not be sent.
    std::vector<JournalGoal> goals = goals_;
    auto it = std::find_if(goals.begin(), goals.end(), [&](const JournalGoal& g) { return g.id == id; });
    if (it == goals.end()) return false;
    change(*it);
    setGoals(std::move(goals));
    return true;
}

std::vector<JournalGoal> JournalStore::goals(GoalHorizon horizon) const { return rowsUnder(goals_, horizon); }

QUuid JournalStore::addGoal(GoalHorizon horizon, const QString& text) {
    JournalGoal g;
    g.text = text;
    g.horizon = horizon;
    // The id is made by the member initializer and read before the goal is moved into the list.
    QUuid id = g.id;
    setGoals(withRowAdded(goals_, std::move(g)));
    return id;
}

void JournalStore::setGoalText(QUuid id, const QString& text) {
    changeGoal(id, [&](JournalGoal& g) { g.text = text; });
}

void JournalStore::toggleGoalDone(QUuid id) {
    changeGoal(id, [](JournalGoal& g) { g.done = !g.done; });
}

// Makes no planner call itself; deleting the linked event is the work of unscheduleGoal. An
// unknown id removes nothing but still signals goalsChanged and saves.
void JournalStore::removeGoal(QUuid id) {
    std::vector<JournalGoal> goals = goals_;
    std::erase_if(goals, [&](const JournalGoal& g) { return g.id == id; });
    setGoals(std::move(goals));
}

void JournalStore::scheduleGoal(QUuid id, Date date) {
    if (!date.isFinite()) return;
    auto it = std::find_if(goals_.begin(), goals_.end(), [&](const JournalGoal& g) { return g.id == id; });
    if (it == goals_.end()) return;
    QString title = trimSpacesAndTabs(it->text);
    // An event needs a title, so a goal with blank text is left as it is, even when it already has
    // an event that could be moved.
    if (title.isEmpty()) return;
    // Only with calendar access can an event be seen to have vanished; without it the goal takes
    // its new date all the same.
    const bool eventVanished =
        it->scheduledEventID && planner_.calendarAuthorized() && !planner_.hasEvent(*it->scheduledEventID);
    // With calendar access, a linked event that is gone falls through to the creation below.
    // Without access its absence cannot be known, so a linked goal takes this branch.
    if (it->scheduledEventID && !eventVanished) {
        // Moved, keeping its title and length.
        planner_.updateEvent(QString(*it->scheduledEventID), std::nullopt, date, std::nullopt);
        // changeGoal replaces goals_, so the iterator found above must not be used after this
        // call.
        changeGoal(id, [&](JournalGoal& g) { g.scheduledAt = date; });
        return;
    }
    // No event yet, or its event was deleted elsewhere: a new one, which takes the link.
    std::optional<QString> eventId = planner_.createEvent(title, date, false, planner_.detector().eventMinutes(title));
    // When no event could be made, the goal keeps whatever link and date it had.
    if (!eventId) return;
    // Each of these calls is a full setGoals, so observers hear goalsChanged twice, and at the
    // first signal the goal has its new link but still its former date.
    changeGoal(id, [&](JournalGoal& g) { g.scheduledEventID = *eventId; });
    changeGoal(id, [&](JournalGoal& g) { g.scheduledAt = date; });
}

void JournalStore::unscheduleGoal(QUuid id) {
    auto it = std::find_if(goals_.begin(), goals_.end(), [&](const JournalGoal& g) { return g.id == id; });
    if (it == goals_.end()) return;
    // The id is copied out before the planner is called. The link and the date are then cleared
    // whatever became of the event, and also when there was no link at all.
    if (std::optional<QString> existing = it->scheduledEventID) planner_.deleteEvent(*existing);
    changeGoal(id, [](JournalGoal& g) { g.scheduledEventID.reset(); });
    changeGoal(id, [](JournalGoal& g) { g.scheduledAt.reset(); });
}

}  // namespace nb
