/*
 * Shows a drawn scene in a window, with the layers over it, through one of two presenters that
 * share an interface. One draws with an OpenGL context tied to the window; the other reads the
 * scene back and composes it on the CPU into a backing store. In both, makeCurrent has to succeed
 * before present, since drawing the scene and reading it both need a current context. Layers set
 * or moved between frames are kept by the presenter and take effect at the next present.
 */
#include "app/windows/WallpaperPresenter.h"

#include "platform/GpuContext.h"

#include <QBackingStore>
#include <QOpenGLContext>
#include <QPainter>
#include <QWindow>

#include <cmath>

namespace nb {
namespace {

// The window's pixels (device pixels, for the layers lie in them).
QSize deviceSize(const QWindow& window) {
    // Rounded, not cut off: a width of 1366 at ratio 1.25 is 1707.5 and gives 1708.
    const qreal ratio = window.devicePixelRatio();
    return {int(std::lround(window.width() * ratio)), int(std::lround(window.height() * ratio))};
}

class OpenGLPresenter final : public WallpaperPresenter {
public:
    explicit OpenGLPresenter(QWindow& window) : window_(window) {
        // WallpaperWindow passes itself from its initialiser list, so only its QWindow part is
        // constructed here.
        window.setSurfaceType(QSurface::OpenGLSurface);
    }
    ~OpenGLPresenter() override {
        // GL objects must be freed with their context current. Layers exist only after a
        // successful makeCurrent, so context_ is not null when layers_ is set.
        if (layers_ && context_->makeCurrent(&window_)) {
            layers_.reset();
            context_->doneCurrent();
        }
    }

    Kind kind() const override { return Kind::OpenGL; }

    bool makeCurrent(QString* error) override {
        if (!context_) {
            // The scene programs belong to the process's share group, which hangs off Qt's global context.
            context_ = std::make_unique<QOpenGLContext>();
            // Sharing and format count only if set before create(). Sharing lets this context use
            // the scene's texture.
            context_->setShareContext(QOpenGLContext::globalShareContext());
            context_->setFormat(window_.requestedFormat());
            if (!context_->create()) {
                if (error) *error = QStringLiteral("no OpenGL context for the window");
                return false;
            }
        }
        if (!context_->makeCurrent(&window_)) {
            if (error) *error = QStringLiteral("the window's OpenGL context could not be made current");
            return false;
        }
        if (!layers_) layers_ = gpu::LayeredPicture::create(error);
        return bool(layers_);
    }

    void setLayer(int i, const QImage& image, QPoint corner) override { layers_->setLayer(i, image, corner); }
    void moveLayer(int i, QPoint corner) override { layers_->moveLayer(i, corner); }

    void present(const gpu::RenderTarget& scene, const std::array<bool, layerCount>& shown) override {
        const QSize size = deviceSize(window_);
        layers_->draw(scene, {context_->defaultFramebufferObject(), size.width(), size.height()}, shown);
        context_->swapBuffers(&window_);
    }

private:
    QWindow& window_;
    std::unique_ptr<QOpenGLContext> context_;
    std::unique_ptr<gpu::LayeredPicture> layers_;  // scales the scene in, lays notes and icons over it
};

class RasterPresenter final : public WallpaperPresenter {
public:
    explicit RasterPresenter(QWindow& window) : window_(window), store_(&window) {
        window.setSurfaceType(QSurface::RasterSurface);
    }

    Kind kind() const override { return Kind::Raster; }

    bool makeCurrent(QString* error) override {
        // A raster window carries no GL, so the scene is drawn and read back in the share group's
        // own context.
        gpu::ShareGroup* group = gpu::ShareGroup::instance(error);
        if (group && group->makeCurrent()) return true;
        if (group && error) *error = QStringLiteral("the shared OpenGL context could not be made current");
        return false;
    }

    void setLayer(int i, const QImage& image, QPoint corner) override { layers_.setLayer(i, image, corner); }
    void moveLayer(int i, QPoint corner) override { layers_.moveLayer(i, corner); }

    void present(const gpu::RenderTarget& scene, const std::array<bool, layerCount>& shown) override {
        scene.readBottomUp(picture_);
        // Logical units, as the backing store expects; its image may be larger. At ratio 1.5 a
        // 1280x720 window has 1920x1080 pixels.
        const QRect whole(QPoint(), window_.size());
        if (store_.size() != whole.size()) store_.resize(whole.size());
        store_.beginPaint(whole);
        // The paint device is valid only between beginPaint and endPaint. The devType check is
        // what makes the cast to QImage sound.
        QPaintDevice* device = store_.paintDevice();
        auto* image = device->devType() == QInternal::Image ? static_cast<QImage*>(device) : nullptr;
        if (image && (image->format() == QImage::Format_RGB32 || image->format() == QImage::Format_ARGB32_Premultiplied)) {
            layers_.draw(picture_, *image, shown);  // straight into the pixels the window shows
        } else {
            const QSize size = deviceSize(window_);
            if (frame_.size() != size) frame_ = QImage(size, QImage::Format_RGB32);
            layers_.draw(picture_, frame_, shown);
            // The painter ends with this block, as it must before endPaint.
            QPainter painter(device);
            // Replaces the old pixels instead of blending with them.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(QRectF(whole), frame_);
        }
        store_.endPaint();
        store_.flush(whole);
    }

private:
    QWindow& window_;
    QBackingStore store_;
    gpu::LayeredImage layers_;
    QImage picture_;  // the scene read back, the bottom row first
    QImage frame_;    // the window's picture where the backing store is not a 32-bit image
};

}  // namespace

WallpaperPresenter::Kind WallpaperPresenter::forGpu() {
    // Without a share group the answer is OpenGL.
    const gpu::ShareGroup* group = gpu::ShareGroup::instance();
    return group && group->isSoftwareRasteriser() ? Kind::Raster : Kind::OpenGL;
}

std::unique_ptr<WallpaperPresenter> WallpaperPresenter::create(Kind kind, QWindow& window) {
    if (kind == Kind::Raster) return std::make_unique<RasterPresenter>(window);
    return std::make_unique<OpenGLPresenter>(window);
}

}  // namespace nb
