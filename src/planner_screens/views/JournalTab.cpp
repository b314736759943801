/*
 * Builds the journal page as one tree of Qt widgets and keeps it in step with a JournalTabModel.
 * Control runs in a loop: clicks and typing call the model, the model publishes a JournalTabState,
 * and showState copies that state into the widgets, so handlers do not restyle widgets themselves.
 * The constructor has to create the widgets, keyed row lists and popovers before it binds to the
 * state, because showState uses them without null checks. Drafts and goals are row widgets matched
 * by id, and the date popovers find the button they belong to through the same ids. The night-only
 * sections are refreshed only while the night page is selected.
 */
#include "planner_screens/views/JournalTab.h"

#include "planner_screens/views/JournalWindDown.h"
#include "planner_screens/views/PlannerParts.h"
#include "ui/Binder.h"
#include "ui/Controls.h"
#include "ui/Metrics.h"
#include "ui/Symbols.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace nb {
namespace {

// Used twice: as the editor's height before its first fit, and as the floor in fitEditor, so an
// empty page still offers room to write and to click.
constexpr int editorMinimumHeight = 220;

QString placeholder(JournalPeriod period) {
    return period == JournalPeriod::Morning ? QStringLiteral("Start writing \u2014 don't overthink it\u2026")
                                            : QStringLiteral("Reflect on the day\u2026");
}

// The same wording serves the text field in a goal row and the hint that stands in for an empty
// goal column.
QString goalHint(GoalHorizon horizon) {
    return horizon == GoalHorizon::Short ? QStringLiteral("a goal for the next week or two\u2026")
                                         : QStringLiteral("where you're headed this year\u2026");
}

QColor faded(const QColor& colour, double opacity) { return ui::withAlpha(colour, colour.alphaF() * opacity); }

// Takes the style by value, so the shared ui::text style passed in keeps its own design.
ui::TextStyle serif(ui::TextStyle style) {
    style.design = ui::Design::Serif;
    return style;
}

// A card of the given frame, padding and spacing.
ui::Card* framed(const ui::Frame& frame, int padding, int spacing) {
    // Created without a parent; the card gets its owner when the caller puts it into a layout.
    auto* card = new ui::Card(nullptr, padding, spacing);
    card->setFrame(frame);
    return card;
}

// A title row: a symbol in the accent, the title in headline style, a note in caption2.
QHBoxLayout* sectionTitle(const QString& symbol, const QString& title, const QString& note) {
    // The row has no parent yet, so its widgets are only adopted once the caller adds it to a
    // layout that belongs to a widget.
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(new ui::SymbolView(symbol, ui::text::headline.points, plannerAccent));
    row->addWidget(ui::makeLabel(title, ui::text::headline));
    if (!note.isEmpty()) row->addWidget(ui::makeLabel(note, ui::text::caption2, ui::palette::secondary));
    row->addStretch();
    return row;
}

// A new prompt or spark fades in over 0.35 s, ease in and out; the first text shows at once.
void showFading(QLabel* label, const QString& text) {
    // showState runs for unrelated changes too, such as a keystroke in the editor. Leaving here on
    // equal text keeps those passes from restarting a fade.
    if (label->text() == text) return;
    // Has to be read before setText, since it asks about the old text. A hidden label also changes
    // without a fade, as nobody would see it run.
    const bool fade = !label->text().isEmpty() && label->isVisible();
    label->setText(text);
    if (!fade) return;
    auto* effect = new QGraphicsOpacityEffect(label);
    // The label owns its effect and deletes the previous one here. The animation is a child of its
    // effect, so an unfinished older fade ends with it and two fades never run on one label.
    label->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(350);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    // Once it is done the label draws without the effect again (unless a newer fade took its place).
    QObject::connect(animation, &QPropertyAnimation::finished, label, [label, effect = QPointer(effect)] {
        // The call is queued because removing the effect deletes the animation too, which must not
        // happen while that animation is still emitting finished. By the time it runs, a newer
        // fade may have deleted this effect; the QPointer is then null and the newer effect stays
        // in place.
        if (effect && label->graphicsEffect() == effect) label->setGraphicsEffect(nullptr);
    }, Qt::QueuedConnection);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// Symbol-only buttons have no text for a screen reader, so the tooltip text doubles as the
// accessible name.
void setHelp(QWidget* widget, const QString& help) {
    ui::setPlainToolTip(widget, help);
    widget->setAccessibleName(help);
}

// Gives the chip the same look for on and off, so its colour depends on the row data passed to
// update and not on the chip's own checked state.
void setButtonColour(ui::Chip* button, const QColor& colour) {
    const ui::ChipLook look{ui::Frame{}, colour};
    button->setLooks(look, look);
}

}  // namespace

// --- rows

DraftRowView::DraftRowView(JournalTabModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    include_ = plannerSymbolButton(QStringLiteral("checkmark.square.fill"), plannerAccent, {}, ui::text::body);
    auto* text = new QVBoxLayout;
    text->setSpacing(1);
    title_ = ui::makeWrappingLabel({}, ui::text::callout);
    source_ = new ui::TruncatingLabel({}, ui::TextStyle{9}, faded(ui::palette::secondary, 0.7));
    text->addWidget(title_);
    text->addWidget(source_);
    when_ = ui::makeLabel({}, ui::text::caption, plannerAccent);
    clock_ = plannerSymbolButton(QStringLiteral("clock"), ui::palette::secondary, QStringLiteral("Change day or time"));
    auto* drop = plannerSymbolButton(QStringLiteral("xmark.circle"), ui::palette::secondary, QStringLiteral("Drop this draft"));
    row->addWidget(include_);
    row->addLayout(text, 1);
    row->addWidget(when_);
    row->addWidget(clock_);
    row->addWidget(drop);

    // The handlers read id_ at the moment of the click, so they act on the draft given in the
    // latest update. Until the first update id_ is a null QUuid.
    connect(include_, &QAbstractButton::clicked, this, [this] { model_.toggleDraft(id_); });
    connect(clock_, &QAbstractButton::clicked, this, [this] { model_.openDraftDate(id_); });
    connect(drop, &QAbstractButton::clicked, this, [this] { model_.dropDraft(id_); });
}

QWidget* DraftRowView::clock() const { return clock_; }

// Copies one draft into the row and may run many times on the same widget. The name hides
// QWidget::update(), so a plain repaint request on this class has to be written QWidget::update().
void DraftRowView::update(const DraftRow& row) {
    id_ = row.id;
    include_->setSymbol(row.accepted ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"));
    setButtonColour(include_, row.accepted ? plannerAccent : ui::palette::secondary);
    // The box is a symbol without text, so its state is also put into words for screen readers.
    include_->setAccessibleName(row.accepted ? QStringLiteral("Included") : QStringLiteral("Left out"));
    title_->setText(row.title);
    ui::setTextColour(title_, row.accepted ? ui::palette::primary : ui::palette::secondary);
    source_->setText(row.source);
    when_->setText(row.whenLabel);
}

void DraftRowView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // Dividing by the primary colour's own alpha cancels it inside faded, which leaves a
    // background of alpha 0.05 whatever alpha the palette uses.
    ui::paintFrame(p, rect(), ui::Frame{faded(ui::palette::primary, 0.05 / ui::palette::primary.alphaF()), QColor(), 7});
}

// The horizon only picks the hint in the field; the goal itself is identified by id_, which update
// fills in.
GoalRowView::GoalRowView(JournalTabModel& model, GoalHorizon horizon, QWidget* parent) : QWidget(parent), model_(model) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(8);
    done_ = plannerSymbolButton(QStringLiteral("circle"), ui::palette::secondary, {}, ui::text::body);
    field_ = plannerPlainField(goalHint(horizon), ui::text::callout);
    badge_ = new ScheduledBadge;
    schedule_ = plannerSymbolButton(QStringLiteral("calendar.badge.plus"), ui::palette::secondary, QStringLiteral("Put on calendar"));
    unschedule_ = plannerSymbolButton(QStringLiteral("calendar.badge.minus"), ui::palette::secondary,
                                      QStringLiteral("Remove from calendar"));
    // This button gets empty help text, so its accessible name has to be set separately.
    auto* trash = plannerSymbolButton(QStringLiteral("trash"), ui::withAlpha(plannerRed, 0.8), {});
    trash->setAccessibleName(QStringLiteral("Delete"));
    row->addWidget(done_);
    row->addWidget(field_, 1);
    row->addWidget(badge_);
    row->addWidget(schedule_);
    row->addWidget(unschedule_);
    row->addWidget(trash);

    connect(done_, &QAbstractButton::clicked, this, [this] { model_.toggleGoalDone(id_); });
    // Typing goes to the model as it happens, and the resulting state comes back through update.
    // The row widget therefore has to survive that round trip, which is why rows are matched by
    // id.
    ui::onUserEdit(field_, [this](const QString& text) { model_.setGoalText(id_, text); });
    connect(schedule_, &QAbstractButton::clicked, this, [this] { model_.openGoalSchedule(id_); });
    connect(unschedule_, &QAbstractButton::clicked, this, [this] { model_.unscheduleGoal(id_); });
    connect(trash, &QAbstractButton::clicked, this, [this] { model_.removeGoal(id_); });
}

QWidget* GoalRowView::scheduleButton() const { return schedule_; }

// Calendar access is passed separately because it applies to the whole tab and is not part of a
// goal. As in DraftRowView, this name hides QWidget::update().
void GoalRowView::update(const GoalRow& row, bool calendarAuthorized) {
    id_ = row.id;
    done_->setSymbol(row.done ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"));
    setButtonColour(done_, row.done ? plannerAccent : ui::palette::secondary);
    done_->setAccessibleName(row.done ? QStringLiteral("Done") : QStringLiteral("Not done"));
    ui::setTextColour(field_, row.done ? faded(ui::palette::secondary, 0.6) : ui::palette::primary);
    // This also runs while the user types in the field. A plain QLineEdit::setText would move the
    // cursor to the end, so the text goes through ui::show.
    ui::show(field_, row.text);
    showWhen(badge_, row.scheduledLabel.has_value());
    // Set even when the badge is hidden, so value_or supplies an empty text for a goal that is not
    // scheduled.
    badge_->setText(row.scheduledLabel.value_or(QString()));
    // Without calendar access the schedule button stays visible but disabled. The remove button
    // below follows only whether the goal has a scheduled label.
    schedule_->setEnabled(calendarAuthorized);
    setHelp(schedule_, row.scheduledLabel ? QStringLiteral("Reschedule") : QStringLiteral("Put on calendar"));
    showWhen(unschedule_, row.scheduledLabel.has_value());
}

void GoalRowView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ui::paintFrame(p, rect(), ui::Frame{faded(ui::palette::primary, 0.04 / ui::palette::primary.alphaF()), QColor(), 7});
}

// --- the tab

JournalTab::JournalTab(PlannerStores stores, QWidget* parent) : QWidget(parent), model_(stores) {
    setPalette(ui::darkPalette());
    setAutoFillBackground(true);
    auto* outer = plannerColumn(this, 0);
    const PlannerStore& planner = stores.planner;
    outer->addWidget(new PlannerDateHeader(planner.clock(), planner.dateContext()));
    outer->addWidget(makeHeader());
    outer->addWidget(new ui::Divider);

    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(ui::metric::pagePadding);
    column->setSpacing(14);
    column->addWidget(makeBanner());
    column->addWidget(makeFreeWrite());
    // The night parts share one container, so showState can show or hide them all with a single
    // call.
    nightSections_ = new QWidget;
    auto* night = plannerColumn(nightSections_, 14);
    night->addWidget(makeDrafting());
    night->addWidget(makeGoals());
    night->addWidget(new ui::Divider);
    windDown_ = new JournalWindDownView(model_);
    night->addWidget(windDown_);
    column->addWidget(nightSections_);
    // Takes up the spare height, so a short page stays at the top of the scroll area.
    column->addStretch(1);
    outer->addWidget(plannerScrollArea(page), 1);

    // The popovers are not placed in any layout; they get this tab as parent and are positioned
    // through showPopovers.
    makeDraftPopover();
    makeGoalPopover();
    // Has to stay last: showState reaches into widgets created by all the make functions above.
    model_.state().bind(this, [this](const JournalTabState& s) { showState(s); });
}

// Defined here because in the class body the row types used by the KeyedRows members are only
// forward declared.
JournalTab::~JournalTab() = default;

QWidget* JournalTab::makeHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(ui::metric::barPadding);
    row->setSpacing(12);
    // The order of the segments is a contract: index 0 is Morning and index 1 is Night, both in
    // the edit handler below and in showHeader.
    period_ = new ui::SegmentedPicker({{QStringLiteral("Morning Pages"), QStringLiteral("sunrise.fill")},
                                       {QStringLiteral("Night Goals"), QStringLiteral("moon.stars.fill")}});
    period_->setFixedWidth(320);
    row->addWidget(period_);

    auto* marks = new QHBoxLayout;
    marks->setSpacing(5);
    morningMark_ = new ui::SymbolView(QStringLiteral("checkmark.circle"), ui::text::caption.points);
    nightMark_ = new ui::SymbolView(QStringLiteral("checkmark.circle"), ui::text::caption.points);
    marks->addWidget(morningMark_);
    marks->addWidget(nightMark_);
    row->addLayout(marks);
    row->addStretch();

    streak_ = new QWidget;
    auto* streak = new QHBoxLayout(streak_);
    streak->setContentsMargins(0, 0, 0, 0);
    streak->setSpacing(4);
    streak->addWidget(new ui::SymbolView(QStringLiteral("flame.fill"), ui::text::caption.points, plannerOrange));
    streakText_ = ui::makeLabel({}, ui::text::caption, plannerOrange);
    streak->addWidget(streakText_);
    ui::setPlainToolTip(streak_, QStringLiteral("Your journaling streak \u2014 keep it alive"));
    row->addWidget(streak_);

    ui::onUserEdit(period_, [this](int index) {
        model_.setPeriod(index == 0 ? JournalPeriod::Morning : JournalPeriod::Night);
    });
    return header;
}

QWidget* JournalTab::makeBanner() {
    ui::Card* banner = framed(ui::Frame{ui::withAlpha(plannerAccent, 0.07), ui::withAlpha(plannerAccent, 0.22), 12}, 14, 0);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    banner->column()->addLayout(row);
    bannerSymbol_ = new ui::SymbolView(QStringLiteral("sunrise.fill"), ui::text::title3.points, plannerAccent);
    // The stretch under the symbol keeps it level with the first line when the prompt wraps over
    // several lines. The shuffle button gets the same treatment in shuffleBox.
    auto* symbolBox = new QVBoxLayout;
    symbolBox->setContentsMargins(0, 2, 0, 0);
    symbolBox->addWidget(bannerSymbol_);
    symbolBox->addStretch();
    row->addLayout(symbolBox);

    auto* text = new QVBoxLayout;
    text->setSpacing(3);
    bannerSubtitle_ = ui::makeWrappingLabel(
        QStringLiteral("Look back, then look forward. Turn tonight's goals into real calendar plans."), ui::text::caption2,
        ui::palette::secondary);
    // Starts empty, which showFading takes as the sign to show the first prompt without a fade.
    prompt_ = ui::makeWrappingLabel({}, serif(ui::text::title3), ui::white(0.9 * ui::palette::primary.alphaF()));
    ui::TextStyle sparkStyle = serif(ui::text::callout);
    sparkStyle.italic = true;
    spark_ = ui::makeWrappingLabel({}, sparkStyle, ui::palette::secondary);
    spark_->setContentsMargins(0, 4, 0, 0);
    text->addWidget(bannerSubtitle_);
    text->addWidget(prompt_);
    text->addWidget(spark_);
    row->addLayout(text, 1);
    row->addSpacing(6);

    shuffle_ = new ui::Chip(QStringLiteral("Another"), QStringLiteral("arrow.2.circlepath"), ui::text::caption);
    const auto [on, off] = ui::Chip::plainLooks(plannerAccent);
    shuffle_->setLooks(on, off);
    shuffle_->setPadding(QMargins(2, 2, 2, 2));
    auto* shuffleBox = new QVBoxLayout;
    shuffleBox->addWidget(shuffle_);
    shuffleBox->addStretch();
    row->addLayout(shuffleBox);
    connect(shuffle_, &QAbstractButton::clicked, this, [this] { model_.shuffle(); });
    return banner;
}

QWidget* JournalTab::makeFreeWrite() {
    const QColor primary = ui::palette::primary;
    ui::Card* box = framed(ui::Frame{faded(primary, 0.04 / primary.alphaF()), faded(primary, 0.08 / primary.alphaF()), 10}, 4, 0);
    QVBoxLayout* column = box->column();
    editor_ = new QPlainTextEdit;
    editor_->setFrameShape(QFrame::NoFrame);
    editor_->setFont(serif(ui::text::body).font());
    // The editor is always resized to hold its whole text, so it needs no scroll bars; the
    // surrounding page does the scrolling.
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab types a tab character into the page instead of moving the focus on.
    editor_->setTabChangesFocus(false);
    QPalette p = editor_->palette();
    // A clear base colour and a viewport that does not fill itself let the card's frame show
    // through behind the text.
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::PlaceholderText, faded(ui::palette::secondary, 0.5));
    editor_->setPalette(p);
    editor_->viewport()->setAutoFillBackground(false);
    editor_->setMinimumHeight(editorMinimumHeight);
    editor_->installEventFilter(this);
    column->addWidget(editor_);

    ui::onUserEdit(editor_, [this](const QString& text) { model_.setText(text); });
    // Listening to the layout instead of the user's edits also covers text set by the model. The
    // connection belongs to the current document's layout, so giving the editor another document
    // would require connecting again.
    connect(editor_->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &JournalTab::fitEditor);
    return box;
}

// The page grows with its text, so the tab scrolls as one page.
void JournalTab::fitEditor() {
    // The layout of a QPlainTextEdit reports its document height in lines, not pixels, hence the
    // multiplication by the line spacing. With a spacing of 17 and a margin of 4, 20 lines need 20
    // * 17 + 8 + 8 = 356 pixels, while 5 lines need 101 and are raised to 220.
    const double lines = editor_->document()->documentLayout()->documentSize().height();
    const int text = int(std::ceil(lines)) * editor_->fontMetrics().lineSpacing() +
                     2 * int(editor_->document()->documentMargin()) + 8;
    editor_->setFixedHeight(std::max(editorMinimumHeight, text));
}

bool JournalTab::eventFilter(QObject* watched, QEvent* event) {
    // Coming back to the page after midnight shows the new day's page before the first key.
    if (watched == editor_ && event->type() == QEvent::FocusIn) model_.checkDay();
    // The event is passed on, so the editor still receives its focus after the day check.
    return QWidget::eventFilter(watched, event);
}

QWidget* JournalTab::makeDrafting() {
    auto* section = new QWidget;
    auto* column = plannerColumn(section, 10);

    // This block and the drafts card are alternatives in the same place; showDrafting shows one of
    // them, depending on whether there are drafts.
    draftIdle_ = new QWidget;
    auto* idle = plannerColumn(draftIdle_, 10);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    draftButton_ = plannerButton(QStringLiteral("Draft Tomorrow's Tasks from Tonight's Words"), QStringLiteral("wand.and.stars"),
                                 ui::text::callout, true);
    row->addWidget(draftButton_, 0, Qt::AlignVCenter);
    row->addWidget(ui::makeWrappingLabel(QStringLiteral("Reads what you just wrote and drafts specific, schedulable tasks "
                                                        "\u2014 you confirm every one. On your computer only."),
                                         ui::text::caption2, ui::palette::secondary),
                   1);
    idle->addLayout(row);
    draftStatus_ = ui::makeWrappingLabel({}, ui::text::caption, plannerAccent);
    idle->addWidget(draftStatus_);
    column->addWidget(draftIdle_);
    column->addWidget(makeDraftsCard());

    connect(draftButton_, &QAbstractButton::clicked, this, [this] { model_.draftTasks(); });
    return section;
}

QWidget* JournalTab::makeDraftsCard() {
    ui::Card* card = framed(ui::Frame{ui::withAlpha(plannerAccent, 0.07), ui::withAlpha(plannerAccent, 0.25), 10}, 12, 8);
    // Kept as a plain QWidget because later code only shows or hides it.
    draftsCard_ = card;
    QVBoxLayout* column = card->column();
    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new ui::SymbolView(QStringLiteral("wand.and.stars"), ui::text::callout.points, plannerAccent));
    draftsHeader_ = ui::makeWrappingLabel({}, ui::text::callout.weighted(QFont::Bold));
    header->addWidget(draftsHeader_, 1);
    column->addLayout(header);

    draftList_ = new QVBoxLayout;
    draftList_->setSpacing(8);
    column->addLayout(draftList_);
    // The three hooks give a row its key, create its widget and fill it. The create hook ignores
    // its draft, since the content comes from the fill hook. The layout in draftList_ has to exist
    // first.
    draftRows_ = std::make_unique<ui::KeyedRows<DraftRow, DraftRowView, QUuid>>(
        draftList_, ui::KeyedRows<DraftRow, DraftRowView, QUuid>::Hooks{
                        [](const DraftRow& d) { return d.id; },
                        [this](const DraftRow&) { return new DraftRowView(model_); },
                        [](DraftRowView& view, const DraftRow& d) { view.update(d); }});

    // A confirmation that reached nothing keeps the drafts; its line shows with them.
    cardStatus_ = ui::makeWrappingLabel({}, ui::text::caption, plannerAccent);
    column->addWidget(cardStatus_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    // Created without a title, because the wording depends on the number of accepted drafts and is
    // set in showDrafting.
    confirm_ = plannerButton({}, QStringLiteral("calendar.badge.plus"), ui::text::callout, true);
    auto* dismiss = plannerButton(QStringLiteral("Dismiss"));
    buttons->addWidget(confirm_);
    buttons->addWidget(dismiss);
    buttons->addStretch();
    column->addLayout(buttons);

    connect(confirm_, &QAbstractButton::clicked, this, [this] { model_.confirmDrafts(); });
    connect(dismiss, &QAbstractButton::clicked, this, [this] { model_.dismissDrafts(); });
    return draftsCard_;
}

QWidget* JournalTab::makeGoals() {
    auto* section = new QWidget;
    auto* column = plannerColumn(section, 12);
    column->addLayout(sectionTitle(QStringLiteral("target"), QStringLiteral("Goals"),
                                   QStringLiteral("write them, then put them on the calendar")));
    column->addWidget(makeGoalColumn(GoalHorizon::Short));
    column->addWidget(makeGoalColumn(GoalHorizon::Long));
    return section;
}

QWidget* JournalTab::makeGoalColumn(GoalHorizon horizon) {
    const QColor primary = ui::palette::primary;
    ui::Card* box = framed(ui::Frame{faded(primary, 0.035 / primary.alphaF()), QColor(), 9}, 10, 5);
    QVBoxLayout* column = box->column();
    auto* title = new QHBoxLayout;
    title->addWidget(ui::makeLabel(horizon == GoalHorizon::Short ? QStringLiteral("Short-term") : QStringLiteral("Long-term"),
                                   ui::text::subheadline.weighted(QFont::Bold)));
    title->addStretch();
    auto* plus = plannerSymbolButton(QStringLiteral("plus"), plannerAccent, QStringLiteral("Add a goal"));
    title->addWidget(plus);
    column->addLayout(title);

    // Selects the member that this column fills. The reference is used only while building; the
    // lambdas capture the horizon instead.
    GoalColumn& c = horizon == GoalHorizon::Short ? shortGoals_ : longGoals_;
    c.hint = ui::makeWrappingLabel(goalHint(horizon), ui::text::caption, faded(ui::palette::secondary, 0.7));
    c.hint->setContentsMargins(0, 4, 0, 4);
    column->addWidget(c.hint);
    c.rows = new QVBoxLayout;
    c.rows->setSpacing(5);
    column->addLayout(c.rows);
    c.keyed = std::make_unique<ui::KeyedRows<GoalRow, GoalRowView, QUuid>>(
        c.rows, ui::KeyedRows<GoalRow, GoalRowView, QUuid>::Hooks{
                    [](const GoalRow& g) { return g.id; },
                    [this, horizon](const GoalRow&) { return new GoalRowView(model_, horizon); },
                    [this](GoalRowView& view, const GoalRow& g) {
                        // A GoalRow does not carry calendar access, so the hook reads it from the
                        // model's current state.
                        view.update(g, model_.state().current().calendarAuthorized);
                    }});
    connect(plus, &QAbstractButton::clicked, this, [this, horizon] { addGoal(horizon); });
    return box;
}

void JournalTab::makeDraftPopover() {
    draftPopover_ = new PlannerDatePopover(QStringLiteral("When?"), QStringLiteral("Set"),
                                           model_.stores().planner.dateContext(), this);
    // Picking a date only changes the pending date in the model, which returns to the popover as
    // draftDate. The draft itself is addressed separately, by the confirm handler.
    connect(draftPopover_, &PlannerDatePopover::dateEdited, this, [this](Date d) { model_.setDraftDate(d); });
    connect(draftPopover_, &PlannerDatePopover::cancelled, this, [this] { model_.closeDraftDate(); });
    connect(draftPopover_, &PlannerDatePopover::confirmed, this, [this] { model_.applyDraftDate(); });
    // Closed by a click outside or Esc: the draft keeps its time.
    connect(draftPopover_, &ui::Popover::closed, this, [this] {
        // Closing can also follow from Cancel, Set or a state change, when the model may already
        // have cleared editingDraft. The check avoids closing the edit a second time.
        if (model_.state().current().editingDraft) model_.closeDraftDate();
    });
}

// Works like the draft popover, with schedulingGoal as the open marker and goalDate as the pending
// date.
void JournalTab::makeGoalPopover() {
    goalPopover_ = new PlannerDatePopover(QStringLiteral("Schedule this goal"), QStringLiteral("Put on Calendar"),
                                          model_.stores().planner.dateContext(), this);
    connect(goalPopover_, &PlannerDatePopover::dateEdited, this, [this](Date d) { model_.setGoalDate(d); });
    connect(goalPopover_, &PlannerDatePopover::cancelled, this, [this] { model_.closeGoalSchedule(); });
    connect(goalPopover_, &PlannerDatePopover::confirmed, this, [this] { model_.scheduleGoal(); });
    connect(goalPopover_, &ui::Popover::closed, this, [this] {
        if (model_.state().current().schedulingGoal) model_.closeGoalSchedule();
    });
}

// An id does not tell which column its goal is in, so both are searched, short-term first. The
// result is null when neither column has a row for it.
GoalRowView* JournalTab::goalRow(QUuid id) const {
    if (GoalRowView* row = shortGoals_.keyed->row(id)) return row;
    return longGoals_.keyed->row(id);
}

void JournalTab::addGoal(GoalHorizon horizon) {
    const QUuid id = model_.addGoal(horizon);
    model_.stores().queue.post(this, [this, id] {
        // The row is looked up by id when the posted call runs, so a goal that is gone by then is
        // simply skipped.
        if (GoalRowView* row = goalRow(id)) row->field()->setFocus(Qt::OtherFocusReason);
    });
}

// --- showing the state

void JournalTab::showState(const JournalTabState& s) {
    showHeader(s);
    showBanner(s);
    editor_->setPlaceholderText(placeholder(s.period));
    // The user's own typing comes back through here. QPlainTextEdit::setPlainText would reset the
    // cursor and the undo history, so the text goes through ui::show.
    ui::show(editor_, s.text);
    const bool night = s.period == JournalPeriod::Night;
    showWhen(nightSections_, night);
    if (night) {
        showDrafting(s);
        showGoals(s);
        windDown_->update(s.windDown);
    }
    // Comes after the row lists are updated, so that a popover opened for a row that is new in
    // this state can find its button.
    showPopovers(s);
}

void JournalTab::showHeader(const JournalTabState& s) {
    ui::show(period_, s.period == JournalPeriod::Morning ? 0 : 1);
    auto mark = [](ui::SymbolView* view, bool written, const QString& page) {
        view->setSymbol(written ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("checkmark.circle"));
        view->setColour(written ? plannerAccent : faded(ui::palette::secondary, 0.5));
        // The page names end with a space, so the parts join to texts such as "Morning pages done"
        // or "Night goals not yet".
        setHelp(view, page + (written ? QStringLiteral("done") : QStringLiteral("not yet")));
    };
    mark(morningMark_, s.morningWritten, QStringLiteral("Morning pages "));
    mark(nightMark_, s.nightWritten, QStringLiteral("Night goals "));
    showWhen(streak_, !s.streak.isEmpty());
    streakText_->setText(s.streak);
}

void JournalTab::showBanner(const JournalTabState& s) {
    const bool morning = s.period == JournalPeriod::Morning;
    bannerSymbol_->setSymbol(morning ? QStringLiteral("sunrise.fill") : QStringLiteral("moon.stars.fill"));
    showWhen(bannerSubtitle_, !morning);
    showFading(prompt_, s.prompt);
    // Visibility is set before the text on purpose: when the night page hides the spark, a new
    // text is stored without a fade.
    showWhen(spark_, morning);
    showFading(spark_, s.spark);
    setHelp(shuffle_, morning ? QStringLiteral("Another spark") : QStringLiteral("Cycle to a different prompt"));
}

void JournalTab::showDrafting(const JournalTabState& s) {
    const bool drafting = !s.drafts.empty();
    showWhen(draftIdle_, !drafting);
    showWhen(draftsCard_, drafting);
    draftButton_->setEnabled(s.canDraft);
    // One status text has two labels, and at most one is visible. With no drafts it appears under
    // the draft button, with three drafts it appears in the card, and without a status both are
    // hidden.
    showWhen(draftStatus_, !drafting && s.draftStatus.has_value());
    showWhen(cardStatus_, drafting && s.draftStatus.has_value());
    draftStatus_->setText(s.draftStatus.value_or(QString()));
    cardStatus_->setText(s.draftStatus.value_or(QString()));
    draftsHeader_->setText(draftsHeaderText(int(s.drafts.size())));
    draftRows_->apply(s.drafts);
    // The header counts all drafts, while this button counts the accepted ones. With four drafts
    // and none accepted the card stays open, but confirming is disabled.
    confirm_->setTitle(confirmDraftsTitle(s.acceptedDrafts));
    confirm_->setEnabled(s.acceptedDrafts > 0);
}

void JournalTab::showGoals(const JournalTabState& s) {
    // Pairs each column with its list so both get the same treatment. Pointers are used because a
    // GoalColumn owns its keyed rows through a unique_ptr and cannot be copied.
    for (auto [column, rows] : {std::pair{&shortGoals_, &s.shortGoals}, std::pair{&longGoals_, &s.longGoals}}) {
        showWhen(column->hint, rows->empty());
        column->keyed->apply(*rows);
    }
}

void JournalTab::showPopovers(const JournalTabState& s) {
    // The row may be missing although an edit is open, so the button passed as anchor can be null.
    // Whether the popover is open depends on the optional id alone, not on finding the row.
    DraftRowView* draft = s.editingDraft ? draftRow(*s.editingDraft) : nullptr;
    draftPopover_->follow(s.editingDraft.has_value(), s.draftDate, draft ? draft->clock() : nullptr);
    GoalRowView* goal = s.schedulingGoal ? goalRow(*s.schedulingGoal) : nullptr;
    goalPopover_->follow(s.schedulingGoal.has_value(), s.goalDate, goal ? goal->scheduleButton() : nullptr);
}

}  // namespace nb
