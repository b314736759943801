#include "app/windows/WallpaperWindow.h"

#include "app/controller/PauseRule.h"
#include "app/windows/DesktopIconLayer.h"
#include "notes/views/NoteOverlayView.h"
#include "platform/GpuContext.h"
#include "platform/Log.h"
#include "platform/X11Desktop.h"
#include "scenes/SceneExecutor.h"
#include "scenes/SceneRenderer.h"

#include <QCoreApplication>
#include <QOpenGLContext>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace nb {

NoteOverlayFactory noteOverlayViews(NoteStore& store, DesktopFiles& files,
                                    std::function<int()> displayedScene) {
    return [&store, &files, displayedScene](qreal devicePixelRatio) {
        auto view = std::make_unique<NoteOverlayView>(store, files, devicePixelRatio);
        view->setDisplayedScene(displayedScene);
        return view;
    };
}

// ---- Window -------------------------------------------------------------------------------------------

WallpaperWindow::WallpaperWindow(const ScreenInfo& screen, SceneRenderer& renderer, double renderScale,
                                 const NoteOverlayFactory& overlays, WallpaperPresenter::Kind present)
    : renderer_(renderer), presenter_(WallpaperPresenter::create(present, *this)) {
    // Without an alpha channel, so the window gets an opaque visual (a compositor never blends it with
    // what lies below, and a raster window's backing store is not cleared before each frame).
    setFormat(gpu::opaqueWindowFormat());
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setProperty("_q_showWithoutActivating", true);
    setTitle(QStringLiteral("Nimbrelune wallpaper"));
    if (screen.screen) setScreen(screen.screen);
    setGeometry(screen.geometry);
    drawable_ = QSize(std::max(1, int(std::lround(screen.geometry.width() * renderScale))),
                      std::max(1, int(std::lround(screen.geometry.height() * renderScale))));
    if (overlays) notes_ = overlays(devicePixelRatio());
    if (notes_) notes_->resize(screen.geometry.size());
    if (notes_) notes_->setLabelsRedrawn([this] { noteBuilder_.start(); });
    noteBuilder_.setInterval(0);
    connect(&noteBuilder_, &QTimer::timeout, this, &WallpaperWindow::buildNotes);
    // Unseen until its first frame is on screen: a compositing manager would show the window's
    // empty pixmap (black) from the mapping on. Without one the opacity is not looked at, and the
    // screen keeps what it showed (the window has no background of its own).
    setOpacity(0);
    frameTimer_.setInterval(1000 / framesPerSecond);
    connect(&frameTimer_, &QTimer::timeout, this, &WallpaperWindow::tick);
    frameTimer_.start();
}

WallpaperWindow::~WallpaperWindow() {
    frameTimer_.stop();
    // The target goes with its context current; without one (the process is ending) with the context.
    if (target_ && !presenter_->makeCurrent(nullptr)) (void)target_.release();
    target_.reset();
}

void WallpaperWindow::setPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (paused) {
        frameTimer_.stop();
    } else {
        frameTimer_.start();
        tick();
    }
}

void WallpaperWindow::reloadNotes() {
    if (!notes_ || !notes_->reload()) return;
    notesChanged_ = false;
    noteBuilder_.start();
}

void WallpaperWindow::buildNotes() {
    // A slice short enough that input, timers and signals are served between slices.
    if (!notes_->build(std::chrono::milliseconds(30))) return;
    noteBuilder_.stop();
    notesChanged_ = true;
    requestUpdate();
}

void WallpaperWindow::setNotesHidden(bool hidden) {
    if (hidden == notesHidden_) return;
    notesHidden_ = hidden;
    requestUpdate();
}

void WallpaperWindow::tick() {
    if (failed_) return;
    FramePlan plan = renderer_.planFrame(drawable_.width(), drawable_.height());
    // A still picture is not drawn again: the window keeps showing it.
    if (probe_.still && SceneExecutor::onlyClockDiffers(*probe_.first, plan)) return;
    pending_ = std::move(plan);
    requestUpdate();
}

void WallpaperWindow::redraw() {
    if (failed_) return;
    pending_ = renderer_.planFrame(drawable_.width(), drawable_.height());
    requestUpdate();
}

bool WallpaperWindow::prepareGpu() {
    QString error;
    if (presenter_->makeCurrent(&error)) {
        if (!target_)
            target_ = gpu::RenderTarget::create(drawable_.width(), drawable_.height(), gpu::RenderTarget::Format::RGBA8,
                                                &error);
        if (target_) return true;
    }
    failed_ = true;
    frameTimer_.stop();
    logLine(QStringLiteral("Nimbrelune: wallpaper target failed: ") + error);
    return false;
}

bool WallpaperWindow::event(QEvent* event) {
    if (event->type() != QEvent::UpdateRequest) return QWindow::event(event);
    paint();
    return true;
}

void WallpaperWindow::exposeEvent(QExposeEvent*) { paint(); }

void WallpaperWindow::paint() {
    if (failed_ || !isExposed() || !prepareGpu()) return;
    // A window paused before its first frame still shows one.
    if (!drawnOnce_ && !pending_) pending_ = renderer_.planFrame(drawable_.width(), drawable_.height());
    if (pending_) {
        renderer_.draw(*pending_, target_->ref());
        drawnOnce_ = true;
        ++frames_;
        probeStillness(*pending_);
        pending_.reset();
    }
    uploadNotes();
    uploadDesktopIcons();
    presenter_->present(*target_, {notes_ && !notesHidden_, bool(desktopIcons_)});
    if (opacity() < 1) setOpacity(1);
}

void WallpaperWindow::showDesktopIcons(DesktopIconLayer* icons) {
    desktopIcons_ = icons;
    iconsChanged_ = true;
    connect(icons, &DesktopIconLayer::changed, this, [this] {
        iconsChanged_ = true;
        // Painted at once rather than after the update timer's delay: an icon the file manager
        // drew or removed shows without waiting.
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest));
    });
}

void WallpaperWindow::uploadDesktopIcons() {
    if (!desktopIcons_) return;
    // The mirror stands in root coordinates (device pixels), the window at its screen's place.
    const qreal ratio = devicePixelRatio();
    const QPoint origin(int(std::lround(x() * ratio)), int(std::lround(y() * ratio)));
    const QPoint corner = desktopIcons_->geometry().topLeft() - origin;
    if (iconsChanged_) {
        presenter_->setLayer(iconLayer, desktopIcons_->icons(), corner);
        iconsChanged_ = false;
    }
    presenter_->moveLayer(iconLayer, corner);
}

void WallpaperWindow::probeStillness(const FramePlan& drawn) {
    if (!probe_.first || !SceneExecutor::onlyClockDiffers(*probe_.first, drawn)) {
        probe_ = {};
        if (SceneExecutor::mayStandStill(drawn)) probe_.first = drawn;
        return;
    }
    if (probe_.decided) return;
    const double clock = drawn.passes.front().uniforms->time;
    if (probe_.picture.isNull()) {
        probe_.picture = target_->readImage();
        probe_.pictureClock = clock;
    } else if (clock - probe_.pictureClock >= stillProbeSeconds) {
        probe_.decided = true;
        probe_.still = target_->readImage() == probe_.picture;
        probe_.picture = QImage();
    }
}

void WallpaperWindow::uploadNotes() {
    // While a new layer is being built, the uploaded one stays.
    if (!notes_ || notesHidden_ || !notesChanged_) return;
    const NoteOverlayView::Layer& layer = notes_->layer();
    presenter_->setLayer(noteLayer, layer.image, layer.corner);
    notesChanged_ = false;
}

void WallpaperWindow::resizeEvent(QResizeEvent* event) {
    if (!notes_ || notes_->size() == event->size()) return;
    notes_->resize(event->size());
    noteBuilder_.start();
}

// ---- Surface ------------------------------------------------------------------------------------------

X11WallpaperSurface::~X11WallpaperSurface() {
    window_->setPaused(true);
    window_->hide();
}

std::uint32_t X11WallpaperSurface::windowId() const { return window_->handle() ? std::uint32_t(window_->winId()) : 0; }

// ---- Host ---------------------------------------------------------------------------------------------

X11WallpaperHost::X11WallpaperHost(NoteOverlayFactory overlays) : overlays_(std::move(overlays)) {}

X11WallpaperHost::~X11WallpaperHost() = default;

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
    auto window =
        std::make_unique<WallpaperWindow>(screen, renderer, renderScale, overlays_, WallpaperPresenter::forGpu());
    window->create();  // the X window exists from here, so its hints go in before it is mapped
    x11::makeDesktopWindow(window.get());
    x11::makeClickThrough(window.get());
    // The file manager's icons are read before the window shows, so its first frame has them.
    if (!desktopIcons_) desktopIcons_ = std::make_unique<DesktopIconLayer>();
    window->show();
    desktopIcons_->addWallpaper(window.get());
    window->showDesktopIcons(desktopIcons_.get());
    return std::make_unique<X11WallpaperSurface>(std::move(window));
}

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
    if (!x11::available()) return true;
    const std::uint32_t active = x11::activeWindow();
    if (active == 0) return true;
    return desktopInFront(active, clients(), ids(ours));
}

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
