/*
 * Puts a rendered scene behind the desktop, one X11 window per screen. The host creates each
 * window, sets its desktop hints and hands it out wrapped in a surface. Inside the window a
 * timer-driven OpenGL view lets the scene renderer draw into an offscreen target and stretches the
 * result over the widget, with an optional note overlay stacked on top. The view keeps only a
 * reference to its renderer, so the renderer must stay alive for as long as the view can paint.
 * The host also compares the surfaces with the X client windows to tell whether the desktop is in
 * front and which screens can be seen.
 */
#include "app/WallpaperWindow.h"

#include "app/PauseRule.h"
#include "notes/NoteOverlayView.h"
#include "platform/GpuContext.h"
#include "platform/Log.h"
#include "platform/X11Desktop.h"
#include "scenes/SceneRenderer.h"

#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QResizeEvent>
#include <QSurfaceFormat>

#include <algorithm>
#include <cmath>

namespace nb {

// The store and files are captured by reference and must outlive the factory and the views it
// makes. The reload callback holds a bare pointer to the view, so it may be called only while the
// parent widget lives.
NoteOverlayFactory noteOverlayViews(CustomizationStore& store, DesktopFiles& files,
                                    std::function<int()> displayedScene) {
    return [&store, &files, displayedScene](QWidget* parent) {
        auto* view = new NoteOverlayView(store, files, parent);
        view->setDisplayedScene(displayedScene);
        return NoteOverlay{view, [view] { view->reload(); }};
    };
}

// ---- View ---------------------------------------------------------------------------------------------

WallpaperView::WallpaperView(SceneRenderer& renderer, QSize drawableSize, QWidget* parent)
    : QOpenGLWidget(parent), renderer_(renderer), drawable_(drawableSize) {
    // The format has to be set before the widget creates its context, so it belongs in the
    // constructor.
    setFormat(gpu::surfaceFormat());
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setUpdateBehavior(QOpenGLWidget::NoPartialUpdate);
    // Integer division gives 1000 / 15 = 66 ms, slightly more than 15 ticks a second.
    frameTimer_.setInterval(1000 / framesPerSecond);
    connect(&frameTimer_, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    frameTimer_.start();
}

WallpaperView::~WallpaperView() {
    frameTimer_.stop();
    // The target's GL objects have to be released with their context current. Left to the member
    // destructors, that would happen after this body, with no context made current.
    if (target_ && context()) {
        makeCurrent();
        target_.reset();
        doneCurrent();
    }
}

void WallpaperView::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        frameTimer_.stop();
    } else {
        frameTimer_.start();
        // Asks for a frame at once instead of waiting up to 66 ms for the first tick.
        update();
    }
}

// Runs on timer ticks and also whenever the widget needs repainting, paused or not. The target is
// created on the first call, because a current context is needed. If that fails, the failure is
// logged once and later calls return at once without trying again.
void WallpaperView::paintGL() {
    if (failed_) return;
    if (!target_) {
        QString error;
        target_ = gpu::RenderTarget::create(drawable_.width(), drawable_.height(), gpu::RenderTarget::Format::RGBA8,
                                            &error);
        if (!target_) {
            failed_ = true;
            logLine(QStringLiteral("Nimbrelune: wallpaper target failed: ") + error);
            return;
        }
    }
    // A paused view only shows its last frame again.
    if (!paused_ || frames_ == 0) {
        renderer_.draw(target_->ref());
        ++frames_;
    }
    // Widget sizes are in logical units but the blit needs device pixels: a width of 1920 at ratio
    // 1.5 gives 2880. The target keeps its own size, and linear filtering covers the difference.
    const qreal ratio = devicePixelRatioF();
    const int outW = int(std::lround(width() * ratio));
    const int outH = int(std::lround(height() * ratio));
    QOpenGLExtraFunctions* f = context()->extraFunctions();
    f->glBindFramebuffer(GL_READ_FRAMEBUFFER, target_->ref().framebuffer);
    // QOpenGLWidget paints into a framebuffer object of its own, so binding 0 here would miss the
    // widget.
    f->glBindFramebuffer(GL_DRAW_FRAMEBUFFER, defaultFramebufferObject());
    f->glBlitFramebuffer(0, 0, target_->width(), target_->height(), 0, 0, outW, outH, GL_COLOR_BUFFER_BIT,
                         GL_LINEAR);
    // Binds the widget's framebuffer for reading as well as drawing again, so that later GL work
    // does not read from the offscreen target.
    f->glBindFramebuffer(GL_FRAMEBUFFER, defaultFramebufferObject());
}

// ---- Window -------------------------------------------------------------------------------------------

WallpaperWindow::WallpaperWindow(const ScreenInfo& screen, SceneRenderer& renderer, double renderScale,
                                 const NoteOverlayFactory& overlays)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_X11DoNotAcceptFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setWindowTitle(QStringLiteral("Nimbrelune wallpaper"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    if (screen.screen) setScreen(screen.screen);
    setGeometry(screen.geometry);

    // The target size follows from the screen geometry once, here. For 1366 × 768 at 0.75 it is
    // 1025 × 576, as 1024.5 rounds up. The lower bound of 1 keeps a tiny screen or scale from
    // asking for an empty target.
    const QSize drawable(std::max(1, int(std::lround(screen.geometry.width() * renderScale))),
                         std::max(1, int(std::lround(screen.geometry.height() * renderScale))));
    view_ = new WallpaperView(renderer, drawable, this);
    view_->setGeometry(rect());
    // The factory may be empty or return no widget; the window then shows the scene alone. An
    // overlay is raised because it has to lie above the OpenGL view.
    if (overlays) overlay_ = overlays(this);
    if (overlay_.widget) {
        overlay_.widget->setAttribute(Qt::WA_TransparentForMouseEvents);
        overlay_.widget->setGeometry(rect());
        overlay_.widget->raise();
    }
}

WallpaperWindow::~WallpaperWindow() = default;

void WallpaperWindow::reloadNotes() {
    if (overlay_.reload) overlay_.reload();
}

void WallpaperWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only the widgets follow the new size. The view's offscreen target stays as it was, so a
    // resize changes just the stretch.
    view_->setGeometry(rect());
    if (overlay_.widget) overlay_.widget->setGeometry(rect());
}

// ---- Surface ------------------------------------------------------------------------------------------

X11WallpaperSurface::~X11WallpaperSurface() {
    // Stops the frame timer before the window is hidden and destroyed, so no further tick asks for
    // a repaint.
    window_->view()->setPaused(true);
    window_->hide();
}

void X11WallpaperSurface::setNotesHidden(bool hidden) {
    if (QWidget* overlay = window_->overlay()) overlay->setHidden(hidden);
}

// Calling winId() on a widget without a native window would create one, so the created flag is
// tested first. The answer is 0 until then, and ids() drops it.
std::uint32_t X11WallpaperSurface::windowId() const {
    return window_->testAttribute(Qt::WA_WState_Created) ? std::uint32_t(window_->winId()) : 0;
}

// ---- Host ---------------------------------------------------------------------------------------------

std::vector<ScreenInfo> X11WallpaperHost::screens() const { return Screens::shared().list(); }

std::unique_ptr<SceneRenderer> X11WallpaperHost::makeRenderer() {
    // The views draw with programs built once for the process: their contexts must share with it.
    if (!QOpenGLContext::globalShareContext()) {
        logLine(QStringLiteral("Nimbrelune: no shared OpenGL context (Qt::AA_ShareOpenGLContexts not set)"));
        return nullptr;
    }
    return SceneRenderer::create();
}

std::unique_ptr<WallpaperSurface> X11WallpaperHost::present(const ScreenInfo& screen, SceneRenderer& renderer,
                                                            double renderScale) {
    auto window = std::make_unique<WallpaperWindow>(screen, renderer, renderScale, overlays_);
    window->winId();  // the X window exists from here, so its hints go in before it is mapped
    x11::makeDesktopWindow(window->windowHandle());
    x11::makeClickThrough(window->windowHandle());
    window->show();
    x11::raiseIconLayersAbove(window->windowHandle());
    if (!coveredIconsLogged_ && x11::opaqueDesktopWindowOn(screen.geometry, window->windowHandle())) {
        coveredIconsLogged_ = true;
        logLine(QStringLiteral(
            "Nimbrelune: the file manager's desktop paints its own background; the wallpaper covers its icons"));
    }
    return std::make_unique<X11WallpaperSurface>(std::move(window));
}

// Returns the cached list by reference; a later call may replace its contents. After a read at 0
// ms, a call at 150 ms reuses the list and one at 201 ms reads it again.
const std::vector<x11::ClientWindow>& X11WallpaperHost::clients() {
    const auto now = std::chrono::steady_clock::now();
    if (now - clientsRead_ > std::chrono::milliseconds(200)) {
        clients_ = x11::clientWindows();
        clientsRead_ = now;
    }
    return clients_;
}

std::set<std::uint32_t> X11WallpaperHost::ids(const std::vector<const WallpaperSurface*>& ours) {
    std::set<std::uint32_t> out;
    for (const WallpaperSurface* s : ours)
        if (s && s->windowId()) out.insert(s->windowId());
    return out;
}

bool X11WallpaperHost::desktopIsForeground(const std::vector<const WallpaperSurface*>& ours) {
    // Without X, or with no active window, the desktop counts as being in front.
    if (!x11::available()) return true;
    const std::uint32_t active = x11::activeWindow();
    if (active == 0) return true;
    return desktopInFront(active, clients(), ids(ours));
}

// Takes the geometries in the order of `ours` and negates the covered flags one by one. The
// entries must not be null, as each geometry is read directly. Without X every screen counts as
// visible.
std::vector<bool> X11WallpaperHost::surfacesVisible(const std::vector<const WallpaperSurface*>& ours) {
    std::vector<QRect> screens;
    for (const WallpaperSurface* s : ours) screens.push_back(s->geometry());
    if (!x11::available()) return std::vector<bool>(screens.size(), true);
    std::vector<bool> covered = coveredScreens(screens, clients(), ids(ours));
    std::vector<bool> visible(covered.size());
    std::transform(covered.begin(), covered.end(), visible.begin(), [](bool c) { return !c; });
    return visible;
}

}  // namespace nb
