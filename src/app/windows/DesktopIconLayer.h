#pragma once
// The file manager's desktop icons over the wallpaper. A file manager that paints its own backdrop
// (caja, xfdesktop, pcmanfm) would be hidden by the wallpaper, or hide it; its desktop window is
// mirrored instead (platform/X11DesktopMirror.h): its icons, labels, selection and rubber band are
// drawn over the scene, while the window itself keeps every click. A transparent icon layer
// (nemo's) is kept above the wallpaper while a compositing manager blends it, and mirrored like
// the others while none does. A file manager or compositing manager that starts or restarts later
// is found by a slow look-out.

#include "platform/X11Desktop.h"
#include "platform/X11DesktopMirror.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <set>
#include <vector>

namespace nb {

class DesktopIconLayer : public QObject {
    Q_OBJECT
public:
    DesktopIconLayer();
    ~DesktopIconLayer() override;

    // A wallpaper window to keep above the file manager's mirrored window and below its
    // transparent icon layer.
    void addWallpaper(QWindow* window);
    // The part of the keyed icons that is not clear, and where it stands (root coordinates,
    // device pixels); null without a mirrored file manager.
    QImage icons() const;
    QRect geometry() const;

signals:
    void changed();

private:
    struct Wallpaper {
        QPointer<QWindow> window;
        std::unique_ptr<x11::StackingWatch> stacking;
    };

    void lookOut();
    void follow(std::uint32_t window, bool composited);
    bool underAWallpaper(std::uint32_t layer) const;
    // Every wallpaper above the mirrored window and below every icon layer (a click raises or
    // lowers them under some window managers).
    void keepInOrder();

    std::unique_ptr<x11::DesktopMirror> mirror_;
    std::vector<std::unique_ptr<x11::StackingWatch>> iconLayers_;
    std::set<std::uint32_t> layersKeptUnder_;  // by a window manager that does not restack them
    std::vector<Wallpaper> wallpapers_;
    QTimer lookOut_;
};

}  // namespace nb
