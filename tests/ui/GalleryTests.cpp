// The screen registry and the kit's gallery: every state builds, draws at both pixel ratios and
// lists its widgets with their symbols.
#include "support/Printers.h"
#include "support/ScreenRig.h"
#include "support/ServiceRig.h"
#include "ui/ScreenRegistry.h"
#include "ui/Snapshot.h"

#include <QMenu>

#include <gtest/gtest.h>

using nb::ui::ScreenRegistry;

TEST(ScreenRegistry, ListsTheGalleryStates) {
    const QStringList names = ScreenRegistry::instance().names();
    // Only these names must be present; further screens or states may be registered without
    // breaking the test. A name is the screen, an @ and the state.
    for (const char* state : {"kit@cards", "kit@controls", "kit@popovers", "kit@sheet", "kit@symbols"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(state))) << state;
}

TEST(ScreenRegistry, EveryGalleryStateDrawsAtBothPixelRatios) {
    nb::test::ServiceRig rig;
    // The rig supplies the clock, defaults and other services the screens are built with. The size
    // is reused below for showing the widget and for checking the image.
    nb::ui::ShotContext context{*rig.defaults, rig.clock, rig.dates, rig.hub, rig.queue, QSize(720, 520)};
    const nb::ui::ScreenEntry* kit = ScreenRegistry::instance().find(QStringLiteral("kit"));
    // Fatal, because the loop below reads through this pointer.
    ASSERT_NE(kit, nullptr);
    for (const QString& state : kit->states) {
        nb::ui::Shot shot = kit->build(state, context);
        ASSERT_NE(shot.widget, nullptr) << state.toStdString();
        nb::test::showAt(*shot.widget, context.size);
        for (double dpr : {1.0, 2.0}) {
            const QImage image = nb::test::snapshot(*shot.widget, dpr);
            // The image is measured in device pixels: 720x520 at ratio 1 and 1440x1040 at ratio 2.
            EXPECT_EQ(image.size(), context.size * dpr) << state.toStdString();
            // The dark page, not an empty image.
            EXPECT_EQ(nb::test::pixelAt(image, QPoint(2, 2)).alpha(), 255) << state.toStdString();
        }
        EXPECT_FALSE(nb::test::treeOf(*shot.widget).isEmpty());
    }
}

TEST(WidgetTree, NamesClassTextSymbolAndGeometry) {
    nb::test::ServiceRig rig;
    nb::ui::ShotContext context{*rig.defaults, rig.clock, rig.dates, rig.hub, rig.queue, QSize(720, 520)};
    nb::ui::Shot shot = ScreenRegistry::instance().find(QStringLiteral("kit"))->build(QStringLiteral("cards"), context);
    nb::test::showAt(*shot.widget, context.size);
    const QString tree = nb::test::treeOf(*shot.widget);
    // The line break in the expected text ends the root's line right after its geometry, so a
    // plain QWidget must list neither text nor symbol.
    EXPECT_TRUE(tree.startsWith(QStringLiteral("QWidget @0,0 720x520\n"))) << tree.toStdString();
    // The parts come in a fixed order: class, quoted text, symbol, then geometry. The match stops
    // at the @, so moving a card in the layout does not break it.
    EXPECT_TRUE(tree.contains(QStringLiteral("nb::ui::GoldCheck \"Bound to a checklist\" symbol=checkmark.square.fill @")))
        << tree.toStdString();
    EXPECT_TRUE(tree.contains(QStringLiteral("nb::ui::SymbolView symbol=chevron.right @"))) << tree.toStdString();
    EXPECT_TRUE(tree.contains(QStringLiteral("nb::ui::FramedField \"Name your quest\" @"))) << "a field shows its placeholder";
    EXPECT_TRUE(tree.contains(QStringLiteral("the <b>dozing</b> badger"))) << "plain text, shown as written";
}

TEST(WidgetTree, ListsAMenusRowsAsTheyAreShown) {
    QMenu menu;
    // A single & marks the shortcut letter and is not shown, so the tree must say "Open".
    QAction* open = menu.addAction(QStringLiteral("&Open"));
    open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    menu.addSeparator();
    // A doubled && stands for one real ampersand, listed as "Rest & return".
    QAction* pause = menu.addAction(QStringLiteral("Rest && return"));
    pause->setCheckable(true);
    // Has to follow setCheckable(true), since an action that is not checkable ignores being
    // checked.
    pause->setChecked(true);
    menu.addAction(QStringLiteral("Hidden"))->setVisible(false);
    nb::test::showAt(menu, menu.sizeHint());
    // Skipping empty parts keeps a final line break from counting as one more line.
    const QStringList lines = nb::test::treeOf(menu).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The menu itself, two actions and the separator make four; the invisible action gets no line.
    // Fatal, because the checks below index up to lines[3].
    ASSERT_EQ(lines.size(), 4) << nb::test::treeOf(menu).toStdString();
    // Rows are indented by two spaces under the menu and start at x = 0. Their y is left open, as
    // it depends on the style.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("  action \"Open\" shortcut=Ctrl+O @0,"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("  separator @"))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("  action \"Rest & return\" checked @"))) << lines[3].toStdString();
}
