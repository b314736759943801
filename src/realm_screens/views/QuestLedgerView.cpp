/*
 * Lays out the ledger as one scrolling page and keeps it in step with its model. The constructor
 * builds the empty state, the card column and the bind section, then binds render() to the model's
 * state. From then on each published state decides which sections show and which rows exist.
 * Clicks travel the other way: a button calls the model and changes no widget itself. Cards get
 * only a quest id and the services, while candidate rows are refilled from the state.
 */
#include "realm_screens/views/QuestLedgerView.h"

#include "realm_screens/views/QuestCardView.h"
#include "realm_screens/views/QuestLedgerLook.h"
#include "ui/Metrics.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace nb {

using namespace ledger;

// One unbound checklist note: its text and the button that binds it.
class BindCandidateRow : public ui::Card {
public:
    BindCandidateRow(QuestLedger& ledger, QUuid noteID) : ui::Card(nullptr, 0, 0) {
        setObjectName(QStringLiteral("bindCandidate"));
        setFrame(ui::Frame{ui::white(0.04), {}, 8, 0});
        auto* inner = new QWidget;
        auto* row = new QHBoxLayout(inner);
        row->setContentsMargins(10, 7, 10, 7);
        row->setSpacing(8);
        title_ = new ui::TruncatingLabel({}, ui::TextStyle{12.5}, ui::white(0.85));
        title_->setObjectName(QStringLiteral("noteTitle"));
        ui::Chip* walk =
            textButton(QStringLiteral("Walk this list"), ui::text::subheadline.weighted(QFont::DemiBold),
                       ui::rgb(1.0, 0.88, 0.68), QMargins(10, 4, 10, 4),
                       ui::Frame{ui::rgb(1.0, 0.82, 0.5, 0.16), ui::withAlpha(ui::palette::gold, 0.4), ui::capsule, 1});
        walk->setObjectName(QStringLiteral("walkThisList"));
        // The lambda holds a reference to the view's own model and a copy of the id, so the button
        // keeps binding the same note wherever its row stands in the list.
        connect(walk, &ui::Chip::clicked, this, [&ledger, noteID] { ledger.bindNote(noteID); });
        row->addWidget(title_, 1);
        row->addWidget(walk);
        column()->addWidget(inner);
    }
    // The constructor leaves the title empty, so the text arrives only through this call. The name
    // hides QWidget::update() on this type; a repaint has to be asked for through the base class.
    void update(const BindCandidate& candidate) { title_->setText(candidate.title); }

private:
    QLabel* title_;
};

namespace {

// Margins are zeroed because a Qt layout otherwise takes the style's default ones; callers that
// want padding set it afterwards.
QVBoxLayout* columnOf(QWidget* owner, int spacing) {
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

}  // namespace

QuestPanelView::QuestPanelView(const QuestLedgerServices& services, QWidget* parent)
    : QWidget(parent), services_(services), model_(services) {
    setObjectName(QStringLiteral("questLedger"));
    setMinimumSize(minimumSize);
    // Auto-fill paints the palette's Window colour, which is why that role is set to parchment
    // below. Child widgets inherit the rest of the dark palette.
    setAutoFillBackground(true);
    QPalette p = ui::darkPalette();
    p.setColor(QPalette::Window, ui::palette::parchment);
    setPalette(p);

    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    QVBoxLayout* column = columnOf(content, 14);
    column->setContentsMargins(ui::metric::pagePadding);
    emptyState_ = buildEmptyState();
    cards_ = new QWidget;
    QVBoxLayout* cardColumn = columnOf(cards_, 14);
    using Cards = ui::KeyedRows<QUuid, QuestCardView, QUuid>;
    // A quest id serves as its own key. The last hook is empty because a card is built from its id
    // and draws from its own model, so there is nothing to hand over when the list is applied
    // again.
    cardRows_ = std::make_unique<Cards>(cardColumn, Cards::Hooks{
        [](const QUuid& id) { return id; },
        [this](const QUuid& id) { return new QuestCardView(services_, id); },
        [](QuestCardView&, const QUuid&) {}});
    bindSection_ = buildBindSection();
    column->addWidget(emptyState_);
    column->addWidget(cards_);
    column->addWidget(bindSection_);
    // Takes up the spare height, so that a short ledger stays packed at the top.
    column->addStretch(1);

    QScrollArea* scroll = ui::verticalScroll(content);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* outer = columnOf(this, 0);
    outer->addWidget(scroll);
    // Bound last: render() uses both sections, the card holder and both row sets, so all of them
    // must exist before a state can arrive.
    model_.state().bind(this, [this](const QuestLedgerState& st) { render(st); });
}

// Defined here, where the row types are complete; the header only forward-declares them, and the
// row sets destroyed here are templates over them.
QuestPanelView::~QuestPanelView() = default;

QWidget* QuestPanelView::buildEmptyState() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("emptyState"));
    QVBoxLayout* column = columnOf(box, 8);
    column->setContentsMargins(0, 24, 0, 24);
    auto* disc = new ui::Card(nullptr, 0, 0);
    disc->setFrame(ui::Frame{ui::withAlpha(ui::palette::gold, 0.12), {}, ui::capsule, 0});
    // Equal sides turn the capsule frame into a disc.
    disc->setFixedSize(44, 44);
    disc->column()->addWidget(new ui::SymbolView(QStringLiteral("map"), 18, ui::withAlpha(ui::palette::gold, 0.8)), 0,
                              Qt::AlignCenter);
    column->addWidget(disc, 0, Qt::AlignHCenter);
    column->addWidget(
        ui::makeLabel(QStringLiteral("No quests yet"), ui::TextStyle{15, QFont::DemiBold}, QColor(Qt::white)), 0,
        Qt::AlignHCenter);
    QLabel* explain = ui::makeWrappingLabel(
        QStringLiteral("A quest is a checklist note bound to a map. Bind one below, or write a checklist first."),
        ui::text::callout, ui::white(0.6));
    // Centres the lines inside the label. The label itself is added without a layout alignment,
    // unlike its neighbours, so it gets the full width to wrap in.
    explain->setAlignment(Qt::AlignHCenter);
    column->addWidget(explain);
    column->addSpacing(2);
    ui::Chip* write =
        textButton(QStringLiteral("Write a checklist"), ui::TextStyle{11.5, QFont::DemiBold}, ui::palette::gold,
                   QMargins(12, 5, 12, 5), ui::Frame{ui::withAlpha(ui::palette::gold, 0.14), {}, ui::capsule, 0});
    write->setObjectName(QStringLiteral("writeChecklist"));
    connect(write, &ui::Chip::clicked, this, [this] { model_.writeChecklist(); });
    column->addWidget(write, 0, Qt::AlignHCenter);
    return box;
}

QWidget* QuestPanelView::buildBindSection() {
    auto* box = new QWidget;
    box->setObjectName(QStringLiteral("bindSection"));
    QVBoxLayout* column = columnOf(box, 8);
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(ui::makeLabel(QStringLiteral("BIND A NEW QUEST"), ui::text::sectionLabel, ui::white(0.55)));
    row->addStretch(1);
    // A framed row rather than a text chip, because the two labels differ in text style.
    auto* guide = new FramedButton(ui::Frame{ui::withAlpha(ui::palette::gold, 0.12), {}, ui::capsule, 0},
                                   QMargins(8, 3, 8, 3), 4);
    guide->setObjectName(QStringLiteral("buildWithMe"));
    ui::setPlainToolTip(guide, QStringLiteral("The Zizadoruv builds a new quest with you"));
    guide->add(ui::makeLabel(QStringLiteral("WIZ"), ui::TextStyle{9.5, QFont::Bold, ui::Design::Default, false, 0.8},
                             ui::palette::gold));
    guide->add(ui::makeLabel(QStringLiteral("build one with me"), ui::text::caption, ui::palette::gold));
    connect(guide, &QAbstractButton::clicked, this, [this] { model_.buildWithGuide(); });
    row->addWidget(guide);
    column->addWidget(header);
    using Rows = ui::KeyedRows<BindCandidate, BindCandidateRow, QUuid>;
    // These rows share their column with the header added above, whereas the cards have a column
    // to themselves.
    candidateRows_ = std::make_unique<Rows>(column, Rows::Hooks{
        [](const BindCandidate& c) { return c.noteID; },
        [this](const BindCandidate& c) { return new BindCandidateRow(model_, c.noteID); },
        [](BindCandidateRow& row, const BindCandidate& c) { row.update(c); }}, 1);
    return box;
}

// The two halves are independent: with no quests and two unbound notes, both the empty state and
// the bind section show. Without candidates the whole bind section goes, its guide button
// included. Rows are applied even to a hidden section, so they are already current when it
// appears.
void QuestPanelView::render(const QuestLedgerState& st) {
    emptyState_->setVisible(st.empty());
    cards_->setVisible(!st.empty());
    cardRows_->apply(st.quests);
    bindSection_->setVisible(!st.candidates.empty());
    candidateRows_->apply(st.candidates);
}

}  // namespace nb
