#pragma once
// The status item and its menu as the controller keeps them: the item with its title (a bell while
// reminders are due), the menu's rows built from the wallpapers' pause states and the scene choice
// (StatusMenuModel.h), refreshed in place when they change, and what each row does. Main thread only.

#include "app/controller/ShellServices.h"
#include "app/controller/StatusMenuModel.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace nb {

class MainQueue;
class NoteStore;
class RealmRoute;
class SceneSelection;
class SceneSettingsStore;
class WallpaperSet;

class StatusMenuController : public QObject {
    Q_OBJECT
public:
    struct Services {
        StatusItemHost& item;
        MainQueue& queue;
        NoteStore& notes;
        SceneSettingsStore& sceneSettings;
        SceneSelection& scenes;
        WallpaperSet& wallpapers;
        RealmRoute& realmRoute;
        StudioService* studio = nullptr;
        RealmWindows* realm = nullptr;
        // The edge control tab's switch and quitting, which the controller keeps.
        std::function<bool()> edgeHUDEnabled;
        std::function<void()> toggleEdgeHUD;
        std::function<void()> quit;
    };

    explicit StatusMenuController(Services services, QObject* parent = nullptr);

    // The item (a tray that starts later still docks it) with its menu.
    void build();
    // The menu's rows anew; soon: after the open menu closed.
    void rebuild();
    void rebuildSoon();
    void menuWillOpen(const QString& menuId);
    // The rows' states as they stand now, when there is a menu.
    void refresh();
    void refreshTitle();
    void showHiddenPacks();
    // The rows of the menu as they stand now.
    std::vector<MenuRow> model();

private:
    StatusMenuState state() const;
    StatusMenuActions actions();

    Services s_;
    QString nowShowingTitle_ = QStringLiteral("Now Showing");
};

}  // namespace nb
