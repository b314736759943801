/*
 * Answers trust checks by reading the desktop-icon source on a single worker thread and handing
 * the result back through the main queue. Checks collect in a waiting list; the first starts a
 * read and the rest share its result. Requesting access is separate: it sends one asynchronous
 * D-Bus call and only logs the outcome.
 */
#include "studio/SettingsTrust.h"

#include "platform/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QThreadPool>

namespace nb {

DesktopIconTrust::DesktopIconTrust(std::unique_ptr<DesktopIconSource> source, MainQueue& queue, QObject* parent)
    : QObject(parent), source_(std::move(source)), queue_(queue), pool_(std::make_unique<QThreadPool>()) {
    pool_->setMaxThreadCount(1);
}

DesktopIconTrust::~DesktopIconTrust() { pool_->waitForDone(); }

void DesktopIconTrust::check(QObject* context, std::function<void(bool)> answer) {
    waiting_.push_back({context, std::move(answer)});
    // Three checks during one read make the list 1, 2 and 3 long, and only the first starts a
    // read. The list has no lock, so check must run on the thread that runs answerAll.
    if (waiting_.size() > 1) return;  // a read is under way: its answer serves this check too
    pool_->start([source = source_, main = MainPoster(this, queue_), this] {
        const bool trusted = source->read().trusted;
        main.post([this, trusted] { answerAll(trusted); });
    });
}

void DesktopIconTrust::answerAll(bool trusted) {
    // An answer may ask again: those checks start a read of their own.
    std::vector<Waiter> waiters = std::move(waiting_);
    // A moved-from vector has no guaranteed content, and check relies on an empty list to start
    // the next read.
    waiting_.clear();
    for (Waiter& waiter : waiters)
        if (waiter.context) waiter.answer(trusted);
}

void DesktopIconTrust::requestAccess() {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        logLine(QStringLiteral("Accessibility: no session bus, so the accessibility bus cannot be turned on"));
        return;
    }
    QDBusMessage set = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Set"));
    // Properties.Set takes its value as a D-Bus variant, so the bool is wrapped; sent bare it
    // would not match the method's signature.
    set << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled") << QVariant::fromValue(QDBusVariant(true));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(set), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        if (call->isError())
            logLine(QStringLiteral("Accessibility: the accessibility bus could not be turned on (%1); "
                                   "turn on assistive technologies in the desktop's accessibility settings")
                        .arg(call->error().message()));
        else
            logLine(QStringLiteral("Accessibility: turned the accessibility bus on; a desktop file manager "
                                   "started before it may need a restart before its icons can be read"));
    });
}

}  // namespace nb
