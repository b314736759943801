#pragma once
// Desktop-level windows on X11 through xcb (EWMH): the wallpaper's window type and hints,
// click-through, the file manager's icon layer, and what covers each screen.
// Every function is a no-op (or answers "nothing known") when the session is not X11.

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QPainterPath;
class QWindow;

struct xcb_connection_t;

namespace nb::x11 {

bool available();
// The Qt application's X connection (null without an X11 session) and its screen's root window.
xcb_connection_t* connection();
std::uint32_t rootWindow();
// The atom of a name on the application's connection, looked up once. Safe from any thread.
std::uint32_t atom(const char* name);
// A window's rectangle in root coordinates; empty when it is gone.
QRect rootGeometry(std::uint32_t window);
// Whether the X display that DISPLAY names accepts a connection; asked before Qt opens it, which
// aborts the process when it cannot.
bool displayOpens();

// Marks a window as the desktop: type DESKTOP, below everything, sticky on every desktop,
// skipped by taskbar and pager. Call before the window is first shown.
void makeDesktopWindow(QWindow* window);
// Marks a floating window that stays below normal windows, on every desktop (overlays above the
// wallpaper); a widget passes its windowHandle() once it has one.
void makeBelowOverlay(QWindow* window);
// Marks a small panel that floats above ordinary windows on every desktop (the edge control tab):
// type DOCK, above, sticky, skipped by taskbar and pager. The window also asks for no keyboard
// focus (Qt::WindowDoesNotAcceptFocus). Call before the window is first shown.
void makeEdgePanel(QWindow* window);
// Marks a tool window that floats above ordinary windows on every desktop (the Wizard Gate): type
// UTILITY, above, sticky, skipped by taskbar and pager. A window manager drops these states when the
// window is hidden, so call it before every showing, once the window has its handle.
void makeFloatingPanel(QWindow* window);
// Gives the window the keyboard focus at once. For a window that a click reached while the window
// manager counts it as active yet holds the focus itself (xfwm4 after a window shown from the tray
// with the desktop in front): without it the window takes no keys until another of ours had them.
void takeInputFocus(QWindow* window);
// Lets every mouse event pass through the window to what lies under it: an empty input shape
// on the window and on every frame a window manager puts it in (xfwm4 and openbox frame even
// desktop windows, and a frame's full input shape would take the clicks meant for the
// desktop). Frames made later (a window manager starting or restarting) are emptied too.
void makeClickThrough(QWindow* window);

// Cuts the window to the region (window coordinates, logical pixels): it is seen and takes the
// mouse only there, and not at all with an empty region. How a window without an alpha channel
// shows only what it draws when no compositing manager runs.
void shapeWindow(QWindow* window, const QRegion& region);
// The same with the part that is seen and the part that takes the mouse apart (a grip larger than
// what is drawn).
void shapeWindow(QWindow* window, const QRegion& seen, const QRegion& input);
// The pixels a filled path covers, as a region to cut a window to.
QRegion regionOf(const QPainterPath& path);

// How another program's desktop window (a file manager's) is shown with the wallpaper. One with
// an alpha channel is a transparent icon layer only while a compositing manager blends it:
// without one its clear pixels show black, so it is mirrored like an opaque one.
enum class DesktopWindowRole {
    IconLayer,  // kept above the wallpaper, its icons over the scene
    Mirrored,   // kept below the wallpaper, its icons drawn inside it (X11DesktopMirror.h)
};
DesktopWindowRole roleOfDesktopWindow(bool alphaChannel, bool compositorRunning);
// Whether the window has an alpha channel (a 32-bit visual).
bool hasAlphaChannel(std::uint32_t window);

// Another program's desktop window, the first found on the screen; 0 when there is none.
std::uint32_t otherDesktopWindow();
// Another program's desktop window without an alpha channel (a file manager painting its own
// backdrop under its icons); 0 when there is none.
std::uint32_t opaqueDesktopWindow();
// Restacks our window above or below another, unless it already is (through the window manager
// where one runs; the two may stand in different frames).
void stackAbove(QWindow* ours, std::uint32_t sibling);
void stackBelow(QWindow* ours, std::uint32_t sibling);
// Whether our window stands above the other (their frames compared).
bool standsAbove(QWindow* ours, std::uint32_t other);

// Follows where a window stands: a move, resize or restack of it or of the frames a window
// manager puts it in, its mapping, and a new frame (a window manager starting or restarting).
class StackingWatch : public QObject {
    Q_OBJECT
public:
    // `foreign`: another program's window, whose structure events are selected here. Our own
    // windows get theirs from Qt (selecting them here would replace Qt's event mask): only their
    // frames are selected.
    StackingWatch(std::uint32_t window, bool foreign);
    ~StackingWatch() override;
    std::uint32_t window() const { return window_; }
    bool gone() const { return gone_; }

signals:
    void restacked();
    void windowGone();

private:
    struct Events;
    void watchFrames();
    bool isWindowOrFrame(std::uint32_t window) const;

    std::uint32_t window_;
    bool foreign_;
    bool gone_ = false;
    std::vector<std::uint32_t> frames_;  // the window (when foreign) and its frames
    std::unique_ptr<Events> events_;
};

// The window and the frames a window manager put it in, up to, not including, the root.
std::vector<std::uint32_t> framesOf(std::uint32_t window);
// The top-level window (a child of the root: a window manager's frame or an unmanaged window) that
// the pointer reaches at a root point, shapes counted; 0 when none does.
std::uint32_t topLevelAt(QPoint rootPoint);

// Where the pointer is (root coordinates) and whether its first button is held, as the X server
// has it now; none without X.
struct PointerState {
    QPoint at;
    bool firstButtonHeld = false;
};
std::optional<PointerState> pointerState();

// Another program's desktop-type window (a file manager's icon layer) and its WM_CLASS.
struct DesktopWindow {
    std::uint32_t id = 0;
    QRect geometry;  // root coordinates
    QString instance;
    QString className;
};
// The desktop-type windows of other programs (the process's own are left out). Safe to call from
// any thread.
std::vector<DesktopWindow> desktopWindows();

// Whether a compositing manager runs on the default screen.
bool compositorRunning();

// The first desktop's work area (_NET_WORKAREA): the root less the panels' struts, root coordinates;
// none when no window manager sets it. Safe to call from any thread.
std::optional<QRect> workArea();

struct ClientWindow {
    std::uint32_t id = 0;
    QRect geometry;  // root coordinates (Qt's space)
    bool fullscreen = false;
    bool maximized = false;  // both vertically and horizontally
    bool hidden = false;     // minimised or on another desktop
    bool desktopType = false;
};

// The managed client windows, bottom to top (_NET_CLIENT_LIST_STACKING; in mapping order from
// _NET_CLIENT_LIST where the window manager leaves the stacking list unset).
std::vector<ClientWindow> clientWindows();
// The active window, 0 when none.
std::uint32_t activeWindow();

// Who a window belongs to: the process id it names (_NET_WM_PID, 0 when absent) and its WM_CLASS.
struct WindowOwner {
    std::uint32_t pid = 0;
    QString instance;
    QString className;
};
WindowOwner windowOwner(std::uint32_t window);

}  // namespace nb::x11
