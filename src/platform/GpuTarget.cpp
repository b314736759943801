/*
 * Makes the textures that passes draw into, sets the GL state those passes rely on, and brings
 * finished pictures back as images, floats or PNG files. A pass starts with beginPass on a
 * target's reference, may switch blending off, and then draws; a later pass samples the result
 * after bindForSampling. The read functions bind the framebuffer for reading only and unbind it
 * afterwards. GL stores rows bottom first, so readImage and readFloats turn them over, while
 * readBottomUp hands them on as they are and saves that work.
 */
#include "platform/GpuTarget.h"

#include "platform/GpuContext.h"
#include "platform/OutputFile.h"

#include <QBuffer>

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

namespace nb::gpu {
namespace {

// Vertex arrays are per context; one empty array per context is enough for the full-screen triangle.
unsigned vertexArrayForCurrentContext() {
    // The map is shared by all threads, hence the lock. A key may return for a new context after
    // its old one is gone, and the stored name then means nothing there; glIsVertexArray notices
    // this and a new array is made. A generated name counts as an array only once bound, which
    // beginPass does at once.
    static std::mutex mutex;
    static std::map<const void*, GLuint> arrays;
    std::lock_guard lock(mutex);
    GLuint& vao = arrays[currentContextKey()];
    if (vao == 0 || !glIsVertexArray(vao)) glGenVertexArrays(1, &vao);
    return vao;
}

// Swaps rows in place through one spare row. For height 5 it swaps 0 with 4 and 1 with 3, and the
// middle row stays. rowLength counts elements, not pixels: four per RGBA pixel.
template <typename T>
void flipRows(std::vector<T>& pixels, int rowLength, int height) {
    std::vector<T> row(rowLength);
    for (int y = 0; y < height / 2; ++y) {
        T* top = pixels.data() + size_t(y) * rowLength;
        T* bottom = pixels.data() + size_t(height - 1 - y) * rowLength;
        std::memcpy(row.data(), top, rowLength * sizeof(T));
        std::memcpy(top, bottom, rowLength * sizeof(T));
        std::memcpy(bottom, row.data(), rowLength * sizeof(T));
    }
}

// Filter and wrap belong to the texture object, so they stay with it after this call and replace
// the nearest filtering a RenderTarget is created with. Unit 0 is made active again because other
// code here binds textures without choosing a unit.
void setSampling(int unit, unsigned texture) {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glActiveTexture(GL_TEXTURE0);
}

bool withinSizeLimit(int width, int height, const char* what, QString* error) {
    const int limit = RenderTarget::maxSize;
    if (width >= 1 && height >= 1 && width <= limit && height <= limit) return true;
    if (error) *error = QStringLiteral("%1 size %2x%3 is outside 1..%4").arg(QLatin1String(what)).arg(width).arg(height).arg(limit);
    return false;
}

}  // namespace

// GL state persists between passes, so everything a pass depends on is set here rather than
// assumed. Call it again after anything that binds another framebuffer, such as creating a target.
void beginPass(const FramebufferRef& target) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    // Shader values are written as they are, with no conversion to sRGB on the way.
    glDisable(GL_FRAMEBUFFER_SRGB);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glEnable(GL_BLEND);
    glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
    // Alpha has its own factors so that coverage adds up: a source alpha of 0.5 over 0.5 gives 0.5
    // + 0.5 × 0.5 = 0.75, and an opaque target stays at 1.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vertexArrayForCurrentContext());
}

// Touches only the switch: the equation and factors from beginPass remain, and the next beginPass
// turns blending on again.
void setOpaque(bool opaque) {
    if (opaque) glDisable(GL_BLEND);
    else glEnable(GL_BLEND);
}

// Clearing ignores the viewport but obeys the scissor and the colour mask, both of which beginPass
// resets.
void clear(float r, float g, float b, float a) {
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void drawFullScreenTriangle() { glDrawArrays(GL_TRIANGLES, 0, 3); }

void finish() { glFinish(); }

std::unique_ptr<RenderTarget> RenderTarget::create(int width, int height, Format format, QString* error) {
    if (!withinSizeLimit(width, height, "target", error)) return nullptr;
    GLuint texture = 0, framebuffer = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    const GLenum internal = format == Format::RGBA32F ? GL_RGBA32F : format == Format::RGBA16F ? GL_RGBA16F : GL_RGBA8;
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, GL_RGBA,
                 format == Format::RGBA8 ? GL_UNSIGNED_BYTE : GL_FLOAT, nullptr);
    // The default minifying filter wants mipmaps, which this texture has none of; without this it
    // would be incomplete for sampling.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Leaves the default framebuffer bound, not the one that was bound before the call.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE || glGetError() != GL_NO_ERROR) {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
        if (error) *error = QStringLiteral("the GPU could not make a %1x%2 target").arg(width).arg(height);
        return nullptr;
    }
    return std::unique_ptr<RenderTarget>(new RenderTarget(framebuffer, texture, width, height, format));
}

int RenderTarget::sizeLimit() {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    // If the query yields nothing, the limit falls back to maxSize.
    return limit > 0 ? std::min(int(limit), maxSize) : maxSize;
}

void RenderTarget::bindForSampling(int unit) const { setSampling(unit, texture_); }

RenderTarget::~RenderTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &texture_);
}

QImage RenderTarget::readImage() const {
    QImage image(width_, height_, QImage::Format_RGBA8888);
    if (image.isNull()) return image;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    // GL rows run bottom-up; copy each into its mirrored place.
    std::vector<unsigned char> pixels(size_t(width_) * height_ * 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    for (int y = 0; y < height_; ++y)
        std::memcpy(image.scanLine(y), pixels.data() + size_t(height_ - 1 - y) * width_ * 4, size_t(width_) * 4);
    return image;
}

// Passing the same image for every frame avoids a new allocation each time; a different size or
// format replaces it. It ends up null when there is no memory.
void RenderTarget::readBottomUp(QImage& image) const {
    if (image.size() != QSize(width_, height_) || image.format() != QImage::Format_ARGB32)
        image = QImage(width_, height_, QImage::Format_ARGB32);
    if (image.isNull()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // GL counts the row length in pixels, QImage in bytes: a row of 400 bytes gives 100.
    glPixelStorei(GL_PACK_ROW_LENGTH, GLint(image.bytesPerLine() / 4));
    // ARGB32 pixels are 0xAARRGGBB words, as GL packs BGRA in reversed 8-bit fields.
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, image.bits());
    // The row length is global pack state and would skew later reads of another width.
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
}

std::vector<float> RenderTarget::readFloats() const {
    std::vector<float> pixels(size_t(width_) * height_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_FLOAT, pixels.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // A row holds width × 4 floats, so whole pixels move and their channels keep their order.
    flipRows(pixels, width_ * 4, height_);
    return pixels;
}

bool writePng(const QImage& image, const QString& path, QString* error) {
    // Encoded in memory first: the PNG encoder loses its buffers when a write to the disk fails under it.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QString failure;
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        failure = QStringLiteral("cannot encode the PNG for %1").arg(path);
    } else if (auto file = OutputFile::create(path, failure)) {
        // Only a complete write is committed; a short one falls through to the file's own failure
        // text.
        if (file->write(bytes) == bytes.size() && file->commit()) return true;
        failure = file->failure();
    }
    if (error) *error = failure;
    return false;
}

// Sets no filter here: bindForSampling does that, and has to come before the texture is sampled.
std::unique_ptr<FloatTexture> FloatTexture::create(int width, int height, QString* error) {
    if (!withinSizeLimit(width, height, "texture", error)) return nullptr;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RG32F, width, height, 0, GL_RG, GL_FLOAT, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &texture);
        if (error) *error = QStringLiteral("the GPU could not make a %1x%2 texture").arg(width).arg(height);
        return nullptr;
    }
    return std::unique_ptr<FloatTexture>(new FloatTexture(texture, width, height));
}

FloatTexture::~FloatTexture() { glDeleteTextures(1, &texture_); }

// The reference given to draw is valid only during the call, as its framebuffer is deleted right
// after. Since framebuffers are not shared between contexts, making one per call lets any context
// of the group draw here. The default framebuffer is bound on return, so a pass under way outside
// has to be begun again.
bool FloatTexture::drawInto(const std::function<void(const FramebufferRef&)>& draw) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) draw({framebuffer, width_, height_});
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return complete;
}

void FloatTexture::bindForSampling(int unit) const { setSampling(unit, texture_); }

}  // namespace nb::gpu
