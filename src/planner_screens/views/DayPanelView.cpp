/*
 * Shows the selected day: its events, its habits and a field for adding an event. Clicks and
 * typing go to CalendarTabModel, which also holds the unfinished texts, and render() draws each
 * new state from it. Events and habits are kept as keyed rows, so a row is matched to its item by
 * id. The rows and sections must exist before the constructor's last step, which binds render() to
 * the model.
 */
#include "planner_screens/views/DayPanelView.h"

#include "ui/Binder.h"
#include "ui/Buttons.h"
#include "ui/Surfaces.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace nb {

namespace {

const QColor deleteColour = ui::rgb(1.0, 0.23, 0.19, 0.8);

// The event's calendar colour as a thin upright bar.
class ColourBar : public QWidget {
public:
    explicit ColourBar(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(3, 26); }
    void setColour(const QColor& colour) {
        colour_ = colour;
        // Storing the colour draws nothing by itself; this asks Qt for a repaint, and paintEvent()
        // then uses the new value.
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        ui::paintFrame(p, rect(), ui::Frame{colour_, QColor(), 2, 1});
    }

private:
    QColor colour_;
};

// The shared background of event and habit rows. It opens a painter on the row itself, which Qt
// allows only during that row's paint event, so it must be called from there.
void paintRowFrame(QWidget* row) {
    QPainter p(row);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paintFrame(p, row->rect(), ui::Frame{ui::withAlpha(ui::palette::primary, 0.05), QColor(), 7, 1});
}

}  // namespace

// Made without an event: setRow() supplies the id that the pencil and trash handlers read when
// clicked. The title and the edit field share one place in the column, and setRow() shows one of
// them at a time.
DayPanelEventRow::DayPanelEventRow(CalendarTabModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(6);
    bar_ = new ColourBar;
    row->addWidget(bar_);

    auto* lines = new QVBoxLayout;
    lines->setSpacing(1);
    title_ = ui::makeWrappingLabel({}, ui::text::caption);
    title_->setMaximumHeight(2 * QFontMetrics(title_->font()).lineSpacing());  // at most two lines
    // With its width hint ignored, a long title can't widen the row; it wraps within the space it
    // is given.
    title_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    edit_ = new QLineEdit;
    edit_->setFont(ui::text::caption.font());
    edit_->hide();
    time_ = ui::makeLabel({}, ui::TextStyle{9}, ui::palette::secondary);
    lines->addWidget(title_);
    lines->addWidget(edit_);
    lines->addWidget(time_);
    row->addLayout(lines, 1);

    pencil_ = ui::plainButton({}, QStringLiteral("pencil"), ui::text::caption, ui::palette::secondary);
    trash_ = ui::plainButton({}, QStringLiteral("trash"), ui::text::caption, deleteColour);
    lock_ = new ui::SymbolView(QStringLiteral("lock"), ui::text::caption2.points,
                               ui::withAlpha(ui::palette::secondary, 0.6 * ui::palette::secondary.alphaF()));
    ui::setPlainToolTip(lock_, QStringLiteral("This calendar is read-only"));
    row->addWidget(pencil_);
    row->addWidget(trash_);
    row->addWidget(lock_);

    connect(pencil_, &QAbstractButton::clicked, this, [this] { model_.startEditing(id_); });
    connect(trash_, &QAbstractButton::clicked, this, [this] { model_.deleteEvent(id_); });
    ui::onUserEdit(edit_, [this](const QString& text) { model_.setEditText(text); });
    // No id or text is passed: the model has the text from setEditText() and knows from
    // startEditing() which event is meant.
    connect(edit_, &QLineEdit::returnPressed, this, [this] { model_.commitEdit(); });
}

void DayPanelEventRow::setRow(const CalendarTabState::EventRow& row, const QString& editText) {
    // Must be worked out before the field's visibility changes below. It is true only on the step
    // from showing to editing; later updates during the same edit find the field already shown and
    // leave the focus alone. isHidden() is used because it tells whether the field itself was
    // hidden, even while the whole panel isn't on screen.
    const bool startsEditing = row.editing && edit_->isHidden();
    id_ = row.id;
    // The cast holds because the constructor puts a ColourBar, a type known only in this source
    // file, into bar_ and nothing here replaces it.
    static_cast<ColourBar*>(bar_)->setColour(row.colour);
    title_->setText(row.title);
    title_->setVisible(!row.editing);
    edit_->setVisible(row.editing);
    if (row.editing) ui::show(edit_, editText);
    time_->setText(row.timeLabel);
    // An event that can be changed has the pencil and the trash; a read-only one has the lock in
    // their place.
    pencil_->setVisible(row.editable);
    trash_->setVisible(row.editable);
    lock_->setVisible(!row.editable);
    // Comes last, since a hidden field can't take the keyboard at once.
    if (startsEditing) edit_->setFocus();
}

void DayPanelEventRow::paintEvent(QPaintEvent*) { paintRowFrame(this); }

// The whole row is one button, made of a tick, a name and a mark. Its checked look comes only from
// setRow(), so a click changes nothing here until the model answers with a new state.
DayPanelHabitRow::DayPanelHabitRow(QWidget* parent) : QAbstractButton(parent) {
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    row->setSpacing(6);
    tick_ = new ui::SymbolView(QStringLiteral("square"), ui::text::caption.points);
    name_ = new ui::TruncatingLabel({}, ui::text::caption);
    name_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);  // a long name is cut at the panel's edge
    quit_ = new ui::SymbolView(QStringLiteral("hand.raised.fill"), 8, ui::palette::secondary);
    row->addWidget(tick_);
    row->addWidget(name_);
    row->addWidget(quit_);
    row->addStretch(1);
    // Lets clicks pass through the symbols and the name to the button beneath. It runs after all
    // of them are in the layout; a child added later would not be covered.
    for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DayPanelHabitRow::setRow(const CalendarTabState::HabitRow& row) {
    id_ = row.id;
    tick_->setSymbol(row.checked ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"));
    tick_->setColour(row.checked ? ui::palette::accent : ui::palette::secondary);
    name_->setText(row.name);
    ui::setTextColour(name_, row.checked ? ui::palette::secondary : ui::palette::primary);
    quit_->setVisible(row.quit);
    // The name is drawn by a child label and the button has no text of its own, so assistive tools
    // are given it here.
    setAccessibleName(row.name);
}

void DayPanelHabitRow::paintEvent(QPaintEvent*) { paintRowFrame(this); }

DayPanelView::DayPanelView(CalendarTabModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setFixedWidth(300);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(14, 14, 14, 14);
    column_->setSpacing(10);
    title_ = ui::makeLabel({}, ui::text::headline);
    column_->addWidget(title_);
    nothing_ = ui::makeLabel(QStringLiteral("Nothing scheduled."), ui::text::callout, ui::palette::secondary);
    column_->addWidget(nothing_);

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);  // as wide as the panel, long texts cut
    auto* list = new QVBoxLayout(content);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(6);

    habitSection_ = new QWidget;
    auto* habitList = new QVBoxLayout(habitSection_);
    habitList->setContentsMargins(0, 0, 0, 0);
    habitList->setSpacing(5);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(0, 4, 0, 0);
    header->setSpacing(4);
    header->addWidget(new ui::SymbolView(QStringLiteral("repeat"), ui::text::caption2.points, ui::palette::secondary));
    header->addWidget(ui::makeLabel(QStringLiteral("Habits"), ui::text::caption.weighted(QFont::Bold), ui::palette::secondary));
    header->addStretch(1);
    habitList->addLayout(header);
    list->addWidget(habitSection_);
    list->addStretch(1);
    scroll->setWidget(content);
    scroll->viewport()->setAutoFillBackground(false);
    column_->addWidget(scroll, 1);

    column_->addWidget(new ui::Divider);
    auto* quickAdd = new QHBoxLayout;
    quickAdd->setSpacing(6);
    draft_ = new QLineEdit;
    draft_->setPlaceholderText(QStringLiteral("Add to this day…"));
    add_ = new ui::Chip({}, QStringLiteral("plus"), ui::text::body);
    add_->setPadding(QMargins(8, 4, 8, 4));
    quickAdd->addWidget(draft_, 1);
    quickAdd->addWidget(add_);
    column_->addLayout(quickAdd);
    notice_ = ui::makeWrappingLabel({}, ui::text::caption, ui::palette::notice);
    column_->addWidget(notice_);
    accessNote_ = ui::makeLabel(QStringLiteral("Allow Calendar access to add events."), ui::text::caption2,
                                ui::palette::secondary);
    column_->addWidget(accessNote_);

    ui::onUserEdit(draft_, [this](const QString& text) { model_.setDraft(text); });
    connect(draft_, &QLineEdit::returnPressed, this, [this] { model_.addEvent(); });
    // The plus button and Enter do the same thing. Neither passes the text along, as the model has
    // followed it through setDraft().
    connect(add_, &QAbstractButton::clicked, this, [this] { model_.addEvent(); });

    events_ = std::make_unique<ui::KeyedRows<CalendarTabState::EventRow, DayPanelEventRow, QString>>(
        list, ui::KeyedRows<CalendarTabState::EventRow, DayPanelEventRow, QString>::Hooks{
                  [](const CalendarTabState::EventRow& row) { return row.id; },
                  [this](const CalendarTabState::EventRow&) { return new DayPanelEventRow(model_); },
                  [this](DayPanelEventRow& row, const CalendarTabState::EventRow& item) {
                      // The state has a single edit text for the whole panel, not one per event,
                      // so it is fetched from there; setRow() uses it only for the row being
                      // edited.
                      row.setRow(item, model_.state().current().editText);
                  }});
    // The header layout already sits at index 0 of habitList, hence the 1 at the end: habit rows
    // start below it.
    habits_ = std::make_unique<ui::KeyedRows<CalendarTabState::HabitRow, DayPanelHabitRow, QUuid>>(
        habitList,
        ui::KeyedRows<CalendarTabState::HabitRow, DayPanelHabitRow, QUuid>::Hooks{
            [](const CalendarTabState::HabitRow& row) { return row.id; },
            [this](const CalendarTabState::HabitRow&) {
                auto* row = new DayPanelHabitRow;
                // The id is read at the moment of the click, because the row has none until
                // setRow() has run.
                connect(row, &QAbstractButton::clicked, this, [this, row] { model_.toggleHabit(row->id()); });
                return row;
            },
            [](DayPanelHabitRow& row, const CalendarTabState::HabitRow& item) { row.setRow(item); }},
        1);

    model_.state().bind(this, [this](const CalendarTabState& state) { render(state); });
}

DayPanelView::~DayPanelView() = default;

// Index 1 is just below the day's title, which must therefore stay the first item of the column.
// The layout makes the card a child of the panel.
void DayPanelView::setCoachCard(QWidget* card) { column_->insertWidget(1, card); }

void DayPanelView::render(const CalendarTabState& state) {
    title_->setText(state.dayTitle);
    // Looks at events only: a day with two habits and no events still says that nothing is
    // scheduled, above its habits.
    nothing_->setVisible(state.events.empty());
    events_->apply(state.events);
    habits_->apply(state.habits);
    // The "Habits" heading is part of the section, so it disappears together with the last row.
    habitSection_->setVisible(!state.habits.empty());
    ui::show(draft_, state.draft);
    add_->setEnabled(state.canAdd);
    notice_->setText(state.notice);
    notice_->setVisible(!state.notice.isEmpty());
    accessNote_->setVisible(!state.authorized);
}

}  // namespace nb
