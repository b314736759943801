// ============================================================================================================
// Cozy Lo-Fi: ten warm indoor scenes. A dim room, one or two warm light sources that flicker or breathe,
// simple shapes made from gradients, bands and value noise, film grain, and in half of them a vignette.
// Distances to the light sources are measured in plain uv, so the glows stretch with the screen.
// Time: every drift is a product with t * motion; the flame, lamp and mote flicker run at full speed.
// ============================================================================================================

// Cell sprite helper: a soft disk of radius r around a cell-local centre c, inside the cell position f.
float clDisk(vec2 f, vec2 c, float r) { return nbSmooth(r, 0.0, distance(f, c)); }

// ------------------------------------------------------------------------------------------------------------
// Study Lamp
// ------------------------------------------------------------------------------------------------------------
vec4 f_lamp(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    vec2 asp = vec2(u.res.x / u.res.y, 1.0);
    float t = u.time;
    float m = u.motion;

    vec2 source = vec2(0.5, 0.66);
    float d = distance(uv, source);
    float flicker = 0.95 + 0.05 * sin(7.0 * t) + 0.03 * m * fbm(vec2(2.0 * t, 0.0));
    vec3 warm = vec3(1.0, 0.74, 0.44);
    vec3 col = warm * nbSmooth(0.85, 0.0, d) * flicker;

    col += vec3(0.14, 0.08, 0.05);

    // Dust motes sink slowly and glitter at full speed, visible only inside the lamp's light.
    vec2 p = uv * asp * 7.0;
    p.y += 0.10 * t * m;
    float h = hash21(floor(p));
    float mote = clDisk(fract(p), vec2(h, fract(7.0 * h)), 0.10) * step(0.72, h);
    col += warm * mote * 0.5 * (0.5 + 0.5 * sin(3.0 * t + 30.0 * h)) * nbSmooth(0.7, 0.0, d);

    col = nbVignette(col, uv, 1.25);
    col = nbGrain(col, pos, u, 0.06);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Fireplace Glow
// ------------------------------------------------------------------------------------------------------------
vec4 f_fireplace(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time;
    float m = u.motion;

    vec3 col = vec3(0.08, 0.06, 0.05);

    float flicker = 0.8 + 0.2 * sin(3.0 * t + 2.0 * uv.y) + 0.3 * m * fbm(vec2(1.5 * t, uv.y + 0.5 * t));
    float glow = nbSmooth(0.6, 0.0, length(uv - vec2(0.5, 0.55))) * flicker;

    vec3 fire = mix(vec3(1.0, 0.4, 0.0), vec3(1.0, 0.8, 0.2),
                    fbm(vec2(3.0 * uv.x + 1.2 * t * m, 2.0 * uv.y - 0.8 * t * m)));
    col += fire * glow * 0.8;
    col += vec3(0.45, 0.25, 0.10) * glow * 0.3;

    col += vec3(0.20, 0.12, 0.08) * 0.3 * (1.0 - uv.y);

    col = nbGrain(col, pos, u, 0.06);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Library Corner
// ------------------------------------------------------------------------------------------------------------
vec4 f_library(vec2 pos) {
    vec2 uv = baseUV(pos, u);

    vec3 col = vec3(0.12, 0.10, 0.08);

    // Shelves: 7 columns by 6 rows; the inner part of a cell is books, the frame shelf wood.
    float cu = fract(7.0 * uv.x);
    float cv = fract(6.0 * uv.y);
    bool books = cu >= 0.1 && cu <= 0.9 && cv >= 0.1 && cv <= 0.9;
    col += books ? vec3(0.35, 0.25, 0.15) * 0.5 : vec3(0.50, 0.40, 0.30) * 0.3;

    col += vec3(0.95, 0.75, 0.40) * 0.4 * nbSmooth(0.8, 0.0, abs(uv.x - 0.85)) * (1.0 - 0.5 * uv.y);

    col = nbVignette(col, uv, 0.8);
    col = nbGrain(col, pos, u, 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Warm Tea
// ------------------------------------------------------------------------------------------------------------
vec4 f_tea(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time;
    float m = u.motion;

    vec3 col = vec3(0.15, 0.12, 0.10);

    vec2 cup = vec2(0.5, 0.4);
    float d = distance(uv, cup);
    if (d <= 0.12) col = vec3(0.65, 0.40, 0.20) * 0.7;

    // Steam rises over everything; (1 - 3d) is deliberately unclamped: far wisps darken the table.
    vec2 q = uv - cup - vec2(0.0, 0.3 * t * m);
    float s = fbm(vec2(5.0 * q.x, 3.0 * q.y + 1.5 * t * m));
    col += vec3(0.80, 0.80, 0.85) * 0.2 * nbSmooth(0.4, 0.7, s) * (1.0 - 3.0 * d);

    col = nbVignette(col, uv, 0.6);
    col = nbGrain(col, pos, u, 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Window Glow
// ------------------------------------------------------------------------------------------------------------
vec4 f_windowglow(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time;
    float m = u.motion;

    vec3 col = vec3(0.05, 0.06, 0.10);
    col += vec3(0.1, 0.12, 0.15) * 0.15 * fbm(vec2(2.0 * uv.x + 0.005 * t * m, 2.0 * uv.y));

    float panes = 0.1 * step(0.45, fract(2.5 * uv.x)) + 0.1 * step(0.45, fract(2.5 * uv.y));
    col += panes * vec3(0.2, 0.2, 0.22);

    // The interior light breathes at full speed.
    col += vec3(0.90, 0.75, 0.40) * 0.5 * nbSmooth(0.2, 0.0, abs(uv.x - 0.1)) * (0.7 + 0.3 * sin(0.5 * t));

    col = nbGrain(col, pos, u, 0.04);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Bedroom Sunrise
// ------------------------------------------------------------------------------------------------------------
vec4 f_bedroom(vec2 pos) {
    vec2 uv = baseUV(pos, u);

    vec3 low = vec3(1.0, 0.75, 0.40);
    vec3 mid = vec3(0.85, 0.60, 0.35);
    vec3 top = vec3(0.70, 0.55, 0.40);
    vec3 col = mix(mix(low, mid, 0.3 * uv.y), top, nbSmooth(0.2, 0.9, uv.y));

    float divides = 0.2 * step(0.48, fract(2.0 * uv.x)) + 0.2 * step(0.48, fract(2.0 * uv.y));
    col += divides * vec3(0.5, 0.4, 0.25);

    col = mix(col, vec3(0.15, 0.12, 0.10), 0.5 * nbSmooth(0.3, 0.2, uv.y));

    col = nbGrain(col, pos, u, 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Candle Flicker
// ------------------------------------------------------------------------------------------------------------
vec4 f_candle(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time;
    float m = u.motion;

    vec3 col = vec3(0.10, 0.08, 0.07);

    float d = distance(uv, vec2(0.5, 0.45));
    float flicker = 0.7 + 0.3 * sin(5.5 * t + 10.0 * d) + 0.2 * m * fbm(vec2(2.0 * t, d));
    float glow = nbSmooth(0.4, 0.0, d) * flicker;
    col += vec3(1.0, 0.65, 0.20) * glow * 0.7;
    col += vec3(1.0, 0.85, 0.40) * 0.3 * nbSmooth(0.2, 0.0, d);

    col += vec3(0.35, 0.25, 0.15) * (1.0 - uv.y) * glow * 0.3;

    col = nbGrain(col, pos, u, 0.06);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Blanket & Books
// ------------------------------------------------------------------------------------------------------------
vec4 f_blanket(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time;
    float m = u.motion;

    vec3 col = vec3(0.25, 0.18, 0.12);
    col += vec3(0.45, 0.30, 0.20) * 0.4
         * nbSmooth(0.3, 0.7, fbm(vec2(4.0 * uv.x + 0.02 * t * m, 3.0 * uv.y + 0.2 * sin(2.0 * uv.x))));

    float spine = (fract(8.0 * uv.x) >= 0.1 && fract(6.0 * uv.y) >= 0.1) ? 1.0 : 0.0;
    vec3 spineCol = mix(vec3(0.60, 0.20, 0.15), vec3(0.20, 0.40, 0.60), 0.5 + 0.5 * sin(3.0 * uv.x));
    col += spineCol * spine * 0.5;

    // A vignette of its own, linear in the distance from the centre.
    col *= 1.0 - 0.5 * length(uv - vec2(0.5));
    col = nbGrain(col, pos, u, 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Desk by Window
// ------------------------------------------------------------------------------------------------------------
vec4 f_desk(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time;

    vec3 col = vec3(0.20, 0.17, 0.12);
    col += vec3(0.40, 0.32, 0.22) * (1.0 - 0.3 * uv.y);

    col += vec3(0.85, 0.75, 0.50) * 0.4 * nbSmooth(0.1, 0.0, abs(uv.x - 0.15));

    // The desk lamp pulses at full speed.
    col += vec3(1.0, 0.80, 0.40) * 0.3 * nbSmooth(0.2, 0.0, distance(uv, vec2(0.85, 0.7)))
         * (0.8 + 0.2 * sin(2.0 * t));

    col += vec3(0.95, 0.90, 0.75) * 0.1 * nbSmooth(0.4, 0.5, fbm(vec2(3.0 * uv.x, 2.0 * uv.y)));

    col = nbGrain(col, pos, u, 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Evening Glow
// ------------------------------------------------------------------------------------------------------------
vec4 f_eveningglow(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    vec2 asp = vec2(u.res.x / u.res.y, 1.0);
    float t = u.time;
    float m = u.motion;

    vec3 low = vec3(0.85, 0.55, 0.25);
    vec3 mid = vec3(0.70, 0.45, 0.35);
    vec3 top = vec3(0.30, 0.25, 0.40);
    vec3 col = mix(mix(low, mid, 0.4 * uv.y), top, nbSmooth(0.3, 0.95, uv.y));

    float trees = nbSmooth(0.4, 0.75, fbm(vec2(2.0 * uv.x, 1.5 * uv.y + 0.01 * t * m)))
                * nbSmooth(0.3, 0.0, uv.y - 0.35);
    col = mix(col, vec3(0.15, 0.12, 0.15), trees);

    // Static bokeh on the cell corners; each cell draws only its own quarter disk.
    vec2 p = uv * asp * 10.0;
    float disk = clDisk(fract(p), vec2(1.0), 0.12) * step(0.80, hash21(floor(p)));
    col += vec3(1.0, 0.75, 0.35) * 0.25 * disk;

    col = nbVignette(col, uv, 0.6);
    col = nbGrain(col, pos, u, 0.04);
    return vec4(nbPost(col, u), u.alpha);
}
