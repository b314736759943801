// The edit overlay on a real X server without a compositing manager (Xvfb under scripts/test): the
// window is cut to what it draws, so the screen below shows around the dots and the drag's line.
// Skipped without a display.
#include "platform/X11Desktop.h"
#include "scenes/views/LightNetworkEditOverlayView.h"

#include "support/MainLoop.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <gtest/gtest.h>

namespace nb {
namespace {

// A window painted one colour over the whole screen: what the overlay lies on.
class Backdrop : public QWidget {
public:
    Backdrop() { setWindowFlags(Qt::Window | Qt::FramelessWindowHint); }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 160, 0)); }
};

bool isDot(QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() > 150; }
bool isBackdrop(QColor c) { return c.red() < 20 && c.green() > 140 && c.blue() < 20; }

TEST(EditOverlayShape, OnlyWhatTheOverlayDrawsCoversTheScreen) {
    if (!x11::available()) GTEST_SKIP() << "no X display";
    if (x11::compositorRunning()) GTEST_SKIP() << "a compositing manager draws the overlay see-through";
    QScreen* screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen->geometry();
    Backdrop backdrop;
    backdrop.setGeometry(geometry);
    backdrop.show();
    turnLoopFor(300);

    // Icons at (100, 100) and (400, 100) from the top-left, given y-up.
    const double h = geometry.height();
    std::vector<LightNetworkEditor::Link> links;
    std::unique_ptr<QWidget> overlay = openLightNetworkEditOverlay(
        geometry, {{"A", {100, h - 100}}, {"B", {400, h - 100}}},
        [&](const LightNetworkEditor::Link& l) { links.push_back(l); });
    turnLoopFor(300);
    QImage shot = screen->grabWindow(0).toImage();
    EXPECT_TRUE(isDot(shot.pixelColor(100, 100))) << "a dot on A";
    EXPECT_TRUE(isDot(shot.pixelColor(400, 100))) << "a dot on B";
    EXPECT_TRUE(isBackdrop(shot.pixelColor(110, 100))) << "beside a dot the screen below shows";
    EXPECT_TRUE(isBackdrop(shot.pixelColor(250, 100)));
    EXPECT_TRUE(isBackdrop(shot.pixelColor(700, 500)));

    // A drag under way adds its line and rings to the shape.
    auto send = [&](QEvent::Type type, QPointF at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, overlay->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(overlay.get(), &e);
    };
    send(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    send(QEvent::MouseMove, {395, 102}, Qt::LeftButton);
    turnLoopFor(300);
    shot = screen->grabWindow(0).toImage();
    EXPECT_TRUE(isDot(shot.pixelColor(250, 100))) << "the line from A to B";
    EXPECT_TRUE(isBackdrop(shot.pixelColor(250, 110)));
    send(QEvent::MouseButtonRelease, {395, 102}, Qt::NoButton);
    turnLoopFor(300);
    shot = screen->grabWindow(0).toImage();
    EXPECT_TRUE(isBackdrop(shot.pixelColor(250, 100))) << "the line goes with the drag";
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0], (LightNetworkEditor::Link{"A", "B"}));
}

}  // namespace
}  // namespace nb

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
