// The edge control tab: its stored switch, its geometry and hit rules, widening and narrowing on
// hover, and the controller rebuilding the tabs when the switch or the screens change.
#include "app/AppFakes.h"
#include "app/controller/EdgeTabModel.h"
#include "platform/StoredRecord.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

using edgeTab::Button;

TEST(EdgeTabSwitch, OnUnlessAStoredFalseSaysOff) {
    struct Case {
        std::optional<DefaultsValue> stored;
        bool enabled;
    };
    // Only a stored Boolean false turns the tab off. An absent value and values of another type,
    // even 0, count as on.
    const Case cases[] = {
        {std::nullopt, true}, {DefaultsValue(true), true}, {DefaultsValue(false), false},
        {DefaultsValue(0), true},  // not a Boolean: on
        {DefaultsValue("no"), true},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, so that neither the toggled value nor one kept aside
        // carries over.
        auto defaults = Defaults::inMemory();
        if (c.stored) defaults->set(edgeTab::enabledKey, *c.stored);
        EXPECT_EQ(edgeTab::enabled(*defaults), c.enabled);
        // Toggling stores the negation as a Boolean.
        EXPECT_EQ(edgeTab::toggle(*defaults), !c.enabled);
        EXPECT_EQ(defaults->value(edgeTab::enabledKey), DefaultsValue(!c.enabled));
        // What was not a Boolean is kept aside before the toggle replaces it.
        const bool aside = c.stored && !c.stored->asBool();
        EXPECT_EQ(defaults->value(stored::corruptKey(edgeTab::enabledKey)), aside ? c.stored : std::nullopt);
    }
}

TEST(EdgeTabGeometry, CentredOnEachScreensRightEdge) {
    // x is 1920 − 6 = 1914 and y is (1080 − 168) / 2 = 456.
    EXPECT_EQ(edgeTab::frameOn({0, 0, 1920, 1080}, false), QRect(1914, 456, 6, 168));
    EXPECT_EQ(edgeTab::frameOn({0, 0, 1920, 1080}, true), QRect(1866, 456, 54, 168));
    // The screen's own origin counts: x is 1920 + 1280 − 6 = 3194 and y is 100 + (1024 − 168) / 2
    // = 528.
    EXPECT_EQ(edgeTab::frameOn({1920, 100, 1280, 1024}, false), QRect(3194, 528, 6, 168));
}

TEST(EdgeTabGeometry, ButtonsAnswerFourPointsOutsideTheirRectangles) {
    const double w = edgeTab::wideWidth;
    // Centred across the wide tab: 14 + 26 + 14 = 54. The smaller close button leaves 19.5 on each
    // side.
    EXPECT_EQ(edgeTab::buttonRect(Button::menu, w), QRectF(14, 14, 26, 26));
    const QRectF close = edgeTab::buttonRect(Button::close, w);
    EXPECT_EQ(close, QRectF(19.5, 57, 15, 15));
    EXPECT_EQ(edgeTab::buttonAt(close.center(), w), Button::close);
    // Three points outside still hits and five misses, on either side of the four-point margin.
    EXPECT_EQ(edgeTab::buttonAt({close.center().x(), close.top() - 3}, w), Button::close);
    EXPECT_EQ(edgeTab::buttonAt({close.right() + 3, close.center().y()}, w), Button::close);
    EXPECT_EQ(edgeTab::buttonAt({close.center().x(), close.top() - 5}, w), std::nullopt);
    EXPECT_EQ(edgeTab::buttonAt(edgeTab::buttonRect(Button::minimize, w).center(), w), Button::minimize);
    EXPECT_EQ(edgeTab::buttonAt(edgeTab::buttonRect(Button::zoom, w).center(), w), Button::zoom);
    // In the middle across but near the lower end of the 168-point height, where there is no
    // button.
    EXPECT_EQ(edgeTab::buttonAt({27, 160}, w), std::nullopt);
}

// Records every signal of the model in order, so a test sees repeated or missing signals as well
// as the final state. The queue is declared first because the model is built on it.
struct TabRig {
    VirtualMainQueue queue;
    EdgeTabModel model{queue};
    std::vector<bool> widths;
    std::vector<Button> presses;
    TabRig() {
        QObject::connect(&model, &EdgeTabModel::expandedChanged, [this](bool e) { widths.push_back(e); });
        QObject::connect(&model, &EdgeTabModel::pressed, [this](Button b) { presses.push_back(b); });
    }
};

TEST(EdgeTabModel, WidensOnHoverAndNarrowsAfterThePointerLeft) {
    TabRig rig;
    const QPointF close = edgeTab::buttonRect(Button::close, edgeTab::wideWidth).center();
    rig.model.released(close);  // collapsed: a click where a button would be does nothing
    EXPECT_TRUE(rig.presses.empty());

    rig.model.pointerEntered();
    // Entering again while already wide must not send a second signal.
    rig.model.pointerEntered();
    EXPECT_EQ(rig.widths, std::vector<bool>{true});
    EXPECT_EQ(rig.model.width(), edgeTab::wideWidth);
    rig.model.pointerMoved(close);
    EXPECT_EQ(rig.model.hovered(), Button::close);

    rig.model.pointerExited();
    // The highlight goes at once, while the narrowing waits.
    EXPECT_EQ(rig.model.hovered(), std::nullopt);
    rig.queue.advance(0.3);
    rig.model.pointerEntered();  // back in time: stays open
    // Well past the delay, so the narrowing that was pending must have been dropped on re-entry,
    // not just postponed.
    rig.queue.advance(1);
    EXPECT_TRUE(rig.model.expanded());
    rig.model.pointerExited();
    // Still wide 0.34 s after leaving and narrow at 0.36 s, which puts the delay between the two.
    rig.queue.advance(0.34);
    EXPECT_TRUE(rig.model.expanded());
    rig.queue.advance(0.02);
    EXPECT_FALSE(rig.model.expanded());
    // Just two signals: coming back in time caused none.
    EXPECT_EQ(rig.widths, (std::vector<bool>{true, false}));
}

TEST(EdgeTabModel, AReleaseActsOnTheButtonUnderIt) {
    TabRig rig;
    rig.model.pointerEntered();
    // No pointerMoved comes first, so the position of the release itself picks the button, not an
    // earlier hover.
    for (Button b : {Button::menu, Button::close, Button::minimize, Button::zoom})
        rig.model.released(edgeTab::buttonRect(b, edgeTab::wideWidth).center());
    // This point lies on no button and must add nothing to the presses.
    rig.model.released({27, 160});
    EXPECT_EQ(rig.presses, (std::vector<Button>{Button::menu, Button::close, Button::minimize, Button::zoom}));
}

// Keeps the argument of each rebuild, so the list shows both how often the tabs were built and
// with which switch.
class FakeEdge : public EdgeControls {
public:
    void rebuild(bool enabled) override { builds.push_back(enabled); }
    std::vector<bool> builds;
};

TEST(EdgeTabController, BuiltAtLaunchAndRebuiltOnSwitchAndScreens) {
    test::ControllerRig rig;
    FakeEdge edge;
    AppController::Neighbours n;
    n.edge = &edge;
    auto c = rig.make(n);
    c->launch();
    EXPECT_EQ(edge.builds, std::vector<bool>{true});
    EXPECT_TRUE(rig.status.checked("edgeControls"));

    // One menu click must store the switch, clear the tick and rebuild the tabs.
    rig.status.trigger("edgeControls");
    EXPECT_EQ(rig.defaults->value(edgeTab::enabledKey), DefaultsValue(false));
    EXPECT_FALSE(rig.status.checked("edgeControls"));
    EXPECT_EQ(edge.builds, (std::vector<bool>{true, false}));

    // A screen change rebuilds even while the tab is off, and must pass on the current switch
    // instead of turning it on.
    rig.events.screens();
    EXPECT_EQ(edge.builds, (std::vector<bool>{true, false, false}));
    // A second controller on the same stored defaults stands in for a restart. It shares the fake
    // with the first, so only the last build is looked at.
    auto restarted = rig.make(n);
    restarted->launch();
    EXPECT_EQ(edge.builds.back(), false);  // the switch is stored
}

}  // namespace
}  // namespace nb
