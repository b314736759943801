/*
 * Runs the sheet's tab, suggestion list and notice over the note store and the suggestion engine.
 * Suggestions are fetched on construction and on return to the Notes tab, then held here, so a
 * recompute caused by a note change shows the held list. Each action changes the members first and
 * refreshes afterwards, since the state is built from them.
 */
#include "studio/NotesSheet.h"

#include <algorithm>

namespace nb {

NotesSheet::NotesSheet(const NotesSheetServices& services, QObject* parent)
    : ScreenModel(parent), notes_(services.notes), engine_(services.suggestions), clock_(services.clock) {
    recomputeOn(&notes_, &NoteStore::notesChanged);
    suggestions_ = engine_.wallNoteSuggestions(clock_.now());
}

NotesSheet::State NotesSheet::compute() const {
    State s;
    s.tab = tab_;
    s.suggestions = suggestions_;
    s.showsEmptyText = notes_.notes().empty() && suggestions_.empty();
    s.notice = notice_;
    return s;
}

void NotesSheet::setTab(int tab) {
    if (tab == tab_) return;
    tab_ = tab;
    if (tab_ == State::Notes) suggestions_ = engine_.wallNoteSuggestions(clock_.now());
    refresh();
}

const WallNoteSuggestion* NotesSheet::find(QUuid suggestion) const {
    auto it = std::find_if(suggestions_.begin(), suggestions_.end(),
                           [&](const WallNoteSuggestion& s) { return s.id == suggestion; });
    return it == suggestions_.end() ? nullptr : &*it;
}

void NotesSheet::drop(QUuid suggestion) {
    std::erase_if(suggestions_, [&](const WallNoteSuggestion& s) { return s.id == suggestion; });
    refresh();
}

void NotesSheet::pin(QUuid suggestion) {
    const WallNoteSuggestion* s = find(suggestion);
    if (!s) return;
    const WallNoteSuggestion pinned = *s;  // the engine's save redraws while we hold it
    // The suggestion leaves the list only if the note was added.
    if (noteAdded(engine_.pinToWallpaper(pinned))) drop(pinned.id);
}

void NotesSheet::dismiss(QUuid suggestion) {
    const WallNoteSuggestion* s = find(suggestion);
    if (!s) return;
    // The pointer leads into suggestions_, so the copy keeps the text and id usable whatever
    // happens to the list.
    const WallNoteSuggestion dismissed = *s;
    engine_.recordWallDismissed({dismissed.text});
    drop(dismissed.id);
}

bool NotesSheet::addNote() { return noteAdded(notes_.addNote()); }

bool NotesSheet::noteAdded(bool added) {
    // A success also clears the notice left by an earlier refusal.
    notice_ = added ? QString() : NoteStore::fullNotice;
    refresh();
    return added;
}

}  // namespace nb
