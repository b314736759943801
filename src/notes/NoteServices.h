#pragma once
// What the notes store needs from its neighbours, as narrow interfaces that
// other modules fill in. Each is optional: a store without one answers as "none".
//
//   QuestNotes  — filled by the quest realm: which notes are bound as active quests and on
//                 which scene each quest is shown (used by NoteVisibility).
//   TodayPin    — filled by the planner: the automatic today-schedule note.
//   Clipboard   — the system clipboard's plain text (Clipboard::system()), faked in tests.
//
// The store keeps plain pointers: whoever installs a service keeps it alive for as long as
// it is installed, and installs nullptr before destroying it. Main thread only.

#include "scenes/catalogue/SceneNumbers.h"

#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace nb {

// One active (not retired) quest as the note views see it.
struct ActiveQuestNote {
    QUuid noteID;                     // the bound WallNote
    int mapIndex = 0;                 // realm map: shown by its Wakelands scene
    std::optional<int> stageIndex;    // campaign stage: shown by its Wizard Realm scene instead

    // The scene that draws this quest's progress.
    int scene() const {
        return stageIndex ? realmScenes::places.lower + *stageIndex : realmScenes::maps.lower + mapIndex;
    }
};

// The quest store's active quests. Implemented by the quest realm.
class QuestNotes {
public:
    virtual ~QuestNotes() = default;
    // The quests that are not retired, in stored order; empty when there are none.
    virtual std::vector<ActiveQuestNote> activeQuests() const = 0;
};

// The planner's automatic today-schedule note (the note whose systemKind is "todaySchedule").
// Implemented by the planner store. The notes store calls both, in this order, when the user
// deletes that note.
class TodayPin {
public:
    virtual ~TodayPin() = default;
    // Sets the planner's stored `autoPinToday` switch (the planner saves it). The planner may
    // refresh the pin from here as well.
    virtual void setAutoPinToday(bool on) = 0;
    // Brings the today note in line with the switch: with the switch off it removes the
    // today-schedule note from the store's notes (an assignment, which saves and announces).
    // Safe to call any number of times.
    virtual void refreshTodayPin() = 0;
};

// A source of plain text to paste.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    // The plain-text content, or nothing when the clipboard holds no text.
    virtual std::optional<QString> plainText() const = 0;

    // The system clipboard (through the GUI application; nothing without one).
    static Clipboard& system();
};

// A clipboard holding a given text (tests, headless runs).
class FixedClipboard : public Clipboard {
public:
    explicit FixedClipboard(std::optional<QString> text = std::nullopt) : text_(std::move(text)) {}
    std::optional<QString> plainText() const override { return text_; }
    void setText(std::optional<QString> text) { text_ = std::move(text); }

private:
    std::optional<QString> text_;
};

}  // namespace nb
