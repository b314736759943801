// The speech banner: its queue, gap and question rules on a virtual queue (its card window is
// tested with the realm views).

#include "realm/ZizadoruvBannerQueue.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

// Drives BannerQueue without a window or real time: the virtual main queue moves only when a test
// runs or advances it, and FakePresenter records the cards it accepts and counts the removals. A
// test posts a line with say, which also runs the pending work, answers with press, and then
// advances the clock through the gap and hide delays. A line refused for want of a screen leaves
// no trace in the recorded cards.
class FakePresenter : public BannerPresenter {
public:
    bool hasScreen = true;
    std::vector<BannerLine> presented;  // the cards put on screen, in order
    int removed = 0;
    bool presentCard(const BannerLine& line) override {
        if (!hasScreen) return false;
        presented.push_back(line);
        return true;
    }
    void removeCard() override { ++removed; }
    QStringList texts() const {
        QStringList out;
        for (const BannerLine& l : presented) out << l.text;
        return out;
    }
};

class BannerQueueTest : public ::testing::Test {
protected:
    VirtualMainQueue main;
    FakePresenter cards;
    BannerQueue banner{main, cards};
    int pressed = 0;

    BannerLine plain(const QString& text) { return BannerLine{text, {}, zizadoruvSpeaker}; }
    BannerLine question(const QString& text) {
        // The action is what makes this a question to the queue.
        return BannerLine{text, {{QStringLiteral("Yes"), [this] { ++pressed; }}}, zizadoruvSpeaker};
    }
    void say(BannerLine line) {
        banner.show(std::move(line));
        main.runPending();
    }
    // Calls the action as it was presented, not as it was passed to show: the presented one also
    // ends the card.
    void press(std::size_t card) { cards.presented.at(card).actions.at(0).fn(); }
};

TEST_F(BannerQueueTest, ShowWaitsForTheMainQueue) {
    banner.show(plain(QStringLiteral("a")));
    EXPECT_TRUE(cards.presented.empty()) << "the caller's current work ends first";
    main.runPending();
    EXPECT_EQ(cards.texts(), QStringList{QStringLiteral("a")});
}

TEST_F(BannerQueueTest, APlainLineReplacesThePlainLineOnScreen) {
    say(plain(QStringLiteral("a")));
    say(plain(QStringLiteral("b")));
    EXPECT_EQ(cards.texts(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(cards.removed, 1) << "the old card fades while the new one comes up";
    EXPECT_TRUE(banner.waiting().empty());
}

TEST_F(BannerQueueTest, LinesWaitBehindAQuestionInOrder) {
    say(question(QStringLiteral("q")));
    say(plain(QStringLiteral("a")));
    say(plain(QStringLiteral("b")));
    ASSERT_EQ(banner.waiting().size(), 2u);

    press(0);
    EXPECT_EQ(pressed, 1) << "the button's own work runs first";
    EXPECT_EQ(cards.removed, 1);
    main.advance(0.7);
    EXPECT_EQ(cards.presented.size(), 1u);
    main.advance(0.2);
    EXPECT_EQ(cards.texts(), (QStringList{QStringLiteral("q"), QStringLiteral("a")})) << "0.8 s after the question left";

    // "a" stays its own time, then "b" follows after the gap.
    main.advance(9);
    // Counted from the press, "a" came up at 0.8 s and left at 9.8 s. The clock now reads 9.9 s,
    // inside the gap, and "b" is due at 10.6 s.
    EXPECT_EQ(cards.presented.size(), 2u);
    main.advance(0.8);
    EXPECT_EQ(cards.texts(), (QStringList{QStringLiteral("q"), QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_TRUE(banner.waiting().empty());
}

TEST_F(BannerQueueTest, AnUnansweredQuestionClosesAfterAMinute) {
    say(question(QStringLiteral("q")));
    say(plain(QStringLiteral("a")));
    // The question closes at 60 s: 59.5 s is still before that, 60.1 s is after it, and 60.9 s is
    // past the gap too. Closing does not run the button's work.
    main.advance(59.5);
    EXPECT_TRUE(banner.questionShown());
    main.advance(0.6);
    EXPECT_FALSE(banner.cardShown());
    main.advance(0.8);
    EXPECT_EQ(cards.texts(), (QStringList{QStringLiteral("q"), QStringLiteral("a")}));
    EXPECT_EQ(pressed, 0);
}

TEST_F(BannerQueueTest, APlainLineInTheGapShowsAndIsReplacedByTheLineInFlight) {
    say(question(QStringLiteral("q")));
    say(plain(QStringLiteral("a")));
    press(0);
    main.advance(0.3);
    // No card is up 0.3 s into the gap, so a plain line shows at once. "a" is still due at 0.8 s
    // and then replaces it, as plain lines do.
    say(plain(QStringLiteral("gap")));
    EXPECT_EQ(cards.texts().back(), QStringLiteral("gap"));
    main.advance(0.6);
    EXPECT_EQ(cards.texts(), (QStringList{QStringLiteral("q"), QStringLiteral("gap"), QStringLiteral("a")}));
}

TEST_F(BannerQueueTest, AQuestionInTheGapComesAfterTheLineInFlight) {
    say(question(QStringLiteral("q1")));
    say(plain(QStringLiteral("a")));
    press(0);
    main.advance(0.3);
    say(question(QStringLiteral("q2")));
    EXPECT_EQ(cards.presented.size(), 1u) << "not shown only to be replaced";
    main.advance(0.6);
    EXPECT_EQ(cards.texts().back(), QStringLiteral("a"));
    // "a" came up 0.8 s after the press, so "q2" is due at 0.8 + 9 + 0.8 = 10.6 s; this takes the
    // clock to 10.7 s.
    main.advance(9 + 0.8);
    EXPECT_EQ(cards.texts().back(), QStringLiteral("q2")) << "never dropped";
    EXPECT_TRUE(banner.questionShown());
}

TEST_F(BannerQueueTest, OnlyTheCardOnScreenIsEndedByItsButton) {
    say(question(QStringLiteral("q")));
    // The copy stays callable after its card has gone. Its own work still runs, so pressed becomes
    // 1, but it must not end whichever card is up by then.
    const BannerAction stale = cards.presented[0].actions[0];
    main.advance(60);  // closed unanswered
    say(question(QStringLiteral("next")));
    stale.fn();  // a click on the fading card
    EXPECT_TRUE(banner.questionShown()) << "the new question stays";
    EXPECT_EQ(pressed, 1);
}

TEST_F(BannerQueueTest, WithoutAScreenTheLineIsLostAndTheQueueGoesOn) {
    say(question(QStringLiteral("q")));
    say(plain(QStringLiteral("a")));
    say(plain(QStringLiteral("b")));
    cards.hasScreen = false;
    press(0);
    main.advance(0.8);  // "a" finds no screen
    EXPECT_EQ(cards.presented.size(), 1u);
    cards.hasScreen = true;
    // A refused card takes no hide time: "b" is tried one gap later, not after 9 s and a gap.
    main.advance(0.8);
    EXPECT_EQ(cards.texts(), (QStringList{QStringLiteral("q"), QStringLiteral("b")})) << "the queue went on";

    cards.hasScreen = false;
    say(plain(QStringLiteral("lost")));
    cards.hasScreen = true;
    say(plain(QStringLiteral("later")));
    EXPECT_EQ(cards.texts().back(), QStringLiteral("later"));
}

TEST(BannerQueueRules, TheHideDelayGrowsWithTheLine) {
    struct Row {
        int characters;
        double seconds;
    };
    // The rows fit a floor of 9 s and a slope of 0.06 s per character above it: 200 characters get
    // 6 s more than 100.
    for (const Row& row : {Row{0, 9}, Row{50, 9}, Row{100, 10}, Row{200, 16}}) {
        const BannerLine line{QString(row.characters, QLatin1Char('a')), {}, zizadoruvSpeaker};
        EXPECT_DOUBLE_EQ(BannerQueue::hideDelay(line), row.seconds) << row.characters;
    }
    // An action overrides the length: by the slope above, 500 characters would give 34 s.
    const BannerLine asking{QString(500, QLatin1Char('a')), {{QStringLiteral("OK"), {}}}, zizadoruvSpeaker};
    EXPECT_EQ(BannerQueue::hideDelay(asking), 60);
}

TEST(BannerQueueRules, TheTypewriterCountsUserPerceivedCharacters) {
    const QString flag = QStringLiteral("🇩🇪");
    // The flag is two code points in four UTF-16 units, and the last e carries a separate accent,
    // so cutting by QChar could split either.
    const std::vector<QString> chars = graphemes(QStringLiteral("é") + flag + QStringLiteral("e\u0301!"));
    ASSERT_EQ(chars.size(), 4u) << "a flag and a combining accent are one character each";
    EXPECT_EQ(bannerPrefix(chars, 2), QStringLiteral("é") + flag);
    // A count past the end gives the whole text, so the last tick need not be exact.
    EXPECT_EQ(bannerPrefix(chars, 99), QStringLiteral("é") + flag + QStringLiteral("e\u0301!"));
    EXPECT_TRUE(graphemes(QString()).empty()) << "an empty line stops on its first tick";

    const std::vector<QString> hundred = graphemes(QString(100, QLatin1Char('x')));
    const std::size_t ticks = 50;
    // 100 characters in 50 ticks need at least 2 a tick, and 0.8 s over 50 ticks is 0.016 s each.
    EXPECT_EQ(bannerPrefix(hundred, ticks * BannerQueue::charactersPerTick).size(), 100);
    EXPECT_DOUBLE_EQ(ticks * BannerQueue::typeTickSeconds, 0.8);
}

}  // namespace
}  // namespace nb
