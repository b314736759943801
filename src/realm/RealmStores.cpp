// The process's realm stores, made together on first use because they call one another.

#include "notes/CustomizationStore.h"
#include "platform/DateContext.h"
#include "realm/CampaignStore.h"
#include "realm/MannaStore.h"
#include "realm/QuestStore.h"

namespace nb {
namespace {

class CustomizationNotes : public QuestNoteSource {
public:
    explicit CustomizationNotes(CustomizationStore& store) : store_(store) {}
    const std::vector<WallNote>& notes() const override { return store_.notes(); }

private:
    CustomizationStore& store_;
};

struct RealmStores {
    CustomizationNotes notes{CustomizationStore::shared()};
    MannaStore manna{Defaults::shared(), DateContext::system(), NotificationHub::shared()};
    CampaignStore campaign{Defaults::shared(), Clock::system(), NotificationHub::shared(), manna};
    QuestStore quests{Defaults::shared(), Clock::system(), DateContext::system(), NotificationHub::shared(),
                      notes, manna, &campaign};

    RealmStores() {
        manna.setCredit(&campaign);
        campaign.setQuests(&quests);
        // Notes bound as active quests now follow the note views' visibility rules.
        CustomizationStore::shared().setQuestNotes(&quests);
    }
};

RealmStores& realm() {
    // Lives until the process ends, like the defaults it writes to.
    static RealmStores* stores = new RealmStores;
    return *stores;
}

}  // namespace

MannaStore& MannaStore::shared() { return realm().manna; }
CampaignStore& CampaignStore::shared() { return realm().campaign; }
QuestStore& QuestStore::shared() { return realm().quests; }

}  // namespace nb
