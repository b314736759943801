// ============================================================================================================
// Pack 4: Retro Future (smooth synthwave — flow, never glitch)
// Neon suns over still water, a perspective grid, chrome mirrors, night cities, nebulae, a ringed planet and
// glowing circuit traces. Everything flows slowly; nothing flickers. Every scene ends with a vignette, film
// grain and nbPost.
// Time: every speed carries its own motion factor m; the star twinkles and the grain run on t alone and keep
// going at motion 0. P = (A x, y) is the aspect-corrected point where shapes must stay round.
// Cell sprite at p: h = hash21(floor(p)), a soft disc around the cell-local centre c(h), lit where h >= threshold.
// Grid stars at scale n: step(threshold, hash21(floor(P n))), a whole grid cell lit.
// ============================================================================================================

// ------------------------------------------------------------------------------------------------------------
// Neon Horizon
// ------------------------------------------------------------------------------------------------------------
vec4 f_neonhorizon(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 P = vec2(A * uv.x, uv.y);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;
    const float H = 0.38;

    // Sky, brightest at the horizon.
    vec3 col = mix(vec3(0.38, 0.12, 0.45), vec3(0.07, 0.03, 0.16), nbSmooth(H, 1.0, y));

    // Twinkling grid stars, fading in above the horizon.
    float star = step(0.994, hash21(floor(P * 120.0)));
    col += star * (0.35 + 0.4 * sin(1.4 * t + 70.0 * x)) * nbSmooth(H + 0.15, 1.0, y);

    // Glow line on the horizon.
    col += vec3(1.0, 0.35, 0.55) * nbSmooth(0.012, 0.0, abs(y - H)) * 0.7;

    // Banded sun: an ellipse (y scaled by 1.5) centred at y = H + 0.08, dark stripes in its lowest 0.16.
    float sd = distance(vec2(x, 1.5 * y), vec2(0.5, 1.5 * H + 0.12));
    float sun = nbSmooth(0.22, 0.20, sd);
    float bands = nbSmooth(0.45, 0.55, 0.5 + 0.5 * sin(90.0 * y)) * nbSmooth(H + 0.16, H, y);
    sun *= 1.0 - 0.9 * bands;
    vec3 sunCol = mix(vec3(1.0, 0.25, 0.45), vec3(1.0, 0.75, 0.25), nbSmooth(H, H + 0.25, y));
    col = mix(col, sunCol, sun * step(H, y));
    col += vec3(0.9, 0.3, 0.5) * nbSmooth(0.4, 0.0, sd) * 0.18 * (0.8 + 0.2 * sin(0.4 * t * m));

    // Reflection in the water below the horizon.
    vec3 refl = vec3(0.60, 0.20, 0.45) * nbSmooth(0.14, 0.0, abs(x - 0.5)) * nbSmooth(H, 0.0, y);
    col += refl * (0.5 + 0.3 * fbm(vec2(20.0 * x, 40.0 * y + 0.3 * t * m)));

    col = nbVignette(col, uv, 0.5);
    col = nbGrain(col, pos, u, 0.04);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Grid Drive
// ------------------------------------------------------------------------------------------------------------
vec4 f_griddrive(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;
    const float H = 0.42;

    vec3 col = mix(vec3(0.12, 0.04, 0.20), vec3(0.03, 0.02, 0.08), nbSmooth(H, 1.0, y));

    // Stars in uv units (no aspect), steady.
    col += 0.4 * step(0.996, hash21(floor(140.0 * uv))) * nbSmooth(H + 0.1, 1.0, y);

    // Below the horizon the grid replaces the colour; the cross lines glide toward the viewer.
    if (y < H) {
        float depth = H - y + 0.02;
        vec2 world = vec2((x - 0.5) / depth, 1.0 / depth);
        float lineX = nbSmooth(0.46, 0.495, abs(fract(1.5 * world.x) - 0.5));
        float lineZ = nbSmooth(0.46, 0.495, abs(fract(1.5 * world.y - 0.5 * t * m) - 0.5));
        float glow = max(lineX, lineZ) * nbSmooth(0.0, 0.10, depth);
        col = vec3(0.05, 0.01, 0.10) + vec3(0.85, 0.25, 0.75) * glow
            + vec3(0.45, 0.15, 0.55) * nbSmooth(0.10, 0.0, depth) * 0.6;
    }

    col = nbVignette(col, uv, 0.5);
    col = nbGrain(col, pos, u, 0.04);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Starfield Drift
// ------------------------------------------------------------------------------------------------------------
vec4 f_starfield(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 P = vec2(A * uv.x, uv.y);
    float t = u.time;
    float m = u.motion;

    vec3 col = vec3(0.01, 0.01, 0.04);

    // Nebula hint.
    col += vec3(0.15, 0.05, 0.25) * nbSmooth(0.45, 0.9, fbm(2.0 * P + vec2(0.004 * t * m, 0.0))) * 0.5;

    // Three parallax layers of round twinkling stars, the nearer ones larger and faster.
    for (int i = 0; i < 3; ++i) {
        float fi = float(i);
        vec2 p = P * (60.0 + 60.0 * fi) + vec2(t * (0.4 + 0.5 * fi) * m, 0.0);
        float h = hash21(floor(p));
        vec2 f = fract(p);
        float s = nbSmooth(0.08 + 0.02 * fi, 0.0, distance(f, vec2(h, fract(13.0 * h)))) * step(0.90, h);
        col += vec3(0.8, 0.85, 1.0) * s * (0.9 - 0.25 * fi) * (0.6 + 0.4 * sin(1.5 * t + 50.0 * h));
    }

    col = nbVignette(col, uv, 0.4);
    col = nbGrain(col, pos, u, 0.03);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Chrome Sunset
// ------------------------------------------------------------------------------------------------------------
vec4 f_chrome(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;
    const float H = 0.40;
    const vec3 orange = vec3(1.0, 0.55, 0.20);
    const vec3 magenta = vec3(0.85, 0.25, 0.55);

    // Sky: orange, magenta, deep violet.
    float g = nbSmooth(H, 1.0, y);
    vec3 col = mix(mix(orange, magenta, nbSmooth(0.0, 0.5, g)), vec3(0.25, 0.08, 0.35), nbSmooth(0.45, 1.0, g));

    // Wide sun glow.
    col += vec3(1.0, 0.6, 0.3) * nbSmooth(0.5, 0.0, distance(uv, vec2(0.5, H + 0.1))) * 0.30;

    // Below the horizon a shimmering chrome mirror replaces the colour, with a hot line at the horizon.
    if (y < H) {
        float k = (H - y) / H;
        float shim = fbm(vec2(8.0 * x, 10.0 * k + 0.12 * t * m));
        vec3 mirror = mix(mix(orange, magenta, k), vec3(0.10, 0.05, 0.15), nbSmooth(0.0, 1.0, k));
        col = mirror * (0.75 + 0.25 * shim);
        col += vec3(0.9, 0.5, 0.6) * nbSmooth(0.02, 0.0, k) * 0.5;
    }

    col = nbVignette(col, uv, 0.5);
    col = nbGrain(col, pos, u, 0.04);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// City Lights 2099
// ------------------------------------------------------------------------------------------------------------
vec4 f_city2099(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 col = mix(vec3(0.10, 0.06, 0.20), vec3(0.02, 0.02, 0.08), nbSmooth(0.2, 1.0, y));
    col += vec3(0.35, 0.10, 0.35) * nbSmooth(0.5, 0.0, y) * 0.4;  // light pollution

    // Back row of towers (l = 0), then the front row (l = 1).
    for (int li = 0; li < 2; ++li) {
        float l = float(li);
        float n = 14.0 + 10.0 * l;
        float c = floor(n * x);
        float h = 0.18 + hash21(vec2(c, 7.0 * l + 2.0)) * (0.34 - 0.10 * l);
        float inside = y <= h ? 1.0 : 0.0;
        col = mix(col, mix(vec3(0.05, 0.04, 0.10), vec3(0.02, 0.02, 0.05), l), inside * (1.0 - 0.25 * l));

        // Windows: the lower-left quarter of each cell of a 4n x 60 grid, never in the tower's top 0.01.
        float lit = step(0.85, hash21(vec2(floor(4.0 * n * x), floor(60.0 * y) + 31.0 * l)));
        float twinkle = 0.6 + 0.4 * sin(0.8 * t * m + 40.0 * hash21(vec2(c, l)));
        float mask = (fract(4.0 * n * x) <= 0.5 ? 1.0 : 0.0) * (fract(60.0 * y) <= 0.5 ? 1.0 : 0.0) * lit
                   * inside * (y <= h - 0.01 ? 1.0 : 0.0);
        vec3 lamp = mix(vec3(1.0, 0.75, 0.35), vec3(0.35, 0.85, 0.95), lit * hash21(vec2(c + 3.0, l)));
        col += lamp * mask * twinkle * (0.5 - 0.2 * l);
    }

    col = nbVignette(col, uv, 0.55);
    col = nbGrain(col, pos, u, 0.04);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Nebula Drift
// ------------------------------------------------------------------------------------------------------------
vec4 f_nebuladrift(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 P = vec2(A * uv.x, uv.y);
    float t = u.time;
    float m = u.motion;

    vec3 col = vec3(0.02, 0.01, 0.05);

    // Pink, violet and cyan clouds drifting each their own way.
    float n1 = fbm(1.8 * P + vec2(0.008 * t * m, 0.004 * t * m));
    float n2 = fbm(3.2 * P + vec2(-0.012 * t * m, 6.0));
    float n3 = fbm(2.4 * P + vec2(3.0, -0.006 * t * m));
    col += vec3(0.55, 0.15, 0.45) * nbSmooth(0.40, 0.85, n1) * 0.55;
    col += vec3(0.20, 0.10, 0.55) * nbSmooth(0.45, 0.90, n2) * 0.45;
    col += vec3(0.10, 0.40, 0.55) * nbSmooth(0.55, 0.95, n3) * 0.35;

    // Round twinkling stars.
    vec2 p = 80.0 * P;
    float h = hash21(floor(p));
    float s = nbSmooth(0.14, 0.0, distance(fract(p), vec2(h, fract(11.0 * h)))) * step(0.88, h);
    col += s * (0.5 + 0.5 * sin(1.8 * t + 60.0 * h)) * 0.8;

    col = nbVignette(col, uv, 0.45);
    col = nbGrain(col, pos, u, 0.03);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Neon Rain
// ------------------------------------------------------------------------------------------------------------
vec4 f_neonrain(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 P = vec2(A * uv.x, uv.y);
    float t = u.time;
    float m = u.motion;

    vec3 col = vec3(0.03, 0.02, 0.07);

    // Neon bokeh.
    float pink = pow(max(nbSmooth(0.55, 0.95, fbm(2.3 * P + 8.0)), 0.0), 1.7);
    float cyan = pow(max(nbSmooth(0.55, 0.95, fbm(2.3 * P + 40.0)), 0.0), 1.7);
    col += vec3(0.90, 0.25, 0.60) * pink * 0.8;
    col += vec3(0.15, 0.65, 0.85) * cyan * 0.7;

    // Slow rain.
    float r = rainLayer(uv, t, 50.0, 0.45 * m) + 0.6 * rainLayer(1.6 * uv + 7.0, t, 80.0, 0.7 * m);
    col += vec3(0.55, 0.75, 0.95) * r * 0.35;

    col = nbVignette(col, uv, 0.6);
    col = nbGrain(col, pos, u, 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Orbit Glow
// ------------------------------------------------------------------------------------------------------------
vec4 f_orbit(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 P = vec2(A * uv.x, uv.y);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 col = mix(vec3(0.03, 0.02, 0.08), vec3(0.01, 0.01, 0.03), y);

    float star = step(0.995, hash21(floor(P * 130.0)));
    col += star * (0.4 + 0.4 * sin(1.2 * t + 90.0 * x)) * 0.7;

    // Gas giant, lit from the left; its colour replaces everything inside the radius.
    vec2 pc = (uv - vec2(0.60, 0.46)) * vec2(A, 1.0);
    float pd = length(pc);
    if (pd < 0.24) {
        float bands = fbm(vec2(2.0 * pc.x, 9.0 * pc.y + 0.02 * t * m));
        vec3 planet = mix(vec3(0.55, 0.30, 0.55), vec3(0.90, 0.55, 0.45), bands);
        float lit = nbSmooth(0.3, -0.6, pc.x / 0.24);
        col = planet * (0.25 + 0.75 * lit);
    }

    // Atmosphere rim.
    col += vec3(0.7, 0.4, 0.7) * nbSmooth(0.30, 0.22, pd) * nbSmooth(0.20, 0.24, pd) * 0.5;

    // Ring, added over the planet too, with a thin slanted gap.
    float e = length(vec2(pc.x, 3.5 * pc.y));
    float band = nbSmooth(0.30, 0.20, e) * nbSmooth(0.16, 0.24, e);
    col += vec3(0.75, 0.60, 0.85) * band * (0.5 + 0.2 * sin(20.0 * pc.x + 0.3 * t * m))
         * step(0.02, abs(3.5 * pc.y + 0.6 * pc.x));

    col = nbVignette(col, uv, 0.45);
    col = nbGrain(col, pos, u, 0.03);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Vapor Pool
// ------------------------------------------------------------------------------------------------------------
vec4 f_vaporpool(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;
    const float H = 0.52;

    // Pastel sky and a pale sun.
    vec3 col = mix(vec3(0.95, 0.65, 0.75), vec3(0.45, 0.55, 0.90), nbSmooth(H, 1.0, y));
    col += vec3(1.0, 0.85, 0.75) * nbSmooth(0.09, 0.03, distance(uv, vec2(0.5, 0.72))) * 0.5;

    // Below the horizon the rippling pool replaces the colour, with a bright rim at the horizon.
    if (y < H) {
        float k = (H - y) / H;
        float rip = sin(90.0 * y + 6.0 * fbm(vec2(6.0 * x, 20.0 * y)) + 0.5 * t * m);
        vec3 water = mix(vec3(0.55, 0.80, 0.90), vec3(0.90, 0.55, 0.80), 0.5 + 0.5 * rip);
        col = mix(water, vec3(0.30, 0.40, 0.70), 0.6 * nbSmooth(0.0, 1.0, k));
        col += vec3(1.0, 0.9, 0.85) * nbSmooth(0.02, 0.0, k) * 0.4;
    }

    col = nbVignette(col, uv, 0.4);
    col = nbGrain(col, pos, u, 0.04);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Circuit Flow
// ------------------------------------------------------------------------------------------------------------
vec4 f_circuitflow(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 col = vec3(0.02, 0.02, 0.06) + vec3(0.10, 0.05, 0.18) * fbm(3.0 * uv) * 0.5;

    // Five wavy traces, a thin line with a soft glow; pulses of light glide along each at its own speed.
    for (int i = 0; i < 5; ++i) {
        float fi = float(i);
        float lane = 0.15 + 0.17 * fi;
        float path = lane + 0.05 * sin(5.0 * x + 4.0 * fi) + 0.03 * fbm(vec2(3.0 * x + 8.0 * fi, fi));
        float dl = abs(y - path);
        float trace = nbSmooth(0.006, 0.0, dl) + 0.25 * nbSmooth(0.045, 0.0, dl);
        float pulse = nbSmooth(0.10, 0.0, abs(fract(0.5 * x - t * (0.03 + 0.01 * fi) * m) - 0.5) - 0.35);
        vec3 colour = mix(vec3(0.20, 0.80, 0.85), vec3(0.80, 0.30, 0.90), fract(0.37 * fi));
        col += colour * trace * (0.35 + 0.65 * pulse);
    }

    col = nbVignette(col, uv, 0.5);
    col = nbGrain(col, pos, u, 0.04);
    return vec4(nbPost(col, u), u.alpha);
}
