#include "platform/MainQueue.h"
#include "platform/Notifications.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using nb::NotificationHub;
using nb::VirtualMainQueue;

TEST(NotificationHub, DeliversByNameInOrderWithObject) {
    NotificationHub hub;
    QObject ctx;
    std::vector<QString> got;
    hub.observe("a", &ctx, [&](const QVariant& v) { got.push_back("a1:" + v.toString()); });
    hub.observe("b", &ctx, [&](const QVariant&) { got.push_back("b"); });
    hub.observe("a", &ctx, [&](const QVariant&) { got.push_back("a2"); });
    hub.post("a", QStringLiteral("x"));
    EXPECT_EQ(got, (std::vector<QString>{"a1:x", "a2"}));
}

TEST(NotificationHub, ObserversMayComeAndGoDuringAPost) {
    NotificationHub hub;
    QObject ctx;
    auto doomed = std::make_unique<QObject>();
    int first = 0, second = 0, added = 0;
    NotificationHub::Token secondToken = 0;
    hub.observe("n", &ctx, [&](const QVariant&) {
        ++first;
        hub.remove(secondToken);
        hub.observe("n", &ctx, [&](const QVariant&) { ++added; });
    });
    secondToken = hub.observe("n", &ctx, [&](const QVariant&) { ++second; });
    hub.observe("n", &ctx, [&](const QVariant&) { doomed.reset(); });
    hub.observe("n", doomed.get(), [&](const QVariant&) { FAIL() << "context destroyed during the post"; });
    hub.post("n");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(added, 0);  // added during the post: called from the next post on
    hub.post("n");
    EXPECT_EQ(added, 1);
}

TEST(NotificationHub, ObserverGoesWithItsContext) {
    NotificationHub hub;
    int calls = 0;
    {
        QObject ctx;
        hub.observe("n", &ctx, [&](const QVariant&) { ++calls; });
        hub.post("n");
    }
    hub.post("n");
    EXPECT_EQ(calls, 1);
}

TEST(VirtualMainQueue, RunsInTimeOrderAndHonoursContexts) {
    VirtualMainQueue q;
    std::vector<int> order;
    QObject keep;
    auto gone = std::make_unique<QObject>();
    q.after(2.0, &keep, [&] { order.push_back(2); });
    q.after(1.0, &keep, [&] { order.push_back(1); q.post(&keep, [&] { order.push_back(11); }); });
    q.after(1.5, gone.get(), [&] { order.push_back(99); });
    q.post(nullptr, [&] { order.push_back(0); });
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
    nb::MainQueue::shared().after(0.01, &keep, [&] { ran += 10; });
    ctx.reset();
    QEventLoop loop;
    QTimer::singleShot(50, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(ran, 10);
}
