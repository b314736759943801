#pragma once
// The realm menu's state and actions: the main menu (three section rows, the running campaign's
// card, the Zizadoruv row and three links) and its three sections: travel between the campaign
// stages already reached, side quests on the checklists not yet walked, and the shelf of lists
// a campaign summary set aside. Computed from the notes, quest and campaign stores; every change
// goes through a store, the Zizadoruv's banner or the host's callbacks.

#include "notes/NoteRecords.h"
#include "platform/Clock.h"
#include "platform/Notifications.h"
#include "realm/Quest.h"
#include "ui/ScreenModel.h"

#include <QString>
#include <QUuid>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace nb {

class CampaignStore;
class NoteStore;
class MannaStore;
class QuestStore;

namespace ballMenu {
inline const QString title = QStringLiteral("THE REALM");
inline const QString closeTooltip = QStringLiteral("Slide the menu away");
inline const QString back = QStringLiteral("Back");
inline const QString campaignLabel = QStringLiteral("THE CAMPAIGN");
inline const QString wiz = QStringLiteral("WIZ");
inline const QString askZizadoruv = QStringLiteral("ask the Zizadoruv");
inline const QString zizadoruvTooltip = QStringLiteral("Bring the Zizadoruv forward for guidance");
inline const QString noCampaign = QStringLiteral("No campaign yet — travel needs a road first.");
inline const QString frontier = QStringLiteral("frontier");
inline const QString valley = QStringLiteral("Palisade Valley");
inline const QString nothingUnbound = QStringLiteral("Nothing unbound to walk.");
inline const QString writeChecklist = QStringLiteral("Write a checklist");
inline const QString shelfEmpty =
    QStringLiteral("The shelf is empty. Shelve a list from a campaign summary and it waits here, whole.");
inline const QString reopen = QStringLiteral("Reopen");
inline const QString reopenTooltip = QStringLiteral("Back to the active realm with your progress intact");
inline const QString startOver = QStringLiteral("Start over");
inline const QString startOverTooltip = QStringLiteral("Clear the ticks and walk this list again from the beginning");

enum class Section { travel = 0, sideQuests = 1, shelf = 2 };

struct SectionRow {
    const char* symbol;
    QString title;
    QString subtitle;
    Section section;
};
inline const std::array<SectionRow, 3> sectionRows{{
    {"figure.walk", QStringLiteral("Travel"), QStringLiteral("Revisit any ground you've already covered."),
     Section::travel},
    {"cloud.fill", QStringLiteral("Walk a list"),
     QStringLiteral("Bind a list you've written. I hold your place; you return to the same spot."),
     Section::sideQuests},
    {"archivebox", QStringLiteral("The shelf"),
     QStringLiteral("Lists you've set down — kept whole, with every tick you earned."), Section::shelf},
}};

enum class Link { gate, questLedger, leaveRealm };
struct LinkRow {
    const char* symbol;
    QString title;
    Link link;
};
inline const std::array<LinkRow, 3> linkRows{{
    {"map.fill", QStringLiteral("The gate"), Link::gate},
    {"checklist", QStringLiteral("Quest ledger"), Link::questLedger},
    {"photo.on.rectangle", QStringLiteral("Leave the realm"), Link::leaveRealm},
}};

// The line for a shelved list reopened with every non-empty task ticked.
QString backOnDesktopLine(const QString& noteText);
// The stage rows of a checkpoint: stages 0 to the stage, lowered to the last stage; none below 0.
int stageRowCount(int checkpointStage);
}  // namespace ballMenu

struct BallMenuState {
    struct CampaignCard {
        QString stageLine;                // "Stage 3 of 12 — …"
        std::optional<QString> mannaLine;  // "120 manna · the line is 200"
        bool operator==(const CampaignCard&) const = default;
    };
    struct StageRow {
        int stage = 0;
        QString title;  // "1. " and the stage's name
        bool frontier = false;
        int scene = 0;
        bool operator==(const StageRow&) const = default;
    };
    // A list of the side-quest or shelf section, as it was when the state was computed.
    struct ListRow {
        WallNote note;
        QString title;
        bool operator==(const ListRow&) const = default;
    };

    std::optional<ballMenu::Section> section;  // nothing: the main menu
    std::optional<CampaignCard> campaign;     // a running, unfinished campaign
    bool hasCampaign = false;                 // any campaign, finished or not (travel)
    std::vector<StageRow> stages;
    bool valley = false;  // a finished campaign offers the valley after its stages
    std::vector<ListRow> candidates;
    std::vector<ListRow> shelf;
    bool operator==(const BallMenuState&) const = default;
};

class BallMenuModel : public ui::ScreenModel<BallMenuState> {
public:
    struct Stores {
        NoteStore& notes;
        QuestStore& quests;
        CampaignStore& campaigns;
        MannaStore& manna;
        NotificationHub& hub;
        const Clock& clock;
    };
    struct Callbacks {
        std::function<void(int scene)> focusScene;  // shows the scene and slides the drawer away
        std::function<void()> close;                // slides the drawer away
        std::function<void(const QString& line)> say;  // the Zizadoruv's banner
    };
    BallMenuModel(Stores stores, Callbacks callbacks, QObject* parent = nullptr);

    // Shows a section, or the main menu with nothing.
    void go(std::optional<ballMenu::Section> section);
    void focusScene(int scene) { c_.focusScene(scene); }
    void close() { c_.close(); }
    // Each posts its notification, then closes the drawer.
    void askZizadoruv();
    void follow(ballMenu::Link link);
    void writeChecklist();
    // Binds a side-quest candidate as a quest on a realm map.
    void walk(const WallNote& note);
    // Takes a shelved list back to the desktop and walks it; `fresh` clears its ticks first.
    void reopen(const WallNote& note, bool fresh);

protected:
    BallMenuState compute() const override;

private:
    // Posts the notice (the gate's with the page to open), then closes the menu.
    void postAndClose(const Notice<void>& notice);
    void postAndClose(const Notice<QString>& notice, const QString& page = {});
    // The map's start line, the side quest of a running campaign, then the map's scene.
    void showBound(const Quest& quest, bool sideQuestFirst);
    void recordSideQuest(const Quest& quest);

    Stores s_;
    Callbacks c_;
    std::optional<ballMenu::Section> section_;
};

}  // namespace nb
