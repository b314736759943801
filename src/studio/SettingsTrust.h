#pragma once
// Whether this process may read the desktop icons, asked without blocking the screen that asks.
//
// On Linux the answer is the desktop-icon source's own: the desktop's file manager was found and
// can be read (for a file manager read through the accessibility tree, the accessibility bus is up
// and the file manager is registered on it). There is no permission dialog to open: asking for
// access turns the accessibility bus on through its standard switch (org.a11y.Status IsEnabled).

#include "platform/MainQueue.h"
#include "scenes/DesktopIconSource.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QThreadPool;

namespace nb {

class AccessibilityTrust {
public:
    virtual ~AccessibilityTrust() = default;
    // Asks afresh; `answer` runs later on the main thread, and not at all once `context` is gone.
    virtual void check(QObject* context, std::function<void(bool trusted)> answer) = 0;
    // Asks the system to let the process read the desktop icons; the outcome is learnt by check().
    virtual void requestAccess() = 0;
};

// The answer of a desktop-icon source, read on a worker thread; checks asked while a read runs
// share its answer.
class DesktopIconTrust : public QObject, public AccessibilityTrust {
public:
    DesktopIconTrust(std::unique_ptr<DesktopIconSource> source, MainQueue& queue, QObject* parent = nullptr);
    ~DesktopIconTrust() override;  // waits for a read under way (at most about a second)

    void check(QObject* context, std::function<void(bool trusted)> answer) override;
    // Turns the accessibility bus on and logs what it did: file managers that watch the switch
    // register at once; one started without the bus may need a restart.
    void requestAccess() override;

private:
    struct Waiter {
        QPointer<QObject> context;
        std::function<void(bool)> answer;
    };
    void answerAll(bool trusted);

    std::shared_ptr<DesktopIconSource> source_;  // shared with the read under way
    MainQueue& queue_;
    std::unique_ptr<QThreadPool> pool_;
    std::vector<Waiter> waiting_;
};

}  // namespace nb
