#pragma once
// The quest builder: three questions that write a new checklist note and bind it at once, as a free
// quest on a realm map or as the list of one campaign stage.

#include "notes/NoteRecords.h"
#include "platform/Clock.h"
#include "realm/Quest.h"
#include "realm_gate/GateServices.h"
#include "realm_gate/GateStart.h"
#include "ui/ScreenModel.h"

#include <QStringList>

#include <optional>

namespace nb {

struct QuestBuilderState {
    bool forStage = false;
    QString prompt;       // the Zizadoruv's line
    QString title;
    QStringList tasks;
    bool canRemoveTasks = false;  // two or more waypoint rows
    bool deadlineOn = true;
    Date deadline;
    QString reward;
    QString commitTitle;  // "Draw the map" or "Bind this leg"
    bool canCommit = false;  // a name and a waypoint, and no commit done
    bool operator==(const QuestBuilderState&) const = default;
};

class QuestBuilder : public ui::ScreenModel<QuestBuilderState> {
public:
    static inline const QString disabledHint = QStringLiteral("Name the quest and write at least one waypoint.");

    // The start's stage binding names the campaign stage whose list is written; none for a free quest.
    QuestBuilder(GateServices gate, const QuestBuilderStart& start, QObject* parent = nullptr);

    // "Waypoint 1 — one thing in the way" for row 0.
    static QString waypointPlaceholder(int row);

    void setTitle(const QString& text);
    // Writing past the last row is ignored.
    void setTask(int row, const QString& text);
    void addTask();
    // Nothing past the last row, nor when only one row is left.
    void removeTask(int row);
    void setDeadlineOn(bool on);
    void setDeadline(Date deadline);
    void setReward(const QString& text);
    // Writes the note and binds it; after a success further calls do nothing.
    void commit();

protected:
    QuestBuilderState compute() const override;

private:
    std::vector<ChecklistItem> itemsFromTasks() const;
    bool formComplete() const;
    void refused(const QUuid& noteID);
    void succeeded(const Quest& quest);

    GateServices gate_;
    std::optional<int> stage_;
    QString title_;
    QStringList tasks_;
    bool deadlineOn_;
    Date deadline_;
    QString reward_;
    bool committed_ = false;
};

}  // namespace nb
