// The wallpaper on a real X server (Xvfb under scripts/test): the controller with the X11 host,
// real OpenGL views and the tray menu. Skipped without a display.
#include "app/controller/AppController.h"
#include "app/windows/DesktopServices.h"
#include "app/windows/StatusMenu.h"
#include "app/windows/WallpaperWindow.h"
#include "notes/CustomizationStores.h"
#include "notes/views/DesktopFiles.h"
#include "notes/views/NoteOverlayView.h"
#include "platform/Clock.h"
#include "platform/DateContext.h"
#include "platform/Defaults.h"
#include "platform/GpuContext.h"
#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "platform/X11Desktop.h"
#include "scenes/SceneRenderer.h"

#include "support/QtGpuTestMain.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QSurfaceFormat>
#include <QTimer>

#include <gtest/gtest.h>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>

namespace nb {
namespace {

void spin(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Spins until the condition holds or the time is up.
template <class F>
bool spinUntil(F condition, int ms) {
    for (int waited = 0; waited < ms && !condition(); waited += 50) spin(50);
    return condition();
}

class ManualEvents : public SystemEvents {
public:
    void onScreensChanged(QObject*, std::function<void()> h) override { screens = std::move(h); }
    void onScreensSleep(QObject*, std::function<void()> h) override { sleep = std::move(h); }
    void onScreensWake(QObject*, std::function<void()> h) override { wake = std::move(h); }
    std::function<void()> screens, sleep, wake;
};

class SilentNotifier : public ReminderNotifier {
public:
    void requestPermission(std::function<void(bool)> answer) override { answer(false); }
    void post(const ReminderNotice&) override {}
};

struct Brightness {
    double mean = 0;
    int lit = 0;  // pixels brighter than near-black
};

Brightness measure(const QImage& image) {
    Brightness b;
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int y = 0; y < img.height(); y += 4)
        for (int x = 0; x < img.width(); x += 4) {
            const QRgb p = img.pixel(x, y);
            const int v = qRed(p) + qGreen(p) + qBlue(p);
            sum += v;
            b.lit += v > 30;
        }
    const double n = double((img.height() + 3) / 4) * double((img.width() + 3) / 4);
    b.mean = sum / (3 * n);
    return b;
}

double difference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size()) return 255;
    double sum = 0;
    int n = 0;
    for (int row = 0; row < x.height(); row += 2)
        for (int col = 0; col < x.width(); col += 2, ++n) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * n);
}

// The largest difference of two pictures in any colour channel, in 8-bit levels.
int largestDifference(const QImage& a, const QImage& b) {
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size()) return 255;
    int most = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            most = std::max({most, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                             std::abs(qBlue(p) - qBlue(q))});
        }
    return most;
}

QImage grab(WallpaperSurface* surface) {
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect g = surface->geometry();
    return screen->grabWindow(0, g.x(), g.y(), g.width(), g.height()).toImage();
}

WallpaperWindow* windowOf(WallpaperSurface* s) { return static_cast<X11WallpaperSurface*>(s)->window(); }

class WallpaperOnX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X server";
        // Scene 0 (Lofi Dusk), held, with a note seeded on the wallpaper.
        defaults->set(SceneChoice::sceneIndexKey, 0);
        defaults->set(SceneChoice::autoCycleKey, false);
        store = std::make_unique<CustomizationStores>(*defaults, clock, hub);
        store->notes.addNote(0.5, 0.5);
        store->notes.setNoteText(store->notes.notes().front().id, QStringLiteral("Water the plants"));
        controller = std::make_unique<AppController>(
            AppController::Services{*defaults, clock, DateContext::system(), hub, MainQueue::shared(), store->notes,
                                    store->sceneSettings, store->modes, timers, host, events, status, notifier, [this] {
                                        ++terminations;
                                        QCoreApplication::exit(0);  // quit() needs exec() running
                                    }},
            AppController::Neighbours{}, QStringList{QStringLiteral("nimbrelune")}, false);
        AppController* c = controller.get();
        host.setOverlayFactory(
            noteOverlayViews(store->notes, files, [c] { return c->wallpapers().firstRendererScene(); }));
        controller->launch();
    }

    std::unique_ptr<Defaults> defaults = Defaults::inMemory();
    FixedClock clock{Date{800000000}};
    NotificationHub hub;
    std::unique_ptr<CustomizationStores> store;
    DesktopFiles files{DesktopFiles::Locations{}};
    QtRepeatingTimers timers;
    X11WallpaperHost host;
    ManualEvents events;
    TrayStatusItem status;
    SilentNotifier notifier;
    std::unique_ptr<AppController> controller;
    int terminations = 0;
};

TEST_F(WallpaperOnX11, DrawsAnimatesPausesRebuildsAndQuits) {
    ASSERT_EQ(controller->wallpapers().surfaces().size(), size_t(QGuiApplication::screens().size()));
    WallpaperSurface* surface = controller->wallpapers().surfaces()[0];
    WallpaperWindow* view = windowOf(surface);
    EXPECT_NE(surface->windowId(), 0u);
    EXPECT_EQ(view->drawableSize(), (QSize(std::lround(surface->geometry().width() * 0.75),
                                           std::lround(surface->geometry().height() * 0.75))));
    ASSERT_TRUE(spinUntil([&] { return view->framesDrawn() >= 3; }, 60000)) << "no frames drawn";

    // Not black, and moving.
    const QImage first = grab(surface);
    const Brightness lit = measure(first);
    EXPECT_GT(lit.mean, 20) << "the wallpaper looks black";
    EXPECT_GT(lit.lit, 1000);
    const int framesBefore = view->framesDrawn();
    spin(1200);
    EXPECT_GT(view->framesDrawn(), framesBefore);
    const QImage later = grab(surface);
    EXPECT_GT(difference(first, later), 0.05) << "the scene does not move";

    // Paused: no frames, the last one stays on screen.
    controller->wallpapers().togglePause();
    EXPECT_TRUE(view->paused());
    spin(200);
    const int pausedAt = view->framesDrawn();
    spin(800);
    EXPECT_EQ(view->framesDrawn(), pausedAt);
    EXPECT_GT(measure(grab(surface)).mean, 20);
    // Another scene while paused is drawn once, then stands.
    controller->scenes().select((controller->scenes().sceneIndex() + 1) % catalogue::sceneCount);
    EXPECT_TRUE(view->paused());
    EXPECT_TRUE(spinUntil([&] { return view->framesDrawn() == pausedAt + 1; }, 5000)) << "the new scene is not drawn";
    spin(800);
    EXPECT_EQ(view->framesDrawn(), pausedAt + 1);

    // The seeded note is drawn over the (now still) scene.
    NoteOverlayView* notes = view->notes();
    ASSERT_NE(notes, nullptr);
    ASSERT_EQ(notes->shownNotes().size(), 1u);
    const QRect label = notes->labelFrames().at(0).toAlignedRect();
    EXPECT_TRUE(surface->geometry().contains(label.center()));
    const QImage withNote = grab(surface);
    surface->setNotesHidden(true);
    spin(300);
    const QImage withoutNote = grab(surface);
    surface->setNotesHidden(false);
    EXPECT_GT(difference(withNote.copy(label), withoutNote.copy(label)), 8) << "no note over the scene";
    const QRect corner(0, 0, 200, 120);
    EXPECT_LT(difference(withNote.copy(corner), withoutNote.copy(corner)), 0.5) << "a paused view changed";
    // The note layer lies over the scene as a painter lays it, within one 8-bit level.
    QImage laidOver = withoutNote.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&laidOver);
        painter.drawImage(notes->layer().corner, notes->layer().image);
    }
    EXPECT_LE(largestDifference(laidOver, withNote), 1);
    withNote.save(QStringLiteral("/tmp/nimbrelune-wallpaper-test.png"));
    controller->wallpapers().togglePause();
    EXPECT_TRUE(spinUntil([&] { return view->framesDrawn() > pausedAt + 1; }, 5000));

    // A screen change rebuilds every window, and the new ones draw.
    events.screens();
    ASSERT_FALSE(controller->wallpapers().surfaces().empty());
    WallpaperSurface* rebuilt = controller->wallpapers().surfaces()[0];
    WallpaperWindow* rebuiltView = windowOf(rebuilt);
    EXPECT_TRUE(spinUntil([&] { return rebuiltView->framesDrawn() >= 2; }, 60000));
    spin(200);
    EXPECT_GT(measure(grab(rebuilt)).mean, 20);

    // Quitting from the status menu ends the event loop.
    QAction* quit = status.statusMenu().action(menuId::quit);
    ASSERT_NE(quit, nullptr);
    QEventLoop loop;
    QTimer::singleShot(0, quit, &QAction::trigger);
    QTimer::singleShot(10000, &loop, [&] { loop.exit(7); });
    EXPECT_EQ(loop.exec(), 0);
    EXPECT_EQ(terminations, 1);
}

TEST_F(WallpaperOnX11, WindowIsADesktopBehindEverything) {
    ASSERT_FALSE(controller->wallpapers().surfaces().empty());
    WallpaperWindow* window = windowOf(controller->wallpapers().surfaces()[0]);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->geometry(), QGuiApplication::primaryScreen()->geometry());
    EXPECT_TRUE(window->flags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(window->notes()->size(), window->size());
    // The desktop counts as in front (no window manager, nothing active) and nothing covers it.
    EXPECT_TRUE(controller->wallpapers().desktopIsForeground());
    EXPECT_FALSE(controller->wallpapers().surfaces()[0]->paused());

    // Window managers stack it as the desktop, the first type of its list they know; nemo, which
    // reads only the first, must not take it for another program managing the desktop.
    xcb_connection_t* c = x11::connection();
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window->winId()), x11::atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 0, 8),
        nullptr);
    ASSERT_NE(reply, nullptr);
    const auto* types = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    const std::vector<xcb_atom_t> listed(types, types + xcb_get_property_value_length(reply) / 4);
    std::free(reply);
    const xcb_atom_t desktop = x11::atom("_NET_WM_WINDOW_TYPE_DESKTOP");
    ASSERT_GE(listed.size(), 2u);
    EXPECT_NE(listed.front(), desktop);
    EXPECT_NE(x11::atom("_NET_WM_WINDOW_TYPE_NORMAL"), listed.front());
    EXPECT_EQ(listed[1], desktop);

    // An opaque visual: with an alpha channel a compositing manager would blend the window with what lies below.
    auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(window->winId())), nullptr);
    ASSERT_NE(geometry, nullptr);
    EXPECT_EQ(int(geometry->depth), int(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root_depth));
    std::free(geometry);
}

// Another program's windows, as a window manager and a file manager leave them: nemo's 32-bit
// desktop window inside a frame, and a compositing manager's selection.
class OtherClient {
public:
    OtherClient() : c_(xcb_connect(nullptr, nullptr)), screen_(xcb_setup_roots_iterator(xcb_get_setup(c_)).data) {}
    ~OtherClient() { xcb_disconnect(c_); }
    xcb_connection_t* connection() const { return c_; }

    // A frame at the bottom of the stack holding a transparent desktop window, both mapped.
    std::pair<xcb_window_t, xcb_window_t> framedIconLayer(const QRect& g) {
        const xcb_window_t frame = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, frame, screen_->root, std::int16_t(g.x()), std::int16_t(g.y()),
                          std::uint16_t(g.width()), std::uint16_t(g.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_visualid_t visual = 0;
        for (auto d = xcb_screen_allowed_depths_iterator(screen_); d.rem; xcb_depth_next(&d))
            if (d.data->depth == 32 && xcb_depth_visuals_length(d.data) > 0)
                visual = xcb_depth_visuals_iterator(d.data).data->visual_id;
        const xcb_colormap_t colormap = xcb_generate_id(c_);
        xcb_create_colormap(c_, XCB_COLORMAP_ALLOC_NONE, colormap, screen_->root, visual);
        const xcb_window_t layer = xcb_generate_id(c_);
        const std::uint32_t values[] = {0, 0, colormap};
        xcb_create_window(c_, 32, layer, frame, 0, 0, std::uint16_t(g.width()), std::uint16_t(g.height()), 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                          XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_COLORMAP, values);
        const xcb_atom_t desktop = x11::atom("_NET_WM_WINDOW_TYPE_DESKTOP");
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, layer, x11::atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1,
                            &desktop);
        xcb_map_window(c_, layer);
        xcb_map_window(c_, frame);
        lowerToBottom(frame);
        return {frame, layer};
    }
    // What a window manager does to a frame when another desktop window is clicked or mapped.
    void lowerToBottom(xcb_window_t frame) {
        const std::uint32_t below = XCB_STACK_MODE_BELOW;
        xcb_configure_window(c_, frame, XCB_CONFIG_WINDOW_STACK_MODE, &below);
        xcb_flush(c_);
    }
    void ownSelection(const char* name) {
        selectionOwner_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, selectionOwner_, screen_->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_set_selection_owner(c_, selectionOwner_, x11::atom(name), XCB_CURRENT_TIME);
        xcb_flush(c_);
    }
    void dropSelection() {
        xcb_destroy_window(c_, selectionOwner_);
        xcb_flush(c_);
    }
    // Where the window stands among the root's children, bottom first.
    int stackingIndex(xcb_window_t topLevel) {
        auto* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, screen_->root), nullptr);
        const xcb_window_t* children = xcb_query_tree_children(tree);
        const int n = xcb_query_tree_children_length(tree);
        const int at = int(std::find(children, children + n, topLevel) - children);
        std::free(tree);
        return at == n ? -1 : at;
    }

private:
    xcb_connection_t* c_;
    xcb_screen_t* screen_;
    xcb_window_t selectionOwner_ = 0;
};

// nemo's icon layer in a window manager's frame, under a compositing manager: above the wallpaper
// once found, again after a click lowers it, and below it once nothing blends its clear pixels.
TEST_F(WallpaperOnX11, ATransparentIconLayerInAFrameStaysAboveTheWallpaper) {
    const xcb_window_t ours = controller->wallpapers().surfaces()[0]->windowId();
    OtherClient others;
    others.ownSelection("_NET_WM_CM_S0");
    const auto [frame, layer] = others.framedIconLayer(controller->wallpapers().surfaces()[0]->geometry());
    auto above = [&] { return others.stackingIndex(frame) > others.stackingIndex(ours); };
    ASSERT_LT(others.stackingIndex(frame), others.stackingIndex(ours)) << "mapped at the bottom";
    EXPECT_TRUE(spinUntil(above, 5000)) << "the icon layer stays under the wallpaper";

    for (int click = 0; click < 3; ++click) {
        others.lowerToBottom(frame);
        EXPECT_TRUE(spinUntil(above, 5000)) << "lowered by click " << click << ", it stays under the wallpaper";
    }

    others.dropSelection();
    EXPECT_TRUE(spinUntil([&] { return others.stackingIndex(frame) < others.stackingIndex(ours); }, 5000))
        << "without a compositing manager its clear pixels would show black over the scene";
}

// Lofi Dusk keeps breathing at motion 0 and grain 0, so it is drawn on; Rainy Window then
// stands completely still: once that is seen, no further frame is drawn until a control moves.
TEST_F(WallpaperOnX11, DrawsAStillSceneOnlyUntilItIsSeenToStandStill) {
    WallpaperWindow* window = windowOf(controller->wallpapers().surfaces()[0]);
    SceneParams resting;
    resting.motion = 0;
    resting.grain = 0;
    store->sceneSettings.setParams(resting, std::vector<int>{0, 1});
    ASSERT_TRUE(spinUntil([&] { return window->framesDrawn() >= 2; }, 60000));
    spin(2500);  // past the probe's comparison of two frames
    const int breathing = window->framesDrawn();
    EXPECT_TRUE(spinUntil([&] { return window->framesDrawn() > breathing + 5; }, 10000))
        << "a moving scene stopped at motion 0";

    controller->scenes().select(1);
    // Drawn until the probe has compared two frames; slow software GPUs take a while for that.
    int still = -1;
    for (int waited = 0; waited < 30000 && window->framesDrawn() != still; waited += 1000) {
        still = window->framesDrawn();
        spin(1000);
    }
    ASSERT_EQ(window->framesDrawn(), still) << "a still scene is drawn on and on";
    spin(1500);
    EXPECT_EQ(window->framesDrawn(), still) << "a still scene was drawn again";
    const QImage shown = grab(controller->wallpapers().surfaces()[0]);
    EXPECT_GT(measure(shown).mean, 5) << "the still picture is not shown";

    // A note change redraws the notes over the kept picture, without a scene frame.
    store->notes.addNote(0.2, 0.2);
    spin(500);
    EXPECT_EQ(window->framesDrawn(), still);
    EXPECT_EQ(window->notes()->shownNotes().size(), 2u);

    resting.motion = 1;
    store->sceneSettings.setParams(resting, 1);
    EXPECT_TRUE(spinUntil([&] { return window->framesDrawn() > still + 3; }, 5000)) << "a moving scene stayed still";
}

// Both ways of presenting show the same picture: the still scene with the seeded note over it, drawn
// by a window of each kind in turn above the wallpaper.
TEST_F(WallpaperOnX11, TheOpenGLAndTheRasterWindowShowTheSamePicture) {
    std::unique_ptr<SceneRenderer> renderer = host.makeRenderer();
    ASSERT_NE(renderer, nullptr);
    SceneParams resting;
    resting.motion = 0;
    resting.grain = 0;
    renderer->setAutoCycle(false);
    renderer->setSceneIndex(1);
    renderer->setSceneParams({{1, resting}});
    AppController* c = controller.get();
    const NoteOverlayFactory overlays =
        noteOverlayViews(store->notes, files, [c] { return c->wallpapers().firstRendererScene(); });
    const ScreenInfo screen = host.screens().front();
    std::vector<QImage> shown;
    for (const WallpaperPresenter::Kind kind : {WallpaperPresenter::Kind::OpenGL, WallpaperPresenter::Kind::Raster}) {
        WallpaperWindow window(screen, *renderer, 0.75, overlays, kind);
        EXPECT_EQ(window.presentKind(), kind);
        window.setPaused(true);
        window.reloadNotes();
        window.show();
        ASSERT_TRUE(spinUntil([&] { return window.framesDrawn() == 1 && window.opacity() == 1; }, 30000));
        ASSERT_TRUE(spinUntil([&] { return !window.notes()->layer().image.isNull(); }, 5000));
        spin(500);  // the note layer shown
        shown.push_back(grab(controller->wallpapers().surfaces()[0]));
    }
    EXPECT_GT(measure(shown[0]).mean, 5) << "nothing shown";
    EXPECT_LE(largestDifference(shown[0], shown[1]), 2);
}

// A window manager's frame would take the clicks meant for the desktop: the frame the wallpaper
// is put in gets an empty input shape too.
TEST_F(WallpaperOnX11, ClicksPassThroughTheFrameAWindowManagerAdds) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    ASSERT_NE(x11, nullptr);
    xcb_connection_t* c = x11->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const QRect g = controller->wallpapers().surfaces()[0]->geometry();
    const xcb_window_t frame = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, frame, root, 0, 0, std::uint16_t(g.width()), std::uint16_t(g.height()),
                      0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_map_window(c, frame);
    auto inputRectangles = [&](xcb_window_t w) {
        auto* reply = xcb_shape_get_rectangles_reply(c, xcb_shape_get_rectangles(c, w, XCB_SHAPE_SK_INPUT), nullptr);
        const int n = reply ? xcb_shape_get_rectangles_rectangles_length(reply) : -1;
        std::free(reply);
        return n;
    };
    ASSERT_EQ(inputRectangles(frame), 1) << "a new window takes input everywhere";

    const xcb_window_t ours = controller->wallpapers().surfaces()[0]->windowId();
    xcb_reparent_window(c, ours, frame, 0, 0);
    xcb_flush(c);
    EXPECT_TRUE(spinUntil([&] { return inputRectangles(frame) == 0; }, 5000)) << "the frame still takes clicks";
    EXPECT_EQ(inputRectangles(ours), 0);
    xcb_reparent_window(c, ours, root, 0, 0);
    xcb_destroy_window(c, frame);
    xcb_flush(c);
}

}  // namespace
}  // namespace nb

int main(int argc, char** argv) { return runTestsOnQtContexts(argc, argv); }
