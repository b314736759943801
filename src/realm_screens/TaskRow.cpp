/*
 * Reads the typed minutes, starts and stops an item's time-box and works out its countdown. The
 * draft is the row's own text; the length goes to the notes store and the running start time comes
 * from the quest store. Each recompute derives the countdown afresh from the known length, the
 * start time and the clock, so no remaining time is kept anywhere in the row.
 */
#include "realm_screens/TaskRow.h"

#include <cmath>
#include <limits>
#include <utility>

namespace nb {

namespace timebox {

std::optional<std::int64_t> parseMinutes(const QString& text) {
    qsizetype i = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative || text.startsWith(QLatin1Char('+'))) i = 1;
    if (i == text.size()) return std::nullopt;
    // Accumulated towards the sign, so the most negative value fits too.
    std::int64_t value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') return std::nullopt;
        const int digit = c - u'0';
        if (__builtin_mul_overflow(value, 10, &value)) return std::nullopt;
        // "-12" runs through 0, -1 and -12. A step that leaves 64 bits yields nothing instead of a
        // wrapped number.
        if (__builtin_add_overflow(value, negative ? -digit : digit, &value)) return std::nullopt;
    }
    return value;
}

double remainingSeconds(std::int64_t minutes, double elapsed) {
    return std::max(0.0, double(minutes) * 60.0 - elapsed);
}

QString countdownText(double remaining) {
    constexpr double top = double(std::numeric_limits<std::int64_t>::max());  // 2^63, just past the largest
    // The negated comparison also sends NaN to 0. The upper test has to come before the cast, as
    // converting a double of 2^63 or more to a 64-bit integer is undefined. 125.9 is cut to 125
    // and shows as "2:05".
    const std::int64_t n = !(remaining >= 0) ? 0
                           : remaining >= top ? std::numeric_limits<std::int64_t>::max()
                                              : std::int64_t(remaining);
    return QStringLiteral("%1:%2").arg(qlonglong(n / 60)).arg(qlonglong(n % 60), 2, 10, QLatin1Char('0'));
}

}  // namespace timebox

TaskRow::TaskRow(const QuestLedgerServices& services, QUuid noteID, ChecklistItem item, QObject* parent)
    : ui::ScreenModel<TaskRowState>(parent), s_(services), noteID_(noteID), item_(std::move(item)) {
    recomputeOn(&s_.quests, &QuestStore::runningTimersChanged);
    recomputeOn(&s_.quests, &QuestStore::questsChanged);
}

void TaskRow::setItem(ChecklistItem item) {
    item_ = std::move(item);
    refresh();
}

std::optional<std::int64_t> TaskRow::knownMinutes() const {
    const auto& overrides = s_.quests.timerOverrides();
    // An override wins even when the item has minutes of its own.
    if (auto it = overrides.find(item_.id); it != overrides.end()) return it->second;
    return item_.timerMinutes;
}

void TaskRow::appear() {
    // Text already in the field survives a second appearance; only an empty field is filled.
    if (!minutesDraft_.isEmpty()) return;
    if (const std::optional<std::int64_t> minutes = knownMinutes()) minutesDraft_ = QString::number(*minutes);
    refresh();
}

void TaskRow::setMinutesDraft(const QString& text) {
    minutesDraft_ = text;
    refresh();
}

void TaskRow::tick() { s_.notes.toggleChecklistItem(noteID_, item_.id); }

void TaskRow::start() {
    const std::optional<std::int64_t> minutes = timebox::parseMinutes(minutesDraft_);
    if (!minutes || *minutes < 1) {
        if (s_.speak) s_.speak(askForMinutes);
        return;
    }
    // The length is stored before the timer starts, because compute() counts from knownMinutes()
    // and not from the draft. This row's copy of the item takes new minutes through setItem().
    s_.notes.setTimerMinutes(noteID_, item_.id, *minutes);
    s_.quests.startTimer(noteID_, item_.id);
}

void TaskRow::stop() { s_.quests.stopTimer(item_.id); }

TaskRowState TaskRow::compute() const {
    State st;
    st.itemID = item_.id;
    st.text = item_.text;
    st.done = item_.done;
    st.minutesDraft = minutesDraft_;
    const std::optional<std::int64_t> typed = timebox::parseMinutes(minutesDraft_);
    st.minutesValid = typed && *typed >= 1;
    if (const std::optional<Date> startedAt = s_.quests.timerRunning(item_.id)) {
        st.running = true;
        // Five minutes started 250 seconds ago leave 50, shown as "0:50" with the warning on. A
        // running item without a known length counts as 0 minutes and shows "0:00".
        const double left = timebox::remainingSeconds(knownMinutes().value_or(0), s_.clock.now() - *startedAt);
        st.countdown = timebox::countdownText(left);
        st.countdownWarning = left < warningSeconds;
    }
    return st;
}

}  // namespace nb
