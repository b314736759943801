/*
 * Draws a session of fixed length from the mixer block by block, starting the fade-in on
 * construction and the fade-out inside next(), once the frame count reaches its start.
 */
#include "sound/SessionRenderer.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace nb {

std::int64_t SessionRenderer::framesFor(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    const double frames = std::round(seconds * sampleRate);
    return std::int64_t(std::min(frames, 4.0e15));  // far beyond any export, far below the integer limit
}

SessionRenderer::SessionRenderer(const BinauralConfig& config, double seconds, bool fades)
    : dsp_(config, sampleRate), totalFrames_(framesFor(seconds)) {
    // Without fades the start equals the total, so next() ends before the fade-out could trigger.
    // A render of 0.6 s or less starts it at frame 0.
    fadeOutStart_ = fades ? std::max<std::int64_t>(totalFrames_ - fadeOutFrames, 0) : totalFrames_;
    dsp_.beginFadeIn(fades ? 1.0 : 0.0001);
}

std::optional<AudioBlock> SessionRenderer::next(std::int64_t maxFrames) {
    if (rendered_ >= totalFrames_ || maxFrames < 1) return std::nullopt;
    std::int64_t n = std::min(totalFrames_ - rendered_, maxFrames);
    if (rendered_ < fadeOutStart_) {
        // Cutting the block here lets the fade begin on its exact frame: for 10 s, 441000 - 26460
        // = 414540.
        n = std::min(n, fadeOutStart_ - rendered_);
    } else if (!fadeOutTriggered_) {
        dsp_.beginFadeOut(0.6);
        fadeOutTriggered_ = true;
    }
    AudioBlock block;
    try {
        block.left.resize(std::size_t(n));
        block.right.resize(std::size_t(n));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
    dsp_.render(n, block.left.data(), block.right.data());
    rendered_ += n;
    return block;
}

}  // namespace nb
