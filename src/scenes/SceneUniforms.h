#pragma once
// The per-draw constants of every scene (and of the corner lightning): 14 consecutive 32-bit words,
// laid out as the scene library's `Uniforms` struct declares them.

#include <cstddef>
#include <cstdint>

namespace nb {

struct Uniforms {
    float res[2] = {0, 0};  // words 0-1: drawable width and height in pixels
    float time = 0;         // word 2: seconds of animation time
    float motion = 1;       // word 3
    float grain = 1;        // word 4
    float tod = 1;          // word 5
    float alpha = 1;        // word 6: opacity of this layer
    std::int32_t transitionType = 0;  // word 7: 0 crossfade, 1 dip, 2 zoom, 3 slide (exporter only)
    float transitionProg = 0;         // word 8 (exporter only)
    float bright = 1;       // word 9
    float contrast = 1;     // word 10
    float sat = 1;          // word 11
    float hue = 1;          // word 12
    float aGlow = 0;        // word 13: audio swell, 0 is an exact no-op

    bool operator==(const Uniforms&) const = default;
};

static_assert(sizeof(Uniforms) == 56, "Uniforms is 14 words without padding");
static_assert(offsetof(Uniforms, time) == 2 * 4);
static_assert(offsetof(Uniforms, alpha) == 6 * 4);
static_assert(offsetof(Uniforms, transitionType) == 7 * 4);
static_assert(offsetof(Uniforms, bright) == 9 * 4);
static_assert(offsetof(Uniforms, aGlow) == 13 * 4);

}  // namespace nb
