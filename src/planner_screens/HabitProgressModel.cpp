/*
 * Builds the progress view from the habit store. compute() walks the habits once, gives each named
 * one a chip and asks card() for those marked to be shown, and card() has squares() lay out the
 * days. Today is read once per pass, so all cards of a state end on the same day.
 */
#include "planner_screens/HabitProgressModel.h"

#include "planner/PlannerTypes.h"

#include <algorithm>
#include <cmath>

namespace nb {

int completionPercent(HabitStore::Completion c) {
    // In whole numbers, so that 139 of 200 is exactly 69.5 and rounds up to 70.
    const long long target = std::max(1, c.target);
    // Adding half the divisor before dividing rounds to the nearest: 5 of 7 gives (1000 + 7) / 14
    // = 71. A target of 0 counts as 1, which avoids a division by zero.
    return int((200LL * c.done + target) / (2 * target));
}

QString completionText(HabitStore::Completion c) {
    return QString::number(c.done) + QLatin1Char('/') + QString::number(c.target) + QStringLiteral(" \u00b7 ") +
           QString::number(completionPercent(c)) + QLatin1Char('%');
}

HabitProgressModel::HabitProgressModel(HabitStore& habits, const Clock& clock, const DateContext& dates, QObject* parent)
    : ScreenModel(parent), habits_(habits), clock_(clock), dates_(dates) {
    recomputeOn(&habits_, &HabitStore::habitsChanged);
    recomputeOn(&habits_, &HabitStore::checksChanged);
}

HabitProgressState HabitProgressModel::compute() const {
    const Date today = dates_.startOfDay(clock_.now());
    HabitProgressState s;
    for (const Habit& h : habits_.habits()) {
        if (isBlank(h.name)) continue;
        s.chips.push_back({h.id, h.name, h.showInProgress});
        if (h.showInProgress) s.cards.push_back(card(h, today));
    }
    return s;
}

HabitProgressCard HabitProgressModel::card(const Habit& h, Date today) const {
    HabitProgressCard c;
    c.id = h.id;
    c.kind = h.kind;
    c.name = h.name;
    c.frequency = h.frequencyLabel(dates_);
    const HabitStore::Completion done = habits_.completion(h);
    c.completion = completionText(done);
    c.strong = completionPercent(done) >= 70;

    const Date start = dates_.startOfDay(h.createdAt);
    // A creation date that names no day counts as today's.
    const int days = h.createdAt.isFinite() ? dates_.daysBetween(start, today) : 0;
    if (days < 0) return c;  // created after today: no squares
    // Both ends count: a habit created yesterday has days = 1 and total = 2.
    const int total = days + 1;
    const int shown = std::min(total, maxDays);
    if (total > shown)
        c.span = QStringLiteral("last %1 days (tracking for %2)").arg(shown).arg(total);
    // The first square lies shown - 1 days back, so the last is today's. At a total of 100, 84 are
    // shown, starting 83 days ago.
    c.squares = squares(h, dates_.addingDays(today, -(shown - 1)), shown, today);
    return c;
}

std::vector<HabitDaySquare> HabitProgressModel::squares(const Habit& h, Date first, int count, Date today) const {
    std::vector<HabitDaySquare> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        HabitDaySquare q;
        q.day = dates_.addingDays(first, i);
        q.checked = habits_.isChecked(h.id, q.day);
        // No pinned weekdays means that every day is scheduled.
        q.scheduled = h.pinnedDays.empty() || std::find(h.pinnedDays.begin(), h.pinnedDays.end(),
                                                        dates_.parts(q.day).weekday) != h.pinnedDays.end();
        q.today = dates_.sameDay(q.day, today);
        q.help = dates_.dayKey(q.day);
        // A check outranks the off-day note, so a checked off-day shows the tick alone.
        if (q.checked) q.help += QStringLiteral(" \u2713");
        else if (!q.scheduled) q.help += QStringLiteral(" (off-day)");
        out.push_back(std::move(q));
    }
    return out;
}

}  // namespace nb
