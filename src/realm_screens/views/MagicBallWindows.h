#pragma once
// The magic ball's windows: the edge handle's panel and the realm menu's drawer panels, both
// floating above ordinary windows on every desktop without taking the focus from other programs,
// and the ball's controller that decides when they show (MagicBallController.h). The desktop is
// read from the primary screen's available area and the pointer position.

#include "realm_screens/MagicBallController.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

namespace nb {

class EdgeHandle;
class PointerPosition;

class MagicBallWindows : public QObject, public BallDesk, public BallPanels {
    Q_OBJECT
public:
    // What the drawer hands to the menu it hosts.
    struct MenuHost {
        std::function<void(int scene)> focusScene;  // shows the scene, then slides the drawer out
        std::function<void()> close;
    };
    // Makes the drawer's content, a fresh menu each time.
    using MenuFactory = std::function<std::unique_ptr<QWidget>(MenuHost host)>;

    MagicBallWindows(MainQueue& queue, PointerPosition& pointer, MenuFactory menu, QObject* parent = nullptr);
    ~MagicBallWindows() override;

    MagicBallController& controller() { return controller_; }
    const MagicBallController& controller() const { return controller_; }

    // BallDesk
    std::optional<QRectF> visibleFrame() const override;
    QPointF pointer() const override;
    // BallPanels
    void makeHandle(QPointF origin) override;
    void raiseHandle() override;
    void orderOutHandle() override;
    void dropHandle() override;
    Drawer openDrawer(const QRectF& from, const QRectF& to, double seconds) override;
    QRectF drawerFrame(Drawer drawer) const override;
    void slideDrawer(Drawer drawer, const QRectF& to, double seconds) override;
    void removeDrawer(Drawer drawer) override;

private:
    void slide(QWidget* panel, const QRectF& to, double seconds, bool easeOut);

    PointerPosition& pointer_;
    MenuFactory menu_;
    MagicBallController controller_;
    std::unique_ptr<QWidget> handle_;
    std::map<Drawer, std::unique_ptr<QWidget>> drawers_;
    Drawer nextDrawer_ = 1;
};

}  // namespace nb
