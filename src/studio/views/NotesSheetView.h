#pragma once
// The Notes and Scene Studio sheet as drawn over the settings screen: a 620 × 540 card with the
// tab switch and "Done", the Notes tab (suggestions, one row per note kept by id, the empty-state
// text, "Add Note") and the Scene Studio tab. The wall keeps thousands of notes, so only the rows
// in and around the view are built.
//
// Note rows follow the store's row announcements: a changed note redraws its own row in place, and
// every row redraws when the quest store changes, so a new quest shows at once. Esc closes the
// sheet; Return closes it only while no text field has the focus.

#include "studio/NotesSheet.h"
#include "studio/SceneStudio.h"
#include "studio/views/NoteRowView.h"
#include "ui/Popover.h"
#include "ui/WindowedRows.h"

#include <functional>
#include <memory>

class QScrollArea;

namespace nb {

class NotesSheetView : public ui::Sheet {
    Q_OBJECT
public:
    static constexpr int width = 620, height = 540;

    NotesSheetView(QWidget* host, const NotesSheetServices& services, FileIconSource icons = {});
    ~NotesSheetView() override;

    NotesSheet& model() { return model_; }
    SceneStudio& sceneStudio() { return scenes_; }

protected:
    void keyPressEvent(QKeyEvent*) override;

private:
    QWidget* buildHeader();
    QWidget* buildNotesTab();
    QWidget* buildSuggestions();
    QWidget* buildBottomBar();
    void notesChanged(const RowChanges<QUuid>& changes);
    void redrawRows();
    void addNote();
    NoteRowState rowState(const WallNote& note) const;

    NotesSheetServices services_;
    FileIconSource icons_;
    NotesSheet model_;
    SceneStudio scenes_;
    NoteRowActions actions_;
    std::unique_ptr<ui::WindowedRows<WallNote, NoteRowView, QUuid>> rows_;
    QScrollArea* scroll_ = nullptr;
};

// Makes a new sheet over the host each time the settings screen presents it.
using NotesSheetMaker = std::function<ui::Sheet*(QWidget* host)>;
NotesSheetMaker notesSheetMaker(NotesSheetServices services, FileIconSource icons = {});

}  // namespace nb
