#pragma once
// Task extraction from the user's own words: the sentence test that tells a task from other
// lines, the extraction of up to eight timed proposals from a night page, and the store that
// holds those proposals until they are confirmed.

#include <QObject>
#include <QString>
#include <QUuid>

#include "planner/DumpDateDetector.h"
#include "planner/PlannerStore.h"

#include <optional>
#include <vector>

namespace nb {

struct TaskProposal {
    QUuid id = json::newUuid();
    QString title;  // at most 80 characters, in the user's own letter case
    Date start;     // the start of its day for an all-day task
    bool allDay = false;
    int durationMinutes = 60;
    bool accepted = true;
    QString sourceLine;  // the sentence it came from

    // The detector's chip label of the start, plus " · all-day".
    QString whenLabel(const DumpDateDetector& detector) const;
    bool operator==(const TaskProposal&) const = default;
};

class NightTaskExtractor {
public:
    static constexpr int maxProposals = 8;
    static constexpr int maxTitleCharacters = 80;

    // The sentence as a task title, or nothing when it does not read as a task.
    static std::optional<QString> actionable(const QString& sentence);
    // Up to eight proposals: dated sentences where their phrase says, undated ones on tomorrow
    // from 09:00, one hour apart.
    static std::vector<TaskProposal> extract(const QString& text, Date now, const DumpDateDetector& detector);
};

class NightSchedulizer : public QObject {
    Q_OBJECT
public:
    explicit NightSchedulizer(PlannerStore& planner, QObject* parent = nullptr);

    const std::vector<TaskProposal>& proposals() const { return proposals_; }
    void setProposals(std::vector<TaskProposal> proposals);
    std::optional<QString> status() const { return status_; }
    void setStatus(std::optional<QString> status);

    // Replaces the proposals with those of the text.
    void run(const QString& text);
    void toggle(QUuid id);
    // A new start makes the proposal timed.
    void setStart(QUuid id, Date start);
    void remove(QUuid id);
    // Writes the ticked proposals to the calendar (or, without access, to This Week).
    void confirm();

signals:
    void changed();

private:
    TaskProposal* find(QUuid id);

    PlannerStore& planner_;
    std::vector<TaskProposal> proposals_;
    std::optional<QString> status_;
};

}  // namespace nb
