#pragma once
// The realm menu (BallMenuView): the content of the magic ball's drawer. From top to bottom: the
// header with "THE REALM" and a button that slides the drawer away, the journey strip, and either
// the main menu (three section rows, the running campaign's card, the Zizadoruv row and three
// links) or one section (travel, side quests, the shelf) under a back control. It renders a
// BallMenuModel; a new view is made at every opening of the drawer, so each starts on the main menu.

#include "realm_screens/BallMenuModel.h"
#include "realm_screens/JourneyStripModel.h"
#include "ui/KeyedRows.h"

#include <QWidget>

#include <memory>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace nb {

class JourneyMapView;

namespace realmMenu {
class PlateButton;
}

class BallMenuView : public QWidget {
    Q_OBJECT
public:
    static constexpr int width = 310;
    static constexpr double goSeconds = 0.15;  // the switch between main menu and a section

    using Stores = BallMenuModel::Stores;
    struct Host {
        std::function<void(int scene)> focusScene;  // shows the scene and slides the drawer away
        std::function<void()> close;
        std::function<void(const QString& line)> say;
        std::function<int()> displayedScene = {};  // the wallpaper's scene, for the quest the strip names
    };
    BallMenuView(Stores stores, Host host, QWidget* parent = nullptr);
    ~BallMenuView() override;

    BallMenuModel& model() { return model_; }
    JourneyStripModel& journey() { return journey_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    class StageRowButton;
    class ListRowButton;
    class ShelfRow;

    QWidget* buildHeader();
    QWidget* buildMainPage();
    QWidget* buildCampaignCard(QWidget* parent);
    QWidget* buildLowerLinks(QWidget* parent);
    QWidget* buildSectionPage();
    QWidget* buildTravel();
    QWidget* buildSideQuests();
    QWidget* buildShelf();
    void render(const BallMenuState& st);
    void renderSections(const BallMenuState& st);
    void fadeIn(QWidget* page);

    BallMenuModel model_;
    JourneyStripModel journey_;
    std::optional<std::optional<ballMenu::Section>> shownSection_;

    QWidget* mainPage_ = nullptr;
    QWidget* campaignCard_ = nullptr;
    QLabel* stageLine_ = nullptr;
    QLabel* mannaLine_ = nullptr;

    QWidget* sectionPage_ = nullptr;
    QScrollArea* sectionScroll_ = nullptr;
    QWidget* travel_ = nullptr;
    QLabel* noCampaign_ = nullptr;
    realmMenu::PlateButton* valley_ = nullptr;
    QWidget* sideQuests_ = nullptr;
    QWidget* nothingUnbound_ = nullptr;
    QWidget* shelf_ = nullptr;
    QLabel* shelfEmpty_ = nullptr;
    std::unique_ptr<ui::KeyedRows<BallMenuState::StageRow, StageRowButton, int>> stageRows_;
    std::unique_ptr<ui::KeyedRows<BallMenuState::ListRow, ListRowButton, QUuid>> candidateRows_;
    std::unique_ptr<ui::KeyedRows<BallMenuState::ListRow, ShelfRow, QUuid>> shelfRows_;
};

}  // namespace nb
