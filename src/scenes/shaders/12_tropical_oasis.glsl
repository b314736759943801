// ============================================================================================================
// Pack 3: Tropical Oasis
// Soft lo-fi pictures of warm coasts, lagoons, reefs and jungle: gradient skies, fbm-shaped silhouettes and
// water, small twinkling lights (stars, glints, bubbles, pollen, fireflies), a vignette and film grain.
// Time: every speed carries its own motion factor; the star and firefly twinkles, the torch flicker's sine
// and the grain run at full speed. P = (A x, y) is the aspect-corrected point where shapes must stay round.
// ============================================================================================================

// ------------------------------------------------------------------------------------------------------------
// Palm Sunset
// ------------------------------------------------------------------------------------------------------------
vec4 f_palms(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 col = mix(mix(vec3(0.98, 0.62, 0.25), vec3(0.85, 0.35, 0.40), nbSmooth(0.15, 0.55, y)),
                   vec3(0.30, 0.15, 0.40), nbSmooth(0.5, 1.0, y));

    float s = distance(uv, vec2(0.5, 0.30));
    col += vec3(1.0, 0.75, 0.40) * nbSmooth(0.10, 0.02, s) * 0.9;
    col += vec3(1.0, 0.55, 0.25) * nbSmooth(0.40, 0.0, s) * 0.25;

    float sway = 0.02 * m * sin(0.25 * t * m + 2.0 * x);
    float fol = fbm(vec2(3.5 * x + sway, 2.0 * y));
    col = mix(col, vec3(0.06, 0.05, 0.09), nbSmooth(0.28, 0.20, y - 0.18 * fol));

    col = nbVignette(col, uv, 0.6);
    col = nbGrain(col, pos, u, 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Lagoon Ripple
// ------------------------------------------------------------------------------------------------------------
vec4 f_lagoon(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;
    const float H = 0.62;

    vec3 sky = mix(vec3(0.85, 0.90, 0.85), vec3(0.55, 0.80, 0.85), nbSmooth(H, 1.0, y));

    float rip = fbm(vec2(6.0 * x, 14.0 * y + 0.20 * t * m));
    vec3 water = mix(vec3(0.10, 0.55, 0.60), vec3(0.30, 0.80, 0.78), rip);

    // Sun glints in uv units (stretched on wide screens); the twinkle dips below 0 and briefly darkens.
    vec2 p = 55.0 * uv;
    float h = hash21(floor(p));
    float g = nbSmooth(0.18, 0.0, distance(fract(p), vec2(h, fract(7.0 * h)))) * step(0.90, h)
            * (0.4 + 0.6 * sin(2.0 * t * m + 40.0 * h));
    water += vec3(1.0, 0.95, 0.80) * g * nbSmooth(H, 0.2, y) * 0.8;

    vec3 col = mix(water, sky, nbSmooth(H - 0.01, H + 0.01, y));

    col = nbVignette(col, uv, 0.5);
    col = nbGrain(col, pos, u, 0.04);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Island Rain
// ------------------------------------------------------------------------------------------------------------
vec4 f_islandrain(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 P = vec2(A * uv.x, uv.y);
    float t = u.time;
    float m = u.motion;

    vec3 col = vec3(0.05, 0.10, 0.06);

    float leaf1 = pow(max(nbSmooth(0.45, 0.95, fbm(2.2 * P + 3.0)), 0.0), 1.6);
    float leaf2 = pow(max(nbSmooth(0.50, 0.95, fbm(3.1 * P + 20.0)), 0.0), 1.6);
    col += vec3(0.20, 0.50, 0.25) * leaf1 * 0.9;
    col += vec3(0.55, 0.70, 0.30) * leaf2 * 0.4;

    float r = rainLayer(uv, t, 55.0, 0.6 * m) + 0.6 * rainLayer(1.5 * uv + 3.0, t, 85.0, 0.9 * m);
    col += vec3(0.75, 0.85, 0.80) * r * 0.35;

    float mist = fbm(vec2(2.0 * uv.x + 0.02 * t * m, 4.0 * uv.y));
    col += vec3(0.55, 0.65, 0.58) * nbSmooth(0.5, 0.8, mist) * nbSmooth(0.5, 0.0, uv.y) * 0.25;

    col = nbVignette(col, uv, 0.6);
    col = nbGrain(col, pos, u, 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Coral Glow
// ------------------------------------------------------------------------------------------------------------
vec4 f_coral(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 P = vec2(A * uv.x, uv.y);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 col = mix(vec3(0.02, 0.10, 0.16), vec3(0.05, 0.30, 0.40), nbSmooth(0.0, 1.0, y));

    float s = 0.5 + 0.5 * sin(9.0 * x + 3.0 * y + 0.15 * t * m);
    float s2 = s * s;
    col += vec3(0.25, 0.55, 0.60) * (s2 * s2) * nbSmooth(0.2, 1.0, y) * 0.35;

    float reef = fbm(vec2(4.0 * x, 2.0 * y));
    col = mix(col, mix(vec3(0.35, 0.12, 0.20), vec3(0.50, 0.25, 0.15), reef),
              0.9 * nbSmooth(0.30, 0.18, y - 0.15 * reef));

    // Bubbles rise: the cell grid slides down as time passes.
    vec2 p = 10.0 * P;
    p.y -= 0.25 * t * m;
    float h = hash21(floor(p));
    float b = nbSmooth(0.06, 0.0, distance(fract(p), vec2(0.3 + 0.4 * h, 0.5))) * step(0.8, h);
    col += vec3(0.6, 0.85, 0.9) * b * 0.5;

    col = nbVignette(col, uv, 0.55);
    col = nbGrain(col, pos, u, 0.04);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Beach Dusk
// ------------------------------------------------------------------------------------------------------------
vec4 f_beachdusk(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 P = vec2(A * uv.x, uv.y);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 col = mix(vec3(0.90, 0.55, 0.35), vec3(0.15, 0.12, 0.30), nbSmooth(0.35, 1.0, y));

    float star = step(0.996, hash21(floor(P * 120.0)));
    col += star * (0.4 + 0.4 * sin(1.6 * t + 60.0 * x)) * nbSmooth(0.6, 1.0, y);

    // The sea band: a hard edge at y 0.14 up to the breathing shore line, fading out 0.10 above it.
    float shore = 0.30 + 0.015 * sin(0.35 * t * m);
    float seaMask = nbSmooth(shore + 0.10, shore, y) * step(0.14, y);
    float wave = fbm(vec2(7.0 * x, 20.0 * y + 0.25 * t * m));
    col = mix(col, mix(vec3(0.10, 0.25, 0.35), vec3(0.25, 0.45, 0.50), wave), seaMask);

    col = mix(col, vec3(0.45, 0.35, 0.28), nbSmooth(0.15, 0.0, y));

    col += vec3(0.85, 0.85, 0.80) * nbSmooth(0.015, 0.0, abs(y - shore + 0.14))
         * (0.3 + 0.2 * sin(0.5 * t * m)) * 0.5;

    col = nbVignette(col, uv, 0.55);
    col = nbGrain(col, pos, u, 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Jungle Canopy
// ------------------------------------------------------------------------------------------------------------
vec4 f_canopy(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 P = vec2(A * uv.x, uv.y);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 col = vec3(0.04, 0.08, 0.04);

    // Deeper layers drift faster and are brighter green but weaker.
    for (int i = 0; i < 3; ++i) {
        float fi = float(i);
        float n = fbm(P * (2.0 + 1.6 * fi) + vec2(0.010 * t * m * (fi + 1.0), 7.0 * fi));
        col += mix(vec3(0.08, 0.22, 0.10), vec3(0.30, 0.50, 0.18), 0.5 * fi)
             * nbSmooth(0.45, 0.85, n) * (0.35 - 0.08 * fi);
    }

    float sb = 0.5 + 0.5 * sin(7.0 * x - 2.0 * y + 0.1 * t * m);
    float s = sb * sb * sb * sb * sb;
    col += vec3(0.85, 0.80, 0.45) * s * nbSmooth(0.3, 1.0, y) * 0.30;

    vec2 p = 9.0 * P;
    p.y += 0.06 * t * m;
    p.x += 0.05 * m * sin(0.3 * t + p.y);
    float h = hash21(floor(p));
    float mote = nbSmooth(0.07, 0.0, distance(fract(p), vec2(h, fract(9.0 * h)))) * step(0.75, h);
    col += vec3(0.95, 0.90, 0.60) * mote * 0.4;

    col = nbVignette(col, uv, 0.6);
    col = nbGrain(col, pos, u, 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Tiki Night
// ------------------------------------------------------------------------------------------------------------
vec4 f_tiki(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 P = vec2(A * uv.x, uv.y);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 col = mix(vec3(0.10, 0.08, 0.18), vec3(0.05, 0.06, 0.13), y);

    float star = step(0.995, hash21(floor(P * 110.0)));
    col += star * (0.3 + 0.4 * sin(1.5 * t + 60.0 * x)) * nbSmooth(0.5, 1.0, y);

    float fol1 = fbm(vec2(3.0 * x, 2.5 * y + 5.0));
    float fol2 = fbm(vec2(5.0 * x + 9.0, 3.5 * y));
    float mask1 = nbSmooth(0.42, 0.75, fol1) * nbSmooth(0.75, 0.25, y);
    float mask2 = nbSmooth(0.50, 0.85, fol2) * nbSmooth(0.55, 0.10, y);
    col = mix(col, vec3(0.02, 0.04, 0.03), max(mask1, 0.9 * mask2));

    // Two torches; the sine of the flicker runs at full speed, its noise part scales with motion.
    for (int i = 0; i < 2; ++i) {
        float fi = float(i);
        vec2 torch = vec2(0.27 + 0.46 * fi, 0.30);
        float dl = distance(P, torch * vec2(A, 1.0));
        float flick = 0.75 + 0.25 * sin(t * (5.0 + 1.3 * fi)) + 0.25 * m * fbm(vec2(2.0 * t + 9.0 * fi, 0.0));
        col += vec3(1.0, 0.92, 0.55) * nbSmooth(0.030, 0.0, dl) * flick;
        col += vec3(1.0, 0.55, 0.15) * nbSmooth(0.10, 0.0, dl) * flick * 0.7;
        col += vec3(0.9, 0.40, 0.10) * nbSmooth(0.30, 0.0, dl) * flick * 0.20;
    }

    vec2 p = 8.0 * P + 0.35 * vec2(sin(0.20 * t * m), cos(0.16 * t * m));
    float h = hash21(floor(p));
    float fly = nbSmooth(0.05, 0.0, distance(fract(p), vec2(h, fract(5.0 * h)))) * step(0.86, h);
    col += vec3(0.7, 0.95, 0.35) * fly * (0.4 + 0.6 * sin(2.2 * t + 40.0 * h)) * 0.5;

    col = nbVignette(col, uv, 0.7);
    col = nbGrain(col, pos, u, 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Ocean Breeze
// ------------------------------------------------------------------------------------------------------------
vec4 f_breeze(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 P = vec2(A * uv.x, uv.y);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;

    vec3 col = mix(vec3(0.95, 0.80, 0.60), vec3(0.35, 0.70, 0.75), nbSmooth(0.1, 0.9, y));

    float c1 = fbm(2.0 * P + vec2(0.016 * t * m, 0.0));
    float c2 = fbm(3.6 * P + vec2(0.026 * t * m, 4.0));
    float clouds = nbSmooth(0.45, 0.85, 0.6 * c1 + 0.5 * c2);
    col = mix(col, vec3(0.98, 0.96, 0.92), clouds * 0.6 * nbSmooth(0.25, 0.9, y));

    col = mix(col, mix(vec3(0.15, 0.50, 0.55), vec3(0.30, 0.65, 0.65), fbm(vec2(8.0 * x, 30.0 * y + 0.2 * t * m))),
              nbSmooth(0.22, 0.0, y));

    col = nbVignette(col, uv, 0.45);
    col = nbGrain(col, pos, u, 0.04);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Hibiscus Drift
// ------------------------------------------------------------------------------------------------------------
vec4 f_hibiscus(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 P = vec2(A * uv.x, uv.y);
    float t = u.time;
    float m = u.motion;

    vec3 col = mix(vec3(0.55, 0.20, 0.35), vec3(0.20, 0.10, 0.30), nbSmooth(0.0, 1.0, uv.y));

    for (int i = 0; i < 3; ++i) {
        float fi = float(i);
        vec2 p = P * (3.0 + 2.5 * fi) + vec2(0.012 * t * m * (fi + 1.0), 11.0 * fi + 0.006 * t * m);
        float h = hash21(floor(p));
        float blob = nbSmooth(0.30 - 0.05 * fi, 0.0,
                              distance(fract(p), vec2(0.3 + 0.4 * h, 0.3 + 0.4 * fract(7.0 * h))))
                   * step(0.55, h);
        vec3 petal = mix(vec3(0.95, 0.35, 0.45), vec3(1.0, 0.60, 0.30), fract(3.0 * h));
        col += petal * blob * (0.22 - 0.05 * fi);
    }

    col = nbVignette(col, uv, 0.55);
    col = nbGrain(col, pos, u, 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Moonlit Cove
// ------------------------------------------------------------------------------------------------------------
vec4 f_cove(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 P = vec2(A * uv.x, uv.y);
    float t = u.time;
    float m = u.motion;
    float x = uv.x;
    float y = uv.y;
    const float H = 0.42;

    vec3 col = mix(vec3(0.35, 0.30, 0.45), vec3(0.04, 0.05, 0.12), nbSmooth(H, 1.0, y));

    float md = distance(P, vec2(0.62 * A, 0.74));
    col += vec3(0.95, 0.95, 0.85) * nbSmooth(0.05, 0.0, md) * 1.2;
    col += vec3(0.55, 0.55, 0.65) * nbSmooth(0.35, 0.0, md) * 0.20;

    float star = step(0.996, hash21(floor(P * 130.0)));
    col += star * (0.4 + 0.4 * sin(1.4 * t + 70.0 * x)) * nbSmooth(H + 0.1, 1.0, y);

    float wave = fbm(vec2(7.0 * x, 26.0 * y + 0.22 * t * m));
    vec3 sea = mix(vec3(0.03, 0.06, 0.11), vec3(0.09, 0.15, 0.22), wave);
    sea += vec3(0.8, 0.8, 0.7) * nbSmooth(0.05, 0.0, abs(x - 0.62)) * (0.4 + 0.4 * sin(55.0 * y - 2.2 * t * m))
         * nbSmooth(H, 0.0, y) * 0.30;
    col = mix(sea, col, nbSmooth(H - 0.01, H + 0.01, y));

    float left = nbSmooth(0.22, 0.0, x) * nbSmooth(0.9, 0.3, y + 0.2 * fbm(3.0 * uv));
    float right = nbSmooth(0.78, 1.0, x) * nbSmooth(0.9, 0.3, y + 0.2 * fbm(3.0 * uv + 5.0));
    col = mix(col, vec3(0.02, 0.03, 0.05), max(left, right));

    col = nbVignette(col, uv, 0.5);
    col = nbGrain(col, pos, u, 0.04);
    return vec4(nbPost(col, u), u.alpha);
}
