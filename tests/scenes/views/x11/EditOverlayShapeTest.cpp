// The edit overlay on a real X server without a compositing manager (Xvfb under scripts/test): the
// window is cut to what it draws, so the screen below shows around the dots and the drag's line.
// Skipped without a display.
#include "platform/X11Desktop.h"
#include "scenes/views/LightNetworkEditOverlayView.h"

#include "support/MainLoop.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace nb {
namespace {

// A window painted one colour over the whole screen: what the overlay lies on. It counts the presses
// that reach it, as a file manager's desktop would take them.
class Backdrop : public QWidget {
public:
    Backdrop() { setWindowFlags(Qt::Window | Qt::FramelessWindowHint); }
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0, 160, 0)); }
    void mousePressEvent(QMouseEvent*) override { ++presses; }
    int presses = 0;
};

// Moves the real pointer through the X server: presses at the first point, moves through the
// others and releases at the last. False when xdotool is not installed.
bool pointerDrag(const std::vector<QPoint>& points) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) return false;
    QStringList args;
    auto moveTo = [&args](QPoint p) {
        args << QStringLiteral("mousemove") << QString::number(p.x()) << QString::number(p.y()) << QStringLiteral("sleep")
             << QStringLiteral("0.1");
    };
    moveTo(points.front());
    args << QStringLiteral("mousedown") << QStringLiteral("1");
    for (std::size_t i = 1; i < points.size(); ++i) moveTo(points[i]);
    args << QStringLiteral("mouseup") << QStringLiteral("1");
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

bool isDot(QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() > 150; }
bool isBackdrop(QColor c) { return c.red() < 20 && c.green() > 140 && c.blue() < 20; }

// The backdrop shown over the whole screen, and the overlay over it with two icons at (100, 100)
// and (400, 100) from the top-left (given y-up), recording the links it makes.
std::unique_ptr<QWidget> overlayOverBackdrop(Backdrop& backdrop, std::vector<LightNetworkEditor::Link>& links) {
    const QRect geometry = QGuiApplication::primaryScreen()->geometry();
    backdrop.setGeometry(geometry);
    backdrop.show();
    turnLoopFor(300);
    const double h = geometry.height();
    std::unique_ptr<QWidget> overlay = openLightNetworkEditOverlay(
        geometry, {{"A", {100, h - 100}}, {"B", {400, h - 100}}},
        [&links](const LightNetworkEditor::Link& l) { links.push_back(l); }, [] {});
    turnLoopFor(300);
    return overlay;
}

TEST(EditOverlayShape, OnlyWhatTheOverlayDrawsCoversTheScreen) {
    if (!x11::available()) GTEST_SKIP() << "no X display";
    if (x11::compositorRunning()) GTEST_SKIP() << "a compositing manager draws the overlay see-through";
    QScreen* screen = QGuiApplication::primaryScreen();
    Backdrop backdrop;
    std::vector<LightNetworkEditor::Link> links;
    std::unique_ptr<QWidget> overlay = overlayOverBackdrop(backdrop, links);
    QImage shot = screen->grabWindow(0).toImage();
    EXPECT_TRUE(isDot(shot.pixelColor(100, 100))) << "a dot on A";
    EXPECT_TRUE(isDot(shot.pixelColor(400, 100))) << "a dot on B";
    EXPECT_TRUE(isBackdrop(shot.pixelColor(110, 100))) << "beside a dot the screen below shows";
    EXPECT_TRUE(isBackdrop(shot.pixelColor(250, 100)));
    EXPECT_TRUE(isBackdrop(shot.pixelColor(700, 500)));
    const int middle = screen->geometry().width() / 2;
    EXPECT_FALSE(isBackdrop(shot.pixelColor(middle, 50))) << "the hint pill at the top centre";
    EXPECT_TRUE(isBackdrop(shot.pixelColor(middle, 80))) << "and nothing below it";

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

// Without a compositing manager the overlay is cut to its dots, yet every press on its screen is its
// own: a press 20 points from a dot starts a link, and one far from every dot reaches nothing below.
TEST(EditOverlayShape, EveryPressOnTheScreenGoesToTheOverlayNotToTheDesktopBelow) {
    if (!x11::available()) GTEST_SKIP() << "no X display";
    if (x11::compositorRunning()) GTEST_SKIP() << "a compositing manager: the overlay is whole anyway";
    Backdrop backdrop;
    std::vector<LightNetworkEditor::Link> links;
    std::unique_ptr<QWidget> overlay = overlayOverBackdrop(backdrop, links);

    if (!pointerDrag({{120, 100}, {250, 100}, {395, 102}})) GTEST_SKIP() << "no xdotool";
    turnLoopFor(500);
    ASSERT_EQ(links.size(), 1u) << "the press beside A started the link";
    EXPECT_EQ(links[0], (LightNetworkEditor::Link{"A", "B"}));
    EXPECT_EQ(backdrop.presses, 0);

    ASSERT_TRUE(pointerDrag({{250, 300}, {395, 102}}));
    turnLoopFor(500);
    EXPECT_EQ(links.size(), 1u) << "a press far from every dot links nothing";
    EXPECT_EQ(backdrop.presses, 0) << "and does not reach the desktop either";

    overlay.reset();
    turnLoopFor(300);
    ASSERT_TRUE(pointerDrag({{250, 300}, {260, 300}}));
    turnLoopFor(500);
    EXPECT_EQ(backdrop.presses, 1) << "with the overlay gone, the desktop takes its presses again";
}

}  // namespace
}  // namespace nb

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
