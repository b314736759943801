/*
 * Assembles the planner's screen from a toolbar, a stack of four tabs and a bottom bar around a
 * shell model. The picker, the shortcuts, the morning switch and the coach button only call the
 * model; showState() then brings the widgets in line, so a tab change takes the same path wherever
 * it began. The daily update is handled here instead, with updatePopover_ kept for good and
 * update_ made for each opening. Showing the screen, or returning to the application while it is
 * visible, is passed on to the model. makePlannerScreen() also sets up the calendar consent over
 * the finished screen.
 */
#include "planner_screens/views/PlannerScreen.h"

#include "planner_screens/views/BrainDumpTab.h"
#include "planner_screens/views/CalendarConsent.h"
#include "planner_screens/views/CalendarTabView.h"
#include "planner_screens/views/CoachPromptCardView.h"
#include "planner_screens/views/HabitsTab.h"
#include "planner_screens/views/JournalTab.h"
#include "planner_screens/views/PlannerParts.h"
#include "planner_screens/views/ScheduleSuggestCard.h"
#include "planner_screens/views/TodaysUpdatePopover.h"
#include "ui/Binder.h"
#include "ui/Controls.h"
#include "ui/Metrics.h"
#include "ui/Popover.h"
#include "ui/Surfaces.h"

#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QShortcut>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace nb {
namespace {

// The explanation shown while the pointer rests on its control, hanging from the given edge.
void explain(QWidget* anchor, ui::Popover::Edge edge, int width, const QString& title, const QString& body,
             const QString& note) {
    // The popover is built once with its fixed texts and tied to its anchor; nothing else here
    // keeps a pointer to it.
    auto* help = new ui::HoverPopover(anchor, width, edge);
    QVBoxLayout* column = help->column();
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);
    column->addWidget(ui::makeWrappingLabel(title, ui::text::caption.weighted(QFont::Bold)));
    column->addWidget(ui::makeWrappingLabel(body, ui::text::caption));
    column->addWidget(ui::makeWrappingLabel(note, ui::text::caption, ui::palette::secondary));
}

// The toolbar: the tab control with its key hint, then the buttons and switches. They stand in one
// row where the width holds them all whole; with less the hint gives way, and with less still the
// buttons go to a second row. The tab control always keeps its titles' width.
class PlannerToolbar : public QWidget {
public:
    PlannerToolbar(QWidget* tabs, QWidget* hint, QWidget* rest) : tabs_(tabs), hint_(hint), rest_(rest) {
        // The direction is only a starting value, as arrange() sets it again at each resize.
        rows_ = new QBoxLayout(QBoxLayout::LeftToRight, this);
        rows_->setContentsMargins(ui::metric::barPadding);
        auto* lead = new QHBoxLayout;
        lead->addWidget(tabs, 1);
        lead->addWidget(hint);
        rows_->addLayout(lead, 1);
        rows_->addWidget(rest, 1);
    }
    // Reports the width of the two-row form: the wider of tabs and buttons, with the hint left
    // out. For tabs of 300 and buttons of 420 that is 420 plus margins. The layout's own minimum
    // would add up the single row, and a parent layout would then never let the bar get narrow
    // enough to change over.
    QSize minimumSizeHint() const override {
        const QMargins m = rows_->contentsMargins();
        return {m.left() + std::max(tabs_->minimumWidth(), rest_->minimumSizeHint().width()) + m.right(),
                QWidget::minimumSizeHint().height()};
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        // The new width is taken from the event and the rows settled before the base class handles
        // the resize.
        arrange(event->size().width());
        QWidget::resizeEvent(event);
    }

private:
    // Decides on the rows first and the hint second. Take tabs of 300, a hint of 80 and buttons of
    // 400, gaps included: a room of 780 holds all three, 720 keeps one row but drops the hint, and
    // 600 moves the buttons below, where 300 + 80 fits and the hint returns.
    void arrange(int width) {
        const QMargins m = rows_->contentsMargins();
        const int room = width - m.left() - m.right(), gap = rows_->spacing();
        // The tabs count with their minimum width, which makeToolbar() sets to what the titles
        // need. The hint's size hint does not depend on its being visible, so hiding it does not
        // alter the next decision.
        const int tabs = tabs_->minimumWidth(), hint = gap + hint_->sizeHint().width();
        const int rest = gap + rest_->minimumSizeHint().width();
        const bool oneRow = tabs + rest <= room;
        hint_->setVisible(tabs + hint + (oneRow ? rest : 0) <= room);
        rows_->setDirection(oneRow ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    }

    QWidget* tabs_;
    QWidget* hint_;
    QWidget* rest_;
    QBoxLayout* rows_;
};

}  // namespace

PlannerScreen::PlannerScreen(PlannerStores stores, std::function<void()> pinToWallpaper,
                             CalendarTabMaker calendarTab, QWidget* parent)
    : QWidget(parent), model_(stores) {
    // Child widgets inherit this palette, and the screen paints its own background from it only
    // because auto-fill is turned on.
    setPalette(ui::darkPalette());
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeToolbar());
    column->addWidget(new ui::Divider);

    // The order in which the tabs are added must match the values of PlannerTab, because
    // showState() and tab() use the enum value as the index in this stack.
    tabs_ = new QStackedWidget;
    brainDump_ = new BrainDumpTab(stores);
    tabs_->addWidget(brainDump_);
    tabs_->addWidget(new JournalTab(stores));
    tabs_->addWidget(new HabitsTab(stores.habits, stores.planner, stores.queue));
    tabs_->addWidget(makeCalendarTab(calendarTab));
    column->addWidget(tabs_, 1);
    column->addWidget(new ui::Divider);
    column->addWidget(makeBottomBar(std::move(pinToWallpaper)));

    for (int i = 0; i < plannerTabCount; ++i) {
        // The digit keys have consecutive codes, so i = 2 gives Ctrl+3 and opens tab 2.
        auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), this);
        // Whenever the screen shows, wherever the focus is: in the studio's bar, in a tab's popover, or
        // nowhere once the focused row has been deleted.
        shortcut->setContext(Qt::ApplicationShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, i] { model_.showTab(i); });
    }
    // Coming back from another application need not send a show event, so the model is told here
    // as well. While the screen is hidden this is skipped, and showEvent() does it later.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && isVisible()) model_.shown();
    });
    // Comes after the toolbar and the tabs are built, because showState() writes to the stack, the
    // picker, the switch and the coach button.
    model_.state().bind(this, [this](const PlannerShellState& s) { showState(s); });
}

PlannerScreen::~PlannerScreen() = default;

QWidget* PlannerScreen::makeToolbar() {
    std::vector<ui::SegmentedPicker::Segment> segments;
    // Segment i carries the title of PlannerTab(i), so the picker's index, the shortcut's number
    // and the stack's index all mean the same tab.
    for (int i = 0; i < plannerTabCount; ++i) segments.push_back({plannerTabTitle(PlannerTab(i)), {}});
    picker_ = new ui::SegmentedPicker(segments);
    // 430 wide where there is room, never narrower than its titles.
    picker_->setMinimumWidth(picker_->sizeHint().width());
    picker_->setMaximumWidth(430);
    picker_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QLabel* keys = ui::makeLabel(QStringLiteral("Ctrl+1\u2013Ctrl+4"), ui::text::caption2, ui::palette::secondary);

    auto* rest = new QWidget;
    auto* row = new QHBoxLayout(rest);
    row->setContentsMargins(0, 0, 0, 0);
    auto* suggest = plannerButton(QStringLiteral("Schedule Suggest"), QStringLiteral("calendar.badge.plus"), ui::text::caption);
    ui::setPlainToolTip(suggest, QStringLiteral("Draft calendar events from every note in the app \u2014 you approve each one"));
    row->addWidget(suggest);
    noteSuggest_ = plannerButton(QStringLiteral("Note Suggest"), QStringLiteral("sparkles"), ui::text::caption);
    ui::setPlainToolTip(noteSuggest_, QStringLiteral("A quick daily update: actionable ideas from your notes and upcoming "
                                                     "events to know about"));
    // The Fixed policies set below on the buttons and the switch make their full size their
    // minimum as well. PlannerToolbar relies on this when it measures the group to see whether one
    // row is enough.
    row->addWidget(noteSuggest_);
    for (QWidget* button : {static_cast<QWidget*>(suggest), static_cast<QWidget*>(noteSuggest_)})
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    morning_ = new ui::Switch(QStringLiteral("Morning Pages"), ui::Switch::Size::Mini);
    morning_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(morning_);
    explain(morning_, ui::Popover::Edge::bottom, 280, QStringLiteral("Include Morning Pages in suggestions?"),
            QStringLiteral("Morning Pages is your private free write \u2014 with this off, suggestions never read it."),
            QStringLiteral("Turn it on and clear to-dos from your last three mornings (lines like \u201cI need to call the "
                           "bank\u201d) can appear as suggestions. Everything else you wrote stays in your journal."));
    row->addStretch();
    // Created without help text, since its tooltip and accessible name depend on the state and are
    // set in showState().
    coach_ = plannerSymbolButton(QStringLiteral("lightbulb.fill"), plannerAccent, {}, ui::text::body);
    row->addWidget(coach_);

    auto* bar = new PlannerToolbar(picker_, keys, rest);
    // One popover serves all openings; only the view inside it is replaced.
    updatePopover_ = new ui::Popover(0, this);
    updatePopover_->column()->setContentsMargins(0, 0, 0, 0);

    connect(picker_, &ui::SegmentedPicker::edited, this, [this](int index) { model_.showTab(index); });
    connect(suggest, &QAbstractButton::clicked, this, [this] { model_.runSuggestions(); });
    connect(noteSuggest_, &QAbstractButton::clicked, this, &PlannerScreen::toggleTodaysUpdate);
    ui::onUserEdit(morning_, [this](bool on) { model_.setIncludeMorning(on); });
    connect(coach_, &QAbstractButton::clicked, this, [this] { model_.toggleCoach(); });
    // Closing the popover discards its digest; the next opening takes a new one.
    connect(updatePopover_, &ui::Popover::closed, this, [this] {
        // Deletion waits for the event loop, in case the closing was set off from inside the view.
        // The pointer is cleared at once, so openTodaysUpdate() can make a new view without
        // waiting for that.
        if (update_) update_->deleteLater();
        update_ = nullptr;
    });
    return bar;
}

QWidget* PlannerScreen::makeBottomBar(std::function<void()> pinToWallpaper) {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 8, 14, 8);
    auto* pin = plannerButton(QStringLiteral("Pin to Wallpaper\u2026"), QStringLiteral("note.text.badge.plus"), ui::text::caption);
    row->addWidget(pin);
    row->addStretch();
    explain(pin, ui::Popover::Edge::top, 300, QStringLiteral("Put notes from here on your wallpaper"),
            QStringLiteral("Opens the wallpaper notes screen with ready-made suggestions pulled from this planner: your "
                           "brain dump lines, plus clear to-dos found in recent Night Goals \u2014 and Morning Pages, if "
                           "its switch above is on."),
            QStringLiteral("Apply the ones you want on your desktop; dismiss the rest and they won't be suggested again."));
    // The callback is moved into the handler, which keeps it for as long as the button exists. It
    // may be empty, and a click then does nothing.
    connect(pin, &QAbstractButton::clicked, this, [pinToWallpaper = std::move(pinToWallpaper)] {
        if (pinToWallpaper) pinToWallpaper();
    });
    return bar;
}

// Makes the cards that need the planner's stores and hands them to calendarTab, which builds the
// tab around them. It runs inside the constructor and depends on model_ having been initialised
// before the body.
QWidget* PlannerScreen::makeCalendarTab(const CalendarTabMaker& calendarTab) {
    const PlannerStores& stores = model_.stores();
    // Both coach cards come from this one recipe and differ only in their location and their pool
    // of prompts. The captured reference is used only until this method returns.
    auto coach = [&stores](const QString& location, const std::vector<CoachPrompt>& pool) {
        return new CoachPromptCardView(new CoachCard(location, pool, stores.prompts, stores.planner, stores.queue));
    };
    // Kept as a member as well as handed over, so the screen can still reach the card inside the
    // finished tab.
    scheduleCard_ = new ScheduleSuggestCard(stores);
    return calendarTab(CalendarTabCards{new CalendarAccessBanner(stores.planner), scheduleCard_,
                                        coach(coachLocation::calGrid, PromptPools::calendarGrid()),
                                        coach(coachLocation::calDay, PromptPools::calendarDay())});
}

QWidget* PlannerScreen::tab(PlannerTab t) const { return tabs_->widget(int(t)); }

// Runs for every change of state, not just for a change of tab, so each line has to bear being
// repeated with the same values.
void PlannerScreen::showState(const PlannerShellState& s) {
    const int index = int(s.tab);
    // Without this test, flipping the morning switch would also close a popover open in the front
    // tab. QStackedWidget returns null for an index it does not have, which the check on the
    // leaving tab covers.
    if (shownTab_ != index) {
        // The popovers of the tab going to the back close, which forgets what they were open for.
        if (QWidget* leaving = tabs_->widget(shownTab_))
            for (ui::Popover* popover : leaving->findChildren<ui::Popover*>())
                if (popover->isOpen()) popover->close();
        // Follows the closing of the popovers, as shownTab_ must still name the tab being left
        // while they are looked up.
        tabs_->setCurrentIndex(index);
        shownTab_ = index;
    }
    // Written from the state, so the picker also moves when the tab was changed by a shortcut.
    ui::show(picker_, index);
    ui::show(morning_, s.includeMorning);
    // Symbol, colour and help text all come from promptsEnabled and change together, so the button
    // never relies on colour alone.
    coach_->setSymbol(s.promptsEnabled ? QStringLiteral("lightbulb.fill") : QStringLiteral("lightbulb.slash"));
    const QColor bulb = s.promptsEnabled ? plannerAccent : ui::palette::secondary;
    coach_->setLooks(ui::ChipLook{ui::Frame{}, bulb}, ui::ChipLook{ui::Frame{}, bulb});
    const QString help = s.promptsEnabled ? QStringLiteral("Coach questions: on") : QStringLiteral("Coach questions: off");
    ui::setPlainToolTip(coach_, help);
    coach_->setAccessibleName(help);
}

void PlannerScreen::openTodaysUpdate() {
    // An existing view means the digest is already there; it is kept as it is, neither doubled nor
    // refreshed.
    if (update_) return;
    const PlannerStores& stores = model_.stores();
    update_ = new TodaysUpdateView(stores.engine, stores.planner.clock());
    updatePopover_->column()->addWidget(update_);
    if (isVisible()) updatePopover_->openBelow(noteSuggest_);
}

void PlannerScreen::toggleTodaysUpdate() {
    // Closing goes through the popover's closed signal, whose handler in makeToolbar() drops the
    // view. The next press therefore starts with a new one.
    if (updatePopover_->isOpen()) updatePopover_->close();
    else openTodaysUpdate();
}

void PlannerScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Called on each show and not only the first, so the model also hears of every return to this
    // screen.
    model_.shown();
    // The first time the planner needs the calendar, the user is asked in the app's own dialog.
    PlannerStore& planner = model_.stores().planner;
    // Checked at every show as well, but a status other than 0 leads to no request.
    if (planner.authorizationStatus() == 0) planner.requestCalendarAccess();
}

QWidget* makePlannerScreen(PlannerStores stores, std::function<void()> pinToWallpaper,
                           PlannerScreen::CalendarTabMaker calendarTab, QWidget* parent) {
    auto* screen = new PlannerScreen(stores, std::move(pinToWallpaper), std::move(calendarTab), parent);
    // A new widget stays hidden until it is shown, so the consent is in place before the first
    // showEvent() can request access. Showing the screen ahead of this line would turn that order
    // round.
    CalendarConsent::installOn(stores.planner).askOver(screen);
    return screen;
}

}  // namespace nb
