#include "app/windows/DesktopIconLayer.h"

#include "platform/Log.h"

#include <algorithm>

namespace nb {
namespace {

// How often to look for a file manager's desktop while none is mirrored, and whether a compositing
// manager still blends the icon layers: one window list read.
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
    std::erase_if(wallpapers_, [](const Wallpaper& w) { return !w.window; });  // the windows a screen change replaced
    // Mapped and framed by the window manager after this: the order is set again then.
    auto stacking = std::make_unique<x11::StackingWatch>(std::uint32_t(window->winId()), false);
    connect(stacking.get(), &x11::StackingWatch::restacked, this, &DesktopIconLayer::keepInOrder);
    wallpapers_.push_back({window, std::move(stacking)});
    keepInOrder();
}

QImage DesktopIconLayer::icons() const {
    if (!mirror_ || mirror_->gone() || mirror_->drawnArea().isEmpty()) return {};
    return mirror_->icons();
}

QRect DesktopIconLayer::geometry() const {
    if (!mirror_ || mirror_->gone()) return {};
    return mirror_->drawnArea().translated(mirror_->geometry().topLeft());
}

void DesktopIconLayer::lookOut() {
    const bool composited = x11::compositorRunning();
    // Without a compositing manager an icon layer's clear pixels show black: it is mirrored instead.
    // A window manager that keeps desktop windows where they stand (fluxbox) leaves an icon layer
    // under the wallpaper since the last look: it is mirrored too.
    for (const auto& layer : iconLayers_)
        if (!layer->gone() && underAWallpaper(layer->window())) layersKeptUnder_.insert(layer->window());
    const auto end = std::remove_if(iconLayers_.begin(), iconLayers_.end(), [&](const auto& layer) {
        return layer->gone() || !composited || layersKeptUnder_.count(layer->window());
    });
    const bool layerDropped = end != iconLayers_.end();
    iconLayers_.erase(end, iconLayers_.end());
    if (mirror_ && mirror_->gone()) {
        mirror_.reset();
        emit changed();
    }
    if (!mirror_ || layerDropped)
        for (const x11::DesktopWindow& other : x11::desktopWindows()) follow(other.id, composited);
    keepInOrder();
}

void DesktopIconLayer::follow(std::uint32_t window, bool composited) {
    const bool known = (mirror_ && mirror_->window() == window) ||
                       std::any_of(iconLayers_.begin(), iconLayers_.end(),
                                   [window](const auto& layer) { return layer->window() == window; });
    if (known) return;
    if (x11::roleOfDesktopWindow(x11::hasAlphaChannel(window), composited) == x11::DesktopWindowRole::IconLayer &&
        !layersKeptUnder_.count(window)) {
        auto layer = std::make_unique<x11::StackingWatch>(window, true);
        connect(layer.get(), &x11::StackingWatch::restacked, this, &DesktopIconLayer::keepInOrder);
        iconLayers_.push_back(std::move(layer));
        return;
    }
    if (mirror_) return;
    mirror_ = x11::DesktopMirror::attach(window);
    if (!mirror_) {
        logLine(QStringLiteral("Nimbrelune: the file manager's desktop cannot be mirrored (no Composite or Damage);"
                               " the wallpaper covers its icons"));
        lookOut_.stop();
        return;
    }
    connect(mirror_.get(), &x11::DesktopMirror::changed, this, &DesktopIconLayer::changed);
    connect(mirror_.get(), &x11::DesktopMirror::restacked, this, &DesktopIconLayer::keepInOrder);
    emit changed();
}

bool DesktopIconLayer::underAWallpaper(std::uint32_t layer) const {
    return std::any_of(wallpapers_.begin(), wallpapers_.end(), [layer](const Wallpaper& w) {
        return w.window && w.window->handle() && x11::standsAbove(w.window, layer);
    });
}

void DesktopIconLayer::keepInOrder() {
    for (const Wallpaper& w : wallpapers_) {
        if (!w.window || !w.window->handle()) continue;
        if (mirror_ && !mirror_->gone()) x11::stackAbove(w.window, mirror_->window());
        for (const auto& layer : iconLayers_)
            if (!layer->gone()) x11::stackBelow(w.window, layer->window());
    }
}

}  // namespace nb
