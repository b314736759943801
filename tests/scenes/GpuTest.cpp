// The GPU platform module: headless contexts, targets, read-back and PNG output.
#include "platform/GpuContext.h"
#include "platform/GpuImages.h"
#include "platform/GpuTarget.h"
#include "support/TempDir.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

namespace nb::gpu {
namespace {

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

TEST(Gpu, TargetsAreBoundedAndReadBack) {
    ASSERT_TRUE(ShareGroup::instance());
    ShareGroup::instance()->makeCurrent();
    QString error;
    EXPECT_FALSE(RenderTarget::create(0, 10, RenderTarget::Format::RGBA8, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(RenderTarget::create(10, RenderTarget::maxSize + 1, RenderTarget::Format::RGBA8, nullptr));
    for (auto format : {RenderTarget::Format::RGBA8, RenderTarget::Format::RGBA32F}) {
        auto target = RenderTarget::create(5, 3, format, &error);
        ASSERT_TRUE(target) << error.toStdString();
        beginPass(target->ref());
        clear(0.0f, 0.5f, 1.0f, 1.0f);
        const std::vector<float> floats = target->readFloats();
        ASSERT_EQ(floats.size(), 5u * 3u * 4u);
        EXPECT_NEAR(floats[1], 0.5f, 0.01f);
        EXPECT_NEAR(floats[2], 1.0f, 1e-6f);
        const QImage image = target->readImage();
        EXPECT_EQ(image.size(), QSize(5, 3));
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
    EXPECT_FALSE(writePng(image, dir.file("missing/b.png"), &error));
    EXPECT_TRUE(error.contains("missing/b.png"));
    EXPECT_FALSE(writePng(QImage(), path, &error)) << "an empty picture cannot be encoded";
    EXPECT_EQ(QImage(path).pixelColor(1, 1), QColor(Qt::red)) << "the earlier file is untouched";
}

// A layer of premultiplied pixels: opaque squares, a translucent band, a hole and clear space, so
// that its tiles are opaque, mixed and clear.
QImage layerImage(QSize size, QColor colour, QRect opaque, QRect hole) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(opaque, colour);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(hole, Qt::transparent);
    QColor faint = colour;
    faint.setAlphaF(0.4f);
    p.fillRect(QRect(0, size.height() - 9, size.width(), 5), faint);
    return image;
}

TEST(Gpu, LayersLieOverThePictureAsAPainterLaysThem) {
    ASSERT_TRUE(ShareGroup::instance());
    ShareGroup::instance()->makeCurrent();
    QString error;
    auto layered = LayeredPicture::create(&error);
    ASSERT_TRUE(layered) << error.toStdString();
    auto picture = RenderTarget::create(40, 30, RenderTarget::Format::RGBA8, &error);
    auto target = RenderTarget::create(300, 220, RenderTarget::Format::RGBA8, &error);
    ASSERT_TRUE(picture && target) << error.toStdString();
    beginPass(picture->ref());
    clear(0.2f, 0.6f, 0.3f, 1.0f);
    const QColor scene = QColor::fromRgbF(0.2f, 0.6f, 0.3f);

    // Notes opaque over two whole tiles and part of a third, with a hole in the first; icons at an
    // odd place, partly off the target, opaque over one of their tiles.
    const QImage notes = layerImage({210, 150}, QColor(200, 40, 90), {0, 0, 160, 64}, {20, 10, 6, 4});
    const QImage icons = layerImage({120, 100}, QColor(30, 30, 220), {0, 0, 64, 64}, {});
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
        layered->setLayer(0, notes, c.notesAt);
        layered->setLayer(1, icons, {0, 0});
        layered->moveLayer(1, c.iconsAt);
        layered->draw(*picture, target->ref(), c.shown);
        const QImage drawn = target->readImage().convertToFormat(QImage::Format_ARGB32);

        QImage expected(target->width(), target->height(), QImage::Format_ARGB32_Premultiplied);
        expected.fill(scene);
        QPainter p(&expected);
        if (c.shown[0]) p.drawImage(c.notesAt, notes);
        if (c.shown[1]) p.drawImage(c.iconsAt, icons);
        p.end();
        const QImage want = expected.convertToFormat(QImage::Format_ARGB32);
        int worst = 0;
        QPoint worstAt;
        for (int y = 0; y < want.height(); ++y)
            for (int x = 0; x < want.width(); ++x) {
                const QRgb a = drawn.pixel(x, y), b = want.pixel(x, y);
                const int d = std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                        std::abs(qBlue(a) - qBlue(b))});
                if (d > worst) worst = d, worstAt = {x, y};
            }
        EXPECT_LE(worst, 1) << "at " << worstAt.x() << "," << worstAt.y() << " with notes at " << c.notesAt.x() << ","
                            << c.notesAt.y() << " and icons at " << c.iconsAt.x() << "," << c.iconsAt.y();
    }
}

}  // namespace
}  // namespace nb::gpu
