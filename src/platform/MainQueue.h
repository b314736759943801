#pragma once
// Work deferred to the main thread: now (next loop turn) or after a delay.
// The context object cancels the call when it is destroyed first.

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class QCoreApplication;

namespace nb {

class MainQueue {
public:
    virtual ~MainQueue() = default;
    virtual void post(QObject* context, std::function<void()> fn) = 0;
    virtual void after(double seconds, QObject* context, std::function<void()> fn) = 0;

    // The Qt event loop of the process.
    static MainQueue& shared();
};

// An application object for a process that has none yet (a command-line mode), so that work posted to
// the main queue can run while a loop turns; nothing when one exists.
std::unique_ptr<QCoreApplication> ensureApplication();

// Posts to a main queue from any thread on behalf of a caller on the main thread. Made where the work
// starts (on the main thread), it watches the caller's context object; a call posted after the context
// is gone, or that runs after it went, is dropped. Without a context every call runs.
class MainPoster {
public:
    MainPoster(QObject* context, MainQueue& queue)
        : context_(context), hadContext_(context != nullptr), queue_(&queue) {}
    void post(std::function<void()> fn) const;

private:
    QPointer<QObject> context_;
    bool hadContext_;
    MainQueue* queue_;
};

// A queue with its own virtual time, for tests: nothing runs until advance() or runPending().
class VirtualMainQueue : public MainQueue {
public:
    void post(QObject* context, std::function<void()> fn) override;
    void after(double seconds, QObject* context, std::function<void()> fn) override;

    // Runs everything due at the current time, including work it posts.
    void runPending();
    // Moves time forward, running due calls in time order.
    void advance(double seconds);
    double now() const;
    std::size_t pendingCount() const;

private:
    struct Item {
        double due;
        std::uint64_t order;
        QPointer<QObject> context;
        bool hadContext;
        std::function<void()> fn;
    };
    bool runNextDue(double until);
    // Work may be posted from any thread, as to the real queue; it runs where runPending() is called.
    mutable std::mutex mutex_;
    std::vector<Item> items_;
    double now_ = 0;
    std::uint64_t order_ = 0;
};

}  // namespace nb
