#pragma once
// A picture scaled into a framebuffer with images laid over it pixel for pixel, as a painter
// draws them (premultiplied source over), all in one pass that writes each pixel once: the
// wallpaper's scene, its note labels and the desktop icons, without a full-screen blend per
// layer. Needs a current context of the share group; an instance belongs to the context it was
// made in.

#include "platform/GpuTarget.h"

#include <QImage>
#include <QPoint>
#include <QRect>

#include <array>
#include <memory>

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
    // One program for each set of non-empty shown layers (a bit per layer).
    static constexpr unsigned variantCount = 1u << layerCount;
    struct Layer {
        unsigned texture = 0;
        QSize size;
        QPoint corner;
    };
    explicit LayeredPicture(const std::array<unsigned, variantCount>& programs);
    // Where layer i's image lies in the target (empty without one).
    QRect area(int i) const;
    // Makes the program current with the uniforms of the target and the layers.
    void use(unsigned program, const FramebufferRef& target) const;

    std::array<unsigned, variantCount> programs_;
    std::array<Layer, layerCount> layers_;
};

}  // namespace nb::gpu
