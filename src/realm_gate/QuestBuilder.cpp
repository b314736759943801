/*
 * Holds the form of a new quest and turns it into a checklist note bound to a free quest or a
 * campaign stage. Each setter changes one field and calls refresh(), and compute() derives the
 * screen from the fields. commit() writes the note first, because binding needs its id, then ends
 * in succeeded(), which closes the gate, or in refused(), which takes the note away again.
 */
#include "realm_gate/QuestBuilder.h"

#include "notes/NoteStore.h"
#include "planner/PlannerTypes.h"
#include "platform/DateContext.h"
#include "realm/BindLines.h"
#include "realm/QuestDirector.h"
#include "realm/QuestStore.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace nb {

QuestBuilder::QuestBuilder(GateServices gate, const QuestBuilderStart& start, QObject* parent)
    : ScreenModel(parent),
      gate_(std::move(gate)),
      stage_(start.stageBinding),
      title_(start.title),
      tasks_(start.tasks),
      deadlineOn_(start.deadlineOn),
      deadline_(start.deadline),
      reward_(start.reward) {
    if (tasks_.isEmpty()) tasks_.push_back({});  // the form always keeps a waypoint row
}

QString QuestBuilder::waypointPlaceholder(int row) {
    return u"Waypoint "_s + QString::number(row + 1) + u" — one thing in the way"_s;
}

QuestBuilderState QuestBuilder::compute() const {
    QuestBuilderState s;
    s.forStage = stage_.has_value();
    s.prompt = stage_ ? u"This leg of the road needs its list. What must be true before you walk on?"_s
                      : u"Three questions. What are you trying to finish? When must it be done? What stands in the way — those are your waypoints."_s;
    s.title = title_;
    s.tasks = tasks_;
    // The same limit as in removeTask(), which keeps the last row.
    s.canRemoveTasks = tasks_.size() >= 2;
    s.deadlineOn = deadlineOn_;
    s.deadline = deadline_;
    s.reward = reward_;
    s.commitTitle = stage_ ? u"Bind this leg"_s : u"Draw the map"_s;
    s.canCommit = formComplete() && !committed_;
    return s;
}

// One filled row is enough; blank ones may stay in the form, and itemsFromTasks() drops them.
bool QuestBuilder::formComplete() const {
    if (isBlank(title_)) return false;
    return std::any_of(tasks_.begin(), tasks_.end(), [](const QString& t) { return !isBlank(t); });
}

void QuestBuilder::setTitle(const QString& text) {
    title_ = text;
    refresh();
}

void QuestBuilder::setTask(int row, const QString& text) {
    if (row < 0 || row >= tasks_.size()) return;
    tasks_[row] = text;
    refresh();
}

void QuestBuilder::addTask() {
    tasks_.push_back({});
    refresh();
}

void QuestBuilder::removeTask(int row) {
    if (row < 0 || row >= tasks_.size() || tasks_.size() < 2) return;
    tasks_.removeAt(row);
    refresh();
}

void QuestBuilder::setDeadlineOn(bool on) {
    deadlineOn_ = on;
    refresh();
}

void QuestBuilder::setDeadline(Date deadline) {
    deadline_ = deadline;
    refresh();
}

void QuestBuilder::setReward(const QString& text) {
    reward_ = text;
    refresh();
}

std::vector<ChecklistItem> QuestBuilder::itemsFromTasks() const {
    std::vector<ChecklistItem> items;
    for (const QString& task : tasks_) {
        const QString text = trimSpacesAndTabs(task);
        if (!text.isEmpty()) items.emplace_back(text, false);
    }
    return items;
}

void QuestBuilder::commit() {
    if (committed_ || !formComplete()) return;
    // Only a free quest is held to this limit. Testing it before the note is written means a full
    // set of quests never touches the wall.
    if (!stage_ && gate_.quests.active().size() >= std::size_t(QuestStore::maxActiveForBind)) {
        gate_.speak(bindLines::allRoadsWalked);
        return;
    }
    WallNote note;
    note.text = title_;
    note.isChecklist = true;
    note.items = itemsFromTasks();
    // Placed as a note added by hand.
    if (!gate_.notes.addNote(note)) return gate_.speak(NoteStore::fullNotice);

    // The stage decides the kind of binding. Either one can still refuse, and the note is on the
    // wall by now, so both outcomes have to be handled.
    const std::optional<Quest> quest = stage_ ? gate_.quests.bindStage(note.id, *stage_) : gate_.quests.bind(note.id);
    if (quest) succeeded(*quest);
    else refused(note.id);
}

// Undoes the addNote() of commit() by setting the list again without that note. committed_ stays
// false and the form keeps its text, so the user can try again.
void QuestBuilder::refused(const QUuid& noteID) {
    std::vector<WallNote> notes = gate_.notes.notes();
    std::erase_if(notes, [&](const WallNote& n) { return n.id == noteID; });
    gate_.notes.setNotes(std::move(notes));
    gate_.speak(stage_ ? u"That leg already carries a list — resume it from the gate."_s : bindLines::allRoadsWalked);
}

void QuestBuilder::succeeded(const Quest& quest) {
    // Set before anything else, so the refreshed screen no longer offers the commit and a second
    // call returns at once.
    committed_ = true;
    refresh();
    // Deadline and reward belong to the quest, not the note, so they can be set only now that the
    // bind has given an id.
    if (deadlineOn_) gate_.quests.setDeadline(quest.id, deadline_);
    if (!reward_.isEmpty()) gate_.quests.setReward(quest.id, reward_);
    const auto [place, scene] = gate_.director.specFor(quest);
    // Without a place there is no opening line to speak, but the scene is still shown.
    if (place) gate_.speak(place->prompts.start);
    gate_.focusScene(scene);
    gate_.close();
}

}  // namespace nb
