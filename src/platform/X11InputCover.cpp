#include "platform/X11InputCover.h"

#include "platform/X11Desktop.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>
#include <xcb/xfixes.h>

#include <algorithm>
#include <vector>

namespace nb::x11 {
namespace {

constexpr std::uint32_t xdndVersion = 5;

void setWindowProperty(xcb_window_t window, const char* name, xcb_atom_t type, std::uint32_t value) {
    xcb_change_property(connection(), XCB_PROP_MODE_REPLACE, window, atom(name), type, 32, 1, &value);
}

}  // namespace

// One filter for every cover of the process: it sees each X event before Qt does.
class InputCover::Relay : public QAbstractNativeEventFilter {
public:
    static Relay& shared() {
        static Relay* relay = [] {
            auto* r = new Relay;  // lives as long as the application's event loop
            qApp->installNativeEventFilter(r);
            const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection(), &xcb_xfixes_id);
            if (xfixes && xfixes->present) {
                xcb_discard_reply(connection(), xcb_xfixes_query_version(connection(), 5, 0).sequence);
                r->selectionNotify_ = xfixes->first_event + XCB_XFIXES_SELECTION_NOTIFY;
            }
            return r;
        }();
        return *relay;
    }

    void add(InputCover* cover) { covers_.push_back(cover); }
    void remove(InputCover* cover) { std::erase(covers_, cover); }
    bool watchesCompositor() const { return selectionNotify_ != 0; }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const std::uint8_t kind = event->response_type & 0x7f;
        switch (kind) {
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE:
        case XCB_MOTION_NOTIFY: {
            // The three share one layout. The cover lies exactly under its window: same coordinates.
            auto* pointer = reinterpret_cast<xcb_button_press_event_t*>(event);
            if (InputCover* c = byCover(pointer->event)) {
                pointer->event = c->target_;
                pointer->child = XCB_WINDOW_NONE;
            }
            break;
        }
        case XCB_CLIENT_MESSAGE: {  // a drag's messages, sent to the proxy in the cover's name
            auto* client = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (InputCover* c = byCover(client->window)) client->window = c->target_;
            break;
        }
        case XCB_MAP_NOTIFY:
            if (InputCover* c = byTarget(reinterpret_cast<xcb_map_notify_event_t*>(event)->window)) {
                c->mapped_ = true;
                c->restack();
            }
            break;
        case XCB_UNMAP_NOTIFY:
            if (InputCover* c = byTarget(reinterpret_cast<xcb_unmap_notify_event_t*>(event)->window)) {
                c->mapped_ = false;
                xcb_unmap_window(connection(), c->cover_);
                xcb_flush(connection());
            }
            break;
        case XCB_REPARENT_NOTIFY:  // a window manager framed the window: the cover goes under the frame
            if (InputCover* c = byTarget(reinterpret_cast<xcb_reparent_notify_event_t*>(event)->window))
                c->restack();
            break;
        case XCB_CONFIGURE_NOTIFY: {  // the window or its frame moved or was restacked
            const xcb_window_t moved = reinterpret_cast<xcb_configure_notify_event_t*>(event)->window;
            for (InputCover* c : covers_)
                if (moved == c->target_ || moved == c->topFrame_) c->restack();
            break;
        }
        default:
            if (selectionNotify_ && kind == selectionNotify_) {
                const auto* notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event);
                if (InputCover* c = byCover(notify->window); c && c->compositorChanged_)
                    c->compositorChanged_(compositorRunning());
            }
            break;
        }
        return false;
    }

private:
    InputCover* byCover(xcb_window_t window) const {
        for (InputCover* c : covers_)
            if (c->cover_ == window) return c;
        return nullptr;
    }
    InputCover* byTarget(xcb_window_t window) const {
        for (InputCover* c : covers_)
            if (c->target_ == window) return c;
        return nullptr;
    }

    std::vector<InputCover*> covers_;
    std::uint8_t selectionNotify_ = 0;
};

InputCover::InputCover(QWindow* window, std::function<void(bool)> compositorChanged)
    : window_(window), compositorChanged_(std::move(compositorChanged)) {
    if (!available() || !window) return;
    xcb_connection_t* c = connection();
    target_ = xcb_window_t(window->winId());
    cover_ = xcb_generate_id(c);
    // Override-redirect: no window manager frames it (a frame would paint over the screen); it is
    // kept under its window by hand.
    const std::uint32_t values[] = {1, XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                           XCB_EVENT_MASK_POINTER_MOTION};
    xcb_create_window(c, 0, cover_, rootWindow(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                      XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    // A drag over the cover is a drag over the window: the cover names it as its drop proxy, and the
    // window names itself, as the drag protocol asks of a proxy.
    setWindowProperty(cover_, "XdndAware", XCB_ATOM_ATOM, xdndVersion);
    setWindowProperty(cover_, "XdndProxy", XCB_ATOM_WINDOW, target_);
    setWindowProperty(target_, "XdndProxy", XCB_ATOM_WINDOW, target_);
    Relay& relay = Relay::shared();
    relay.add(this);
    if (relay.watchesCompositor())
        xcb_xfixes_select_selection_input(c, cover_, atom("_NET_WM_CM_S0"),
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                              XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    mapped_ = window->isExposed();
    restack();
    xcb_flush(c);
}

InputCover::~InputCover() {
    if (!cover_) return;
    Relay::shared().remove(this);
    xcb_destroy_window(connection(), cover_);
    xcb_flush(connection());
}

void InputCover::restack() {
    if (!mapped_ || !cover_) return;
    const std::vector<std::uint32_t> frames = framesOf(target_);
    if (frames.empty()) return;
    xcb_connection_t* c = connection();
    const std::uint32_t top = frames.back();
    if (top != topFrame_) {
        topFrame_ = top;
        // Told when a window manager restacks the frame. The window itself is Qt's, which already
        // hears of its own changes (and whose event mask is not to be replaced).
        if (top != target_) {
            const std::uint32_t mask[] = {XCB_EVENT_MASK_STRUCTURE_NOTIFY};
            xcb_change_window_attributes(c, top, XCB_CW_EVENT_MASK, mask);
        }
    }
    const QRect g = rootGeometry(target_);
    if (g.isEmpty()) return;
    const std::uint32_t values[] = {std::uint32_t(g.x()),     std::uint32_t(g.y()), std::uint32_t(g.width()),
                                    std::uint32_t(g.height()), top,                  XCB_STACK_MODE_BELOW};
    xcb_configure_window(c, cover_,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                         values);
    xcb_map_window(c, cover_);
    xcb_flush(c);
}

}  // namespace nb::x11
