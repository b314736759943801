#pragma once
// Reading frames back without stalling the GPU: a small ring of pixel-pack buffers. A read started now
// is copied out only a few frames later, so drawing the next frames overlaps the transfer.

#include "platform/GpuTarget.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace nb::gpu {

class ReadbackRing {
public:
    // A ring of `depth` buffers (at least 2) for BGRA frames of the given size, on the current context.
    static std::unique_ptr<ReadbackRing> create(int width, int height, int depth, QString* error);
    ~ReadbackRing();
    ReadbackRing(const ReadbackRing&) = delete;
    ReadbackRing& operator=(const ReadbackRing&) = delete;

    std::size_t frameBytes() const { return std::size_t(width_) * height_ * 4; }
    bool full() const { return pending_ == int(buffers_.size()); }
    bool empty() const { return pending_ == 0; }

    // Starts copying the target's pixels into the next free buffer (the ring must not be full). False,
    // with the GL error, when anything drawn since the last check or the copy itself failed.
    bool start(const FramebufferRef& source, QString* error);
    // Waits for the oldest read and copies its BGRA pixels to `out` (frameBytes() bytes), rows in GL's
    // order: the bottom row first. False with the reason when the buffer cannot be mapped.
    bool collect(std::uint8_t* out, QString* error);

private:
    ReadbackRing(int width, int height, std::vector<unsigned> buffers)
        : width_(width), height_(height), buffers_(std::move(buffers)) {}
    int width_;
    int height_;
    std::vector<unsigned> buffers_;
    int next_ = 0;     // the buffer the next read goes to
    int pending_ = 0;  // reads started and not yet collected
};

// The GL error raised since the last check, as text, or empty when none.
QString takeError();

}  // namespace nb::gpu
