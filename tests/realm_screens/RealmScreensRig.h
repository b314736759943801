#pragma once
// The realm's stores wired as the program wires them (the director's rig), with the helpers the
// realm menu's models need: lists with a system kind, and a running campaign.

#include "realm/DirectorFixture.h"

#include <QStringList>

namespace nb::test {

class RealmScreensRig : public DirectorRig {
public:
    RealmScreensRig() { make(); }

    // Appends a checklist note ("x text" items are done), with an optional system kind.
    WallNote addList(const QString& title, const QStringList& items, const std::optional<QString>& systemKind = {}) {
        const QUuid id = DirectorRig::addList(title, items);
        if (systemKind) {
            std::vector<WallNote> all = notes.notes();
            all.back().systemKind = systemKind;
            notes.setNotes(all);
        }
        return note(id);
    }
    const WallNote* find(QUuid id) const {
        for (const WallNote& n : notes.notes())
            if (n.id == id) return &n;
        return nullptr;
    }
    void startCampaign(int stage) {
        campaigns.startCampaign(1, 1, QStringLiteral("garden"), {}, {});
        campaigns.setCheckpoint(stage, 0);
    }
};

}  // namespace nb::test
