// The Journal tab as the user drives it offscreen: typing a page across midnight, the night
// sections, a new goal that takes the keyboard and keeps it while the store saves, the draft
// popover that forgets its draft when it is closed from outside, and the wind-down block.

#include "planner_screens/PlannerScreensRig.h"

#include "planner_screens/views/JournalTab.h"
#include "support/ScreenRig.h"
#include "ui/Popover.h"
#include "ui/Surfaces.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace nb::test {
namespace {

// Tests of the journal screen in a real widget tree, shown offscreen over the rig's stores and
// hand-set clock. A test calls open() first, since state() and chipTitled() read through the tab
// it builds. Input then goes in by key, click or a direct model call, settle() lets the tab catch
// up, and the checks compare widgets, model state and the journal store. The rig is declared
// before the tab, so the tab is destroyed first, while the stores it was built on still exist.
struct JournalTabFixture : ::testing::Test {
    PlannerScreensRig rig;
    std::unique_ptr<JournalTab> tab;

    // The period is set on the planner before the tab is built, so the tab starts on that page.
    // The window is activated because Qt gives keyboard focus only inside an active window, and
    // several tests check focus.
    JournalTab& open(JournalPeriod period = JournalPeriod::Morning) {
        rig.planner.setUiJournalPeriod(period);
        tab = std::make_unique<JournalTab>(rig.stores());
        showAt(*tab, {900, 800});
        tab->activateWindow();
        settle();
        return *tab;
    }
    const JournalTabState& state() const { return tab->model().state().current(); }
    // Finds hidden chips too, which lets a test hold a chip before it shows. The title must match
    // exactly; null means no such chip exists.
    ui::Chip* chipTitled(const QString& title) const {
        for (ui::Chip* chip : tab->findChildren<ui::Chip*>())
            if (chip->title() == title) return chip;
        return nullptr;
    }
};

TEST_F(JournalTabFixture, TypingAfterMidnightNeverCopiesYesterdaysPage) {
    open(JournalPeriod::Night);
    rig.clock.set(rig.today(23, 58));
    QPlainTextEdit* editor = tab->editor();
    editor->setFocus();
    typeText(editor, QStringLiteral("a long day"));
    // Noon stands for the whole day: text typed at 23:58 is found under it, so a page belongs to a
    // day and not to a moment.
    EXPECT_EQ(rig.journal.text(JournalPeriod::Night, rig.today(12)), QStringLiteral("a long day"));

    // The user leaves the page before midnight and comes back after it.
    editor->clearFocus();
    rig.clock.set(rig.at(2026, 3, 5, 0, 1));
    editor->setFocus();
    settle();
    EXPECT_EQ(editor->toPlainText(), QString());
    // One letter is enough to tell: had the old words stayed in the editor, they would be saved
    // with it under the new day.
    typeText(editor, QStringLiteral("n"));
    EXPECT_EQ(rig.journal.text(JournalPeriod::Night, rig.at(2026, 3, 5, 12)), QStringLiteral("n"));
    EXPECT_EQ(rig.journal.text(JournalPeriod::Night, rig.today(12)), QStringLiteral("a long day"));
}

TEST_F(JournalTabFixture, TheNightSectionsShowOnTheNightPageOnly) {
    open();
    ui::Chip* draft = chipTitled(QStringLiteral("Draft Tomorrow's Tasks from Tonight's Words"));
    ASSERT_NE(draft, nullptr);
    EXPECT_FALSE(draft->isVisible());
    tab->model().setPeriod(JournalPeriod::Night);
    settle();
    EXPECT_TRUE(draft->isVisible());
    EXPECT_FALSE(draft->isEnabled());  // tonight's page is empty
    // Spaces and line breaks count as an empty page, so there is nothing to draft from.
    typeText(tab->editor(), QStringLiteral(" \n "));
    EXPECT_FALSE(draft->isEnabled());
    typeText(tab->editor(), QStringLiteral("- buy milk"));
    EXPECT_TRUE(draft->isEnabled());
    click(draft);
    settle();
    EXPECT_FALSE(draft->isVisible());  // the card of drafts stands in its place
    // Looked up after the click because the title carries the number of drafts; the one task typed
    // above gives "Add 1".
    ui::Chip* confirm = chipTitled(QStringLiteral("Add 1 to Calendar"));
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->isVisible());
}

TEST_F(JournalTabFixture, ANewGoalTakesTheKeyboardAndKeepsItWhileSaving) {
    open(JournalPeriod::Night);
    // Added first, so it is goal 0 and the one under test is goal 1, the index read below.
    const QUuid other = rig.journal.addGoal(GoalHorizon::Short, QStringLiteral("other"));
    settle();
    const QUuid id = tab->model().addGoal(GoalHorizon::Short);
    settle();
    GoalRowView* row = tab->goalRow(id);
    ASSERT_NE(row, nullptr);
    row->field()->setFocus();
    typeText(row->field(), QStringLiteral("run 5k"));
    // A store change lands between two keystrokes. If it rebuilt the rows, the field would lose
    // focus and the "!" would not reach the goal.
    rig.journal.setGoalText(other, QStringLiteral("other, edited"));
    typeText(row->field(), QStringLiteral("!"));
    settle();
    // Compares pointers: the row must be the same widget, not a new one with the same text.
    EXPECT_EQ(tab->goalRow(id), row);
    EXPECT_TRUE(row->field()->hasFocus());
    EXPECT_EQ(rig.journal.goals(GoalHorizon::Short)[1].text, QStringLiteral("run 5k!"));
    EXPECT_EQ(tab->goalRow(other)->field()->text(), QStringLiteral("other, edited"));
}

TEST_F(JournalTabFixture, ThePlusButtonMovesTheKeyboardIntoTheNewGoal) {
    open(JournalPeriod::Night);
    ui::Chip* plus = nullptr;
    for (ui::Chip* chip : tab->findChildren<ui::Chip*>())
        if (chip->accessibleName() == QStringLiteral("Add a goal")) {
            plus = chip;  // the short-term column's comes first
            break;
        }
    ASSERT_NE(plus, nullptr);
    click(plus);
    // Work the click left in the rig's queue has to run before focus is checked.
    rig.queue.runPending();
    settle();
    ASSERT_EQ(rig.journal.goals(GoalHorizon::Short).size(), 1u);
    GoalRowView* row = tab->goalRow(rig.journal.goals(GoalHorizon::Short)[0].id);
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->field()->hasFocus());
}

TEST_F(JournalTabFixture, EscapeClosesTheDraftPopoverAndForgetsItsDraft) {
    open(JournalPeriod::Night);
    tab->model().setText(QStringLiteral("- dentist friday"));
    tab->model().draftTasks();
    settle();
    const QUuid id = state().drafts[0].id;
    click(tab->draftRow(id)->clock());
    settle();
    ASSERT_TRUE(tab->draftPopover()->isOpen());
    EXPECT_EQ(state().editingDraft, id);
    // The key goes to the popover itself and not through the model, so the model has to learn of
    // the closing and clear editingDraft.
    QTest::keyClick(tab->draftPopover(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(tab->draftPopover()->isOpen());
    EXPECT_FALSE(state().editingDraft.has_value());
    // Closing ends the editing but keeps the draft and its date.
    EXPECT_EQ(state().drafts[0].whenLabel, QStringLiteral("Fri \u00B7 all-day"));
}

TEST_F(JournalTabFixture, TheWindDownBlockShowsTheNarrationAndAFailedSave) {
    open(JournalPeriod::Night);
    ui::Chip* create = chipTitled(QStringLiteral("Create Tonight's Wind-Down"));
    ASSERT_NE(create, nullptr);
    EXPECT_TRUE(create->isVisible());
    EXPECT_EQ(chipTitled(QStringLiteral("Open Voice Settings\u2026")), nullptr)
        << "the voice hint has no button that cannot act";
    click(create);
    rig.finishNarration();
    settle();
    EXPECT_FALSE(create->isVisible());
    ui::Chip* save = chipTitled(QStringLiteral("Save Audio\u2026"));
    ASSERT_NE(save, nullptr);
    EXPECT_TRUE(save->isVisible());

    QLabel* failed = nullptr;
    for (QLabel* label : tab->findChildren<QLabel*>())
        if (label->text() == QStringLiteral("The audio was not saved.")) failed = label;
    ASSERT_NE(failed, nullptr);
    EXPECT_FALSE(failed->isVisible());
    // The callback plays the file panel and answers with a path in a folder this test does not
    // create, so the write fails.
    tab->model().saveAudio([&](const QString&) {
        EXPECT_FALSE(save->isEnabled());  // while the panel is open
        return std::optional(rig.temp.file(QStringLiteral("gone/night.wav")));
    });
    settle();
    // The button comes back after the failure, so the user can try again.
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(failed->isVisible());
}

}  // namespace
}  // namespace nb::test
