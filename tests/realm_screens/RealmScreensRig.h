#pragma once
// The realm's stores on in-memory defaults, wired as the program wires them, with checklist
// note builders, for the realm menu's screen models.

#include "notes/CustomizationStore.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/QuestStore.h"
#include "support/ServiceRig.h"

#include <QStringList>

namespace nb::test {

class RealmScreensRig : public ServiceRig {
public:
    RealmScreensRig() {
        manna.setCredit(&campaigns);
        campaigns.setQuests(&quests);
    }
    ~RealmScreensRig() {
        campaigns.setQuests(nullptr);
        manna.setCredit(nullptr);
    }

    // Appends a checklist note; items written "x text" are done.
    WallNote addList(const QString& title, const QStringList& items, const std::optional<QString>& systemKind = {}) {
        WallNote n;
        n.text = title;
        n.isChecklist = true;
        n.systemKind = systemKind;
        for (const QString& t : items) {
            const bool done = t.startsWith(QStringLiteral("x "));
            n.items.emplace_back(done ? t.mid(2) : t, done);
        }
        std::vector<WallNote> all = notes.notes();
        all.push_back(n);
        notes.setNotes(all);
        return n;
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

private:
    class NoteList : public QuestNoteSource {
    public:
        explicit NoteList(const CustomizationStore& store) : store_(store) {}
        const std::vector<WallNote>& notes() const override { return store_.notes(); }

    private:
        const CustomizationStore& store_;
    };

public:
    CustomizationStore notes{*defaults, clock, hub};

private:
    NoteList list_{notes};

public:
    MannaStore manna{*defaults, dates, hub};
    CampaignStore campaigns{*defaults, clock, hub, manna};
    QuestStore quests{*defaults, clock, dates, hub, list_, manna, &campaigns};
};

}  // namespace nb::test
