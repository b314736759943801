// The studio window: its title and sizes, where a new one goes, the close guard, and the frame the
// frequency library takes and gives back.
#include "studio/views/StudioWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

#include <gtest/gtest.h>

namespace nb {
namespace {

// Turns the event loop until the condition holds (animations run on it).
template <class Condition>
bool turnUntil(Condition done, int timeoutMs = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(StudioWindow, NewWindowsGoToTheRightEdgeCentredVertically) {
    struct Case {
        QRect available;
        QSize size;
        QPoint origin;
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, {880, 600}, {1016, 240}},
        {{1920, 24, 1280, 1000}, {880, 600}, {2296, 224}},  // a second screen below a panel
        {{0, 0, 800, 500}, {880, 600}, {-104, -50}},         // larger than the screen: left as the rule says
    };
    for (const Case& c : cases) EXPECT_EQ(studioWindowOrigin(c.available, c.size), c.origin);
}

TEST(StudioWindow, TitleSizesAndContent) {
    auto* content = new QLabel("studio view");
    StudioWindow w(content);
    EXPECT_EQ(w.windowTitle(), "Nimbrelune Studio");
    EXPECT_EQ(w.size(), QSize(880, 600));
    EXPECT_EQ(w.minimumSize(), QSize(560, 400));
    EXPECT_EQ(content->parentWidget(), &w);
    w.resize(300, 200);
    EXPECT_EQ(w.size(), QSize(560, 400));
    EXPECT_TRUE(w.isWindow());
}

TEST(StudioWindow, TheCloseGuardCanKeepItOpen) {
    StudioWindow w(new QLabel("view"));
    bool allow = false;
    int asked = 0, closed = 0;
    w.setCloseGuard([&] {
        ++asked;
        return allow;
    });
    QObject::connect(&w, &StudioWindow::closed, [&] { ++closed; });
    w.present();
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(closed, 0);
    allow = true;
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(closed, 1);
}

TEST(StudioWindow, PresentingLeavesNoFieldWithTheFocus) {
    auto* content = new QWidget;
    auto* field = new QLineEdit(content);
    StudioWindow w(content);
    field->setFocus();
    w.present();
    turnUntil([] { return false; }, 100);  // the activation and the turn after it
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(w.focusWidget() && w.focusWidget()->hasFocus(), false);
}

TEST(StudioWindow, TheLibraryEnlargesAndGivesTheFrameBack) {
    StudioWindow w(new QLabel("view"));
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    w.placeFirst(area);
    w.present();
    const QRect before = w.geometry();

    w.libraryToggled(true);
    // The window's frame fills the usable area.
    ASSERT_TRUE(turnUntil([&] { return w.frameGeometry() == area; }));
    w.libraryToggled(true);  // a second opening remembers the enlarged frame
    w.libraryToggled(false);
    ASSERT_TRUE(turnUntil([&] { return w.frameGeometry() == area; }));
    w.libraryToggled(false);  // nothing remembered: stays
    QCoreApplication::processEvents();
    EXPECT_EQ(w.frameGeometry(), area);
    EXPECT_NE(before.size(), w.geometry().size());
}

}  // namespace
}  // namespace nb
