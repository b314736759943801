// Finding other programs' windows on a real X server, as a file manager and a window manager leave
// them: a desktop window inside a frame, and a client list without its stacking twin. Skipped
// without a display.
#include "platform/X11Desktop.h"
#include "platform/X11DesktopMirror.h"

#include "support/X11Keyboard.h"

#include <xcb/composite.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

namespace nb {
namespace {

// Another program's connection: its windows carry no _NET_WM_PID, as a file manager's may not.
class OtherProgram {
public:
    OtherProgram() : c_(xcb_connect(nullptr, nullptr)) {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~OtherProgram() { xcb_disconnect(c_); }

    xcb_window_t window(xcb_window_t parent, int x, int y, int w, int h) {
        const xcb_window_t id = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, id, parent ? parent : root_, std::int16_t(x), std::int16_t(y),
                          std::uint16_t(w), std::uint16_t(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT,
                          0, nullptr);
        return id;
    }
    void markDesktop(xcb_window_t w, const std::string& wmClass) {
        const xcb_atom_t desktop = atom("_NET_WM_WINDOW_TYPE_DESKTOP");
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &desktop);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            std::uint32_t(wmClass.size()), wmClass.data());
    }
    void setRootWindows(const char* property, std::vector<xcb_window_t> ids) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, atom(property), XCB_ATOM_WINDOW, 32,
                            std::uint32_t(ids.size()), ids.data());
    }
    void deleteRootProperty(const char* property) { xcb_delete_property(c_, root_, atom(property)); }
    // A mapped window filled with one colour by the server itself.
    xcb_window_t paintedWindow(int x, int y, int w, int h, std::uint32_t background) {
        const xcb_window_t id = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, id, root_, std::int16_t(x), std::int16_t(y), std::uint16_t(w),
                          std::uint16_t(h), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL,
                          &background);
        xcb_map_window(c_, id);
        return id;
    }
    void fill(xcb_drawable_t w, const QRect& r, std::uint32_t colour) {
        const xcb_gcontext_t gc = xcb_generate_id(c_);
        xcb_create_gc(c_, gc, w, XCB_GC_FOREGROUND, &colour);
        const xcb_rectangle_t rect{std::int16_t(r.x()), std::int16_t(r.y()), std::uint16_t(r.width()),
                                   std::uint16_t(r.height())};
        xcb_poly_fill_rectangle(c_, w, gc, 1, &rect);
        xcb_free_gc(c_, gc);
    }
    // What a compositing manager does as it starts: every child of the root redirected to it, which
    // the X server allows one client only. True when the server agrees.
    bool redirectScreenAsACompositor() {
        xcb_generic_error_t* error = xcb_request_check(
            c_, xcb_composite_redirect_subwindows_checked(c_, root_, XCB_COMPOSITE_REDIRECT_MANUAL));
        std::free(error);
        return error == nullptr;
    }
    // A root picture of one colour, as a program that set the background before leaves it.
    void setRootPicture(std::uint32_t colour) {
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        const xcb_pixmap_t pixmap = xcb_generate_id(c_);
        xcb_create_pixmap(c_, screen->root_depth, pixmap, root_, screen->width_in_pixels, screen->height_in_pixels);
        fill(pixmap, QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels), colour);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, atom("_XROOTPMAP_ID"), XCB_ATOM_PIXMAP, 32, 1, &pixmap);
    }
    // Waits until the server has done everything asked so far.
    void sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }

private:
    xcb_atom_t atom(const std::string& name) {
        auto* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, std::uint16_t(name.size()), name.c_str()), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

class X11DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::onX11()) GTEST_SKIP() << "needs an X server";
        // The windows of earlier tests are gone: their last notices are handled before a new
        // window, which may have one's id again, is made.
        xcb_connection_t* c = x11::connection();
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        test::turnUntil([] { return false; }, 100);
    }
};

TEST_F(X11DesktopTest, ADesktopWindowInsideAWindowManagersFrameIsFound) {
    OtherProgram fileManager;
    const xcb_window_t frame = fileManager.window(0, 0, 0, 640, 480);
    const xcb_window_t desktop = fileManager.window(frame, 0, 0, 640, 480);
    fileManager.markDesktop(desktop, std::string("caja\0Caja\0", 10));
    fileManager.sync();

    const std::vector<x11::DesktopWindow> found = x11::desktopWindows();
    const auto caja = std::find_if(found.begin(), found.end(), [&](const auto& w) { return w.id == desktop; });
    ASSERT_NE(caja, found.end()) << "the framed desktop window is found";
    EXPECT_EQ(caja->instance, "caja");
    EXPECT_EQ(caja->className, "Caja");
    EXPECT_EQ(caja->geometry, QRect(0, 0, 640, 480));
    EXPECT_TRUE(std::none_of(found.begin(), found.end(), [&](const auto& w) { return w.id == frame; }))
        << "the frame itself is not a desktop window";
}

TEST_F(X11DesktopTest, TheClientListStandsInForAnUnsetStackingList) {
    OtherProgram windowManager;
    const xcb_window_t editor = windowManager.window(0, 10, 20, 300, 200);
    const xcb_window_t desktop = windowManager.window(0, 0, 0, 640, 480);
    windowManager.markDesktop(desktop, std::string("xfdesktop\0Xfdesktop\0", 20));
    windowManager.deleteRootProperty("_NET_CLIENT_LIST_STACKING");
    windowManager.setRootWindows("_NET_CLIENT_LIST", {desktop, editor});
    windowManager.sync();

    const std::vector<x11::ClientWindow> clients = x11::clientWindows();
    windowManager.deleteRootProperty("_NET_CLIENT_LIST");
    windowManager.sync();

    ASSERT_EQ(clients.size(), 2u);
    EXPECT_EQ(clients[0].id, desktop);
    EXPECT_TRUE(clients[0].desktopType);
    EXPECT_EQ(clients[1].id, editor);
    EXPECT_EQ(clients[1].geometry, QRect(10, 20, 300, 200));
}

// What the screen shows at a root position, read by a client of its own.
QRgb screenPixel(int x, int y) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    auto* reply = xcb_get_image_reply(c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, std::int16_t(x),
                                                       std::int16_t(y), 1, 1, ~0u),
                                      nullptr);
    QRgb pixel = 0;
    if (reply && xcb_get_image_data_length(reply) >= 4) std::memcpy(&pixel, xcb_get_image_data(reply), 4);
    std::free(reply);
    xcb_disconnect(c);
    return pixel & 0xFFFFFF;
}

// The mirror's keyed picture at a point of the window: clear outside the part it keeps.
QColor keyedAt(const x11::DesktopMirror& mirror, const QPoint& at) {
    if (!mirror.drawnArea().contains(at)) return QColor(0, 0, 0, 0);
    return mirror.icons().pixelColor(at - mirror.drawnArea().topLeft());
}

TEST_F(X11DesktopTest, AMirroredDesktopLeavesTheScreenKeepsItsIconsAndComesBackAfter) {
    constexpr std::uint32_t backdrop = 0xC03020, icon = 0x2050F0, selection = 0x20F050, later = 0xF0F020;
    OtherProgram fileManager;
    const xcb_window_t desktop = fileManager.paintedWindow(300, 200, 120, 90, backdrop);
    fileManager.markDesktop(desktop, std::string("caja\0Caja\0", 10));
    fileManager.fill(desktop, QRect(10, 10, 20, 20), icon);
    fileManager.sync();
    ASSERT_EQ(screenPixel(315, 215), icon) << "drawn on the screen before the mirror";

    auto mirror = x11::DesktopMirror::attach(desktop);
    ASSERT_NE(mirror, nullptr);
    EXPECT_EQ(mirror->geometry(), QRect(300, 200, 120, 90));
    ASSERT_TRUE(test::turnUntil([&] { return !mirror->icons().isNull(); }));
    EXPECT_EQ(keyedAt(*mirror, {15, 15}), QColor(0x2050F0)) << "an icon pixel stays, opaque";
    EXPECT_EQ(keyedAt(*mirror, {60, 60}).alpha(), 0) << "the backdrop is keyed out";

    bool changed = false;
    QObject::connect(mirror.get(), &x11::DesktopMirror::changed, [&] { changed = true; });
    fileManager.fill(desktop, QRect(50, 40, 10, 10), selection);
    fileManager.sync();
    ASSERT_TRUE(test::turnUntil([&] { return changed; })) << "what it draws next arrives";
    EXPECT_EQ(keyedAt(*mirror, {55, 45}), QColor(0x20F050));
    fileManager.fill(desktop, QRect(10, 10, 20, 20), backdrop);  // the icon's file removed
    fileManager.sync();
    ASSERT_TRUE(test::turnUntil([&] { return keyedAt(*mirror, {15, 15}).alpha() == 0; })) << "a removed icon goes";
    EXPECT_EQ(mirror->drawnArea(), QRect(50, 40, 10, 10)) << "and the part kept shrinks to what is left";

    mirror.reset();
    fileManager.fill(desktop, QRect(80, 60, 10, 10), later);
    fileManager.sync();
    EXPECT_TRUE(test::turnUntil([&] { return screenPixel(385, 265) == later; }))
        << "its drawing reaches the screen again once the mirror ends";
}

// A root picture left by another program (fbsetbg at fluxbox's start, caja after it quit) under a
// file manager that paints a plain colour: the key follows what the window paints, and follows it
// when it paints another colour.
TEST_F(X11DesktopTest, AStaleRootPictureIsNotTakenForThePlainBackdrop) {
    constexpr std::uint32_t stale = 0x806040, backdrop = 0x000000, icon = 0xF0F0F0, repainted = 0x204080;
    OtherProgram fileManager, earlier;
    earlier.setRootPicture(stale);
    earlier.sync();
    const xcb_window_t desktop = fileManager.paintedWindow(200, 100, 120, 90, backdrop);
    fileManager.markDesktop(desktop, std::string("pcmanfm\0Pcmanfm\0", 16));
    fileManager.fill(desktop, QRect(10, 10, 20, 20), icon);
    fileManager.sync();

    auto mirror = x11::DesktopMirror::attach(desktop);
    ASSERT_NE(mirror, nullptr);
    ASSERT_TRUE(test::turnUntil([&] { return !mirror->icons().isNull(); }));
    EXPECT_EQ(keyedAt(*mirror, {60, 60}).alpha(), 0) << "the plain backdrop is keyed out";
    EXPECT_EQ(keyedAt(*mirror, {15, 15}), QColor(0xF0F0F0)) << "the icon stays";
    EXPECT_EQ(mirror->drawnArea(), QRect(10, 10, 20, 20));
    EXPECT_EQ(mirror->icons().size(), QSize(20, 20)) << "only the part with icons is kept";

    bool changed = false;
    QObject::connect(mirror.get(), &x11::DesktopMirror::changed, [&] { changed = true; });
    fileManager.fill(desktop, QRect(0, 0, 120, 90), repainted);
    fileManager.fill(desktop, QRect(10, 10, 20, 20), icon);
    fileManager.sync();
    ASSERT_TRUE(test::turnUntil([&] { return changed && keyedAt(*mirror, {60, 60}).alpha() == 0; }))
        << "a new backdrop colour is keyed out too";
    EXPECT_EQ(keyedAt(*mirror, {15, 15}), QColor(0xF0F0F0));
    earlier.deleteRootProperty("_XROOTPMAP_ID");
    earlier.sync();
}

// A window manager with its own compositor may start, stop and start again (xfwm4 --replace)
// while the mirror runs: it must get the screen every time, and the mirror keeps following.
TEST_F(X11DesktopTest, ACompositingManagerCanStartAndRestartWhileADesktopIsMirrored) {
    constexpr std::uint32_t backdrop = 0x304060, icon = 0xE0E0E0;
    OtherProgram fileManager;
    const xcb_window_t desktop = fileManager.paintedWindow(100, 80, 120, 90, backdrop);
    fileManager.markDesktop(desktop, std::string("xfdesktop\0Xfdesktop\0", 20));
    fileManager.sync();
    auto mirror = x11::DesktopMirror::attach(desktop);
    ASSERT_NE(mirror, nullptr);

    for (int start = 0; start < 2; ++start) {
        OtherProgram compositor;
        EXPECT_TRUE(compositor.redirectScreenAsACompositor()) << "start " << start << " was refused the screen";
        fileManager.fill(desktop, QRect(20 + 30 * start, 20, 10, 10), icon);
        fileManager.sync();
        EXPECT_TRUE(test::turnUntil([&] { return keyedAt(*mirror, {25 + 30 * start, 25}) == QColor(0xE0E0E0); }))
            << "the mirror stopped following at start " << start;
    }
}

}  // namespace
}  // namespace nb
