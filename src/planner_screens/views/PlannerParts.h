#pragma once
// Pieces the planner's tabs share: the accent, the date header, the calendar access banner, and
// the planner's buttons and fields drawn with the kit.

#include "planner/PlannerStore.h"
#include "ui/Popover.h"
#include "ui/Surfaces.h"
#include "ui/Theme.h"

#include <QLineEdit>
#include <QWidget>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace nb {
namespace ui {
class GraphicalDatePicker;
}

// The planner's one accent, a magenta.
inline const QColor plannerAccent = ui::palette::accent;
inline const QColor plannerOrange = ui::palette::notice;
inline const QColor plannerGreen = ui::rgb(0.2, 0.78, 0.35);
inline const QColor plannerYellow = ui::rgb(1.0, 0.8, 0.0);
inline const QColor plannerRed = ui::rgb(1.0, 0.23, 0.19);

// A borderless button that is only its symbol, with its help text as tooltip and accessible name.
ui::Chip* plannerSymbolButton(const QString& symbol, const QColor& colour, const QString& help,
                              const ui::TextStyle& style = ui::text::callout);
// A push button in the default style (a quiet raised frame), or the prominent one (accent-filled).
ui::Chip* plannerButton(const QString& title, const QString& symbol = {}, const ui::TextStyle& style = ui::text::callout,
                        bool prominent = false);
// A borderless one-line field on a transparent background, plain text.
QLineEdit* plannerPlainField(const QString& placeholder, const ui::TextStyle& style);
// A one-line field in the rounded-border style.
QLineEdit* plannerRoundedField(const QString& placeholder, const ui::TextStyle& style);

// A column on the widget, without margins, its items the given spacing apart.
QVBoxLayout* plannerColumn(QWidget* widget, int spacing);

// A vertical scroll area around a page, its indicator always shown, no frame.
QScrollArea* plannerScrollArea(QWidget* page);

// Shows or hides a widget of a panel; a widget not placed yet is only kept hidden.
void showWhen(QWidget* widget, bool shown);

// The badge of a line on the calendar: "calendar.badge.checkmark" and its when-label, in the accent.
class ScheduledBadge : public QWidget {
    Q_OBJECT
public:
    explicit ScheduledBadge(QWidget* parent = nullptr);
    void setText(const QString& whenLabel);

private:
    QLabel* text_;
};

// The planner's date popover, 320 wide: a title, a graphical date and time picker, "Cancel" and
// a prominent confirm button. It is open while its screen's state names what it is open for;
// closed() says it went by any means (Cancel aside, which says cancelled()).
class PlannerDatePopover : public ui::Popover {
    Q_OBJECT
public:
    PlannerDatePopover(const QString& title, const QString& confirm, const DateContext& dates, QWidget* parent);
    // Open below the anchor showing the date, or closed; an anchor not on screen opens nothing.
    void follow(bool open, Date date, QWidget* anchor);

signals:
    void dateEdited(Date date);
    void cancelled();
    void confirmed();

private:
    ui::GraphicalDatePicker* picker_;
};

// Today's weekday and date under the calendar symbol, read from the clock when it is built.
class PlannerDateHeader : public QWidget {
    Q_OBJECT
public:
    PlannerDateHeader(const Clock& clock, const DateContext& dates, QWidget* parent = nullptr);
};

// Shown while the planner has no calendar access: asks for it, or, once refused, offers the way
// to change the answer. Follows the store's access answer.
class CalendarAccessBanner : public QWidget {
    Q_OBJECT
public:
    explicit CalendarAccessBanner(PlannerStore& planner, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void showAnswer();

    PlannerStore& planner_;
    QLabel* message_;
    ui::Chip* button_;
};

}  // namespace nb
