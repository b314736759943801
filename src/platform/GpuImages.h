#pragma once
// A picture scaled into a framebuffer with images laid over it pixel for pixel, as a painter
// draws them (premultiplied source over), all in one pass that writes each pixel once: the
// wallpaper's scene, its note labels and the desktop icons, without a full-screen blend per
// layer. Where a layer is clear it is not read, and where it is opaque nothing below it is.
// Needs a current context of the share group; an instance belongs to the context it was made in.

#include "platform/GpuTarget.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace nb::gpu {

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
    // A layer's image in squares of this many pixels from its corner, each known to be all clear,
    // all opaque or mixed.
    static constexpr int tileSize = 64;
    enum class Tile : std::uint8_t { Clear, Opaque, Mixed };
    struct Layer {
        unsigned texture = 0;
        QSize size;
        QPoint corner;
        std::vector<Tile> tiles;  // rows of tilesAcross, top first
        int tilesAcross = 0;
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
    Tile tileAt(int i, QPoint at) const;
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

}  // namespace nb::gpu
