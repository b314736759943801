// The generator screen as the user meets it: typed numbers stand while the field has the focus and the
// model saves each keystroke, buttons call the model, and the footer starts and stops a session.
#include "sound/views/GeneratorScreen.h"
#include "sound/views/GeneratorWidgets.h"

#include "support/ScreenRig.h"

#include <QApplication>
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
    GeneratorScreen screen{generator, {[this] { ++sentToVideo; }, {}}};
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

}  // namespace
}  // namespace nb
