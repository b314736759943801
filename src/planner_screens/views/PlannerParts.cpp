/*
 * Supplies the building blocks that the planner's screens are put together from: styled buttons
 * and fields, a bare column, a scroll area, guarded showing and hiding, and a few finished
 * widgets. The button and field helpers take no parent, so the caller provides one by placing the
 * result in a layout. The finished widgets follow their data in different ways. The date popover
 * is driven through follow() and answers with signals, the date header reads the clock once, and
 * the access banner refreshes itself on the store's signal.
 */
#include "planner_screens/views/PlannerParts.h"

#include "planner_screens/PlannerShellModel.h"
#include "ui/Binder.h"
#include "ui/Buttons.h"
#include "ui/DatePickers.h"
#include "ui/Metrics.h"
#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace nb {

ui::Chip* plannerSymbolButton(const QString& symbol, const QColor& colour, const QString& help, const ui::TextStyle& style) {
    ui::Chip* button = ui::plainButton({}, symbol, style, colour);
    // With empty help neither the tooltip nor the accessible name is set, and the caller has to
    // supply both, as PlannerScreen does for its coach button.
    if (!help.isEmpty()) {
        ui::setPlainToolTip(button, help);
        button->setAccessibleName(help);
    }
    return button;
}

ui::Chip* plannerButton(const QString& title, const QString& symbol, const ui::TextStyle& style, bool prominent) {
    auto* button = new ui::Chip(title, symbol, style);
    const ui::ChipLook look =
        prominent
            ? ui::ChipLook{ui::Frame{plannerAccent, plannerAccent, 6, 1}, Qt::white, QFont::DemiBold}
            : ui::ChipLook{ui::Frame{ui::white(0.10), ui::white(0.18), 6, 1}, ui::palette::primary, QFont::Normal};
    // One look serves for both, so a button made here does not change its appearance between them.
    button->setLooks(look, look);
    button->setPadding(QMargins(9, 3, 9, 3));
    return button;
}

QLineEdit* plannerPlainField(const QString& placeholder, const ui::TextStyle& style) {
    auto* field = new QLineEdit;
    field->setFrame(false);
    field->setPlaceholderText(placeholder);
    field->setFont(style.font());
    // On macOS the native focus ring would otherwise draw a border around a field that is meant to
    // have none.
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette p = field->palette();
    // QLineEdit fills itself with the Base colour; making it transparent lets the surface behind
    // show through.
    p.setColor(QPalette::Base, Qt::transparent);
    field->setPalette(p);
    return field;
}

QLineEdit* plannerRoundedField(const QString& placeholder, const ui::TextStyle& style) {
    auto* field = new QLineEdit;
    field->setPlaceholderText(placeholder);
    field->setFont(style.font());
    return field;
}

QVBoxLayout* plannerColumn(QWidget* widget, int spacing) {
    auto* column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QScrollArea* plannerScrollArea(QWidget* page) {
    auto* scroll = new QScrollArea;
    // The page is stretched to the viewport's width. With the horizontal bar off, a page whose
    // minimum width is larger is cut at the side.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The scroll area takes ownership of the page and deletes it along with itself.
    scroll->setWidget(page);
    return scroll;
}

// For an unplaced widget, shown = true does nothing and the widget later appears with its parent,
// while hide() is remembered and keeps it hidden after placement. This lets constructors call it
// before their widget is in a layout.
void showWhen(QWidget* widget, bool shown) {
    // Showing a widget that has no parent yet would open it as a window of its own.
    if (!shown) widget->hide();
    else if (widget->parentWidget()) widget->show();
}

ScheduledBadge::ScheduledBadge(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    row->addWidget(new ui::SymbolView(QStringLiteral("calendar.badge.checkmark"), ui::text::caption2.points, plannerAccent));
    text_ = ui::makeLabel({}, ui::text::caption2, plannerAccent);
    row->addWidget(text_);
}

void ScheduledBadge::setText(const QString& whenLabel) { text_->setText(whenLabel); }

PlannerDatePopover::PlannerDatePopover(const QString& title, const QString& confirm, const DateContext& dates,
                                       QWidget* parent)
    : Popover(320, parent) {
    QVBoxLayout* c = column();
    c->setContentsMargins(ui::metric::cardPadding, ui::metric::cardPadding, ui::metric::cardPadding, ui::metric::cardPadding);
    c->setSpacing(ui::metric::cardSpacing);
    c->addWidget(ui::makeLabel(title, ui::text::headline));
    picker_ = new ui::GraphicalDatePicker(dates);
    c->addWidget(picker_);
    auto* buttons = new QHBoxLayout;
    auto* cancel = plannerButton(QStringLiteral("Cancel"));
    auto* ok = plannerButton(confirm, {}, ui::text::callout, true);
    buttons->addWidget(cancel);
    buttons->addStretch();
    buttons->addWidget(ok);
    c->addLayout(buttons);
    ui::onUserEdit(picker_, [this](Date d) { emit dateEdited(d); });
    // Neither button closes the popover in this class. Its owner reacts to the signal and then
    // calls follow() with open false.
    connect(cancel, &QAbstractButton::clicked, this, &PlannerDatePopover::cancelled);
    connect(ok, &QAbstractButton::clicked, this, &PlannerDatePopover::confirmed);
}

// Can be called on every state change. An open popover only gets the new date and stays where it
// is, since the anchor matters just for opening; a closed one is not closed again.
void PlannerDatePopover::follow(bool open, Date date, QWidget* anchor) {
    if (!open) {
        if (isOpen()) close();
        return;
    }
    ui::show(picker_, date);
    if (!isOpen() && anchor && anchor->isVisible()) openBelow(anchor);
}

PlannerDateHeader::PlannerDateHeader(const Clock& clock, const DateContext& dates, QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 0);
    row->setSpacing(8);
    // Read once, so the weekday and the date cannot come from different sides of midnight.
    const Date now = clock.now();
    row->addWidget(new ui::SymbolView(QStringLiteral("calendar"), ui::text::headline.points, plannerAccent));
    row->addWidget(ui::makeLabel(dates.format(now, QStringLiteral("EEEE")), ui::text::headline));
    row->addWidget(ui::makeLabel(dates.format(now, QStringLiteral("MMMM d, yyyy")), ui::text::subheadline, ui::palette::secondary));
    row->addStretch();
}

CalendarAccessBanner::CalendarAccessBanner(PlannerStore& planner, QWidget* parent) : QWidget(parent), planner_(planner) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(10, 10, 10, 10);
    row->setSpacing(8);
    row->addWidget(new ui::SymbolView(QStringLiteral("calendar.badge.exclamationmark"), 15, plannerOrange));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    message_ = ui::makeWrappingLabel({}, ui::text::caption);
    button_ = plannerButton({}, {}, ui::text::caption);
    column->addWidget(message_);
    column->addWidget(button_, 0, Qt::AlignLeft);
    row->addLayout(column, 1);
    connect(button_, &QAbstractButton::clicked, this, [this] { pressAccessBanner(planner_); });
    connect(&planner_, &PlannerStore::calendarAccessChanged, this, &CalendarAccessBanner::showAnswer);
    // The signal reports changes only, so the present answer is fetched once here, after message_
    // and button_ exist.
    showAnswer();
}

void CalendarAccessBanner::showAnswer() {
    std::optional<AccessBanner> banner = accessBanner(planner_);
    // The store's answer alone decides whether the banner is seen. In the constructor it may not
    // have a parent yet, and showWhen() then leaves the showing to the later placement.
    showWhen(this, banner.has_value());
    if (!banner) return;
    message_->setText(banner->message);
    button_->setTitle(banner->button);
}

void CalendarAccessBanner::paintEvent(QPaintEvent*) {
    QPainter p(this);
    ui::paintFrame(p, rect(), ui::Frame{ui::withAlpha(plannerOrange, 0.1), QColor(), 8});
}

}  // namespace nb
