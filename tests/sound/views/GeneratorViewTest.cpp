// The generator screen as the user meets it: typed numbers stand while the field has the focus and the
// model saves each keystroke, buttons call the model, and the footer starts and stops a session.
#include "sound/views/GeneratorView.h"
#include "sound/views/GeneratorWidgets.h"

#include "support/ScreenRig.h"

#include <QApplication>
#include <QDateTime>
#include <QHelpEvent>
#include <QToolTip>
#include <QPainter>
#include <QTimeZone>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace nb {
namespace {

class GeneratorScreenTest : public ::testing::Test {
protected:
    GeneratorScreenTest() {
        test::showAt(screen, {900, 680});
        screen.activateWindow();
    }
    template <class W = QWidget>
    W* child(const char* name) {
        auto* w = screen.findChild<W*>(QString::fromLatin1(name));
        EXPECT_TRUE(w) << name;
        return w;
    }
    void focus(QLineEdit* field) {
        field->setFocus(Qt::OtherFocusReason);
        field->selectAll();
        test::settle();
    }

    VirtualMainQueue queue;
    ManualAudioOutput* output = new ManualAudioOutput;
    BinauralModel generator{std::unique_ptr<AudioOutput>(output), queue};
    int sentToVideo = 0;
    GeneratorView screen{generator, {[this] { ++sentToVideo; }, {}}};
};

TEST_F(GeneratorScreenTest, AFocusedFieldKeepsItsTextAndCursorWhileTheModelSaves) {
    auto* pulse = child<QLineEdit>("pulseField");
    EXPECT_EQ(pulse->text(), QStringLiteral("2.5"));
    focus(pulse);
    test::typeText(pulse, QStringLiteral("1e2"));
    EXPECT_EQ(generator.beatFreq(), 100);  // saved at each keystroke that reads as a number
    EXPECT_EQ(pulse->text(), QStringLiteral("1e2"));
    EXPECT_EQ(pulse->cursorPosition(), 3);
    generator.setCarrier(300);  // another change while the field is being edited
    EXPECT_EQ(pulse->text(), QStringLiteral("1e2"));
    EXPECT_EQ(pulse->cursorPosition(), 3);
    test::typeText(pulse, QStringLiteral(" Hz"));  // no longer a number: ignored
    EXPECT_EQ(generator.beatFreq(), 100);
    test::pressKey(pulse, Qt::Key_Return);  // the edit ends: the field shows the model again
    EXPECT_EQ(pulse->text(), QStringLiteral("100"));

    auto* carrier = child<QLineEdit>("carrierField");
    EXPECT_EQ(carrier->text(), QStringLiteral("300"));  // an unfocused field follows the model
    focus(carrier);
    test::typeText(carrier, QStringLiteral("5"));  // clamped by the model, shown as typed
    EXPECT_EQ(generator.carrier(), 51);
    EXPECT_EQ(carrier->text(), QStringLiteral("5"));
    pulse->setFocus(Qt::OtherFocusReason);
    test::settle();
    EXPECT_EQ(carrier->text(), QStringLiteral("51"));
}

TEST_F(GeneratorScreenTest, SessionLengthIsCommittedWhenTheEditEnds) {
    auto* hours = child<QLineEdit>("sessionHours");
    focus(hours);
    test::typeText(hours, QStringLiteral("30"));
    EXPECT_EQ(generator.sessionHours(), 0);
    test::pressKey(hours, Qt::Key_Return);
    EXPECT_EQ(generator.sessionHours(), 24);
    EXPECT_EQ(generator.sessionMinutes(), 0);
    EXPECT_EQ(child<QLineEdit>("sessionMinutes")->text(), QStringLiteral("0"));
}

TEST_F(GeneratorScreenTest, ButtonsReachTheModel) {
    test::click(child("producerChip"));
    EXPECT_EQ(generator.genMode(), GeneratorMode::producer);
    test::click(child("isochronicChip"));
    EXPECT_EQ(generator.genMode(), GeneratorMode::isochronic);
    test::click(child("libraryButton"));
    EXPECT_TRUE(generator.libraryOpen());
    test::settle();
    auto* row = child("freq12");
    ASSERT_TRUE(row);
    test::click(row->findChild<QWidget*>(QStringLiteral("bubble")));
    EXPECT_EQ(generator.librarySelection(), 12);
    EXPECT_EQ(generator.beatFreq(), 10);
    EXPECT_FALSE(row->findChild<QWidget*>(QStringLiteral("carrierBox"))->isVisible());  // below 20 Hz
    auto* tone = child("freq59");
    test::click(tone->findChild<QWidget*>(QStringLiteral("carrierBox")));
    EXPECT_EQ(generator.libraryCarrierSelection(), 59);
    EXPECT_EQ(generator.carrier(), 432);
    test::click(child("addToVideo"));
    EXPECT_EQ(sentToVideo, 1);

    auto* rain = child("rain");
    test::click(rain->findChild<CircleVolButton*>(QStringLiteral("volumeDown")));
    EXPECT_EQ(generator.notches("rain"), 19);
}

TEST_F(GeneratorScreenTest, TheSessionButtonStartsAndStops) {
    auto* button = child<QAbstractButton>("sessionButton");
    test::click(button);
    EXPECT_TRUE(generator.isPlaying());
    EXPECT_TRUE(output->isRunning());
    EXPECT_TRUE(child("status")->isVisible());
    test::click(button);
    EXPECT_FALSE(generator.isPlaying());
    EXPECT_FALSE(child("status")->isVisible());
}

// While nothing plays the footer shows the two idle curves of this moment, purple under pink, at each
// pixel ratio and after the strip is resized.
TEST_F(GeneratorScreenTest, TheIdleWaveformShowsBothCurvesOfTheMoment) {
    auto* waveform = child<WaveformView>("waveform");
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    for (const qreal ratio : {1.0, 2.0}) {
        for (const int width : {420, 300}) {
            waveform->setFixedWidth(width);
            test::settle();
            const QSizeF size = waveform->size();
            QImage shown((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            shown.setDevicePixelRatio(ratio);
            shown.fill(Qt::transparent);
            const double t = double(reference.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0;
            waveform->render(&shown, {}, {}, QWidget::DrawChildren);

            QImage expected(shown.size(), shown.format());
            expected.setDevicePixelRatio(ratio);
            expected.fill(Qt::transparent);
            QPainter p(&expected);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(ui::rgb(0.69, 0.32, 0.87, 0.3), 1.5));
            p.drawPath(WaveformView::idlePath(t, +1, size));
            p.setPen(QPen(ui::rgb(1.0, 0.18, 0.33, 0.3), 1.5));
            p.drawPath(WaveformView::idlePath(t, -1, size));
            p.end();

            // Each curve may stand up to half a device pixel aside. In every column the red (mostly the
            // pink curve's) and the blue (mostly the purple one's) lie where the strokes put them.
            double inks[2][2] = {{0, 0}, {0, 0}}, columnsApart = 0;  // [shown, expected][red, blue]
            for (int x = 1; x < shown.width() - 1; ++x) {
                double ink[2][2] = {{0, 0}, {0, 0}}, centre[2][2] = {{0, 0}, {0, 0}};
                for (int y = 0; y < shown.height(); ++y) {
                    for (int i = 0; i < 2; ++i) {
                        const QRgb pixel = (i == 0 ? shown : expected).pixel(x, y);
                        const int channel[2] = {qRed(pixel), qBlue(pixel)};
                        for (int c = 0; c < 2; ++c) ink[i][c] += channel[c], centre[i][c] += y * channel[c];
                    }
                }
                for (int c = 0; c < 2; ++c) {
                    inks[0][c] += ink[0][c], inks[1][c] += ink[1][c];
                    if (std::abs(centre[0][c] / ink[0][c] - centre[1][c] / ink[1][c]) > 1.0) ++columnsApart;
                }
            }
            const std::string where = "ratio " + std::to_string(ratio) + " width " + std::to_string(width);
            // How much two overlapping strokes add up to varies with the moment by a few per cent.
            EXPECT_NEAR(inks[0][0] / inks[1][0], 1.0, 0.1) << where;
            EXPECT_NEAR(inks[0][1] / inks[1][1], 1.0, 0.1) << where;
            EXPECT_LT(columnsApart / (2 * shown.width()), 0.02) << where;
        }
    }
}

// Maximised, the sound column takes a share of the room, not only the sliders.
TEST_F(GeneratorScreenTest, AWideWindowWidensTheSoundColumnToo) {
    QWidget* sounds = child("soundColumn");
    test::showAt(screen, {880, 600});
    const int atDefault = sounds->width();
    EXPECT_EQ(atDefault, 330);
    test::showAt(screen, {1920, 1050});
    test::settle();
    EXPECT_GT(sounds->width(), atDefault + 250) << sounds->width();
    EXPECT_GT(child("controlsColumn")->width(), sounds->width());
}

// A band's label too long for its tab at the studio's default width goes on a second line; only
// a tab too narrow for that shortens it and offers the whole label as a tooltip.
TEST(BandTab, ALongLabelTakesASecondLineBeforeItIsCut) {
    const std::pair<int, bool> cases[] = {{81, false}, {40, true}};  // tab width, label cut
    for (const auto& [width, cut] : cases) {
        BandTabButton tab(QStringLiteral("gamma"), QStringLiteral("Gamma"), QStringLiteral("Peak Performance"));
        tab.resize(width, tab.sizeHint().height());
        QToolTip::hideText();
        const QPoint at = tab.rect().center();
        QHelpEvent help(QEvent::ToolTip, at, at);
        QCoreApplication::sendEvent(&tab, &help);
        EXPECT_EQ(QToolTip::text(), cut ? QStringLiteral("Peak Performance") : QString()) << width;
    }
    QToolTip::hideText();
}

}  // namespace
}  // namespace nb
