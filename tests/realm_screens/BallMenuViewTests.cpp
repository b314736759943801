// The realm menu's widgets: the rows reach the model's actions, and the road's stops take the
// desktop to their task's place.

#include "RealmScreensRig.h"
#include "realm_screens/views/BallMenuView.h"
#include "realm_screens/views/JourneyStripView.h"
#include "support/ScreenRig.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace nb::test {
namespace {

// Drives the realm menu by clicking its widgets and reads back what is on screen and what its host
// was told. The fixture keeps the stores in a rig, builds the view over them in open(), and
// records in scenes and closes what the view's callbacks report. A test that needs a campaign or a
// quest sets it up before open(); it then finds widgets by object name, text or type, clicks them,
// and checks visibility or the recorded calls.
class BallMenuViewTest : public ::testing::Test {
protected:
    RealmScreensRig rig;
    std::vector<int> scenes;
    int closes = 0;
    std::unique_ptr<BallMenuView> view;

    void open(int height = 620) {
        view = std::make_unique<BallMenuView>(
            BallMenuView::Stores{rig.notes, rig.quests, rig.campaigns, rig.manna, rig.hub, rig.clock},
            BallMenuView::Host{[this](int s) { scenes.push_back(s); }, [this] { ++closes; }, [](const QString&) {}});
        showAt(*view, {BallMenuView::width, height});
    }
    QWidget* child(const QString& name) const { return view->findChild<QWidget*>(name); }
    // A label on a hidden page can hold the same text, so the visibility check is what ties the
    // answer to the page on screen.
    bool shows(const QString& text) const {
        for (QLabel* label : view->findChildren<QLabel*>())
            if (label->isVisible() && label->text() == text) return true;
        return false;
    }
};

TEST_F(BallMenuViewTest, SectionRowsAndTheBackControlSwitchTheContent) {
    // The stage counts from 0 and the menu's texts from 1: index 2 is stages()[2] and reads "3. "
    // in the list and "Stage 3 of 12" in the headline.
    rig.startCampaign(2);
    open();
    click(child(QStringLiteral("section.Travel")));
    settle();
    EXPECT_FALSE(child(QStringLiteral("mainMenu"))->isVisible());
    EXPECT_TRUE(shows(QStringLiteral("3. ") + WizardRealm::stages()[2].name));
    EXPECT_TRUE(shows(ballMenu::frontier));
    click(child(QStringLiteral("back")));
    settle();
    EXPECT_TRUE(child(QStringLiteral("mainMenu"))->isVisible());
    EXPECT_TRUE(shows(QStringLiteral("Stage 3 of 12 — ") + WizardRealm::stages()[2].name));
}

// A screen 600 pixels high leaves the menu 576: the rows keep their height and the page scrolls.
TEST_F(BallMenuViewTest, OnAShortScreenTheLowerLinksKeepTheirHeight) {
    rig.startCampaign(3);
    open(576);
    settle();
    for (const char* name : {"link.The gate", "link.Quest ledger", "link.Leave the realm"}) {
        QWidget* link = child(QString::fromLatin1(name));
        ASSERT_NE(link, nullptr) << name;
        EXPECT_GE(link->height(), link->sizeHint().height()) << name;
    }
}

TEST_F(BallMenuViewTest, AStageRowShowsItsScene) {
    rig.startCampaign(2);
    open();
    view->model().go(ballMenu::Section::travel);
    settle();
    // The text belongs to the label, but the click goes to its parent, the row. Stage index 1
    // gives scene 111, and the one-element vector also shows that a single row answered.
    for (QLabel* label : view->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("2. ") + WizardRealm::stages()[1].name) click(label->parentWidget());
    EXPECT_EQ(scenes, std::vector<int>{111});
}

TEST_F(BallMenuViewTest, TheHeaderButtonCloses) {
    open();
    click(child(QStringLiteral("close")));
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(scenes.empty());
}

TEST_F(BallMenuViewTest, AStopTakesTheDesktopToItsTask) {
    const Quest quest = *rig.quests.bind(rig.addList(QStringLiteral("Garden"), {"dig", "plant", "water", "pick"}).id);
    open();
    const auto stops = view->findChildren<JourneyStopButton*>();
    ASSERT_EQ(stops.size(), 4);
    // Stops are picked by their own index, so the order in which findChildren returns them does
    // not matter.
    for (JourneyStopButton* stop : stops)
        if (stop->stop().index == 3) click(stop, QPoint(stop->width() - 10, 10));
    EXPECT_EQ(scenes, std::vector<int>{rig.quests.journeyScene(quest, 3)});
}

}  // namespace
}  // namespace nb::test
