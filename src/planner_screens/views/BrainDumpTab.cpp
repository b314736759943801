/*
 * Draws the brain dump as three blocks of editable lines among coach cards and habit cards, with
 * one schedule popover for them all. What the user does goes to BrainDumpModel as a call carrying
 * a line's id or a horizon. The model's state comes back through the binding at the end of the
 * tab's constructor, and showState() spreads it over the notice, the blocks' rows and the popover.
 * The blocks and the popover must be made before that binding, because showState() uses their
 * pointers unchecked.
 */
#include "planner_screens/views/BrainDumpTab.h"

#include "planner_screens/views/CoachPromptCardView.h"
#include "planner_screens/views/KeystoneHabitCard.h"
#include "planner_screens/views/PlannerParts.h"
#include "ui/Binder.h"
#include "ui/DatePickers.h"
#include "ui/Popover.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace nb {
namespace {

const QString pinHelp = QStringLiteral("Pin to wallpaper");
const QString pinnedHelp = QStringLiteral("Pinned to your wallpaper");

// The page column has no side margins, so a widget that needs some is wrapped in a layout of its
// own. That layout has no parent yet: the caller must add it to another layout, which also gives
// the widget its parent.
QLayout* padded(QWidget* widget, int left, int top, int right, int bottom) {
    auto* box = new QVBoxLayout;
    box->setContentsMargins(left, top, right, bottom);
    box->addWidget(widget);
    return box;
}

}  // namespace

// Builds the controls without a line: id_ stays null until the first update(). The handlers read
// id_ when they fire, so they act on the line the row was last given. The horizon, by contrast, is
// fixed for the row's life, since it chooses the placeholder and the menu's targets. The model is
// held by reference and must outlive any use of the row.
DumpLineView::DumpLineView(BrainDumpModel& model, DumpHorizon horizon, QWidget* parent) : QWidget(parent), model_(model) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 5, 10, 5);
    row->setSpacing(8);
    done_ = plannerSymbolButton(QStringLiteral("circle"), ui::palette::secondary, {}, ui::text::body);
    field_ = plannerPlainField(horizonQuestion(horizon), ui::text::callout);
    chip_ = new ui::Chip({}, QStringLiteral("bolt.fill"), ui::text::caption2);
    chip_->setLooks(ui::ChipLook{ui::Frame{}, plannerAccent}, ui::ChipLook{ui::Frame{}, plannerAccent});
    chip_->setPadding(QMargins(2, 2, 2, 2));
    ui::setPlainToolTip(chip_, QStringLiteral("Schedule on your calendar"));
    badge_ = new ScheduledBadge;
    ui::setPlainToolTip(badge_, QStringLiteral("On your calendar \u2014 click \u23f0 to move it, \u2715 to remove"));
    clock_ = plannerSymbolButton(QStringLiteral("clock"), ui::palette::secondary, QStringLiteral("Schedule\u2026"));
    unschedule_ = plannerSymbolButton(QStringLiteral("calendar.badge.minus"), ui::palette::secondary,
                                      QStringLiteral("Remove from calendar"));
    pin_ = plannerSymbolButton(QStringLiteral("pin"), ui::palette::secondary, pinHelp);
    pin_->setObjectName(QStringLiteral("pin"));

    auto* menuButton = new QToolButton;
    menuButton->setAutoRaise(true);
    // The button has no action of its own, so a press opens the menu at once.
    menuButton->setPopupMode(QToolButton::InstantPopup);
    menuButton->setIcon(ui::symbols::icon(QStringLiteral("ellipsis"), ui::palette::secondary));
    menuButton->setProperty(ui::symbolProperty, QStringLiteral("ellipsis"));
    // Qt draws a small arrow on a tool button that has a menu; the ellipsis already says as much,
    // and the button is only 24 pixels wide.
    menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    menuButton->setFixedWidth(24);
    auto* menu = new QMenu(menuButton);
    for (DumpHorizon other : allDumpHorizons) {
        // A line can't move to where it already is: a row made for Week has no "Move to" entry for
        // Week.
        if (other == horizon) continue;
        QAction* action = menu->addAction(QStringLiteral("Move to ") + label(other));
        // The target is copied into the handler because the loop variable is gone when the menu is
        // used; the line's id is looked up only then.
        connect(action, &QAction::triggered, this, [this, other] { model_.move(id_, other); });
    }
    menu->addSeparator();
    QAction* remove = menu->addAction(QStringLiteral("Delete"));
    connect(remove, &QAction::triggered, this, [this] { model_.remove(id_); });
    menuButton->setMenu(menu);

    row->addWidget(done_);
    // The field alone stretches, so the buttons keep their size at the right edge whatever the
    // length of the text.
    row->addWidget(field_, 1);
    row->addWidget(chip_);
    row->addWidget(badge_);
    row->addWidget(clock_);
    row->addWidget(unschedule_);
    row->addWidget(pin_);
    row->addWidget(menuButton);

    connect(done_, &QAbstractButton::clicked, this, [this] { model_.toggleDone(id_); });
    ui::onUserEdit(field_, [this](const QString& text) { model_.setText(id_, text); });
    connect(field_, &QLineEdit::returnPressed, this, &DumpLineView::returnPressed);
    connect(chip_, &QAbstractButton::clicked, this, [this] { model_.scheduleDetected(id_); });
    connect(clock_, &QAbstractButton::clicked, this, &DumpLineView::clockClicked);
    connect(unschedule_, &QAbstractButton::clicked, this, [this] { model_.unschedule(id_); });
    connect(pin_, &QAbstractButton::clicked, this, [this] { model_.pin(id_); });
}

QWidget* DumpLineView::clock() const { return clock_; }

// Fills the row from the line and remembers what it showed. Every part that depends on the line is
// set again on each pass, in both directions, so nothing is left over from an earlier state such
// as done or just pinned.
void DumpLineView::update(const DumpLine& line, bool calendarAuthorized) {
    // The access flag is compared along with the line, because it alone enables the chip and the
    // clock: when access is granted, an unchanged line must still pass through here.
    if (shown_ && shown_->first == line && shown_->second == calendarAuthorized) return;
    shown_ = std::pair(line, calendarAuthorized);
    id_ = line.id;
    const QColor doneColour = line.done ? plannerAccent : ui::palette::secondary;
    done_->setSymbol(line.done ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"));
    done_->setLooks(ui::ChipLook{ui::Frame{}, doneColour}, ui::ChipLook{ui::Frame{}, doneColour});
    // The fading is a share of the secondary colour's own alpha, not a fixed value: if that colour
    // had an alpha of 0.5, a done line would get 0.6 x 0.5 = 0.3 and so stay fainter than ordinary
    // secondary text.
    ui::setTextColour(field_, line.done ? ui::withAlpha(ui::palette::secondary, 0.6 * ui::palette::secondary.alphaF())
                                        : ui::palette::primary);
    ui::show(field_, line.text);
    // The chip and the badge both take their words from whenLabel. The chip depends on a detected
    // date and the badge on a scheduled one, and the one without its date gets an empty text.
    showWhen(chip_, line.detected.has_value());
    chip_->setTitle(line.detected ? line.whenLabel : QString());
    // Without calendar access the offer can still be seen but not clicked.
    chip_->setEnabled(calendarAuthorized);
    showWhen(badge_, line.scheduledAt.has_value());
    badge_->setText(line.scheduledAt ? line.whenLabel : QString());
    clock_->setEnabled(calendarAuthorized);
    const QString clockHelp = line.scheduledAt ? QStringLiteral("Reschedule\u2026") : QStringLiteral("Schedule\u2026");
    ui::setPlainToolTip(clock_, clockHelp);
    // The button shows only a symbol, so a screen reader depends on this name; it changes together
    // with the tooltip when the line gets or loses its time.
    clock_->setAccessibleName(clockHelp);
    showWhen(unschedule_, line.scheduledAt.has_value());
    // Just pinned: a filled pin in the accent says the line is on the wallpaper now.
    const QColor pinColour = line.justPinned ? plannerAccent : ui::palette::secondary;
    pin_->setSymbol(line.justPinned ? QStringLiteral("pin.fill") : QStringLiteral("pin"));
    pin_->setLooks(ui::ChipLook{ui::Frame{}, pinColour}, ui::ChipLook{ui::Frame{}, pinColour});
    const QString help = line.justPinned ? pinnedHelp : pinHelp;
    ui::setPlainToolTip(pin_, help);
    pin_->setAccessibleName(help);
}

void DumpLineView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ui::paintFrame(p, rect(), ui::Frame{ui::white(0.04), QColor(), 8});
}

BrainDumpTab::BrainDumpTab(PlannerStores stores, QWidget* parent) : QWidget(parent), stores_(stores), model_(stores) {
    // The palette only supplies the dark colours; the automatic fill is what paints the background
    // with them.
    setPalette(ui::darkPalette());
    setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 20);
    column->setSpacing(16);

    PlannerStore& planner = stores_.planner;
    column->addWidget(new PlannerDateHeader(planner.clock(), planner.dateContext()));
    column->addLayout(padded(new CalendarAccessBanner(planner), 16, 0, 16, 0));
    column->addLayout(padded(ui::makeWrappingLabel(QStringLiteral("Get it out of your head. Type a line per thing \u2014 Enter "
                                                                  "starts the next one. Mention a day (\"ship the demo "
                                                                  "friday\") and Nimbrelune offers to schedule it."),
                                                   ui::text::callout, ui::palette::secondary),
                             16, 4, 16, 0));
    // Makes a coach card together with its view, which takes ownership of the card. The tab has no
    // selected day, so the card's context day is taken from the clock when the tab is built.
    auto coach = [&](const QString& location, const std::vector<CoachPrompt>& pool) {
        auto* card = new CoachCard(location, pool, stores_.prompts, planner, stores_.queue);
        card->setContextDay(planner.clock().now());
        return padded(new CoachPromptCardView(card), 16, 0, 16, 0);
    };
    column->addLayout(coach(coachLocation::dumpTop, PromptPools::dumpTop()));
    column->addWidget(makeBlock(DumpHorizon::Week));
    column->addWidget(makeBlock(DumpHorizon::Month));
    column->addLayout(coach(coachLocation::dumpMid, PromptPools::dumpMid()));
    column->addWidget(makeBlock(DumpHorizon::Beyond));
    column->addWidget(makeKeystoneSection(stores_));
    column->addStretch();
    // Above the scrolling page, so that it shows wherever the line was added.
    notice_ = ui::makeWrappingLabel({}, ui::text::caption, plannerOrange);
    notice_->setObjectName(QStringLiteral("notice"));
    outer->addLayout(padded(notice_, 16, 8, 16, 0));
    outer->addWidget(plannerScrollArea(page));

    makePopover();
    model_.state().bind(this, [this](const BrainDumpState& s) { showState(s); });
}

// Defined here, where DumpLineView is complete: inside the class it is only declared, and
// destroying the keyed rows needs the full type.
BrainDumpTab::~BrainDumpTab() = default;

QWidget* BrainDumpTab::makeBlock(DumpHorizon horizon) {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(16, 0, 16, 0);
    column->setSpacing(6);
    // This first access creates the map entry, and the rest of the function fills it. Each horizon
    // that appears in the model's state needs its own makeBlock() call, as showState() looks the
    // block up by horizon and uses its pointers at once.
    Block& b = blocks_[horizon];

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    header->addWidget(ui::makeLabel(label(horizon), ui::text::headline));
    b.count = ui::makeLabel({}, ui::text::caption2, ui::palette::secondary);
    header->addWidget(b.count);
    header->addStretch();
    auto* plus = plannerSymbolButton(QStringLiteral("plus"), plannerAccent, QStringLiteral("Add a line"));
    header->addWidget(plus);
    column->addLayout(header);

    // Stands in for the first line of an empty block: it has the question, fill and corner radius
    // of a real row, but it is a button, and a click adds the line that replaces it.
    b.placeholder = new ui::Chip(horizonQuestion(horizon), {}, ui::text::callout);
    const ui::ChipLook look{ui::Frame{ui::white(0.04), QColor(), 8},
                            ui::withAlpha(ui::palette::secondary, 0.8 * ui::palette::secondary.alphaF())};
    b.placeholder->setLooks(look, look);
    b.placeholder->setPadding(QMargins(10, 9, 10, 9));
    b.placeholder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(b.placeholder);

    b.lines = new QVBoxLayout;
    b.lines->setSpacing(4);
    column->addLayout(b.lines);
    // The first hook names a line by its id, the second makes a row for it and the third fills
    // that row. A row fresh from the second hook shows no line yet.
    b.rows = std::make_unique<ui::KeyedRows<DumpLine, DumpLineView, QUuid>>(
        b.lines, ui::KeyedRows<DumpLine, DumpLineView, QUuid>::Hooks{
                     [](const DumpLine& l) { return l.id; },
                     [this, horizon](const DumpLine& l) {
                         auto* row = new DumpLineView(model_, horizon);
                         connect(row, &DumpLineView::returnPressed, this, [this, horizon] { addLine(horizon); });
                         // The id is copied because the line is only lent for the length of this
                         // call, and clockClicked carries no id.
                         connect(row, &DumpLineView::clockClicked, this, [this, id = l.id] { model_.openSchedule(id); });
                         return row;
                     },
                     [this](DumpLineView& row, const DumpLine& l) {
                         // Calendar access belongs to the whole tab and isn't part of a line, so
                         // it is read from the model. This relies on the model's current state
                         // being the one whose lines are being applied.
                         row.update(l, model_.state().current().calendarAuthorized);
                     }});

    connect(plus, &QAbstractButton::clicked, this, [this, horizon] { addLine(horizon); });
    connect(b.placeholder, &QAbstractButton::clicked, this, [this, horizon] { addLine(horizon); });
    return block;
}

QWidget* BrainDumpTab::makeKeystoneSection(PlannerStores stores) {
    auto* section = new QWidget;
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(16, 4, 16, 0);
    column->setSpacing(8);
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new ui::SymbolView(QStringLiteral("sparkles"), ui::text::headline.points, plannerAccent));
    header->addWidget(ui::makeLabel(QStringLiteral("Keystone Habits"), ui::text::headline));
    header->addWidget(ui::makeLabel(QStringLiteral("your highest-leverage change \u2014 answers become habits"),
                                    ui::text::caption2, ui::palette::secondary));
    header->addStretch();
    column->addLayout(header);
    for (const KeystoneQuestion& q : keystoneQuestions()) column->addWidget(new KeystoneHabitCard(q, stores));
    return section;
}

// One popover serves the lines of all blocks. Which line it is for is kept in the model as
// schedulingItem, so the handlers pass on a date at most and no id.
void BrainDumpTab::makePopover() {
    popover_ = new PlannerDatePopover(QStringLiteral("Schedule on your calendar"), QStringLiteral("Schedule"),
                                      stores_.planner.dateContext(), this);
    connect(popover_, &PlannerDatePopover::dateEdited, this, [this](Date d) { model_.setScheduleDate(d); });
    connect(popover_, &PlannerDatePopover::cancelled, this, [this] { model_.closeSchedule(); });
    connect(popover_, &PlannerDatePopover::confirmed, this, [this] { model_.confirmSchedule(); });
    // Closed by a click outside or Esc: the popover's line is forgotten, as with Cancel.
    connect(popover_, &ui::Popover::closed, this, [this] {
        // The popover can also close after the model has let go of the line; there is then nothing
        // left to cancel.
        if (model_.state().current().schedulingItem) model_.closeSchedule();
    });
}

// An id doesn't tell its horizon, so each block is asked in turn. The result is null for a line
// that has no row, and callers must check for that.
DumpLineView* BrainDumpTab::lineView(QUuid id) const {
    for (const auto& [horizon, block] : blocks_)
        if (DumpLineView* row = block.rows->row(id)) return row;
    return nullptr;
}

void BrainDumpTab::addLine(DumpHorizon horizon) {
    const QUuid id = model_.addLine(horizon);
    // A null id means that no line was added, so there is no row to focus.
    if (id.isNull()) return;
    // The handler keeps the id and not a row pointer: the row may not exist yet, and by the time
    // this runs it may have been removed again.
    stores_.queue.post(this, [this, id] {
        if (DumpLineView* row = lineView(id)) row->field()->setFocus(Qt::OtherFocusReason);
    });
}

void BrainDumpTab::showState(const BrainDumpState& s) {
    notice_->setText(s.notice);
    showWhen(notice_, !s.notice.isEmpty());
    for (const DumpHorizonBlock& h : s.horizons) {
        Block& b = blocks_[h.horizon];
        b.count->setText(QString::number(h.openCount) + QStringLiteral(" open"));
        showWhen(b.placeholder, h.lines.empty());
        b.rows->apply(h.lines);
    }
    // Comes after the rows are applied: the popover is anchored to a row's clock, and a line that
    // is new in this state has its row only from then on.
    showPopover(s);
}

// Whether the popover is open comes from the state, but its anchor comes from the rows. If the
// line being scheduled has no row, the popover is still told to be open, with a null anchor.
void BrainDumpTab::showPopover(const BrainDumpState& s) {
    DumpLineView* row = s.schedulingItem ? lineView(*s.schedulingItem) : nullptr;
    popover_->follow(s.schedulingItem.has_value(), s.scheduleDate, row ? row->clock() : nullptr);
}

}  // namespace nb
