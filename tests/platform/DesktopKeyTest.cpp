// The file manager's drawing keyed against its backdrop: clear where it shows the backdrop, whole
// where it draws, and laid back over the backdrop it gives the same picture.
#include "platform/X11DesktopMirror.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cstdlib>

namespace nb {
namespace {

// The layer's premultiplied bytes at a pixel laid over an opaque picture, as the wallpaper blends it.
QRgb over(const QImage& layer, int x, int y, QRgb under) {
    const uchar* p = layer.constScanLine(y) + x * 4;
    auto channel = [&](int s, int u) { return std::min(255, s + u * (255 - p[3]) / 255); };
    return qRgb(channel(p[0], qRed(under)), channel(p[1], qGreen(under)), channel(p[2], qBlue(under)));
}

TEST(DesktopKey, BackdropPixelsAreClearAndDrawnOnesWhole) {
    struct Case {
        QRgb drawn, backdrop;
        int alpha;
    };
    const Case cases[] = {
        {qRgb(40, 120, 90), qRgb(40, 120, 90), 0},     // the backdrop itself
        {qRgb(255, 255, 255), qRgb(40, 120, 90), 255},  // a white label
        {qRgb(20, 60, 200), qRgb(70, 110, 180), 255},  // an icon near the backdrop's colour, still whole
        {qRgb(52, 120, 90), qRgb(40, 120, 90), 63},    // a faint shadow: partly clear
    };
    for (const Case& c : cases) {
        QImage drawn(1, 1, QImage::Format_RGB32), backdrop(1, 1, QImage::Format_RGB32);
        drawn.setPixel(0, 0, c.drawn);
        backdrop.setPixel(0, 0, c.backdrop);
        const QColor keyed = x11::keyAgainstBackdrop(drawn, backdrop).pixelColor(0, 0);
        EXPECT_EQ(keyed.alpha(), c.alpha) << std::hex << c.drawn << " over " << c.backdrop;
    }
}

TEST(DesktopKey, LaidOverItsBackdropTheKeyGivesBackTheDrawing) {
    QRandomGenerator random(7);
    QImage drawn(64, 32, QImage::Format_RGB32), backdrop(64, 32, QImage::Format_RGB32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb b = qRgb(int(random.bounded(256)), int(random.bounded(256)), int(random.bounded(256)));
            backdrop.setPixel(x, y, b);
            // Half the pixels show the backdrop, the rest a soft or full drawing over it.
            const int share = (x + y) % 2 ? 0 : int(random.bounded(256));
            auto mix = [&](int d, int u) { return (d * share + u * (255 - share)) / 255; };
            drawn.setPixel(x, y, qRgb(mix(255, qRed(b)), mix(20, qGreen(b)), mix(140, qBlue(b))));
        }
    const QImage keyed = x11::keyAgainstBackdrop(drawn, backdrop);
    int worst = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const QRgb back = over(keyed, x, y, backdrop.pixel(x, y)), want = drawn.pixel(x, y);
            worst = std::max({worst, std::abs(qRed(back) - qRed(want)), std::abs(qGreen(back) - qGreen(want)),
                              std::abs(qBlue(back) - qBlue(want))});
        }
    EXPECT_LE(worst, 2) << "within rounding of the premultiplied bytes";
}

TEST(DesktopKey, WithoutAMatchingBackdropEverythingStays) {
    QImage drawn(4, 4, QImage::Format_RGB32);
    drawn.fill(qRgb(10, 20, 30));
    const QImage keyed = x11::keyAgainstBackdrop(drawn, QImage());
    EXPECT_EQ(keyed.pixelColor(2, 2), QColor(10, 20, 30));
}

}  // namespace
}  // namespace nb
