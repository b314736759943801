// The app's own calendar question offscreen: it stands over the window of the screen that needs the
// calendar, and asking again while it is open brings it to the front.

#include "planner_screens/PlannerScreensRig.h"

#include "planner_screens/views/CalendarConsent.h"
#include "support/ScreenRig.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace nb::test {
namespace {

TEST(CalendarConsent, TheQuestionStandsOverTheScreensWindowAndComesToTheFrontWhenAskedAgain) {
    PlannerScreensRig rig(false);
    QWidget studio;
    auto* screen = new QWidget(&studio);
    QWidget elsewhere;
    showAt(studio);
    showAt(elsewhere);
    elsewhere.activateWindow();
    settle();
    CalendarConsent::installOn(rig.planner).askOver(screen);

    rig.planner.requestCalendarAccess();
    settle();
    auto* question = studio.findChild<QMessageBox*>();
    ASSERT_NE(question, nullptr) << "the dialog belongs to the screen's window, not to the one in front";
    EXPECT_EQ(question->windowTitle(), QStringLiteral("Calendar Access"));

    studio.activateWindow();
    settle();
    ASSERT_NE(QApplication::activeWindow(), question);
    rig.planner.requestCalendarAccess();  // the banner's "Allow Calendar Access…"
    settle();
    EXPECT_EQ(QApplication::activeWindow(), question);
    EXPECT_EQ(studio.findChildren<QMessageBox*>().size(), 1) << "the same question, not a second one";

    for (QAbstractButton* b : question->buttons())
        if (b->text() == QStringLiteral("Allow")) b->click();
    rig.queue.runPending();
    EXPECT_TRUE(rig.planner.calendarAuthorized());
}

}  // namespace
}  // namespace nb::test
