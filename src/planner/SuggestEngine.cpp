/*
 * Turns lines the user has already written into calendar proposals, wallpaper-note suggestions and
 * a digest, and backs the card on which proposals are edited, denied or confirmed. gatherFragments
 * feeds both suggestion builders, which compare normalized keys with what already exists, what was
 * turned down and what the same run has taken, then stop at a cap. The engine recomputes from its
 * stores on each call. ScheduleSuggest holds one result between refresh and confirm or denial, and
 * passes denials back to the engine so that the next refresh leaves them out.
 */
#include "planner/SuggestEngine.h"

#include "planner/NightTaskExtractor.h"
#include "platform/Graphemes.h"
#include "platform/StoredRecord.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace nb {
namespace {

// Also a tag, not just a label: wallNoteSuggestions compares a fragment's source with this string
// to leave out what came from the wall, so gatherFragments must use it unchanged for wall
// fragments.
const QString wallpaperSource = QStringLiteral("Wallpaper note");
const QString middleDot = QStringLiteral(" \u00B7 ");

QString daySuffix(JournalPeriod period, int daysBack) {
    if (daysBack == 0) return period == JournalPeriod::Morning ? QStringLiteral("today") : QStringLiteral("tonight");
    return QString::number(daysBack) + QStringLiteral(" day") + (daysBack == 1 ? QString() : QStringLiteral("s")) +
           QStringLiteral(" ago");
}

void addLines(const QString& text, const QString& source, std::vector<Fragment>& out) {
    for (const QString& line : splitLines(text)) {
        QString t = trimExceptLineBreaks(line);
        if (!t.isEmpty()) out.push_back({t, source});
    }
}

// Sets the clock fields of the day instead of adding hours to midnight: on a day when the clocks
// change, midnight plus nine hours would not read 09:00.
Date atHour(const DateContext& context, Date day, int hour) {
    DateParts p = context.parts(day);
    p.hour = hour;
    p.minute = p.second = 0;
    return context.date(p);
}

}  // namespace

QString SuggestProposal::whenLabel(const DumpDateDetector& detector) const {
    return detector.whenLabel(start, allDay);
}

SuggestEngine::SuggestEngine(PlannerStore& planner, JournalStore& journal, NoteStore& notes, Defaults& defaults)
    : planner_(planner), journal_(journal), notes_(notes), defaults_(defaults) {}

// The order here is a priority: callers keep the first of two equal keys and stop at a cap, so
// brain dump lines win over wall notes, and those over journal pages.
std::vector<Fragment> SuggestEngine::gatherFragments(Date now) const {
    std::vector<Fragment> out;
    for (DumpHorizon h : allDumpHorizons) {
        QString source = QStringLiteral("Brain Dump") + middleDot + label(h);
        for (const DumpItem& item : planner_.items(h)) {
            // Already linked to an event, so proposing it again would create a second one.
            if (item.scheduledEventID) continue;
            QString t = trimExceptLineBreaks(item.text);
            if (!t.isEmpty()) out.push_back({t, source, item.id});
        }
    }
    for (const WallNote& note : notes_.notes()) {
        // The today-schedule note, for one, mirrors calendar events, which would come back as
        // suggestions if system notes were read.
        if (note.systemKind) continue;
        if (note.isChecklist) {
            for (const ChecklistItem& item : note.items) {
                if (item.done) continue;
                QString t = trimExceptLineBreaks(item.text);
                if (!t.isEmpty()) out.push_back({t, wallpaperSource});
            }
        } else {
            addLines(note.text, wallpaperSource, out);
        }
    }
    std::vector<std::pair<JournalPeriod, QString>> periods{{JournalPeriod::Night, QStringLiteral("Night Goals")}};
    if (includesMorning(defaults_)) periods.push_back({JournalPeriod::Morning, QStringLiteral("Morning Pages")});
    const DateContext& context = planner_.dateContext();
    for (const auto& [period, name] : periods) {
        // Today and the two days before it, newest first; a day without a journal entry is passed
        // over.
        for (int k = 0; k <= 2; ++k) {
            auto day = journal_.days().find(context.dayKey(context.addingDays(now, -k)));
            if (day == journal_.days().end()) continue;
            const QString& text = period == JournalPeriod::Morning ? day->second.morning : day->second.night;
            if (!text.isEmpty()) addLines(text, name + middleDot + daySuffix(period, k), out);
        }
    }
    return out;
}

std::vector<SuggestProposal> SuggestEngine::scheduleProposals(Date now) const {
    const DateContext& context = planner_.dateContext();
    const DumpDateDetector& detector = planner_.detector();
    Date today = context.startOfDay(now);
    Date tomorrow = context.addingDays(today, 1);

    // Titles from today's midnight through the next 30 days. Without calendar access the set stays
    // empty, so nothing is held back as already scheduled.
    QSet<QString> existing;
    if (planner_.calendarAuthorized())
        for (const PlannerEvent& e : planner_.events(today, context.addingDays(today, 30))) existing.insert(normalizedKey(e.title));
    // Named so that both iterators below come from one list; two calls to remembered would return
    // two separate temporaries.
    const QStringList deniedList = remembered(deniedKey);
    QSet<QString> denied(deniedList.begin(), deniedList.end());

    std::vector<SuggestProposal> out;
    QSet<QString> taken;
    int undated = 0;
    for (const Fragment& f : gatherFragments(now)) {
        std::optional<QString> title = NightTaskExtractor::actionable(f.text);
        if (!title) continue;
        QString key = normalizedKey(*title);
        // An empty key would make unrelated titles look equal. Denials are stored through
        // normalizedKey as well, which is why they can be compared here.
        if (key.isEmpty() || denied.contains(key) || existing.contains(key) || taken.contains(key)) continue;
        taken.insert(key);

        SuggestProposal p;
        p.title = *title;
        p.source = f.source;
        p.item = f.item;
        if (!detector.firstMatch(f.text, now)) {
            // undated 0 gives 09:00 and 8 gives 17:00; the next would be 18:00 and becomes an
            // all-day entry tomorrow instead. Dated proposals use up no slot.
            int hour = 9 + undated;
            if (hour <= 17) {
                p.start = atHour(context, tomorrow, hour);
                ++undated;
            } else {
                p.start = tomorrow;
                p.allDay = true;
            }
            p.durationMinutes = 60;
        } else {
            QuickAdd q = detector.resolveQuickAdd(f.text, today, now);
            p.start = q.start;
            p.allDay = q.allDay;
            p.durationMinutes = q.durationMinutes;
            // Never propose the past: a passed time moves to the next day, a passed day to tomorrow.
            if (!p.allDay && p.start < now) p.start = context.addingDays(p.start, 1);
            // Compared with the start of today, not with now: an all-day start at midnight today
            // is earlier than now but still current, and must not slide to tomorrow.
            if (p.allDay && p.start < today) p.start = tomorrow;
        }
        out.push_back(std::move(p));
        if (int(out.size()) == maxProposals) break;
    }
    return out;
}

std::vector<WallNoteSuggestion> SuggestEngine::wallNoteSuggestions(Date now) const {
    QSet<QString> existing;
    for (const WallNote& note : notes_.notes()) {
        // System notes and finished items count here too, unlike in gatherFragments, so that a
        // text still on the wall is not offered again.
        existing.insert(normalizedKey(note.text));
        for (const ChecklistItem& item : note.items) existing.insert(normalizedKey(item.text));
    }
    const QStringList dismissedList = remembered(dismissedKey);
    QSet<QString> dismissed(dismissedList.begin(), dismissedList.end());

    std::vector<WallNoteSuggestion> out;
    QSet<QString> taken;
    for (const Fragment& f : gatherFragments(now)) {
        if (f.source == wallpaperSource) continue;
        std::optional<QString> candidate;
        // Brain dump lines are taken as written, while journal lines must first pass the
        // actionable test. The choice rests on the source's prefix, so it must match the label
        // built in gatherFragments.
        if (f.source.startsWith(QStringLiteral("Brain Dump"))) candidate = f.text;
        else candidate = NightTaskExtractor::actionable(f.text);
        if (!candidate) continue;
        QString key = normalizedKey(*candidate);
        QString pinned = firstCharacters(*candidate, maxSuggestionCharacters);
        // A long candidate is pinned cut short: the cut text counts as existing too.
        if (characterCount(key) < 3 || existing.contains(key) || existing.contains(normalizedKey(pinned)) ||
            dismissed.contains(key) || taken.contains(key))
            continue;
        taken.insert(key);
        out.push_back({json::newUuid(), pinned, f.source});
        if (int(out.size()) == maxWallSuggestions) break;
    }
    return out;
}

Digest SuggestEngine::digest(Date now) const {
    const DateContext& context = planner_.dateContext();
    Digest d;
    if (planner_.calendarAuthorized()) {
        // The window ends seven days after today's midnight, so it covers the rest of today and
        // the six days after it; the loop lists the first six events.
        std::vector<PlannerEvent> events = planner_.events(now, context.addingDays(context.startOfDay(now), 7));
        for (std::size_t i = 0; i < events.size() && i < 6; ++i) {
            QString when = planner_.detector().chipLabel(events[i].start);
            if (events[i].isAllDay) when += QStringLiteral(" \u00B7 all-day");
            d.events.push_back({events[i].title, when});
        }
    }
    for (const WallNote& note : notes_.notes()) {
        if (note.systemKind) continue;
        if (note.reminderDue) {
            QString line = note.text;
            if (note.isChecklist && line.isEmpty()) line = note.items.empty() ? QStringLiteral("Note") : note.items.front().text;
            d.reminders.push_back(line);
        }
        if (note.isChecklist) {
            // Blank items are not counted: of three items, one done and one blank, one is open. A
            // count of zero leaves the checklist out.
            int open = int(std::count_if(note.items.begin(), note.items.end(),
                                         [](const ChecklistItem& i) { return !i.done && !i.text.isEmpty(); }));
            if (open > 0) d.checklists.push_back({note.text.isEmpty() ? QStringLiteral("Checklist") : note.text, open});
        }
    }
    std::vector<SuggestProposal> ideas = scheduleProposals(now);
    for (std::size_t i = 0; i < ideas.size() && i < 6; ++i) d.ideas.push_back({ideas[i].title, ideas[i].source});
    return d;
}

bool SuggestEngine::includesMorning(Defaults& defaults) {
    return stored::boolean(defaults, morningKey).value_or(false);
}

void SuggestEngine::setIncludesMorning(Defaults& defaults, bool on) { defaults.set(morningKey, on); }

QStringList SuggestEngine::remembered(const QString& key) const {
    return stored::stringArray(defaults_, key).values;
}

// Stores normalized keys, oldest first, and drops from the front beyond 300, so the 301st key
// pushes out the first. A key already present keeps its old place.
void SuggestEngine::remember(const QString& key, const QStringList& texts) {
    stored::Strings current = stored::stringArray(defaults_, key);
    if (!current.whole) stored::quarantine(defaults_, key);  // kept aside before it is replaced
    QStringList keys = current.values;
    for (const QString& text : texts) {
        QString k = normalizedKey(text);
        if (k.isEmpty() || keys.contains(k)) continue;
        keys << k;
    }
    while (keys.size() > maxRemembered) keys.removeFirst();
    DefaultsValue::Array array;
    for (const QString& k : keys) array.emplace_back(k);
    defaults_.set(key, std::move(array));
}

void SuggestEngine::recordDenied(const QStringList& titles) { remember(deniedKey, titles); }

void SuggestEngine::recordWallDismissed(const QStringList& texts) { remember(dismissedKey, texts); }

bool SuggestEngine::pinToWallpaper(const WallNoteSuggestion& suggestion) {
    WallNote note;
    note.text = suggestion.text;
    note.slot = WallNote::centreSlot;
    note.size = 1;
    std::vector<WallNote> notes = notes_.notes();
    notes.push_back(std::move(note));
    return notes_.setNotes(std::move(notes));
}

// --- ScheduleSuggest

ScheduleSuggest::ScheduleSuggest(SuggestEngine& engine, QObject* parent) : QObject(parent), engine_(engine) {}

// Null for an unknown id. The pointer leads into proposals_, so it must not be used once that
// vector is replaced or erased from.
SuggestProposal* ScheduleSuggest::find(QUuid id) {
    auto it = std::find_if(proposals_.begin(), proposals_.end(), [&](const SuggestProposal& p) { return p.id == id; });
    return it == proposals_.end() ? nullptr : &*it;
}

// Replaces the list outright: ticks, titles and starts edited on the card are lost, and the ids
// are new. hasRun_ turns true even when nothing was found.
void ScheduleSuggest::refresh() {
    proposals_ = engine_.scheduleProposals(engine_.planner().clock().now());
    hasRun_ = true;
    if (proposals_.empty())
        status_ = QStringLiteral("Nothing new to suggest \u2014 every actionable note is already scheduled or was dismissed.");
    else
        status_.reset();
    emit changed();
}

void ScheduleSuggest::toggle(QUuid id) {
    if (SuggestProposal* p = find(id)) {
        p->accepted = !p->accepted;
        emit changed();
    }
}

void ScheduleSuggest::setTitle(QUuid id, const QString& title) {
    if (SuggestProposal* p = find(id)) {
        p->title = title;
        emit changed();
    }
}

void ScheduleSuggest::setStart(QUuid id, Date start) {
    if (!start.isFinite()) return;
    if (SuggestProposal* p = find(id)) {
        p->start = start;
        p->allDay = false;
        emit changed();
    }
}

void ScheduleSuggest::deny(QUuid id) {
    SuggestProposal* p = find(id);
    if (!p) return;
    // Recorded before the erase, after which p would no longer point at this proposal.
    engine_.recordDenied({p->title});
    std::erase_if(proposals_, [&](const SuggestProposal& q) { return q.id == id; });
    emit changed();
}

// Puts the card back to its state before the first refresh, whereas deny leaves status_ and
// hasRun_ alone.
void ScheduleSuggest::denyAll() {
    QStringList titles;
    for (const SuggestProposal& p : proposals_) titles << p.title;
    engine_.recordDenied(titles);
    proposals_.clear();
    status_.reset();
    hasRun_ = false;
    emit changed();
}

// With calendar access each ticked proposal becomes an event; without it, its title goes to the
// This Week list and the date is dropped. Nothing changes when none is ticked.
void ScheduleSuggest::confirm() {
    std::vector<SuggestProposal> accepted;
    for (const SuggestProposal& p : proposals_)
        if (p.accepted) accepted.push_back(p);
    if (accepted.empty()) return;
    PlannerStore& planner = engine_.planner();
    if (planner.calendarAuthorized()) {
        int created = 0;
        for (const SuggestProposal& p : accepted) {
            std::optional<QString> event = planner.createEvent(p.title, p.start, p.allDay, p.durationMinutes);
            if (!event) continue;
            ++created;
            // Its brain dump line now shows it as scheduled instead of offering the date again.
            if (p.item) planner.markScheduled(*p.item, *event, p.start);
        }
        if (created == 0) {
            // Nothing reached the calendar: no success mark, and the proposals stay for another try.
            status_ = QStringLiteral("No events could be added to your calendar \u2014 try again.");
            emit changed();
            return;
        }
        status_ = QString::number(created) + QStringLiteral(" event") + (created == 1 ? QString() : QStringLiteral("s")) +
                  QStringLiteral(" added to your calendar \u2713");
    } else {
        std::size_t saved = 0;
        // A null id means the item was not added. With three accepted and one refused, saved is 2
        // and the full notice is shown.
        for (const SuggestProposal& p : accepted) saved += !planner.addItem(DumpHorizon::Week, p.title).isNull();
        status_ = saved < accepted.size() ? PlannerStore::dumpFullNotice
                                        : QStringLiteral("Saved ") + QString::number(saved) +
                                              QStringLiteral(" to This Week \u2014 allow Calendar access to schedule directly.");
    }
    // Unticked proposals remain for a later confirm. When none remain hasRun_ goes back to false,
    // but the status message stays.
    std::erase_if(proposals_, [](const SuggestProposal& p) { return p.accepted; });
    if (proposals_.empty()) hasRun_ = false;
    emit changed();
}

}  // namespace nb
