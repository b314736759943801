#pragma once
// The guide over the real notes, realm, habit and planner stores (in-memory defaults, a fixed
// clock in Berlin, a fake calendar), with a banner queue whose cards are only recorded.

#include "planner/PlannerTestSupport.h"
#include "realm/StoreNotes.h"

#include "planner/HabitStore.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/Oracle.h"
#include "realm/QuestStore.h"
#include "realm/ZizadoruvBannerQueue.h"
#include "realm_gate/GuideInterview.h"
#include "realm_gate/GuideSession.h"
#include "realm_gate/GuideStore.h"

#include <gtest/gtest.h>

#include <memory>

namespace nb::test {

class RecordedBanner : public BannerPresenter {
public:
    std::vector<BannerLine> shown;
    bool presentCard(const BannerLine& line) override {
        shown.push_back(line);
        return true;
    }
    void removeCard() override {}
};

class GuideRig : public PlannerRig {
public:
    GuideRig() {
        make(true, Backend::Fake);
        source = std::make_unique<StoreNotes>(*notes);
        manna = std::make_unique<MannaStore>(*defaults, dates, hub);
        campaigns = std::make_unique<CampaignStore>(*defaults, clock, hub, *manna);
        quests = std::make_unique<QuestStore>(*defaults, clock, dates, hub, *source, *manna, campaigns.get());
        manna->setCredit(campaigns.get());
        campaigns->setQuests(quests.get());
        oracle = std::make_unique<Oracle>(*defaults, *notes, *quests, *campaigns, *manna);
        habits = std::make_unique<HabitStore>(*defaults, clock, dates);
        guide = std::make_unique<GuideStore>(*defaults);
    }

    std::unique_ptr<StoreNotes> source;
    std::unique_ptr<MannaStore> manna;
    std::unique_ptr<CampaignStore> campaigns;
    std::unique_ptr<QuestStore> quests;
    std::unique_ptr<Oracle> oracle;
    std::unique_ptr<HabitStore> habits;
    std::unique_ptr<GuideStore> guide;
    RecordedBanner cards;
    BannerQueue banner{queue, cards};

    // A wall and a habit list that take nothing more.
    void fillToTheBounds() {
        std::vector<WallNote> wall = notes->notes();
        wall.resize(CustomizationWriter::notesBound.items);
        ASSERT_TRUE(notes->setNotes(std::move(wall)));
        while (!habits->isFull())
            ASSERT_FALSE(habits->addHabit(HabitKind::Build, QStringLiteral("Stretch")).isNull());
    }

    GuideSession::Stores stores() { return {*notes, *quests, *oracle, *habits, *planner, clock, dates}; }
    GuideInterviewModel::Services services() { return {*guide, stores(), banner}; }

    // Calendar access as the user answered it (nothing: never asked).
    void setAccess(std::optional<bool> granted) {
        if (granted) defaults->set(PlannerStore::calendarAccessKey, *granted);
        else defaults->remove(PlannerStore::calendarAccessKey);
        planner->refreshAuthState();
    }

    // A checklist note of the user's own with the item texts; appended and saved.
    QUuid addList(const QString& title, const QStringList& items) {
        WallNote n;
        n.text = title;
        n.isChecklist = true;
        for (const QString& t : items) n.items.emplace_back(t, false);
        std::vector<WallNote> all = notes->notes();
        all.push_back(n);
        notes->setNotes(all);
        return n.id;
    }
    const WallNote* note(const QUuid& id) const {
        for (const WallNote& n : notes->notes())
            if (n.id == id) return &n;
        return nullptr;
    }
    QStringList itemTexts(const QUuid& id) const {
        QStringList out;
        if (const WallNote* n = note(id))
            for (const ChecklistItem& i : n->items) out << i.text;
        return out;
    }
    // The note the guide wrote: the last one.
    const WallNote& written() const { return notes->notes().back(); }
    // The wall time of an instant, "YYYY-MM-DDTHH:MM" in Berlin.
    QString wall(Date d) const { return stamp(dates, d); }
};

}  // namespace nb::test
