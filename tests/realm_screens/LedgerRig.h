#pragma once
// The Quest Ledger's models and views on the realm's real stores and quest director (the
// director's test rig), with the banner and the wallpaper hooks recorded.

#include "realm/DirectorFixture.h"
#include "realm_screens/QuestLedgerServices.h"

#include <gtest/gtest.h>

#include <vector>

namespace nb::test {

class LedgerRig : public DirectorRig {
public:
    QStringList said;            // lines the ledger spoke in the banner
    std::vector<int> focused;    // scenes it put on the wallpaper
    QuestLedgerServices services{notes, quests, hub, clock, dates,
                                 [this](const QString& line) { said << line; },
                                 [this](int scene) { focused.push_back(scene); }};

    // A checklist note; "x " marks a done item, and the fields are those of the note as added.
    QUuid list(const QString& title, const QStringList& items) { return addList(title, items); }
    // A note changed in place and saved.
    template <class Change>
    void change(const QUuid& noteID, Change c) {
        std::vector<WallNote> all = notes.notes();
        for (WallNote& n : all)
            if (n.id == noteID) c(n);
        notes.setNotes(all);
    }
};

class LedgerTest : public ::testing::Test, public LedgerRig {};

}  // namespace nb::test
