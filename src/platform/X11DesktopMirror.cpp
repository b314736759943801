#include "platform/X11DesktopMirror.h"

#include "platform/X11Desktop.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>

#include <xcb/composite.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace nb::x11 {
namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// A channel difference this large or more is the file manager's own drawing, fully; smaller ones
// are its soft edges and shadows, in proportion.
constexpr int opaqueDifference = 48;
// Damage comes in bursts while a rubber band is dragged: read at most this often.
constexpr int refreshMs = 40;

QImage readImage(std::uint32_t drawable, const QRect& rect) {
    xcb_connection_t* c = connection();
    Reply<xcb_get_image_reply_t> reply(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, std::int16_t(rect.x()),
                                          std::int16_t(rect.y()), std::uint16_t(rect.width()),
                                          std::uint16_t(rect.height()), ~0u),
                            nullptr),
        &std::free);
    // Depth 24 and 32 arrive as 32-bit pixels, blue first: Qt's RGB32 on little-endian machines.
    if (!reply || (reply->depth != 24 && reply->depth != 32) ||
        xcb_get_image_data_length(reply.get()) < rect.width() * rect.height() * 4)
        return {};
    QImage image(rect.size(), QImage::Format_RGB32);
    const auto* data = xcb_get_image_data(reply.get());
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(image.scanLine(y), data + std::size_t(y) * std::size_t(rect.width()) * 4,
                    std::size_t(rect.width()) * 4);
    return image;
}

// The picture a file manager leaves as the root window's background (_XROOTPMAP_ID): the same
// backdrop it paints under its icons.
QImage rootBackdrop(const QRect& rect) {
    xcb_connection_t* c = connection();
    const char name[] = "_XROOTPMAP_ID";
    Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr),
                                        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE) return {};
    Reply<xcb_get_property_reply_t> property(
        xcb_get_property_reply(c, xcb_get_property(c, 0, rootWindow(), atom->atom, XCB_ATOM_PIXMAP, 0, 1), nullptr),
        &std::free);
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 4) return {};
    const std::uint32_t pixmap = *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
    return readImage(pixmap, rect);
}

// Without a root picture: the colour the drawing shows most, as a plain backdrop has.
QRgb mostCommonColour(const QImage& drawn) {
    QHash<QRgb, int> counts;
    const int step = std::max(1, std::min(drawn.width(), drawn.height()) / 64);
    for (int y = 0; y < drawn.height(); y += step)
        for (int x = 0; x < drawn.width(); x += step) ++counts[drawn.pixel(x, y)];
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > mostCount) std::tie(most, mostCount) = std::pair(it.key(), it.value());
    return most;
}

// The bounds of the pixels that are not fully clear.
QRect notClear(const QImage& image) {
    int left = image.width(), right = -1, top = image.height(), bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (row[x * 4 + 3] == 0) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

}  // namespace

QImage keyAgainstBackdrop(const QImage& drawn, const QImage& backdrop) {
    const QImage from = drawn.convertToFormat(QImage::Format_RGB32);
    QImage out(from.size(), QImage::Format_RGBA8888_Premultiplied);
    const bool keyed = backdrop.size() == from.size();
    const QImage under = keyed ? backdrop.convertToFormat(QImage::Format_RGB32) : QImage();
    for (int y = 0; y < from.height(); ++y) {
        const auto* seen = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        const auto* back = keyed ? reinterpret_cast<const QRgb*>(under.constScanLine(y)) : nullptr;
        auto* to = out.scanLine(y);
        for (int x = 0; x < from.width(); ++x, to += 4) {
            const int c[3] = {qRed(seen[x]), qGreen(seen[x]), qBlue(seen[x])};
            int b[3] = {0, 0, 0};
            int difference = opaqueDifference;
            if (back) {
                b[0] = qRed(back[x]), b[1] = qGreen(back[x]), b[2] = qBlue(back[x]);
                difference = std::max({std::abs(c[0] - b[0]), std::abs(c[1] - b[1]), std::abs(c[2] - b[2])});
            }
            const int alpha = std::min(255, difference * 255 / opaqueDifference);
            // Premultiplied: what the pixel adds once the backdrop's share (1 − alpha) is taken away.
            for (int i = 0; i < 3; ++i) to[i] = std::uint8_t(std::clamp(c[i] - b[i] * (255 - alpha) / 255, 0, 255));
            to[3] = std::uint8_t(alpha);
        }
    }
    return out;
}

// The mirror's X events, which arrive on the application's connection.
struct DesktopMirror::Events : QAbstractNativeEventFilter {
    DesktopMirror& mirror;
    std::uint8_t damageEvent;

    Events(DesktopMirror& m, std::uint8_t firstDamageEvent) : mirror(m), damageEvent(firstDamageEvent) {
        qApp->installNativeEventFilter(this);
    }
    ~Events() override {
        if (qApp) qApp->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const std::uint8_t kind = event->response_type & 0x7f;
        if (kind == damageEvent + XCB_DAMAGE_NOTIFY) {
            const auto* d = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
            if (d->damage == mirror.damage_) {
                mirror.dirty_ |= QRect(d->area.x, d->area.y, d->area.width, d->area.height);
                mirror.damaged();
            }
        } else if (kind == XCB_CONFIGURE_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (mirror.isFrameOfWindow(e->window)) {
                mirror.moved(rootGeometryOf(mirror.window_));
                emit mirror.restacked();
            }
        } else if (kind == XCB_REPARENT_NOTIFY) {
            if (reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == mirror.window_)
                mirror.watchFrames();
        } else if (kind == XCB_DESTROY_NOTIFY) {
            if (reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == mirror.window_)
                mirror.destroyed();
        }
        return false;
    }

    static QRect rootGeometryOf(std::uint32_t window) {
        xcb_connection_t* c = connection();
        Reply<xcb_get_geometry_reply_t> g(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr),
                                          &std::free);
        Reply<xcb_translate_coordinates_reply_t> t(
            xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, rootWindow(), 0, 0), nullptr),
            &std::free);
        if (!g || !t) return {};
        return QRect(t->dst_x, t->dst_y, g->width, g->height);
    }
};

std::unique_ptr<DesktopMirror> DesktopMirror::attach(std::uint32_t window) {
    if (!available()) return nullptr;
    xcb_connection_t* c = connection();
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    const xcb_query_extension_reply_t* composite = xcb_get_extension_data(c, &xcb_composite_id);
    if (!damage || !damage->present || !composite || !composite->present) return nullptr;
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    std::free(xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));

    // Taken off the screen where nobody else redirects it; where a compositing manager does, it
    // still keeps the window's pixels for us to read, and the window stays on its screen.
    bool hidden = true;
    if (xcb_generic_error_t* e =
            xcb_request_check(c, xcb_composite_redirect_window_checked(c, window, XCB_COMPOSITE_REDIRECT_MANUAL))) {
        std::free(e);
        hidden = false;
        if (xcb_generic_error_t* again = xcb_request_check(
                c, xcb_composite_redirect_window_checked(c, window, XCB_COMPOSITE_REDIRECT_AUTOMATIC))) {
            std::free(again);
            return nullptr;
        }
    }
    const std::uint32_t id = xcb_generate_id(c);
    xcb_damage_create(c, id, window, XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
    std::unique_ptr<DesktopMirror> mirror(new DesktopMirror(window, id, hidden));
    mirror->events_ = std::make_unique<Events>(*mirror, damage->first_event);
    mirror->watchFrames();
    mirror->moved(Events::rootGeometryOf(window));
    if (mirror->geometry_.isEmpty()) return nullptr;
    return mirror;
}

DesktopMirror::DesktopMirror(std::uint32_t window, std::uint32_t damage, bool hidden)
    : window_(window), damage_(damage), hidden_(hidden) {
    refresh_.setSingleShot(true);
    refresh_.setInterval(refreshMs);
    connect(&refresh_, &QTimer::timeout, this, &DesktopMirror::refresh);
}

DesktopMirror::~DesktopMirror() {
    events_.reset();
    if (gone_ || !available()) return;
    xcb_connection_t* c = connection();
    xcb_damage_destroy(c, damage_);
    xcb_composite_unredirect_window(c, window_,
                                    hidden_ ? XCB_COMPOSITE_REDIRECT_MANUAL : XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    const std::uint32_t none = XCB_EVENT_MASK_NO_EVENT;
    for (std::uint32_t w : frames_) xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &none);
    xcb_flush(c);
}

// A click raises the window's frame, not the window: both are watched for their stacking.
void DesktopMirror::watchFrames() {
    xcb_connection_t* c = connection();
    const std::uint32_t events = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    frames_ = framesOf(window_);
    for (std::uint32_t w : frames_) xcb_change_window_attributes(c, w, XCB_CW_EVENT_MASK, &events);
    xcb_flush(c);
}

bool DesktopMirror::isFrameOfWindow(std::uint32_t window) const {
    return std::find(frames_.begin(), frames_.end(), window) != frames_.end();
}

void DesktopMirror::damaged() {
    if (!refresh_.isActive()) refresh_.start();
}

void DesktopMirror::moved(const QRect& geometry) {
    if (geometry.isEmpty() || geometry == geometry_) return;
    const bool resized = geometry.size() != geometry_.size();
    geometry_ = geometry;
    if (resized) {
        plainBackdrop_.reset();
        icons_ = QImage();
        drawnArea_ = QRect();
        dirty_ = QRect(QPoint(0, 0), geometry.size());
        refresh();
    } else {
        emit changed();
    }
}

void DesktopMirror::destroyed() {
    gone_ = true;
    refresh_.stop();
    icons_ = QImage();
    drawnArea_ = QRect();
    emit changed();
}

// The root picture is read again for each area rather than kept: it is as large as the screen.
QImage DesktopMirror::backdropOf(const QRect& area) {
    QImage backdrop = rootBackdrop(area.translated(geometry_.topLeft()));
    if (!backdrop.isNull()) return backdrop;
    if (!plainBackdrop_) plainBackdrop_ = mostCommonColour(readImage(window_, QRect(QPoint(0, 0), geometry_.size())));
    backdrop = QImage(area.size(), QImage::Format_RGB32);
    backdrop.fill(*plainBackdrop_);
    return backdrop;
}

void DesktopMirror::refresh() {
    if (gone_) return;
    xcb_damage_subtract(connection(), damage_, XCB_NONE, XCB_NONE);
    const QRect area = dirty_ & QRect(QPoint(0, 0), geometry_.size());
    dirty_ = QRect();
    if (area.isEmpty()) return;
    const QImage drawn = readImage(window_, area);
    if (drawn.isNull()) return;
    if (icons_.isNull()) {
        icons_ = QImage(geometry_.size(), QImage::Format_RGBA8888_Premultiplied);
        icons_.fill(Qt::transparent);
    }
    const QImage keyed = keyAgainstBackdrop(drawn, backdropOf(area));
    for (int y = 0; y < keyed.height(); ++y)
        std::memcpy(icons_.scanLine(area.y() + y) + std::size_t(area.x()) * 4, keyed.constScanLine(y),
                    std::size_t(keyed.width()) * 4);
    drawnArea_ = notClear(icons_);
    emit changed();
}

}  // namespace nb::x11
