#pragma once
// Images drawn over a framebuffer pixel for pixel, as a painter draws them: premultiplied
// source over the framebuffer, each at a whole-pixel place (the note labels over the wallpaper).
// Needs a current context of the share group; an instance belongs to the context it was made in.

#include "platform/GpuTarget.h"

#include <QImage>
#include <QPoint>

#include <memory>
#include <vector>

namespace nb::gpu {

class ImageLayer {
public:
    // Null with the reason when its program cannot be built.
    static std::unique_ptr<ImageLayer> create(QString* error);
    ~ImageLayer();
    ImageLayer(const ImageLayer&) = delete;
    ImageLayer& operator=(const ImageLayer&) = delete;

    // Replaces the images (uploaded now, at their pixel size); null images are kept as empty.
    void setImages(const std::vector<const QImage*>& images);
    std::size_t imageCount() const { return textures_.size(); }
    // Draws image i with its top-left pixel at corners[i] (y down from the target's top edge),
    // in order, so later images lie above earlier ones. Corners past the image count are ignored.
    void draw(const FramebufferRef& target, const std::vector<QPoint>& corners) const;

private:
    struct Texture {
        unsigned id = 0;
        QSize size;
    };
    explicit ImageLayer(unsigned program);
    void clear();

    unsigned program_;
    int cornerLocation_;
    int sizeLocation_;
    int targetLocation_;
    std::vector<Texture> textures_;
};

}  // namespace nb::gpu
