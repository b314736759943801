#pragma once
// A scene or pack row of a menu that Qt draws itself: the title, a check mark for the current
// choice, a submenu arrow, and a small box at the right end. A click on the box toggles whether
// the row's scene or pack is left out and leaves the menu open, so further rows can be toggled
// at once; a click anywhere else closes the menu and performs the row's primary action.
//
// The action holds the row as the menu model last gave it and takes the row's keys and clicks
// from its menu; its view only draws. The row is highlighted while it is its menu's active item,
// whether the pointer or the arrow keys put it there; Space toggles the highlighted row's box,
// Return picks it as a click would.

#include "app/controller/StatusMenuModel.h"

#include <QWidget>
#include <QWidgetAction>

class QMenu;
class QMouseEvent;

namespace nb {

class ExcludableMenuAction : public QWidgetAction {
    Q_OBJECT
public:
    explicit ExcludableMenuAction(QObject* parent);

    const ExcludableRow& row() const { return row_; }
    // Takes the row's newest answers (left out, current) and redraws every view of it.
    void setRow(ExcludableRow row);

protected:
    QWidget* createWidget(QWidget* parent) override;
    void deleteWidget(QWidget* widget) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool takesClick(const QMenu& menu, const QMouseEvent& click);
    // The box: calls the row's toggle and redraws with whatever answer it leaves behind.
    void toggleExclude();
    void redraw();

    ExcludableRow row_;
    bool pressedOnBox_ = false;
};

class ExcludableMenuRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowHeight = 22;

    ExcludableMenuRow(ExcludableMenuAction& action, QWidget* parent);

    QSize sizeHint() const override;
    // The row is its menu's active item (under the pointer, or reached with the arrow keys).
    bool highlighted() const;
    // The area around the box that takes a click on it, for a row of the given width.
    static QRectF boxHitRect(int width);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    static QRectF boxRect(int width);

    ExcludableMenuAction& action_;
};

}  // namespace nb
