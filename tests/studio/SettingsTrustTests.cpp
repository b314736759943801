// The trust answer of a desktop-icon source, read off the main thread.
#include "studio/SettingsTrust.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// A desktop whose reads are counted.
class CountingDesktop : public nb::DesktopIconSource {
public:
    explicit CountingDesktop(bool trusted, std::atomic<int>& reads) : trusted_(trusted), reads_(reads) {}
    nb::DesktopIconReading read() override {
        ++reads_;
        return {trusted_, QStringLiteral("caja"), {}};
    }

private:
    bool trusted_;
    std::atomic<int>& reads_;
};

template <class Done>
void turnLoopUntil(Done done) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(DesktopIconTrust, AnswersOnTheMainThreadAndSharesAReadUnderWay) {
    std::atomic<int> reads = 0;
    nb::DesktopIconTrust trust(std::make_unique<CountingDesktop>(true, reads));
    QObject first, second;
    std::vector<bool> answers;
    trust.check(&first, [&](bool t) { answers.push_back(t); });
    trust.check(&second, [&](bool t) { answers.push_back(t); });
    turnLoopUntil([&] { return answers.size() == 2; });
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(reads, 1);
}

TEST(DesktopIconTrust, DropsTheAnswerOfAGoneContext) {
    std::atomic<int> reads = 0;
    nb::DesktopIconTrust trust(std::make_unique<CountingDesktop>(false, reads));
    int called = 0;
    std::optional<bool> kept;
    {
        QObject gone;
        trust.check(&gone, [&](bool) { ++called; });
    }
    QObject alive;
    trust.check(&alive, [&](bool t) { kept = t; });
    turnLoopUntil([&] { return kept.has_value(); });
    EXPECT_EQ(kept, std::optional<bool>(false));
    EXPECT_EQ(called, 0);
}

}  // namespace
