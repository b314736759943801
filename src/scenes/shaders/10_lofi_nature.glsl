// ============================================================================================================
// Lo-Fi Nature: ten calm outdoor scenes. Dark, soft palettes, a few layers of value noise drifting slowly,
// small sparkles, a vignette and film grain.
// ============================================================================================================

// Rain streaks: thin vertical lines with a sharp lower end and a tail 0.45 long above it, one per column
// (also used by Tropical Oasis and Retro Future). speed already carries the motion factor.
float rainLayer(vec2 q, float t, float columns, float speed) {
    float c = floor(q.x * columns);
    float xl = fract(q.x * columns);
    float o = 12.0 * hash21(vec2(c, 7.0));
    float s = 0.5 + 0.8 * hash21(vec2(c, 3.0));
    // The phase grows with time so the sharp lower end leads and the streaks fall (with y up,
    // subtracting the time would make the rain rise).
    float v = fract(q.y + t * speed * s + o);
    return nbSmooth(0.0, 0.04, v) * nbSmooth(0.45, 0.0, v) * nbSmooth(0.10, 0.0, abs(xl - 0.5));
}

// 1 in the cells of p whose hash reaches the threshold: the whole cell is one small square star.
float lfStarCell(vec2 p, float threshold) { return hash21(floor(p)) >= threshold ? 1.0 : 0.0; }

// A soft disk of radius r around the cell-local centre c; each cell draws only the part inside itself.
float lfSprite(vec2 f, vec2 c, float r) { return nbSmooth(r, 0.0, distance(f, c)); }

// ------------------------------------------------------------------------------------------------------------
// Lofi Dusk
// ------------------------------------------------------------------------------------------------------------
// The two slow pulses of the clouds' cover and of the glow, and the grade, computed once a frame; in the
// layered form also how far each cloud field drifted (in pixels, y down) since its slow layer was drawn
// (xy: the large field, zw: the fine one).
NB_FRAME vec2 ldPulse;
NB_FRAME float ldGrainClock;  // the grain hash's time, modulo 1000 s
NB_FRAME vec4 ldDrift;
#ifdef NB_VERTEX_STAGE
void f_dusk_frame() {
    ldPulse = vec2(sin(0.05 * u.time), sin(0.06 * u.time));
    ldGrainClock = mod(u.time, 1000.0);
    nbPostFrame();
}
void f_dusk_layered_frame() {
    f_dusk_frame();
    vec2 toPixels = (u.time - nbLayerFrame.x) * u.motion * u.res.y * vec2(1.0, -1.0);
    ldDrift = vec4(toPixels * vec2(0.012, 0.004) / 2.2, toPixels * vec2(-0.020, 0.008) / 4.5);
}
#endif

// The two cloud fields at q (uv with the aspect, y up) at time t and motion m. They only drift, at most
// 0.0055 of the drawable's height a second along either axis at motion 1 (the scene's slow layer drift).
vec2 ldCloudFields(vec2 q, float t, float m) {
    return vec2(fbm(2.2 * q + vec2(0.012, 0.004) * t * m), fbm(4.5 * q + vec2(-0.020, 0.008) * t * m));
}

// The picture with the cloud fields c at the pixel pos.
vec4 ldDusk(vec2 pos, vec2 c) {
    vec2 uv = baseUV(pos, u);
    vec2 asp = vec2(u.res.x / u.res.y, 1.0);
    float t = u.time;
    float y = uv.y;

    vec3 low = vec3(0.92, 0.55, 0.35);
    vec3 mid = vec3(0.45, 0.22, 0.30);
    vec3 top = vec3(0.10, 0.09, 0.20);
    vec3 col = mix(low, mix(mid, top, nbSmooth(0.35, 1.0, y)), nbSmooth(0.0, 1.0, y));
    col *= mix(0.65, 1.10, u.tod);

    float cover = nbSmooth(0.40, 0.86, 0.65 * c.x + 0.45 * c.y);
    vec3 cloud = mix(vec3(0.88, 0.64, 0.56), vec3(0.32, 0.23, 0.36), y);
    col = mix(col, cloud, cover * (0.50 + 0.28 * ldPulse.x) * nbSmooth(0.15, 0.92, y));

    float star = lfStarCell(uv * asp * 60.0, 0.995);
    col += vec3(1.0) * star * (0.4 + 0.4 * nbSinApprox(2.0 * t + 50.0 * uv.x)) * nbSmooth(0.55, 1.0, y);

    col = nbVignette(col, uv, 0.9);
    col *= mix(0.95, 1.06, 0.5 + 0.5 * ldPulse.y);
    col += (hash21(pos + ldGrainClock) - 0.5) * u.grain * 0.09;  // nbGrain's
    col *= 1.0 - 0.03 * nbSinApprox(1.6 * pos.y);
    return vec4(nbPostFramed(col), u.alpha);
}

vec4 f_dusk(vec2 pos) {
    vec2 q = baseUV(pos, u) * vec2(u.res.x / u.res.y, 1.0);
    return ldDusk(pos, ldCloudFields(q, u.time, u.motion));
}

// The slow layer: the cloud fields at the layer's clock; and the form of the scene that reads them there.
vec4 f_dusk_layer(vec2 pos) {
    vec2 q = baseUV(nbLayerPos(pos), u) * vec2(u.res.x / u.res.y, 1.0);
    return vec4(ldCloudFields(q, u.time, u.motion), 0.0, 1.0);
}
vec4 f_dusk_layered(vec2 pos) {
    return ldDusk(pos, vec2(nbLayerAt(pos + ldDrift.xy).x, nbLayerAt(pos + ldDrift.zw).y));
}

// ------------------------------------------------------------------------------------------------------------
// Rainy Window
// ------------------------------------------------------------------------------------------------------------
vec4 f_rain(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    vec2 asp = vec2(u.res.x / u.res.y, 1.0);
    float t = u.time;
    float m = u.motion;

    vec3 col = vec3(0.05, 0.06, 0.11);

    vec2 p = uv * asp;
    float warm = pow(max(nbSmooth(0.50, 0.95, fbm(2.4 * p + 10.0)), 0.0), 1.6);
    float cool = pow(max(nbSmooth(0.55, 0.95, fbm(2.4 * p + 50.0)), 0.0), 1.6);
    col += vec3(1.00, 0.60, 0.32) * 1.3 * warm + vec3(0.25, 0.50, 0.85) * 0.8 * cool;

    float streaks = rainLayer(uv, t, 60.0, 0.7 * m) + 0.6 * rainLayer(1.7 * uv + 5.0, t, 90.0, 1.0 * m);
    col += vec3(0.80, 0.85, 0.95) * 0.4 * streaks;

    col = nbVignette(col, uv, 0.7);
    col = nbGrain(col, pos, u, 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Aurora
// ------------------------------------------------------------------------------------------------------------
vec4 f_aurora(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    vec2 asp = vec2(u.res.x / u.res.y, 1.0);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 col = mix(vec3(0.03, 0.05, 0.11), vec3(0.0, 0.01, 0.03), y);

    float star = lfStarCell(uv * asp * 150.0, 0.9965);
    col += vec3(1.0) * star * (0.35 + 0.45 * sin(1.3 * t + 70.0 * x)) * nbSmooth(0.25, 1.0, y);

    vec3 green = vec3(0.15, 0.95, 0.55);
    vec3 teal = vec3(0.20, 0.70, 0.95);
    vec3 violet = vec3(0.55, 0.25, 0.95);
    for (int i = 0; i < 3; ++i) {
        float fi = float(i);
        float speed = 0.05 + 0.025 * fi;
        float base = 0.42 + 0.13 * fi;
        float w = fbm(vec2(1.4 * x + t * speed * m + 13.0 * fi, 3.0 * fi + 0.02 * t * m));
        float centre = base + 0.14 * 2.0 * (w - 0.5) + 0.04 * sin(3.5 * x + 0.25 * t * m + fi);
        float d = y - centre;
        float band = d >= 0.0 ? exp(-abs(d) * 5.0) : exp(-abs(d) * 13.0);
        float rays = 0.55 + 0.45 * sin(42.0 * x + 8.0 * fbm(vec2(6.0 * x + 0.15 * t * m, 2.0 * fi)) + 0.08 * t * m);
        vec3 tint = mix(mix(green, teal, 0.5 * fi), violet, nbSmooth(0.55, 1.0, y));
        col += tint * band * rays * 0.55;
    }

    col += vec3(0.06, 0.12, 0.10) * nbSmooth(0.35, 0.0, y);
    col = nbVignette(col, uv, 0.7);
    col = nbGrain(col, pos, u, 0.04);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Ocean Slow
// ------------------------------------------------------------------------------------------------------------
vec4 f_ocean(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    vec2 asp = vec2(u.res.x / u.res.y, 1.0);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 sky = mix(vec3(0.55, 0.30, 0.42), vec3(0.02, 0.03, 0.12), nbSmooth(0.46, 1.0, y));
    float star = lfStarCell(uv * asp * 120.0, 0.997);
    sky += vec3(1.0) * star * (0.5 + 0.5 * sin(1.5 * t + 80.0 * x)) * nbSmooth(0.51, 1.0, y);
    float dm = distance(uv * asp, vec2(0.7, 0.78) * asp);
    sky += vec3(1.0, 0.95, 0.8) * 1.3 * nbSmooth(0.07, 0.0, dm);
    sky += vec3(0.6, 0.6, 0.7) * 0.15 * nbSmooth(0.45, 0.0, dm);

    float waves = fbm(vec2(8.0 * x, 34.0 * y) + vec2(0.0, 0.3 * t * m));
    vec3 sea = mix(vec3(0.02, 0.05, 0.10), vec3(0.10, 0.18, 0.28), waves);
    sea += vec3(0.85, 0.85, 0.7) * 0.3 * nbSmooth(0.07, 0.0, abs(x - 0.7)) * (0.5 + 0.5 * sin(60.0 * y - 3.0 * t * m)) *
           nbSmooth(0.46, 0.0, y);

    vec3 col = mix(sea, sky, nbSmooth(0.448, 0.472, y));
    col = nbVignette(col, uv, 0.7);
    col = nbGrain(col, pos, u, 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Forest Drift
// ------------------------------------------------------------------------------------------------------------
vec4 f_forest(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    vec2 asp = vec2(u.res.x / u.res.y, 1.0);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 col = vec3(0.06, 0.08, 0.04);
    for (int i = 0; i < 3; ++i) {
        float fi = float(i);
        float depth = 0.33 * (fi + 1.0);
        float n = fbm(vec2(3.5 * x - t * 0.008 * (1.0 - depth) * m, 2.0 * fi + 1.2 * y));
        col += vec3(0.12, 0.16, 0.08) * nbSmooth(0.55, 0.95, n) * (0.25 + 0.15 * depth) * (1.0 - 0.5 * depth);
    }

    // Leaves fall with the motion; their sway runs at full speed.
    vec2 p = uv * asp * 12.0 + vec2(0.0, 0.15 * t * m);
    float h = hash21(floor(p));
    float leaf = lfSprite(fract(p), vec2(1.0 + 0.3 * sin(10.0 * h + 2.0 * t), 1.0), 0.08);
    col += vec3(0.45, 0.35, 0.15) * 0.4 * leaf;

    col = nbVignette(col, uv, 0.6);
    col = nbGrain(col, pos, u, 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Mountain Mist
// ------------------------------------------------------------------------------------------------------------
vec4 f_mountain(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 col = vec3(0.12, 0.14, 0.20);
    for (int i = 0; i < 4; ++i) {
        float fi = float(i);
        float height = 0.7 - 0.18 * fi + 0.1 * fbm(vec2(2.2 * x + 0.008 * t * m, 3.0 * fi));
        float ridge = nbSmooth(0.05, 0.0, abs(y - height)) * (0.5 - 0.1 * fi);
        col += vec3(0.25, 0.28, 0.35) * ridge;
    }
    col += vec3(0.50, 0.52, 0.58) * 0.25 * nbSmooth(0.35, 0.65, fbm(vec2(1.5 * x + 0.012 * t * m, 3.0 * y + 0.005 * t * m)));

    col = nbVignette(col, uv, 0.5);
    col = nbGrain(col, pos, u, 0.03);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// River Flow
// ------------------------------------------------------------------------------------------------------------
vec4 f_river(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 col = vec3(0.10, 0.12, 0.06);
    col += vec3(0.15, 0.20, 0.10) * 0.4 * nbSmooth(0.45, 0.90, fbm(vec2(2.0 * x - 0.5, 1.5 * y + 0.01 * t * m)));
    if (abs(y - 0.5) < 0.25 + 0.1 * sin(3.0 * x)) {
        vec3 water = mix(vec3(0.15, 0.35, 0.40), vec3(0.25, 0.45, 0.50), fbm(vec2(4.0 * x, 8.0 * y - 0.3 * t * m)));
        col = mix(col, water, 0.7);
    }

    col = nbVignette(col, uv, 0.6);
    col = nbGrain(col, pos, u, 0.04);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Gentle Snow
// ------------------------------------------------------------------------------------------------------------
vec4 f_snow(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    vec2 asp = vec2(u.res.x / u.res.y, 1.0);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 col = vec3(0.15, 0.16, 0.20);
    col = mix(col, vec3(0.05, 0.06, 0.08), nbSmooth(0.4, 0.65, fbm(vec2(2.0 * x, y))) * nbSmooth(0.4, 0.0, y - 0.35));

    vec2 p = uv * asp * 15.0 + vec2(0.0, 0.4 * t * m);
    float h = hash21(floor(p));
    float flake = lfSprite(fract(p), vec2(0.5 + 0.5 * sin(30.0 * h + y), 1.0), 0.12);
    col += vec3(0.95, 0.96, 0.98) * 0.6 * flake;

    col = nbVignette(col, uv, 0.5);
    col = nbGrain(col, pos, u, 0.04);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Sunset Meadow
// ------------------------------------------------------------------------------------------------------------
vec4 f_meadow(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    vec2 asp = vec2(u.res.x / u.res.y, 1.0);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 low = vec3(0.95, 0.65, 0.25);
    vec3 mid = vec3(0.85, 0.45, 0.30);
    vec3 top = vec3(0.35, 0.25, 0.45);
    vec3 col = mix(mix(low, mid, 0.5 * y), top, nbSmooth(0.4, 1.0, y));

    float g = fbm(vec2(3.5 * x + 0.02 * t * m, 2.0 * y)) * (1.0 - 0.5 * y);
    col = mix(col, vec3(0.30, 0.35, 0.15), 0.3 * nbSmooth(0.35, 0.65, g));

    vec2 p = uv * asp * 8.0;
    float lit = hash21(floor(p)) >= 0.75 ? 1.0 : 0.0;
    col += vec3(1.0, 0.70, 0.30) * 0.2 * lit * lfSprite(fract(p), vec2(1.0, 1.0), 0.15);

    col = nbVignette(col, uv, 0.7);
    col = nbGrain(col, pos, u, 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Waterfall Mist
// ------------------------------------------------------------------------------------------------------------
vec4 f_waterfall(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 col = vec3(0.08, 0.10, 0.06);
    col += vec3(0.15, 0.22, 0.12) * 0.4 * nbSmooth(0.45, 0.95, fbm(vec2(2.0 * x, y + 0.005 * t * m)));
    if (abs(x - 0.5) < 0.12) col = mix(col, vec3(0.30, 0.50, 0.60), 0.6 * (0.5 + 0.15 * sin(8.0 * y - 0.8 * t * m)));
    col += vec3(0.55, 0.60, 0.65) * 0.2 * nbSmooth(0.35, 0.75, fbm(vec2(3.0 * x + 0.01 * t * m, 4.0 * y - 0.02 * t * m)));

    col = nbVignette(col, uv, 0.5);
    col = nbGrain(col, pos, u, 0.04);
    return vec4(nbPost(col, u), u.alpha);
}
