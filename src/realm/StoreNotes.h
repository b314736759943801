#pragma once
// The quest store's view of the notes store: its list of notes, read as it stands at each call.

#include "notes/NoteStore.h"
#include "realm/RealmServices.h"

namespace nb {

class StoreNotes : public QuestNoteSource {
public:
    explicit StoreNotes(const NoteStore& store) : store_(store) {}
    const std::vector<WallNote>& notes() const override { return store_.notes(); }

private:
    const NoteStore& store_;
};

}  // namespace nb
