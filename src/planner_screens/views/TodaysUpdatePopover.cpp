/*
 * Lays out the update digest as a scrolling page of fixed outer size. The header is built once,
 * while column_ below it is emptied and refilled by showState for each state the model delivers.
 * Refresh only asks the model for a new digest; the result arrives through the same binding as the
 * first one. The helpers turn sections and rows into plain widgets and keep nothing, so no widget
 * has to be matched to older data.
 */
#include "planner_screens/views/TodaysUpdatePopover.h"

#include "planner_screens/views/PlannerParts.h"
#include "ui/Metrics.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace nb {
namespace {

// The switch has no default, so a compiler can warn when a new tint is left out.
QColor tintColour(UpdateSection::Tint tint) {
    switch (tint) {
    case UpdateSection::Tint::Orange: return plannerOrange;
    case UpdateSection::Tint::Accent: return plannerAccent;
    case UpdateSection::Tint::Yellow: return plannerYellow;
    case UpdateSection::Tint::Green: return plannerGreen;
    }
    // Reached only by a value outside the four cases; it is drawn in the accent colour.
    return plannerAccent;
}

// Returns one widget that owns its icon and label, so showState can drop the whole heading with a
// single delete.
QWidget* heading(const UpdateSection& section) {
    auto* w = new QWidget;
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 2, 0, 0);
    row->setSpacing(5);
    row->addWidget(new ui::SymbolView(section.symbol, ui::text::caption.points, tintColour(section.tint)));
    row->addWidget(ui::makeLabel(section.heading, ui::text::caption.weighted(QFont::Bold), ui::palette::secondary));
    row->addStretch();
    return w;
}

// A title cut after two lines: the label is as tall as two lines at most.
QLabel* twoLineTitle(const QString& text) {
    QLabel* title = ui::makeWrappingLabel(text, ui::text::callout);
    // A line spacing of 18 pixels gives a limit of 36. It is a maximum, so a one-line title may be
    // lower, and longer text is cut off without an ellipsis.
    title->setMaximumHeight(title->fontMetrics().lineSpacing() * 2);
    return title;
}

QWidget* row(const QString& bullet, const UpdateRow& r) {
    auto* w = new QWidget;
    auto* line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(6);
    // Aligned to the top, so the bullet stays beside the first line when the title wraps.
    line->addWidget(ui::makeLabel(bullet, ui::text::caption), 0, Qt::AlignTop);
    auto* text = new QVBoxLayout;
    text->setSpacing(0);
    text->addWidget(twoLineTitle(r.title));
    // No label is made without a detail, so such a row leaves no empty line.
    if (r.detail) text->addWidget(ui::makeWrappingLabel(*r.detail, ui::text::caption2, ui::palette::secondary));
    line->addLayout(text, 1);
    return w;
}

}  // namespace

TodaysUpdateView::TodaysUpdateView(const SuggestEngine& engine, const Clock& clock, QWidget* parent)
    : QWidget(parent), model_(engine, clock) {
    setFixedSize(340, 380);
    setPalette(ui::darkPalette());
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(ui::metric::pagePadding);
    column->setSpacing(12);

    auto* header = new QHBoxLayout;
    header->setSpacing(6);
    header->addWidget(new ui::SymbolView(QStringLiteral("sparkles"), ui::text::headline.points, plannerAccent));
    header->addWidget(ui::makeLabel(QStringLiteral("Today's Update"), ui::text::headline));
    header->addStretch();
    auto* refresh = plannerSymbolButton(QStringLiteral("arrow.clockwise"), ui::palette::primary, QStringLiteral("Refresh"));
    header->addWidget(refresh);
    column->addLayout(header);
    // Holds the digest alone. The header with Refresh stays outside it, so the button survives the
    // rebuild that its own click starts.
    column_ = new QVBoxLayout;
    column_->setSpacing(12);
    column->addLayout(column_);
    // Takes up the spare height, which keeps a short digest at the top of the page.
    column->addStretch();
    outer->addWidget(plannerScrollArea(page));

    connect(refresh, &QAbstractButton::clicked, this, [this] { model_.refreshDigest(); });
    // showState fills column_, so the binding has to follow its creation.
    model_.state().bind(this, [this](const TodaysUpdateState& s) { showState(s); });
}

void TodaysUpdateView::showState(const TodaysUpdateState& s) {
    // A snapshot: replaced whole on Refresh.
    while (QLayoutItem* item = column_->takeAt(0)) {
        // takeAt hands over the item but not its widget, so each is deleted separately. The widget
        // goes later, from the event loop. Only direct widgets are handled here: a nested layout
        // added to column_ would leave its widgets behind, which is why heading and row return
        // widgets.
        if (QWidget* w = item->widget()) w->deleteLater();
        delete item;
    }
    // Not an alternative to the loop below: any sections in the state are drawn as well.
    if (s.allClear)
        column_->addWidget(ui::makeWrappingLabel(
            QStringLiteral("All clear \u2014 nothing urgent in your notes, and no events in the next week."), ui::text::callout,
            ui::palette::secondary));
    // A section without rows still gets its heading, and its note if it has one.
    for (const UpdateSection& section : s.sections) {
        column_->addWidget(heading(section));
        for (const UpdateRow& r : section.rows) column_->addWidget(row(section.bullet, r));
        if (section.note) column_->addWidget(ui::makeWrappingLabel(*section.note, ui::text::caption2, ui::palette::secondary));
    }
}

}  // namespace nb
