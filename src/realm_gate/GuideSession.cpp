/*
 * Turns the answers of one interview into sentences for the review and then into stored notes,
 * quests, habits and events. seed() fills in an area's suggestions, the caller edits the public
 * fields, plan() previews the result and commit() writes it. plan() and commit() each test for
 * blank answers and full stores on their own, so a condition changed in one needs the same change
 * in the other. commit() keeps no record of having run: calling it once is up to the caller.
 */
#include "realm_gate/GuideSession.h"

#include "notes/NoteStore.h"
#include "planner/HabitStore.h"
#include "planner/PlannerStore.h"
#include "planner/PlannerTypes.h"
#include "realm/QuestStore.h"

namespace nb {

namespace {

QStringList live(const std::vector<QString>& rows) {
    QStringList out;
    // Order and duplicates are kept. The rows " run ", "" and a lone tab give just "run".
    for (const QString& row : rows) {
        const QString t = trimSpacesAndTabs(row);
        if (!t.isEmpty()) out << t;
    }
    return out;
}

// "s" unless the number is 1.
QString plural(qsizetype n) { return n == 1 ? QString() : QStringLiteral("s"); }

// The local day's wall time; a time the day skips moves on to the next that exists.
Date atTime(const DateContext& dates, Date day, int hour, int minute) {
    DateParts p = dates.parts(day);
    p.hour = hour;
    p.minute = minute;
    p.second = 0;
    return dates.date(p);
}

}  // namespace

QString rawText(GuideCadence cadence) {
    switch (cadence) {
    case GuideCadence::Daily: return QStringLiteral("daily");
    case GuideCadence::Weekly: return QStringLiteral("weekly");
    case GuideCadence::Monthly: return QStringLiteral("monthly");
    }
    return {};
}

std::optional<GuidePhase> guidePhase(int raw) {
    // The range is tested before the cast, since casting any other int would give a GuidePhase
    // that has no name.
    if (raw < int(GuidePhase::Offer) || raw > int(GuidePhase::Review)) return std::nullopt;
    return GuidePhase(raw);
}

void GuideSession::seed(const GuideDomain& area) {
    domain = area;
    // The quota above and below is replaced on every call, but practice and steps only when empty,
    // so what the user typed survives a change of area. The test is on the raw text: a practice of
    // one space counts as filled.
    if (practice.isEmpty()) practice = area.practice;
    daysPerWeek = area.practiceDays;
    if (steps.empty()) steps.assign(area.steps.begin(), area.steps.end());
}

QStringList GuideSession::liveSteps() const { return live(steps); }
QStringList GuideSession::liveStops() const { return live(stops); }

std::vector<Borrowable> GuideSession::borrowedInSteps() const {
    const QStringList current = liveSteps();
    std::vector<Borrowable> out;
    // The match is by text, so an item whose step was reworded or removed drops out here and
    // commit() leaves it on its old list.
    for (const Borrowable& b : borrowed)
        if (current.contains(trimSpacesAndTabs(b.text))) out.push_back(b);
    return out;
}

QStringList GuideSession::plan() const {
    QStringList lines;
    const QString title = trimSpacesAndTabs(goal);
    const QString habit = trimSpacesAndTabs(practice);
    // A full wall or habit list takes nothing of its kind (see commit): the review says so in its place.
    const bool noteTaken = !title.isEmpty() && !stores_.notes.isFull();
    // Read once, so the practice, stop and calendar sentences below agree: a full list gives one
    // notice in place of all three.
    const bool habitsFull = stores_.habits.isFull();
    if (!title.isEmpty() && !noteTaken) lines << NoteStore::fullNotice;
    if (noteTaken) {
        const qsizetype n = liveSteps().size();
        lines << QStringLiteral("A quest \u2014 \u201c") + title + QStringLiteral("\u201d \u2014 with ") +
                     QString::number(n) + QStringLiteral(" step") + plural(n) + QStringLiteral(".");
    }
    if (habitsFull && (!habit.isEmpty() || !liveStops().isEmpty())) lines << HabitStore::fullNotice;
    if (!habit.isEmpty() && !habitsFull) {
        const int d = weeklyDays();
        lines << QStringLiteral("A Keep Doing habit \u2014 \u201c") + habit + QStringLiteral("\u201d, ") +
                     QString::number(d) + QStringLiteral(" day") + plural(d) + QStringLiteral(" a week.");
    }
    // With k = 1 this reads "1 step moved off the list it was on.", with k = 2 "2 steps moved off
    // the lists they were on."
    if (const qsizetype k = qsizetype(borrowedInSteps().size()); k > 0 && noteTaken)
        lines << QString::number(k) + QStringLiteral(" step") + plural(k) + QStringLiteral(" moved off the list") +
                     (k == 1 ? QStringLiteral(" it was") : QStringLiteral("s they were")) + QStringLiteral(" on.");
    if (const qsizetype n = liveStops().size(); n > 0 && !habitsFull)
        lines << QString::number(n) + QStringLiteral(" Stop Doing habit") + plural(n) + QStringLiteral(".");
    // Events hang on the practice, as in commit(), where they are written only once its habit has
    // been added.
    if (addToCalendar && !pinnedDays.empty() && !habit.isEmpty() && !habitsFull) {
        const qsizetype n = qsizetype(pinnedDays.size());
        lines << QString::number(n) + QStringLiteral(" calendar event") + plural(n) + QStringLiteral(" this week, at ") +
                     QString::number(atHour) + QStringLiteral(":00.");
    }
    return lines;
}

QStringList GuideSession::commit() {
    QStringList markers;
    const QString title = trimSpacesAndTabs(goal);
    // Borrowed items leave their old notes only when a new note takes them in (a full wall takes none).
    if (!title.isEmpty() && !stores_.notes.isFull()) {
        for (const Borrowable& b : borrowedInSteps()) stores_.oracle.take(b.ref);
        // The call returns a list of one marker, and << appends its content.
        markers << writeNoteAndQuest(title);
    }

    const QString habit = trimSpacesAndTabs(practice);
    if (!habit.isEmpty()) {
        // A full list of habits takes none: nothing is marked as added.
        if (const QUuid id = stores_.habits.addHabit(HabitKind::Build, habit); !id.isNull()) {
            // The quota first: setting it empties the pinned days.
            stores_.habits.setDaysPerWeek(id, weeklyDays());
            // Toggling pins a day only because none is pinned at this point; a day that was
            // already pinned would be taken off instead.
            for (int day : pinnedDays) stores_.habits.togglePinnedDay(id, day);
            markers << guideMarker::habit;
        }
    }
    // Each stop is added on its own and marks itself, so three accepted stops give three markers
    // and a refused one gives none.
    for (const QString& stop : liveStops())
        if (!stores_.habits.addHabit(HabitKind::Quit, stop).isNull()) markers << guideMarker::stop;
    // The habit marker stands for a Keep Doing habit added just now, so a blank practice or a full
    // list also means no events. Access is asked of the planner here, at the time of writing.
    if (addToCalendar && markers.contains(guideMarker::habit) && stores_.planner.calendarAuthorized())
        writeEvents(habit, markers);
    return markers;
}

QStringList GuideSession::writeNoteAndQuest(const QString& title) {
    WallNote note;
    note.text = title;
    note.size = 1;
    note.isChecklist = true;
    QStringList texts = liveSteps();
    // The checklist never starts empty: without live steps it holds firstStepText alone.
    if (texts.isEmpty()) texts << firstStepText;
    for (const QString& text : texts) note.items.emplace_back(text, false);
    stores_.notes.addNote(note);  // placed as a note added by hand

    const std::optional<Quest> quest = stores_.quests.bind(note.id);
    // A refused bind leaves the note on the wall as a plain checklist, without a deadline, and the
    // marker tells the caller so.
    if (!quest) return {guideMarker::noteOnly};
    // A daily rhythm gets the same 7 days as a weekly one. Committed on the 3rd, the quest is due
    // at 23:59 on the 10th.
    const int days = cadence == GuideCadence::Monthly ? 30 : 7;
    const Date due = stores_.dates.addingDays(stores_.clock.now(), days);
    stores_.quests.setDeadline(quest->id, atTime(stores_.dates, due, 23, 59));
    return {guideMarker::quest};
}

void GuideSession::writeEvents(const QString& title, QStringList& markers) {
    // From today on: a pinned weekday that is today gets its event today, whatever the hour.
    const Date today = stores_.dates.startOfDay(stores_.clock.now());
    for (int weekday : pinnedDays) {
        // Seven days in a row meet each weekday once, so the first match is the only one. If today
        // is Wednesday (4), a pinned Monday (2) is found at ahead = 5. A refused event leaves no
        // marker, and the next pinned day is still tried.
        for (int ahead = 0; ahead < 7; ++ahead) {
            const Date day = stores_.dates.addingDays(today, ahead);
            if (stores_.dates.parts(day).weekday != weekday) continue;
            const Date start = atTime(stores_.dates, day, atHour, 0);
            if (stores_.planner.createEvent(title, start, false, eventMinutes)) markers << guideMarker::event;
            break;
        }
    }
}

}  // namespace nb
