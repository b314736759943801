#pragma once
// The edge control tab: one narrow panel at the right edge of every screen, above ordinary
// windows and on every desktop, that never takes the keyboard focus. It widens on hover into its
// buttons (EdgeTabModel.h): the status menu, and close, minimise and zoom of the studio window.

#include "app/controller/EdgeTabModel.h"
#include "app/controller/ShellServices.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QMenu;

namespace nb {

class MainQueue;

class EdgeTabPanel : public QWidget {
    Q_OBJECT
public:
    EdgeTabPanel(const QRect& screenGeometry, MainQueue& queue, QWidget* parent = nullptr);
    EdgeTabModel& model() { return model_; }
    // Where the menu opens from: the menu button's lower left corner, on the screen.
    QPoint menuAnchor() const;

protected:
    bool event(QEvent*) override;
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent*) override;
    void leaveEvent(QEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void resizeTo(bool expanded);
    // Without a compositing manager the window cannot be see-through: it is cut to what it draws.
    void reshape();
    void paintNarrow(QPainter& p);
    void paintWide(QPainter& p);

    QRect screen_;
    EdgeTabModel model_;
    bool seeThrough_ = true;
};

// The tabs of every screen, rebuilt whenever the switch or the screens change. They float above the
// program's other floating windows too (the realm's panels): whenever one of those shows or is
// raised by a click, the tabs are raised over it.
class EdgeTabs : public QObject, public EdgeControls {
    Q_OBJECT
public:
    struct Actions {
        std::function<QMenu*()> statusMenu;  // null when there is none
        std::function<void()> close, minimize, zoom;
    };
    EdgeTabs(MainQueue& queue, Actions actions, QObject* parent = nullptr);
    ~EdgeTabs() override;

    void rebuild(bool enabled) override;
    std::vector<EdgeTabPanel*> panels() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void wire(EdgeTabPanel* panel);
    void raisePanels();

    MainQueue& queue_;
    Actions actions_;
    std::vector<std::unique_ptr<EdgeTabPanel>> panels_;
};

// Opens the menu so that it ends at the anchor's left (the tab sits at the screen's right edge).
void popUpLeftOf(QMenu* menu, const QPoint& anchor);

}  // namespace nb
