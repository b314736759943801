/*
 * Connects the program to desktop facilities: repeating Qt timers, screen saver signals from the
 * session bus, screen changes, and reminder popups through libnotify. Bus signals pass through
 * ScreenSaverWatch, which drops repeats and emits slept or woke to the handlers registered in
 * DesktopEvents. Reminders need requestPermission first, since it initialises libnotify and post
 * does nothing until that has succeeded.
 */
#include "app/windows/DesktopServices.h"

#include "app/windows/StatusMenu.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/Screens.h"

#include <QDBusConnection>
#include <QImage>
#include <QTimer>

// glib names a member "signals", which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libnotify/notify.h>
#pragma pop_macro("signals")

#include <cmath>

namespace nb {

// The context must not be null: it owns the timer and bounds the life of the connection. The first
// tick comes after one full interval. Rounding keeps the nearest millisecond, so 0.0166 s becomes
// 17 ms where truncation would give 16.
void QtRepeatingTimers::every(double seconds, QObject* context, std::function<void()> tick) {
    auto* timer = new QTimer(context);  // goes with its context
    timer->setInterval(int(std::lround(seconds * 1000)));
    QObject::connect(timer, &QTimer::timeout, context, std::move(tick));
    timer->start();
}

// ---- Screen saver -------------------------------------------------------------------------------------

ScreenSaverWatch::ScreenSaverWatch(QObject* parent) : QObject(parent) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus no subscription is made, and neither slept nor woke is ever emitted.
    if (!bus.isConnected()) return;
    // Any sender and path: the service may answer under its own unique name.
    const bool freedesktop = bus.connect(QString(), QString(), QStringLiteral("org.freedesktop.ScreenSaver"),
                                         QStringLiteral("ActiveChanged"), this, SLOT(activeChanged(bool)));
    const bool gnome = bus.connect(QString(), QString(), QStringLiteral("org.gnome.ScreenSaver"),
                                   QStringLiteral("ActiveChanged"), this, SLOT(activeChanged(bool)));
    // One successful subscription is enough to count as listening, as a desktop may offer just one
    // of the two interfaces.
    listening_ = freedesktop || gnome;
}

void ScreenSaverWatch::activeChanged(bool active) {
    if (active == active_) return;  // both services may announce the same change
    active_ = active;
    if (active) emit slept();
    else emit woke();
}

DesktopEvents::DesktopEvents() = default;

void DesktopEvents::onScreensChanged(QObject* context, std::function<void()> handler) {
    // Passing the context ties the handler to it: Qt drops the connection when the context is
    // destroyed, so captured pointers to it are not used afterwards.
    QObject::connect(&Screens::shared(), &Screens::changed, context, std::move(handler));
}

void DesktopEvents::onScreensSleep(QObject* context, std::function<void()> handler) {
    QObject::connect(&screenSaver_, &ScreenSaverWatch::slept, context, std::move(handler));
}

void DesktopEvents::onScreensWake(QObject* context, std::function<void()> handler) {
    QObject::connect(&screenSaver_, &ScreenSaverWatch::woke, context, std::move(handler));
}

// ---- Reminders ----------------------------------------------------------------------------------------

namespace {

// The program's icon as the "image-data" hint of the notification protocol: width, height, row
// stride, alpha, bits per sample, channels and the RGBA bytes.
GVariant* programIconImageData() {
    // RGBA8888 fixes the byte order in memory on every machine, as the hint requires. A 64 by 64
    // image has a stride of 256 and 16384 bytes.
    const QImage image = programIcon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_RGBA8888);
    // The array copies the pixels, so the result stays valid after the local image is gone.
    GVariant* bytes = g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, image.constBits(), size_t(image.sizeInBytes()), 1);
    return g_variant_new("(iiibii@ay)", image.width(), image.height(), int(image.bytesPerLine()), TRUE, 8, 4, bytes);
}

}  // namespace

QByteArray notificationMarkup(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    gchar* escaped = g_markup_escape_text(utf8.constData(), utf8.size());
    // The QByteArray takes its own copy, which is why the glib buffer can be freed right after.
    QByteArray out(escaped);
    g_free(escaped);
    return out;
}

DesktopReminderNotifier::~DesktopReminderNotifier() {
    // Each map entry holds the one reference that notify_notification_new returned.
    for (auto& [id, n] : shown_) g_object_unref(G_OBJECT(n));
}

void DesktopReminderNotifier::requestPermission(std::function<void(bool)> answer) {
    const bool ready = notify_is_initted() || notify_init("Nimbrelune");
    // The answer goes through the queue even when libnotify was already initialised, so the caller
    // is not re-entered from within this call.
    queue_.post(nullptr, [answer = std::move(answer), ready] { answer(ready); });
}

void DesktopReminderNotifier::post(const ReminderNotice& notice) {
    if (!notify_is_initted()) return;
    // Both are shown with the service's markup: the note's text must read as plain text.
    const QByteArray title = notificationMarkup(notice.title);
    const QByteArray body = notificationMarkup(notice.body);
    // A reference into the map: a new identifier inserts a null pointer, and the assignment below
    // stores the notification there. A second notice with the same identifier therefore updates
    // the existing popup instead of adding another.
    NotifyNotification*& n = shown_[notice.identifier];
    if (n) notify_notification_update(n, title.constData(), body.constData(), nullptr);
    else n = notify_notification_new(title.constData(), body.constData(), nullptr);
    // The hint call takes over the floating variant, so nothing is released here. Hints are set
    // again on each post, before the notification is shown.
    notify_notification_set_hint(n, "image-data", programIconImageData());
    notify_notification_set_hint(n, "sound-name", g_variant_new_string("message-new-instant"));
    // Must start as null for glib to fill it in. After a failure the notification stays in the
    // map, so the next post with that identifier updates and shows the same object.
    GError* error = nullptr;
    if (!notify_notification_show(n, &error)) {
        logLine(QStringLiteral("Nimbrelune: reminder notification failed: ") +
                QString::fromUtf8(error ? error->message : "unknown error"));
        if (error) g_error_free(error);
    }
}

}  // namespace nb
