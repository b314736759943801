#pragma once
// Offscreen colour targets with read-back, and the pass state every scene and overlay draws under.

#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace nb::gpu {

// Where a pass draws: a framebuffer object (0 = the context's default framebuffer) and its size.
struct FramebufferRef {
    unsigned framebuffer = 0;
    int width = 0;
    int height = 0;
};

// Binds the framebuffer, sets the viewport to its size and the blending of every pipeline:
// colour = src × src.a + dst × (1 − src.a); alpha = src + dst × (1 − src.a), both operations add.
// Also binds a vertex array (core profile needs one even without vertex buffers).
void beginPass(const FramebufferRef& target);
// Whether the next draws replace the framebuffer's colours (no blending) or blend as beginPass set up.
void setOpaque(bool opaque);
// Clears the bound framebuffer to the given colour.
void clear(float r, float g, float b, float a);
// Draws the one full-screen triangle (three vertices from the vertex index, no buffers).
void drawFullScreenTriangle();
// Waits until the GPU has finished everything submitted (benchmarks, read-back).
void finish();

class RenderTarget {
public:
    enum class Format { RGBA8, RGBA16F, RGBA32F };
    static constexpr int maxSize = 8192;
    // The largest side this GPU takes: maxSize, or less when GL_MAX_TEXTURE_SIZE is smaller. Needs a
    // current context.
    static int sizeLimit();

    // A colour target of the given size (1..maxSize each way); null with the reason when it cannot be made.
    // Needs a current context of the share group; the target belongs to that context.
    static std::unique_ptr<RenderTarget> create(int width, int height, Format format, QString* error);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    FramebufferRef ref() const { return {framebuffer_, width_, height_}; }
    int width() const { return width_; }
    int height() const { return height_; }
    Format format() const { return format_; }

    // Binds the colour texture to a texture unit for a later pass to sample: linear filtering, clamped to
    // the edge in both directions.
    void bindForSampling(int unit) const;

    // The picture as 8-bit RGBA, row 0 at the top (as files and screens expect).
    QImage readImage() const;
    // The picture into `image` as ARGB32 (for 8-bit targets), the image kept when it already has the
    // target's size; rows in GL's order, the bottom row first.
    void readBottomUp(QImage& image) const;
    // RGBA floats, row 0 at the top; unclamped for float targets.
    std::vector<float> readFloats() const;

private:
    RenderTarget(unsigned fb, unsigned tex, int w, int h, Format f)
        : framebuffer_(fb), texture_(tex), width_(w), height_(h), format_(f) {}
    unsigned framebuffer_;
    unsigned texture_;
    int width_;
    int height_;
    Format format_;
};

// A two-channel 32-bit float texture (red, green) that a pass draws into now and then and later passes
// sample (linear filtering, clamped to the edge). It keeps no framebuffer, since a framebuffer belongs to the one context it was made
// in: it can be drawn into, sampled and deleted in any context of the share group.
class FloatTexture {
public:
    // Null with the reason when it cannot be made (sizes 1..RenderTarget::maxSize). Needs a current
    // context of the share group.
    static std::unique_ptr<FloatTexture> create(int width, int height, QString* error);
    ~FloatTexture();
    FloatTexture(const FloatTexture&) = delete;
    FloatTexture& operator=(const FloatTexture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // Binds a framebuffer of the current context with the texture as its colour, calls draw with it and
    // deletes that framebuffer again; false when the framebuffer cannot be made (nothing is drawn).
    bool drawInto(const std::function<void(const FramebufferRef&)>& draw);
    void bindForSampling(int unit) const;

private:
    FloatTexture(unsigned tex, int w, int h) : texture_(tex), width_(w), height_(h) {}
    unsigned texture_;
    int width_;
    int height_;
};

// Writes a PNG atomically through OutputFile: encoded in memory, then written unnamed and given the
// destination's name on success. False with the reason when it could not be written (an existing file
// is then left as it was), or when the destination is refused.
bool writePng(const QImage& image, const QString& path, QString* error);

}  // namespace nb::gpu
