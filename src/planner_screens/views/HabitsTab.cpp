/*
 * Builds the Habits tab and its habit rows, and turns what the user does into calls on one shared
 * model. Nothing a handler does redraws a row directly: the model's state comes back through
 * showState(), which updates the header, feeds each section's keyed rows and picks the list or the
 * progress view. The sections have to be built before the state is bound, because showState()
 * reaches into them. Adding a habit is the one path with a second step: the new row is looked up
 * on a later turn of the queue to give it the keyboard.
 */
#include "planner_screens/views/HabitsTab.h"

#include "planner_screens/views/HabitProgressView.h"
#include "planner_screens/views/PlannerParts.h"
#include "platform/MainQueue.h"
#include "ui/Binder.h"
#include "ui/Metrics.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace nb {
namespace {

const QColor trashRed = ui::rgb(1.0, 0.23, 0.19, 0.8);

// A symbol button showing a state: its symbol, colour and help text follow what it shows.
void showSymbol(ui::Chip* button, const QString& symbol, const QColor& colour, const QString& help = {}) {
    button->setSymbol(symbol);
    const ui::ChipLook look{ui::Frame{}, colour};
    button->setLooks(look, look);
    // Without a help text the button keeps the tip and accessible name it already had; the check
    // box in a habit row relies on this.
    if (help.isEmpty()) return;
    ui::setPlainToolTip(button, help);
    button->setAccessibleName(help);
}

// A rounded panel filled with the primary colour at a low opacity, behind a section or a row.
class Panel : public QWidget {
public:
    Panel(double opacity, double radius) : opacity_(opacity), radius_(radius) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        ui::paintFrame(p, rect(), ui::Frame{ui::white(opacity_), QColor(), radius_});
    }

private:
    double opacity_, radius_;
};

}  // namespace

// Builds the widgets and connects them once. The handlers read id_ when they run, not when they
// are connected, so the row acts on the habit last given to update(), which has to be called
// before the row is used.
HabitRowView::HabitRowView(HabitsTabModel& model, HabitKind kind, const QStringList& weekdays, QWidget* parent)
    : QWidget(parent), model_(model) {
    const HabitKindTexts& texts = habitKindTexts(kind);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 5, 8, 5);
    row->setSpacing(8);

    check_ = plannerSymbolButton(QStringLiteral("square"), ui::palette::secondary, texts.checkHelp, ui::text::title3);
    field_ = plannerPlainField(texts.placeholder, ui::text::callout);

    frequency_ = new ui::Chip({}, {}, ui::text::caption);
    const ui::ChipLook menuLook{ui::Frame{ui::white(0.06), QColor(), 5}, ui::palette::primary};
    frequency_->setLooks(menuLook, menuLook);
    frequency_->setPadding(QMargins(6, 2, 6, 2));
    // A fixed width keeps the menus of all rows aligned, however long the chosen frequency reads.
    frequency_->setFixedWidth(110);
    menu_ = makeMenu(weekdays);

    tally_ = new QWidget;
    auto* tally = new QHBoxLayout(tally_);
    tally->setContentsMargins(0, 0, 0, 0);
    tally->setSpacing(3);
    flame_ = new ui::SymbolView(QStringLiteral("flame.fill"), ui::text::caption.points, plannerOrange);
    tallyText_ = ui::makeLabel({}, ui::text::caption);
    tally->addWidget(flame_);
    tally->addWidget(tallyText_);
    tally->addStretch();
    // The frequency menus of the rows stay in one column whatever the rows count.
    tally_->setMinimumWidth(36);
    QSizePolicy keepPlace = tally_->sizePolicy();
    // A hidden widget normally gives up its place in the layout; the name field would then stretch
    // and push this row's menu out of line with the others.
    keepPlace.setRetainSizeWhenHidden(true);
    tally_->setSizePolicy(keepPlace);

    calendar_ = plannerSymbolButton(QStringLiteral("calendar.badge.checkmark"), plannerAccent, {});
    delete_ = plannerSymbolButton(QStringLiteral("trash"), trashRed, {});

    row->addWidget(check_);
    row->addWidget(field_, 1);
    row->addWidget(frequency_);
    row->addWidget(tally_);
    row->addWidget(calendar_);
    row->addWidget(delete_);

    connect(check_, &QAbstractButton::clicked, this, [this] { model_.toggleToday(id_); });
    ui::onUserEdit(field_, [this](const QString& text) { model_.setName(id_, text); });
    connect(frequency_, &QAbstractButton::clicked, this,
            [this] { menu_->popup(frequency_->mapToGlobal(QPoint(0, frequency_->height()))); });
    connect(calendar_, &QAbstractButton::clicked, this, [this] { model_.toggleCalendar(id_); });
    connect(delete_, &QAbstractButton::clicked, this, [this] { model_.remove(id_); });
}

// Fills weekdayActions_ as it goes, in the order of the names given, so that update() can find the
// action of day d at index d - 1.
QMenu* HabitRowView::makeMenu(const QStringList& weekdays) {
    auto* menu = new QMenu(this);
    connect(menu->addAction(QStringLiteral("Every day")), &QAction::triggered, this,
            [this] { model_.setDaysPerWeek(id_, 7); });
    // Stops at 6 because seven days a week is the "Every day" entry above. n is captured by value,
    // so each entry keeps its own count.
    for (int n = 1; n < 7; ++n)
        connect(menu->addAction(QString::number(n) + QStringLiteral("\u00d7/week (any days)")), &QAction::triggered,
                this, [this, n] { model_.setDaysPerWeek(id_, n); });
    menu->addSeparator();
    menu->addSection(QStringLiteral("Specific days"));
    for (int d = 1; d <= int(weekdays.size()); ++d) {
        QAction* day = menu->addAction(weekdays[d - 1]);
        day->setCheckable(true);  // the mark of a pinned weekday
        // Days count from 1: with Sunday first, Sunday is 1 and Saturday 7, the same numbers that
        // update() looks for in pinnedDays. Qt flips the mark itself on a click, and the next
        // update() sets it from the habit.
        connect(day, &QAction::triggered, this, [this, d] { model_.togglePinnedDay(id_, d); });
        weekdayActions_.push_back(day);
    }
    return menu;
}

void HabitRowView::update(const HabitRow& r) {
    // Set first, so that the handlers already refer to the new habit while the widgets below
    // change.
    id_ = r.id;
    showSymbol(check_, r.checkedToday ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"),
               r.checkedToday ? plannerAccent : ui::palette::secondary);
    // A name set from the store reads from its start; the field being typed in keeps its cursor.
    const bool renamed = field_->text() != r.name;
    // The comparison has to come before this call, which brings the field to the new name and
    // would leave nothing to compare.
    ui::show(field_, r.name);
    if (renamed && !field_->hasFocus()) field_->setCursorPosition(0);
    frequency_->setTitle(r.frequency);
    // setChecked() doesn't emit triggered, so bringing the marks in line here can't call
    // togglePinnedDay() and change the habit again.
    for (int d = 1; d <= int(weekdayActions_.size()); ++d)
        weekdayActions_[std::size_t(d - 1)]->setChecked(std::find(r.pinnedDays.begin(), r.pinnedDays.end(), d) !=
                                                        r.pinnedDays.end());

    const HabitTally& t = r.tally;
    // Three cases: None hides the whole tally but keeps its place, Streak shows the flame, and any
    // other kind shows the text alone.
    showWhen(tally_, t.kind != HabitTally::Kind::None);
    showWhen(flame_, t.kind == HabitTally::Kind::Streak);
    tallyText_->setText(t.text);
    // A streak is orange whether or not t.met is set; met only decides between accent and grey for
    // the other tallies.
    ui::setTextColour(tallyText_, t.kind == HabitTally::Kind::Streak ? plannerOrange
                                  : t.met                             ? plannerAccent
                                                                      : ui::palette::secondary);
    ui::setPlainToolTip(tally_, t.help);

    // The symbol shows the present state, while the help text also says what a click will do.
    if (r.onCalendar)
        showSymbol(calendar_, QStringLiteral("calendar.badge.checkmark"), plannerAccent,
                   QStringLiteral("Shown on the calendar \u2014 click to remove"));
    else
        showSymbol(calendar_, QStringLiteral("calendar.badge.minus"), ui::palette::secondary,
                   QStringLiteral("Hidden from the calendar \u2014 click to show"));
}

void HabitRowView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ui::paintFrame(p, rect(), ui::Frame{ui::white(0.04), QColor(), 8});
}

HabitsTab::HabitsTab(HabitStore& habits, PlannerStore& planner, MainQueue& queue, QWidget* parent)
    : QWidget(parent), queue_(queue), model_(habits, planner), weekdays_(fullWeekdayNames(planner.dateContext())) {
    setPalette(ui::darkPalette());
    // A plain child widget doesn't paint its palette's background unless this is set.
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new PlannerDateHeader(planner.clock(), planner.dateContext()));
    column->addWidget(makeHeader());
    column->addWidget(new ui::Divider);
    // Above the scrolling page, so that it shows wherever the habit was added.
    notice_ = ui::makeWrappingLabel({}, ui::text::caption, plannerOrange);
    notice_->setObjectName(QStringLiteral("notice"));
    notice_->setContentsMargins(16, 8, 16, 0);
    column->addWidget(notice_);

    auto* page = new QWidget;
    auto* content = new QVBoxLayout(page);
    content->setContentsMargins(ui::metric::pagePadding);
    content->setSpacing(16);
    list_ = new QWidget;
    auto* sections = new QVBoxLayout(list_);
    sections->setContentsMargins(0, 0, 0, 0);
    sections->setSpacing(16);
    sections->addWidget(makeSection(HabitKind::Build));
    sections->addWidget(makeSection(HabitKind::Quit));
    intro_ = ui::makeWrappingLabel(QStringLiteral("Add a habit to build \u2014 or one to leave behind. Check it off each "
                                                  "day; flip its calendar toggle to see it on the schedule."),
                                   ui::text::callout, ui::palette::secondary);
    intro_->setContentsMargins(0, 8, 0, 0);
    sections->addWidget(intro_);
    progress_ = new HabitProgressView(habits, planner.clock(), planner.dateContext());
    content->addWidget(list_);
    content->addWidget(progress_);
    // Takes up the spare height, so a short list or progress view stays at the top of the page.
    content->addStretch();
    column->addWidget(plannerScrollArea(page), 1);

    // Comes after both makeSection() calls and the progress view, as showState() uses all of them.
    model_.state().bind(this, [this](const HabitsTabState& s) { showState(s); });
}

HabitsTab::~HabitsTab() = default;

QWidget* HabitsTab::makeHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(ui::metric::barPadding);
    // The explanation wraps before the button gives way.
    headerText_ = ui::makeWrappingLabel({}, ui::text::caption, ui::palette::secondary);
    viewSwitch_ = plannerButton({}, {}, ui::text::callout, true);
    row->addWidget(headerText_, 1);
    row->addWidget(viewSwitch_);
    connect(viewSwitch_, &QAbstractButton::clicked, this, [this] { model_.toggleView(); });
    return header;
}

QWidget* HabitsTab::makeSection(HabitKind kind) {
    const HabitKindTexts& texts = habitKindTexts(kind);
    auto* section = new Panel(0.035, 10);
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(6);

    auto* title = new QHBoxLayout;
    title->setSpacing(8);
    title->addWidget(new ui::SymbolView(texts.symbol, ui::text::headline.points, plannerAccent));
    title->addWidget(ui::makeLabel(texts.title, ui::text::headline));
    title->addWidget(ui::makeLabel(texts.subtitle, ui::text::caption2, ui::palette::secondary));
    title->addStretch();
    auto* plus = plannerSymbolButton(QStringLiteral("plus"), plannerAccent, QStringLiteral("Add a habit"));
    title->addWidget(plus);
    column->addLayout(title);

    // This creates the map entry for the kind. showState() uses its rows and example without a
    // check, so every kind the model lists needs a call to makeSection() first.
    Section& s = sections_[kind];
    auto* rows = new QVBoxLayout;
    rows->setSpacing(6);
    column->addLayout(rows);
    // The hooks give a row's key, build its widget and refresh it. A new widget gets the kind for
    // its texts but learns its habit only through update().
    s.rows = std::make_unique<Rows>(
        rows, Rows::Hooks{[](const HabitRow& r) { return r.id; },
                          [this, kind](const HabitRow&) { return new HabitRowView(model_, kind, weekdays_); },
                          [](HabitRowView& view, const HabitRow& r) { view.update(r); }});
    s.example = plannerPlainField(texts.example, ui::text::caption);
    QPalette quiet = s.example->palette();
    // Scales the colour's own alpha instead of replacing it: an alpha of 0.5 would become 0.35.
    // Only the placeholder is dimmed; typed text keeps its colour.
    quiet.setColor(QPalette::PlaceholderText,
                   ui::withAlpha(ui::palette::secondary, 0.7 * ui::palette::secondary.alphaF()));
    s.example->setPalette(quiet);
    s.example->setTextMargins(0, 2, 0, 2);
    column->addWidget(s.example);
    // Qt emits editingFinished on Return and also when the field loses focus, so one typed name
    // can bring two calls.
    connect(s.example, &QLineEdit::editingFinished, this, [this, kind, field = s.example] {
        const QString name = field->text();
        // Trimming serves this test only; the model gets the name as it was typed.
        if (name.trimmed().isEmpty()) return;
        // Cleared before the habit is added. The new row hides this field and takes the focus,
        // which can emit the signal again; that second call then finds no text and stops, where
        // otherwise the same name could be added twice.
        field->clear();
        if (!addHabit(kind, name)) field->setText(name);  // refused: the name stays to add later
    });

    // Adds the habit with an empty name, which is then typed into the new row.
    connect(plus, &QAbstractButton::clicked, this, [this, kind] { addHabit(kind); });
    return section;
}

// Looks through the sections in turn, as the id alone doesn't tell the kind. The result is null
// when no section has a row for the habit, so callers have to check it.
HabitRowView* HabitsTab::rowView(QUuid id) const {
    for (const auto& [kind, section] : sections_)
        if (HabitRowView* row = section.rows->row(id)) return row;
    return nullptr;
}

bool HabitsTab::addHabit(HabitKind kind, const QString& name) {
    const QUuid id = model_.addHabit(kind, name);
    // A null id is the model's refusal; the caller learns of it at once and no focus change is
    // queued.
    if (id.isNull()) return false;
    // Takes the id and not a row pointer, because the row may not exist yet and may be gone again
    // by the time this runs. In that case the keyboard stays where it is.
    queue_.post(this, [this, id] {
        HabitRowView* row = rowView(id);
        if (!row) return;
        // With this reason QLineEdit doesn't select its text, as it would for Tab, so the next key
        // adds to the name instead of replacing it.
        row->field()->setFocus(Qt::OtherFocusReason);
        // Needed because update() puts the cursor at the start of a field that is renamed without
        // having the focus.
        row->field()->end(false);  // a name typed into the example line goes on where it stopped
    });
    return true;
}

void HabitsTab::showState(const HabitsTabState& s) {
    notice_->setText(s.notice);
    showWhen(notice_, !s.notice.isEmpty());
    const HabitsHeader& header = habitsHeader(s.showingProgress);
    headerText_->setText(header.text);
    viewSwitch_->setTitle(header.button);
    viewSwitch_->setSymbol(header.symbol);
    // The button is accented while it leads to the progress view and grey while it leads back.
    const QColor tint = s.showingProgress ? ui::palette::secondary : plannerAccent;
    const ui::ChipLook look{ui::Frame{tint, tint, 6, 1}, Qt::white, QFont::DemiBold};
    viewSwitch_->setLooks(look, look);

    for (const HabitSection& section : s.sections) {
        Section& view = sections_[section.kind];
        view.rows->apply(section.rows);
        // The example line stands in for the rows: it shows only while the section has none, and
        // comes back when the last habit is removed.
        showWhen(view.example, section.rows.empty());
    }
    // The introduction sits inside list_, so it is hidden along with the list whatever this flag
    // says.
    showWhen(intro_, s.showIntro);
    showWhen(list_, !s.showingProgress);
    showWhen(progress_, s.showingProgress);
}

void HabitsTab::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Both models are refreshed whichever view is showing, because switching views later doesn't
    // send the tab another show event.
    model_.refresh();
    progress_->model().refresh();
}

}  // namespace nb
