// The GPU platform module: headless contexts, targets, read-back and PNG output.
#include "platform/GpuContext.h"
#include "platform/GpuImages.h"
#include "platform/GpuTarget.h"
#include "support/TempDir.h"

#include <QFile>
#include <QPainter>

#include <algorithm>

#include <gtest/gtest.h>

namespace nb::gpu {
namespace {

// The share group is created on first use and then shared, so the other tests that draw fetch the
// same instance. They must still make it current themselves before any GL call.
TEST(Gpu, HeadlessShareGroupHasAnOpenGLCoreContext) {
    QString error;
    ShareGroup* group = ShareGroup::instance(&error);
    ASSERT_TRUE(group) << error.toStdString();
    EXPECT_TRUE(group->makeCurrent());
    EXPECT_FALSE(group->rendererName().isEmpty());
    EXPECT_TRUE(QStringList({"surfaceless", "device", "pbuffer"}).contains(group->platformName()));
    EXPECT_TRUE(currentContextKey());
    EXPECT_EQ(ShareGroup::instance(), group) << "one share group per process";
}

TEST(Gpu, LowPowerRenderers) {
    // AMD's renderer string also mentions LLVM, so a match has to look for "llvmpipe" and not for
    // "LLVM". Integrated Intel graphics counts as low power alongside the software renderers.
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
    };
    for (const auto& [name, low] : cases) EXPECT_EQ(isLowPowerRenderer(QString::fromLatin1(name)), low) << name;
}

TEST(Gpu, SoftwareRenderers) {
    // The Intel entry is what separates this test from the low-power one: slow hardware is still
    // hardware.
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 580 Series (polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
    };
    for (const auto& [name, software] : cases)
        EXPECT_EQ(isSoftwareRenderer(QString::fromLatin1(name)), software) << name;
}

TEST(Gpu, TargetsAreBoundedAndReadBack) {
    ASSERT_TRUE(ShareGroup::instance());
    // Creating, clearing and reading a target are GL work and need a current context on this
    // thread.
    ShareGroup::instance()->makeCurrent();
    QString error;
    EXPECT_FALSE(RenderTarget::create(0, 10, RenderTarget::Format::RGBA8, &error));
    EXPECT_FALSE(error.isEmpty());
    // The error pointer is optional, so a refused size must not write through null.
    EXPECT_FALSE(RenderTarget::create(10, RenderTarget::maxSize + 1, RenderTarget::Format::RGBA8, nullptr));
    for (auto format : {RenderTarget::Format::RGBA8, RenderTarget::Format::RGBA32F}) {
        auto target = RenderTarget::create(5, 3, format, &error);
        ASSERT_TRUE(target) << error.toStdString();
        beginPass(target->ref());
        clear(0.0f, 0.5f, 1.0f, 1.0f);
        const std::vector<float> floats = target->readFloats();
        // Four floats per pixel: 5 x 3 x 4 = 60. The size is asserted because the next lines index
        // the vector.
        ASSERT_EQ(floats.size(), 5u * 3u * 4u);
        // Eight bits cannot hold 0.5 exactly, as 127/255 is 0.498 and 128/255 is 0.502, hence the
        // wide tolerance. Blue at 1.0 is exact in both formats and gets a narrow one.
        EXPECT_NEAR(floats[1], 0.5f, 0.01f);
        EXPECT_NEAR(floats[2], 1.0f, 1e-6f);
        const QImage image = target->readImage();
        EXPECT_EQ(image.size(), QSize(5, 3));
        // The last pixel of the last row, so a clear or a read-back that covers only part of the
        // target fails.
        EXPECT_EQ(qBlue(image.pixel(4, 2)), 255);
    }
}

TEST(Gpu, PngIsWrittenWholeOrNotAtAll) {
    TempDir dir;
    QImage image(4, 4, QImage::Format_RGBA8888);
    image.fill(Qt::red);
    const QString path = dir.file("a.png");
    QString error;
    ASSERT_TRUE(writePng(image, path, &error)) << error.toStdString();
    EXPECT_EQ(QImage(path).pixelColor(1, 1), QColor(Qt::red));
    // The directory does not exist and is not created for the caller. The error has to name the
    // path.
    EXPECT_FALSE(writePng(image, dir.file("missing/b.png"), &error));
    EXPECT_TRUE(error.contains("missing/b.png"));
    // This write aims at the file that already exists, so that the next check can show a failure
    // does not truncate or replace it.
    EXPECT_FALSE(writePng(QImage(), path, &error)) << "an empty picture cannot be encoded";
    EXPECT_EQ(QImage(path).pixelColor(1, 1), QColor(Qt::red)) << "the earlier file is untouched";
}

// The largest difference of two pictures in any colour channel, in 8-bit levels, and where it is.
std::pair<int, QPoint> largestDifference(const QImage& a, const QImage& b) {
    // Both pictures go to one unpremultiplied format, so their channels can be compared directly.
    // The second must be at least as large as the first, whose size sets the loops. Alpha is not
    // compared.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32), y = b.convertToFormat(QImage::Format_ARGB32);
    int worst = 0;
    QPoint at;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            // Strictly greater keeps the first of equally bad pixels in reading order. For
            // identical pictures the place stays (0, 0).
            if (d > worst) worst = d, at = {col, row};
        }
    return {worst, at};
}

// A layer of premultiplied pixels: opaque squares, a translucent band, a hole and clear space, so
// that its tiles are opaque, mixed and clear.
QImage layerImage(QSize size, QColor colour, QRect opaque, QRect hole) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(opaque, colour);
    // Under the default mode, painting with a transparent colour changes nothing. Source mode
    // replaces the pixels, which is what cuts the hole and stores the band below with its exact
    // alpha.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(hole, Qt::transparent);
    QColor faint = colour;
    faint.setAlphaF(0.4f);
    // The band covers five rows near the bottom, for a height of 150 rows 141 to 145, clear of the
    // opaque block.
    p.fillRect(QRect(0, size.height() - 9, size.width(), 5), faint);
    return image;
}

// QPainter is the reference: each case is drawn once by the GL pass and once on the CPU, and the
// two results are compared pixel by pixel.
TEST(Gpu, LayersLieOverThePictureAsAPainterLaysThem) {
    ASSERT_TRUE(ShareGroup::instance());
    ShareGroup::instance()->makeCurrent();
    QString error;
    auto layered = LayeredPicture::create(&error);
    ASSERT_TRUE(layered) << error.toStdString();
    auto picture = RenderTarget::create(40, 30, RenderTarget::Format::RGBA8, &error);
    auto target = RenderTarget::create(300, 220, RenderTarget::Format::RGBA8, &error);
    ASSERT_TRUE(picture && target) << error.toStdString();
    // The picture is a single colour, so stretching 40 x 30 over 300 x 220 cannot alter it and the
    // comparison concerns the layers alone. Scaling has its own test below.
    beginPass(picture->ref());
    clear(0.2f, 0.6f, 0.3f, 1.0f);
    const QColor scene = QColor::fromRgbF(0.2f, 0.6f, 0.3f);

    // Notes opaque over two whole tiles and part of a third, with a hole in the first; icons at an
    // odd place, partly off the target, opaque over one of their tiles.
    const QImage notes = layerImage({210, 150}, QColor(200, 40, 90), {0, 0, 160, 64}, {20, 10, 6, 4});
    const QImage icons = layerImage({120, 100}, QColor(30, 30, 220), {0, 0, 64, 64}, {});
    // At (221, 151) the icons reach to 341 x 251 and so past the right and bottom edges of a 300 x
    // 220 target; at (-30, 90) they cross the left one. The last two cases hide one layer each.
    const struct {
        QPoint notesAt, iconsAt;
        std::array<bool, 2> shown;
    } cases[] = {
        {{13, 7}, {221, 151}, {true, true}},
        {{0, 0}, {-30, 90}, {true, true}},
        {{64, 64}, {40, 20}, {true, true}},
        {{13, 7}, {221, 151}, {false, true}},
        {{13, 7}, {221, 151}, {true, false}},
    };
    for (const auto& c : cases) {
        // The same LayeredPicture serves each case, so setting a layer has to replace whatever the
        // case before left there.
        layered->setLayer(0, notes, c.notesAt);
        layered->setLayer(1, icons, {0, 0});
        // The icons are set at the origin and then moved, which checks that a move alone places
        // the layer. The notes are placed directly by setLayer.
        layered->moveLayer(1, c.iconsAt);
        layered->draw(*picture, target->ref(), c.shown);
        const QImage drawn = target->readImage().convertToFormat(QImage::Format_ARGB32);

        QImage expected(target->width(), target->height(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(scene);
        QPainter p(&expected);
        // Notes first, then icons: the layer with the higher index lies on top.
        if (c.shown[0]) p.drawImage(c.notesAt, notes);
        if (c.shown[1]) p.drawImage(c.iconsAt, icons);
        p.end();
        const auto [worst, worstAt] = largestDifference(drawn, expected);
        // One level is allowed for rounding when the translucent band is blended in 8 bits.
        EXPECT_LE(worst, 1) << "at " << worstAt.x() << "," << worstAt.y() << " with notes at " << c.notesAt.x() << ","
                            << c.notesAt.y() << " and icons at " << c.iconsAt.x() << "," << c.iconsAt.y();
    }
}

// A picture with sharp edges, steep and gentle gradients in every channel.
QImage patternImage(QSize size) {
    // Red jumps by 37 a column and wraps, from 222 at x = 6 to 3 at x = 7 in the top row. Green
    // alternates between 20 and 220 in blocks of 5 x 4, and blue rises slowly from top to bottom.
    // A sampling position that is slightly off shows most in red and green.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, ((x / 5 + y / 4) % 2) * 200 + 20, (y * 255) / size.height()));
    return image;
}

// The CPU lays the picture read back as the GL pass lays it: scaled the same way (up by the
// wallpaper's 4/3, by odd ratios, down), the notes and the icons over it.
TEST(Gpu, TheLayeredImageShowsWhatTheLayeredPictureShows) {
    ASSERT_TRUE(ShareGroup::instance());
    ShareGroup::instance()->makeCurrent();
    QString error;
    auto layered = LayeredPicture::create(&error);
    ASSERT_TRUE(layered) << error.toStdString();
    const QImage notes = layerImage({210, 150}, QColor(200, 40, 90), {0, 0, 160, 64}, {20, 10, 6, 4});
    const QImage icons = layerImage({120, 100}, QColor(30, 30, 220), {0, 0, 64, 64}, {});
    const struct {
        QSize picture, target;
        QPoint notesAt, iconsAt;
        std::array<bool, 2> shown;
    } cases[] = {
        {{240, 165}, {320, 220}, {13, 7}, {181, 121}, {true, true}},
        {{48, 36}, {300, 221}, {64, 64}, {-30, 90}, {true, true}},
        {{157, 101}, {300, 220}, {0, 0}, {40, 20}, {false, true}},
        {{300, 220}, {97, 61}, {-20, 5}, {40, 20}, {true, false}},
        {{2, 1}, {40, 30}, {0, 0}, {0, 0}, {false, false}},
    };
    for (const auto& c : cases) {
        // The pattern goes into the picture as a layer of a first pass, opaque over all of it.
        auto blank = RenderTarget::create(1, 1, RenderTarget::Format::RGBA8, &error);
        auto picture = RenderTarget::create(c.picture.width(), c.picture.height(), RenderTarget::Format::RGBA8, &error);
        auto target = RenderTarget::create(c.target.width(), c.target.height(), RenderTarget::Format::RGBA8, &error);
        ASSERT_TRUE(blank && picture && target) << error.toStdString();
        // Pattern and picture have the same size here, so the pattern arrives unscaled. It is
        // opaque, so nothing of the blank target, which is never cleared, shows through.
        layered->setLayer(0, patternImage(c.picture), {0, 0});
        // An empty image takes away the icons that the previous case left in this layer.
        layered->setLayer(1, QImage(), {0, 0});
        layered->draw(*blank, picture->ref(), {true, false});

        layered->setLayer(0, notes, c.notesAt);
        layered->setLayer(1, icons, c.iconsAt);
        LayeredImage laid;
        laid.setLayer(0, notes, c.notesAt);
        // Position is set by a move here and by setLayer on the GL side, and both ways must end at
        // the same place.
        laid.setLayer(1, icons, {0, 0});
        laid.moveLayer(1, c.iconsAt);
        layered->draw(*picture, target->ref(), c.shown);
        // The read-back goes to the CPU version as it is, with no flip here, while its output is
        // compared directly with readImage. The CPU version therefore has to cope with the row
        // order itself.
        QImage readBack;
        picture->readBottomUp(readBack);
        // The pixels start out undefined, so draw must write the whole image. Its size also tells
        // draw how far to scale the picture.
        QImage drawn(c.target, QImage::Format_RGB32);
        laid.draw(readBack, drawn, c.shown);

        const auto [worst, at] = largestDifference(drawn, target->readImage());
        // Scaling rounds as well as blending, on both sides, so two levels are allowed.
        EXPECT_LE(worst, 2) << "at " << at.x() << "," << at.y() << " of " << c.target.width() << "x"
                            << c.target.height() << " from " << c.picture.width() << "x" << c.picture.height();
        EXPECT_EQ(qAlpha(drawn.pixel(at)), 255);
    }
}

}  // namespace
}  // namespace nb::gpu
