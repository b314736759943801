#pragma once
// The Notes and Scene Studio sheet without widgets: which tab shows, the suggested notes and the
// Notes tab's actions (pin or dismiss a suggestion, add a note). The note rows are NoteRow's; the
// Scene Studio tab is SceneStudio's. Each presentation makes a new model, so it starts on the
// Notes tab with the suggestions loaded afresh.

#include "notes/NoteStore.h"
#include "notes/SceneSettingsStore.h"
#include "planner/SuggestEngine.h"
#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "platform/Notifications.h"
#include "realm/QuestStore.h"
#include "studio/NoteRow.h"
#include "ui/ScreenModel.h"

#include <vector>

namespace nb {

// What the sheet is built from.
struct NotesSheetServices {
    NoteStore& notes;
    SceneSettingsStore& sceneSettings;  // the Scene Studio tab's
    QuestStore& quests;
    SuggestEngine& suggestions;
    NotificationHub& hub;
    const Clock& clock;
    const DateContext& dates;
    NoteQuestLinks realm;
    // The scene the wallpaper shows, which the Scene Studio tab opens on (none: the first scene).
    std::function<int()> sceneOnScreen = {};
};

struct NotesSheetState {
    enum Tab { Notes = 0, SceneStudio = 1 };
    int tab = Notes;
    std::vector<WallNoteSuggestion> suggestions;
    // Neither a note nor a suggestion: the empty-state text shows.
    bool showsEmptyText = false;
    // Why the last add or pin put no note on the wall; empty otherwise.
    QString notice;

    bool showsSceneStudio() const { return tab != Notes; }
    bool operator==(const NotesSheetState&) const = default;
};

class NotesSheet : public ui::ScreenModel<NotesSheetState> {
public:
    using State = NotesSheetState;

    explicit NotesSheet(const NotesSheetServices& services, QObject* parent = nullptr);

    // Switching back to the Notes tab reloads the suggestions.
    void setTab(int tab);
    // A suggestion pinned leaves the list; one the full wall refuses stays, and the notice says so.
    void pin(QUuid suggestion);
    void dismiss(QUuid suggestion);
    // False (nothing added, the notice says why) when the wall is full.
    bool addNote();

protected:
    State compute() const override;

private:
    void drop(QUuid suggestion);
    // Whether a note went on the wall sets the notice; returns it.
    bool noteAdded(bool added);
    const WallNoteSuggestion* find(QUuid suggestion) const;

    NoteStore& notes_;
    SuggestEngine& engine_;
    const Clock& clock_;
    int tab_ = State::Notes;
    std::vector<WallNoteSuggestion> suggestions_;
    QString notice_;
};

}  // namespace nb
