// The planner store: loading and saving, the brain dump, the view state and calendar access.
// Events are in PlannerCalendar.cpp, the today-schedule note in TodayPin.cpp.
#include "planner/PlannerStore.h"

#include "planner/HorizonRows.h"

#include "platform/StoredRecord.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <utility>

namespace nb {
namespace {

// A stored entry; `createdAt` is filled with the moment of loading when it was not stored.
struct StoredDumpItem {
    DumpItem item;
    std::optional<Date> createdAt;

    // A missing field falls back to a default, but an unknown horizon throws, so an entry is not
    // silently filed under the wrong one.
    static StoredDumpItem fromJson(const json::Json& j) {
        json::expectObject(j);
        StoredDumpItem s;
        // Without a stored id the entry keeps the fresh one that DumpItem gave itself on
        // construction.
        if (std::optional<QUuid> id = json::optionalField<QUuid>(j, "id")) s.item.id = *id;
        s.item.text = json::field<QString>(j, "text", QString());
        if (std::optional<QString> raw = json::optionalField<QString>(j, "horizon")) {
            std::optional<DumpHorizon> h = dumpHorizonFromRaw(*raw);
            if (!h) throw json::DecodeError("unknown horizon");
            s.item.horizon = *h;
        }
        s.item.done = json::field<bool>(j, "done", false);
        s.item.scheduledEventID = json::optionalField<QString>(j, "scheduledEventID");
        s.item.scheduledAt = json::optionalField<Date>(j, "scheduledAt");
        // Kept apart from the item so that load() can tell a missing date from a stored one.
        s.createdAt = json::optionalField<Date>(j, "createdAt");
        return s;
    }
    json::Json toJson() const { return item.toJson(); }
};

}  // namespace

// The keys must stay the same as those StoredDumpItem::fromJson reads, or saved entries lose
// fields on the next load.
json::Json DumpItem::toJson() const {
    json::Json j = json::Json::object();
    j["id"] = json::fromUuid(id);
    j["text"] = json::fromString(text);
    j["horizon"] = json::fromString(rawText(horizon));
    j["done"] = done;
    json::putOptional(j, "scheduledEventID", scheduledEventID);
    json::putOptional(j, "scheduledAt", scheduledAt);
    j["createdAt"] = json::fromDate(createdAt);
    return j;
}

PlannerStore::PlannerStore(Services services, QObject* parent) : QObject(parent), s_(services) {
    Date now = s_.clock.now();
    uiMonthAnchor_ = uiSelectedDay_ = s_.context.startOfDay(now);
    // The hour is local to the date context: 14:59 opens the morning page, 15:00 the night page.
    uiJournalPeriod_ = s_.context.parts(now).hour >= 15 ? JournalPeriod::Night : JournalPeriod::Morning;
    load();
    refreshAuthState();
    // Connected last, so a calendar change is handled only once the entries and the access flags
    // are in place.
    connect(&s_.calendar, &CalendarStore::changed, this, &PlannerStore::eventStoreChanged);
}

PlannerStore::~PlannerStore() = default;

void PlannerStore::load() {
    loading_ = true;
    // Read once, so all entries stored without a date get the same moment.
    Date now = s_.clock.now();
    items_.clear();
    if (auto list = stored::record<std::vector<StoredDumpItem>>(s_.defaults, brainDumpKey,
                                                                  dumpBound)) {
        for (StoredDumpItem& s : *list) {
            s.item.createdAt = s.createdAt.value_or(now);
            items_.push_back(std::move(s.item));
        }
    }
    // The switch counts as on until an answer has been stored.
    autoPinToday_ = stored::boolean(s_.defaults, autoPinTodayKey).value_or(true);
    // An answer of another kind reads as not asked; it is kept aside before a new answer replaces it.
    stored::boolean(s_.defaults, calendarAccessKey);
    loading_ = false;
}

// Writes the whole list and the switch together, whichever of them changed, then tells the hub.
// While loading_ is set it does nothing, so a half-filled list cannot overwrite the stored one.
void PlannerStore::save() {
    if (loading_) return;
    json::Json list = json::Json::array();
    for (const DumpItem& i : items_) list.push_back(i.toJson());
    s_.defaults.set(brainDumpKey, json::dump(list));
    s_.defaults.set(autoPinTodayKey, autoPinToday_);
    s_.hub.post(notify::plannerChanged);
}

// --- Calendar access

int PlannerStore::authorizationStatus() const {
    std::optional<DefaultsValue> answer = s_.defaults.value(calendarAccessKey);
    // A value that is not a Boolean counts as not asked, the same as an absent one.
    if (!answer || !answer->asBool()) return 0;
    if (!*answer->asBool()) return 2;
    // The user's consent alone is not enough: with a stored yes but an unusable calendar the
    // status is 1, and refreshAuthState() reports it as denied.
    return s_.calendar.usable() ? 3 : 1;
}

// Reduces the status to two flags and signals only when one of them flips. Status 0 leaves both
// false, so "not asked" differs from "denied".
void PlannerStore::refreshAuthState() {
    int status = authorizationStatus();
    bool authorized = status == 3;
    bool denied = status == 1 || status == 2 || status == 4;
    if (authorized == calendarAuthorized_ && denied == calendarDenied_) return;
    calendarAuthorized_ = authorized;
    calendarDenied_ = denied;
    emit calendarAccessChanged();
}

void PlannerStore::storeAccessAnswer(bool granted) { s_.defaults.set(calendarAccessKey, granted); }

void PlannerStore::askForAccess() {
    if (!prompt_) return;
    // One question at a time: a second request brings the open one forward and adds no second
    // callback.
    if (askPending_) return prompt_->showPending();
    askPending_ = true;
    // The answer may come after the store is gone; the guarded pointer then reads null and the
    // answer is dropped.
    QPointer<PlannerStore> self(this);
    prompt_->ask([self](bool granted) {
        if (!self) return;
        self->s_.queue.post(self.data(), [self, granted] {
            self->askPending_ = false;
            // The order matters: refreshAuthState() reads the answer back from the defaults, so it
            // must be stored first, and the today note is refreshed once the flags are current.
            self->storeAccessAnswer(granted);
            self->refreshAuthState();
            self->refreshTodayPin();
        });
    });
}

// A stored no counts as an answer too, so a user who refused is not asked again from here.
void PlannerStore::requestCalendarAccess() {
    std::optional<DefaultsValue> answer = s_.defaults.value(calendarAccessKey);
    if ((answer && answer->asBool()) || !prompt_) {
        // Asked before (or nobody to ask): the answer stands, and arrives as an answer would.
        s_.queue.post(this, [this] {
            refreshAuthState();
            refreshTodayPin();
        });
        return;
    }
    askForAccess();
}

// Skips the check for a stored answer that requestCalendarAccess() makes, so a user who refused
// can change their mind; the new answer replaces the old.
void PlannerStore::openCalendarPrivacySettings() { askForAccess(); }

// --- Brain dump

DumpItem* PlannerStore::find(QUuid id) {
    // The pointer goes into items_ and is valid only until the next setItems(), which replaces the
    // vector. Do not use it after a changeItem().
    auto it = std::find_if(items_.begin(), items_.end(), [&](const DumpItem& i) { return i.id == id; });
    return it == items_.end() ? nullptr : &*it;
}

// Edits a copy and leaves items_ alone, because setItems() needs the old list intact to work out
// which rows changed. The index must be within the list.
void PlannerStore::changeItemAt(std::size_t index, const std::function<void(DumpItem&)>& change) {
    std::vector<DumpItem> items = items_;
    change(items[index]);
    setItems(std::move(items));
}

template <class Change>
bool PlannerStore::changeItem(QUuid id, Change change) {
    // True means that the entry was found; an unknown id changes nothing and sends no signal.
    DumpItem* item = find(id);
    if (!item) return false;
    changeItemAt(std::size_t(item - items_.data()), change);
    return true;
}

// Every change of the brain dump comes through here.
bool PlannerStore::setItems(std::vector<DumpItem> items) {
    // Checked before anything is touched, so a refused list leaves the entries, signals and stored
    // copy as they were.
    if (stored::growsPast(dumpBound, items_.size(), items.size())) return false;
    // The old list is kept for the row comparison below. An identical list still sends
    // itemsChanged and is saved, but has no changed rows to announce.
    const std::vector<DumpItem> before = std::exchange(items_, std::move(items));
    emit itemsChanged();
    if (RowChanges<QUuid> rows = rowChanges(before, items_, &DumpItem::id); !rows.empty()) emit itemRowsChanged(rows);
    save();
    return true;
}

std::vector<DumpItem> PlannerStore::items(DumpHorizon horizon) const { return rowsUnder(items_, horizon); }

QUuid PlannerStore::addItem(DumpHorizon horizon, const QString& text) {
    DumpItem item;
    item.text = text;
    item.horizon = horizon;
    item.createdAt = s_.clock.now();
    // Copied now, because the item is moved away before the id is returned.
    QUuid id = item.id;
    return setItems(withRowAdded(items_, std::move(item))) ? id : QUuid();
}

void PlannerStore::setText(QUuid id, const QString& text) {
    changeItem(id, [&](DumpItem& i) { i.text = text; });
}

void PlannerStore::toggleDone(QUuid id) {
    changeItem(id, [](DumpItem& i) { i.done = !i.done; });
}

void PlannerStore::move(QUuid id, DumpHorizon horizon) {
    changeItem(id, [&](DumpItem& i) { i.horizon = horizon; });
}

// Removes the entry only; a calendar event made for it stays. unschedule() is the call that
// deletes the event.
void PlannerStore::remove(QUuid id) {
    std::vector<DumpItem> items = items_;
    std::erase_if(items, [&](const DumpItem& i) { return i.id == id; });
    setItems(std::move(items));
}

// Blank means spaces and tabs only, so an entry holding just a line break is kept.
void PlannerStore::pruneEmpty() {
    std::vector<DumpItem> items = items_;
    std::erase_if(items, [](const DumpItem& i) { return isBlank(i.text); });
    setItems(std::move(items));
}

// Does nothing for a date that is not finite, an unknown id or a blank text, since the trimmed
// text becomes the event's title.
void PlannerStore::schedule(QUuid id, Date at, bool allDay) {
    if (!at.isFinite()) return;
    DumpItem* item = find(id);
    if (!item) return;
    QString title = trimSpacesAndTabs(item->text);
    if (title.isEmpty()) return;

    // A stored event id may be out of date, so the calendar is asked whether the event still
    // exists.
    if (item->scheduledEventID && hasEvent(*item->scheduledEventID)) {
        // Move the event it already has; it keeps its title and length.
        updateEvent(*item->scheduledEventID, std::nullopt, at, allDay);
        changeItem(id, [&](DumpItem& i) { i.scheduledAt = at; });
        return;
    }
    // No event yet, or its event was deleted elsewhere: a new one.
    std::optional<QString> eventId = createEvent(title, at, allDay, s_.detector.eventMinutes(title));
    // When no event could be made, the entry keeps whatever schedule it had.
    if (!eventId) return;
    // Each changeItem() is a full round of signals and a save, so after this one listeners see the
    // new event id with the previous time.
    changeItem(id, [&](DumpItem& i) { i.scheduledEventID = *eventId; });
    changeItem(id, [&](DumpItem& i) { i.scheduledAt = at; });
}

// Only records the link: the event is neither created nor looked up here.
void PlannerStore::markScheduled(QUuid id, const QString& eventId, Date at) {
    if (!find(id)) return;
    changeItem(id, [&](DumpItem& i) { i.scheduledEventID = eventId; });
    changeItem(id, [&](DumpItem& i) { i.scheduledAt = at; });
}

void PlannerStore::unschedule(QUuid id) {
    DumpItem* item = find(id);
    if (!item) return;
    // The event goes first, while the entry still holds the id needed to find it.
    if (item->scheduledEventID) deleteEvent(QString(*item->scheduledEventID));
    changeItem(id, [](DumpItem& i) { i.scheduledEventID.reset(); });
    changeItem(id, [](DumpItem& i) { i.scheduledAt.reset(); });
}

bool PlannerStore::pinToWallpaper(QUuid id) {
    DumpItem* item = find(id);
    // Nothing to pin is reported as success, so that false is left for a refusal by the note
    // store.
    if (!item || isBlank(item->text)) return true;
    WallNote note;
    note.text = item->text;
    note.slot = WallNote::centreSlot;
    note.size = 1;
    // An entry that is not scheduled gives a note without a reminder.
    note.reminder = item->scheduledAt;
    std::vector<WallNote> notes = s_.notes.notes();
    notes.push_back(std::move(note));
    return s_.notes.setNotes(std::move(notes));
}

// Saves and refreshes even when the value is unchanged.
void PlannerStore::setAutoPinToday(bool on) {
    autoPinToday_ = on;
    save();
    refreshTodayPin();
}

// --- View state

void PlannerStore::setUiTab(int tab) {
    // The view setters share this test: an equal value returns early, so a view that writes back
    // what it has just read does not set off another uiChanged.
    if (uiTab_ == tab) return;
    uiTab_ = tab;
    emit uiChanged();
}

void PlannerStore::setUiMonthAnchor(Date day) {
    // A date that is not finite is ignored and the previous month stays.
    if (!day.isFinite() || uiMonthAnchor_ == day) return;
    uiMonthAnchor_ = day;
    emit uiChanged();
}

void PlannerStore::setUiSelectedDay(Date day) {
    if (!day.isFinite() || uiSelectedDay_ == day) return;
    uiSelectedDay_ = day;
    emit uiChanged();
}

void PlannerStore::setUiNewEventDraft(const QString& text) {
    if (uiNewEventDraft_ == text) return;
    uiNewEventDraft_ = text;
    emit uiChanged();
}

QString PlannerStore::uiCoachAnswer(const QString& location) const {
    auto it = uiCoachAnswers_.find(location);
    return it == uiCoachAnswers_.end() ? QString() : it->second;
}

void PlannerStore::setUiCoachAnswer(const QString& location, const QString& text) {
    auto it = uiCoachAnswers_.find(location);
    // A location seen for the first time is stored and announced even when its text is empty.
    if (it != uiCoachAnswers_.end() && it->second == text) return;
    uiCoachAnswers_[location] = text;
    emit uiChanged();
}

void PlannerStore::setUiEditingEvent(std::optional<QString> id) {
    if (uiEditingEvent_ == id) return;
    uiEditingEvent_ = std::move(id);
    emit uiChanged();
}

void PlannerStore::setUiEditText(const QString& text) {
    if (uiEditText_ == text) return;
    uiEditText_ = text;
    emit uiChanged();
}

void PlannerStore::setUiJournalPeriod(JournalPeriod period) {
    if (uiJournalPeriod_ == period) return;
    uiJournalPeriod_ = period;
    emit uiChanged();
}

void PlannerStore::setUiShowHabitProgress(bool on) {
    if (uiShowHabitProgress_ == on) return;
    uiShowHabitProgress_ = on;
    emit uiChanged();
}

}  // namespace nb
