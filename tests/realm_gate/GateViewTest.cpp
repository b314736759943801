// The gate's frame and route switch, and the controller that shows the gate's window.

#include "GateFixture.h"

#include "realm_gate/views/GateView.h"
#include "realm_gate/views/WizardGateController.h"
#include "support/ScreenRig.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using namespace nb;

// A screen factory that records what each build and each showing got.
struct ScreenLog {
    // Goes up when the factory is called, so it tells a newly built screen from one that is only
    // shown again.
    int builds = 0;
    std::vector<GateStart> starts;  // of builds and showings, in order
    // A QPointer turns null when its widget is destroyed, so a test can see an old screen go
    // without owning it.
    std::vector<QPointer<QWidget>> widgets;

    GateScreenFactory factory() {
        // The start value handed to the factory is ignored. Entries reach starts only through the
        // returned callback, so one entry after a first build means that the view calls the
        // callback for a new screen too. The lambdas hold this, so the log has to outlive the
        // view.
        return [this](const GateScreenContext&, const GateStart&) {
            ++builds;
            auto* widget = new QLabel(QStringLiteral("screen"));
            widgets.emplace_back(widget);
            return GateScreen{widget, [this](const GateStart& s) { starts.push_back(s); }};
        };
    }
};

struct ViewFixture : test::GateFixture {
    std::vector<int> focused;
    int closes = 0;
    // The hooks capture this, so the fixture must stay where it is and outlive the views made from
    // it.
    GateScreenContext hooks{model, [this](int scene) { focused.push_back(scene); }, [this] { ++closes; }};
};

TEST(GateView, HeaderButtonsFollowTheRouteAndBackGoesToTheDefaultScreen) {
    ViewFixture f;
    GateView view(f.model, f.sources(), {}, f.hooks);
    // isVisible() is false for a child of a hidden window, so the view has to be on show before
    // the buttons are checked.
    test::showAt(view, {640, 660});

    struct Case {
        GateRoute route;
        bool back, settings;
    };
    for (const Case& c : {Case{GateRoute::intro, false, true}, Case{GateRoute::oracle, true, true},
                          Case{GateRoute::settings, true, false}, Case{GateRoute::guide, false, true}}) {
        SCOPED_TRACE(gateRouteName(c.route).toStdString());
        f.model.setRoute(c.route);
        EXPECT_EQ(view.backButton()->isVisible(), c.back);
        EXPECT_EQ(view.settingsButton()->isVisible(), c.settings);
    }

    // The loop ended on the guide, so the route before the oracle is guide. Landing on intro shows
    // that Back goes to the default screen and not to the previous route.
    f.model.setRoute(GateRoute::oracle);
    test::click(view.backButton());
    EXPECT_EQ(f.model.route(), GateRoute::intro) << "no campaign";
    // A started campaign changes the default screen from intro to continueRun, and Back follows
    // it.
    f.startCampaign();
    f.model.setRoute(GateRoute::newQuest);
    test::click(view.backButton());
    EXPECT_EQ(f.model.route(), GateRoute::continueRun);

    test::click(view.settingsButton());
    EXPECT_EQ(f.model.route(), GateRoute::settings);
    EXPECT_EQ(view.settingsButton()->toolTip(), QStringLiteral("Realm settings"));
}

TEST(GateView, EachRouteChangeBuildsTheScreenWithFreshStartingValuesShowingAgainKeepsIt) {
    ViewFixture f;
    ScreenLog guide;
    GateView view(f.model, f.sources(), {{GateRoute::guide, guide.factory()}}, f.hooks);

    // The start value is the inverse of this flag: an offer still due gives GuideStart{false}, and
    // no offer due gives GuideStart{true}.
    f.model.setGuideShouldOffer(true);
    f.model.present(GateRoute::guide);
    ASSERT_EQ(guide.builds, 1);
    EXPECT_EQ(view.screen(), guide.widgets.back().data());
    ASSERT_EQ(guide.starts.size(), 1u);
    EXPECT_EQ(guide.starts.back(), GateStart(GuideStart{false})) << "the offer first";

    // Asked for the guide again while it is on show: the same screen hears the rule again, now at the interview.
    f.model.setGuideShouldOffer(false);
    f.model.present(GateRoute::guide);
    EXPECT_EQ(guide.builds, 1);
    ASSERT_EQ(guide.starts.size(), 2u);
    EXPECT_EQ(guide.starts.back(), GateStart(GuideStart{true}));

    // Away and back: a new screen; the old one goes.
    f.model.setRoute(GateRoute::oracle);
    // The old screen is checked only after the events have settled, because a widget may be
    // deleted later than the route change that replaced it.
    test::settle();
    EXPECT_TRUE(guide.widgets.front().isNull());
    EXPECT_EQ(view.screen()->objectName(), QStringLiteral("empty_oracle"));
    f.model.present(GateRoute::guide);
    EXPECT_EQ(guide.builds, 2);
}

TEST(GateView, RoutesWithoutAScreenShowAnEmptyPage) {
    ViewFixture f;
    GateView view(f.model, f.sources(), {}, f.hooks);
    // With no factories registered, every listed route falls back to a page named after it, for
    // example "empty_oracle".
    for (GateRoute route : allGateRoutes) {
        SCOPED_TRACE(gateRouteName(route).toStdString());
        f.model.setRoute(route);
        EXPECT_EQ(view.screen()->objectName(), QStringLiteral("empty_") + gateRouteName(route));
    }
}

struct ControllerFixture : test::GateFixture {
    ScreenLog guide;
    // Declared after guide, whose factory it takes, so it is also destroyed before the log its
    // screens write to. The pointer lets a test destroy the controller while the hub lives on.
    std::unique_ptr<WizardGateController> gate = std::make_unique<WizardGateController>(
        WizardGateController::Services{rig.hub, sources()}, GateScreens{{GateRoute::guide, guide.factory()}});
};

TEST(WizardGateController, OpensOnTheDefaultScreenAndKeepsOneWindowWithItsPlace) {
    ControllerFixture f;
    EXPECT_EQ(f.gate->window(), nullptr) << "made on the first showing";
    EXPECT_FALSE(f.gate->visible());

    f.gate->show();
    ASSERT_NE(f.gate->window(), nullptr);
    EXPECT_TRUE(f.gate->visible());
    EXPECT_EQ(f.gate->gateModel().route(), GateRoute::intro);
    QWidget* window = f.gate->window();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("The Wizard Realm"));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // Qt::Tool shares bits with other window types, so the whole type field is masked out and
    // compared instead of testing for a single flag.
    EXPECT_EQ(window->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(window->minimumSize(), QSize(540, 520));

    // Larger than the 540 by 520 minimum, so the minimum size cannot alter the geometry that is
    // compared later.
    window->setGeometry(QRect(QPoint(40, 50), QSize(600, 560)));
    f.gate->close();
    EXPECT_FALSE(f.gate->visible());
    EXPECT_EQ(f.gate->gateModel().route(), GateRoute::intro) << "closing keeps the route";

    f.startCampaign();
    f.gate->show(GateRoute::oracle);
    EXPECT_EQ(f.gate->window(), window);
    EXPECT_EQ(window->geometry(), QRect(QPoint(40, 50), QSize(600, 560)));
    EXPECT_EQ(f.gate->gateModel().route(), GateRoute::oracle);
    f.gate->show();
    EXPECT_EQ(f.gate->gateModel().route(), GateRoute::continueRun) << "no route: the default screen";
}

TEST(WizardGateController, TheOpenNotificationPicksTheScreenAndTheGuideStartsAtTheInterview) {
    struct Case {
        QString page;
        GateRoute route;
    };
    const Case cases[] = {{QStringLiteral("summary"), GateRoute::summary},
                          {QStringLiteral("Summary"), GateRoute::intro},
                          {QStringLiteral("settings"), GateRoute::settings},
                          {QString(), GateRoute::intro}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page.toStdString());
        ControllerFixture f;
        // Starting from the oracle proves that intro in the fallback rows comes from the
        // notification. The page name is matched with its case, so "Summary" falls back just as a
        // null string does.
        f.gate->gateModel().setRoute(GateRoute::oracle);
        f.rig.hub.post(notify::openWizardGate, c.page);
        EXPECT_TRUE(f.gate->visible());
        EXPECT_EQ(f.gate->gateModel().route(), c.route);
    }

    ControllerFixture f;
    // With the flag set, showing the guide starts it at the offer. The notification clears the
    // flag before the screen hears its start again, so the second entry is GuideStart{true}
    // although nothing was rebuilt.
    f.gate->gateModel().setGuideShouldOffer(true);  // the first opening asked for the offer
    f.gate->show(GateRoute::guide);
    EXPECT_EQ(f.guide.starts.back(), GateStart(GuideStart{false}));
    f.rig.hub.post(notify::openWizardGate, QStringLiteral("guide"));
    EXPECT_FALSE(f.gate->gateModel().guideShouldOffer());
    EXPECT_EQ(f.guide.builds, 1) << "the guide on show stays";
    EXPECT_EQ(f.guide.starts.back(), GateStart(GuideStart{true})) << "and moves on to the interview";

    // The post after this has no expectation: the test passes if the destroyed controller is not
    // called.
    f.gate.reset();
    f.rig.hub.post(notify::openWizardGate, QStringLiteral("guide"));  // nobody left to answer
}

TEST(WizardGateController, ScreensFocusThroughTheHookSetAtTheMomentAndCloseHidesTheWindow) {
    test::GateFixture f;
    std::function<void(int)> focus;
    std::function<void()> close;
    GateScreenFactory capture = [&](const GateScreenContext& context, const GateStart&) {
        // Copies the hooks out of the context so that the test can call them later, as a screen
        // would.
        focus = context.focusScene;
        close = context.close;
        return GateScreen{new QLabel, {}};
    };
    WizardGateController gate({f.rig.hub, f.sources()}, {{GateRoute::intro, capture}});
    gate.show(GateRoute::intro);
    ASSERT_TRUE(focus);
    focus(97);  // no hook yet: nothing happens

    std::vector<int> scenes;
    gate.setFocusScene([&scenes](int scene) { scenes.push_back(scene); });
    // This is the copy captured before setFocusScene(), so the hook is looked up at each call. The
    // earlier 97 is dropped, not kept for later, which is why only 110 arrives.
    focus(110);
    EXPECT_EQ(scenes, std::vector<int>{110});
    close();
    EXPECT_FALSE(gate.visible());
}

TEST(WizardGateController, TheGateReopensAtTheTopWithItsHeaderInView) {
    test::GateFixture f;
    GateScreenFactory tall = [](const GateScreenContext&, const GateStart&) {
        auto* page = new QWidget;
        // Taller than the window, so the scroll bar has a range; the check on its maximum guards
        // that precondition.
        page->setMinimumHeight(2000);
        return GateScreen{page, {}};
    };
    WizardGateController gate({f.rig.hub, f.sources()}, {{GateRoute::intro, tall}, {GateRoute::oracle, tall}});
    gate.show(GateRoute::intro);
    auto* view = gate.window()->findChild<GateView*>();
    ASSERT_NE(view, nullptr);
    test::settle();
    QScrollBar* bar = view->scrollArea()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    bar->setValue(bar->maximum());
    gate.close();
    // The route does not change here, so the return to the top must come from the showing itself.
    gate.show(GateRoute::intro);
    EXPECT_EQ(bar->value(), 0) << "reopened on the same screen";
    bar->setValue(bar->maximum());
    gate.show(GateRoute::oracle);
    test::settle();
    EXPECT_EQ(bar->value(), 0) << "another screen";
}

}  // namespace
