#pragma once
// The wallpaper on X11: one desktop-type window per screen (below everything, sticky, skipped by
// taskbar and pager, click-through with its window manager's frame). Every frame is drawn in two
// passes: the scene renderer draws into an offscreen target of 0.75 × the screen's size; the
// presenter chosen by the GPU (WallpaperPresenter: a GL pass on a GPU, the CPU on a software
// rasteriser) then scales it into the window and lays over it the note labels (the layer the note
// overlay composes once per change: no widgets, so no widget composition) and over them the file
// manager's desktop icons where its own window paints an opaque backdrop, so each window pixel is
// written once. The frame timer
// runs at 15 frames per second, but a frame is drawn only when the picture can change: once a
// scene is seen to stand still, it costs one frame plan per tick until its plan changes.

#include "app/controller/ShellServices.h"
#include "app/windows/WallpaperPresenter.h"
#include "platform/GpuTarget.h"
#include "platform/X11Desktop.h"
#include "scenes/FramePlan.h"

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace nb {

class NoteStore;
class DesktopFiles;
class DesktopIconLayer;
class NoteOverlayView;
class SceneRenderer;

// Makes the note overlay of one screen (its labels rendered at the given device pixel ratio).
using NoteOverlayFactory = std::function<std::unique_ptr<NoteOverlayView>(qreal devicePixelRatio)>;

class WallpaperWindow : public QWindow {
    Q_OBJECT
public:
    static constexpr int framesPerSecond = 15;

    WallpaperWindow(const ScreenInfo& screen, SceneRenderer& renderer, double renderScale,
                    const NoteOverlayFactory& overlays, WallpaperPresenter::Kind present);
    ~WallpaperWindow() override;

    // How the window shows its frames.
    WallpaperPresenter::Kind presentKind() const { return presenter_->kind(); }

    // Paused: the frame timer stops, so nothing is drawn; the last frame stays on screen.
    void setPaused(bool paused);
    bool paused() const { return paused_; }
    // Plans and draws one frame, paused or not.
    void redraw();
    QSize drawableSize() const { return drawable_; }
    // Frames drawn by the renderer so far.
    int framesDrawn() const { return frames_; }

    // The note overlay (null without one).
    NoteOverlayView* notes() const { return notes_.get(); }
    void reloadNotes();
    void setNotesHidden(bool hidden);
    bool notesHidden() const { return notesHidden_; }
    // Draws the file manager's mirrored desktop icons over the scene and the notes.
    void showDesktopIcons(DesktopIconLayer* icons);

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Frames that differ only in the clock may still move (SceneExecutor::mayStandStill): once
    // two frames in a row do, the second and one drawn stillProbeSeconds later decide, by their
    // pixels. Frames that change otherwise every time (an audio swell) never start a probe.
    static constexpr double stillProbeSeconds = 1.7;
    struct StillProbe {
        std::optional<FramePlan> first;  // the first frame of the run
        QImage picture;                  // a picture of the run, until decided
        double pictureClock = 0;
        bool decided = false;
        bool still = false;
    };

    // The frame timer: plans the next frame and asks for a paint unless the picture stands still.
    void tick();
    bool prepareGpu();
    // Draws the pending frame (the first one, paused or not) and shows it with the layers.
    void paint();
    void probeStillness(const FramePlan& drawn);
    // One slice of note layer building between events; the new layer is shown once built.
    void buildNotes();
    // Hands a changed layer to the presenter; the icons lie above the notes.
    void uploadNotes();
    void uploadDesktopIcons();
    static constexpr int noteLayer = 0;
    static constexpr int iconLayer = 1;

    SceneRenderer& renderer_;
    QSize drawable_;
    QTimer frameTimer_;
    QTimer noteBuilder_;
    std::unique_ptr<WallpaperPresenter> presenter_;
    std::unique_ptr<gpu::RenderTarget> target_;  // in the presenter's context
    QPointer<DesktopIconLayer> desktopIcons_;
    bool iconsChanged_ = false;
    std::unique_ptr<NoteOverlayView> notes_;
    std::optional<FramePlan> pending_;  // planned, not drawn yet
    bool drawnOnce_ = false;
    StillProbe probe_;
    bool notesChanged_ = false;         // a built note layer waits to be handed over
    bool notesHidden_ = false;
    bool paused_ = false;
    bool failed_ = false;
    int frames_ = 0;
};

// A shown wallpaper window as the controller sees it.
class X11WallpaperSurface : public WallpaperSurface {
public:
    explicit X11WallpaperSurface(std::unique_ptr<WallpaperWindow> window) : window_(std::move(window)) {}
    ~X11WallpaperSurface() override;

    void setPaused(bool paused) override { window_->setPaused(paused); }
    bool paused() const override { return window_->paused(); }
    void redraw() override { window_->redraw(); }
    void reloadNotes() override { window_->reloadNotes(); }
    void setNotesHidden(bool hidden) override { window_->setNotesHidden(hidden); }
    std::uint32_t windowId() const override;
    QRect geometry() const override { return window_->geometry(); }
    WallpaperWindow* window() const { return window_.get(); }

private:
    std::unique_ptr<WallpaperWindow> window_;
};

class X11WallpaperHost : public WallpaperHost {
public:
    explicit X11WallpaperHost(NoteOverlayFactory overlays = {});
    ~X11WallpaperHost() override;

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
    std::unique_ptr<DesktopIconLayer> desktopIcons_;  // made with the first window
    std::vector<x11::ClientWindow> clients_;
    std::chrono::steady_clock::time_point clientsRead_{};
};

// Note overlays that show the store's notes with the Desktop files' icons; `displayedScene` is
// the scene the first wallpaper shows (−1 for none).
NoteOverlayFactory noteOverlayViews(NoteStore& store, DesktopFiles& files,
                                    std::function<int()> displayedScene);

}  // namespace nb
