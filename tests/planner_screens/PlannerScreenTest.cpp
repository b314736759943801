// The planner screen as the user drives it offscreen: Ctrl+1…Ctrl+4, popovers that close when
// their tab goes to the back, brain dump lines typed while the store saves every keystroke, and
// the keystone card's button pressed twice.

#include "planner_screens/PlannerScreensRig.h"

#include "planner_screens/views/BrainDumpTab.h"
#include "planner_screens/views/CalendarTabView.h"
#include "planner_screens/views/KeystoneHabitCard.h"
#include "planner_screens/views/MonthGridView.h"
#include "planner_screens/views/PlannerScreen.h"
#include "planner_screens/views/ScheduleSuggestCard.h"
#include "support/ScreenRig.h"
#include "ui/Controls.h"
#include "ui/InputRules.h"
#include "ui/Popover.h"
#include "ui/Surfaces.h"
#include "ui/Symbols.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace nb::test {
namespace {

// The Calendar tab on the rig's stores.
PlannerScreen::CalendarTabMaker calendarTab(PlannerScreensRig& rig) {
    // The maker captures the rig by reference and may run after this function has returned, so the
    // rig must outlive any screen that was given it.
    return [&rig](const CalendarTabCards& cards) {
        return makeCalendarTab(rig.planner, rig.habits, rig.clock, rig.dates, nullptr, cards);
    };
}

// The rig is declared before the screen, so the screen is destroyed first, while the stores it
// refers to still exist. The tests steer through the stores as well as through the widgets, and
// both work on the same rig.
struct ScreenFixture : ::testing::Test {
    PlannerScreensRig rig;
    int pins = 0;
    std::unique_ptr<PlannerScreen> screen;

    // Each call builds a fresh screen on the same rig, so the stores keep what earlier calls left
    // in them. The window is activated before settling because focus and window shortcuts need an
    // active window.
    PlannerScreen& open(QSize size = {1000, 700}) {
        screen = std::make_unique<PlannerScreen>(rig.stores(), [this] { ++pins; }, calendarTab(rig));
        showAt(*screen, size);
        screen->activateWindow();
        settle();
        return *screen;
    }
    // The tab is read from the store and counts from zero, so Ctrl+3 is expected to give 2.
    int tab() const { return rig.planner.uiTab(); }
    // Searches all descendants, including those of hidden tabs, and returns the first chip whose
    // title matches exactly, or null. Callers check the result before using it.
    ui::Chip* chip(const QString& title) const {
        for (ui::Chip* c : screen->findChildren<ui::Chip*>())
            if (c->title() == title) return c;
        return nullptr;
    }
    // Needs open() first: until then there is no screen to ask.
    BrainDumpTab& dump() const { return *screen->brainDump(); }
};

TEST_F(ScreenFixture, CtrlDigitsBringTheTabsToTheFront) {
    open();
    const QWidget* shownBefore = screen->tab(PlannerTab::BrainDump);
    // The order makes every press a real change of tab and ends on 1, so the brain dump has gone
    // to the back and returned by the time its pointer is compared.
    for (int digit : {3, 2, 4, 1}) {
        // The key goes to the window and not to a chosen widget, so it takes the same way as one
        // from the keyboard. For digit 3 this is Key_0 + 3, which is Key_3, and the expected tab
        // is 2.
        QTest::keyClick(screen->windowHandle(), Qt::Key(Qt::Key_0 + digit), Qt::ControlModifier);
        settle();
        EXPECT_EQ(tab(), digit - 1);
        EXPECT_TRUE(screen->tab(PlannerTab(digit - 1))->isVisible());
    }
    EXPECT_EQ(screen->tab(PlannerTab::BrainDump), shownBefore);  // the same tab, kept alive
}

TEST_F(ScreenFixture, CtrlDigitsWorkWhileTheFocusIsOutsideTheScreen) {
    QWidget window;  // the studio: its bar beside the planner screen
    auto* bar = new QLineEdit(&window);
    // This local hides the fixture's own screen, which stays null here, so chip() and dump()
    // cannot be used in this test; tab() can, as it asks the store. The parent window owns the
    // screen and the bar.
    auto* screen = new PlannerScreen(rig.stores(), {}, calendarTab(rig), &window);
    screen->move(0, 40);
    showAt(window, {1000, 740});
    window.activateWindow();
    bar->setFocus();
    settle();
    // Ending on 1 leaves the store at tab 0. The later Ctrl+2 would turn that into 1, so a 0 at
    // the end proves the key was ignored.
    for (int digit : {3, 1}) {
        QTest::keyClick(window.windowHandle(), Qt::Key(Qt::Key_0 + digit), Qt::ControlModifier);
        settle();
        EXPECT_EQ(tab(), digit - 1);
    }
    // The focus is put in the bar before hiding, so it sits in a widget that stays visible and the
    // window still has somewhere to deliver the key.
    bar->setFocus();
    screen->hide();  // another studio screen in front: the digits are not the planner's
    QTest::keyClick(window.windowHandle(), Qt::Key_2, Qt::ControlModifier);
    settle();
    EXPECT_EQ(tab(), 0);
}

TEST_F(ScreenFixture, ATabsPopoverClosesWhenItGoesToTheBack) {
    open();
    const QUuid id = rig.planner.addItem(DumpHorizon::Week, QStringLiteral("water plants"));
    settle();
    // The popover is opened through the model, which shows that the view follows the model's state
    // without any click.
    dump().model().openSchedule(id);
    settle();
    // Fatal, because the checks for a closed popover below would prove nothing had it never
    // opened.
    ASSERT_TRUE(dump().schedulePopover()->isOpen());

    QTest::keyClick(screen->windowHandle(), Qt::Key_2, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(dump().schedulePopover()->isOpen());
    // The model must forget the item as well. Closing just the view would leave a state that still
    // asks for the popover when the tab returns.
    EXPECT_FALSE(dump().model().state().current().schedulingItem.has_value());

    QTest::keyClick(screen->windowHandle(), Qt::Key_1, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(dump().schedulePopover()->isOpen());  // not reopened by coming back
}

TEST_F(ScreenFixture, ScheduleSuggestShowsTheCardOnTheCalendarTab) {
    open();
    rig.planner.addItem(DumpHorizon::Week, QStringLiteral("call the bank"));
    auto* button = screen->findChild<ui::Chip*>();
    for (ui::Chip* chip : screen->findChildren<ui::Chip*>())
        if (chip->title() == QStringLiteral("Schedule Suggest")) button = chip;
    click(button);
    settle();
    // Index 3 is the Calendar tab, so pressing the button also has to bring that tab to the front.
    EXPECT_EQ(tab(), 3);
    EXPECT_TRUE(screen->scheduleCard()->isVisible());
    // In the month column, between the access banner and the month header.
    auto* calendar = qobject_cast<CalendarTabView*>(screen->tab(PlannerTab::Calendar));
    ASSERT_NE(calendar, nullptr);
    // The parent is checked before the heights because y() is measured within a widget's parent,
    // and the comparison needs a common origin.
    EXPECT_EQ(screen->scheduleCard()->parentWidget(), calendar->monthColumn());
    EXPECT_LT(screen->scheduleCard()->y(), calendar->monthColumn()->cells().front()->y());
}

TEST_F(ScreenFixture, PinToWallpaperRunsTheShellsStep) {
    open();
    for (ui::Chip* chip : screen->findChildren<ui::Chip*>())
        if (chip->title() == QStringLiteral("Pin to Wallpaper\u2026")) click(chip);
    // The counter belongs to the callback that open() hands to the screen, so 1 means one click
    // ran the step exactly once.
    EXPECT_EQ(pins, 1);
}

// The studio window's smallest size and a few between: every control of the toolbar stands whole,
// apart from the others, and the tab control gives every tab its titles' width; the month grid
// keeps all seven weekdays whole, scrolling where the window is narrower than grid and day panel.
TEST_F(ScreenFixture, EveryWindowSizeShowsEveryControlWhole) {
    for (QSize size : {QSize(560, 400), QSize(700, 500), QSize(819, 600), QSize(1000, 700)}) {
        SCOPED_TRACE(size.width());
        // Replaces the screen of the previous round, so each size is a first layout and not a
        // resize of an older one.
        open(size);
        // The tab is changed in the store and the screen has to follow, which makes the calendar
        // visible before its grid is measured.
        rig.planner.setUiTab(3);
        settle();
        std::vector<QWidget*> controls;
        auto* picker = screen->findChild<ui::SegmentedPicker*>();
        ASSERT_NE(picker, nullptr);
        // The picker is held to its full size hint, while the other controls below need no more
        // than their minimum.
        EXPECT_GE(picker->width(), picker->sizeHint().width()) << "every tab's title whole";
        controls.push_back(picker);
        for (const QString& title : {QStringLiteral("Schedule Suggest"), QStringLiteral("Note Suggest")})
            controls.push_back(chip(title));
        // A control that is not found enters the list as null and fails the check in the loop
        // below, so nothing is skipped silently.
        controls.push_back(screen->findChild<ui::Switch*>());
        // The shortcut hint joins the list just when it is visible, so a width at which it is
        // hidden passes too.
        for (QLabel* label : screen->findChildren<QLabel*>())
            if (label->text() == QStringLiteral("Ctrl+1\u2013Ctrl+4") && label->isVisible()) controls.push_back(label);
        std::vector<QRect> frames;
        // Each control is compared with the frames gathered before it, so every pair is tested
        // once: five controls give 0 + 1 + 2 + 3 + 4 = 10 comparisons.
        for (QWidget* c : controls) {
            ASSERT_NE(c, nullptr);
            ASSERT_TRUE(c->isVisible());
            EXPECT_GE(c->width(), c->minimumSizeHint().width()) << c->metaObject()->className();
            // The controls may have different parents, so their frames are mapped into the
            // screen's coordinates before they are compared.
            const QRect frame(c->mapTo(screen.get(), QPoint()), c->size());
            EXPECT_TRUE(screen->rect().contains(frame)) << c->metaObject()->className();
            for (const QRect& other : frames) EXPECT_FALSE(frame.intersects(other)) << c->metaObject()->className();
            frames.push_back(frame);
        }

        auto* calendar = qobject_cast<CalendarTabView*>(screen->tab(PlannerTab::Calendar));
        ASSERT_NE(calendar, nullptr);
        MonthGridView* month = calendar->monthColumn();
        EXPECT_GE(month->width(), month->minimumSizeHint().width());
        const std::vector<MonthDayCell*>& cells = month->cells();
        // Fatal, because the first seven cells are indexed next. They are the grid's first row,
        // one cell for each weekday.
        ASSERT_GE(cells.size(), 7u);
        for (std::size_t i = 0; i < 7; ++i) EXPECT_GT(cells[i]->width(), 20) << "weekday " << i;
        // QRect::right() is left + width − 1, so a cell that ends flush with the column gives the
        // column's width less one.
        EXPECT_LE(cells[6]->geometry().right(), month->width()) << "Saturday inside the column";
    }
}

TEST_F(ScreenFixture, PinToWallpapersHelpHangsFromTheButtonsTopEdge) {
    open();
    ui::Chip* pin = chip(QStringLiteral("Pin to Wallpaper\u2026"));
    ASSERT_NE(pin, nullptr);
    // The hover is played by sending the enter event straight to the chip, so no pointer has to
    // move in an offscreen run.
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(pin, &enter);
    settle();
    ui::HoverPopover* help = nullptr;
    for (ui::HoverPopover* p : pin->findChildren<ui::HoverPopover*>()) help = p;
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->isVisible());
    // The help's geometry is taken in global coordinates, so the button is mapped there too. Y
    // grows downwards, so a bottom no greater than the button's top means the help lies above it.
    const QRect button(pin->mapToGlobal(QPoint()), pin->size());
    EXPECT_LE(help->geometry().bottom(), button.top()) << "above the button";
    EXPECT_GE(help->geometry().top(), screen->mapToGlobal(QPoint()).y()) << "inside the window";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(pin, &leave);
    // Checked without settling: leaving the button hides the help at once.
    EXPECT_FALSE(help->isVisible());
}

TEST_F(ScreenFixture, TheFirstShowingAsksForTheCalendarOnce) {
    // This rig stores no access grant, unlike the fixture's own, so the first screen has a reason
    // to ask.
    PlannerScreensRig unasked(false);
    PlannerScreen first(unasked.stores(), {}, calendarTab(unasked));
    showAt(first);
    // Pending main-queue work is run before the count is read, so a request that was posted is
    // counted as well.
    unasked.queue.runPending();
    EXPECT_EQ(unasked.prompt.asked, 1);
    // The prompt grants by default, and its answer has to reach the planner store.
    EXPECT_TRUE(unasked.planner.calendarAuthorized());
    PlannerScreen second(unasked.stores(), {}, calendarTab(unasked));
    showAt(second);
    unasked.queue.runPending();
    // The count covers both screens, so it stays at 1 when the second one, on the same stores,
    // does not ask again.
    EXPECT_EQ(unasked.prompt.asked, 1);
}

TEST_F(ScreenFixture, ATypedLineKeepsItsFieldWhileTheStoreSaves) {
    open();
    const QUuid id = rig.planner.addItem(DumpHorizon::Month, QString());
    const QUuid other = rig.planner.addItem(DumpHorizon::Month, QStringLiteral("other"));
    settle();
    // The row and its field are kept as pointers, so the checks below can tell an updated row from
    // one that was rebuilt.
    DumpLineView* row = dump().lineView(id);
    ASSERT_NE(row, nullptr);
    QLineEdit* field = row->field();
    field->setFocus();
    typeText(field, QStringLiteral("ship the demo"));
    // Position 4 is right after "ship", so the next character gives "ship! the demo" with the
    // cursor at 5. Had a save written the text back with setText, the cursor would have jumped to
    // the end and given "ship the demo!".
    field->setCursorPosition(4);
    rig.planner.setText(other, QStringLiteral("other, edited"));  // another row changes meanwhile
    typeText(field, QStringLiteral("!"));
    settle();
    EXPECT_EQ(dump().lineView(id), row);
    EXPECT_EQ(row->field(), field);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(field->cursorPosition(), 5);
    EXPECT_EQ(rig.planner.items(DumpHorizon::Month)[0].text, QStringLiteral("ship! the demo"));
    // The other row does take its new text from the store, so the typed field was not kept merely
    // because updates had stopped.
    EXPECT_EQ(dump().lineView(other)->field()->text(), QStringLiteral("other, edited"));
}

TEST_F(ScreenFixture, ReturnAddsALineAtTheEndOfTheHorizonAndMovesThere) {
    open();
    const QUuid first = rig.planner.addItem(DumpHorizon::Month, QStringLiteral("first"));
    // A second line is needed to tell the end of the horizon from the place after the current
    // line: the new one must get index 2, not 1.
    rig.planner.addItem(DumpHorizon::Month, QStringLiteral("second"));
    settle();
    QLineEdit* field = dump().lineView(first)->field();
    field->setFocus();
    pressKey(field, Qt::Key_Return);
    // Work posted by the key press is run before settling, so the new row exists and has had its
    // chance to take the focus.
    rig.queue.runPending();
    settle();
    const std::vector<DumpItem> month = rig.planner.items(DumpHorizon::Month);
    ASSERT_EQ(month.size(), 3u);
    EXPECT_TRUE(month[2].text.isEmpty());
    EXPECT_TRUE(dump().lineView(month[2].id)->field()->hasFocus());
}

TEST_F(ScreenFixture, AddHabitPressedTwiceAddsOneHabit) {
    open();
    KeystoneHabitCard* card = screen->findChild<KeystoneHabitCard*>();
    ASSERT_NE(card, nullptr);
    auto* field = card->findChild<QLineEdit*>();
    typeText(field, QStringLiteral("stretch"));
    ui::Chip* add = nullptr;
    for (ui::Chip* chip : card->findChildren<ui::Chip*>())
        if (chip->title() == QStringLiteral("Add Habit")) add = chip;
    ASSERT_NE(add, nullptr);
    // Two clicks and a Return follow one another without settling, so the later ones arrive before
    // any deferred update of the card could stop them.
    click(add);
    click(add);
    pressKey(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(rig.habits.habits().size(), 1u);
}

TEST_F(ScreenFixture, ThePinShowsTheLineWentOntoTheWallpaper) {
    // The line exists before the screen does, so its row comes from what the store already holds.
    const QUuid id = rig.planner.addItem(DumpHorizon::Week, QStringLiteral("pay rent"));
    open();
    auto* pin = dump().lineView(id)->findChild<ui::Chip*>(QStringLiteral("pin"));
    ASSERT_NE(pin, nullptr);
    EXPECT_EQ(pin->property(ui::symbolProperty).toString(), QStringLiteral("pin"));
    click(pin);
    // Pinning makes a note in the root's note store, and the symbol changes in the same call, so
    // nothing is settled here.
    EXPECT_EQ(rig.root.notes.notes().size(), 1u);
    EXPECT_EQ(pin->property(ui::symbolProperty).toString(), QStringLiteral("pin.fill"));
    EXPECT_EQ(pin->accessibleName(), QStringLiteral("Pinned to your wallpaper"));
    // The queue's time is virtual, so the whole period passes at once and the symbol goes back
    // without a real wait.
    rig.queue.advance(BrainDumpModel::pinnedSeconds);
    EXPECT_EQ(pin->property(ui::symbolProperty).toString(), QStringLiteral("pin"));
}

TEST_F(ScreenFixture, AddingAKeystoneHabitKeepsTheKeyboardOffTheOtherCard) {
    ui::installInputRules();  // as the program runs
    open();
    const QList<KeystoneHabitCard*> cards = screen->findChildren<KeystoneHabitCard*>();
    ASSERT_EQ(cards.size(), 2);
    auto* field = cards[0]->findChild<QLineEdit*>();
    auto* other = cards[1]->findChild<QLineEdit*>();
    // The other card gets text so that stray focus leaves a trace: a line edit that is given the
    // focus by Tab selects its text, and the next key would then replace it.
    typeText(other, QStringLiteral("doomscrolling"));
    // The mouse reason gives the focus as a click does, without selecting the field's text.
    field->setFocus(Qt::MouseFocusReason);
    typeText(field, QStringLiteral("stretch"));
    ASSERT_TRUE(field->hasFocus());

    pressKey(field, Qt::Key_Return);  // the entry row gives way to the confirmation
    settle();
    EXPECT_EQ(rig.habits.habits().size(), 1u);
    EXPECT_FALSE(other->hasFocus());
    EXPECT_FALSE(other->hasSelectedText());
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus && (focus == cards[0] || cards[0]->isAncestorOf(focus))) << "the keyboard stays on its card";
    // The key goes to whichever widget now has the focus, and the other card's text must come
    // through unchanged.
    typeText(focus, QStringLiteral("x"));
    EXPECT_EQ(other->text(), QStringLiteral("doomscrolling"));
}

}  // namespace
}  // namespace nb::test
