#pragma once
// One note's editor row in the notes sheet, without widgets: what the row shows of a note (its
// text, checklist, quest line, placement, look and reminder), worked out from the note and the
// quest store, and the edits the row makes, each written to the stores at once.
//
// The note's text is written the way a binding to one element of the notes list writes: the whole
// note replaced, untrimmed, so a field that saves every keystroke keeps what the user typed. The
// other edits go through the store's operations.

#include "notes/NoteStore.h"
#include "platform/Clock.h"
#include "platform/Notifications.h"
#include "realm/QuestStore.h"
#include "realm/RealmMaps.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace nb {

// What a note row asks of the realm besides the quest store. An empty hook does nothing, except
// place, which then reads the place from the quest's journey.
struct NoteQuestLinks {
    // The place and scene where the quest's traveller now stands (the quest director's answer).
    std::function<std::pair<const WakeMapSpec*, int>(const Quest&)> place;
    // Speaks a line in the banner as the Zizadoruv, without actions.
    std::function<void(const QString& line)> speak;
    // Opens the Quest Ledger or brings it to the front.
    std::function<void()> showLedger;
};

struct ChecklistItemRow {
    QUuid id;
    QString text;
    bool done = false;
    std::optional<QString> iconPath;
    bool operator==(const ChecklistItemRow&) const = default;
};

struct NoteQuestLine {
    enum class Kind { OnShelf, Bound, NotBound };
    Kind kind = Kind::NotBound;
    QString place;  // Bound: the name of the place where the traveller stands
    int scene = -1; // Bound: the scene that shows it
    bool operator==(const NoteQuestLine&) const = default;
};

enum class ReminderState { None, Pending, Due };

struct NoteRowState {
    QUuid id;
    QString text;
    QString placeholder;
    bool isChecklist = false;
    bool due = false;  // the frame is drawn on the accent
    std::vector<ChecklistItemRow> items;
    // "2/5 done" when at least one item has text; complete when every such item is ticked.
    QString progress;
    bool progressComplete = false;
    NoteQuestLine quest;  // meaningful only for a checklist
    int litSlot = -1;     // the grid cell filled with the accent; none with a free position
    bool customSpot = false;
    int size = 1;
    int colorIndex = 0;
    int fontIndex = 0;
    int textColorIndex = 0;
    bool outline = false;
    ReminderState reminder = ReminderState::None;
    std::optional<Date> reminderDate;

    bool operator==(const NoteRowState&) const = default;
};

// The row of a note as it shows now.
NoteRowState noteRowState(const WallNote& note, const QuestStore& quests, const NoteQuestLinks& links);

// The edits of a note row; each finds the note by id and does nothing when it has gone.
class NoteRowActions {
public:
    static constexpr double reminderLeadSeconds = 3600;

    NoteRowActions(NoteStore& notes, QuestStore& quests, NotificationHub& hub, const Clock& clock,
                   NoteQuestLinks links);

    const NoteQuestLinks& links() const { return links_; }

    // Text row.
    void setText(QUuid note, const QString& text);
    void setChecklist(QUuid note, bool on);
    void deleteNote(QUuid note);
    // Checklist block.
    void toggleItem(QUuid note, QUuid item);
    void removeItem(QUuid note, QUuid item);
    void addItem(QUuid note);
    void setItemText(QUuid note, QUuid item, const QString& text);
    // The current text of an item, or empty when the note or the item is gone.
    QString itemText(QUuid note, QUuid item) const;
    // Binds the note as a quest; on success speaks the map's greeting and shows the ledger.
    void makeQuest(QUuid note);
    // Moves the wallpaper to the place where the note's quest now stands.
    void next(QUuid note);
    // Placement and look.
    void pickSlot(QUuid note, int slot);
    void setSize(QUuid note, int size);
    void setColor(QUuid note, int index);
    void setFont(QUuid note, int index);
    void setTextColor(QUuid note, int index);
    void setOutline(QUuid note, bool on);
    // Reminder: on sets one an hour from now; off removes a pending or a fired one.
    void setReminderOn(QUuid note, bool on);
    void setReminderDate(QUuid note, Date when);
    void dismissReminder(QUuid note);

private:
    template <class Change>
    void write(QUuid note, Change change);

    NoteStore& notes_;
    QuestStore& quests_;
    NotificationHub& hub_;
    const Clock& clock_;
    NoteQuestLinks links_;
};

}  // namespace nb
