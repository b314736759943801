// The file manager's drawing keyed against its backdrop: clear where it shows the backdrop, whole
// where it draws, and laid back over the backdrop it gives the same picture.
#include "platform/X11DesktopKey.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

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

// A layer as the file manager draws it: premultiplied colour and coverage, 0..1.
struct LayerPixel {
    double colour[3] = {0, 0, 0};
    double coverage = 0;
};

// Backdrops a file manager paints: stripes (xfce-stripes.png) and a detailed picture.
QImage stripes(int w, int h) {
    const QRgb colours[] = {qRgb(220, 225, 230), qRgb(30, 40, 90), qRgb(40, 110, 200), qRgb(180, 90, 60)};
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, colours[(x / 3) % 4]);
    return image;
}

QImage picture(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(int(128 + 100 * std::sin(x * 0.9 + y * 0.3)), int(128 + 90 * std::sin(y * 0.7 - x * 0.4)),
                                      int(128 + 110 * std::sin((x + y) * 0.5))));
    return image;
}

QImage plain(int w, int h, QRgb colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Layers as a file manager draws them, w × h.
struct Layers {
    int w, h;
    std::vector<LayerPixel> pixels = std::vector<LayerPixel>(std::size_t(w * h));

    void set(int x, int y, QRgb colour, double coverage) {
        pixels[std::size_t(y * w + x)] = {{qRed(colour) * coverage, qGreen(colour) * coverage, qBlue(colour) * coverage},
                                          coverage};
    }
    void fill(const QRect& r, QRgb colour, double coverage) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) set(x, y, colour, coverage);
    }
    // Lays a colour over what is there.
    void lay(const QRect& r, QRgb colour, double coverage) {
        const int c[] = {qRed(colour), qGreen(colour), qBlue(colour)};
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x) {
                LayerPixel& p = pixels[std::size_t(y * w + x)];
                for (int k = 0; k < 3; ++k) p.colour[k] = c[k] * coverage + p.colour[k] * (1 - coverage);
                p.coverage = coverage + p.coverage * (1 - coverage);
            }
    }
    // Drawn over a backdrop and keyed against it: the largest difference of the key from the
    // layers (colour or coverage, 8-bit levels) inside `within` (all of it by default), and where.
    std::pair<int, QPoint> keyedOver(const QImage& backdrop, QRect within = {},
                                     x11::LayerColours* layerColours = nullptr) const {
        if (within.isNull()) within = QRect(0, 0, w, h);
        QImage drawn(w, h, QImage::Format_RGB32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const LayerPixel& l = pixels[std::size_t(y * w + x)];
                const QRgb b = backdrop.pixel(x, y);
                auto mix = [&](int k, int under) { return int(std::lround(l.colour[k] + under * (1 - l.coverage))); };
                drawn.setPixel(x, y, qRgb(mix(0, qRed(b)), mix(1, qGreen(b)), mix(2, qBlue(b))));
            }
        const QImage keyed = x11::keyAgainstBackdrop(drawn, backdrop, layerColours);
        int worst = 0;
        QPoint worstAt;
        for (int y = within.top(); y <= within.bottom(); ++y)
            for (int x = within.left(); x <= within.right(); ++x) {
                const LayerPixel& l = pixels[std::size_t(y * w + x)];
                const uchar* k = keyed.constScanLine(y) + x * 4;
                const int miss = std::max({std::abs(k[0] - int(std::lround(l.colour[0]))),
                                           std::abs(k[1] - int(std::lround(l.colour[1]))),
                                           std::abs(k[2] - int(std::lround(l.colour[2]))),
                                           std::abs(k[3] - int(std::lround(l.coverage * 255)))});
                if (miss > worst) worst = miss, worstAt = QPoint(x, y);
            }
        return {worst, worstAt};
    }
};

TEST(DesktopKey, TranslucentLayersComeOutTheSameOverEveryBackdrop) {
    constexpr int w = 96, h = 48;
    // A rubber band at 30 %, a 1-px shadow at 50 %, and an opaque icon with a pixel the colour of
    // the stripes' light line, which lies under it there.
    Layers layers{w, h};
    layers.fill(QRect(10, 8, 50, 22), qRgb(70, 140, 230), 0.3);
    layers.fill(QRect(10, 38, 70, 1), qRgb(0, 0, 0), 0.5);
    layers.fill(QRect(70, 8, 16, 16), qRgb(226, 228, 232), 1);
    layers.set(73, 14, qRgb(220, 225, 230), 1);  // column 73 lies in a light line

    for (const QImage& backdrop : {stripes(w, h), picture(w, h)}) {
        const auto [worst, at] = layers.keyedOver(backdrop);
        EXPECT_LE(worst, 4) << "the backdrop shows in the key at " << at.x() << "," << at.y();
    }
}

// Over one plain colour a band's coverage is not in its colour (over black, 30 % of a colour
// looks like all of a darker one): its outline, drawn whole in the band's colour, tells it.
TEST(DesktopKey, ARubberBandIsToldByItsOutlineOverAPlainBackdropToo) {
    constexpr int w = 96, h = 64;
    constexpr QRgb band = qRgb(70, 140, 230);
    Layers layers{w, h};
    layers.fill(QRect(10, 8, 70, 48), band, 1);
    layers.fill(QRect(11, 9, 68, 46), band, 0.3);
    layers.fill(QRect(30, 20, 16, 16), qRgb(230, 60, 40), 1);  // an icon the band lies over

    for (const QImage& backdrop :
         {plain(w, h, qRgb(0, 0, 0)), plain(w, h, qRgb(255, 255, 255)), stripes(w, h), picture(w, h)}) {
        const auto [worst, at] = layers.keyedOver(backdrop);
        EXPECT_LE(worst, 4) << "over " << std::hex << backdrop.pixel(0, 0) << " the backdrop shows in the key at "
                            << std::dec << at.x() << "," << at.y();
    }
}

// A selection box has no outline: over one plain colour its coverage is not in its colour. The
// file manager lays it in its rubber band's colour, which the band's outline told before.
TEST(DesktopKey, ASelectionBoxOverAPlainBackdropIsToldByTheBandsColourSeenBefore) {
    constexpr int w = 96, h = 64;
    constexpr QRgb selection = qRgb(53, 132, 228);
    Layers band{w, h};
    band.fill(QRect(10, 8, 70, 48), selection, 1);
    band.fill(QRect(11, 9, 68, 46), selection, 0.2);
    // A selected label: the box at half coverage, its white glyphs over it with soft edges and a
    // shadow under them; an icon above it, and a small one whose colour lies on the line from the
    // backdrop to the selection's.
    Layers selected{w, h};
    selected.fill(QRect(20, 30, 50, 18), selection, 0.5);
    for (int x = 24; x < 66; ++x)
        if (x % 5 < 2) selected.lay(QRect(x, 34, 1, 10), qRgb(255, 255, 255), x % 5 ? 0.5 : 1);
    selected.lay(QRect(24, 44, 42, 1), qRgb(0, 0, 0), 0.4);
    selected.fill(QRect(37, 8, 16, 16), qRgb(230, 60, 40), 1);
    const QRect onTheLine(80, 10, 4, 4);

    for (const QRgb backdropColour : {qRgb(21, 34, 51), qRgb(0, 0, 0), qRgb(200, 200, 205)}) {
        const QImage backdrop = plain(w, h, backdropColour);
        auto mix = [&](int k) {
            const int b[] = {qRed(backdropColour), qGreen(backdropColour), qBlue(backdropColour)};
            const int c[] = {qRed(selection), qGreen(selection), qBlue(selection)};
            return b[k] + (c[k] - b[k]) * 7 / 10;
        };
        selected.fill(onTheLine, qRgb(mix(0), mix(1), mix(2)), 1);
        x11::LayerColours colours;
        band.keyedOver(backdrop, {}, &colours);
        const auto [worst, at] = selected.keyedOver(backdrop, {}, &colours);
        EXPECT_LE(worst, 4) << "over " << std::hex << backdropColour << " the backdrop shows in the key at "
                            << std::dec << at.x() << "," << at.y();
    }
}

// A desktop label as GTK draws it: white glyphs with a soft black shadow under them (a blurred
// copy a pixel down and right, its coverage falling over a few pixels), and an icon beside it
// whose antialiased edge covers the backdrop in part.
Layers labelAndIcon(int w, int h) {
    std::vector<double> glyphs(std::size_t(w * h));
    auto glyph = [&](int x, int y) -> double& { return glyphs[std::size_t(y * w + x)]; };
    for (int x = 8; x < 70; ++x)
        for (int y = 30; y < 40; ++y)
            if (x % 5 < 2 || y == 30 || y == 39) glyph(x, y) = x % 5 == 1 || y == 30 ? 0.5 : 1;
    Layers layers{w, h};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double shadow = 0;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) {
                    const int gx = x - 1 + dx, gy = y - 1 + dy;
                    if (gx >= 0 && gy >= 0 && gx < w && gy < h) shadow += glyph(gx, gy) / 25;
                }
            shadow = std::min(1.0, shadow * 2.4) * 0.7;
            const double text = glyph(x, y), coverage = text + (1 - text) * shadow;
            if (coverage > 0) layers.pixels[std::size_t(y * w + x)] = {{255 * text, 255 * text, 255 * text}, coverage};
        }
    // The icon: a page with a grey rim, its round corner antialiased.
    for (int y = 2; y < 26; ++y)
        for (int x = 80; x < 100; ++x) {
            const double cx = std::max(0.0, std::abs(x + 0.5 - 90) - 6), cy = std::max(0.0, std::abs(y + 0.5 - 14) - 8);
            const double edge = std::clamp(4.0 - std::hypot(cx, cy), 0.0, 1.0);
            if (edge > 0) layers.set(x, y, std::hypot(cx, cy) > 1 ? qRgb(120, 124, 130) : qRgb(246, 246, 244), edge);
        }
    return layers;
}

// Backdrops like xfdesktop's pictures: a bright blue gradient crossed by a lighter band with a
// sharp edge (xfce-stripes.png), and a dark one crossed by thin light lines (its default picture).
QImage brightStripes(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double t = double(y) / h;
            const bool band = y >= h / 3 && y < h / 2 + 3;
            image.setPixel(x, y, band ? qRgb(90 + x / 2, 180 + x / 8, 247)
                                      : qRgb(int(1 + 10 * t), int(164 - 74 * t), int(248 - 18 * t)));
        }
    return image;
}

QImage lightLines(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int line = (x * 2 + y) % 13;
            image.setPixel(x, y, line == 0 ? qRgb(222, 234, 242) : line == 1 ? qRgb(95, 140, 165) : qRgb(20, 62, 92));
        }
    return image;
}

// The key of a label's shadow and an icon's edge keeps nothing of the backdrop: over a bright
// picture a dark translucent pixel is black laid thin, not a bluish one laid whole, and a page
// crossed by a light line of nearly its colour stays whole.
TEST(DesktopKey, LabelShadowsAndIconEdgesComeOutTheSameOverEveryPicture) {
    constexpr int w = 104, h = 48;
    const Layers layers = labelAndIcon(w, h);
    const QRect label(0, 0, 76, h), icon(76, 0, w - 76, h);
    struct Case {
        QImage backdrop;
        int labelMost, iconMost;  // levels
    };
    // A glyph's edge over its shadow is a grey, which over a light line of nearly grey is hard to
    // tell from another grey laid thinner, and an icon's rim's soft corner there from a shadow: a
    // few levels more there.
    const Case cases[] = {{plain(w, h, qRgb(9, 102, 233)), 4, 4},
                          {plain(w, h, qRgb(58, 110, 165)), 4, 4},
                          {brightStripes(w, h), 4, 4},
                          {lightLines(w, h), 8, 8}};
    for (const Case& c : cases) {
        const auto [labelWorst, labelAt] = layers.keyedOver(c.backdrop, label);
        EXPECT_LE(labelWorst, c.labelMost) << "over " << std::hex << c.backdrop.pixel(0, h - 1)
                                           << " the backdrop shows in the label's key at " << std::dec
                                           << labelAt.x() << "," << labelAt.y();
        const auto [iconWorst, iconAt] = layers.keyedOver(c.backdrop, icon);
        EXPECT_LE(iconWorst, c.iconMost) << "over " << std::hex << c.backdrop.pixel(0, h - 1)
                                         << " the backdrop shows in the icon's key at " << std::dec << iconAt.x()
                                         << "," << iconAt.y();
    }
}

TEST(DesktopKey, WithoutAMatchingBackdropEverythingStays) {
    QImage drawn(4, 4, QImage::Format_RGB32);
    drawn.fill(qRgb(10, 20, 30));
    const QImage keyed = x11::keyAgainstBackdrop(drawn, QImage());
    EXPECT_EQ(keyed.pixelColor(2, 2), QColor(10, 20, 30));
}

}  // namespace
}  // namespace nb
