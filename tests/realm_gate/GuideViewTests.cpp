// The guide's Onward button, and the interview screen driven by clicks
// and typing as the user does.

#include "GuideFixture.h"

#include "realm_gate/views/GuideGateScreen.h"
#include "realm_gate/views/GuideInterviewView.h"
#include "realm_gate/views/GuideLook.h"
#include "support/ScreenRig.h"
#include "ui/InputRules.h"
#include "ui/Symbols.h"

#include <QApplication>
#include <QLabel>

namespace nb {
namespace {

// Checks the guide from the user's side: widgets are found by the text they show, clicked or typed
// into, and the outcome is read back from the view's model and from the stores in the rig. The
// interview is a chain of pages, so a test has to accept the offer and pass the earlier pages to
// reach a later one. The gate screen is tested through its factory and its shown callback instead,
// following the phase and the route. For the button alone, the enabled look is kept before
// disabling, since the fade is measured against it.
TEST(GuideLook, OnwardFadesAndIgnoresClicksWhileBlocked) {
    guide::OnwardButton onward;
    int clicks = 0;
    QObject::connect(&onward, &QAbstractButton::clicked, [&] { ++clicks; });
    EXPECT_EQ(onward.textColour(), ui::palette::gold);
    EXPECT_EQ(onward.property(ui::symbolProperty).toString(), QStringLiteral("arrow.forward"));
    const ui::Frame open = onward.frame();
    const QImage shown = test::snapshot(onward);
    onward.setEnabled(false);
    EXPECT_LT(onward.frame().fill.alphaF(), open.fill.alphaF());
    EXPECT_LT(onward.frame().outline.alphaF(), open.outline.alphaF());
    EXPECT_LT(onward.textColour().alphaF(), 1.0);
    EXPECT_NE(test::snapshot(onward), shown) << "the fade shows";
    test::showAt(onward, onward.sizeHint());
    test::click(&onward);
    EXPECT_EQ(clicks, 0);
}

// The rig is a base class, so it is built before view asks for services() and is destroyed after
// it. The counter stands ahead of view because view's callback counts into it.
class GuideViewTest : public ::testing::Test, public test::GuideRig {
protected:
    int finished = 0;
    ZizadoruvGuideView view{services(), [this] { ++finished; }, false};

    void SetUp() override { test::showAt(view, {496, 700}); }

    // Takes the first match that is visible, so a widget with the same text on a hidden page is
    // passed over. ADD_FAILURE records the miss because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    template <class W>
    W* find(const std::function<bool(W*)>& match) {
        for (W* w : view.findChildren<W*>())
            if (w->isVisible() && match(w)) return w;
        ADD_FAILURE() << "no such widget on screen";
        return nullptr;
    }
    // Settles after the click so that the next lookup meets the page the click led to.
    void clickCapsule(const QString& title) {
        test::click(find<gate::CommitButton>([&](gate::CommitButton* b) { return b->title() == title; }));
        test::settle();
    }
    void clickChip(const QString& title) {
        test::click(find<ui::Chip>([&](ui::Chip* c) { return c->title() == title; }));
        test::settle();
    }
    void clickCard(const QString& title) {
        test::click(find<guide::GuideCard>([&](guide::GuideCard* c) { return c->title() == title; }));
        test::settle();
    }
    void onward() {
        test::click(find<guide::OnwardButton>([](auto*) { return true; }));
        test::settle();
    }
    ui::FramedField* field(const QString& placeholder) {
        return find<ui::FramedField>([&](ui::FramedField* f) { return f->placeholderText() == placeholder; });
    }
    QString counter() { return view.findChild<QLabel*>(QStringLiteral("counter"))->text(); }
};

// The area card turns the page by itself, so one card and two Onwards take the counter from 1 to
// 4, and three more Onwards take it to 7. "Errands" exists beforehand to lend its one item to the
// new quest.
TEST_F(GuideViewTest, TypedAnswersBecomeANoteAQuestAndAHabitWrittenOnce) {
    const QUuid errands = addList(QStringLiteral("Errands"), {QStringLiteral("buy stamps")});
    clickCapsule(QStringLiteral("Yes \u2014 walk with me"));
    EXPECT_EQ(counter(), QStringLiteral("1 of 7"));
    clickCard(QStringLiteral("Craft"));
    test::typeText(field(QStringLiteral("Say it in your own words\u2026")), QStringLiteral("Send the letters"));
    onward();
    clickCard(QStringLiteral("Every day"));
    onward();
    EXPECT_EQ(counter(), QStringLiteral("4 of 7"));
    ui::FramedField* practice = field(QStringLiteral("The practice \u2014 e.g. \u201can hour on the work\u201d"));
    // Nothing has been typed here yet: the field arrives already filled with a suggestion.
    EXPECT_EQ(practice->text(), QStringLiteral("An hour on the work"));
    onward();
    clickCard(QStringLiteral("buy stamps"));
    onward();
    clickChip(QStringLiteral("Starting something new before finishing"));
    onward();
    EXPECT_EQ(counter(), QStringLiteral("7 of 7"));

    // The pointer is kept because the button is hidden once the note is written, and find() skips
    // hidden widgets.
    gate::CommitButton* write =
        find<gate::CommitButton>([](gate::CommitButton* b) { return b->title() == QStringLiteral("Write it down"); });
    test::click(write);
    // Follows the first click with no settle between, like a double click. The counts below must
    // still be those of a single write: two notes are "Errands" and the new one.
    test::click(write);
    test::settle();
    ASSERT_EQ(notes->notes().size(), 2u);
    EXPECT_EQ(written().text, QStringLiteral("Send the letters"));
    EXPECT_EQ(itemTexts(written().id).last(), QStringLiteral("buy stamps"));
    EXPECT_TRUE(itemTexts(errands).isEmpty()) << "the borrowed item moved";
    EXPECT_TRUE(quests->questForNote(written().id));
    EXPECT_EQ(habits->habits().size(), 2u);
    // Seven days a week comes from the "Every day" card.
    EXPECT_EQ(habits->habits()[0].daysPerWeek, 7);
    EXPECT_FALSE(write->isVisible());
    clickCapsule(QStringLiteral("Set out"));
    EXPECT_EQ(finished, 1);
}

// If a keystroke rebuilt the rows, the user would lose the field, its focus and the cursor in
// mid-word. The second lookup must therefore return the very same pointer.
TEST_F(GuideViewTest, TypingInAStepRowKeepsTheSameFieldAndItsFocus) {
    clickCapsule(QStringLiteral("Yes \u2014 walk with me"));
    clickCard(QStringLiteral("Mind"));
    test::typeText(field(QStringLiteral("Say it in your own words\u2026")), QStringLiteral("Rest"));
    // The area card led to page 2, so three Onwards reach page 5, where the steps are; a fourth
    // would reach the stops.
    for (int i = 0; i < 3; ++i) onward();
    ui::FramedField* second = field(QStringLiteral("Step 2"));
    second->setFocus();
    // End puts the cursor behind the text already in the row, so the typed words are appended to
    // it.
    test::pressKey(second, Qt::Key_End);
    test::typeText(second, QStringLiteral(" today"));
    EXPECT_EQ(field(QStringLiteral("Step 2")), second);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(second->cursorPosition(), second->text().size());
    EXPECT_EQ(view.model().session().steps[1], QStringLiteral("Put the phone in another room today"));
}

TEST_F(GuideViewTest, APlusButtonPutsTheKeyboardInTheRowItAdds) {
    clickCapsule(QStringLiteral("Yes \u2014 walk with me"));
    clickCard(QStringLiteral("Mind"));
    test::typeText(field(QStringLiteral("Say it in your own words\u2026")), QStringLiteral("Rest"));
    for (int i = 0; i < 3; ++i) onward();

    struct Case {
        QString button;
        // Returns a reference, so the lambdas below spell out their return type. Without it they
        // would return a copy, and the reference would point to a vector already destroyed.
        std::function<const std::vector<QString>&()> rows;
    };
    const std::vector<Case> cases{
        {QStringLiteral("Another step"), [this]() -> const auto& { return view.model().session().steps; }},
        {QStringLiteral("Add another"), [this]() -> const auto& { return view.model().session().stops; }},
    };
    // The order of the cases follows the pages: the Onward that ends the first round leads from
    // the steps to the stops.
    for (const Case& c : cases) {
        const std::size_t before = c.rows().size();
        clickChip(c.button);
        // Types into whatever has the focus, not into a field looked up by name, since the focus
        // is what is tested. Were it still on the chip, the spaces in the text would press the
        // chip and add more rows.
        test::typeText(QApplication::focusWidget(), QStringLiteral("no phone in bed"));
        ASSERT_EQ(c.rows().size(), before + 1) << c.button.toStdString() << ": a space presses nothing";
        EXPECT_EQ(c.rows().back(), QStringLiteral("no phone in bed")) << c.button.toStdString();
        onward();
    }
}

TEST_F(GuideViewTest, MovingBetweenPagesNeverLeavesAFieldSelectedUnderTheKeyboard) {
    ui::installInputRules();  // as the program runs
    clickCapsule(QStringLiteral("Yes \u2014 walk with me"));
    clickCard(QStringLiteral("Mind"));
    test::typeText(field(QStringLiteral("Say it in your own words\u2026")), QStringLiteral("Rest"));
    for (int i = 0; i < 4; ++i) onward();  // to the stops
    // Qt reports a focus widget only for the active window.
    view.activateWindow();
    clickChip(QStringLiteral("Add another"));
    QWidget* stop = QApplication::focusWidget();
    ASSERT_NE(stop, nullptr);
    test::typeText(stop, QStringLiteral("late coffee"));

    // Onward to the review and Back, then Back from the stops, each with the keyboard where it was left.
    const std::vector<std::function<void()>> moves{
        [this] { onward(); },
        [this] { clickChip(QStringLiteral("Back")); },
        [this] { clickChip(QStringLiteral("Back")); },
    };
    for (std::size_t i = 0; i < moves.size(); ++i) {
        // Copies, not references, because they are compared after the move and the typing.
        const std::vector<QString> steps = view.model().session().steps;
        const std::vector<QString> stops = view.model().session().stops;
        moves[i]();
        test::settle();
        // Selected text would be replaced by the next key, so a field on show must have no
        // selection after a move.
        for (ui::FramedField* f : view.findChildren<ui::FramedField*>())
            EXPECT_FALSE(f->isVisible() && f->hasSelectedText()) << "move " << i << ": " << f->text().toStdString();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "move " << i;
        EXPECT_TRUE(focus->isVisible()) << "move " << i << ": the keyboard is left in a page no longer shown";
        // A visible field would rightly change with the key, so the typing check is for other
        // widgets and for a field left on a hidden page.
        if (qobject_cast<ui::FramedField*>(focus) && focus->isVisible()) continue;  // a field on show may take keys
        test::typeText(focus, QStringLiteral("x"));
        EXPECT_EQ(view.model().session().steps, steps) << "move " << i << ": a key typed next changes no step";
        EXPECT_EQ(view.model().session().stops, stops) << "move " << i << ": a key typed next changes no stop";
    }
}

}  // namespace
}  // namespace nb

namespace nb {
namespace {

class GuideGateScreenTest : public ::testing::Test, public test::GuideRig {
protected:
    // Declared ahead of context, whose initializer uses it.
    GateModel gate{*campaigns};
    GateScreenContext context{gate, {}, {}};
};

TEST_F(GuideGateScreenTest, EveryShowingAppliesTheGatesRuleAndTheEndReturnsToTheDefaultScreen) {
    GateScreen screen = guideGateScreen(services())(context, GuideStart{false});
    // The test takes ownership of the widget; the cast gives null if the factory made some other
    // type.
    std::unique_ptr<ZizadoruvGuideView> view(qobject_cast<ZizadoruvGuideView*>(screen.widget));
    ASSERT_TRUE(view);
    screen.shown(GuideStart{false});
    EXPECT_EQ(view->model().state().current().phase, GuidePhase::Offer);
    screen.shown(GuideStart{true});
    EXPECT_EQ(view->model().state().current().phase, GuidePhase::Area) << "also when the guide is already current";

    // Puts the route on the guide first, so that the intro read below can come only from notNow().
    gate.setRoute(GateRoute::guide);
    view->model().notNow();
    EXPECT_EQ(gate.route(), GateRoute::intro);
}

}  // namespace
}  // namespace nb
