#pragma once
// A picture scaled into a framebuffer with images laid over it pixel for pixel, as a painter
// draws them (premultiplied source over), all in one pass that writes each pixel once: the
// wallpaper's scene, its note labels and the desktop icons, without a full-screen blend per
// layer. Where a layer is clear it is not read, and where it is opaque nothing below it is.
// LayeredPicture does it on the GPU; LayeredImage does the same with the CPU from a picture read
// back, for a software rasteriser, where the pass costs a shader run for every pixel it writes.

#include "platform/GpuTarget.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace nb::gpu {

// A layer's image in squares of `size` pixels from its top-left corner, each known to be all clear,
// all opaque or mixed (premultiplied 32-bit pixels, alpha in the fourth byte).
class LayerTiles {
public:
    static constexpr int size = 64;
    enum class Kind : std::uint8_t { Clear, Opaque, Mixed };
    LayerTiles() = default;
    explicit LayerTiles(const QImage& pixels);
    // The tile holding the image's pixel `at`.
    Kind at(QPoint at) const { return tiles_[std::size_t((at.y() / size) * across_ + at.x() / size)]; }

private:
    std::vector<Kind> tiles_;  // rows of across_, top first
    int across_ = 0;
};

class LayeredPicture {
public:
    static constexpr int layerCount = 2;

    // Null with the reason when its program cannot be built.
    static std::unique_ptr<LayeredPicture> create(QString* error);
    ~LayeredPicture();
    LayeredPicture(const LayeredPicture&) = delete;
    LayeredPicture& operator=(const LayeredPicture&) = delete;

    // Replaces layer i's image (uploaded now, at its pixel size; premultiplied ARGB32 goes up as
    // it is); a null image empties the layer. Its top-left pixel stands at `corner` (y down from
    // the target's top edge).
    void setLayer(int i, const QImage& image, QPoint corner);
    void moveLayer(int i, QPoint corner) { layers_[std::size_t(i)].corner = corner; }
    // Draws `picture` scaled over the whole target with linear filtering, and over it the shown
    // layers in order, so later layers lie above earlier ones.
    void draw(const RenderTarget& picture, const FramebufferRef& target, const std::array<bool, layerCount>& shown) const;

private:
    // One program for each set of layers read (a bit per layer) with or without the picture (the
    // bit above them).
    static constexpr unsigned pictureBit = 1u << layerCount;
    static constexpr unsigned variantCount = pictureBit << 1;
    struct Layer {
        unsigned texture = 0;
        QSize size;
        QPoint corner;
        LayerTiles tiles;
    };
    LayeredPicture(unsigned vertex, const std::array<unsigned, variantCount>& programs, unsigned vertexArray,
                   unsigned vertexBuffer);
    // Links the program of one variant with the vertex stage; 0 with the log on failure.
    static unsigned linkVariant(unsigned vertex, unsigned mask, QString* log);
    // The program of a variant, linked now unless it is.
    unsigned program(unsigned mask) const;
    // Where layer i's image lies in the target (empty without one).
    QRect area(int i) const;
    // The tile of layer i that holds the target's pixel `at` (inside the layer's area).
    LayerTiles::Kind tileAt(int i, QPoint at) const;
    // The program for a rectangle lying within one tile of each layer: the layers read and whether
    // the picture is.
    unsigned variantFor(const QRect& cell, const std::array<QRect, layerCount>& areas) const;
    // Makes the program current with the uniforms of the target and the layers.
    void use(unsigned program, const FramebufferRef& target) const;

    unsigned vertex_;                                    // the vertex stage, kept for the later links
    mutable std::array<unsigned, variantCount> programs_;  // 0 until first drawn (the picture's from the start)
    unsigned vertexArray_;
    unsigned vertexBuffer_;
    std::array<Layer, layerCount> layers_;
};

// The layered picture drawn by the CPU into an image. The picture is sampled where the GL pass
// samples it (bilinear, each pixel's centre, clamped to the edge) with 8-bit weights, so the two
// differ by a level or so; the layers are laid as there, clear tiles skipped, opaque ones copied.
class LayeredImage {
public:
    static constexpr int layerCount = LayeredPicture::layerCount;

    // As LayeredPicture's: the image is kept (shared, not copied), its top-left pixel at `corner`.
    void setLayer(int i, const QImage& image, QPoint corner);
    void moveLayer(int i, QPoint corner) { layers_[std::size_t(i)].corner = corner; }
    // Draws `picture` (32-bit, alpha ignored, rows in GL's order: the bottom row first, as
    // RenderTarget::readBottomUp gives them) scaled over the whole of `into` (RGB32 or premultiplied
    // ARGB32, left opaque), and over it the shown layers in order.
    void draw(const QImage& picture, QImage& into, const std::array<bool, layerCount>& shown);

private:
    struct Layer {
        QImage image;
        QPoint corner;
        LayerTiles tiles;
    };
    // Lays layer i over row y of the target.
    void layRow(int i, int y, std::uint32_t* row, int width) const;

    std::array<Layer, layerCount> layers_;
    // Picture rows scaled across, for the target rows between them: an even and an odd one.
    std::array<std::vector<std::uint32_t>, 2> rows_;
};

}  // namespace nb::gpu
