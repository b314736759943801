#include "platform/X11Desktop.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QPainterPath>
#include <QPolygonF>
#include <QWindow>
#include <QtMath>

#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>

#include <unistd.h>

namespace nb::x11 {

xcb_connection_t* connection() {
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow() {
    const xcb_setup_t* setup = xcb_get_setup(connection());
    return xcb_setup_roots_iterator(setup).data->root;
}

namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

}  // namespace

// Atoms never change for a connection, and the pause rule asks for the same dozen every poll:
// look each up once.
// The icon tracker asks from its worker thread, hence the lock.
xcb_atom_t atom(const char* name) {
    static std::mutex guard;
    static std::unordered_map<std::string, xcb_atom_t> known;
    std::lock_guard lock(guard);
    auto found = known.find(name);
    if (found != known.end()) return found->second;
    xcb_connection_t* c = connection();
    auto cookie = xcb_intern_atom(c, 0, uint16_t(std::string(name).size()), name);
    Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c, cookie, nullptr), &std::free);
    if (!reply) return XCB_ATOM_NONE;
    known.emplace(name, reply->atom);
    return reply->atom;
}

namespace {

// The 32-bit values of one property on each window. Every request goes out before the first
// answer is read: one round trip for the whole list, where one a window woke the program and the
// X server hundreds of times a second while it looked through a window manager's windows.
std::vector<std::vector<std::uint32_t>> cardinalsOf(const std::vector<xcb_window_t>& windows, xcb_atom_t property,
                                                    xcb_atom_t type) {
    xcb_connection_t* c = connection();
    std::vector<xcb_get_property_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (xcb_window_t w : windows) cookies.push_back(xcb_get_property(c, 0, w, property, type, 0, 4096));
    std::vector<std::vector<std::uint32_t>> out(windows.size());
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookies[i], nullptr), &std::free);
        if (!reply || reply->format != 32) continue;
        auto* values = static_cast<std::uint32_t*>(xcb_get_property_value(reply.get()));
        out[i].assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
    }
    return out;
}

std::vector<std::uint32_t> cardinals(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    return cardinalsOf({window}, property, type).front();
}

void setAtoms(xcb_window_t window, const char* property, std::initializer_list<const char*> names) {
    std::vector<xcb_atom_t> atoms;
    for (const char* n : names) atoms.push_back(atom(n));
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, window, atom(property), XCB_ATOM_ATOM, 32,
                        uint32_t(atoms.size()), atoms.data());
}

xcb_window_t windowOf(QWindow* w) { return xcb_window_t(w->winId()); }

void emptyInputShape(xcb_window_t window) {
    xcb_shape_rectangles(connection(), XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, XCB_CLIP_ORDERING_UNSORTED, window, 0, 0,
                         0, nullptr);
}

// The window and its ancestors up to, not including, the root.
std::vector<xcb_window_t> windowAndFrames(xcb_window_t window) {
    std::vector<xcb_window_t> out;
    xcb_connection_t* c = connection();
    const xcb_window_t root = rootWindow();
    while (window != XCB_NONE && window != root) {
        out.push_back(window);
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &std::free);
        if (!tree) break;
        window = tree->parent;
    }
    return out;
}

void emptyInputShapes(xcb_window_t window) {
    for (xcb_window_t w : windowAndFrames(window)) emptyInputShape(w);
    xcb_flush(connection());
}

// Empties the frames of click-through windows as window managers reparent them. Qt selects
// structure events on its windows, so their reparent and destroy notices arrive here.
class ClickThroughFrames : public QAbstractNativeEventFilter {
public:
    static ClickThroughFrames& shared() {
        static ClickThroughFrames* filter = [] {
            auto* f = new ClickThroughFrames;  // lives as long as the application's event loop
            qApp->installNativeEventFilter(f);
            return f;
        }();
        return *filter;
    }

    void add(xcb_window_t window) { windows_.insert(window); }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_REPARENT_NOTIFY: {
            const auto* reparent = reinterpret_cast<const xcb_reparent_notify_event_t*>(event);
            if (windows_.count(reparent->window)) emptyInputShapes(reparent->window);
            break;
        }
        case XCB_DESTROY_NOTIFY:
            windows_.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
            break;
        default: break;
        }
        return false;
    }

private:
    std::set<xcb_window_t> windows_;
};

bool hasAlphaVisual(xcb_window_t window) {
    xcb_connection_t* c = connection();
    Reply<xcb_get_window_attributes_reply_t> attrs(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &std::free);
    if (!attrs) return false;
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(c)); screens.rem; xcb_screen_next(&screens))
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths))
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals))
                if (visuals.data->visual_id == attrs->visual) return depths.data->depth == 32;
    return false;
}

bool namesDesktopType(const std::vector<std::uint32_t>& types) {
    return std::find(types.begin(), types.end(), atom("_NET_WM_WINDOW_TYPE_DESKTOP")) != types.end();
}

// The children of each window, all asked for before the first answer is read.
std::vector<xcb_window_t> childrenOfAll(const std::vector<xcb_window_t>& windows) {
    xcb_connection_t* c = connection();
    std::vector<xcb_query_tree_cookie_t> cookies;
    cookies.reserve(windows.size());
    for (xcb_window_t w : windows) cookies.push_back(xcb_query_tree(c, w));
    std::vector<xcb_window_t> out;
    for (xcb_query_tree_cookie_t cookie : cookies) {
        Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, cookie, nullptr), &std::free);
        if (!tree) continue;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        out.insert(out.end(), children, children + xcb_query_tree_children_length(tree.get()));
    }
    return out;
}

std::vector<xcb_window_t> childrenOf(xcb_window_t window) { return childrenOfAll({window}); }

// Window managers that frame desktop windows (xfwm4) put the client one or two levels below the
// root's child.
constexpr int frameDepth = 2;

// The desktop-type windows among the root's children and up to frameDepth levels inside them (not
// inside a desktop window), looked through a level at a time.
std::vector<xcb_window_t> desktopTypedWindows() {
    std::vector<xcb_window_t> found;
    std::vector<xcb_window_t> level = childrenOf(rootWindow());
    for (int depth = 0; !level.empty(); ++depth) {
        const auto types = cardinalsOf(level, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
        std::vector<xcb_window_t> framing;
        for (std::size_t i = 0; i < level.size(); ++i)
            (namesDesktopType(types[i]) ? found : framing).push_back(level[i]);
        level = depth < frameDepth ? childrenOfAll(framing) : std::vector<xcb_window_t>{};
    }
    return found;
}

std::vector<ClientWindow> desktopWindowsExcept(xcb_window_t ours) {
    std::vector<ClientWindow> out;
    auto known = [&out](xcb_window_t w) {
        return std::any_of(out.begin(), out.end(), [w](const ClientWindow& o) { return o.id == w; });
    };
    for (const ClientWindow& w : clientWindows())
        if (w.desktopType && w.id != ours) out.push_back(w);
    // Desktop windows are often unmanaged, or framed without being listed: also look at the root's
    // children and inside them.
    for (xcb_window_t w : desktopTypedWindows()) {
        if (w == ours || known(w)) continue;
        out.push_back({w, rootGeometry(w), false, false, false, true});
    }
    return out;
}

}  // namespace

bool available() { return connection() != nullptr; }

bool displayOpens() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    const bool opened = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return opened;
}

namespace {

// Gives a window its EWMH type and states: a stacking layer, sticky, skipped by taskbar and pager,
// and, when asked, a place on every desktop.
void markWindow(QWindow* window, std::initializer_list<const char*> types, const char* layer, bool everyDesktop) {
    if (!available()) return;
    const xcb_window_t w = windowOf(window);
    setAtoms(w, "_NET_WM_WINDOW_TYPE", types);
    setAtoms(w, "_NET_WM_STATE",
             {layer, "_NET_WM_STATE_STICKY", "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"});
    if (everyDesktop) {
        std::uint32_t allDesktops = 0xFFFFFFFF;
        xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, w, atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1,
                            &allDesktops);
    }
    xcb_flush(connection());
}

}  // namespace

// Window managers take the first type of the list that they know, so ours stack the wallpaper as
// the desktop. nemo reads only the first type: a desktop there tells it that another program
// manages the desktop, and it shows no icons. The wallpaper's own type goes first.
void makeDesktopWindow(QWindow* window) {
    markWindow(window, {"_NIMBRELUNE_WINDOW_TYPE_WALLPAPER", "_NET_WM_WINDOW_TYPE_DESKTOP"}, "_NET_WM_STATE_BELOW",
               true);
}

// An ordinary window: window managers such as openbox take a utility window for a transient of the
// program's other windows and stack it above them, the studio included.
void makeBelowOverlay(QWindow* window) {
    markWindow(window, {"_NET_WM_WINDOW_TYPE_NORMAL"}, "_NET_WM_STATE_BELOW", true);
}

void makeEdgePanel(QWindow* window) { markWindow(window, {"_NET_WM_WINDOW_TYPE_DOCK"}, "_NET_WM_STATE_ABOVE", true); }

void makeFloatingPanel(QWindow* window) {
    markWindow(window, {"_NET_WM_WINDOW_TYPE_UTILITY"}, "_NET_WM_STATE_ABOVE", true);
}

void takeInputFocus(QWindow* window) {
    if (!available() || !window) return;
    xcb_set_input_focus(connection(), XCB_INPUT_FOCUS_PARENT, windowOf(window), XCB_CURRENT_TIME);
    xcb_flush(connection());
}

void makeClickThrough(QWindow* window) {
    if (!available()) return;
    const xcb_window_t w = windowOf(window);
    ClickThroughFrames::shared().add(w);
    emptyInputShapes(w);
}

QRegion regionOf(const QPainterPath& path) {
    QRegion region;
    for (const QPolygonF& polygon : path.toFillPolygons()) region += QRegion(polygon.toPolygon(), Qt::WindingFill);
    return region;
}

void shapeWindow(QWindow* window, const QRegion& region) { shapeWindow(window, region, region); }

void shapeWindow(QWindow* window, const QRegion& seen, const QRegion& input) {
    if (!available()) return;
    const qreal scale = window->devicePixelRatio();
    auto deviceRects = [scale](const QRegion& region) {
        std::vector<xcb_rectangle_t> rects;
        for (const QRect& r : region) {
            const QRect device(QPoint(qFloor(r.left() * scale), qFloor(r.top() * scale)),
                               QPoint(qCeil((r.right() + 1) * scale) - 1, qCeil((r.bottom() + 1) * scale) - 1));
            rects.push_back(
                {int16_t(device.x()), int16_t(device.y()), uint16_t(device.width()), uint16_t(device.height())});
        }
        return rects;
    };
    const xcb_window_t w = windowOf(window);
    const std::pair<xcb_shape_kind_t, const QRegion*> kinds[] = {{XCB_SHAPE_SK_BOUNDING, &seen},
                                                                 {XCB_SHAPE_SK_INPUT, &input}};
    for (const auto& [kind, region] : kinds) {
        const std::vector<xcb_rectangle_t> rects = deviceRects(*region);
        xcb_shape_rectangles(connection(), XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, w, 0, 0,
                             uint32_t(rects.size()), rects.data());
    }
    xcb_flush(connection());
}

DesktopWindowRole roleOfDesktopWindow(bool alphaChannel, bool compositorRunning) {
    return alphaChannel && compositorRunning ? DesktopWindowRole::IconLayer : DesktopWindowRole::Mirrored;
}

bool hasAlphaChannel(std::uint32_t window) { return available() && hasAlphaVisual(window); }

std::uint32_t otherDesktopWindow() {
    const std::vector<DesktopWindow> others = desktopWindows();
    return others.empty() ? 0 : others.front().id;
}

std::uint32_t opaqueDesktopWindow() {
    for (const DesktopWindow& other : desktopWindows())
        if (!hasAlphaVisual(other.id)) return other.id;
    return 0;
}

namespace {

// Each window's rectangle in root coordinates (empty for one that is gone), in one round trip.
std::vector<QRect> rootGeometries(const std::vector<xcb_window_t>& windows) {
    xcb_connection_t* c = connection();
    std::vector<std::pair<xcb_get_geometry_cookie_t, xcb_translate_coordinates_cookie_t>> cookies;
    cookies.reserve(windows.size());
    for (xcb_window_t w : windows)
        cookies.emplace_back(xcb_get_geometry(c, w), xcb_translate_coordinates(c, w, rootWindow(), 0, 0));
    std::vector<QRect> out(windows.size());
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, cookies[i].first, nullptr), &std::free);
        Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(c, cookies[i].second, nullptr),
                                                   &std::free);
        if (g && t) out[i] = QRect(t->dst_x, t->dst_y, g->width, g->height);
    }
    return out;
}

}  // namespace

QRect rootGeometry(std::uint32_t window) { return rootGeometries({window}).front(); }

std::vector<std::uint32_t> framesOf(std::uint32_t window) {
    if (!available()) return {};
    return windowAndFrames(window);
}

std::uint32_t topLevelAt(QPoint rootPoint) {
    if (!available()) return 0;
    xcb_connection_t* c = connection();
    const xcb_window_t root = rootWindow();
    const auto cookie = xcb_translate_coordinates(c, root, root, std::int16_t(rootPoint.x()), std::int16_t(rootPoint.y()));
    Reply<xcb_translate_coordinates_reply_t> reply(xcb_translate_coordinates_reply(c, cookie, nullptr), &std::free);
    return reply ? reply->child : 0;
}

std::optional<PointerState> pointerState() {
    if (!available()) return std::nullopt;
    xcb_connection_t* c = connection();
    Reply<xcb_query_pointer_reply_t> reply(xcb_query_pointer_reply(c, xcb_query_pointer(c, rootWindow()), nullptr),
                                           &std::free);
    if (!reply) return std::nullopt;
    return PointerState{{reply->root_x, reply->root_y}, (reply->mask & XCB_BUTTON_MASK_1) != 0};
}

namespace {

// Where the window's top-level ancestor (its frame, or itself) stands among the root's children,
// bottom first; -1 when it is not found.
int stackingIndex(xcb_window_t window) {
    const std::vector<xcb_window_t> frames = windowAndFrames(window);
    if (frames.empty()) return -1;
    const std::vector<xcb_window_t> order = childrenOf(rootWindow());
    const auto at = std::find(order.begin(), order.end(), frames.back());
    return at == order.end() ? -1 : int(at - order.begin());
}

}  // namespace

namespace {

void restack(QWindow* ours, std::uint32_t sibling, bool above) {
    if (!available()) return;
    xcb_connection_t* c = connection();
    const xcb_window_t w = windowOf(ours);
    const int at = stackingIndex(w), other = stackingIndex(sibling);
    if (at < 0 || other < 0 || (above ? at > other : at < other)) return;
    const std::uint32_t mode = above ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
    // _NET_RESTACK_WINDOW from a pager (source 2): window managers that manage desktop windows
    // order them on request, frames and all. Those that do not (fluxbox) still raise or lower a
    // window to the top or bottom of its layer when it asks itself (no sibling: in another frame
    // it would be refused). Without a window manager the two top-level
    // windows are ordered directly.
    if (!cardinals(rootWindow(), atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).empty()) {
        xcb_configure_window(c, w, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = w;
        message.type = atom("_NET_RESTACK_WINDOW");
        message.data.data32[0] = 2;
        message.data.data32[1] = sibling;
        message.data.data32[2] = mode;
        xcb_send_event(c, 0, rootWindow(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        const std::uint32_t values[] = {windowAndFrames(sibling).back(), mode};
        xcb_configure_window(c, windowAndFrames(w).back(), XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                             values);
    }
    xcb_flush(c);
}

}  // namespace

void stackAbove(QWindow* ours, std::uint32_t sibling) { restack(ours, sibling, true); }

bool standsAbove(QWindow* ours, std::uint32_t other) {
    return available() && stackingIndex(windowOf(ours)) > stackingIndex(other);
}

void stackBelow(QWindow* ours, std::uint32_t sibling) { restack(ours, sibling, false); }

std::vector<DesktopWindow> desktopWindows() {
    std::vector<DesktopWindow> out;
    if (!available()) return out;
    const auto pid = std::uint32_t(getpid());
    for (const ClientWindow& w : desktopWindowsExcept(XCB_WINDOW_NONE)) {
        const WindowOwner owner = windowOwner(w.id);
        if (owner.pid == pid) continue;
        out.push_back({w.id, w.geometry, owner.instance, owner.className});
    }
    return out;
}

bool compositorRunning() {
    if (!available()) return false;
    xcb_connection_t* c = connection();
    // Qt opens one X screen per connection: the default screen, number 0.
    const char* name = "_NET_WM_CM_S0";
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom(name)), nullptr), &std::free);
    return owner && owner->owner != XCB_NONE;
}

std::optional<QRect> workArea() {
    if (!available()) return std::nullopt;
    const std::vector<std::uint32_t> area = cardinals(rootWindow(), atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    if (area.size() < 4 || area[2] == 0 || area[3] == 0) return std::nullopt;
    return QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
}

std::vector<ClientWindow> clientWindows() {
    std::vector<ClientWindow> out;
    if (!available()) return out;
    const xcb_atom_t fullscreen = atom("_NET_WM_STATE_FULLSCREEN");
    const xcb_atom_t maxV = atom("_NET_WM_STATE_MAXIMIZED_VERT");
    const xcb_atom_t maxH = atom("_NET_WM_STATE_MAXIMIZED_HORZ");
    const xcb_atom_t hidden = atom("_NET_WM_STATE_HIDDEN");
    const xcb_atom_t stateAtom = atom("_NET_WM_STATE");
    const xcb_atom_t desktopAtom = atom("_NET_WM_DESKTOP");
    std::vector<std::uint32_t> current = cardinals(rootWindow(), atom("_NET_CURRENT_DESKTOP"), XCB_ATOM_CARDINAL);
    // Some window managers (xfwm4) announce the stacking list but leave it unset: the plain client
    // list, in mapping order, still names every managed window.
    std::vector<std::uint32_t> ids = cardinals(rootWindow(), atom("_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    if (ids.empty()) ids = cardinals(rootWindow(), atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    const std::vector<QRect> geometries = rootGeometries(ids);
    const auto states = cardinalsOf(ids, stateAtom, XCB_ATOM_ATOM);
    const auto desktops = cardinalsOf(ids, desktopAtom, XCB_ATOM_CARDINAL);
    const auto types = cardinalsOf(ids, atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ClientWindow w;
        w.id = ids[i];
        w.geometry = geometries[i];
        bool v = false, h = false;
        for (auto s : states[i]) {
            w.fullscreen = w.fullscreen || s == fullscreen;
            w.hidden = w.hidden || s == hidden;
            v = v || s == maxV;
            h = h || s == maxH;
        }
        w.maximized = v && h;
        const auto& desktop = desktops[i];
        if (!current.empty() && !desktop.empty() && desktop[0] != 0xFFFFFFFF && desktop[0] != current[0])
            w.hidden = true;
        w.desktopType = namesDesktopType(types[i]);
        out.push_back(w);
    }
    return out;
}

std::uint32_t activeWindow() {
    if (!available()) return 0;
    auto v = cardinals(rootWindow(), atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return v.empty() ? 0 : v[0];
}

WindowOwner windowOwner(std::uint32_t window) {
    WindowOwner owner;
    if (!available() || window == 0) return owner;
    const auto pid = cardinals(window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
    if (!pid.empty()) owner.pid = pid[0];
    xcb_connection_t* c = connection();
    auto cookie = xcb_get_property(c, 0, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr), &std::free);
    if (reply && reply->format == 8) {
        // Two NUL-terminated strings: the instance, then the class.
        const auto* text = static_cast<const char*>(xcb_get_property_value(reply.get()));
        const std::string value(text, std::size_t(xcb_get_property_value_length(reply.get())));
        const std::size_t split = value.find('\0');
        owner.instance = QString::fromUtf8(value.substr(0, split));
        if (split != std::string::npos) owner.className = QString::fromUtf8(value.substr(split + 1).c_str());
    }
    return owner;
}

// ---- Stacking watch -------------------------------------------------------------------------------

struct StackingWatch::Events : QAbstractNativeEventFilter {
    StackingWatch& watch;

    explicit Events(StackingWatch& w) : watch(w) { qApp->installNativeEventFilter(this); }
    ~Events() override {
        if (qApp) qApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t" || watch.gone_) return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        switch (event->response_type & 0x7f) {
        case XCB_CONFIGURE_NOTIFY:
            if (watch.isWindowOrFrame(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window))
                emit watch.restacked();
            break;
        case XCB_MAP_NOTIFY:
            if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == watch.window_) emit watch.restacked();
            break;
        case XCB_REPARENT_NOTIFY:
            if (reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == watch.window_) {
                watch.watchFrames();
                emit watch.restacked();
            }
            break;
        case XCB_DESTROY_NOTIFY:
            if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == watch.window_) {
                watch.gone_ = true;
                emit watch.windowGone();
            }
            break;
        default: break;
        }
        return false;
    }
};

StackingWatch::StackingWatch(std::uint32_t window, bool foreign) : window_(window), foreign_(foreign) {
    if (!available()) return;
    events_ = std::make_unique<Events>(*this);
    watchFrames();
}

StackingWatch::~StackingWatch() {
    events_.reset();
    if (gone_ || !available()) return;
    const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    for (std::uint32_t w : frames_) xcb_change_window_attributes(connection(), w, XCB_CW_EVENT_MASK, &none);
    xcb_flush(connection());
}

// A click raises the window's frame, not the window: both are watched.
void StackingWatch::watchFrames() {
    xcb_connection_t* c = connection();
    frames_ = windowAndFrames(window_);
    if (!foreign_ && !frames_.empty()) frames_.erase(frames_.begin());
    const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    for (std::uint32_t w : frames_) xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &events);
    xcb_flush(c);
}

bool StackingWatch::isWindowOrFrame(std::uint32_t window) const {
    return window == window_ || std::find(frames_.begin(), frames_.end(), window) != frames_.end();
}

}  // namespace nb::x11
