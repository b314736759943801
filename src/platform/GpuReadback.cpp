/*
 * Copies frames from a framebuffer to memory through a ring of pixel-pack buffers, so that a read
 * can be started now and collected later. start() fills the buffer at next_ and moves on, while
 * collect() maps the oldest one still pending, which makes the frames come out in the order they
 * went in. The caller keeps the balance: no start on a full ring, no collect on an empty one.
 */
#include "platform/GpuReadback.h"

#include <epoxy/gl.h>

#include <cstring>

namespace nb::gpu {

// Returns the first error and drains the others, so that the next check sees only newer ones.
// GL_INVALID_OPERATION reads "GL error 0x0502".
QString takeError() {
    const GLenum code = glGetError();
    if (code == GL_NO_ERROR) return {};
    while (glGetError() != GL_NO_ERROR) {
    }
    return QStringLiteral("GL error 0x%1").arg(code, 4, 16, QLatin1Char('0'));
}

std::unique_ptr<ReadbackRing> ReadbackRing::create(int width, int height, int depth, QString* error) {
    if (width < 1 || height < 1 || width > RenderTarget::maxSize || height > RenderTarget::maxSize || depth < 2) {
        if (error) *error = QStringLiteral("read-back of %1x%2 in %3 buffers is not possible").arg(width).arg(height).arg(depth);
        return nullptr;
    }
    // Drops errors left by earlier calls, which would otherwise be taken for a failed allocation
    // below.
    takeError();
    std::vector<unsigned> buffers(depth);
    glGenBuffers(depth, buffers.data());
    const auto bytes = GLsizeiptr(width) * height * 4;
    for (unsigned buffer : buffers) {
        glBindBuffer(GL_PIXEL_PACK_BUFFER, buffer);
        glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
    }
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    if (const QString failure = takeError(); !failure.isEmpty()) {
        glDeleteBuffers(depth, buffers.data());
        if (error) *error = QStringLiteral("no read-back buffers for %1x%2 frames (%3)").arg(width).arg(height).arg(failure);
        return nullptr;
    }
    return std::unique_ptr<ReadbackRing>(new ReadbackRing(width, height, std::move(buffers)));
}

ReadbackRing::~ReadbackRing() { glDeleteBuffers(GLsizei(buffers_.size()), buffers_.data()); }

bool ReadbackRing::start(const FramebufferRef& source, QString* error) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[next_]);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);  // into the buffer, asynchronously
    // While a pack buffer is bound, glReadPixels takes its pointer as an offset into it, so plain
    // reads into memory need it unbound.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (const QString failure = takeError(); !failure.isEmpty()) {
        if (error) *error = failure;
        return false;
    }
    // Reached only on success: after a failed read the same buffer is used again and nothing
    // counts as pending.
    next_ = (next_ + 1) % int(buffers_.size());
    ++pending_;
    return true;
}

bool ReadbackRing::collect(std::uint8_t* out, QString* error) {
    // With 3 buffers, next_ 1 and 2 pending, this gives (1 - 2 + 3) % 3 = 2, then 0 for the
    // following call. Adding the size keeps the sum from going negative, and in a full ring the
    // oldest is next_ itself.
    const int oldest = (next_ - pending_ + int(buffers_.size())) % int(buffers_.size());
    glBindBuffer(GL_PIXEL_PACK_BUFFER, buffers_[oldest]);
    const void* data = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, GLsizeiptr(frameBytes()), GL_MAP_READ_BIT);
    bool ok = data != nullptr;
    if (ok) std::memcpy(out, data, frameBytes());
    if (ok && glUnmapBuffer(GL_PIXEL_PACK_BUFFER) != GL_TRUE) ok = false;  // the data was lost meanwhile
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    // The slot is freed even when mapping failed, so that frame is given up and the ring goes on
    // with the next.
    --pending_;
    if (!ok && error) {
        const QString failure = takeError();
        *error = QStringLiteral("the frame could not be read back") + (failure.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(failure));
    }
    return ok;
}

}  // namespace nb::gpu
