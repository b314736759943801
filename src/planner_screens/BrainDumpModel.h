#pragma once
// The Brain Dump tab: the three horizons with their lines, each line's detected date or
// calendar badge, and the one schedule popover of the tab (which line, which date).
//
// The model holds no brain dump data: every action is one store operation. Its own state is the
// popover's: the line being scheduled and the date shown in the picker.

#include "planner_screens/PlannerStores.h"
#include "ui/ScreenModel.h"

#include <QUuid>

#include <optional>
#include <vector>

namespace nb {

struct DumpLine {
    QUuid id;
    QString text;
    bool done = false;
    std::optional<Date> detected;     // a date in the text, while the line is not scheduled
    std::optional<Date> scheduledAt;  // while the line is on the calendar
    QString whenLabel;                // the chip label of whichever of the two is set
    bool justPinned = false;          // pinned to the wallpaper a moment ago: the pin says so
    bool operator==(const DumpLine&) const = default;
};

struct DumpHorizonBlock {
    DumpHorizon horizon = DumpHorizon::Week;
    std::vector<DumpLine> lines;
    int openCount = 0;  // lines not done and not blank
    bool operator==(const DumpHorizonBlock&) const = default;
};

struct BrainDumpState {
    std::vector<DumpHorizonBlock> horizons;  // This Week, This Month, Beyond
    bool calendarAuthorized = false;
    std::optional<QUuid> schedulingItem;  // the line whose schedule popover is open
    Date scheduleDate;
    QString notice;  // why the last new line or pin was refused (a full list); empty otherwise
    bool operator==(const BrainDumpState&) const = default;
};

// "What has to get done this week?", "What's due this month?", "Everything else on your mind…".
QString horizonQuestion(DumpHorizon horizon);

class BrainDumpModel : public ui::ScreenModel<BrainDumpState> {
public:
    // How long a line's pin shows that the line went onto the wallpaper.
    static constexpr double pinnedSeconds = 2.2;

    explicit BrainDumpModel(PlannerStores stores, QObject* parent = nullptr);

    PlannerStore& planner() const { return stores_.planner; }

    // The header's plus, the empty placeholder and Return in a line: a new empty line at the end
    // of the horizon; its id, for the view to move the keyboard into it. A null id when the brain
    // dump is full (the notice says so).
    QUuid addLine(DumpHorizon horizon);
    void toggleDone(QUuid id) { stores_.planner.toggleDone(id); }
    void setText(QUuid id, const QString& text) { stores_.planner.setText(id, text); }
    // The date chip: the detected date, all-day when it is exactly midnight.
    void scheduleDetected(QUuid id);
    void unschedule(QUuid id) { stores_.planner.unschedule(id); }
    // The line goes onto the wallpaper as a note, and its pin shows so for a moment; a full wall
    // refuses the note: the notice says so. Pinning again makes another note.
    void pin(QUuid id);
    void move(QUuid id, DumpHorizon horizon) { stores_.planner.move(id, horizon); }
    void remove(QUuid id) { stores_.planner.remove(id); }

    // The clock button: the popover opens at the line's event, its detected date, or tomorrow 09:00.
    void openSchedule(QUuid id);
    void setScheduleDate(Date date);
    // "Schedule": always a timed event, then the popover closes.
    void confirmSchedule();
    // "Cancel", a click outside, Esc, or the tab switched away.
    void closeSchedule();

    // The hour and minute of the date are both 0 (seconds are not looked at).
    bool isMidnight(Date date) const;
    // Tomorrow at 09:00.
    Date defaultSchedule() const;

protected:
    BrainDumpState compute() const override;

private:
    std::optional<DumpLine> line(QUuid id) const;
    // The date of a line's text: the first date phrase, its start of day when it names no time.
    std::optional<Date> detectedDate(const QString& text) const;

    void setNotice(bool refused, const QString& text);

    PlannerStores stores_;
    QString notice_;
    std::optional<QUuid> schedulingItem_;
    Date scheduleDate_;
    std::optional<QUuid> justPinned_;
};

}  // namespace nb
