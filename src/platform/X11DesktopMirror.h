#pragma once
// A file manager's opaque desktop window drawn inside the wallpaper. Such a window paints its own
// backdrop under its icons, so whichever of the two lies on top hides the other. The window stays
// under the wallpaper (mapped, so every click, drag and right-click still reaches it through the
// wallpaper); the mirror keeps its pixels readable there through the Composite extension, follows
// what it draws through the Damage extension, and keeps a copy with its backdrop keyed out for
// the wallpaper to draw over the scene. The X server drops the redirect when the mirror ends, also
// when the program is killed.

#include "platform/X11Desktop.h"
#include "platform/X11DesktopKey.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QRect>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nb::x11 {

class DesktopMirror : public QObject {
    Q_OBJECT
public:
    // Mirrors the window; null when the X server lacks Composite or Damage, or the window is gone.
    static std::unique_ptr<DesktopMirror> attach(std::uint32_t window);
    ~DesktopMirror() override;

    std::uint32_t window() const { return window_; }
    QRect geometry() const { return geometry_; }  // root coordinates, device pixels
    // The part of the keyed picture that is not clear, and where it stands (window coordinates):
    // only that is kept, and only that needs drawing.
    const QImage& icons() const { return icons_; }
    QRect drawnArea() const { return drawnArea_; }
    // The window was destroyed: the mirror shows nothing more.
    bool gone() const { return gone_; }

signals:
    // The picture changed (or the window went).
    void changed();
    // The window or its frame was moved or restacked (a click raises it under some window
    // managers). It must stay below the wallpaper: drawn or not, a window on top clips the
    // wallpaper away.
    void restacked();

private:
    struct Events;
    struct Keyed {
        QImage picture;
        LayerColours layerColours;  // as known after it
    };
    DesktopMirror(std::uint32_t window, std::uint32_t damage);
    void damaged();
    void takeDamage();
    void rootPictureChanged();
    void moved(const QRect& geometry);
    void destroyed();
    // Reads what changed since the last read and keys it: the first time at once (the first
    // frame over the window waits for it), then on a worker thread, one key at a time, as a
    // large rubber band's takes long.
    void refresh();
    void keyOnWorker(const QImage& drawn, const QImage& backdrop, const QRect& area);
    void keyDone();
    void land(const QImage& keyed, const QRect& area);
    void place(const QImage& keyed, const QRect& area);
    void chooseBackdrop();
    QImage backdropOf(const QRect& area);

    std::uint32_t window_;
    std::uint32_t damage_;
    StackingWatch stacking_;
    QRect geometry_;
    QRect dirty_;  // window coordinates
    struct Backdrop {
        bool fromRoot = false;  // the root picture, else one colour
        QRgb plain = 0;
    };
    std::optional<Backdrop> backdrop_;
    LayerColours layerColours_;
    QImage icons_;
    QRect drawnArea_;
    QTimer refresh_;
    QElapsedTimer sinceRefresh_;
    bool keyedOnce_ = false;
    // The key on the worker: of which area, of which of the window's sizes (one keyed before a
    // resize is dropped), and whether a read waits for it.
    QFutureWatcher<Keyed> key_;
    bool keying_ = false;
    QRect keyArea_;
    int keyResizes_ = 0, resizes_ = 0;
    bool refreshAfterKey_ = false;
    bool gone_ = false;
    std::unique_ptr<Events> events_;
};

}  // namespace nb::x11
