#pragma once
// How a wallpaper window puts a frame on screen, chosen by the GPU. On a GPU, OpenGL: the window has
// a context of its own, and one GL pass scales the scene into its framebuffer with the layers over
// it (gpu::LayeredPicture), nearly free there. On a software rasteriser, where that pass costs a
// shader run for every window pixel, raster: the scene is read back once and the CPU scales it into
// the window's backing store with the layers over it (gpu::LayeredImage), at a fraction of the cost.

#include "platform/GpuImages.h"
#include "platform/GpuTarget.h"

#include <QImage>
#include <QPoint>
#include <QString>

#include <array>
#include <memory>

class QWindow;

namespace nb {

class WallpaperPresenter {
public:
    enum class Kind { OpenGL, Raster };
    static constexpr int layerCount = gpu::LayeredPicture::layerCount;

    // The kind for the process's GPU: raster on a software rasteriser, else OpenGL.
    static Kind forGpu();
    // A presenter for the window, which gets the surface type it needs (before it is created).
    static std::unique_ptr<WallpaperPresenter> create(Kind kind, QWindow& window);
    virtual ~WallpaperPresenter() = default;

    virtual Kind kind() const = 0;
    // Makes current a context of the share group that the scene is drawn in, and makes the
    // presenter's own GPU parts on the first call. False with the reason when it cannot.
    virtual bool makeCurrent(QString* error) = 0;
    // As gpu::LayeredPicture's (with the context current).
    virtual void setLayer(int i, const QImage& image, QPoint corner) = 0;
    virtual void moveLayer(int i, QPoint corner) = 0;
    // Shows the scene scaled over the whole window, and over it the shown layers in order.
    virtual void present(const gpu::RenderTarget& scene, const std::array<bool, layerCount>& shown) = 0;
};

}  // namespace nb
