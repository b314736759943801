/*
 * Supplies the Habits tab with its fixed texts and with a state of two sections of habit rows.
 * compute() reads the clock once and passes that moment through row() to tally(), so all checks
 * and week counts of one state refer to the same time. Changes in either store trigger a new pass,
 * and addHabit() refreshes by itself because the notice it sets belongs to the model.
 */
#include "planner_screens/HabitsTabModel.h"

#include <map>

namespace nb {

// The texts are built on first use and live until the program ends, so callers may keep the
// returned reference. Any kind other than Build gets the quit texts.
const HabitKindTexts& habitKindTexts(HabitKind kind) {
    static const HabitKindTexts build{
        QStringLiteral("arrow.up.heart.fill"),
        QStringLiteral("Keep Doing"),
        QStringLiteral("build these, day by day"),
        QStringLiteral("e.g. stretch, read 10 pages, practice bass\u2026"),
        QStringLiteral("Check = done today"),
        QStringLiteral("new habit\u2026"),
    };
    static const HabitKindTexts quit{
        QStringLiteral("hand.raised.fill"),
        QStringLiteral("Stop Doing"),
        QStringLiteral("checking off means you stayed clear today"),
        QStringLiteral("e.g. doomscrolling, late caffeine\u2026"),
        QStringLiteral("Check = you stayed clear today"),
        QStringLiteral("habit to stop\u2026"),
    };
    return kind == HabitKind::Build ? build : quit;
}

const HabitsHeader& habitsHeader(bool showingProgress) {
    static const HabitsHeader list{
        QStringLiteral("Tick off today. The calendar toggle puts a habit's checkbox on the schedule."),
        QStringLiteral("Show Habit Progress"),
        QStringLiteral("chart.bar.fill"),
    };
    static const HabitsHeader progress{
        QStringLiteral("Every day since you started \u2014 filled squares are wins."),
        QStringLiteral("Back to Habits"),
        QStringLiteral("list.bullet"),
    };
    return showingProgress ? progress : list;
}

QStringList fullWeekdayNames(const DateContext& context) {
    // Any seven consecutive days hold each weekday once.
    std::map<int, QString> byWeekday;
    for (int i = 0; i < 7; ++i) {
        const Date day = context.addingDays(Date{}, i);
        // Iterating the map goes by ascending weekday number, so the names come out in that order
        // whichever weekday the default Date falls on.
        byWeekday[context.parts(day).weekday] = context.format(day, QStringLiteral("EEEE"));
    }
    QStringList names;
    for (const auto& [weekday, name] : byWeekday) names << name;
    return names;
}

HabitsTabModel::HabitsTabModel(HabitStore& habits, PlannerStore& planner, QObject* parent)
    : ScreenModel(parent), habits_(habits), planner_(planner) {
    recomputeOn(&habits_, &HabitStore::habitsChanged);
    recomputeOn(&habits_, &HabitStore::checksChanged);
    recomputeOn(&planner_, &PlannerStore::uiChanged);
}

HabitsTabState HabitsTabModel::compute() const {
    const Date now = planner_.clock().now();
    HabitsTabState s;
    s.showingProgress = planner_.uiShowHabitProgress();
    // Both sections are added even without rows, so their order and number stay fixed.
    for (HabitKind kind : {HabitKind::Build, HabitKind::Quit}) {
        HabitSection section{kind, {}};
        for (const Habit& h : habits_.habits(kind)) section.rows.push_back(row(h, now));
        s.sections.push_back(std::move(section));
    }
    s.showIntro = habits_.habits().empty();
    s.notice = notice_;
    return s;
}

QUuid HabitsTabModel::addHabit(HabitKind kind, const QString& name) {
    const QUuid id = habits_.addHabit(kind, name);
    // A null id is the store's refusal. A successful add wipes the notice of an earlier one, and
    // the refresh below publishes it, since a pass run during the store call still saw the old
    // notice.
    notice_ = id.isNull() ? HabitStore::fullNotice : QString();
    refresh();
    return id;
}

HabitRow HabitsTabModel::row(const Habit& h, Date now) const {
    HabitRow r;
    r.id = h.id;
    r.kind = h.kind;
    r.name = h.name;
    r.checkedToday = habits_.isChecked(h.id, now);
    r.frequency = h.frequencyLabel(planner_.dateContext());
    r.pinnedDays = h.pinnedDays;
    r.tally = tally(h, now);
    r.onCalendar = h.showOnCalendar;
    return r;
}

HabitTally HabitsTabModel::tally(const Habit& h, Date now) const {
    HabitTally t;
    // A habit due every day or on pinned weekdays keeps a streak; a weekly quota counts the week.
    if (h.daysPerWeek >= 7 || !h.pinnedDays.empty()) {
        const int streak = habits_.streak(h);
        // Without a running streak the tally keeps its defaults: kind None and no text.
        if (streak < 1) return t;
        t.kind = HabitTally::Kind::Streak;
        t.text = QString::number(streak);
        t.help = t.text + QStringLiteral("-day streak on scheduled days");
        return t;
    }
    // With a quota of 3, two checks give "2/3" and four give "4/3"; the count is not capped, and
    // met holds from the third check on.
    const int done = habits_.weekCount(h.id, now);
    t.kind = HabitTally::Kind::Week;
    t.text = QString::number(done) + QLatin1Char('/') + QString::number(h.daysPerWeek);
    t.help = QStringLiteral("This week");
    t.met = done >= h.daysPerWeek;
    return t;
}

}  // namespace nb
