/*
 * Checks that screen rectangles with y down become frames with y up, and that the screen list
 * starts with the one at the origin.
 */
#include "platform/Screens.h"

#include <gtest/gtest.h>

TEST(Screens, FramesAreYUpFromThePrimaryScreensBottomLeft) {
    const QRect primary(0, 0, 1920, 1080);
    struct Case { QRect geometry; QRectF frame; };
    // The frame's y is primary height minus top minus height: 1080 - 0 - 720 = 360 for the second
    // case.
    const Case cases[] = {
        {primary, QRectF(0, 0, 1920, 1080)},
        {QRect(1920, 0, 1280, 720), QRectF(1920, 360, 1280, 720)},   // right of it, tops aligned
        {QRect(0, 1080, 1920, 1080), QRectF(0, -1080, 1920, 1080)},  // below it
        {QRect(-1024, -768, 1024, 768), QRectF(-1024, 1080, 1024, 768)},
    };
    for (const Case& c : cases) EXPECT_EQ(nb::yUpFrame(c.geometry, primary), c.frame) << c.geometry.x();
}

TEST(Screens, ListsThePrimaryScreenFirst) {
    auto screens = nb::Screens::shared().list();
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.front().frame.topLeft(), QPointF(0, 0));
}
