// ============================================================================================================
// Helpers of the cinematic and liquid libraries, placed before each library's own files: the Hermite step
// and the value noise their recipes share (each library sums its own number of octaves).
// ============================================================================================================

// Hermite step, also with a falling edge (e0 > e1); equal edges give a hard step at e0. The scene
// library's header defines the same step under the same name, so recipes read alike in both.
float nbSmooth(float e0, float e1, float x) {
    float d = e1 - e0;
    if (abs(d) < 1e-20) return x < e0 ? 0.0 : 1.0;
    float t = clamp((x - e0) / d, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

float hash21(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

float vnoise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    float a = hash21(i), b = hash21(i + vec2(1.0, 0.0));
    float c = hash21(i + vec2(0.0, 1.0)), d = hash21(i + vec2(1.0, 1.0));
    vec2 w = f * f * (3.0 - 2.0 * f);
    return mix(mix(a, b, w.x), mix(c, d, w.x), w.y);
}


// Octaves of value noise: the first with amplitude 0.5 at p, each next one at p scaled by 2.03 with half the
// amplitude.
float fbmOctaves(vec2 p, int octaves) {
    float v = 0.0, amp = 0.5;
    for (int i = 0; i < octaves; ++i) {
        v += amp * vnoise(p);
        p *= 2.03;
        amp *= 0.5;
    }
    return v;
}
