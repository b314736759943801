#pragma once
// The quest store's view of the notes store: its list of notes, read as it stands at each call.

#include "notes/CustomizationStore.h"
#include "realm/RealmServices.h"

namespace nb {

class StoreNotes : public QuestNoteSource {
public:
    explicit StoreNotes(const CustomizationStore& store) : store_(store) {}
    const std::vector<WallNote>& notes() const override { return store_.notes(); }

private:
    const CustomizationStore& store_;
};

}  // namespace nb
