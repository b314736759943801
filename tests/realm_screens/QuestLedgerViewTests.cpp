// The Quest Ledger's widgets driven as the user drives them: binding with one click, ticking and
// time-boxing from a task row, the deadline picker, the reward field, folding, and the panel.

#include "LedgerRig.h"
#include "realm_screens/views/QuestCardView.h"
#include "realm_screens/views/QuestLedgerPanel.h"
#include "realm_screens/views/QuestLedgerView.h"
#include "realm_screens/views/TaskRowView.h"
#include "support/ScreenRig.h"
#include "ui/Surfaces.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <functional>

namespace nb::test {
namespace {

class QuestLedgerViewTest : public LedgerTest {
protected:
    // The visible widgets of a kind with the object name, in the view.
    template <class W>
    std::vector<W*> shown(QWidget& root, const QString& name) {
        // isVisibleTo asks whether the widget would show if root did, so a widget hidden within
        // root is left out even though findChildren still returns it.
        std::vector<W*> out;
        for (W* w : root.findChildren<W*>(name))
            if (w->isVisibleTo(&root)) out.push_back(w);
        return out;
    }
    // Finds the one visible widget of that kind and name. Any other count is recorded as a failure
    // without stopping the test. With several matches the first is returned, with none a null
    // pointer, so a test that goes on to use the result can guard it with ASSERT_TRUE.
    template <class W>
    W* only(QWidget& root, const QString& name) {
        std::vector<W*> all = shown<W>(root, name);
        EXPECT_EQ(all.size(), 1u) << name.toStdString();
        return all.empty() ? nullptr : all.front();
    }
};

TEST_F(QuestLedgerViewTest, OneClickBindsAListGreetsItsMapAndShowsItsCard) {
    const QUuid id = list(QStringLiteral("Groceries"), {QStringLiteral("milk"), QStringLiteral("bread")});
    QuestPanelView view(services);
    showAt(view, {430, 540});
    // Before the bind the list is waiting to be bound, yet the empty state is shown, because it
    // depends on there being no quest cards.
    EXPECT_EQ(shown<QWidget>(view, QStringLiteral("emptyState")).size(), 1u);
    EXPECT_TRUE(shown<QuestCardView>(view, QStringLiteral("questCard")).empty());

    click(only<ui::Chip>(view, QStringLiteral("walkThisList")));
    settle();
    const std::optional<Quest> q = quests.questForNote(id);
    ASSERT_TRUE(q);
    EXPECT_EQ(focused, std::vector<int>{realmScenes::maps.lower + int(q->mapIndex)});
    EXPECT_EQ(said.size(), 1u);
    EXPECT_TRUE(shown<QWidget>(view, QStringLiteral("emptyState")).empty());
    EXPECT_TRUE(shown<QWidget>(view, QStringLiteral("bindSection")).empty()) << "no list is left to bind";
    auto* card = only<QuestCardView>(view, QStringLiteral("questCard"));
    ASSERT_TRUE(card);
    EXPECT_EQ(only<QLabel>(*card, QStringLiteral("title"))->text(), QStringLiteral("Groceries"));
    EXPECT_EQ(shown<TaskRowView>(*card, QStringLiteral("taskRow")).size(), 2u);
}

TEST_F(QuestLedgerViewTest, TickingATaskRowMovesTheTravellerAndPaysOnce) {
    const QUuid id = list(QStringLiteral("Groceries"), {QStringLiteral("milk"), QStringLiteral("bread")});
    const Quest q = bind(id);
    // The wallpaper is put on the quest's own journey scene before the start. The traveller is
    // then already in view, and the one scene expected in shownScenes further down must come from
    // the tick.
    scene = quests.journey(q).scene;
    start();
    run(1);
    const int home = scene;
    QuestPanelView view(services);
    showAt(view, {430, 700});

    click(shown<ui::Chip>(view, QStringLiteral("tick")).front());
    EXPECT_TRUE(note(id).items[0].done);
    EXPECT_EQ(manna.ledger().lifetime, 12);
    // q is a copy taken when the note was bound, so the quest is read again by its id before its
    // journey is asked for.
    const int next = quests.journey(quest(q.id)).scene;
    EXPECT_NE(next, home);
    EXPECT_EQ(shownScenes, std::vector<int>{next}) << "the wallpaper goes to the traveller's new place";
    EXPECT_EQ(screenA.buffer[questword::mapActive], 1.0f);

    // Unticked and ticked again: the task was paid already.
    settle();
    // The chip is looked up again for each click, after a settle, so the test holds whether or not
    // the view has rebuilt the row in between. The total of 12 must survive both clicks: the
    // payment belongs to the task and does not repeat with each tick.
    click(shown<ui::Chip>(view, QStringLiteral("tick")).front());
    settle();
    click(shown<ui::Chip>(view, QStringLiteral("tick")).front());
    EXPECT_TRUE(note(id).items[0].done);
    EXPECT_EQ(manna.ledger().lifetime, 12);
}

TEST_F(QuestLedgerViewTest, TypedMinutesStartACountdownThatTheStopButtonEnds) {
    const QUuid id = list(QStringLiteral("Work"), {QStringLiteral("report")});
    bind(id);
    QuestPanelView view(services);
    showAt(view, {430, 700});
    auto* minutes = only<QLineEdit>(view, QStringLiteral("minutes"));
    // The item has no length yet, so the field shows 25 as a placeholder. That is a hint and not
    // text, and the typed 90 takes its place.
    EXPECT_EQ(minutes->placeholderText(), QStringLiteral("25"));
    typeText(minutes, QStringLiteral("90"));
    EXPECT_FALSE(note(id).items[0].timerMinutes) << "typing stores nothing";
    click(only<ui::Chip>(view, QStringLiteral("startTimer")));
    EXPECT_EQ(note(id).items[0].timerMinutes, 90);
    // Minutes are not turned into hours: 90 minutes read 90:00 and not 1:30:00.
    EXPECT_EQ(only<QLabel>(view, QStringLiteral("countdown"))->text(), QStringLiteral("90:00"));
    click(only<ui::Chip>(view, QStringLiteral("stopTimer")));
    EXPECT_TRUE(quests.runningTimers().empty());
    // Stopping brings the minutes field back in place of the countdown, still holding 90, so the
    // same time-box can be started again.
    EXPECT_EQ(only<QLineEdit>(view, QStringLiteral("minutes"))->text(), QStringLiteral("90"));
}

TEST_F(QuestLedgerViewTest, ADatePickedAtMidnightIsStoredAsTheEndOfThatDay) {
    const Quest q = bind(list(QStringLiteral("Trip"), {QStringLiteral("pack")}));
    QuestCardView card(services, q.id);
    showAt(card, {430, 500});
    click(only<QWidget>(card, QStringLiteral("deadlineOn")));
    // Switching the deadline on stores one at once, before any date has been picked.
    ASSERT_TRUE(quest(q.id).deadline);
    // A null name makes findChildren match any object name, so the editor is found by its type
    // alone.
    auto* edit = only<QDateTimeEdit>(card, QString());
    ASSERT_TRUE(edit);
    // A time of 00:00 is taken to mean that just a day was chosen. 9 March at 00:00 is therefore
    // stored as 9 March 23:59, which leaves that whole day to finish in. Any other time, such as
    // the 18:30 below, is stored as picked.
    edit->setDateTime(QDateTime(QDate(2024, 3, 9), QTime(0, 0)));
    EXPECT_EQ(quest(q.id).deadline, test::at(dates, 2024, 3, 9, 23, 59));
    edit->setDateTime(QDateTime(QDate(2024, 3, 9), QTime(18, 30)));
    EXPECT_EQ(quest(q.id).deadline, test::at(dates, 2024, 3, 9, 18, 30));
}

TEST_F(QuestLedgerViewTest, TheRewardFieldStoresOnReturn) {
    const Quest q = bind(list(QStringLiteral("Run"), {QStringLiteral("5 km")}));
    QuestCardView card(services, q.id);
    showAt(card, {430, 500});
    auto* reward = only<QLineEdit>(card, QStringLiteral("reward"));
    typeText(reward, QStringLiteral("Cake"));
    // The typed text lives in the field alone until Return is pressed, and the quest's reward
    // stays unset rather than empty.
    EXPECT_FALSE(quest(q.id).rewardText);
    pressKey(reward, Qt::Key_Return);
    EXPECT_EQ(quest(q.id).rewardText, QStringLiteral("Cake"));
}

TEST_F(QuestLedgerViewTest, TheRewardTypedIsKeptWhenTheFieldIsLeftWithoutReturn) {
    struct Leaving {
        const char* how;
        std::function<void(QWidget& window, QLineEdit& reward, QLineEdit& elsewhere)> leave;
    };
    // Each entry takes the focus from the reward field without Return, the first by giving it to
    // another field, the second by hiding the whole window. Both must store the text.
    const Leaving ways[] = {
        {"another field", [](QWidget&, QLineEdit&, QLineEdit& elsewhere) { elsewhere.setFocus(Qt::MouseFocusReason); }},
        {"the ledger closing", [](QWidget& window, QLineEdit&, QLineEdit&) { window.hide(); }},
    };
    // Each way gets its own note, quest and window, so a reward stored by the first pass cannot
    // satisfy the checks of the second.
    for (const Leaving& way : ways) {
        const Quest q = bind(list(QStringLiteral("Run"), {QStringLiteral("5 km")}));
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        // The card and the extra field are created without a parent. Adding them to the layout
        // makes them children of the window, which deletes them when it goes out of scope at the
        // end of the pass.
        auto* card = new QuestCardView(services, q.id);
        auto* elsewhere = new QLineEdit;
        column->addWidget(card);
        column->addWidget(elsewhere);
        showAt(window, {430, 600});
        auto* reward = only<QLineEdit>(*card, QStringLiteral("reward"));
        // The field must really hold the keyboard focus before it is left. Without that, leaving
        // it would send no focus-out and the test would prove nothing.
        window.activateWindow();
        reward->setFocus(Qt::MouseFocusReason);
        typeText(reward, QStringLiteral("Cake"));
        EXPECT_FALSE(quest(q.id).rewardText) << way.how << ": nothing is stored while typing";

        way.leave(window, *reward, *elsewhere);
        // Checked straight after leaving and before any settle, so the text must be stored during
        // the focus change itself and not by later work.
        EXPECT_EQ(quest(q.id).rewardText, QStringLiteral("Cake")) << way.how;
        // This brings the window back after the pass that hid it. In the other pass the window is
        // already showing and the call changes nothing.
        window.show();
        settle();
        EXPECT_EQ(reward->text(), QStringLiteral("Cake")) << way.how << ": the card shows it again";
    }
}

TEST_F(QuestLedgerViewTest, FoldItAwayActsOncePerClick) {
    const QUuid id = list(QStringLiteral("Fold"), {QStringLiteral("a")});
    const Quest q = bind(id);
    QuestPanelView view(services);
    showAt(view, {430, 700});
    // Folding takes two steps: this chip brings up the one that really folds the map away, which
    // is then looked up by its own name.
    click(only<ui::Chip>(view, QStringLiteral("foldThisMap")));
    auto* fold = only<ui::Chip>(view, QStringLiteral("foldItAway"));
    ASSERT_TRUE(fold);
    // Recording begins after the first step, so the count holds just what the folding click posts.
    HubRecorder posts(hub, notify::questsChanged);
    click(fold);
    const std::size_t once = posts.posts().size();
    // The same pointer is clicked twice with no settle between. The chip must therefore outlive
    // its own first click, and the second click must not post the change again.
    click(fold);  // the card has not left yet
    EXPECT_EQ(posts.posts().size(), once);
    // A folded quest is kept in the store and marked as retired, so it can still be found by its
    // id.
    EXPECT_TRUE(quest(q.id).retired);
    settle();
    EXPECT_TRUE(shown<QuestCardView>(view, QStringLiteral("questCard")).empty());
}

TEST_F(QuestLedgerViewTest, HideOnDesktopShowsTheSetAsideTag) {
    const QUuid id = list(QStringLiteral("Quiet"), {QStringLiteral("a")});
    // A card needs just the services and a quest id, so it can be shown here without the ledger
    // view around it.
    QuestCardView card(services, bind(id).id);
    showAt(card, {430, 500});
    EXPECT_TRUE(shown<QWidget>(card, QStringLiteral("setAside")).empty());
    click(only<QWidget>(card, QStringLiteral("hideOnDesktop")));
    EXPECT_TRUE(note(id).hiddenOnDesktop);
    EXPECT_EQ(shown<QWidget>(card, QStringLiteral("setAside")).size(), 1u);
}

TEST_F(QuestLedgerViewTest, ThePanelIsMadeOnceAndOpensOnTheQuestPanelNotice) {
    // The callback stands in for the screen's area. With 1600 by 1000 the panel must open at x =
    // 1600 - 454 = 1146 and y = 500 - 270 = 230, which is near the right edge and measured from
    // the middle of the height.
    QuestPanelController panel(services, [] { return std::optional<QRect>(QRect(0, 0, 1600, 1000)); });
    EXPECT_FALSE(panel.visible());
    hub.post(notify::openQuestPanel);
    ASSERT_TRUE(panel.visible());
    QWidget* first = panel.panel();
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Quest Ledger"));
    EXPECT_EQ(first->size(), QuestPanelController::panelSize);
    EXPECT_EQ(first->pos(), QPoint(1600 - 454, 500 - 270));

    // The starting place is worked out for the first opening. Closing hides the panel without
    // destroying it, so show() must bring back the same widget where it was moved to.
    first->move(40, 50);
    first->close();
    EXPECT_FALSE(panel.visible());
    panel.show();
    EXPECT_EQ(panel.panel(), first);
    EXPECT_EQ(first->pos(), QPoint(40, 50)) << "back where the user left it";

    // The map focus goes to the hook as it stands when the card asks.
    const QUuid id = list(QStringLiteral("Map"), {QStringLiteral("a")});
    const Quest q = bind(id);
    tick(id, 0);  // all done: the card shows its map button
    std::vector<int> later;
    // The hook is exchanged while the panel and its widgets already exist. A card that had copied
    // the earlier hook would still call that one, and `later` would stay empty.
    panel.setFocusMap([&later](int s) { later.push_back(s); });
    settle();
    click(only<ui::Chip>(*first, QStringLiteral("showMap")));
    EXPECT_EQ(later, std::vector<int>{quests.journey(q).scene});
    EXPECT_TRUE(focused.empty()) << "the rig's own hook is replaced by the panel's";
}

}  // namespace
}  // namespace nb::test
