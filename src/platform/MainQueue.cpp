/*
 * Defers calls to the main thread, either through Qt timers or through a list whose clock is moved
 * by hand. Both queues treat post as a zero delay and drop a call whose context was destroyed
 * first. MainPoster passes no context to its queue and instead tests its own guarded pointer when
 * the call runs.
 */
#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace nb {
namespace {

class QtMainQueue : public MainQueue {
public:
    void post(QObject* context, std::function<void()> fn) override { after(0, context, std::move(fn)); }

    void after(double seconds, QObject* context, std::function<void()> fn) override {
        // Negative, NaN and infinite delays become 0. The cap keeps the milliseconds within int:
        // 0.25 gives 250, 3000000 gives 2000000000.
        int ms = std::isfinite(seconds) && seconds > 0 ? int(std::min(seconds * 1000.0, 2.0e9)) : 0;
        // A context-bound single shot is dropped by Qt when the context goes first.
        QTimer::singleShot(ms, context ? context : QCoreApplication::instance(), std::move(fn));
    }
};

}  // namespace

std::unique_ptr<QCoreApplication> ensureApplication() {
    if (QCoreApplication::instance()) return nullptr;
    // Static because the application object refers to argc and argv for as long as it lives.
    static int argc = 1;
    static char name[] = "nimbrelune";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

MainQueue& MainQueue::shared() {
    static QtMainQueue queue;
    return queue;
}

void MainPoster::post(std::function<void()> fn) const {
    // The context is looked at only on the main thread, where it can be destroyed.
    queue_->post(nullptr, [context = context_, hadContext = hadContext_, fn = std::move(fn)] {
        // A null pointer alone cannot tell a destroyed context from one never given, so hadContext
        // decides.
        if (!hadContext || !context.isNull()) fn();
    });
}

void VirtualMainQueue::post(QObject* context, std::function<void()> fn) { after(0, context, std::move(fn)); }

void VirtualMainQueue::after(double seconds, QObject* context, std::function<void()> fn) {
    double delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0;
    std::lock_guard lock(mutex_);
    items_.push_back({now_ + delay, order_++, context, context != nullptr, std::move(fn)});
}

double VirtualMainQueue::now() const {
    std::lock_guard lock(mutex_);
    return now_;
}

std::size_t VirtualMainQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

bool VirtualMainQueue::runNextDue(double until) {
    Item item;
    {
        std::lock_guard lock(mutex_);
        // Equal due times run in posting order, by the counter.
        auto next = std::min_element(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == items_.end() || next->due > until) return false;
        item = std::move(*next);
        items_.erase(next);
        now_ = std::max(now_, item.due);
    }
    // Run unlocked: the work may post more.
    if (!item.hadContext || !item.context.isNull()) item.fn();
    return true;
}

void VirtualMainQueue::runPending() {
    while (runNextDue(now())) {
    }
}

void VirtualMainQueue::advance(double seconds) {
    // The target is fixed before anything runs: from 0, advance(2) runs work due at 1 and what
    // that posts for 1.5, then leaves the clock at 2.
    const double until = now() + std::max(0.0, seconds);
    while (runNextDue(until)) {
    }
    std::lock_guard lock(mutex_);
    now_ = until;
}

}  // namespace nb
