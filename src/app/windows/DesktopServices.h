#pragma once
// The real desktop behind the controller's services: Qt timers, screen changes, the session's
// screen saver on D-Bus, and reminders through the desktop's notification service (libnotify).

#include "app/controller/ShellServices.h"

#include <QObject>

#include <map>

typedef struct _NotifyNotification NotifyNotification;

namespace nb {

class MainQueue;

class QtRepeatingTimers : public RepeatingTimers {
public:
    void every(double seconds, QObject* context, std::function<void()> tick) override;
};

// Watches the screen saver of the session (org.freedesktop.ScreenSaver and, where present,
// org.gnome.ScreenSaver): while it is active (the screens blank or the session is locked) the
// screens count as asleep.
class ScreenSaverWatch : public QObject {
    Q_OBJECT
public:
    explicit ScreenSaverWatch(QObject* parent = nullptr);
    // False when there is no session bus to listen on.
    bool listening() const { return listening_; }

signals:
    void slept();
    void woke();

private slots:
    void activeChanged(bool active);

private:
    bool listening_ = false;
    bool active_ = false;
};

class DesktopEvents : public SystemEvents {
public:
    DesktopEvents();
    void onScreensChanged(QObject* context, std::function<void()> handler) override;
    void onScreensSleep(QObject* context, std::function<void()> handler) override;
    void onScreensWake(QObject* context, std::function<void()> handler) override;

private:
    ScreenSaverWatch screenSaver_;
};

// Text as the notification protocol's markup shows it as written: "&", "<", ">" and both quotes
// escaped (servers read summary and body as markup). UTF-8.
QByteArray notificationMarkup(const QString& text);

class DesktopReminderNotifier : public ReminderNotifier {
public:
    explicit DesktopReminderNotifier(MainQueue& queue) : queue_(queue) {}
    ~DesktopReminderNotifier() override;
    // Connects to the notification service; the answer is whether that worked.
    void requestPermission(std::function<void(bool granted)> answer) override;
    // Shows the notice; a notice with the identifier of a shown one replaces it.
    void post(const ReminderNotice& notice) override;

private:
    MainQueue& queue_;
    std::map<QString, NotifyNotification*> shown_;
};

}  // namespace nb
