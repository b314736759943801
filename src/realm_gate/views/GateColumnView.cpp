/*
 * Turns a list of gate rows into a column of widgets and keeps widgets alive across redraws. Each
 * new list is given ids, its actions are stored by id, and the keyed rows then build widgets for
 * the ids they lack. Buttons hold only their id, so a click looks up the action at that moment.
 * The update step is empty: a widget that stays keeps the content it was built with, and changed
 * content shows only when the id changes.
 */
#include "realm_gate/views/GateColumnView.h"

#include "realm_gate/views/GateStyle.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace nb::gate {

namespace {

// A row's identity: its key when it has one, else its kind and text (repeats counted).
std::vector<QString> rowIds(const GateRows& rows) {
    // The count keeps equal rows apart: two keyless rows of kind 3 with the text "Rest" and no
    // subtitle become "3:Rest/#0" and "3:Rest/#1". A row keyed "a" becomes "a#0". Since text is
    // part of a keyless id, editing it gives a new id; symbol and emphasis are not part of it.
    std::map<QString, int> seen;
    std::vector<QString> ids;
    for (const GateRow& r : rows) {
        const QString base = r.key.isEmpty() ? QString::number(int(r.kind)) + u':' + r.text + u'/' + r.subtitle : r.key;
        ids.push_back(base + u'#' + QString::number(seen[base]++));
    }
    return ids;
}

QWidget* captionRow(const QString& text, const ui::TextStyle& style, double alpha, const QString& symbol = {}) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(5);
    if (!symbol.isEmpty()) row->addWidget(new ui::SymbolView(symbol, 8, ui::white(0.4)), 0, Qt::AlignVCenter);
    row->addWidget(ui::makeWrappingLabel(text, style, ui::white(alpha)), 1);
    return box;
}

// The summary's text in a bordered card, one part to a line.
QWidget* summaryCard(const QString& text) {
    auto* card = new ui::Card(nullptr, 12, 0);
    card->setFrame({ui::white(0.05), ui::withAlpha(ui::palette::goldDim, 0.3), 10});
    auto* label = ui::makeWrappingLabel(text, {13, QFont::Medium, ui::Design::Monospaced}, ui::white(0.9));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    card->column()->addWidget(label);
    return card;
}

// A section label after a symbol (the summary's header).
QWidget* symbolLabel(const GateRow& row) {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(new ui::SymbolView(row.symbol, 11, ui::withAlpha(ui::palette::gold, 0.8)), 0, Qt::AlignVCenter);
    line->addWidget(makeSectionLabel(row.text, row.emphasis), 1);
    return box;
}

// With spacing, the divider sits in a box that adds 10 pixels above it and none below.
QWidget* spacedDivider(bool spaced) {
    if (!spaced) return new OrnamentDivider;
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 10, 0, 0);
    column->addWidget(new OrnamentDivider);
    return box;
}

}  // namespace

GateColumnView::GateColumnView(const ui::ScreenModel<GateRows>& screen, int spacing, std::function<QWidget*()> makePicker,
                               QWidget* parent)
    : QWidget(parent),
      makePicker_(std::move(makePicker)),
      rows_(new QVBoxLayout(this), {[](const Keyed& k) { return k.id; },
                                    [this](const Keyed& k) { return make(k.row, k.id); }, [](QWidget&, const Keyed&) {}}) {
    // This is the layout made for rows_ in the initializer list, already installed on this widget,
    // so the cast is to its real type.
    auto* column = static_cast<QVBoxLayout*>(layout());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->setAlignment(Qt::AlignTop);
    screen.state().bind(this, [this](const GateRows& rows) { apply(rows); });
}

void GateColumnView::apply(const GateRows& rows) {
    const std::vector<QString> ids = rowIds(rows);
    std::vector<Keyed> keyed;
    // Rebuilt from scratch each time, and before the rows are applied. A widget kept from an
    // earlier list therefore runs the newest action for its id, and actions of departed rows are
    // dropped.
    actions_.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        keyed.push_back({ids[i], rows[i]});
        if (rows[i].act) actions_[ids[i]] = rows[i].act;
    }
    rows_.apply(keyed);
}

void GateColumnView::act(const QString& id) const {
    // Copied: the action may change the stores, which redraws this column.
    const auto it = actions_.find(id);
    // Rows without an action have no entry, so a click on one does nothing.
    if (it == actions_.end()) return;
    const std::function<void()> fn = it->second;
    fn();
}

// Builds the widget for one row. The emphasis flag changes meaning with the kind: it adds space
// above a divider, picks the larger-role detail style for a caption, and is handed on to section
// labels and doors.
QWidget* GateColumnView::make(const GateRow& row, const QString& id) {
    switch (row.kind) {
    case GateRow::Kind::wiz: return makeWiz(row.text);
    case GateRow::Kind::label: return row.symbol.isEmpty() ? makeSectionLabel(row.text, row.emphasis) : symbolLabel(row);
    case GateRow::Kind::divider: return spacedDivider(row.emphasis);
    // Without a picker factory the row becomes an empty widget, so the row list still gets a real
    // pointer.
    case GateRow::Kind::picker: return makePicker_ ? makePicker_() : new QWidget;
    case GateRow::Kind::closing: {
        QLabel* label =
            ui::makeWrappingLabel(row.text, {11.5, QFont::Normal, ui::Design::Serif, true}, ui::white(0.45));
        label->setAlignment(Qt::AlignHCenter);
        return label;
    }
    case GateRow::Kind::privacy: return captionRow(row.text, ui::text::note, 0.55, u"lock.fill"_s);
    case GateRow::Kind::caption:
        return row.emphasis ? captionRow(row.text, ui::text::detail, 0.5) : captionRow(row.text, ui::text::note, 0.55);
    case GateRow::Kind::card: return summaryCard(row.text);
    case GateRow::Kind::shelf: return makeShelfRow(row, id);
    case GateRow::Kind::door: {
        auto* door = new GateButton(row.text, row.subtitle, row.emphasis);
        // The id is captured by value because the handler outlives the row reference passed in.
        connect(door, &QAbstractButton::clicked, this, [this, id] { act(id); });
        return door;
    }
    }
    return new QWidget;
}

QWidget* GateColumnView::makeShelfRow(const GateRow& row, const QString& id) {
    auto* card = new ui::Card(nullptr, 0, 0);
    card->setFrame({ui::white(0.04), QColor(), 7});
    auto* line = new QHBoxLayout;
    line->setContentsMargins(8, 5, 8, 5);
    // Line breaks become spaces so the label has a single line to shorten: "milk\neggs" shows as
    // "milk eggs".
    QString oneLine = row.text;
    oneLine.replace(u'\n', u' ');
    line->addWidget(new ui::TruncatingLabel(oneLine, ui::text::callout, ui::white(0.85)), 1);
    auto* shelve = ui::makeButton(u"Shelve"_s, {}, ui::text::subheadline.weighted(QFont::DemiBold),
                                  ui::looks::tinted(ui::palette::gold, 0.14), {10, 3, 10, 3});
    ui::setPlainToolTip(shelve, u"Keep this list whole on the shelf, out of the active realm"_s);
    connect(shelve, &QAbstractButton::clicked, this, [this, id] { act(id); });
    line->addWidget(shelve);
    card->column()->addLayout(line);
    return card;
}

}  // namespace nb::gate
