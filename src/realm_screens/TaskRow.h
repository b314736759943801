#pragma once
// One task of a quest card without widgets: the tick, the minutes field and the time-box, whose
// running start time lives in the quest store. The row keeps only the text being typed.

#include "realm_screens/QuestLedgerServices.h"
#include "ui/ScreenModel.h"

#include <QUuid>

#include <cstdint>
#include <optional>

namespace nb {

namespace timebox {
// The minutes field's number: an optional "+" or "-", then one or more ASCII digits and nothing
// else (no spaces, no decimal point); nothing when the text is empty or the value does not fit in
// 64 bits.
std::optional<std::int64_t> parseMinutes(const QString& text);
// The seconds left of a time-box of `minutes` after `elapsed` seconds, never below 0. In double
// seconds, so no stored length overflows.
double remainingSeconds(std::int64_t minutes, double elapsed);
// "m:ss" of the whole seconds left (minutes are not split into hours), counted in 64 bits: a left
// time beyond them shows the largest count.
QString countdownText(double remaining);
}  // namespace timebox

struct TaskRowState {
    QUuid itemID;
    QString text;
    bool done = false;
    bool running = false;      // a time-box runs for the item
    QString minutesDraft;
    bool minutesValid = false;  // the draft starts a time-box
    QString countdown;          // while running
    bool countdownWarning = false;  // less than a minute left

    bool showsTimer() const { return !done; }
    bool operator==(const TaskRowState&) const = default;
};

class TaskRow : public ui::ScreenModel<TaskRowState> {
public:
    using State = TaskRowState;

    static constexpr double warningSeconds = 60;
    static inline const QString askForMinutes =
        QStringLiteral("Give this task a number of minutes and I'll hold the clock.");

    TaskRow(const QuestLedgerServices& services, QUuid noteID, ChecklistItem item, QObject* parent = nullptr);

    QUuid noteID() const { return noteID_; }
    // The item as the card last read it.
    void setItem(ChecklistItem item);
    // The row came on screen: an empty field takes the item's known length.
    void appear();
    // The user typed in the field; nothing is stored.
    void setMinutesDraft(const QString& text);

    void tick();
    // Starts a time-box of the typed minutes, or asks for a number in the banner.
    void start();
    void stop();

protected:
    State compute() const override;

private:
    // The override for the item's current run, else its own minutes.
    std::optional<std::int64_t> knownMinutes() const;

    const QuestLedgerServices& s_;
    QUuid noteID_;
    ChecklistItem item_;
    QString minutesDraft_;
};

}  // namespace nb
