/*
 * Draws the guide's interview as a set of pages, one per phase, that are built up front and shown
 * one at a time. The interview model's state comes in through render(), which sets the counter and
 * lets Pages fill the page of the current phase; clicks and typing go back as calls on the model.
 * The pages keep widgets and a few copies of what was last shown, used to tell whether a list has
 * to be made again. The build methods set the pointers that the show methods read, so every page
 * is built before the state is bound.
 */
#include "realm_gate/views/GuideInterviewView.h"

#include "planner_screens/views/CalendarConsent.h"
#include "realm_gate/views/GuideLook.h"
#include "ui/Binder.h"
#include "ui/FlowLayout.h"
#include "ui/KeyedRows.h"
#include "ui/Symbols.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>

#include <map>

namespace nb {

namespace {

using nb::ui::palette::gold;
using nb::ui::palette::goldDim;

constexpr ui::TextStyle captionStyle{9, QFont::DemiBold, ui::Design::Default, false, 1.3};
constexpr ui::TextStyle daysCaptionStyle{9, QFont::DemiBold, ui::Design::Default, false, 1.2};
constexpr ui::TextStyle quietStyle{11};
constexpr ui::TextStyle smallStyle{10.5};
constexpr ui::TextStyle addStyle{11.5};

// A page of the phase area: a leading column with the phase's own spacing.
QWidget* makePage(int spacing, QVBoxLayout*& column) {
    auto* page = new QWidget;
    // The page is returned and its layout handed back through column, so the caller can go on
    // filling it.
    column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return page;
}

// A row of pills that wraps when the width runs out.
struct PillRow {
    QWidget* widget = nullptr;
    ui::FlowLayout* flow = nullptr;
    std::vector<ui::Chip*> pills;
    // The titles the present pills were made from, compared with those of the next state.
    QStringList titles;

    explicit PillRow(int spacing) {
        widget = new QWidget;
        flow = new ui::FlowLayout(widget, spacing, spacing);
        flow->setContentsMargins(0, 0, 0, 0);
    }
    // Makes the pills again only when their titles change; the lit one is set in place.
    void show(const std::vector<GuidePillState>& states, const std::function<void(int)>& tap) {
        QStringList now;
        for (const GuidePillState& s : states) now << s.title;
        if (now != titles) {
            // Deleted later, because the click of one of these pills may be what led to this call.
            for (ui::Chip* p : pills) p->deleteLater();
            pills.clear();
            titles = now;
            for (int i = 0; i < int(states.size()); ++i) {
                ui::Chip* pill = ui::goldPill(states[std::size_t(i)].title);
                // The pill keeps the tap and the index from the time it was made. A tap passed
                // later with unchanged titles is not used, so a caller must pass one that does the
                // same thing each time.
                QObject::connect(pill, &QAbstractButton::clicked, pill, [tap, i] { tap(i); });
                flow->addWidget(pill);
                pills.push_back(pill);
            }
        }
        // Equal titles mean equal counts, so there is a pill for each state here, whether the
        // pills were kept or just made.
        for (std::size_t i = 0; i < states.size(); ++i) pills[i]->setSelected(states[i].selected);
        widget->setVisible(!states.empty());
    }
};

// The navigation row: Back, the hint while Onward is blocked, and Onward.
struct NavRow {
    QWidget* widget;
    QLabel* hint;
    guide::OnwardButton* onward;

    // The model is the context of both connections, so they end with it.
    explicit NavRow(GuideInterviewModel& model) {
        widget = new QWidget;
        auto* row = new QHBoxLayout(widget);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(10);
        ui::Chip* back = ui::keepingWidth(ui::plainButton(QStringLiteral("Back"), QStringLiteral("chevron.left"),
                                                          addStyle, ui::white(0.6), QMargins(0, 4, 0, 4)));
        QObject::connect(back, &QAbstractButton::clicked, &model, [&model] { model.back(); });
        row->addWidget(back);
        row->addStretch(1);
        hint = ui::makeLabel(QString(), smallStyle, ui::white(0.45));
        row->addWidget(hint);
        onward = new guide::OnwardButton;
        QObject::connect(onward, &QAbstractButton::clicked, &model, [&model] { model.onward(); });
        row->addWidget(onward);
    }
    void show(const std::optional<GuideNav>& nav) {
        // Without navigation data the row keeps what it showed last.
        if (!nav) return;
        // A blocked step without a hint shows no label, but Onward is still disabled below.
        const bool showHint = !nav->canGo && !nav->hint.isEmpty();
        hint->setText(nav->hint);
        hint->setVisible(showHint);
        onward->setEnabled(nav->canGo);
    }
};

// An editable row of the steps or stop list: a field and its remove button.
class ListRow : public QWidget {
public:
    ListRow(std::function<void(const QString&)> edit, std::function<void()> remove, const QString& removeTip) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        field = new ui::FramedField(QString());
        ui::onUserEdit(field, std::move(edit));
        row->addWidget(field, 1);
        // A 12-point symbol centred in a 20-point square: 4 points all round.
        ui::Chip* x = ui::plainButton({}, QStringLiteral("xmark.circle"), ui::text::callout, ui::white(0.35),
                                      QMargins(4, 4, 4, 4));
        x->setFixedSize(20, 20);
        // The stop list passes an empty tip, and its remove buttons get no tooltip.
        if (!removeTip.isEmpty()) ui::setPlainToolTip(x, removeTip);
        QObject::connect(x, &QAbstractButton::clicked, this, std::move(remove));
        row->addWidget(x);
    }
    void show(const GuideRow& r) {
        field->setPlaceholderText(r.placeholder);
        ui::show(field, r.text);
    }
    ui::FramedField* field;
};

using IndexedRow = std::pair<int, GuideRow>;
using ListRows = ui::KeyedRows<IndexedRow, ListRow, int>;

// Pairs each row with its position, which serves as its key because a row is given no other
// identity here. After the middle one of three rows is removed, the keys are 0 and 1 where they
// were 0, 1 and 2.
std::vector<IndexedRow> indexed(const std::vector<GuideRow>& rows) {
    std::vector<IndexedRow> out;
    for (int i = 0; i < int(rows.size()); ++i) out.emplace_back(i, rows[std::size_t(i)]);
    return out;
}

std::unique_ptr<ListRows> makeListRows(QVBoxLayout* column, std::function<void(int, const QString&)> edit,
                                       std::function<void(int)> remove, const QString& removeTip) {
    // The three hooks give a row's key, make its widget and write new content into it. They are
    // copied into the list and can run at any later apply(), so whatever edit and remove capture
    // must live as long as the list.
    return std::make_unique<ListRows>(
        column, ListRows::Hooks{[](const IndexedRow& r) { return r.first; },
                                [edit, remove, removeTip](const IndexedRow& r) {
                                    // Capturing the position is sound because it is also the key:
                                    // a widget stands for the same position as long as it exists,
                                    // whatever text moves into it.
                                    const int i = r.first;
                                    return new ListRow([edit, i](const QString& t) { edit(i, t); },
                                                       [remove, i] { remove(i); }, removeTip);
                                },
                                [](ListRow& row, const IndexedRow& r) { row.show(r.second); }});
}

// The row a "+" button has just added takes the keyboard, so what is typed next goes into it.
void focusLastRow(const ListRows& rows) {
    // An empty list has no last id, and back() on it would be undefined.
    if (rows.empty()) return;
    if (ListRow* row = rows.row(rows.ids().back())) row->field->setFocus(Qt::OtherFocusReason);
}

// A column of rows in its own widget, so the rows keep their place among the page's items.
QVBoxLayout* rowsColumn(QVBoxLayout* page, int spacing) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    page->addWidget(holder);
    return column;
}

guide::GuideCard::Look tileLook() {
    return {ui::Frame{ui::white(0.05), ui::withAlpha(goldDim, 0.28), 8, 1}, ui::text::cardTitle,
            QColor(Qt::white), ui::text::note, ui::white(0.55), 12, 9, 8};
}
// A chosen card differs in its fill alone, so its size does not change with the choice.
ui::Frame cadenceFrame(bool selected) {
    return ui::Frame{selected ? ui::withAlpha(gold, 0.1) : ui::white(0.04), QColor(), 8, 1};
}
guide::GuideCard::Look offerLook() {
    return {ui::Frame{ui::white(0.04), QColor(), 7, 1}, ui::text::callout, ui::white(0.9), ui::text::caption,
            ui::withAlpha(gold, 0.6), 12, 8, 8};
}

// The area tiles in as many columns of at least 128 points as the width holds.
class AreaGrid : public QWidget {
public:
    static constexpr int minColumn = 128;
    static constexpr int gap = 8;

    // A click sends the tile's position to pickArea(), so the tiles must stay in the order of
    // GuideDomain::all().
    explicit AreaGrid(GuideInterviewModel& model) {
        grid_ = new QGridLayout(this);
        grid_->setContentsMargins(0, 0, 0, 0);
        grid_->setSpacing(gap);
        const std::vector<GuideDomain>& areas = GuideDomain::all();
        for (int i = 0; i < int(areas.size()); ++i) {
            const GuideDomain& a = areas[std::size_t(i)];
            auto* tile = new guide::GuideCard(a.icon, a.title, {}, tileLook(), this);
            tile->setSymbol(a.icon, ui::withAlpha(gold, 0.85));
            connect(tile, &QAbstractButton::clicked, &model, [&model, i] { model.pickArea(i); });
            tiles_.push_back(tile);
        }
        // A first arrangement, used until a resize tells the real width.
        place(3);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        // Columns of 128 with gaps of 8 need 136 each, less one gap. A width of 400 gives 408 /
        // 136 = 3 columns, and 399 gives 2. Below 128 the division gives 0, and the lower bound of
        // 1 keeps place() from dividing by zero.
        place(std::max(1, (width() + gap) / (minColumn + gap)));
    }

private:
    void place(int columns) {
        // Most steps of a resize leave the number of columns as it was, and then the tiles are not
        // laid out again.
        if (columns == columns_) return;
        columns_ = columns;
        for (QWidget* t : tiles_) grid_->removeWidget(t);
        // A QGridLayout does not give up columns it once had. When going from 4 to 3, the fourth
        // would keep its stretch and take a share of the width, so the old stretches are cleared
        // first.
        for (int c = 0; c < grid_->columnCount(); ++c) grid_->setColumnStretch(c, 0);
        // With 3 columns, tile 4 goes to row 1, column 1.
        for (int i = 0; i < int(tiles_.size()); ++i) grid_->addWidget(tiles_[std::size_t(i)], i / columns, i % columns);
        for (int c = 0; c < columns; ++c) grid_->setColumnStretch(c, 1);
    }

    QGridLayout* grid_;
    std::vector<QWidget*> tiles_;
    // Zero matches no real count, so the first place() always lays the tiles out.
    int columns_ = 0;
};

}  // namespace

// ---- The pages -------------------------------------------------------------------------------------------

// One page per phase, each built once and shown while its phase is on show.
struct ZizadoruvGuideView::Pages {
    Pages(GuideInterviewModel& model, QVBoxLayout* column) : m(model), column(column) {}

    GuideInterviewModel& m;
    QVBoxLayout* column;
    // The three maps are keyed by phase. Pages has an entry for each opened phase; speech and nav
    // have one only where open() made a spoken line or close() a navigation row, so show() looks
    // those two up with find().
    std::map<GuidePhase, QWidget*> page;
    std::map<GuidePhase, QLabel*> speech;  // the phase's spoken line
    std::map<GuidePhase, std::unique_ptr<NavRow>> nav;

    // goal
    ui::FramedField* goal = nullptr;
    std::unique_ptr<PillRow> goalPills;
    QLabel* goalCaption = nullptr;
    // cadence
    std::vector<guide::GuideCard*> cadences;
    // days
    ui::FramedField* practice = nullptr;
    QWidget* dayCountRow = nullptr;
    std::unique_ptr<PillRow> dayCounts, weekdays, hours;
    QWidget* calendarBox = nullptr;
    ui::GoldCheck* addToCalendar = nullptr;
    QWidget* hourRow = nullptr;
    QWidget* permissionRow = nullptr;
    QLabel* permissionMessage = nullptr;
    ui::Chip* permissionButton = nullptr;
    // steps
    std::unique_ptr<ListRows> steps;
    QWidget* borrowBlock = nullptr;
    std::unique_ptr<ui::KeyedRows<Borrowable, guide::GuideCard, QUuid>> offers;
    // stop
    std::unique_ptr<ListRows> stops;
    std::unique_ptr<PillRow> stopSuggestions;
    // review
    ui::Card* planCard = nullptr;
    // The plan lines the card was last filled with; showReview() compares them with the state's.
    QStringList planShown;
    QWidget* previewButtons = nullptr;
    gate::CommitButton* write = nullptr;
    QLabel* unbound = nullptr;
    gate::CommitButton* setOut = nullptr;

    // A hidden page for the phase, opened by the line the state gives it (unless its lines are fixed).
    QVBoxLayout* open(GuidePhase phase, int spacing, bool spokenFromState = true) {
        QVBoxLayout* c;
        page[phase] = makePage(spacing, c);
        // Hidden from the start, so no page is seen before show() picks one.
        page[phase]->hide();
        column->addWidget(page[phase]);
        if (spokenFromState) {
            // Starts empty; show() writes the state's line into it while this phase is current.
            speech[phase] = gate::makeWiz(QString());
            c->addWidget(speech[phase]);
        }
        return c;
    }
    // The page ends with the navigation row.
    void close(GuidePhase phase, QVBoxLayout* c) {
        // To be called after the page's other widgets are added, since the row goes to the end of
        // the layout.
        nav[phase] = std::make_unique<NavRow>(m);
        c->addWidget(nav[phase]->widget);
    }

    void buildOffer();
    void buildArea();
    void buildGoal();
    void buildCadence();
    void buildDays();
    QWidget* buildCalendarOffer();
    void buildSteps();
    void buildStop();
    void buildReview();

    void show(const GuideInterviewState& s);
    void showCadence(const GuideInterviewState& s);
    void showDays(const GuideInterviewState& s);
    void showReview(const GuideInterviewState& s);
};

void ZizadoruvGuideView::Pages::buildOffer() {
    // Built while the model stands on the offer, whose two lines do not change.
    QVBoxLayout* c = open(GuidePhase::Offer, 12, false);
    // Read once, at build time: the labels are not kept, and show() does not touch them again. The
    // model must therefore still stand on the offer when this runs.
    for (const QString& line : m.state().current().speech) c->addWidget(gate::makeWiz(line));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    // This stretch and the one after the buttons keep the pair centred.
    row->addStretch(1);
    gate::CommitButton* yes = new gate::CommitButton(QStringLiteral("Yes \u2014 walk with me"));
    QObject::connect(yes, &QAbstractButton::clicked, &m, [this] { m.acceptOffer(); });
    row->addWidget(yes);
    ui::Chip* no = ui::keepingWidth(ui::plainButton(QStringLiteral("No \u2014 I'll find my own way"), {},
                                                    ui::text::callout, ui::white(0.7), QMargins(10, 8, 10, 8)));
    QObject::connect(no, &QAbstractButton::clicked, &m, [this] { m.declineOffer(); });
    row->addWidget(no);
    row->addStretch(1);
    c->addLayout(row);
}

// This page is not closed with a navigation row; it offers only the tiles and "Not now".
void ZizadoruvGuideView::Pages::buildArea() {
    QVBoxLayout* c = open(GuidePhase::Area, 12);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    ui::Chip* notNow = ui::keepingWidth(
        ui::plainButton(QStringLiteral("Not now"), {}, addStyle, ui::white(0.55), QMargins(6, 3, 6, 3)));
    QObject::connect(notNow, &QAbstractButton::clicked, &m, [this] { m.notNow(); });
    row->addWidget(notNow);
    c->addLayout(row);
    c->addWidget(new AreaGrid(m));
}

void ZizadoruvGuideView::Pages::buildGoal() {
    QVBoxLayout* c = open(GuidePhase::Goal, 12);
    goal = new ui::FramedField(QStringLiteral("Say it in your own words\u2026"));
    ui::onUserEdit(goal, [this](const QString& t) { m.setGoal(t); });
    c->addWidget(goal);
    goalCaption = ui::makeLabel(QStringLiteral("OR TAKE ONE OF MINE"), captionStyle, ui::white(0.45));
    c->addWidget(goalCaption);
    goalPills = std::make_unique<PillRow>(6);
    c->addWidget(goalPills->widget);
    close(GuidePhase::Goal, c);
}

void ZizadoruvGuideView::Pages::buildCadence() {
    QVBoxLayout* c = open(GuidePhase::Cadence, 12);
    // The cards are made blank, in the order of allGuideCadences. Each click carries its own
    // cadence, but showCadence() fills the cards by position, so the state must list its cadences
    // in this same order.
    for (GuideCadence cadence : allGuideCadences) {
        auto* card = new guide::GuideCard(QStringLiteral("circle"), QString(), QString(), tileLook());
        card->setFrame(cadenceFrame(false));
        QObject::connect(card, &QAbstractButton::clicked, &m, [this, cadence] { m.setCadence(cadence); });
        c->addWidget(card);
        cadences.push_back(card);
    }
    close(GuidePhase::Cadence, c);
}

void ZizadoruvGuideView::Pages::buildDays() {
    QVBoxLayout* c = open(GuidePhase::Days, 12);
    practice = new ui::FramedField(QStringLiteral("The practice \u2014 e.g. \u201can hour on the work\u201d"));
    ui::onUserEdit(practice, [this](const QString& t) { m.setPractice(t); });
    c->addWidget(practice);

    dayCountRow = new QWidget;
    auto* counts = new QHBoxLayout(dayCountRow);
    counts->setContentsMargins(0, 0, 0, 0);
    counts->setSpacing(6);
    dayCounts = std::make_unique<PillRow>(6);
    counts->addWidget(dayCounts->widget);
    counts->addWidget(ui::makeLabel(QStringLiteral("days a week"), quietStyle, ui::white(0.5)));
    counts->addStretch(1);
    c->addWidget(dayCountRow);

    c->addWidget(ui::makeLabel(QStringLiteral("WHICH DAYS? (OPTIONAL \u2014 LEAVE BLANK AND ANY DAYS COUNT)"),
                               daysCaptionStyle, ui::white(0.45)));
    weekdays = std::make_unique<PillRow>(5);
    c->addWidget(weekdays->widget);
    // This call also sets the hour and permission widgets that showDays() uses.
    c->addWidget(buildCalendarOffer());
    close(GuidePhase::Days, c);
}

// Stacks a check box, a row of hours and a permission row in one card. showDays() hides the whole
// card or either of the two lower rows, each by its own part of the state.
QWidget* ZizadoruvGuideView::Pages::buildCalendarOffer() {
    auto* box = new ui::Card(nullptr, 9, 6);
    box->setFrame(ui::Frame{ui::white(0.04), QColor(), 8, 1});
    calendarBox = box;
    addToCalendar = new ui::GoldCheck(QStringLiteral("Put these days in my calendar"));
    ui::setTextColour(addToCalendar, ui::white(0.85));
    addToCalendar->setFont(ui::text::callout.font());
    ui::onUserEdit(addToCalendar, [this](bool on) { m.setAddToCalendar(on); });
    box->column()->addWidget(addToCalendar);

    hourRow = new QWidget;
    auto* hourLine = new QHBoxLayout(hourRow);
    hourLine->setContentsMargins(0, 0, 0, 0);
    hourLine->setSpacing(6);
    hourLine->addWidget(ui::makeLabel(QStringLiteral("at"), quietStyle, ui::white(0.5)));
    hours = std::make_unique<PillRow>(6);
    // The stretch gives the pills all the width beside "at", so they wrap only when that is used
    // up.
    hourLine->addWidget(hours->widget, 1);
    box->column()->addWidget(hourRow);

    permissionRow = new QWidget;
    auto* permission = new QHBoxLayout(permissionRow);
    permission->setContentsMargins(0, 0, 0, 0);
    permission->setSpacing(8);
    permissionMessage = ui::makeLabel(QString(), smallStyle, ui::white(0.6));
    permission->addWidget(permissionMessage);
    permissionButton = ui::keepingWidth(ui::makeButton(QString(), {}, smallStyle.weighted(QFont::DemiBold),
                                                       ui::looks::tinted(gold, 0.12), QMargins(8, 3, 8, 3)));
    // Message and button title come from the state, while the click is always this one call; the
    // model decides what it means at that moment.
    QObject::connect(permissionButton, &QAbstractButton::clicked, &m, [this] { m.calendarButton(); });
    permission->addWidget(permissionButton);
    permission->addStretch(1);
    box->column()->addWidget(permissionRow);
    return box;
}

void ZizadoruvGuideView::Pages::buildSteps() {
    QVBoxLayout* c = open(GuidePhase::Steps, 10);
    // The callbacks hold this, so the rows must not outlive Pages, which owns them through steps.
    steps = makeListRows(
        rowsColumn(c, 10), [this](int i, const QString& t) { m.setStep(i, t); }, [this](int i) { m.removeStep(i); },
        QStringLiteral("Remove this step"));
    ui::Chip* another = ui::keepingWidth(
        ui::plainButton(QStringLiteral("Another step"), QStringLiteral("plus"), addStyle, gold, QMargins(0, 3, 0, 3)));
    QObject::connect(another, &QAbstractButton::clicked, &m, [this] {
        m.addStep();
        // Relies on the new row being in the list by the time addStep() returns; otherwise the row
        // before it would take the keyboard.
        focusLastRow(*steps);
    });
    c->addWidget(another, 0, Qt::AlignLeft);

    borrowBlock = new QWidget;
    auto* block = new QVBoxLayout(borrowBlock);
    block->setContentsMargins(0, 4, 0, 0);
    block->setSpacing(7);
    block->addWidget(gate::makeWiz(QStringLiteral(
        "You've already written some of this down. Take any of it and I'll move it here \u2014 it won't be left "
        "on the old list.")));
    using OfferRows = ui::KeyedRows<Borrowable, guide::GuideCard, QUuid>;
    // Offers are keyed by their item's id and not by position. The update hook is empty, so a card
    // shows the text and reason it was made with as long as its id stays in the list.
    offers = std::make_unique<OfferRows>(
        block,
        OfferRows::Hooks{[](const Borrowable& b) { return b.ref.itemID; },
                         [this](const Borrowable& b) {
                             auto* card =
                                 new guide::GuideCard(QStringLiteral("plus.circle"), b.text, b.reason, offerLook());
                             card->setSymbol(QStringLiteral("plus.circle"), ui::withAlpha(gold, 0.8));
                             // The click carries the id, because the positions of the other offers
                             // shift once one is taken.
                             const QUuid id = b.ref.itemID;
                             QObject::connect(card, &QAbstractButton::clicked, &m, [this, id] { m.takeOffer(id); });
                             return card;
                         },
                         [](guide::GuideCard&, const Borrowable&) {}},
        1);
    c->addWidget(borrowBlock);
    close(GuidePhase::Steps, c);
}

void ZizadoruvGuideView::Pages::buildStop() {
    QVBoxLayout* c = open(GuidePhase::Stop, 10);
    stops = makeListRows(
        rowsColumn(c, 10), [this](int i, const QString& t) { m.setStop(i, t); }, [this](int i) { m.removeStop(i); },
        QString());
    // Filled by show() with pills that are never lit: a suggestion is something to tap, not a
    // choice that stays marked.
    stopSuggestions = std::make_unique<PillRow>(6);
    c->addWidget(stopSuggestions->widget);
    ui::Chip* another = ui::keepingWidth(
        ui::plainButton(QStringLiteral("Add another"), QStringLiteral("plus"), addStyle, gold, QMargins(0, 3, 0, 3)));
    QObject::connect(another, &QAbstractButton::clicked, &m, [this] {
        m.addStop();
        focusLastRow(*stops);
    });
    c->addWidget(another, 0, Qt::AlignLeft);
    close(GuidePhase::Stop, c);
}

// Holds the widgets of two stages: the plan with "Write it down" and "Back" before the interview
// is finished, and the closing note with "Set out" after it. showReview() switches between them.
// The page has its own Back, which calls reviewBack(), in place of the navigation row.
void ZizadoruvGuideView::Pages::buildReview() {
    QVBoxLayout* c = open(GuidePhase::Review, 12);
    planCard = new ui::Card(nullptr, 10, 6);
    planCard->setFrame(ui::Frame{ui::white(0.04), ui::withAlpha(goldDim, 0.28), 9, 1});
    c->addWidget(planCard);

    previewButtons = new QWidget;
    auto* buttons = new QHBoxLayout(previewButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(10);
    write = new gate::CommitButton(QStringLiteral("Write it down"));
    QObject::connect(write, &QAbstractButton::clicked, &m, [this] { m.writeItDown(); });
    buttons->addWidget(write);
    ui::Chip* back = ui::keepingWidth(
        ui::plainButton(QStringLiteral("Back"), {}, ui::text::callout, ui::white(0.6), QMargins(0, 8, 0, 8)));
    QObject::connect(back, &QAbstractButton::clicked, &m, [this] { m.reviewBack(); });
    buttons->addWidget(back);
    buttons->addStretch(1);
    c->addWidget(previewButtons);

    unbound = ui::makeWrappingLabel(
        QStringLiteral("The realm wouldn't take another road just now, so your list is on the desktop unbound "
                       "\u2014 walk it from the ledger when there's room."),
        quietStyle, ui::white(0.6));
    c->addWidget(unbound);
    setOut = new gate::CommitButton(QStringLiteral("Set out"));
    QObject::connect(setOut, &QAbstractButton::clicked, &m, [this] { m.setOut(); });
    c->addWidget(setOut, 0, Qt::AlignLeft);
}

void ZizadoruvGuideView::Pages::show(const GuideInterviewState& s) {
    for (auto& [phase, widget] : page) widget->setVisible(phase == s.phase);
    // The offer has no entry here, so its fixed lines are left alone.
    if (auto it = speech.find(s.phase); it != speech.end()) {
        // value(0) gives an empty string for an empty list, where indexing would be out of range;
        // the label is then hidden so that it takes no room.
        it->second->setText(s.speech.value(0));
        it->second->setVisible(!s.speech.isEmpty());
    }
    if (auto it = nav.find(s.phase); it != nav.end()) it->second->show(s.nav);

    // Only the page on show is filled. The others may hold old content, which is replaced by the
    // state that brings their phase back.
    switch (s.phase) {
    case GuidePhase::Offer:
    case GuidePhase::Area: break;
    case GuidePhase::Goal:
        ui::show(goal, s.goal);
        goalCaption->setVisible(!s.goalPills.empty());
        goalPills->show(s.goalPills, [this](int i) { m.pickGoal(i); });
        break;
    case GuidePhase::Cadence: showCadence(s); break;
    case GuidePhase::Days: showDays(s); break;
    case GuidePhase::Steps:
        steps->apply(indexed(s.steps));
        offers->apply(s.offers);
        // The block goes as a whole, so the spoken line above the offers does not stay behind
        // without them.
        borrowBlock->setVisible(!s.offers.empty());
        break;
    case GuidePhase::Stop: {
        std::vector<GuidePillState> suggestions;
        for (const QString& t : s.stopSuggestions) suggestions.push_back({t, false});
        stops->apply(indexed(s.stops));
        stopSuggestions->show(suggestions, [this](int i) { m.addStopSuggestion(i); });
        break;
    }
    case GuidePhase::Review: showReview(s); break;
    }
}

void ZizadoruvGuideView::Pages::showCadence(const GuideInterviewState& s) {
    // Bounded by both lists, so a state with fewer cadences than cards leaves the remaining cards
    // as they were.
    for (std::size_t i = 0; i < cadences.size() && i < s.cadences.size(); ++i) {
        const GuideCadenceCard& c = s.cadences[i];
        guide::GuideCard* card = cadences[i];
        card->setTexts(c.title, c.subtitle);
        card->setSymbol(c.selected ? QStringLiteral("largecircle.fill.circle") : QStringLiteral("circle"),
                        c.selected ? gold : ui::white(0.35));
        card->setFrame(cadenceFrame(c.selected));
    }
}

void ZizadoruvGuideView::Pages::showDays(const GuideInterviewState& s) {
    ui::show(practice, s.practice);
    dayCountRow->setVisible(!s.dayCounts.empty());
    // Pills count from 0 and days from 1: the third pill, index 2, sets 3 days a week.
    dayCounts->show(s.dayCounts, [this](int i) { m.setDaysPerWeek(i + 1); });
    // Weekdays are numbered from 1 in the model's call, so the first pill toggles weekday 1.
    weekdays->show(s.weekdays, [this](int i) { m.toggleWeekday(i + 1); });
    calendarBox->setVisible(s.calendarOffer);
    ui::show(addToCalendar, s.addToCalendar);
    hourRow->setVisible(!s.hours.empty());
    // The pill's position is looked up in calendarHours, so the state must list its hours in that
    // order; at() throws if there are more pills than hours.
    hours->show(s.hours, [this](int i) { m.setHour(GuideInterviewModel::calendarHours.at(std::size_t(i))); });
    permissionRow->setVisible(s.permission.has_value());
    if (s.permission) {
        permissionMessage->setText(s.permission->message);
        permissionButton->setTitle(s.permission->button);
    }
}

void ZizadoruvGuideView::Pages::showReview(const GuideInterviewState& s) {
    // States also arrive when the plan is unchanged, and the rows are then kept. An empty first
    // plan equals the empty planShown, so nothing is built for it.
    if (planShown != s.plan) {
        planShown = s.plan;
        // takeAt() hands over the layout item but not the widget in it, so both are released here.
        // It returns null once the layout is empty, which ends the loop.
        while (QLayoutItem* item = planCard->column()->takeAt(0)) {
            if (QWidget* w = item->widget()) w->deleteLater();
            delete item;
        }
        for (const QString& line : s.plan) {
            auto* row = new QWidget;
            auto* h = new QHBoxLayout(row);
            h->setContentsMargins(0, 0, 0, 0);
            h->setSpacing(7);
            // The diamond sits 6 points down, beside the first line.
            auto* bullet = new QVBoxLayout;
            bullet->setContentsMargins(0, 6, 0, 0);
            bullet->addWidget(new ui::SymbolView(QStringLiteral("diamond.fill"), 4, ui::withAlpha(goldDim, 0.7)));
            bullet->addStretch(1);
            h->addLayout(bullet);
            h->addWidget(ui::makeWrappingLabel(line, ui::text::callout, ui::white(0.85)), 1);
            planCard->column()->addWidget(row);
        }
    }
    // Before the finish the plan and its buttons show; after it only "Set out" does, with the note
    // above it if the quest was left unbound.
    planCard->setVisible(!s.finished);
    previewButtons->setVisible(!s.finished);
    write->setEnabled(s.canWrite);
    unbound->setVisible(s.finished && s.unbound);
    setOut->setVisible(s.finished);
}

// ---- The screen ------------------------------------------------------------------------------------------

ZizadoruvGuideView::ZizadoruvGuideView(GuideInterviewModel::Services services, std::function<void()> onFinish,
                                       bool startAtInterview, QWidget* parent)
    : QWidget(parent), model_(new GuideInterviewModel(services, std::move(onFinish), startAtInterview, this)) {
    // "Grant access" asks the user the planner's own calendar question.
    CalendarConsent::installOn(services.stores.planner).askOver(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(buildHeader());
    // The pages go into the column in the order of the calls below, but since only one is visible
    // at a time, that order is not seen. The offer's page depends on the model's state while it is
    // built, so nothing here may move the model on before that.
    pages_ = std::make_unique<Pages>(*model_, column);
    pages_->buildOffer();
    pages_->buildArea();
    pages_->buildGoal();
    pages_->buildCadence();
    pages_->buildDays();
    pages_->buildSteps();
    pages_->buildStop();
    pages_->buildReview();
    // Takes up the spare height, so a short page stays right under the header.
    column->addStretch(1);

    // Bound last, because render() needs the counter from buildHeader() and all the pages. The
    // binding is tied to this widget.
    model_->state().bind(this, [this](const GuideInterviewState& s) { render(s); });
}

// Defined here, where Pages is a complete type, as the destructor of its unique_ptr requires.
ZizadoruvGuideView::~ZizadoruvGuideView() = default;

QWidget* ZizadoruvGuideView::buildHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new ui::ZizadoruvPortrait(54), 0, Qt::AlignTop);
    auto* names = new QVBoxLayout;
    names->setSpacing(2);
    names->addWidget(ui::makeLabel(QStringLiteral("THE ZIZADORUV"),
                                   ui::TextStyle{9.5, QFont::DemiBold, ui::Design::Default, false, 1.6},
                                   ui::withAlpha(gold, 0.8)));
    names->addWidget(ui::makeLabel(QStringLiteral("your guide through the realm"),
                                   ui::TextStyle{11, QFont::Normal, ui::Design::Serif, true}, ui::white(0.5)));
    names->addStretch(1);
    row->addLayout(names);
    row->addStretch(1);
    // The counter starts empty; render() fills it, and hides it while the state has none.
    counter_ = ui::makeLabel(QString(), ui::text::counter, ui::white(0.35));
    counter_->setObjectName(QStringLiteral("counter"));
    row->addWidget(counter_, 0, Qt::AlignTop);
    return header;
}

void ZizadoruvGuideView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs each time the widget is shown. In the gate, the shown callback of guideGateScreen()
    // calls appear() as well, so the model can get it more than once for one showing.
    model_->appear();
}

void ZizadoruvGuideView::render(const GuideInterviewState& s) {
    counter_->setText(s.counter);
    counter_->setVisible(!s.counter.isEmpty());
    pages_->show(s);
}

}  // namespace nb
