#pragma once
// The wallpaper on X11: one desktop-type window per screen (below everything, sticky, skipped by
// taskbar and pager, click-through) holding an OpenGL view that draws its scene renderer at
// 15 frames per second into an offscreen target of 0.75 × the screen's size and scales it up,
// with the note overlay composited above it.

#include "app/ShellServices.h"
#include "platform/GpuTarget.h"
#include "platform/X11Desktop.h"

#include <QOpenGLWidget>
#include <QPointer>
#include <QSurfaceFormat>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace nb {

class CustomizationStore;
class DesktopFiles;
class SceneRenderer;

// The note overlay of one screen: a transparent widget and how to reload it from the store.
struct NoteOverlay {
    QWidget* widget = nullptr;  // owned by the parent it was made with
    std::function<void()> reload;
};
using NoteOverlayFactory = std::function<NoteOverlay(QWidget* parent)>;

class WallpaperView : public QOpenGLWidget {
    Q_OBJECT
public:
    static constexpr int framesPerSecond = 15;

    WallpaperView(SceneRenderer& renderer, QSize drawableSize, QWidget* parent = nullptr);
    ~WallpaperView() override;

    // Paused: the frame timer stops, so nothing is drawn; the last frame stays on screen.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    QSize drawableSize() const { return drawable_; }
    // Frames drawn by the renderer so far.
    int framesDrawn() const { return frames_; }

protected:
    void paintGL() override;

private:
    SceneRenderer& renderer_;
    QSize drawable_;
    QTimer frameTimer_;
    std::unique_ptr<gpu::RenderTarget> target_;
    bool paused_ = false;
    bool failed_ = false;
    int frames_ = 0;
};

class WallpaperWindow : public QWidget {
    Q_OBJECT
public:
    WallpaperWindow(const ScreenInfo& screen, SceneRenderer& renderer, double renderScale,
                    const NoteOverlayFactory& overlays);
    ~WallpaperWindow() override;

    WallpaperView* view() const { return view_; }
    QWidget* overlay() const { return overlay_.widget; }
    void reloadNotes();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    WallpaperView* view_ = nullptr;
    NoteOverlay overlay_;
};

// A shown wallpaper window as the controller sees it.
class X11WallpaperSurface : public WallpaperSurface {
public:
    explicit X11WallpaperSurface(std::unique_ptr<WallpaperWindow> window) : window_(std::move(window)) {}
    ~X11WallpaperSurface() override;

    void setPaused(bool paused) override { window_->view()->setPaused(paused); }
    bool paused() const override { return window_->view()->paused(); }
    void reloadNotes() override { window_->reloadNotes(); }
    void setNotesHidden(bool hidden) override;
    std::uint32_t windowId() const override;
    QRect geometry() const override { return window_->geometry(); }
    WallpaperWindow* window() const { return window_.get(); }

private:
    std::unique_ptr<WallpaperWindow> window_;
};

class X11WallpaperHost : public WallpaperHost {
public:
    explicit X11WallpaperHost(NoteOverlayFactory overlays = {}) : overlays_(std::move(overlays)) {}

    std::vector<ScreenInfo> screens() const override;
    std::unique_ptr<SceneRenderer> makeRenderer() override;
    std::unique_ptr<WallpaperSurface> present(const ScreenInfo& screen, SceneRenderer& renderer,
                                              double renderScale) override;
    bool desktopIsForeground(const std::vector<const WallpaperSurface*>& ours) override;
    std::vector<bool> surfacesVisible(const std::vector<const WallpaperSurface*>& ours) override;

    void setOverlayFactory(NoteOverlayFactory overlays) { overlays_ = std::move(overlays); }

private:
    // The client window list, read at most every 200 ms (the pause rule asks twice per pass).
    const std::vector<x11::ClientWindow>& clients();
    static std::set<std::uint32_t> ids(const std::vector<const WallpaperSurface*>& ours);

    NoteOverlayFactory overlays_;
    std::vector<x11::ClientWindow> clients_;
    std::chrono::steady_clock::time_point clientsRead_{};
    bool coveredIconsLogged_ = false;
};

// Note overlays that show the store's notes with the Desktop files' icons; `displayedScene` is
// the scene the first wallpaper shows (−1 for none).
NoteOverlayFactory noteOverlayViews(CustomizationStore& store, DesktopFiles& files,
                                    std::function<int()> displayedScene);

}  // namespace nb
