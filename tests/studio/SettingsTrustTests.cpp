// The trust answer of a desktop-icon source, read off the main thread.
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "studio/SettingsTrust.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A desktop whose reads are counted.
class CountingDesktop : public nb::DesktopIconSource {
public:
    // The counter belongs to the test and is declared before the trust object that owns this
    // desktop, so the reference stays valid. It is atomic because reads happen off the main thread
    // while the test looks at the count from it.
    explicit CountingDesktop(bool trusted, std::atomic<int>& reads) : trusted_(trusted), reads_(reads) {}
    nb::DesktopIconReading read() override {
        ++reads_;
        return {trusted_, QStringLiteral("caja"), {}};
    }

private:
    bool trusted_;
    std::atomic<int>& reads_;
};

// Answers come back through the main thread's event loop, so a plain wait would keep them from
// arriving. The five-second limit ends the loop when nothing comes, and the checks after it then
// fail instead of the test hanging.
template <class Done>
void turnLoopUntil(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(DesktopIconTrust, AnswersOnTheMainThreadAndSharesAReadUnderWay) {
    std::atomic<int> reads = 0;
    nb::DesktopIconTrust trust(std::make_unique<CountingDesktop>(true, reads), nb::MainQueue::shared());
    QObject first, second;
    std::vector<bool> answers;
    trust.check(&first, [&](bool t) { answers.push_back(t); });
    // Asked before the loop has turned, so the first answer cannot have been delivered yet. Both
    // callers are answered from one read.
    trust.check(&second, [&](bool t) { answers.push_back(t); });
    turnLoopUntil([&] { return answers.size() == 2; });
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(reads, 1);
}

TEST(DesktopIconTrust, DropsTheAnswerOfAGoneContext) {
    std::atomic<int> reads = 0;
    nb::DesktopIconTrust trust(std::make_unique<CountingDesktop>(false, reads), nb::MainQueue::shared());
    int called = 0;
    std::optional<bool> kept;
    {
        // The context dies at the end of this block, before the loop turns, so its answer is still
        // on the way when it goes.
        QObject gone;
        trust.check(&gone, [&](bool) { ++called; });
    }
    QObject alive;
    // A dropped answer gives no sign to wait for, so a second check with a living context marks
    // the point at which to look.
    trust.check(&alive, [&](bool t) { kept = t; });
    turnLoopUntil([&] { return kept.has_value(); });
    EXPECT_EQ(kept, std::optional<bool>(false));
    EXPECT_EQ(called, 0);
}

// Runs on a private session bus (see CMakeLists.txt): nothing of the user's session is changed.
TEST(DesktopIconTrust, AskingForAccessTurnsTheAccessibilityBusOnAndLogsIt) {
    if (qEnvironmentVariable("NB_PRIVATE_SESSION_BUS") != QLatin1String("1"))
        GTEST_SKIP() << "needs a private session bus";
    QStringList lines;
    nb::setLogSink([&](const QString& line) { lines << line; });
    std::atomic<int> reads = 0;
    nb::DesktopIconTrust trust(std::make_unique<CountingDesktop>(false, reads), nb::MainQueue::shared());
    trust.requestAccess();
    turnLoopUntil([&] { return !lines.isEmpty(); });
    // The sink holds a reference to a local list, so it is removed before the assertion below can
    // leave the test early.
    nb::setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Accessibility: turned the accessibility bus on"))) << lines[0].toStdString();

    // Reads the property back over the bus, so the test rests on the real setting and not only on
    // the log line.
    QDBusInterface status(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                          QStringLiteral("org.freedesktop.DBus.Properties"), QDBusConnection::sessionBus());
    QDBusReply<QVariant> enabled = status.call(QStringLiteral("Get"), QStringLiteral("org.a11y.Status"),
                                               QStringLiteral("IsEnabled"));
    ASSERT_TRUE(enabled.isValid()) << enabled.error().message().toStdString();
    EXPECT_TRUE(enabled.value().toBool());
    EXPECT_EQ(reads, 0) << "asking reads nothing";
}

}  // namespace
