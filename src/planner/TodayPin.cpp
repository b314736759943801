// The today-schedule note: one checklist note on the wallpaper that mirrors today's calendar.
#include "planner/PlannerStore.h"

#include <algorithm>

namespace nb {

void PlannerStore::rewriteNote(QUuid id, const std::function<void(WallNote&)>& change) {
    std::vector<WallNote> notes = s_.notes.notes();
    auto it = std::find_if(notes.begin(), notes.end(), [&](const WallNote& n) { return n.id == id; });
    if (it == notes.end()) return;
    change(*it);
    s_.notes.setNotes(std::move(notes));
}

void PlannerStore::refreshTodayPin() {
    // Until the calendar is read the note stays as it is; the reading's change notice refreshes it.
    if (autoPinToday_ && calendarAuthorized_ && !s_.calendar.hasRead()) return;
    std::vector<WallNote> notes = s_.notes.notes();
    auto found = std::find_if(notes.begin(), notes.end(), [](const WallNote& n) { return n.isSystemKind(noteKind::todaySchedule); });
    std::optional<std::size_t> at;
    if (found != notes.end()) at = std::size_t(found - notes.begin());

    Date now = s_.clock.now();
    std::vector<PlannerEvent> today;
    if (autoPinToday_ && calendarAuthorized_) today = events(now);
    if (!today.empty()) {
        std::vector<ChecklistItem> lines;
        for (const PlannerEvent& e : today) {
            if (e.isAllDay) lines.emplace_back(e.title, false);
            else lines.emplace_back(e.timeLabel(s_.context) + QStringLiteral("  ") + e.title, e.end < now);
        }
        QString title = QStringLiteral("Today \u00B7 ") + s_.context.format(now, QStringLiteral("EEE MMM d"));
        if (!at) {
            WallNote note;
            note.text = title;
            note.slot = 2;  // top right
            note.size = 1;
            note.isChecklist = true;
            note.items = std::move(lines);
            note.systemKind = noteKind::todaySchedule;
            notes.push_back(std::move(note));
            s_.notes.setNotes(std::move(notes));
            return;
        }
        // Title, lines and checklist form are rewritten, each saved on its own; whatever else
        // the user changed on the note (place, colours, hidden flag) stays.
        QUuid id = notes[*at].id;
        rewriteNote(id, [&](WallNote& n) { n.text = title; });
        rewriteNote(id, [&](WallNote& n) { n.items = lines; });
        rewriteNote(id, [](WallNote& n) { n.isChecklist = true; });
        return;
    }
    if (at) {
        notes.erase(notes.begin() + std::ptrdiff_t(*at));
        s_.notes.setNotes(std::move(notes));
    }
}

}  // namespace nb
