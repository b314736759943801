// The GPU platform module: headless contexts, targets, read-back and PNG output.
#include "platform/GpuContext.h"
#include "platform/GpuTarget.h"
#include "support/TempDir.h"

#include <QFile>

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

}  // namespace
}  // namespace nb::gpu
