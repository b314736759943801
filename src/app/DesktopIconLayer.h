#pragma once
// The file manager's desktop icons over the wallpaper. A file manager that paints its own backdrop
// (caja, xfdesktop, pcmanfm) would be hidden by the wallpaper, or hide it; its desktop window is
// mirrored instead (platform/X11DesktopMirror.h): its icons, labels, selection and rubber band are
// drawn over the scene, while the window itself keeps every click. A file manager that starts or
// restarts later is found by a slow look-out; a transparent icon layer (nemo) needs none of this.

#include "platform/X11DesktopMirror.h"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <memory>
#include <vector>

namespace nb {

class DesktopIconLayer : public QObject {
    Q_OBJECT
public:
    DesktopIconLayer();
    ~DesktopIconLayer() override;

    // A wallpaper window to keep above the file manager's window.
    void addWallpaper(QWindow* window);
    // The part of the keyed icons that is not clear, and where it stands (root coordinates,
    // device pixels); null without a mirrored file manager.
    QImage icons() const;
    QRect geometry() const;

signals:
    void changed();

private:
    void lookOut();
    void keepWallpapersAbove();

    std::unique_ptr<x11::DesktopMirror> mirror_;
    std::vector<QPointer<QWindow>> wallpapers_;
    QTimer lookOut_;
};

}  // namespace nb
