#include "platform/X11DesktopMirror.h"

#include "platform/X11Desktop.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QHash>
#include <QPromise>
#include <QThreadPool>

#include <xcb/composite.h>
#include <xcb/damage.h>
#include <xcb/xfixes.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace nb::x11 {
namespace {

template <class T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

// Damage comes in bursts while a rubber band is dragged: read at most this often, and at once
// after a quiet spell (an icon removed or selected).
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
    // Depth 24 and 32 arrive as 32-bit pixels, blue first: Qt's RGB32 on little-endian machines,
    // and at depth 32 (a window with an alpha channel) its premultiplied ARGB32.
    if (!reply || (reply->depth != 24 && reply->depth != 32) ||
        xcb_get_image_data_length(reply.get()) < rect.width() * rect.height() * 4)
        return {};
    QImage image(rect.size(), reply->depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const auto* data = xcb_get_image_data(reply.get());
    for (int y = 0; y < rect.height(); ++y)
        std::memcpy(image.scanLine(y), data + std::size_t(y) * std::size_t(rect.width()) * 4,
                    std::size_t(rect.width()) * 4);
    return image;
}

// The picture left as the root window's background (_XROOTPMAP_ID): mostly the backdrop the file
// manager paints under its icons, but maybe one another program left behind.
QImage rootBackdrop(const QRect& rect) {
    xcb_connection_t* c = connection();
    Reply<xcb_get_property_reply_t> property(
        xcb_get_property_reply(c, xcb_get_property(c, 0, rootWindow(), atom("_XROOTPMAP_ID"), XCB_ATOM_PIXMAP, 0, 1),
                               nullptr),
        &std::free);
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) < 4) return {};
    const std::uint32_t pixmap = *static_cast<const std::uint32_t*>(xcb_get_property_value(property.get()));
    return readImage(pixmap, rect);
}

// Copies a premultiplied picture's pixels into another at a place (bytes as they are, clipped).
void copyPixels(const QImage& from, const QPoint& at, QImage& to) {
    const QRect part = QRect(at, from.size()) & to.rect();
    for (int y = part.top(); y <= part.bottom(); ++y)
        std::memcpy(to.scanLine(y) + std::size_t(part.x()) * 4,
                    from.constScanLine(y - at.y()) + std::size_t(part.x() - at.x()) * 4, std::size_t(part.width()) * 4);
}

void clearPixels(QImage& image, const QRect& rect) {
    const QRect part = rect & image.rect();
    for (int y = part.top(); y <= part.bottom(); ++y)
        std::memset(image.scanLine(y) + std::size_t(part.x()) * 4, 0, std::size_t(part.width()) * 4);
}

// A grid of about 64 × 64 samples over a picture.
template <class F>
void forSamples(const QImage& image, F visit) {
    const int step = std::max(1, std::min(image.width(), image.height()) / 64);
    for (int y = 0; y < image.height(); y += step)
        for (int x = 0; x < image.width(); x += step) visit(x, y);
}

// Whether the drawing shows the picture wherever it draws no icon: most of the samples.
bool showsPicture(const QImage& drawn, const QImage& picture) {
    if (picture.size() != drawn.size()) return false;
    int same = 0, all = 0;
    forSamples(drawn, [&](int x, int y) {
        const QRgb a = drawn.pixel(x, y), b = picture.pixel(x, y);
        same += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                          std::abs(qBlue(a) - qBlue(b))}) <= 2;
        ++all;
    });
    return same * 2 > all;
}

// Without a root picture that matches: the colour the drawing shows most, as a plain backdrop has.
QRgb mostCommonColour(const QImage& drawn) {
    QHash<QRgb, int> counts;
    forSamples(drawn, [&](int x, int y) { ++counts[drawn.pixel(x, y)]; });
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > mostCount) std::tie(most, mostCount) = std::pair(it.key(), it.value());
    return most;
}


}  // namespace

// The mirror's damage events, which arrive on the application's connection.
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
            if (d->damage == mirror.damage_) mirror.damaged();
        } else if (kind == XCB_PROPERTY_NOTIFY) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (p->window == rootWindow() && p->atom == atom("_XROOTPMAP_ID")) mirror.rootPictureChanged();
        }
        return false;
    }
};

std::unique_ptr<DesktopMirror> DesktopMirror::attach(std::uint32_t window) {
    if (!available()) return nullptr;
    xcb_connection_t* c = connection();
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c, &xcb_damage_id);
    const xcb_query_extension_reply_t* composite = xcb_get_extension_data(c, &xcb_composite_id);
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!damage || !damage->present || !composite || !composite->present || !fixes || !fixes->present)
        return nullptr;
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    std::free(xcb_composite_query_version_reply(c, xcb_composite_query_version(c, 0, 4), nullptr));
    std::free(xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 2, 0), nullptr));

    // An automatic redirect keeps the window's pixels readable under the wallpaper and leaves the
    // screen's one manual redirect to whatever compositing manager starts, now or later: a manual one
    // of ours would make its redirect of the root's children fail (BadAccess) and end it.
    if (xcb_generic_error_t* e =
            xcb_request_check(c, xcb_composite_redirect_window_checked(c, window, XCB_COMPOSITE_REDIRECT_AUTOMATIC))) {
        std::free(e);
        return nullptr;
    }
    const std::uint32_t id = xcb_generate_id(c);
    xcb_damage_create(c, id, window, XCB_DAMAGE_REPORT_LEVEL_BOUNDING_BOX);
    std::unique_ptr<DesktopMirror> mirror(new DesktopMirror(window, id));
    mirror->events_ = std::make_unique<Events>(*mirror, damage->first_event);
    // A new root picture is told by a property change on the root (Qt's own events kept).
    Reply<xcb_get_window_attributes_reply_t> root(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, rootWindow()), nullptr), &std::free);
    const std::uint32_t rootEvents = (root ? root->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, rootWindow(), XCB_CW_EVENT_MASK, &rootEvents);
    mirror->moved(rootGeometry(window));
    if (mirror->geometry_.isEmpty()) return nullptr;
    return mirror;
}

DesktopMirror::DesktopMirror(std::uint32_t window, std::uint32_t damage)
    : window_(window), damage_(damage), stacking_(window, true) {
    // A click raises the window under some window managers; a restarting one frames it anew.
    connect(&stacking_, &StackingWatch::restacked, this, [this] {
        moved(rootGeometry(window_));
        emit restacked();
    });
    connect(&stacking_, &StackingWatch::windowGone, this, &DesktopMirror::destroyed);
    refresh_.setSingleShot(true);
    connect(&refresh_, &QTimer::timeout, this, &DesktopMirror::refresh);
    connect(&key_, &QFutureWatcher<Keyed>::finished, this, &DesktopMirror::keyDone);
}

DesktopMirror::~DesktopMirror() {
    events_.reset();
    if (gone_ || !available()) return;
    xcb_connection_t* c = connection();
    xcb_damage_destroy(c, damage_);
    xcb_composite_unredirect_window(c, window_, XCB_COMPOSITE_REDIRECT_AUTOMATIC);
    xcb_flush(c);
}

// The damage itself is taken when it is read: the notices only say when.
void DesktopMirror::damaged() {
    if (refresh_.isActive()) return;
    // The notices queued with this one still come first.
    const qint64 since = sinceRefresh_.isValid() ? sinceRefresh_.elapsed() : refreshMs;
    refresh_.start(int(std::max<qint64>(0, refreshMs - since)));
}

// Everything damaged so far, also what was drawn after the last notice: a bounding-box notice
// comes only when the box grows, so drawing inside a box that is being read would be lost. A
// notice of damage an earlier read took leaves nothing to read.
void DesktopMirror::takeDamage() {
    xcb_connection_t* c = connection();
    const xcb_xfixes_region_t parts = xcb_generate_id(c);
    xcb_xfixes_create_region(c, parts, 0, nullptr);
    xcb_damage_subtract(c, damage_, XCB_NONE, parts);
    Reply<xcb_xfixes_fetch_region_reply_t> region(
        xcb_xfixes_fetch_region_reply(c, xcb_xfixes_fetch_region(c, parts), nullptr), &std::free);
    xcb_xfixes_destroy_region(c, parts);
    if (region)
        dirty_ |= QRect(region->extents.x, region->extents.y, region->extents.width, region->extents.height);
}

void DesktopMirror::rootPictureChanged() {
    backdrop_.reset();
    dirty_ = QRect(QPoint(0, 0), geometry_.size());
    damaged();
}

void DesktopMirror::moved(const QRect& geometry) {
    if (geometry.isEmpty() || geometry == geometry_) return;
    const bool resized = geometry.size() != geometry_.size();
    geometry_ = geometry;
    if (resized) {
        ++resizes_;
        backdrop_.reset();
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

// What the window paints under its icons: the root picture where the window shows it, else its
// most common colour. A stale root picture (left by a program that set it before) shows nowhere.
void DesktopMirror::chooseBackdrop() {
    const QRect whole(QPoint(0, 0), geometry_.size());
    const QImage drawn = readImage(window_, whole);
    backdrop_ = Backdrop{showsPicture(drawn, rootBackdrop(whole.translated(geometry_.topLeft()))),
                         mostCommonColour(drawn)};
}

// The root picture is read again for each area rather than kept: it is as large as the screen.
QImage DesktopMirror::backdropOf(const QRect& area) {
    if (!backdrop_) chooseBackdrop();
    if (backdrop_->fromRoot) {
        QImage picture = rootBackdrop(area.translated(geometry_.topLeft()));
        if (!picture.isNull()) return picture;
    }
    QImage plain(area.size(), QImage::Format_RGB32);
    plain.fill(backdrop_->plain);
    return plain;
}

void DesktopMirror::refresh() {
    if (gone_) return;
    // What is damaged meanwhile is read once the key in hand is in place.
    if (keying_) {
        refreshAfterKey_ = true;
        return;
    }
    sinceRefresh_.start();
    takeDamage();
    const QRect whole(QPoint(0, 0), geometry_.size());
    const QRect area = dirty_ & whole;
    dirty_ = QRect();
    if (area.isEmpty()) return;
    // Drawn anew as a whole: maybe over another backdrop.
    if (area == whole) backdrop_.reset();
    const QImage drawn = readImage(window_, area);
    if (drawn.isNull()) return;
    // A window with an alpha channel says itself what is clear (nemo's, seen black without a
    // compositing manager).
    if (drawn.hasAlphaChannel())
        land(drawn.convertToFormat(QImage::Format_RGBA8888_Premultiplied), area);
    else if (!keyedOnce_)
        land(keyAgainstBackdrop(drawn, backdropOf(area), &layerColours_), area);
    else
        keyOnWorker(drawn, backdropOf(area), area);
}

// The key reads only the two pictures it is given: nothing of X or the widgets.
void DesktopMirror::keyOnWorker(const QImage& drawn, const QImage& backdrop, const QRect& area) {
    keying_ = true;
    keyArea_ = area;
    keyResizes_ = resizes_;
    auto promise = std::make_shared<QPromise<Keyed>>();
    key_.setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, drawn, backdrop, colours = layerColours_]() mutable {
        promise->start();
        QImage keyed = keyAgainstBackdrop(drawn, backdrop, &colours);
        promise->addResult(Keyed{std::move(keyed), std::move(colours)});
        promise->finish();
    });
}

void DesktopMirror::keyDone() {
    keying_ = false;
    if (!gone_ && keyResizes_ == resizes_ && key_.future().resultCount() > 0) {
        const Keyed keyed = key_.result();
        layerColours_ = keyed.layerColours;
        land(keyed.picture, keyArea_);
    }
    if (std::exchange(refreshAfterKey_, false)) refresh();
}

void DesktopMirror::land(const QImage& keyed, const QRect& area) {
    keyedOnce_ = true;
    place(keyed, area);
    emit changed();
}

// The keyed area in place of what was kept there, all of it cut to what is not clear.
void DesktopMirror::place(const QImage& keyed, const QRect& area) {
    const QRect added = notClear(keyed).translated(area.topLeft());
    const QRect bounds = (drawnArea_ | added) & QRect(QPoint(0, 0), geometry_.size());
    QImage next(bounds.size(), QImage::Format_RGBA8888_Premultiplied);
    next.fill(Qt::transparent);
    copyPixels(icons_, drawnArea_.topLeft() - bounds.topLeft(), next);
    clearPixels(next, area.translated(-bounds.topLeft()));
    if (!added.isEmpty())
        copyPixels(keyed.copy(added.translated(-area.topLeft())), added.topLeft() - bounds.topLeft(), next);
    const QRect inner = notClear(next);
    icons_ = inner.isEmpty() ? QImage() : inner == next.rect() ? next : next.copy(inner);
    drawnArea_ = inner.isEmpty() ? QRect() : inner.translated(bounds.topLeft());
}

}  // namespace nb::x11
