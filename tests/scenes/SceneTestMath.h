#pragma once
// The CPU side of the scene tests: the size the pack tests draw at, pixel centres in the scenes' uv, colour
// arithmetic, the scene library's smoothstep, hash and noise written from their definitions, and comparisons
// of rendered pictures with such formulas or with each other.

#include "SceneHarness.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace nb::test {

// The picture the pack tests draw unless a check needs more pixels.
constexpr int kW = 64;
constexpr int kH = 40;

struct V2 {
    float x, y;
};
inline V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
inline V2 operator*(V2 a, float k) { return {a.x * k, a.y * k}; }

struct Rgb {
    float r, g, b;
    float operator[](int i) const { return i == 0 ? r : i == 1 ? g : b; }
};
inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb mixRgb(Rgb a, Rgb b, float k) { return a * (1 - k) + b * k; }
inline float luma(Rgb c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

inline float fractf(float v) { return v - std::floor(v); }
inline float stepf(float edge, float x) { return x < edge ? 0.0f : 1.0f; }
inline float mixf(float a, float b, float k) { return a * (1 - k) + b * k; }

// The scenes' smoothstep, also with a falling edge (e0 > e1).
inline float sstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The library's hash21, vnoise and fbm (5 octaves, x 2.02) / fbm6 (6 octaves, x 2.03).
float hash21(V2 p);
float vnoise(V2 p);
float fbm(V2 p);
float fbm6(V2 p);

// The uv of a pixel centre (y up), as the scenes see it.
inline V2 uvOf(int px, int py, int width = kW, int height = kH) {
    return {(px + 0.5f) / width, 1.0f - (py + 0.5f) / height};
}

// Squared distance from the centre of the picture, in uv.
inline float centreDist2(V2 uv) { return (uv.x - 0.5f) * (uv.x - 0.5f) + (uv.y - 0.5f) * (uv.y - 0.5f); }

// The scenes' vignette: the colour times 1 - k |uv - 0.5|^2.
inline Rgb vignette(Rgb c, float x, float y, float k) { return c * (1 - centreDist2({x, y}) * k); }

// Expects the pixel's RGB within tolerance of want on each channel.
void expectPixel(const Image& image, int px, int py, Rgb want, const char* what, float tolerance = 2e-3f);

// Compares every pixel whose uv `use` accepts with `expected` at that uv; returns how many were compared.
int compareRegion(const Image& image, const char* what, const std::function<bool(float, float)>& use,
                  const std::function<Rgb(float, float)>& expected, float tolerance = 2e-3f);

// A region in uv with y up (as the scenes draw); a pixel belongs to it by its centre.
struct Box {
    float x0, y0, x1, y1;
    bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// The largest RGB difference between two pictures of one size inside (inside = true) or outside a box;
// NaN when any difference there is NaN, so that every comparison with it fails.
float diffWhere(const Image& a, const Image& b, const Box& box, bool inside);

}  // namespace nb::test
