// The settings screen as drawn, driven by the user's clicks offscreen: each edit writes the store
// once, the store's values never echo back as writes, and the poll lives with the shown widget.
#include "studio/SettingsRig.h"
#include "studio/views/SettingsView.h"
#include "support/ScreenRig.h"
#include "ui/Controls.h"
#include "ui/Popover.h"
#include "ui/Surfaces.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

using nb::test::click;
using nb::test::SettingsRig;

// Tests set the store first if they need a certain start, then call show(), and from there click
// widgets and count the store's posts. The view is declared after the rig it refers to, so it is
// destroyed before it.
class SettingsViewTest : public ::testing::Test {
protected:
    SettingsRig rig;
    std::unique_ptr<nb::SettingsView> view;

    // The trust answer is set before the view exists, because the view may ask as soon as it is
    // built. Clearing the posts at the end makes saves() count only what the test does afterwards.
    nb::SettingsView& show(bool trusted = true) {
        rig.trust.answer = trusted;
        view = std::make_unique<nb::SettingsView>(rig.store.sceneSettings, rig.store.modes, rig.router, rig.trust, rig.services.hub,
                                                  rig.services.queue, rig.openQuickKeys);
        nb::test::showAt(*view, {720, 1100});
        rig.posts.clear();
        return *view;
    }
    // A missing widget is recorded as a failure and null returned; the test itself runs on.
    template <class W>
    W* find(const char* name) {
        W* widget = view->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    bool shown(const char* name) { return find<QWidget>(name)->isVisible(); }
};

// Setting a check box from code also emits its toggled signal, so a view that wrote on each toggle
// would answer the store's change with a write of its own. The count would then be 2 and not 1.
TEST_F(SettingsViewTest, TheNetworkSwitchWritesOnceOnAClickAndNeverEchoes) {
    show();
    auto* network = find<QCheckBox>("lightNetwork");
    click(network);
    EXPECT_TRUE(rig.store.sceneSettings.lightNetworkEnabled());
    EXPECT_EQ(rig.saves(), 1);

    rig.posts.clear();
    rig.store.sceneSettings.setLightNetworkEnabled(false);  // from elsewhere: the box follows without writing
    EXPECT_FALSE(network->isChecked());
    EXPECT_EQ(rig.saves(), 1) << "only the store's own save";
}

// The slider's range ends at 2, so a stored 3.5 is drawn as 2. If showing it counted as an edit,
// opening the screen would overwrite the user's value; only a real click may replace it.
TEST_F(SettingsViewTest, AnOutOfRangeDepthIsShownClampedAndNeverWrittenBack) {
    rig.store.sceneSettings.setAudioReactEnabled(true);
    rig.store.sceneSettings.setAudioReactDepth(3.5);
    show();
    auto* depth = find<nb::ui::Slider>("depth");
    EXPECT_DOUBLE_EQ(depth->value(), 2.0);
    rig.store.sceneSettings.setAudioReactEnabled(true);  // any change redraws the screen
    EXPECT_DOUBLE_EQ(rig.store.sceneSettings.audioReactDepth(), 3.5);
    // Looks at the raw stored value too, in case the settings object and the defaults disagree.
    EXPECT_EQ(rig.services.defaults->value(nb::CustomizationWriter::audioReactDepthKey), nb::DefaultsValue(3.5));

    rig.posts.clear();
    // A click at the far left picks the low end of the range, 0.2.
    click(depth, QPoint(0, depth->height() / 2));
    EXPECT_EQ(rig.saves(), 1);
    EXPECT_DOUBLE_EQ(rig.store.sceneSettings.audioReactDepth(), 0.2);
}

TEST_F(SettingsViewTest, TheDepthRowGoesWithTheSwitch) {
    rig.store.sceneSettings.setAudioReactEnabled(true);
    show();
    EXPECT_TRUE(shown("depthRow"));
    click(find<QCheckBox>("audioReact"));
    EXPECT_FALSE(rig.store.sceneSettings.audioReactEnabled());
    EXPECT_FALSE(shown("depthRow"));
    // Hiding the row must not write a depth: the switch accounts for the single save.
    EXPECT_EQ(rig.saves(), 1);
}

TEST_F(SettingsViewTest, TheDesignPickerWritesTheDesignNumber) {
    rig.store.sceneSettings.setLightNetworkDesign(9);
    show();
    auto* design = find<nb::ui::SegmentedPicker>("design");
    // Segments count from 0 and designs from 1, so design 9 becomes value 8, which the picker
    // holds without having such a segment.
    EXPECT_EQ(design->value(), 8) << "no segment for design 9";
    EXPECT_EQ(rig.store.sceneSettings.lightNetworkDesign(), 9) << "shown, not written";
    EXPECT_EQ(rig.saves(), 0);

    const int segment = design->width() / design->count();
    // Aims at the middle of the third segment: two whole widths and a half. Index 2 is written as
    // design 3.
    click(design, QPoint(segment * 2 + segment / 2, design->height() / 2));
    EXPECT_EQ(rig.store.sceneSettings.lightNetworkDesign(), 3);
    EXPECT_EQ(rig.saves(), 1);
    EXPECT_TRUE(find<QLabel>("designBlurb")->text().startsWith(QStringLiteral("Mercury-like")));
}

// Editing notes on the desktop is a passing mode that the store does not save, so clicks on and
// off leave the count at 0. The light node editor differs: it needs the network, so switching it
// on changes a stored setting.
TEST_F(SettingsViewTest, TheNoteEditButtonFlipsItsLabelAndSavesNothing) {
    show();
    auto* button = find<nb::ui::Chip>("noteEditMode");
    EXPECT_EQ(button->title(), QStringLiteral("Move & Edit Notes on Desktop"));
    click(button);
    EXPECT_EQ(button->title(), QStringLiteral("Editing Notes on Desktop…  (click again to stop)"));
    EXPECT_TRUE(button->selected()) << "tinted with the accent while on";
    click(button);
    EXPECT_EQ(button->title(), QStringLiteral("Move & Edit Notes on Desktop"));
    EXPECT_FALSE(button->selected());
    EXPECT_EQ(rig.saves(), 0);

    auto* nodes = find<nb::ui::Chip>("lightNodeEditMode");
    click(nodes);
    EXPECT_EQ(nodes->title(), QStringLiteral("Editing Light Nodes…  (click again to stop)"));
    EXPECT_TRUE(rig.store.sceneSettings.lightNetworkEnabled()) << "the store turns the network on with the editor";
}

// The view has no signal for trust and learns of it by polling, so the card can go only after the
// virtual clock has moved on.
TEST_F(SettingsViewTest, TheAccessibilityCardAsksAndLeavesWhenTrustIsGained) {
    rig.store.sceneSettings.setLightNetworkEnabled(true);
    show(false);
    ASSERT_TRUE(shown("accessibilityCard"));
    click(find<nb::ui::Chip>("grantAccess"));
    EXPECT_EQ(rig.trust.requests, 1);

    rig.trust.answer = true;
    // One second is one poll, which finds the new answer.
    rig.services.queue.advance(1);
    EXPECT_FALSE(shown("accessibilityCard"));
    // Asking and gaining trust together make exactly one post.
    EXPECT_EQ(rig.posts.names(), QStringList{nb::notify::customizationChanged.name});
}

// The poll asks once a second while the view is shown: two seconds add 2 checks. Hidden, it adds
// none in five seconds, and showing it again asks at once, hence the third. After the view is
// destroyed the queue still runs on, and nothing there may call back into it.
TEST_F(SettingsViewTest, ThePollStopsWhenTheViewIsHiddenOrDestroyed) {
    show();
    // Checks made while the view was built and shown are taken as the base, so the test does not
    // depend on their number.
    const int first = rig.trust.checks;
    rig.services.queue.advance(2);
    EXPECT_EQ(rig.trust.checks, first + 2);
    view->hide();
    rig.services.queue.advance(5);
    EXPECT_EQ(rig.trust.checks, first + 2);
    view->show();
    EXPECT_EQ(rig.trust.checks, first + 3);
    view.reset();
    rig.services.queue.advance(5);
    EXPECT_EQ(rig.trust.checks, first + 3);
}

TEST_F(SettingsViewTest, ResetRoutingIsShownOnlyWithHandDrawnLinks) {
    show();
    EXPECT_FALSE(shown("resetRouting"));
    // The button has to appear within the store's call, as nothing is settled before the check.
    rig.store.sceneSettings.setManualNetworkEdges({nb::ManualEdge{QStringLiteral("a"), QStringLiteral("b")}});
    ASSERT_TRUE(shown("resetRouting"));
    // Drops the post from drawing the link, so the count below is that of the reset alone.
    rig.posts.clear();
    click(find<nb::ui::Chip>("resetRouting"));
    EXPECT_TRUE(rig.store.sceneSettings.manualNetworkEdges().empty());
    EXPECT_EQ(rig.saves(), 1);
    EXPECT_FALSE(shown("resetRouting"));
}

// Builds the view itself because show() passes no sheet maker. A plain sheet stands for the notes
// studio, which keeps the test to the presenting: one request makes one sheet, and its closing
// clears the model's flag.
TEST_F(SettingsViewTest, ANotesRequestShowsTheSheetUntilItCloses) {
    int made = 0;
    view = std::make_unique<nb::SettingsView>(rig.store.sceneSettings, rig.store.modes, rig.router, rig.trust, rig.services.hub,
                                              rig.services.queue, rig.openQuickKeys, [&made](QWidget* host) {
                                                  ++made;
                                                  auto* sheet = new nb::ui::Sheet(host, 300);
                                                  // The name by which the lookups below find the
                                                  // sheet.
                                                  sheet->setObjectName(QStringLiteral("notesStudioSheet"));
                                                  return sheet;
                                              });
    nb::test::showAt(*view, {720, 1100});
    EXPECT_EQ(view->findChild<QWidget*>(QStringLiteral("notesStudioSheet")), nullptr);
    rig.router.openNotesStudio();
    EXPECT_TRUE(shown("notesStudioSheet"));
    nb::test::pressKey(find<QWidget>("notesStudioSheet"), Qt::Key_Escape);
    EXPECT_FALSE(view->model().state().current().showNotesStudio);
    EXPECT_EQ(made, 1);
}

// The screen does not open quick keys itself; it calls the function it was given, and the rig
// counts the calls.
TEST_F(SettingsViewTest, QuickKeysOpensThroughTheCallback) {
    show();
    click(find<nb::ui::Chip>("quickKeys"));
    EXPECT_EQ(rig.quickKeysOpened, 1);
}

}  // namespace
