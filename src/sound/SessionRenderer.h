#pragma once
// Offline render of a whole session at 44,100 Hz stereo, handed out as blocks of float samples, with an
// optional 1 s fade-in and 0.6 s fade-out. Used by the audio export and for a video's soundtrack.
// One renderer per render, on one thread; it is used up by it.

#include "sound/BinauralConfig.h"
#include "sound/SessionDSP.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace nb {

// One block: two channels of `frames()` 32-bit float samples.
struct AudioBlock {
    std::vector<float> left;
    std::vector<float> right;
    std::int64_t frames() const { return std::int64_t(left.size()); }
};

class SessionRenderer {
public:
    static constexpr double sampleRate = 44100;
    static constexpr std::int64_t fadeOutFrames = 26460;  // 0.6 s

    SessionRenderer(const BinauralConfig& config, double seconds, bool fades);

    // The next block of at most `maxFrames` frames; none once every frame is out, or when no buffer can be
    // had (then rendered() < totalFrames()). A block never runs across the start of the closing fade.
    std::optional<AudioBlock> next(std::int64_t maxFrames);

    std::int64_t totalFrames() const { return totalFrames_; }
    std::int64_t rendered() const { return rendered_; }
    std::int64_t fadeOutStart() const { return fadeOutStart_; }
    bool fadeOutTriggered() const { return fadeOutTriggered_; }
    SessionDSP& dsp() { return dsp_; }

    // Frames of a render of `seconds`, rounded (halves away from zero); 0 for lengths that are not
    // positive and finite; bounded so that the count fits comfortably.
    static std::int64_t framesFor(double seconds);

private:
    SessionDSP dsp_;
    std::int64_t totalFrames_;
    std::int64_t rendered_ = 0;
    std::int64_t fadeOutStart_;
    bool fadeOutTriggered_ = false;
};

}  // namespace nb
