// The speech banner's card window: where it hangs, what takes clicks, the speaker's mark and the
// card's width.

#include "realm/views/ZizadoruvBanner.h"
#include "ui/Surfaces.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace nb {
namespace {

// Each test sends a line through say(), which shows it on the banner and runs the main queue so
// that the card exists when the test inspects it. The card's window flags, labels and buttons are
// then read directly from the widget. The banner gets the visible screen area through a callback
// into the fixture, so a test can change or remove the screen between two lines.
class BannerWindowTest : public ::testing::Test {
protected:
    VirtualMainQueue main;
    std::optional<QRect> area = QRect(0, 30, 1440, 870);
    ZizadoruvBanner banner{main, [this] { return area; }};

    // The result is null when no card came up, so callers check it before use. The card is reached
    // only after runPending(), because show() leaves work on the main queue.
    QWidget* say(const QString& text, BannerActions actions = {}, const QString& speaker = zizadoruvSpeaker) {
        banner.show(text, std::move(actions), speaker);
        main.runPending();
        return banner.card();
    }
    static QString labelText(QWidget* card, const char* name) {
        auto* label = card->findChild<QLabel*>(QString::fromLatin1(name));
        return label ? label->text() : QStringLiteral("<none>");
    }
};

TEST_F(BannerWindowTest, APlainCardHangsBelowTheTopAndLetsClicksThrough) {
    QWidget* card = say(QStringLiteral("<b>not bold</b>"));
    ASSERT_TRUE(card);
    const Qt::WindowFlags flags = card->windowFlags();
    for (Qt::WindowType f : {Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus,
                             Qt::WindowTransparentForInput})
        EXPECT_TRUE(flags.testFlag(f)) << int(f);
    EXPECT_EQ(card->windowType(), Qt::Tool);
    EXPECT_TRUE(card->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(card->width(), 560);
    EXPECT_EQ(card->height(), ZizadoruvBanner::plainHeight);
    // The card is centred on the area: the middle of 1440 is 720, less half of the card's 560,
    // which puts its left edge at 440.
    EXPECT_EQ(card->x(), 720 - 280);
    EXPECT_EQ(labelText(card, "speaker"), QStringLiteral("THE ZIZADORUV"));
    auto* line = card->findChild<QLabel*>(QStringLiteral("line"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->textFormat(), Qt::PlainText);
    // The text holds markup on purpose. It has to stay literal, so the label is set to plain text
    // and its fullText property keeps the tags.
    EXPECT_EQ(line->property("fullText").toString(), QStringLiteral("<b>not bold</b>"));
    EXPECT_TRUE(card->findChildren<QAbstractButton*>().isEmpty());
}

TEST_F(BannerWindowTest, AQuestionTakesClicksAndItsButtonsEndIt) {
    int answered = 0;
    QWidget* card = say(QStringLiteral("Go?"), {{QStringLiteral("Save & go"), [&] { ++answered; }}},
                        QStringLiteral("Tolliver"));
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_GE(card->height(), ZizadoruvBanner::questionHeight);
    const QList<ui::Chip*> buttons = card->findChildren<ui::Chip*>();
    ASSERT_EQ(buttons.size(), 1);
    EXPECT_EQ(buttons[0]->title(), QStringLiteral("Save & go"));
    EXPECT_TRUE(buttons[0]->shortcut().isEmpty()) << "no mnemonic is made of the ampersand";
    EXPECT_EQ(buttons[0]->focusPolicy(), Qt::NoFocus);
    // The click runs the action and takes the card down at once; the main queue is not run again
    // before the card is found gone.
    buttons[0]->click();
    EXPECT_EQ(answered, 1);
    EXPECT_FALSE(banner.card());
    EXPECT_FALSE(banner.queue().cardShown());
}

TEST_F(BannerWindowTest, TheMarkFollowsTheSpeakerExactly) {
    struct Row {
        QString speaker;
        const char* symbol;
    };
    // The third row differs from the first only in case and still gets the other symbol, so the
    // speaker is compared case-sensitively. The label hides that difference because it shows the
    // name in capitals.
    for (const Row& row : {Row{zizadoruvSpeaker, "map.fill"}, Row{QStringLiteral("Tolliver"), "hammer.fill"},
                           Row{QStringLiteral("the zizadoruv"), "hammer.fill"}}) {
        QWidget* card = say(QStringLiteral("hello"), {}, row.speaker);
        ASSERT_TRUE(card);
        QWidget* mark = nullptr;
        // The mark is recognised by its dynamic "symbol" property, which other widgets in the card
        // must not carry, since the last match would win.
        for (QWidget* w : card->findChildren<QWidget*>())
            if (w->property("symbol").isValid()) mark = w;
        ASSERT_TRUE(mark);
        EXPECT_EQ(mark->property("symbol").toString(), QString::fromLatin1(row.symbol)) << row.speaker.toStdString();
        EXPECT_EQ(labelText(card, "speaker"), row.speaker.toUpper());
    }
}

TEST_F(BannerWindowTest, ALongLineGrowsTheCardUpToSixtyPercentOfTheScreen) {
    // Each run of seven letters becomes "word w ", so 700 letters turn into 100 pieces with spaces
    // where the line can wrap.
    QWidget* card = say(QString(700, QLatin1Char('w')).replace(QStringLiteral("wwwwwww"), QStringLiteral("word w ")));
    ASSERT_TRUE(card);
    EXPECT_GT(card->height(), ZizadoruvBanner::plainHeight);
    EXPECT_LE(card->height(), int(870 * 0.6));

    card = say(QString(20000, QLatin1Char('w')).replace(QStringLiteral("wwwwwww"), QStringLiteral("word w ")));
    // 870 x 0.6 = 522 is the ceiling. The 20000 letters need far more room, so the card stops
    // exactly there.
    EXPECT_EQ(card->height(), int(870 * 0.6));
}

TEST_F(BannerWindowTest, WithoutAScreenNothingIsShown) {
    area.reset();
    EXPECT_FALSE(say(QStringLiteral("lost")));
    area = QRect(0, 0, 500, 400);
    QWidget* card = say(QStringLiteral("found"));
    ASSERT_TRUE(card);
    // 500 - 80 = 420, which is less than the usual 560 and therefore decides the width.
    EXPECT_EQ(card->width(), 420) << "the visible width less 80";
}

}  // namespace
}  // namespace nb
