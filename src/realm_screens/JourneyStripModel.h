#pragma once
// The journey strip's state: the small card of the realm menu that shows one quest as a road, one
// stop per task, with the place where the traveller stands and the next task; or, with no quest
// to show, an invitation to open the Wizard Gate. Computed from the quest and notes stores and
// the running campaign; it writes to no store.

#include "realm/Quest.h"
#include "ui/ScreenModel.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace nb {

class CampaignStore;
class NoteStore;
class NotificationHub;
class QuestStore;
struct WallNote;

namespace journeyStrip {
inline const QString untitled = QStringLiteral("Your journey");
inline const QString emptyTitle = QStringLiteral("No road yet");
inline const QString emptyLine = QStringLiteral("Bind a checklist and every task becomes a place to walk to.");
inline const QString openGate = QStringLiteral("Open the gate");
inline const QString nextTooltip = QStringLiteral("Take the desktop to where you're standing");
inline const QString nextPrefix = QStringLiteral("Next: ");
inline constexpr int centredStops = 7;  // up to this many stops sit centred in a road of minimum width
inline constexpr int fadeStops = 12;    // from this many stops the road fades at its trailing edge
}  // namespace journeyStrip

struct JourneyStop {
    enum class Look { done, current, pending };
    int index = 0;
    Look look = Look::pending;
    bool segmentDone = false;  // the segment leading to it (none before the first stop)
    QString tooltip;           // the task's text
    int scene = 0;             // where the task is walked
    bool operator==(const JourneyStop&) const = default;
};

struct JourneyStripState {
    bool road = false;  // false: the empty card
    QString title;
    QString counts;  // "done/total"
    std::vector<JourneyStop> stops;
    int currentStop = 0;  // the stop the road is scrolled to
    QString place;
    std::optional<QString> next;  // "Next: " and the first task not done
    int scene = 0;                // the traveller's scene
    bool operator==(const JourneyStripState&) const = default;
};

class JourneyStripModel : public ui::ScreenModel<JourneyStripState> {
public:
    struct Stores {
        QuestStore& quests;
        NoteStore& notes;
        CampaignStore& campaigns;  // its stage quests decide which quest shows
        NotificationHub& hub;
        std::function<int()> displayedScene = {};  // the wallpaper's scene; none: no realm scene shows
    };
    JourneyStripModel(Stores stores, std::function<void(int scene)> focusScene, QObject* parent = nullptr);

    // The quest the strip shows: the realm's quest on screen (QuestStore::questOnScreen), so the strip
    // names the quest whose traveller the wallpaper draws.
    std::optional<Quest> shownQuest() const;

    // A stop or the "Next:" row was pressed.
    void focus(int scene) { focusScene_(scene); }
    void openGate();

protected:
    JourneyStripState compute() const override;

private:
    const WallNote* noteOf(const Quest& quest) const;

    Stores s_;
    std::function<void(int)> focusScene_;
};

}  // namespace nb
