/*
 * Checks the delivery rules of the notification hub, partly while compiling through static_assert
 * and partly at run time, then the timing rules of the main queues. The hub tests and the virtual
 * queue test build their own object, so no observer or pending call carries over; the last test
 * uses the shared queue and has to spin a real event loop. Handlers capture locals by reference
 * and record what ran, which the test then compares. The QObject given as context bounds the life
 * of a callback.
 */
#include "platform/MainQueue.h"
#include "platform/Notifications.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using nb::Notice;
using nb::NotificationHub;
using nb::VirtualMainQueue;

namespace {

const Notice<QString> a{QStringLiteral("a")};
const Notice<void> b{QStringLiteral("b")};
const Notice<void> n{QStringLiteral("n")};

// Whether a notice takes this payload, and this handler, when the program is built.
template <typename N, typename Payload>
concept Postable = requires(NotificationHub& hub, const N& notice, const Payload& payload) {
    // Only checked for being well formed, never run: a payload that does not fit makes the concept
    // false instead of stopping the build, so the negated asserts below can work.
    hub.post(notice, payload);
};
template <typename N, typename Handler>
concept Observable = requires(NotificationHub& hub, const N& notice, Handler handler) {
    hub.observe(notice, nullptr, handler);
};

// A scene is a number: text is refused by the compiler, not sorted out when it arrives.
using FocusScene = decltype(nb::notify::focusScene);
static_assert(Postable<FocusScene, int>);
static_assert(!Postable<FocusScene, QString>);
static_assert(!Observable<FocusScene, void (*)(const QString&)>);
static_assert(!Postable<decltype(b), int>, "a notice without a payload takes none");

}  // namespace

TEST(NotificationHub, DeliversByNameInOrderWithThePayload) {
    NotificationHub hub;
    QObject ctx;
    std::vector<QString> got;
    hub.observe(a, &ctx, [&](const QString& v) { got.push_back("a1:" + v); });
    hub.observe(b, &ctx, [&] { got.push_back("b"); });
    hub.observe(a, &ctx, [&](const QString&) { got.push_back("a2"); });
    hub.post(a, QStringLiteral("x"));
    EXPECT_EQ(got, (std::vector<QString>{"a1:x", "a2"}));
}

TEST(NotificationHub, ATypedNoticeDeliversItsPayloadAsPosted) {
    NotificationHub hub;
    QObject ctx;
    const Notice<int> scene{QStringLiteral("scene")};
    const Notice<std::shared_ptr<std::vector<float>>> samples{QStringLiteral("samples")};
    std::vector<int> scenes;
    std::shared_ptr<std::vector<float>> heard;
    hub.observe(scene, &ctx, [&](int s) { scenes.push_back(s); });
    hub.observe(samples, &ctx, [&](const std::shared_ptr<std::vector<float>>& s) { heard = s; });
    const auto posted = std::make_shared<std::vector<float>>(3, 0.5f);
    hub.post(scene, 115);
    hub.post(scene, 0);
    hub.post(samples, posted);
    EXPECT_EQ(scenes, (std::vector<int>{115, 0}));
    EXPECT_EQ(heard, posted) << "the very object posted, not a copy";
}

TEST(NotificationHub, ObserversMayComeAndGoDuringAPost) {
    NotificationHub hub;
    QObject ctx;
    auto doomed = std::make_unique<QObject>();
    int first = 0, second = 0, added = 0;
    // Declared before the first handler, which captures it by reference; the real token is
    // assigned when the second observer registers, still ahead of the post.
    NotificationHub::Token secondToken = 0;
    hub.observe(n, &ctx, [&] {
        ++first;
        hub.remove(secondToken);
        hub.observe(n, &ctx, [&] { ++added; });
    });
    secondToken = hub.observe(n, &ctx, [&] { ++second; });
    hub.observe(n, &ctx, [&] { doomed.reset(); });
    hub.observe(n, doomed.get(), [&] { FAIL() << "context destroyed during the post"; });
    hub.post(n);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(added, 0);  // added during the post: called from the next post on
    // The first handler runs again, so removing the same token twice must be harmless. It also
    // adds another observer, which waits its turn: added becomes 1, not 2.
    hub.post(n);
    EXPECT_EQ(added, 1);
}

TEST(NotificationHub, ObserverGoesWithItsContext) {
    NotificationHub hub;
    int calls = 0;
    {
        QObject ctx;
        hub.observe(n, &ctx, [&] { ++calls; });
        hub.post(n);
    }
    hub.post(n);
    EXPECT_EQ(calls, 1);
}

TEST(VirtualMainQueue, RunsInTimeOrderAndHonoursContexts) {
    VirtualMainQueue q;
    std::vector<int> order;
    QObject keep;
    auto gone = std::make_unique<QObject>();
    q.after(2.0, &keep, [&] { order.push_back(2); });
    // The nested post falls due at 1.0, while the clock is being advanced to 1.9, so 11 runs
    // within that same advance and before 2.
    q.after(1.0, &keep, [&] { order.push_back(1); q.post(&keep, [&] { order.push_back(11); }); });
    q.after(1.5, gone.get(), [&] { order.push_back(99); });
    q.post(nullptr, [&] { order.push_back(0); });
    // Destroyed before its time of 1.5 is reached, so 99 never shows up.
    gone.reset();
    q.runPending();
    EXPECT_EQ(order, (std::vector<int>{0}));
    q.advance(1.9);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 11}));
    EXPECT_DOUBLE_EQ(q.now(), 1.9);
    q.advance(0.1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 11, 2}));
    EXPECT_EQ(q.pendingCount(), 0u);
}

TEST(MainQueue, SharedQueueDropsCallsOfDestroyedContexts) {
    int ran = 0;
    auto ctx = std::make_unique<QObject>();
    QObject keep;
    nb::MainQueue::shared().post(ctx.get(), [&] { ++ran; });
    // Adding 10 rather than 1 tells the calls apart: 11 would mean the dropped one ran too.
    nb::MainQueue::shared().after(0.01, &keep, [&] { ran += 10; });
    ctx.reset();
    QEventLoop loop;
    // Quits after 50 ms, leaving room for the call due after 10 ms.
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(ran, 10);
}
