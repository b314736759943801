#pragma once
// The planner's Journal tab as a screen model: the period switch with its writing marks and
// streak, the prompt banner, the free-write page, and on the night page the tasks drafted from
// tonight's words, the goals, and their two date popovers.
//
// The model keeps no journal data: every action is one store operation. Its own state is the
// day the page shows, the popovers' (which draft or goal, which date) and the narration's save. The page writes to the
// day it shows; that day moves to the new one when the day changes (checkDay(), run every minute
// and by the view when the page takes the keyboard), so a keystroke after midnight never copies
// yesterday's page into today.

#include "planner_screens/PlannerStores.h"
#include "ui/ScreenModel.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace nb {

// What the wind-down block shows: the create button, the progress of a render, or the result card.
enum class WindDownStage { Idle, Generating, Ready };

// The voice line under the create button.
struct VoiceLine {
    QString name;
    bool suggestsBetterVoice = false;  // the hint for a warmer voice rather than "Voice: …"
    bool operator==(const VoiceLine&) const = default;
};

struct WindDownBlock {
    WindDownStage stage = WindDownStage::Idle;
    double progress = 0;
    QString status;      // generating: the progress line; idle: the orange line, when not empty
    QString readyLine;   // "Your meditation is ready · 4:07"
    QString visualizes;  // "Visualizes: …"; empty hides it
    std::optional<VoiceLine> voice;  // idle only; none without an English voice
    bool saving = false;             // the save panel is open
    bool saveFailed = false;         // the last save wrote nothing
    bool operator==(const WindDownBlock&) const = default;
};

// One drafted task as its row shows it.
struct DraftRow {
    QUuid id;
    QString title;
    QString source;     // "from: “…”"
    QString whenLabel;  // the chip label of its start, plus " · all-day"
    bool accepted = true;
    bool operator==(const DraftRow&) const = default;
};

// One goal as its row shows it.
struct GoalRow {
    QUuid id;
    QString text;
    bool done = false;
    std::optional<QString> scheduledLabel;  // the chip label of its date while it is on the calendar
    bool operator==(const GoalRow&) const = default;
};

struct JournalTabState {
    JournalPeriod period = JournalPeriod::Morning;
    bool morningWritten = false;
    bool nightWritten = false;
    QString streak;  // "3 days"; empty hides the label

    QString prompt;
    QString spark;  // the morning's spark line; empty at night

    Date day;      // the start of the day the page shows and writes
    QString text;  // that day's page of the period

    // Drafting, on the night page.
    bool canDraft = false;  // tonight's page holds more than spaces and line breaks
    std::vector<DraftRow> drafts;
    std::optional<QString> draftStatus;
    int acceptedDrafts = 0;
    std::optional<QUuid> editingDraft;  // the draft whose date popover is open
    Date draftDate;

    // Goals, on the night page.
    std::vector<GoalRow> shortGoals;
    std::vector<GoalRow> longGoals;
    bool calendarAuthorized = false;
    std::optional<QUuid> schedulingGoal;  // the goal whose schedule popover is open
    Date goalDate;

    // The wind-down block, at the foot of the night page.
    WindDownBlock windDown;

    bool operator==(const JournalTabState&) const = default;
};

// "1 day", "2 days"; empty for 0.
QString journalStreakText(int days);
// "from: “…”": the source line cut to its first 60 characters (grapheme clusters), with "…" when longer.
QString draftSourceText(const QString& sourceLine);
// "Found 2 tasks in tonight's words — confirm what goes on the calendar:".
QString draftsHeaderText(int drafts);
// "Add 2 to Calendar".
QString confirmDraftsTitle(int accepted);

class JournalTabModel : public ui::ScreenModel<JournalTabState> {
public:
    static constexpr int sourceCharacters = 60;
    static constexpr double dayCheckSeconds = 60;

    explicit JournalTabModel(PlannerStores stores, QObject* parent = nullptr);

    const PlannerStores& stores() const { return stores_; }

    // --- Header, banner and page ---
    void setPeriod(JournalPeriod period);
    // "Another": the next spark in the morning, the next prompt at night.
    void shuffle();
    // An edit of the page: stored as the period's text of the day the page shows.
    void setText(const QString& text);
    // The page moves to today when the day has changed since it was shown.
    void checkDay();

    // --- Drafting tomorrow's tasks ---
    // Drafts tasks from tonight's page; ignored while it is blank.
    void draftTasks();
    void toggleDraft(QUuid id) { stores_.drafts.toggle(id); }
    void dropDraft(QUuid id) { stores_.drafts.remove(id); }
    // The clock button: the popover opens at the draft's start.
    void openDraftDate(QUuid id);
    void setDraftDate(Date date);
    // "Set": the draft moves to the picked date and time; then the popover closes.
    void applyDraftDate();
    // "Cancel", a click outside, Esc.
    void closeDraftDate();
    // "Add N to Calendar": the ticked drafts go to the calendar (or to This Week); ignored while
    // none is ticked, and once they are gone.
    void confirmDrafts();
    // "Dismiss": the drafts and the result line go, nothing is written.
    void dismissDrafts();

    // --- Goals ---
    // The column's "+": a new empty goal; its id, for the view to move the keyboard into it.
    QUuid addGoal(GoalHorizon horizon) { return stores_.journal.addGoal(horizon, QString()); }
    void setGoalText(QUuid id, const QString& text) { stores_.journal.setGoalText(id, text); }
    void toggleGoalDone(QUuid id) { stores_.journal.toggleGoalDone(id); }
    void unscheduleGoal(QUuid id) { stores_.journal.unscheduleGoal(id); }
    // The trash button; the goal's calendar event stays.
    void removeGoal(QUuid id) { stores_.journal.removeGoal(id); }
    // The calendar button: the popover opens at the goal's date, or tomorrow at 09:00; ignored
    // without calendar access.
    void openGoalSchedule(QUuid id);
    void setGoalDate(Date date);
    // "Put on Calendar"; then the popover closes.
    void scheduleGoal();
    void closeGoalSchedule();
    // Tomorrow at 09:00 (the next existing time when a clock change skips it).
    Date defaultGoalDate() const;

    // --- The wind-down block ---
    // "Create Tonight's Wind-Down"; ignored while one is being made.
    void createWindDown();
    // "Open in Binaural Generator": the narration goes to the generator, as often as asked.
    void openInGenerator() { stores_.windDown.openInGenerator(); }
    // "Discard and start over".
    void startOver();
    // "Wind-Down 2026-03-14.m4a".
    QString suggestedAudioName() const;
    // The save panel: the file chosen for the suggested name, or nothing when it was cancelled.
    using AudioDestination = std::function<std::optional<QString>(const QString& suggestedName)>;
    // "Save Audio…": asks for a file and writes the narration there; ignored while the panel is
    // open and without a narration. A file that could not be written is said under the buttons.
    void saveAudio(const AudioDestination& choose);

protected:
    JournalTabState compute() const override;

private:
    Date today() const;
    QString tonightsText() const;
    std::vector<GoalRow> goalRows(GoalHorizon horizon) const;
    WindDownBlock windDownBlock(JournalPeriod period) const;
    void watchTheDay();

    PlannerStores stores_;
    Date day_;
    std::optional<QUuid> editingDraft_;
    Date draftDate_;
    std::optional<QUuid> schedulingGoal_;
    Date goalDate_;
    bool saving_ = false;
    bool saveFailed_ = false;
};

}  // namespace nb
