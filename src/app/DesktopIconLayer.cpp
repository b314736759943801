#include "app/DesktopIconLayer.h"

#include "platform/Log.h"
#include "platform/X11Desktop.h"

namespace nb {
namespace {

// How often to look for a file manager's desktop while none is mirrored: one window list read.
constexpr int lookOutMs = 2000;

}  // namespace

DesktopIconLayer::DesktopIconLayer() {
    lookOut_.setInterval(lookOutMs);
    connect(&lookOut_, &QTimer::timeout, this, &DesktopIconLayer::lookOut);
    if (!x11::available()) return;
    lookOut_.start();
    lookOut();
}

DesktopIconLayer::~DesktopIconLayer() = default;

void DesktopIconLayer::addWallpaper(QWindow* window) {
    wallpapers_.emplace_back(window);
    keepWallpapersAbove();
}

QImage DesktopIconLayer::icons() const {
    if (!mirror_ || mirror_->gone() || mirror_->drawnArea().isEmpty()) return {};
    return mirror_->icons().copy(mirror_->drawnArea());
}

QRect DesktopIconLayer::geometry() const {
    if (!mirror_ || mirror_->gone()) return {};
    return mirror_->drawnArea().translated(mirror_->geometry().topLeft());
}

void DesktopIconLayer::lookOut() {
    if (mirror_ && !mirror_->gone()) return;
    const std::uint32_t window = x11::opaqueDesktopWindow();
    if (window == 0) {
        if (mirror_) {
            mirror_.reset();
            emit changed();
        }
        return;
    }
    mirror_ = x11::DesktopMirror::attach(window);
    if (!mirror_) {
        logLine(QStringLiteral("Nimbrelune: the file manager's desktop cannot be mirrored (no Composite or Damage);"
                               " the wallpaper covers its icons"));
        lookOut_.stop();
        return;
    }
    connect(mirror_.get(), &x11::DesktopMirror::changed, this, &DesktopIconLayer::changed);
    connect(mirror_.get(), &x11::DesktopMirror::restacked, this, &DesktopIconLayer::keepWallpapersAbove);
    keepWallpapersAbove();
    emit changed();
}

// A click that raises the file manager's window (openbox, xfwm4) would clip the wallpaper away:
// the wallpaper goes back above it.
void DesktopIconLayer::keepWallpapersAbove() {
    if (!mirror_ || mirror_->gone()) return;
    for (const QPointer<QWindow>& w : wallpapers_)
        if (w && w->handle()) x11::stackAbove(w, mirror_->window());
}

}  // namespace nb
