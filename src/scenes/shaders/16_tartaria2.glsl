// ============================================================================================================
// Tartaria II: the old photographic plates. Vintage photographs and engravings of a monumental lost
// civilisation.
// Recipe: compose an image first, a grey value image (one value v per pixel) or a colour image, from
// silhouette planes of buildings with fog and mist layered between the planes; then develop it through a
// period process: sepia or silver-gelatin toning of a value image (tt2Plate), a gentle hand-tinted grade of a
// colour image (tt2Tinted), or, for one scene, a crosshatched etching on yellowed paper. The film grain is
// static (a function of the pixel's place only, it never flickers) with a strength fixed per scene, so the
// grain control is not read; a slow chemical mottle drifts across the plate and a plate vignette darkens the
// corners. The user grade nbPost comes last.
// Time: every animation, the mottle included, runs on tm = time * motion, so at motion 0 each scene is a still
// picture. The Tartaria helpers (fbm6, ttClouds, ttBirds, ttSway, ttGlint) are reused as they are; tt2Comb is
// shared with Arcanum.
// ============================================================================================================

// An additive edge tint that grows toward the frame edges.
vec3 chromaticFringe(vec2 uv, vec3 tintLo, vec3 tintHi) {
    vec2 d = uv - vec2(0.5);
    return (tintHi - tintLo) * 0.05 * dot(d, d);
}

// Contact-shadow factor: 1 - amt on the seam (d = 0), back to 1 at |d| = width.
float aoCrease(float d, float width, float amt) { return 1.0 - amt * (1.0 - nbSmooth(0.0, width, abs(d))); }

// A toned period plate from an image (the value images pass (v, v, v)).
vec3 tt2Plate(vec3 col, vec2 uv, float t, vec3 shadow, vec3 paper, float grainAmt) {
    float lum = clamp(dot(col, vec3(0.299, 0.587, 0.114)), 0.0, 1.0);
    vec3 toned = mix(shadow, paper, lum);
    // Aerial haze: every plate puts its background above its foreground.
    float depth = nbSmooth(0.10, 0.95, uv.y);
    toned = mix(toned, paper, 0.16 * depth);
    toned += 0.5 * chromaticFringe(uv, shadow, paper);
    float g = (hash21(913.7 * uv) - 0.5) * grainAmt;
    float mottle = (fbm(3.0 * uv + vec2(0.006 * t, 0.0)) - 0.5) * 0.07;
    toned *= 1.0 + g + mottle;
    vec2 d = uv - vec2(0.5);
    return toned * (1.0 - 0.55 * dot(d, d));
}

// The gentler grade of the hand-tinted colour plates: colour loses saturation, then cools with distance,
// then the whole plate is toned.
vec3 tt2Tinted(vec3 col, vec2 uv, float t, float desat, float grainAmt) {
    float depth = nbSmooth(0.10, 0.90, uv.y);
    vec3 c1 = mix(col, vec3(dot(col, vec3(0.333))), 0.30 * depth);
    vec3 c2 = mix(c1, c1 * vec3(0.92, 0.97, 1.06), 0.35 * depth);
    vec3 toned = mix(c2, vec3(dot(c2, vec3(0.299, 0.587, 0.114))), desat) * vec3(1.04, 1.0, 0.90);
    toned += 0.4 * chromaticFringe(uv, vec3(0.0), vec3(1.0));
    float g = (hash21(913.7 * uv) - 0.5) * grainAmt;
    float mottle = (fbm(3.0 * uv + vec2(0.006 * t, 0.0)) - 0.5) * 0.05;
    toned *= 1.0 + g + mottle;
    vec2 d = uv - vec2(0.5);
    return toned * (1.0 - 0.42 * dot(d, d));
}

// Opening mask of an arcade: p.x in bay widths, p.y 0 at the foot to 1 at the top of the band; w the
// opening's half-width in bays, rise the height of its round head as a fraction of the band.
float tt2Arches(vec2 p, float w, float rise) {
    float fx = (fract(p.x) - 0.5) / w;
    float top = (1.0 - rise) + rise * sqrt(max(0.0, 1.0 - fx * fx));
    return (abs(fx) <= 1.0 && p.y <= top) ? 1.0 : 0.0;
}

// Distant people as dark head-and-shoulder dots in the grid cells whose hash reaches thresh; each wanders
// sideways at its own pace (one sway takes at least about 17 s of t).
float tt2Crowd(vec2 uv, float t, float scale, float thresh) {
    vec2 g = vec2(scale * uv.x, 2.6 * scale * uv.y);
    vec2 id = floor(g);
    float h = hash21(id);
    if (h < thresh) return 0.0;
    vec2 c = fract(g) - 0.5;
    c.x -= 0.22 * sin(0.06 * t * (2.0 * h - 1.0) * 6.28 + 40.0 * h);
    float body = 1.0 - nbSmooth(0.05, 0.15, length(vec2(0.9 * c.x, 0.55 * c.y)));
    return body * nbSmooth(thresh, 1.0, h);
}

// A comb of pointed pinnacles along a roofline: n spikes per unit of x, height h.
float tt2Comb(float x, float n, float h) {
    float s = 1.0 - 2.0 * abs(fract(x * n) - 0.5);
    return h * s * s * s;
}

// 1 under the line h, 0 above, with a two-pixel soft edge.
float tt2Fill(float h, float y, float aa) { return nbSmooth(h + aa, h - aa, y); }

// a squared (the recipes' exp(-(k(y - c))^2) bells).
float tt2Sq(float a) { return a * a; }

// lo <= v <= hi.
bool tt2In(float v, float lo, float hi) { return v >= lo && v <= hi; }

// ------------------------------------------------------------------------------------------------------------
// The Colossus
// ------------------------------------------------------------------------------------------------------------
vec4 f_t2_colossus(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    float v = mix(0.88, 0.62, nbSmooth(0.45, 1.0, y));

    // Distant triumphal arch, bright haze through its portal.
    vec2 a = uv - vec2(0.42, 0.14);
    if (abs(a.x) <= 0.108 && tt2In(a.y, 0.0, 0.56)) {
        bool opening = (abs(a.x) <= 0.075 && a.y <= 0.28) || length(vec2(x - 0.42, 1.25 * (y - 0.42))) <= 0.075;
        if (opening) v = mix(v, 0.97, 0.92);
        else v = mix(v, 0.32 + 0.05 * fbm6(24.0 * uv), 0.85);
        if (abs(y - 0.50) <= 0.012) v = mix(v, 0.45, 0.6);
    }

    // Street canyon walls in perspective, with their window rhythm.
    bool leftWall = x <= 0.30 - 0.22 * (y - 0.10) && y <= 0.86;
    bool rightWall = x >= 0.86 + 0.10 * (y - 0.10) && y <= 0.92;
    if (leftWall || rightWall) {
        v = 0.20 + 0.10 * fbm6(vec2(20.0 * x, 30.0 * y));
        if (fract(26.0 * x) >= 0.62 && fract(22.0 * y) >= 0.55) v += 0.10;
    }

    // The colossus: one continuous width profile about x0.
    const float x0 = 0.66;
    float robe = 0.112 - 0.048 * nbSmooth(0.10, 0.62, y);
    float chest = 0.012 * exp(-tt2Sq(16.0 * (y - 0.585)));
    float shoulder = 0.024 * exp(-tt2Sq(24.0 * (y - 0.660)));
    float neck = -0.052 * nbSmooth(0.682, 0.702, y);
    float w = max(0.0, robe + chest + shoulder + neck);
    bool body = abs(x - x0) <= w && tt2In(y, 0.10, 0.706);
    float headD = length(vec2(x - (x0 - 0.004), 1.12 * (y - 0.742)));
    bool head = headD <= 0.040;
    bool figure = body || head;
    float figureK = figure ? 1.0 : 0.0;
    if (figure) {
        float folds = 0.16 + 0.07 * fbm(vec2(34.0 * x, 5.0 * y));
        v = folds;
        if (body && tt2In(y, 0.38, 0.58))
            v = mix(v, 0.55 * folds, nbSmooth(0.014, 0.004, abs((y - 0.50) + 0.85 * (x - x0))));
        float rim = body ? nbSmooth(0.011, 0.0, abs(x - (x0 - w))) : 0.0;
        if (head && x <= x0 - 0.004) rim = max(rim, nbSmooth(0.009, 0.0, abs(headD - 0.040)));
        v = mix(v, 0.60, 0.9 * rim);
    }

    // Pedestal; the contact shadow falls on the robe's foot where it meets the stone.
    bool pedestal = abs(x - x0) <= 0.125 && tt2In(y, 0.02, 0.10);
    if (pedestal) v = 0.22 + (fract(40.0 * y) >= 0.5 ? 0.06 : 0.0);
    v *= aoCrease(y - 0.10, 0.020, 0.35 * figureK);

    // Mist between the planes.
    v = mix(v, 0.80, 0.55 * clamp(fbm6(vec2(2.6 * x + 0.016 * tm, 7.0 * y)) * exp(-tt2Sq(6.0 * (y - 0.34))), 0.0, 1.0));

    // Wet street carrying the arch light; the colossus and its pedestal stand in front of it.
    if (y <= 0.14 && !figure && !pedestal)
        v = 0.20 + 0.55 * exp(-5.0 * abs(x - 0.44)) * (0.7 + 0.3 * fbm(vec2(30.0 * x, 60.0 * y - 0.10 * tm)));

    if (tt2In(y, 0.13, 0.22)) v = mix(v, 0.12, tt2Crowd(uv, tm, 44.0, 0.90));

    vec3 col = tt2Plate(vec3(v), uv, tm, vec3(0.10, 0.075, 0.050), vec3(0.94, 0.87, 0.74), 0.055);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Marble Ascent
// ------------------------------------------------------------------------------------------------------------
vec4 f_t2_ascent(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    vec3 col = mix(vec3(0.72, 0.82, 0.95), vec3(0.42, 0.60, 0.90), nbSmooth(0.55, 1.0, y));
    float cl = ttClouds(uv, tm, 2.1, vec2(0.010, 0.0)) * nbSmooth(0.60, 0.85, y);
    col = mix(col, vec3(1.0, 1.0, 0.99), 0.9 * cl);
    col = mix(col, col * 0.4, ttBirds(uv, tm, 4.4, 5.0, 0.88));

    // Two lesser domes.
    for (int i = 0; i < 2; ++i) {
        float sx = i == 0 ? 0.335 : 0.665;
        vec2 q = vec2(x - sx, 1.1 * (y - 0.585));
        float lq = length(q);
        if (lq <= 0.042 && q.y >= -0.01)
            col = vec3(0.92, 0.90, 0.84) * (0.80 + 0.22 * nbSmooth(-0.04, 0.04, x - sx)) *
                  (0.85 + 0.15 * nbSmooth(0.042, 0.01, lq));
    }

    // Four terrace tiers, wider as they descend, each with its banners.
    for (int k = 0; k < 4; ++k) {
        float fk = float(k);
        float T = 0.595 - 0.140 * fk;
        float hw = 0.135 + 0.105 * fk + 0.018 * sin(2.4 * fk + 1.3);
        if (abs(x - 0.5) <= hw && tt2In(y, T - 0.115, T)) {
            vec3 marble = vec3(0.93, 0.92, 0.88) * (0.86 + 0.14 * fbm6(vec2(30.0 * x, 40.0 * y))) *
                          (0.82 + 0.24 * nbSmooth(0.2, 0.9, x));
            vec2 a = vec2(30.0 * (x - 0.5), (y - (T - 0.115)) / 0.085);
            float open = a.y <= 1.0 ? tt2Arches(a, 0.34, 0.45) : 0.0;
            marble = mix(marble, vec3(0.30, 0.32, 0.38), 0.85 * open);
            float green = fbm(vec2(40.0 * x, 7.0 * fk)) >= 0.45 ? nbSmooth(0.014, 0.0, abs(y - T + 0.008)) : 0.0;
            marble = mix(marble, vec3(0.22, 0.38, 0.20), 0.8 * green);
            marble += vec3(1.0, 0.98, 0.9) * 0.25 * nbSmooth(0.004, 0.0, abs(y - T));
            col = marble;
        }
        if (abs(x - 0.5) <= 0.135 + 0.105 * fk && tt2In(y, T, T + 0.045)) {
            float b = fract(8.0 * x + 0.37 * fk) - 0.5;
            float pole = abs(b) <= 0.006 ? 1.0 : 0.0;
            float wave = 0.5 + 0.5 * sin(0.9 * tm + 2.2 * floor(8.0 * x + 0.37 * fk));
            float flag = (tt2In(b, 0.006, 0.030 + 0.012 * wave) && tt2In(y, T + 0.026, T + 0.042)) ? 1.0 : 0.0;
            col = mix(col, vec3(0.55, 0.12, 0.14), 0.85 * clamp(pole + flag, 0.0, 1.0));
        }
    }

    // The great dome over everything.
    const float R = 0.092;
    vec2 d = uv - vec2(0.5, 0.655);
    float ld = length(vec2(d.x, 1.05 * d.y));
    bool dome = ld <= R && d.y >= 0.0;
    bool drum = abs(d.x) <= 0.074 && tt2In(d.y, -0.085, 0.0);
    if (dome || drum) {
        vec3 c = vec3(0.94, 0.92, 0.86) * (0.72 + 0.24 * nbSmooth(-R, R, d.x)) *
                 (0.85 + 0.15 * nbSmooth(R, 0.2 * R, ld));
        if (dome && d.y >= 0.35 * R)
            c *= 1.0 - 0.18 * nbSmooth(0.90, 0.99, abs(sin(6.0 * nbAtan2(d.x, d.y + 0.02))));
        if (drum && fract(60.0 * x) >= 0.60) c *= 1.0 - 0.25;
        col = c;
    }
    if (length(uv - vec2(0.5, 0.762)) <= 0.008) col = vec3(0.9, 0.8, 0.5);

    // Grand stair full of morning and pilgrims.
    if (tt2In(y, 0.02, 0.60)) {
        float sw = 0.040 + 0.105 * (0.60 - y);
        bool stair = abs(x - 0.5) <= sw;
        if (stair) col = mix(col, vec3(0.84, 0.82, 0.76) * (0.90 + (fract(90.0 * y) >= 0.5 ? 0.08 : 0.0)), 0.9);
        col += vec3(1.0, 0.98, 0.92) * 0.22 * nbSmooth(0.005, 0.0, abs(abs(x - 0.5) - sw));
        if (stair) col = mix(col, vec3(0.15, 0.13, 0.12), tt2Crowd(uv, tm, 46.0, 0.90));
    }

    // Two campaniles.
    for (int i = 0; i < 2; ++i) {
        float xc = i == 0 ? 0.130 : 0.865;
        float th = i == 0 ? 0.50 : 0.42;
        bool shaft = abs(x - xc) <= 0.026 && tt2In(y, 0.02, th);
        bool cap = tt2In(y, th, th + 0.055) && abs(x - xc) <= 0.034 * (1.0 - (y - th) / 0.055);
        if (shaft || cap) col = vec3(0.80, 0.72, 0.60) * (0.80 + 0.22 * nbSmooth(-0.03, 0.03, x - xc));
        if (abs(x - xc) <= 0.026 && tt2In(y, th - 0.05, th) && fract(90.0 * x) >= 0.45)
            col = mix(col, vec3(0.25, 0.25, 0.28), 0.8);
    }

    // Wild rock and cedar in the two lower corners.
    for (int i = 0; i < 2; ++i) {
        float side = i == 0 ? -1.0 : 1.0;
        vec2 p = uv - vec2(0.5 + 0.52 * side, 0.05);
        float lp = length(vec2(p.x, 1.7 * p.y));
        if (lp >= 0.41) continue;  // beyond the reach of the noisy edge
        float n = fbm6(6.0 * uv + 19.0 * float(i));
        float mass = nbSmooth(0.30, 0.16, lp - 0.10 * n);
        vec3 c = (n >= 0.55 ? vec3(0.18, 0.24, 0.16) : vec3(0.35, 0.33, 0.30)) * (0.7 + 0.5 * n);
        col = mix(col, c, 0.95 * mass);
    }

    // Valley haze, then one light over the whole plate from the east.
    col = mix(col, vec3(0.82, 0.87, 0.95),
              0.40 * clamp(fbm6(vec2(3.0 * x + 0.012 * tm, 6.0 * y)), 0.0, 1.0) * exp(-tt2Sq(5.0 * (y - 0.18))));
    col *= 0.88 + 0.18 * nbSmooth(-0.2, 1.4, x + 0.5 * y);

    col = tt2Tinted(col, uv, tm, 0.15, 0.020);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Piazza from Above
// ------------------------------------------------------------------------------------------------------------
vec4 f_t2_piazza(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    // Roof field of parcels, lit from the north-west.
    vec2 g = vec2(7.0 * x, 9.0 * y);
    vec2 id = floor(g);
    vec2 f = fract(g);
    float h = hash21(id);
    float runs = hash21(id + 8.1) >= 0.72 ? 2.0 : 1.0;
    float r = h > 0.5 ? fract(f.x * runs) : fract(f.y * runs);
    float face = r >= 0.5 ? 1.0 : 0.0;
    float ridge = nbSmooth(0.06, 0.02, abs(r - 0.5));
    vec3 roof = mix(vec3(0.62, 0.33, 0.20), vec3(0.86, 0.56, 0.32), hash21(id + 1.7));
    if (hash21(id + 3.3) >= 0.85) roof = vec3(0.66, 0.52, 0.36);
    roof *= 0.68 + 0.42 * face;
    roof += vec3(0.20, 0.12, 0.06) * ridge;
    roof *= 0.92 + 0.08 * fbm(6.0 * g);
    float box = max(abs(f.x - 0.5), abs(f.y - 0.5));
    if (hash21(id + 5.5) >= 0.90 && box <= 0.22) roof = mix(roof, vec3(0.30, 0.38, 0.24), 0.85);
    float border = nbSmooth(0.42, 0.50, box);
    roof = mix(roof, vec3(0.20, 0.18, 0.17), 0.92 * border);
    float rim = max(nbSmooth(0.10, 0.02, f.x), nbSmooth(0.90, 0.98, f.y)) * (1.0 - border);
    float drop = max(nbSmooth(0.88, 0.99, f.x), nbSmooth(0.12, 0.01, f.y));
    float ph = 0.5 + 0.5 * hash21(id + 12.9);
    roof += vec3(0.14, 0.10, 0.06) * rim * ph;
    roof = mix(roof, 0.45 * roof, 0.9 * drop * ph);
    vec2 g3 = 3.0 * g;
    if (hash21(floor(g3) + 6.6) >= 0.93 && length(fract(g3) - 0.5) <= 0.10)
        roof = mix(roof, 0.6 * roof + vec3(0.06, 0.04, 0.03), 1.0 - border);
    vec3 col = roof;

    // The long green piazza, shadowed by its western facades, in its street ring.
    vec2 q = rot2(uv - vec2(0.46, 0.5), 0.06);
    float d = sdBox2(q, vec2(0.075, 0.30));
    float piazza = nbSmooth(0.004, -0.004, d);
    vec3 stone = mix(vec3(0.52, 0.62, 0.54), vec3(0.66, 0.72, 0.62), fbm(14.0 * q)) *
                 (0.72 + 0.28 * nbSmooth(-0.075, 0.02, q.x));
    col = mix(col, stone, piazza);
    col = mix(col, col * 0.55, 0.8 * nbSmooth(0.020, 0.004, abs(d)) * (1.0 - piazza));

    if (piazza > 0.0) {
        // Three fountains along the axis.
        for (int i = 0; i < 3; ++i) {
            vec2 p = q - vec2(0.0, 0.20 * float(i - 1));
            float lp = length(p);
            if (lp >= 0.026) continue;
            float basin = nbSmooth(0.026, 0.022, lp);
            float ring = nbSmooth(0.026, 0.024, lp) - nbSmooth(0.022, 0.020, lp);
            float spray = (0.6 + 0.4 * fbm(60.0 * p + 0.5 * tm)) * nbSmooth(0.012, 0.0, lp);
            col = mix(col, vec3(0.42, 0.55, 0.58), basin * piazza);
            col = mix(col, vec3(0.85, 0.85, 0.78), clamp(ring, 0.0, 1.0) * piazza);
            col += vec3(0.9, 0.95, 0.95) * 0.5 * spray * piazza;
        }
        // The obelisk's shadow.
        if (abs(q.x - 0.004) <= 0.0035 && tt2In(q.y, 0.0, 0.085)) col = mix(col, vec3(0.30, 0.26, 0.22), piazza);
    }

    // Domed church seen from above, pressing against the east edge.
    vec2 c = rot2(uv - vec2(0.575, 0.60), 0.06);
    bool nave = abs(c.x) <= 0.030 && abs(c.y) <= 0.075;
    bool transept = abs(c.x) <= 0.055 && abs(c.y - 0.01) <= 0.024;
    if (nave || transept)
        col = vec3(0.76, 0.68, 0.56) * (0.85 + 0.15 * fbm(40.0 * c)) * (0.75 + 0.30 * nbSmooth(-0.03, 0.03, c.x));
    float dd = length(c - vec2(0.0, 0.01));
    if (dd <= 0.030)
        col = vec3(0.47, 0.54, 0.52) * (0.82 + 0.18 * abs(sin(8.0 * nbAtan2(c.y - 0.01, c.x)))) *
              (0.7 + 0.5 * nbSmooth(0.030, 0.0, dd));
    if (dd <= 0.005) col = vec3(0.85, 0.80, 0.60);

    // Sunday crowds on the green.
    if (piazza > 0.0) col = mix(col, vec3(0.16, 0.14, 0.13), 0.9 * tt2Crowd(q + 0.5, tm, 70.0, 0.90) * piazza);

    // A cloud's shadow crossing the city slowly.
    float s = nbSmooth(0.55, 0.25, fbm6(1.6 * uv + vec2(0.012 * tm, 0.0)));
    col *= 0.78 + 0.22 * s;

    col = tt2Tinted(col, uv, tm, 0.22, 0.028);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// The Deep City
// ------------------------------------------------------------------------------------------------------------
vec4 f_t2_deepcity(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;
    float asp = u.res.x / u.res.y;
    const float P = 0.145;  // the pool line

    float v = mix(0.92, 0.70, nbSmooth(0.5, 1.0, y));

    // Three skyline planes, far to near, each followed by its own mist.
    for (int i = 0; i < 3; ++i) {
        float p = float(i);
        float depth = p / 2.0;
        float n = 8.0 + 5.0 * p;
        float b = 0.30 + 0.02 * p;
        float X = x + 0.13 * p;
        float sH = 0.10 + 0.22 * hash21(vec2(floor(n * X), 3.0 * p + 1.0));
        float skyline = b + 0.10 * fbm(vec2((1.5 + p) * x, 9.0 * p)) + tt2Comb(X, n, 1.0) * sH * (0.8 + 0.5 * depth);
        float mask = y >= P ? tt2Fill(skyline, y, aa) : 0.0;
        if (mask > 0.0) {
            float slits = (fract(90.0 * x) >= 0.72 && fract(50.0 * y) >= 0.4) ? 0.16 * depth : 0.0;
            float lit = hash21(floor(vec2(90.0 * x, 50.0 * y)) + p) >= 0.975 ? 0.35 * depth : 0.0;
            float value = mix(0.74, 0.15, depth) + slits + lit + 0.05 * fbm6(vec2(30.0 * x, 60.0 * y)) * depth;
            v = mix(v, value, mask);
        }
        float m = fbm6(vec2(2.2 * x + tm * (0.010 + 0.006 * p), 5.0 * y + 7.0 * p)) *
                  exp(-tt2Sq(5.0 * (y - (b + 0.5 * sH))));
        v = mix(v, 0.86, 0.50 * (1.0 - 0.45 * depth) * clamp(m, 0.0, 1.0));
    }

    // Central cathedral with its portal and rose of light.
    float cx = x - 0.5;
    bool shaft = abs(cx) <= 0.058 - 0.028 * (y - 0.14) && tt2In(y, P, 0.76);
    bool spire = tt2In(y, 0.76, 0.92) && abs(cx) <= 0.026 * (1.0 - (y - 0.76) / 0.16);
    bool shoulders = abs(abs(cx) - 0.075) <= 0.020 && y >= P && y <= 0.46 + tt2Comb(x, 40.0, 0.05);
    if (shaft || spire || shoulders) {
        v = 0.09 + 0.06 * fbm6(vec2(40.0 * x, 80.0 * y));
        if (shaft && fract(26.0 * y) >= 0.86) v = mix(v, 0.05, 0.7);
        bool portal = (abs(cx) <= 0.014 && tt2In(y, P, 0.235)) || length(vec2(cx, 1.15 * (y - 0.235))) <= 0.014;
        if (portal) v = mix(v, 0.55 + 0.15 * sin(0.4 * tm), 0.8);
        float r = length(vec2((x - 0.5) * asp, y - 0.52));
        float glow = 0.75 + 0.20 * sin(0.3 * tm);
        v = mix(v, 0.90 * glow, 1.0 - nbSmooth(0.014, 0.018, r));
        v += (0.28 * exp(-60.0 * r) + 0.10 * exp(-18.0 * r)) * glow;
    }

    // Cypresses flanking the approach.
    if (y > P && y < P + 0.13) {
        for (int i = 0; i < 6; ++i) {
            float fi = float(i);
            float side = i < 3 ? -1.0 : 1.0;
            float tx = 0.5 + side * (0.17 + 0.22 * fract(0.3333 * fi));
            float height = 0.11 + 0.02 * hash21(vec2(fi, 3.0));
            float r = (y - P) / height;
            if (r <= 0.0 || r >= 1.0) continue;
            float shift = 0.6 * ttSway(r, tm, 2.4 * fi) * r;
            float w = 0.013 * pow(max(1.0 - r, 0.0), 0.6);
            v = mix(v, 0.06, nbSmooth(w + aa, w - aa, abs(x - tx - shift)));
        }
    }

    if (tt2In(y, P, P + 0.055)) v = mix(v, 0.10, tt2Crowd(uv, tm, 52.0, 0.88));

    // The reflecting pool: the city upside down.
    float pool = tt2Fill(P, y, aa);
    if (pool > 0.0) {
        float ry = P + 1.6 * (P - y);
        float rv = mix(0.92, 0.70, nbSmooth(0.5, 1.0, ry));
        float rx = x + 0.26;
        float rh = 0.34 + 0.10 * fbm(vec2(3.5 * x, 18.0)) +
                   tt2Comb(rx, 18.0, 1.0) * (0.10 + 0.22 * hash21(vec2(floor(18.0 * rx), 7.0))) * 1.3;
        rv = mix(rv, 0.20, nbSmooth(rh + 0.01, rh - 0.01, ry));
        if (abs(x - 0.5) <= 0.05 && ry <= 0.78) rv = 0.12;
        float ripple = 0.10 * fbm(vec2(40.0 * x, 90.0 * y - 0.15 * tm));
        v = mix(v, 0.85 * rv + ripple, pool);
    }

    vec3 col = tt2Plate(vec3(v), uv, tm, vec3(0.055, 0.058, 0.065), vec3(0.91, 0.92, 0.93), 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// The Iron Pavilion
// ------------------------------------------------------------------------------------------------------------
vec4 f_t2_pavilion(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    float v = mix(0.90, 0.72, nbSmooth(0.3, 1.0, y));
    float w = 0.0;  // the warm channel: glass and lamps keep their colour after the toning

    // The rest of the fair ghosted behind, with one far tower.
    float fair = 0.20 + 0.10 * fbm(vec2(4.0 * x, 3.7)) + 0.08 * exp(-tt2Sq(8.0 * (x - 0.18)));
    v = mix(v, 0.62, 0.5 * nbSmooth(fair + 0.005, fair - 0.005, y));

    // The iron-lattice glass dome with stained glass in its crown.
    const float B = 0.30;
    const float R = 0.335;
    vec2 d = vec2(x - 0.62, 1.18 * (y - B));
    float L = length(d);
    if (L <= R && d.y >= 0.0) {
        float hy = d.y / R;
        v = mix(v, 0.82 + 0.10 * nbSmooth(0.2, 0.9, hy), 0.85);
        float a = nbAtan2(d.y, d.x);
        float iron = clamp(nbSmooth(0.93, 0.99, abs(sin(18.0 * a))) + nbSmooth(0.92, 0.99, abs(sin(72.0 * L))), 0.0, 1.0);
        v = mix(v, 0.30, 0.8 * iron);
        float crown = nbSmooth(0.50, 0.95, hy) * (1.0 - iron);
        float pattern = fbm(26.0 * d) >= 0.55 ? 1.0 : 0.0;
        float bleed = hy >= 0.35 ? exp(-5.0 * max(0.0, 0.95 - hy)) : 0.0;
        w += 0.65 * crown * pattern + 0.15 * bleed;
        v = mix(v, 0.68, 0.5 * crown * pattern + 0.12 * bleed);
        v *= 1.0 - 0.18 * nbSmooth(0.1, 0.9, d.x / R);
    }

    // Lantern cupola on the crown.
    float capY = B + R / 1.18;
    bool cup = abs(x - 0.62) <= 0.020 && tt2In(y, capY - 0.005, capY + 0.030);
    bool cap = length(vec2(x - 0.62, 1.3 * (y - capY - 0.030))) <= 0.020;
    bool mast = abs(x - 0.62) <= 0.0035 && tt2In(y, capY + 0.030, capY + 0.085);
    if (cup || cap || mast) v = 0.16;

    // Arched support ring.
    if (abs(x - 0.62) <= R && tt2In(y, 0.19, 0.30)) {
        vec2 a = vec2(9.0 * (x - 0.62) + 0.5, (y - 0.19) / 0.11);
        v = mix(v, 0.28, 0.85 * (1.0 - tt2Arches(a, 0.34, 0.5)));
    }

    // Two lamp standards, each with three lantern moons.
    for (int i = 0; i < 2; ++i) {
        float fi = float(i);
        float lx = 0.11 + 0.115 * fi;
        bool pole = abs(x - lx) <= 0.0035 && tt2In(y, 0.16, 0.46 - 0.02 * fi);
        bool arm = abs(y - (0.44 - 0.02 * fi)) <= 0.0030 && abs(x - lx) <= 0.030;
        if (pole || arm) v = 0.22;
        for (int b = 0; b < 3; ++b) {
            float fb = float(b);
            vec2 at = vec2(lx + 0.028 * (fb - 1.0), 0.425 - 0.02 * fi - 0.012 * abs(fb - 1.0));
            float pulse = 0.75 + 0.25 * sin(0.35 * tm + 2.1 * fi + 1.3 * fb);
            float moon = 1.0 - nbSmooth(0.009, 0.013, length(vec2(x - at.x, 1.1 * (y - at.y))));
            v = mix(v, 0.96, moon * pulse);
            w += 0.30 * moon * pulse;
        }
    }

    // Fairground: kiosk roofs, the promenade and the crowd.
    if (y > 0.16 && y <= 0.16 + 0.04 * fbm(vec2(6.0 * x, 1.0))) v = 0.30 + 0.05 * fbm(20.0 * uv);
    if (y <= 0.16) v = 0.55 + 0.10 * fbm(30.0 * uv);
    if (y <= 0.19) v = mix(v, 0.14, tt2Crowd(uv, tm, 38.0, 0.80));

    vec3 col = tt2Plate(vec3(v), uv, tm, vec3(0.07, 0.065, 0.06), vec3(0.93, 0.92, 0.90), 0.05);
    col += vec3(0.85, 0.45, 0.15) * 0.5 * w;
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Tower of Jewels
// ------------------------------------------------------------------------------------------------------------
vec4 f_t2_jewels(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    vec3 col = mix(vec3(0.55, 0.78, 0.82), vec3(0.42, 0.68, 0.78), nbSmooth(0.2, 1.0, y));
    float cl = ttClouds(uv, tm, 2.4, vec2(0.008, 0.0)) * nbSmooth(0.35, 0.75, y);
    col = mix(col, vec3(0.92, 0.92, 0.86), 0.7 * cl);

    // The jewelled tower over its triumphal arch.
    float cx = x - 0.42;
    if (abs(cx) <= 0.155 && tt2In(y, 0.10, 0.86)) {
        float hw = y <= 0.315 ? 0.155
                 : y <= 0.465 ? 0.108
                 : y <= 0.565 ? 0.078
                 : y <= 0.650 ? 0.056
                 : y <= 0.720 ? 0.040
                 : 0.030 * (1.0 - (y - 0.720) / 0.115);
        bool portal = (abs(cx) <= 0.060 && tt2In(y, 0.10, 0.225)) || length(vec2(cx, 1.25 * (y - 0.225))) <= 0.060;
        bool ball = length(uv - vec2(0.42, 0.848)) <= 0.012;
        // The statues stand on the corners of the base block, just above its top.
        bool statue = abs(abs(cx) - 0.135) <= 0.012 && tt2In(y, 0.315, 0.355);
        bool tower = ((abs(cx) <= hw && tt2In(y, 0.10, 0.835)) || ball || statue) && !portal;
        if (tower) {
            vec3 stone = vec3(0.90, 0.84, 0.66) * (0.78 + 0.30 * nbSmooth(-0.15, 0.15, cx)) *
                         (0.92 + 0.08 * fbm6(vec2(30.0 * x, 44.0 * y)));
            vec2 jp = vec2(x, 1.5 * y);
            float j = ttGlint(jp, 70.0, 0.86, tm, 1.8) + 0.8 * ttGlint(jp + 3.7, 34.0, 0.80, tm, 1.2);
            stone += vec3(1.0, 0.94, 0.68) * 1.25 * j;
            if (tt2In(y, 0.315, 0.465) && fract(70.0 * x) >= 0.72) stone *= 0.60;
            if (tt2In(y, 0.465, 0.650) && fract(90.0 * x) >= 0.75) stone *= 0.68;
            float corn = max(max(nbSmooth(0.005, 0.0, abs(y - 0.315)), nbSmooth(0.005, 0.0, abs(y - 0.465))),
                             max(max(nbSmooth(0.005, 0.0, abs(y - 0.565)), nbSmooth(0.005, 0.0, abs(y - 0.650))),
                                 nbSmooth(0.005, 0.0, abs(y - 0.720))));
            stone *= 1.0 - 0.35 * corn;
            if (statue) stone = mix(stone, vec3(0.45, 0.40, 0.30), 0.8);
            col = stone;
        }
        if (ball) col = vec3(0.85, 0.75, 0.35);
        if (portal && y <= 0.315) col = mix(vec3(0.30, 0.42, 0.44), col, 0.35);
    }

    // The fountain: basin, plume, four parabolic jets, spray mist and the golden rider.
    vec2 f = uv - vec2(0.72, 0.10);
    if (abs(f.x) <= 0.105 && tt2In(f.y, -0.02, 0.012)) col = vec3(0.72, 0.70, 0.60);
    if (abs(f.x) <= 0.095 && tt2In(f.y, -0.012, 0.006)) col = vec3(0.55, 0.62, 0.62);
    if (tt2In(f.y, 0.0, 0.115)) {
        float plume = nbSmooth(0.010, 0.003, abs(f.x + 0.003 * sin(40.0 * y + 1.2 * tm)));
        col = mix(col, vec3(0.94, 0.97, 0.95), plume * (0.75 + 0.25 * fbm(vec2(30.0 * y - 1.5 * tm, 2.0))));
    }
    for (int j = 0; j < 4; ++j) {
        float side = j < 2 ? -1.0 : 1.0;
        float k = float(j % 2);
        float reach = 0.045 + 0.035 * k;
        float r = side * f.x / reach;
        if (r <= 0.05 || r >= 1.0) continue;
        float arc = 0.115 * (1.0 - (r - 0.35) * (r - 0.35) / 0.4225) - 0.012 * k;
        float jet = nbSmooth(0.007, 0.002, abs(f.y - arc)) * (0.8 + 0.2 * sin(20.0 * r - 2.0 * tm + float(j)));
        col = mix(col, vec3(0.92, 0.96, 0.94), 0.8 * clamp(jet, 0.0, 1.0));
    }
    col = mix(col, vec3(0.90, 0.92, 0.90),
              0.4 * clamp(fbm6(10.0 * f + vec2(0.03 * tm, 0.0)), 0.0, 1.0) * exp(-9.0 * length(f - vec2(0.0, 0.10))));
    bool globe = length(uv - vec2(0.72, 0.235)) <= 0.016;
    bool rider = length(vec2(x - 0.72, 0.65 * (y - 0.272))) <= 0.014;
    bool wings = abs(y - 0.278) <= 0.004 && abs(x - 0.72) <= 0.030;
    if (globe || rider || wings) col = vec3(0.72, 0.58, 0.25);

    // Esplanade, visitors and birds.
    if (y <= 0.10) col = vec3(0.72, 0.68, 0.55) * (0.9 + 0.1 * fbm(22.0 * uv));
    if (y <= 0.13) col = mix(col, vec3(0.25, 0.22, 0.18), tt2Crowd(uv, tm, 46.0, 0.90));
    col = mix(col, col * 0.45, ttBirds(uv, tm, 7.7, 3.0, 0.88));

    col = tt2Tinted(col, uv, tm, 0.30, 0.035);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Festival Cascades
// ------------------------------------------------------------------------------------------------------------
vec4 f_t2_festival(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    float v = mix(0.90, 0.74, nbSmooth(0.4, 1.0, y));
    v = mix(v, 0.95, 0.5 * ttClouds(uv, tm, 2.0, vec2(0.007, 0.0)) * nbSmooth(0.5, 0.85, y));

    // The hill, stippled with trees.
    float H = 0.30 + 0.09 * exp(-tt2Sq(2.6 * (x - 0.5)));
    float hill = nbSmooth(H + 0.005, H - 0.005, y);
    if (hill > 0.0) {
        v = mix(v, 0.48 + 0.12 * fbm6(vec2(9.0 * x, 14.0 * y)), hill);
        if (y >= 0.10 && fbm(vec2(34.0 * x, 30.0 * y)) >= 0.86) v = mix(v, 0.28, 0.8 * hill);
    }

    // The festival hall, its base following the hill line.
    vec2 h = uv - vec2(0.5, H - 0.012);
    vec2 m = vec2(h.x, 1.30 * (h.y - 0.105));
    float lm = length(m);
    bool drum = abs(h.x) <= 0.150 && tt2In(h.y, 0.0, 0.105);
    bool wings = abs(h.x) <= 0.220 && tt2In(h.y, 0.0, 0.055);
    bool dome = lm <= 0.150 && h.y > 0.105;
    bool lantern = abs(h.x) <= 0.014 && tt2In(h.y, 0.215, 0.245);
    bool statue = abs(h.x) <= 0.006 && tt2In(h.y, 0.245, 0.270);
    if (drum || wings || dome || lantern || statue) {
        float sh = 0.60 + 0.24 * nbSmooth(-0.15, 0.15, h.x);
        float rounding = dome ? 0.10 + 0.14 * nbSmooth(0.150, 0.03, lm) : 0.0;
        float gores = (dome && m.y >= 0.35 * 0.150)
                          ? 0.16 * nbSmooth(0.93, 0.99, abs(sin(8.0 * nbAtan2(m.x, m.y)))) : 0.0;
        float slits = ((drum || wings) && fract(60.0 * x) >= 0.78) ? 0.24 : 0.0;
        float cornice = 0.25 * nbSmooth(0.004, 0.0, abs(h.y - 0.105));
        v = sh + rounding - gores - slits - cornice + 0.04 * fbm6(30.0 * uv);
        if (statue) v = 0.20;
    }

    // The cascades stair-stepping down the hill.
    float C = H - 0.015;
    float cw = 0.040 + 0.17 * (C - y);
    if (tt2In(y, 0.055, C)) {
        if (abs(x - 0.5) <= cw) {
            float steps = fract(30.0 * y) >= 0.5 ? 1.0 : 0.0;
            float flow = 0.80 + 0.20 * fbm(vec2(40.0 * x, 16.0 * y - 0.9 * tm));
            v = mix(v, (0.82 + 0.13 * steps) * flow, 0.95);
        }
        v = mix(v, 0.90, nbSmooth(0.006, 0.0, abs(abs(x - 0.5) - cw)));
    }

    // Spray drifting off the falls.
    v = mix(v, 0.94, 0.5 * clamp(fbm6(vec2(5.0 * x + 0.02 * tm, 8.0 * y - 0.03 * tm)) *
                                      exp(-tt2Sq(4.0 * (x - 0.5))) * exp(-tt2Sq(5.5 * (y - 0.14))), 0.0, 1.0));

    // Parterre gardens beside the falls.
    if (y <= 0.20 && abs(x - 0.5) - cw * (y <= C ? 1.0 : 0.0) >= 0.02) {
        float beds = 0.44 + 0.10 * fbm(vec2(10.0 * x, 20.0 * y)) -
                     0.18 * nbSmooth(0.75, 0.95, sin(120.0 * y + 2.0 * sin(14.0 * x)));
        v = mix(v, beds, 0.9);
        float walks = max(nbSmooth(0.010, 0.003, abs(y - 0.135 - 0.03 * sin(9.0 * x))),
                          nbSmooth(0.010, 0.003, abs(y - 0.085 + 0.02 * sin(7.0 * x))));
        v = mix(v, 0.80, 0.8 * walks);
    }

    // The long basin with the hall's reflection.
    if (y <= 0.050)
        v = 0.55 + 0.28 * exp(-tt2Sq(2.6 * (x - 0.5))) * (0.8 + 0.2 * fbm(vec2(34.0 * x, 80.0 * y - 0.12 * tm)));

    // Seven fountain jets along the basin.
    if (y >= 0.050 - 0.014 && y <= 0.125) {
        for (int i = 0; i < 7; ++i) {
            float fi = float(i);
            float jx = 0.23 + 0.09 * fi;
            float jh = 0.095 + 0.014 * sin(0.8 * tm + 1.7 * fi);
            float jet = tt2In(y, 0.050, jh) ? nbSmooth(0.0045, 0.0012, abs(x - jx)) : 0.0;
            float tip = 0.8 * (1.0 - nbSmooth(0.006, 0.014, length(uv - vec2(jx, jh))));
            v = mix(v, 0.94, 0.85 * clamp(jet + tip, 0.0, 1.0));
        }
    }

    if (tt2In(y, 0.050, 0.19)) v = mix(v, 0.16, tt2Crowd(uv, tm, 48.0, 0.88));

    vec3 col = tt2Plate(vec3(v), uv, tm, vec3(0.10, 0.080, 0.055), vec3(0.95, 0.89, 0.76), 0.05);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// The Foggy Span
// ------------------------------------------------------------------------------------------------------------
vec4 f_t2_span(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    float v = mix(0.90, 0.74, nbSmooth(0.0, 1.0, y));

    // Two ghost towers deep in the fog.
    for (int i = 0; i < 2; ++i) {
        float p = float(i);
        float gx = i == 0 ? 0.335 : 0.60;
        float gw = 0.030 + 0.022 * p;
        float gh = 0.80 + 0.15 * p;
        bool body = abs(x - gx) <= gw && y <= gh;
        bool crown = abs(x - gx) <= gw + 0.010 && y >= gh && y <= gh + tt2Comb(x + p, 34.0, 0.030);
        if (body || crown) v = mix(v, 0.64, 0.16 + 0.06 * p);
    }

    // Two near tower crowns; the turreted crown stands on the tower at y = 0.90 against the fog.
    for (int i = 0; i < 2; ++i) {
        float s = float(i);
        float xc = i == 0 ? 0.08 : 0.92;
        float sw = 0.155 - 0.022 * y;
        float dx = x - xc;
        if (abs(dx) <= sw && y <= 0.90) {
            float pilasters = 0.06 * nbSmooth(0.75, 0.95, abs(sin(160.0 * dx)));
            float cornices = 0.10 * nbSmooth(0.85, 0.98, abs(sin(52.0 * y)));
            float windows = (fract(46.0 * dx) >= 0.58 && fract(30.0 * y) >= 0.50) ? 0.13 : 0.0;
            float lit = hash21(floor(vec2(46.0 * dx, 30.0 * y)) + 7.0 * s) >= 0.972 ? 0.40 : 0.0;
            v = 0.20 + 0.07 * fbm6(vec2(24.0 * x, 40.0 * y)) + 0.02 * s - pilasters - cornices + windows + lit;
        }
        if (abs(dx) <= sw + 0.015 && y >= 0.90 && y <= 0.90 + tt2Comb(dx + 0.2 * s, 26.0, 0.09))
            v = mix(v, 0.15, 0.9);
    }

    // The arched gallery span.
    const float S = 0.635;
    bool spanX = tt2In(x, 0.06, 0.94);
    if (spanX && abs(y - S) <= 0.052) {
        v = 0.16 + 0.05 * fbm(40.0 * uv);
        float open = tt2Arches(vec2(14.0 * x, (y - (S - 0.052)) / 0.082), 0.32, 0.5);
        v = mix(v, 0.72, 0.8 * open);
    }
    if (spanX) {
        v = mix(v, 0.13, nbSmooth(0.005, 0.002, abs(y - (S + 0.052))));
        if (abs(y - (S + 0.062)) <= 0.006 && fract(90.0 * x) >= 0.60) v = 0.20;
    }

    // The catenary and its suspenders.
    if (tt2In(x, 0.115, 0.885)) {
        float e = 2.6 * (x - 0.5);
        float cY = S - 0.075 - 0.115 * (1.0 - e * e);
        v = mix(v, 0.14, 0.95 * nbSmooth(0.009, 0.003, abs(y - cY)));
        if (tt2In(y, cY, S - 0.052))
            v = mix(v, 0.24, 0.75 * nbSmooth(0.0018, 0.0006, abs(fract(20.0 * x) - 0.5) / 20.0));
    }

    // The airship holding station beneath the span.
    float ax = 0.5 + 0.09 * sin(0.02 * tm);
    vec2 p = vec2(x - ax, 4.4 * (y - 0.30));
    float L = length(p);
    float hull = 1.0 - nbSmooth(0.158, 0.165, L);
    if (hull > 0.0) {
        float body = 0.24 + 0.10 * nbSmooth(0.16, 0.02, L);
        float back = p.y >= 0.03 ? 0.60 * nbSmooth(0.026, 0.008, abs(L - 0.145)) : 0.0;
        float panels = 0.12 * nbSmooth(0.50, 0.95, abs(sin(70.0 * (x - ax))));
        v = mix(v, body - panels + back, 0.97 * hull);
    }
    bool gondola = abs(x - ax) <= 0.030 && abs(y - 0.258) <= 0.008;
    bool fin = tt2In(x, ax + 0.120, ax + 0.175) && abs(y - 0.305) <= 0.028 * (1.0 - (x - ax - 0.12) / 0.055);
    if (gondola || fin) v = 0.14;

    // Three fog banks drifting through.
    for (int i = 0; i < 3; ++i) {
        float fb = float(i);
        float band = fbm6(vec2((1.8 + 0.7 * fb) * x + tm * (0.014 + 0.008 * fb), 3.0 * y + 11.0 * fb)) *
                     exp(-tt2Sq(4.0 * (y - (0.16 + 0.28 * fb))));
        v = mix(v, 0.88, (0.50 - 0.10 * fb) * clamp(band, 0.0, 1.0));
    }

    vec3 col = tt2Plate(vec3(v), uv, tm, vec3(0.075, 0.078, 0.085), vec3(0.90, 0.91, 0.92), 0.055);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Engraver's Dream
// ------------------------------------------------------------------------------------------------------------
vec4 f_t2_engraving(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;
    float asp = u.res.x / u.res.y;

    // The value image. A slow shaft of day moves across the hall.
    float v = 0.72;
    float A = 0.35 + 0.10 * sin(0.02 * tm);
    vec2 q = rot2(uv - vec2(0.5, 1.0), A);
    float shaft = nbSmooth(0.16, 0.02, abs(q.x)) * nbSmooth(0.9, 0.3, y);

    if (y > 0.62) {
        // Coffered vault.
        vec2 o = vec2((x - 0.5) * asp, 1.15 * (y - 1.42));
        float r = length(o);
        float a = nbAtan2(o.x, -o.y);
        float cells = max(nbSmooth(0.82, 0.96, abs(sin(13.0 * a))), nbSmooth(0.82, 0.96, abs(sin(26.0 * r))));
        v = mix(mix(0.72, 0.34, nbSmooth(0.55, 0.95, r)), 0.18, 0.8 * cells);
        v = mix(v, 0.97, nbSmooth(0.60, 0.52, r));
        v += 0.14 * exp(-2.2 * r) + 0.10 * shaft;
    } else if (y > 0.28) {
        // Colonnade and entablature.
        float f = fract(7.0 * x + 0.5) - 0.5;
        if (abs(f) <= 0.16) {
            v = (0.50 + 0.42 * cos(6.0 * f)) * (0.94 + 0.06 * sin(40.0 * f)) * (0.62 + 0.35 * shaft);
            if (tt2In(y, 0.505, 0.535)) v = 0.72;
            if (tt2In(y, 0.28, 0.305)) v = 0.60;
        } else {
            v = mix(0.26, 0.42, 0.6 * tt2Arches(vec2(7.0 * x, (y - 0.30) / 0.22), 0.30, 0.5));
        }
        if (tt2In(y, 0.535, 0.62)) v = 0.55 + ((fract(60.0 * x) >= 0.5 && tt2In(y, 0.575, 0.595)) ? 0.12 : 0.0);
    } else {
        // Grand stair, treads closing up toward the top, with robed figures.
        float sw = 0.16 + 1.1 * (0.28 - y);
        bool stair = abs(x - 0.5) <= sw;
        if (stair) v = 0.52 + (fract(44.0 * y + 30.0 * y * y) >= 0.5 ? 0.20 : 0.0) + 0.18 * shaft;
        else v = 0.22 + 0.08 * fbm(20.0 * uv);
        v = mix(v, 0.80, 0.8 * nbSmooth(0.012, 0.004, abs(abs(x - 0.5) - sw)));
        if (stair && y <= 0.18) v = mix(v, 0.10, tt2Crowd(uv, tm, 38.0, 0.88));
    }

    // Incense urns and their climbing smoke.
    for (int i = 0; i < 2; ++i) {
        float s = float(i);
        float ux = i == 0 ? 0.20 : 0.80;
        if (abs(x - ux) <= 0.020 && tt2In(y, 0.28, 0.33)) v = 0.18;
        float r = (y - 0.33) / 0.30;
        if (r > 0.0 && r < 1.0) {
            float wobble = 0.020 * sin(9.0 * r + 0.25 * tm + 3.0 * s) * r;
            float plume = exp(-tt2Sq((x - ux - wobble) * (60.0 - 35.0 * r))) * (1.0 - r);
            v = mix(v, 0.85, 0.5 * clamp(plume, 0.0, 1.0));
        }
    }
    v = clamp(v, 0.0, 1.0);

    // The etching: each darker tone adds one more hatch direction; the hatching is square on any screen.
    vec2 hp = vec2(x * asp, y);
    float l1 = sin(480.0 * (hp.x + hp.y));
    float l2 = sin(480.0 * (hp.x - hp.y));
    float l3 = sin(660.0 * hp.x);
    float l4 = sin(660.0 * hp.y);
    float ink = max(max(nbSmooth(0.0, 0.5, l1) * nbSmooth(0.80, 0.55, v), nbSmooth(0.0, 0.5, l2) * nbSmooth(0.58, 0.36, v)),
                    max(max(nbSmooth(0.0, 0.5, l3) * nbSmooth(0.38, 0.20, v), nbSmooth(0.0, 0.5, l4) * nbSmooth(0.20, 0.08, v)),
                        nbSmooth(0.10, 0.02, v)));
    vec3 paper = vec3(0.93, 0.88, 0.72) * (0.96 + 0.04 * fbm(6.0 * uv));
    vec3 col = mix(paper, vec3(0.13, 0.11, 0.09), 0.88 * clamp(ink, 0.0, 1.0));
    col = mix(col, vec3(0.72, 0.60, 0.42), 0.25 * nbSmooth(0.83, 0.95, fbm(5.0 * uv + 31.0)));
    vec2 dv = uv - vec2(0.5);
    col *= 1.0 - 0.30 * dot(dv, dv);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Onion Domes
// ------------------------------------------------------------------------------------------------------------
vec4 f_t2_domes(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    vec3 col = mix(vec3(0.87, 0.87, 0.84), vec3(0.72, 0.74, 0.75), nbSmooth(0.3, 1.0, y));
    col = mix(col, vec3(0.92, 0.92, 0.90), 0.5 * ttClouds(uv, tm, 1.6, vec2(0.006, 0.0)) * nbSmooth(0.4, 0.8, y));
    col = mix(col, col * 0.5, ttBirds(uv, tm, 9.1, 3.0, 0.82));

    // The tiered wooden church.
    const float cx = 0.58;
    const vec3 wood = vec3(0.34, 0.29, 0.25);
    for (int k = 0; k < 3; ++k) {
        float fk = float(k);
        float T = 0.34 + 0.105 * fk;
        float hw = 0.155 - 0.048 * fk;
        bool body = abs(x - cx) <= hw && tt2In(y, 0.14, T);
        bool gable = tt2In(y, T, T + 0.045) && abs(x - cx) <= hw * (1.0 - (y - T) / 0.045);
        if (body || gable) {
            vec3 timber = wood * (0.82 + 0.18 * fbm6(vec2(60.0 * x, 14.0 * y))) *
                          (0.88 + (fract(70.0 * y) >= 0.5 ? 0.12 : 0.0)) * (0.78 + 0.30 * nbSmooth(-hw, hw, x - cx));
            if (k == 0) timber *= aoCrease(y - 0.14, 0.018, 0.30);
            col = timber;
        }
    }

    // One warm window low in the nave.
    if (abs(x - cx + 0.06) <= 0.010 && tt2In(y, 0.19, 0.225)) col = vec3(0.85, 0.62, 0.30) * (0.8 + 0.2 * sin(0.5 * tm));

    // Seven onion domes like a crown; the higher ones are larger.
    if (tt2In(x, cx - 0.16, cx + 0.16) && tt2In(y, 0.36, 0.79)) {
        for (int d = 0; d < 7; ++d) {
            float row = d < 4 ? 0.0 : (d < 6 ? 1.0 : 2.0);
            float lane = d == 0 ? -1.0 : d == 1 ? -1.0 / 3.0 : d == 2 ? 1.0 / 3.0 : d == 3 ? 1.0
                       : d == 4 ? -1.0 : d == 5 ? 1.0 : 0.0;
            float br = 0.040 + 0.008 * row;
            vec2 p = uv - vec2(cx + lane * (0.110 - 0.028 * row), 0.395 + 0.115 * row);
            float yn = p.y / (2.3 * br);
            float hwb = yn < 0.15 ? br * (0.72 + 1.8 * (yn + 0.28) * (0.43 - yn))
                                  : br * 1.05 * pow(max(1.0 - yn, 0.0), 1.45);
            if (abs(p.x) <= hwb && tt2In(p.y, -0.62 * br, 2.3 * br)) {
                col = mix(vec3(0.52, 0.55, 0.50), vec3(0.36, 0.40, 0.37), 0.5 * row) *
                      (0.72 + 0.35 * nbSmooth(-hwb, hwb, p.x)) *
                      (0.86 + 0.14 * abs(sin(7.0 * p.x / max(br, 0.001) + 1.0)));
            }
            bool upright = abs(p.x) <= 0.0026 && tt2In(p.y, 2.3 * br, 2.3 * br + 0.025);
            bool bar = abs(p.y - 2.3 * br - 0.016) <= 0.0026 && abs(p.x) <= 0.009;
            if (upright || bar) col = vec3(0.62, 0.58, 0.45);
        }
    }

    // Porch and bell gable to the left.
    float px = abs(x - (cx - 0.20));
    if ((px <= 0.045 && tt2In(y, 0.14, 0.26)) || (tt2In(y, 0.26, 0.33) && px <= 0.045 * (1.0 - (y - 0.26) / 0.07)))
        col = 0.85 * wood;

    // Meadow floor under the grass, so no sky shows between the blades.
    if (y < 0.235) {
        vec3 sod = mix(vec3(0.30, 0.32, 0.18), vec3(0.16, 0.20, 0.12), nbSmooth(0.24, 0.0, y)) *
                   (0.9 + 0.1 * fbm(18.0 * uv));
        col = mix(col, sod, nbSmooth(0.235, 0.215, y));

        // Tall grass in three depths, whispering.
        for (int g = 0; g < 3; ++g) {
            float fg = float(g);
            float s = 60.0 + 26.0 * fg;
            float id = floor(s * x);
            float depth = fg / 2.0;
            float gh = hash21(vec2(id, 5.0 * fg));
            float top = 0.20 - 0.07 * fg + 0.05 * (hash21(vec2(id, fg + 20.0)) - 0.5);
            float len = (0.075 + 0.085 * gh) * (1.0 - 0.25 * depth);
            float r = (y - top + len) / len;
            if (r <= 0.0 || r >= 1.0) continue;
            float lean = (0.28 + 0.22 * sin(0.55 * tm + 0.31 * id + 2.0 * fg)) * r * r;
            float bx = fract(s * x) - 0.5 - 0.6 * lean;
            float blade = 1.0 - nbSmooth(0.08, 0.30, abs(bx));
            vec3 grass = mix(vec3(0.46, 0.47, 0.26), vec3(0.20, 0.26, 0.15), depth) * (0.65 + 0.35 * gh);
            col = mix(col, grass, blade * (1.0 - 0.30 * r));
            if (gh >= 0.80) col += vec3(0.38, 0.35, 0.22) * 0.6 * nbSmooth(0.82, 0.95, r) * blade;
            if (hash21(vec2(id, 9.0 + fg)) >= 0.965)
                col = mix(col, gh >= 0.5 ? vec3(0.55, 0.42, 0.60) : vec3(0.70, 0.62, 0.30),
                          0.8 * nbSmooth(0.75, 0.9, r) * blade);
        }
    }

    col = tt2Tinted(col, uv, tm, 0.35, 0.030);
    return vec4(nbPost(col, u), u.alpha);
}
