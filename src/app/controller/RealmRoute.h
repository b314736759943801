#pragma once
// The realm's route to the wallpaper: the scenes the Quest Ledger, the realm menu and the Wizard
// Gate focus, the way back out of the realm, the magic ball that shows while a realm scene does,
// and the hooks through which the quest director reaches the wallpaper and the banner. Main thread
// only.

#include "app/controller/ShellServices.h"

#include <QObject>

namespace nb {

class CampaignStore;
class QuestStore;
class SceneSelection;
class WallpaperSet;

class RealmRoute : public QObject {
    Q_OBJECT
public:
    struct Services {
        SceneSelection& scenes;
        WallpaperSet& wallpapers;
        QuestDirectorLink* director = nullptr;
        RealmWindows* realm = nullptr;
        WizardGateLink* gate = nullptr;
        const CampaignStore* campaigns = nullptr;  // where the gate opens the realm
        const QuestStore* quests = nullptr;
        SpeakHook speak;  // the realm's banner
    };

    explicit RealmRoute(Services services, QObject* parent = nullptr);

    // Hands the director its hooks and starts it, and the realm's windows their focus handlers.
    void start();
    // A realm scene on the wallpaper, its quest buffers refreshed; from the gate, the ball follows.
    void focusScene(int scene, bool fromGate);
    void leaveRealm();
    void updateBallVisibility();
    // The gate, in the realm (entered where the campaign stands) and on the guide's offer until
    // the guide has offered itself.
    void openWizardGate();
    // The hooks handed to the quest director.
    QuestDirectorHooks directorHooks();

private:
    Services s_;
};

}  // namespace nb
