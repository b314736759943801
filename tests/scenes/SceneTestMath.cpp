#include "SceneTestMath.h"

#include <gtest/gtest.h>

namespace nb::test {
namespace {

float octaves(V2 p, int count, float factor) {
    float sum = 0, amp = 0.5f;
    for (int i = 0; i < count; ++i) {
        sum += amp * vnoise(p);
        p = p * factor;
        amp *= 0.5f;
    }
    return sum;
}

}  // namespace

float hash21(V2 p) {
    float x = fractf(p.x * 123.34f), y = fractf(p.y * 456.21f);
    const float d = x * (x + 45.32f) + y * (y + 45.32f);
    x += d;
    y += d;
    return fractf(x * y);
}

float vnoise(V2 p) {
    const V2 i{std::floor(p.x), std::floor(p.y)};
    const V2 f{p.x - i.x, p.y - i.y};
    const float a = hash21(i), b = hash21(i + V2{1, 0}), c = hash21(i + V2{0, 1}), d = hash21(i + V2{1, 1});
    const float wx = f.x * f.x * (3 - 2 * f.x), wy = f.y * f.y * (3 - 2 * f.y);
    return mixf(mixf(a, b, wx), mixf(c, d, wx), wy);
}

float fbm(V2 p) { return octaves(p, 5, 2.02f); }
float fbm6(V2 p) { return octaves(p, 6, 2.03f); }

void expectPixel(const Image& image, int px, int py, Rgb want, const char* what, float tolerance) {
    const float* got = image.at(px, py);
    EXPECT_NEAR(got[0], want.r, tolerance) << what << " red at pixel " << px << ", " << py;
    EXPECT_NEAR(got[1], want.g, tolerance) << what << " green at pixel " << px << ", " << py;
    EXPECT_NEAR(got[2], want.b, tolerance) << what << " blue at pixel " << px << ", " << py;
}

int compareRegion(const Image& image, const char* what, const std::function<bool(float, float)>& use,
                  const std::function<Rgb(float, float)>& expected, float tolerance) {
    int compared = 0;
    for (int py = 0; py < image.height; ++py)
        for (int px = 0; px < image.width; ++px) {
            const auto [x, y] = uvOf(px, py, image.width, image.height);
            if (!use(x, y)) continue;
            expectPixel(image, px, py, expected(x, y), what, tolerance);
            ++compared;
        }
    return compared;
}

float diffWhere(const Image& a, const Image& b, const Box& box, bool inside) {
    float worst = 0;
    for (int py = 0; py < a.height; ++py)
        for (int px = 0; px < a.width; ++px) {
            const auto [x, y] = uvOf(px, py, a.width, a.height);
            if (box.contains(x, y) != inside) continue;
            for (int c = 0; c < 3; ++c) {
                const float d = std::fabs(a.at(px, py)[c] - b.at(px, py)[c]);
                if (std::isnan(d)) return NAN;
                worst = std::max(worst, d);
            }
        }
    return worst;
}

}  // namespace nb::test
