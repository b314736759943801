// ============================================================================================================
// Arcanum: the wizard realm as a living enchantment.
// Recipe: dark silhouette planes (halls, crags, towers, trees, robed figures, a cat) against deep jewel-coloured
// backgrounds with strong dark-against-glow contrast, and an animated system of magic light drawn additively
// over them: drifting spell-motes (arMote), breathing rune rings (arRuneRing), flowing ley ribbons (arLey),
// glowing orbs, beacons and embers. Robed figures (arFigure) and a small seated cat (arCat) recur.
// Controls: motion scales every animation (tm = time * motion, so motion 0 is a still picture); grain drives a
// static film grain and tod slides the palette from cool to warm, both inside the pack grade arGrade, which
// every scene applies before nbPost.
// Notation: "paint C by k" is col = mix(col, C, k); "add C x k" is col += C * k; layers back to front.
// The Tartaria helpers fbm6, ttClouds, ttOrb and ttGlint and the Tartaria II comb tt2Comb are reused as they are.
// ============================================================================================================

// The pack's light colours.
const vec3 arViolet = vec3(0.62, 0.35, 1.0);
const vec3 arCandle = vec3(1.0, 0.72, 0.35);
const vec3 arTeal = vec3(0.25, 0.95, 0.85);
const vec3 arGold = vec3(1.0, 0.80, 0.35);
const vec3 arEmber = vec3(1.0, 0.45, 0.15);
const vec3 arGreen = vec3(0.45, 1.0, 0.45);
const vec3 arBolt = vec3(0.75, 0.85, 1.0);

float arSq(float v) { return v * v; }

// Parameter (0..1) of the point of the segment a -> b nearest to p.
float arSegT(vec2 p, vec2 a, vec2 b) {
    vec2 ab = b - a;
    return clamp(dot(p - a, ab) / max(dot(ab, ab), 0.00001), 0.0, 1.0);
}

// Distance from p to the segment a -> b.
float arSegDist(vec2 p, vec2 a, vec2 b) { return length(p - (a + (b - a) * arSegT(p, a, b))); }

// The pack grade: warmth from tod, a static grain from grain, a vignette and a shadow lift that keeps the
// darks glowing and compresses the brightest lights instead of clipping them.
vec3 arGrade(vec3 col, vec2 uv, Uniforms uu) {
    float w = clamp(uu.tod, 0.0, 2.0) / 2.0;
    col *= mix(vec3(0.82, 0.92, 1.14), vec3(1.14, 1.0, 0.82), w);
    col *= 1.0 + (hash21(731.7 * uv) - 0.5) * 0.045 * clamp(uu.grain, 0.0, 2.0);  // position only: never flickers
    vec2 d = uv - 0.5;
    col *= 1.0 - 0.32 * dot(d, d);
    return col / (1.0 + 0.15 * col) * 1.35;
}

// Round glowing spell-motes: one per grid cell whose hash reaches thresh, each with its own twinkle and bob.
vec3 arMote(vec2 uv, float t, float scale, float thresh, vec3 tint, vec2 drift) {
    vec2 g = uv * scale + drift * t;
    vec2 id = floor(g);
    float h = hash21(id);
    if (h < thresh) return vec3(0.0);
    vec2 c = fract(g) - 0.5 - 0.6 * (vec2(hash21(id + 4.7), hash21(id + 9.2)) - 0.5);
    c.y -= 0.20 * sin(0.30 * t + 40.0 * h);
    float d2 = dot(c, c);
    float tw = 0.55 + 0.45 * sin(t * (0.4 + h) + 40.0 * h);
    return tint * (0.95 * exp(-42.0 * d2) + 0.22 * exp(-9.0 * d2)) * tw * nbSmooth(thresh, 1.0, h);
}

// Glow mask of a rune ring of radius r about the origin of q: a slowly turning dashed band of 26 glyphs, a thin
// inner circle and a breathing halo. The caller applies the colour.
float arRuneRing(vec2 q, float r, float t) {
    float len = length(q);
    float ang = nbAtan2(q.y, q.x);
    float seg = hash21(vec2(floor((ang / 6.2831853 + 0.5 + 0.006 * t) * 26.0), 37.0 * r));
    float glyphs = nbSmooth(0.014, 0.005, abs(len - r)) * step(0.34, seg);
    float inner = nbSmooth(0.006, 0.002, abs(len - 0.90 * r));
    float breathe = 0.7 + 0.3 * sin(0.45 * t + 6.0 * r);
    return (glyphs + 0.5 * inner) * breathe + 0.20 * exp(-26.0 * abs(len - r)) * breathe;
}

// Coverage of a robed figure standing on base, one continuous width profile from robe hem to head.
float arFigure(vec2 uv, vec2 base, float height, float t, float sway) {
    float yr = (uv.y - base.y) / height;
    if (yr < 0.0 || yr > 1.0) return 0.0;
    float cx = base.x + sway * 0.010 * sin(0.30 * t) * yr;  // sways more toward the top
    float robe = 0.200 - 0.088 * nbSmooth(0.0, 0.62, yr);
    float shoulder = 0.050 * exp(-arSq(9.0 * (yr - 0.66)));
    float neck = -0.075 * nbSmooth(0.69, 0.73, yr);
    float w = max(robe + shoulder + neck, 0.02) * height * 0.58;
    float body = (1.0 - nbSmooth(0.90 * w, w, abs(uv.x - cx))) * step(yr, 0.735);
    float hr = 0.075 * height;
    float head = 1.0 - nbSmooth(0.88 * hr, hr, length(vec2(uv.x - cx, 1.12 * (uv.y - (base.y + 0.815 * height)))));
    return clamp(body + head, 0.0, 1.0);
}

// Coverage of a small seated cat seen from the side, feet at base, h high.
float arCat(vec2 uv, vec2 base, float h, float t) {
    vec2 p = (uv - base) / h;
    if (p.y < 0.0 || p.y > 1.15 || abs(p.x) > 0.7) return 0.0;
    float body = 1.0 - nbSmooth(0.30, 0.34, length(vec2(p.x, 0.82 * (p.y - 0.32))));
    float head = 1.0 - nbSmooth(0.17, 0.20, length(vec2(p.x - 0.10, 1.05 * (p.y - 0.78))));
    float ears = 0.0;
    if (p.y >= 0.90 && p.y <= 1.12) {
        float e = p.y - 0.90;
        float hw = 0.055 * (1.0 - e / 0.22);
        // The ears lean outward: the left one toward -x, the right one toward +x (leaning them inward would
        // cross them into a single peak).
        if (abs(p.x - 0.02 + 0.5 * e) <= hw || abs(p.x - 0.20 - 0.5 * e) <= hw) ears = 1.0;
    }
    float tail = 0.0;
    if (p.x <= -0.12 && p.y <= 0.52) {
        float swish = 0.06 * sin(0.5 * t);
        tail = 1.0 - nbSmooth(0.035, 0.055, abs(length(p - vec2(-0.34 + swish, 0.18)) - 0.22));
    }
    return clamp(body + head + ears + tail, 0.0, 1.0);
}

// A flowing ley ribbon along the height yPath.
vec3 arLey(vec2 uv, float yPath, float t, vec3 tint) {
    float flow = fbm(vec2(3.0 * uv.x - 0.15 * t, 20.0 * yPath));
    float d = abs(uv.y - yPath - 0.06 * (flow - 0.5));
    float pulse = 0.7 + 0.3 * sin(6.0 * uv.x - 0.7 * t);
    return tint * (1.1 * exp(-240.0 * d) + 0.30 * exp(-36.0 * d)) * pulse;
}

// Every scene ends here: the pack grade, then the user grade.
vec4 arFinish(vec3 col, vec2 uv) { return vec4(nbPost(arGrade(col, uv, u), u), u.alpha); }

// ------------------------------------------------------------------------------------------------------------
// The Athenaeum
// ------------------------------------------------------------------------------------------------------------
vec4 f_ar_athenaeum(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    vec3 col = mix(vec3(0.12, 0.085, 0.16), vec3(0.035, 0.028, 0.06), nbSmooth(0.0, 1.0, y));
    col += arCandle * 0.10 * exp(-arSq(4.0 * (x - 0.5))) * (1.0 - y);

    // Shelf walls in perspective, darker toward the vanishing aisle.
    for (int s = 0; s < 2; ++s) {
        float fs = float(s);
        float side = 2.0 * fs - 1.0;
        float xE = 0.5 + side * (0.14 + 0.40 * (1.0 - y));
        bool wall = side < 0.0 ? x <= xE : x >= xE;
        if (!wall) continue;
        float depth = clamp((abs(x - 0.5) - 0.14) / 0.40, 0.0, 1.0);
        vec3 wc = mix(vec3(0.20, 0.14, 0.09), vec3(0.07, 0.05, 0.035), 1.0 - depth);
        wc *= 0.75 + 0.25 * (0.5 + 0.5 * sin(300.0 * x + 17.0 * floor(14.0 * y)));  // spines
        if (fract(14.0 * y) >= 0.82) wc *= 0.4;                                     // shelf rows
        if (hash21(vec2(floor(90.0 * x), floor(14.0 * y))) >= 0.88) wc += arCandle * 0.16 * depth;  // gilding
        if (hash21(vec2(floor(14.0 * y), fs)) >= 0.90)
            wc += arCandle * nbSmooth(0.022, 0.0, abs(x - xE + 0.015 * side)) * (1.2 + 0.4 * sin(2.0 * tm + 40.0 * y));
        col = wc;
    }

    // Floating open books, rising and wrapping.
    for (int b = 0; b < 4; ++b) {
        float fb = float(b);
        float h = hash21(vec2(fb, 3.3));
        float bx = 0.30 + 0.40 * h + 0.03 * sin(0.15 * tm + 2.0 * fb);
        float by = 0.25 + 0.6 * fract(3.1 * h + 0.008 * tm * (0.5 + h));
        vec2 d = uv - vec2(bx, by);
        float flap = 0.35 + 0.12 * sin(0.5 * tm + 2.2 * fb);
        float wing = (1.0 - nbSmooth(0.0016, 0.0045, abs(d.y - abs(d.x) * flap)))
                   * (1.0 - nbSmooth(0.010, 0.020, abs(d.x)));
        col += vec3(0.85, 0.80, 0.65) * 0.75 * wing;
        col += arCandle * 0.25 * exp(-900.0 * dot(d, d));
    }

    if (y <= 0.16) col = vec3(0.07, 0.05, 0.04) + arCandle * 0.12 * exp(-arSq(4.0 * (x - 0.5)));

    // The warden, the staff with its violet orb, the lectern.
    col = mix(col, vec3(0.02, 0.015, 0.04), 0.95 * arFigure(uv, vec2(0.62, 0.14), 0.30, tm, 0.6));
    if (y >= 0.14 && y <= 0.46) col = mix(col, vec3(0.03, 0.02, 0.05), nbSmooth(0.004, 0.0015, abs(x - 0.695)));
    vec2 o = uv - vec2(0.695, 0.475);
    col += arViolet * (1.3 * exp(-2200.0 * dot(o, o)) + 0.4 * exp(-260.0 * dot(o, o))) * (0.75 + 0.25 * sin(0.6 * tm));
    float lx = abs(x - 0.585);
    if ((lx <= 0.030 && y >= 0.14 && y <= 0.30) || (lx <= 0.052 && abs(y - 0.305) <= 0.012))
        col = vec3(0.05, 0.035, 0.025);

    col += arMote(uv, tm, 26.0, 0.93, 0.7 * arCandle, vec2(0.004, -0.006));
    col += arMote(uv, tm, 40.0, 0.95, 0.5 * arViolet, vec2(-0.003, -0.008));

    return arFinish(col, uv);
}

// ------------------------------------------------------------------------------------------------------------
// Comet-Caller's Peak
// ------------------------------------------------------------------------------------------------------------
vec4 f_ar_peak(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    vec3 col = mix(vec3(0.04, 0.05, 0.12), vec3(0.008, 0.01, 0.035), nbSmooth(0.1, 1.0, y));
    col += vec3(0.9, 0.93, 1.0) * 0.8 * ttGlint(uv, 46.0, 0.955, tm, 1.1);

    // Aurora bands.
    for (int i = 0; i < 2; ++i) {
        float fi = float(i);
        float wave = fbm(vec2(1.8 * x + 0.012 * tm + 9.0 * fi, 3.0 * fi));
        float band = exp(-arSq(4.5 * (y - (0.60 + 0.16 * fi) - 0.4 * (wave - 0.5))));
        col += mix(0.4 * arTeal, vec3(0.40, 0.22, 0.65), fi) * band * (0.28 + 0.26 * wave);
    }

    // The comet in its slow arc, the tail streaming back against its motion.
    float a = 0.02 * tm;
    vec2 C = vec2(0.30 + 0.28 * cos(a), 0.72 + 0.10 * sin(1.7 * a));
    vec2 cd = uv - C;
    col += vec3(0.95, 0.98, 1.0) * 2.0 * exp(-3200.0 * dot(cd, cd)) + arTeal * 0.8 * exp(-320.0 * dot(cd, cd));
    vec2 D = normalize(vec2(0.28 * sin(a), -0.17 * cos(1.7 * a)) + 0.0001);
    float along = dot(cd, D);
    float across = abs(dot(cd, vec2(-D.y, D.x)));
    col += arTeal * 0.9 * exp(-60.0 * across) * nbSmooth(0.0, 0.05, along) * exp(-5.5 * along);

    // The starlight thread from the hands to the comet, light crawling along it.
    vec2 H = vec2(0.62, 0.47);
    float k = arSegT(uv, H, C);
    float dth = arSegDist(uv, H, C);
    col += arTeal * 0.6 * exp(-130.0 * dth) * (0.5 + 0.3 * sin(24.0 * k - 1.4 * tm));

    // The crag and the summoner on it, arms raised.
    float K = 0.20 + 0.16 * exp(-arSq(4.5 * (x - 0.62))) + 0.03 * fbm(vec2(5.0 * x, 3.0));
    col = mix(col, vec3(0.012, 0.014, 0.028), nbSmooth(K + 0.003, K - 0.003, y));
    vec3 fc = vec3(0.010, 0.012, 0.024);
    col = mix(col, fc, 0.97 * arFigure(uv, vec2(0.62, K - 0.005), 0.185, tm, 0.4));
    for (int s = 0; s < 2; ++s) {
        float fs = float(s);
        float side = 2.0 * fs - 1.0;
        vec2 a0 = vec2(0.62 + 0.020 * side, K + 0.115);
        vec2 a1 = vec2(0.62 + 0.055 * side, K + 0.175 + 0.006 * sin(0.4 * tm + fs));
        col = mix(col, fc, 1.0 - nbSmooth(0.006, 0.011, arSegDist(uv, a0, a1)));
        col += arTeal * 0.5 * exp(-arSq(60.0 * length(uv - a1)));
    }

    col += arMote(uv, tm, 30.0, 0.94, 0.6 * arTeal, vec2(0.002, -0.010));

    return arFinish(col, uv);
}

// ------------------------------------------------------------------------------------------------------------
// The Summoning Ring
// ------------------------------------------------------------------------------------------------------------
vec4 f_ar_ring(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    vec3 col = mix(vec3(0.05, 0.045, 0.10), vec3(0.012, 0.012, 0.03), nbSmooth(0.2, 1.0, y));
    col += vec3(0.9, 0.93, 1.0) * 0.6 * ttGlint(uv, 50.0, 0.96, tm, 1.0);
    col += 0.7 * ttOrb(uv, vec2(0.82, 0.78), vec3(0.80, 0.84, 0.95), 0.030, 0.5);

    float M = 0.34 + 0.03 * fbm(vec2(3.0 * x, 7.0));
    col = mix(col, vec3(0.035, 0.03, 0.05), nbSmooth(M + 0.004, M - 0.004, y));

    // Two rune rings on the ground plane turning against each other, and the centre sigil.
    vec2 q = vec2(x - 0.5, 3.0 * (y - 0.185));
    if (y <= M) {
        float ring = arRuneRing(rot2(q, 0.03 * tm), 0.30, tm) + 0.7 * arRuneRing(rot2(q, -0.018 * tm), 0.21, tm + 40.0);
        col += arViolet * 0.9 * ring;
    }
    col += arViolet * exp(-60.0 * dot(q, q)) * (0.35 + 0.15 * sin(0.5 * tm));

    // Seven standing stones round the ellipse, each with a carved sigil.
    for (int i = 0; i < 7; ++i) {
        float fi = float(i);
        float a = 6.2832 * fi / 7.0 + 0.4;
        float sx = 0.5 + 0.38 * cos(a);
        float sy = 0.185 + 0.38 * sin(a) / 3.0;
        float H = 0.14 + 0.06 * hash21(vec2(fi, 2.0)) - 0.015 * sin(a);
        if (y < sy || y > sy + H) continue;
        float W = 0.024 + 0.012 * hash21(vec2(fi, 5.0));
        float L = 0.25 * (hash21(vec2(fi, 11.0)) - 0.5);
        float r = (y - sy) / H;
        if (abs(x - sx - L * r * H) > W * (1.0 - 0.35 * r + 0.10 * fbm(vec2(5.0 * r, 7.0 * fi)))) continue;
        col = mix(col, vec3(0.015, 0.013, 0.03), 0.97);
        vec2 sg = uv - vec2(sx, sy + 0.55 * H);
        col += arViolet * exp(-6000.0 * dot(sg, sg)) * (0.5 + 0.4 * sin(0.4 * tm + 2.0 * fi));
    }

    if (y <= 0.55) col += arMote(vec2(x, y - 0.012 * tm), tm, 24.0, 0.90, 0.7 * arViolet, vec2(0.0));

    return arFinish(col, uv);
}

// ------------------------------------------------------------------------------------------------------------
// Potion Cellar
// ------------------------------------------------------------------------------------------------------------
vec4 f_ar_cellar(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    vec3 col = mix(vec3(0.11, 0.085, 0.10), vec3(0.045, 0.036, 0.055), nbSmooth(0.0, 1.0, y))
             * (0.85 + 0.15 * fbm6(9.0 * uv)) * (1.0 - 0.22 * nbSmooth(0.5, 0.9, abs(sin(19.0 * y))));

    // Three shelves of seven glowing bottles.
    for (int sh = 0; sh < 3; ++sh) {
        float fsh = float(sh);
        float Y = 0.30 + 0.21 * fsh;
        col = mix(col, vec3(0.06, 0.04, 0.025), 0.9 * nbSmooth(0.012, 0.004, abs(y - Y + 0.015)));
        for (int b = 0; b < 7; ++b) {
            float fb = float(b);
            float h1 = hash21(vec2(fb, 7.0 * fsh + 1.0));
            float bx = 0.10 + 0.13 * fb + 0.03 * (h1 - 0.5);
            float bw = 0.022 + 0.014 * h1;
            float bh = 0.055 + 0.05 * hash21(vec2(fb, fsh + 9.0));
            vec2 p = uv - vec2(bx, Y);
            float hw = mix(bw, 0.35 * bw, nbSmooth(0.72, 1.0, p.y / bh));
            float ax = abs(p.x);
            bool body = ax <= hw && p.y >= 0.0 && p.y <= bh;
            bool neck = ax <= 0.35 * bw && p.y >= bh && p.y <= bh + 0.020;
            float cork = (ax <= 0.40 * bw && p.y >= bh + 0.020 && p.y <= bh + 0.030) ? 1.0 : 0.0;
            float glass = (body || neck) ? 1.0 : 0.0;
            vec3 tint = 0.5 + 0.5 * cos(6.2832 * (h1 + vec3(0.0, 0.33, 0.67)));
            float level = 0.55 + 0.10 * sin(0.25 * tm + fb + 3.0 * fsh);  // slow slosh
            float liquid = p.y <= bh * level ? glass : 0.0;
            col = mix(col, vec3(0.02, 0.025, 0.03), 0.6 * glass);
            col = mix(col, vec3(0.05, 0.035, 0.02), cork);
            col += vec3(0.8, 0.9, 1.0) * 0.25 * (1.0 - nbSmooth(0.0, 0.004, abs(ax - hw))) * glass;
            col += tint * liquid * (0.45 + 0.15 * sin(0.6 * tm + 2.0 * fb + fsh));
            vec2 ig = p - vec2(0.0, 0.35 * bh);
            col += tint * 0.35 * exp(-900.0 * dot(ig, ig));
            float k = fract(tm * (0.05 + 0.04 * h1) + h1);
            vec2 bubble = uv - vec2(bx + 0.4 * bw * sin(9.0 * k + fb), Y + k * bh * level);
            col += tint * 2.2 * exp(-26000.0 * dot(bubble, bubble)) * liquid;
        }
    }

    if (y <= 0.155) col = vec3(0.035, 0.028, 0.026) * (0.9 + 0.1 * fbm(16.0 * uv));

    // The barrel and the cat asleep on it, its ember eyes blinking slowly.
    float barrel = (abs(x - 0.80) <= 0.075 && y >= 0.155 && y <= 0.270) ? 1.0 : 0.0;
    barrel = max(barrel, 1.0 - nbSmooth(0.070, 0.078, length(vec2(x - 0.80, 2.4 * (y - 0.27)))));
    col = mix(col, vec3(0.055, 0.038, 0.022) * (0.85 + 0.15 * sin(200.0 * x)), barrel);
    col = mix(col, vec3(0.012, 0.010, 0.016), 0.97 * arCat(uv, vec2(0.80, 0.275), 0.085, tm));
    float blink = step(0.08, fract(0.05 * tm));  // closed for the first 8 % of every 20 s
    vec2 e1 = uv - vec2(0.805, 0.342), e2 = uv - vec2(0.822, 0.342);
    col += vec3(1.0, 0.45, 0.15) * 2.0 * (exp(-40000.0 * dot(e1, e1)) + exp(-40000.0 * dot(e2, e2))) * blink;

    return arFinish(col, uv);
}

// ------------------------------------------------------------------------------------------------------------
// Ley-Line Observatory
// ------------------------------------------------------------------------------------------------------------
vec4 f_ar_observatory(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;
    float asp = u.res.x / u.res.y;

    vec3 col = mix(vec3(0.04, 0.035, 0.07), vec3(0.012, 0.010, 0.025), y);

    // The chart table: a map of the realm's ley lines in perspective.
    const float T = 0.42;
    if (y < T) {
        float depth = y / T;
        vec2 mp = vec2((x - 0.5) / (0.3 + 0.7 * depth) + 0.5, depth);
        vec3 map = vec3(0.02, 0.03, 0.045)
                 + vec3(0.05, 0.06, 0.07) * (step(0.96, fract(14.0 * mp.x)) + step(0.96, fract(10.0 * mp.y)));
        map += 0.8 * arLey(mp, 0.30 + 0.10 * sin(4.0 * mp.x), tm, arTeal);
        map += 0.7 * arLey(mp, 0.55 + 0.12 * sin(3.0 * mp.x + 2.0), 0.8 * tm, arViolet);
        map += 0.55 * arLey(mp, 0.75 + 0.08 * sin(5.0 * mp.x + 4.0), 1.2 * tm, arGold);
        for (int n = 0; n < 5; ++n) {
            float fn = float(n);
            vec2 node = mp - vec2(0.15 + 0.17 * fn, 0.3 + 0.35 * hash21(vec2(fn, 3.0)));
            map += vec3(0.9, 0.95, 1.0) * exp(-1800.0 * dot(node, node)) * (0.8 + 0.2 * sin(0.7 * tm + 2.0 * fn));
        }
        col = mix(col, map, 0.95);
    }
    col += arTeal * 0.10 * exp(-arSq(8.0 * (y - 0.42)));

    // The brass astrolabe, each ring with its bead, round the suspended orb.
    vec2 c = vec2((x - 0.5) * asp, y - 0.66);
    for (int r = 0; r < 3; ++r) {
        float fr = float(r);
        vec2 cr = rot2(c, tm * (0.05 - 0.017 * fr) + 2.0 * fr);
        float squash = 0.35 + 0.28 * fr;
        float R = 0.16 + 0.015 * fr;
        float ring = 1.0 - nbSmooth(0.0022, 0.0055, abs(length(vec2(cr.x, cr.y / squash)) - R));
        col += arGold * ring * (0.55 - 0.12 * fr);
        float ba = tm * (0.10 - 0.03 * fr) + fr;
        vec2 bead = cr - R * vec2(cos(ba), squash * sin(ba));
        col += arGold * 1.4 * exp(-5200.0 * dot(bead, bead));
    }
    col += vec3(0.9, 0.95, 1.0) * exp(-2600.0 * dot(c, c)) * (0.9 + 0.3 * sin(0.5 * tm));

    col += arMote(uv, tm, 34.0, 0.95, 0.5 * arGold, vec2(0.003, -0.004));

    return arFinish(col, uv);
}

// ------------------------------------------------------------------------------------------------------------
// The Floating Citadel
// ------------------------------------------------------------------------------------------------------------
vec4 f_ar_citadel(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    vec3 col = mix(vec3(0.10, 0.09, 0.20), vec3(0.03, 0.03, 0.09), nbSmooth(0.0, 1.0, y));
    col += vec3(0.9, 0.93, 1.0) * 0.7 * ttGlint(uv, 44.0, 0.955, tm, 1.0);
    col += 0.9 * ttOrb(uv, vec2(0.18, 0.80), vec3(0.85, 0.88, 0.98), 0.045, 0.6);

    float cl = ttClouds(uv + vec2(0.0, 0.15), tm, 2.0, vec2(0.010, 0.0));
    col = mix(col, vec3(0.16, 0.15, 0.28), 0.8 * cl * nbSmooth(0.6, 0.1, y));

    // The island drifts as one body.
    vec2 off = vec2(0.010 * sin(0.05 * tm), 0.012 * sin(0.037 * tm));
    vec2 p = uv - vec2(0.56, 0.52) - off;

    // The inverted mountain; its texture stays in screen space, moonlight on its left edge.
    float rw = 0.24 * pow(max(1.0 + p.y / 0.30, 0.0), 0.85);
    if (abs(p.x) <= rw && p.y >= -0.30 && p.y <= 0.0) {
        col = vec3(0.055, 0.048, 0.095) * (0.7 + 0.5 * fbm6(8.0 * (uv - vec2(0.56, 0.52))));
        float e = 0.02 * fbm(9.0 * p);
        col += vec3(0.45, 0.50, 0.70) * 0.35 * (1.0 - nbSmooth(0.0, 0.05, abs(x - (0.56 + off.x - rw + e))));
    }

    // The citadel, lit from the left: walls, keep and three towers with lit windows.
    const vec3 stone = vec3(0.16, 0.145, 0.26);
    if ((abs(p.x) <= 0.20 && p.y >= 0.0 && p.y <= 0.075) || (abs(p.x) <= 0.085 && p.y >= 0.0 && p.y <= 0.16))
        col = stone * (0.55 + 0.5 * nbSmooth(0.2, -0.2, p.x));
    for (int tw = 0; tw < 3; ++tw) {
        float ft = float(tw);
        float tx = 0.145 * (ft - 1.0);
        float th = tw == 0 ? 0.20 : (tw == 1 ? 0.26 : 0.25);
        float dx = abs(p.x - tx);
        bool shaft = dx <= 0.030 && p.y >= 0.0 && p.y <= th;
        bool cap = p.y >= th && p.y <= th + 0.05 && dx <= 0.042 * (1.0 - (p.y - th) / 0.05);
        if (shaft || cap) col = stone * (0.55 + 0.5 * nbSmooth(0.05, -0.05, p.x - tx));
        if (shaft && fract(40.0 * p.y) >= 0.55 && dx <= 0.010 && hash21(vec2(ft, floor(40.0 * p.y))) >= 0.85)
            col += vec3(1.0, 0.72, 0.35) * (1.3 + 0.3 * sin(1.3 * tm + 9.0 * ft));
    }

    // The waterfall spilling from the base and dissolving into the sky.
    if (p.y >= -0.70 && p.y <= -0.26) {
        float wf = exp(-arSq(60.0 * (p.x - 0.02 - 0.006 * sin(26.0 * y + 1.2 * tm))));
        col += vec3(0.60, 0.75, 1.0) * wf * nbSmooth(-0.70, -0.32, p.y)
             * (0.9 + 0.3 * fbm(vec2(40.0 * x, 20.0 * y - 1.5 * tm)));
    }
    if (y <= 0.30) col += arMote(uv, tm, 30.0, 0.92, 0.6 * vec3(0.55, 0.70, 0.95), vec2(0.004, 0.006));

    vec2 b = p - vec2(0.0, 0.285);
    col += arViolet * (1.4 * exp(-3000.0 * dot(b, b)) + 0.4 * exp(-300.0 * dot(b, b))) * (0.7 + 0.3 * sin(0.5 * tm));

    return arFinish(col, uv);
}

// ------------------------------------------------------------------------------------------------------------
// Rune Forge
// ------------------------------------------------------------------------------------------------------------
vec4 f_ar_forge(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;
    float fire = 0.75 + 0.25 * sin(0.35 * tm);  // the fire's breath modulates all firelight

    vec3 col = mix(vec3(0.16, 0.08, 0.05), vec3(0.05, 0.028, 0.03), nbSmooth(0.0, 1.0, y));
    col += arEmber * 0.45 * fire * exp(-2.2 * length(uv - vec2(0.14, 0.28)));

    // The forge mouth and its flames.
    vec2 f = uv - vec2(0.14, 0.26);
    float e = length(vec2(f.x, 1.5 * f.y));
    float mouth = 1.0 - nbSmooth(0.085, 0.115, e);
    float flames = fbm(vec2(14.0 * f.x, 10.0 * f.y - 0.9 * tm));
    col += (arEmber + vec3(0.3, 0.1, 0.0) * flames) * mouth * fire * (0.9 + 0.5 * flames);
    col += arEmber * 0.45 * fire * exp(-26.0 * dot(f, f));

    // The stone arch ring, the hood above it, the floor.
    col = mix(col, vec3(0.11, 0.07, 0.05) * (0.8 + 0.4 * fbm(22.0 * uv)), nbSmooth(0.008, 0.0, abs(e - 0.125)));
    col = mix(col, vec3(0.05, 0.03, 0.025), clamp((1.0 - nbSmooth(0.12, 0.135, e)) - mouth, 0.0, 1.0));
    if (y >= 0.36 && y <= 0.95 && abs(x - 0.14) <= 0.17 * (1.0 - 0.7 * (y - 0.36))) {
        vec3 hood = vec3(0.045, 0.028, 0.024) * (0.7 + 0.5 * fbm(13.0 * uv)) + arEmber * 0.10 * fire * exp(-6.0 * (y - 0.36));
        col = mix(col, hood, 0.95);
    }
    if (y <= 0.16)
        col = vec3(0.10, 0.06, 0.045) * (0.85 + 0.15 * fbm(16.0 * uv)) + arEmber * 0.12 * fire * exp(-3.0 * length(uv - vec2(0.14, 0.16)));

    // The anvil, firelit on its left profile.
    vec2 a = uv - vec2(0.56, 0.22);
    bool face = abs(a.x) <= 0.13 && a.y >= 0.0 && a.y <= 0.055;
    bool waist = abs(a.x) <= 0.042 && a.y >= -0.07 && a.y <= 0.0;
    bool heel = abs(a.x - 0.045) <= 0.020 && a.y >= -0.02 && a.y <= 0.0;
    bool horn = a.x >= -0.19 && a.x <= -0.13 && abs(a.y - 0.035) <= 0.020 * (1.0 - (-a.x - 0.13) / 0.06);
    float anvil = (face || waist || heel || horn) ? 1.0 : 0.0;
    col = mix(col, vec3(0.035, 0.030, 0.040), anvil);
    col += arEmber * 0.7 * fire * anvil * (1.0 - nbSmooth(0.0, 0.05, a.x + 0.13));

    // The strike cycle: every 20 s of motion time a glyph flares on the anvil.
    float cyc = fract(0.05 * tm);
    float glow = nbSmooth(0.10, 0.16, cyc) * (1.0 - nbSmooth(0.4, 1.0, cyc));
    vec2 g = 20.0 * (uv - vec2(0.56, 0.29));
    if (length(g) <= 0.8) col += arEmber * arRuneRing(g, 0.5, tm) * (0.6 + 1.6 * glow);
    vec2 gs = uv - vec2(0.56, 0.285);
    col += arEmber * exp(-300.0 * dot(gs, gs)) * (0.25 + 0.9 * glow);

    // Finished runes rising and cooling from ember to gold.
    for (int r = 0; r < 5; ++r) {
        float fr = float(r);
        float h = hash21(vec2(fr, 8.0));
        float rise = fract(tm * (0.020 + 0.012 * h) + 3.0 * h);
        vec2 centre = vec2(0.56 + 0.20 * (h - 0.5) + 0.02 * sin(8.0 * rise + fr), 0.32 + 0.52 * rise);
        vec2 q = 30.0 * (uv - centre);
        if (length(q) > 0.75) continue;
        float glyph = arRuneRing(rot2(q, 0.1 * tm + fr), 0.5, tm);
        col += mix(1.4 * arEmber, 0.6 * arGold, rise) * glyph * (1.0 - 0.7 * rise);
    }

    // The smith beyond the anvil, rimmed by the fire, and the raised hammer that dips as the glyph flares.
    float fig = arFigure(uv, vec2(0.78, 0.15), 0.27, tm, 0.3);
    col = mix(col, vec3(0.020, 0.014, 0.016), 0.96 * fig);
    col += arEmber * 0.5 * fire * fig * (1.0 - nbSmooth(0.0, 0.06, abs(x - 0.715)));
    vec2 h0 = vec2(0.735, 0.375 - 0.05 * glow);
    vec2 hh = h0 + vec2(-0.10, 0.075);
    float haft = 1.0 - nbSmooth(0.005, 0.010, arSegDist(uv, h0, hh));
    float head = 1.0 - nbSmooth(0.020, 0.028, length(vec2(x - hh.x, 1.6 * (y - hh.y))));
    col = mix(col, vec3(0.02, 0.015, 0.015), 0.95 * clamp(haft + head, 0.0, 1.0));

    col += arMote(uv, tm, 26.0, 0.90, 0.8 * arEmber, vec2(-0.002, -0.014));

    return arFinish(col, uv);
}

// ------------------------------------------------------------------------------------------------------------
// Scrying Pool
// ------------------------------------------------------------------------------------------------------------
vec4 f_ar_pool(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;
    float asp = u.res.x / u.res.y;

    vec3 col = mix(vec3(0.035, 0.03, 0.06), vec3(0.012, 0.010, 0.025), nbSmooth(0.0, 1.0, y));
    col += vec3(0.9, 0.93, 1.0) * 0.5 * ttGlint(uv, 52.0, 0.965, tm, 0.9) * nbSmooth(0.4, 0.9, y);

    // The courtyard floor and the colonnade behind it.
    if (y <= 0.36) col = vec3(0.075, 0.068, 0.115) * (0.85 + 0.15 * fbm(14.0 * uv));
    const vec3 colonnade = vec3(0.045, 0.04, 0.08);
    if (fract(6.0 * x) >= 0.78 && y >= 0.36 && y <= 0.70) col = mix(col, colonnade, 0.9);
    if (abs(y - 0.70) <= 0.012) col = mix(col, colonnade, 0.9);

    // The pool holds a slowly turning nebula.
    vec2 q = vec2(2.6 * (x - 0.5), 6.5 * (y - 0.175));
    float d = length(q);
    float pool = 1.0 - nbSmooth(0.96, 1.0, d);
    if (pool > 0.0) {
        vec2 n = rot2(q, 0.02 * tm);
        float neb = fbm6(2.2 * n + vec2(0.008 * tm, 0.0));
        vec3 pc = mix(vec3(0.30, 0.12, 0.55), vec3(0.10, 0.45, 0.50), fbm(3.0 * n + 5.0))
                + vec3(0.9, 0.6, 0.9) * 1.2 * neb * neb * neb + vec3(0.9) * ttGlint(n + 3.0, 15.0, 0.93, tm, 1.3);
        col = mix(col, 0.85 * pc, pool);
    }

    // The raised rim, and a slow ripple ring crossing the vision.
    col = mix(col, vec3(0.13, 0.12, 0.19), 0.9 * (1.0 - nbSmooth(0.0, 0.09, abs(d - 1.06))));
    float k = fract(0.06 * tm);
    col += vec3(0.7, 0.8, 1.0) * 0.25 * (1.0 - nbSmooth(0.010, 0.030, abs(d - k))) * (1.0 - k) * pool;

    // The kneeling figure inside two counter-rotating clock rings.
    col = mix(col, vec3(0.014, 0.012, 0.02), 0.97 * arFigure(uv, vec2(0.76, 0.24), 0.17, tm, 0.2));
    vec2 m = vec2((x - 0.76) * asp, y - 0.30);
    for (int r = 0; r < 2; ++r) {
        float fr = float(r);
        float s = r == 0 ? 1.0 : -1.0;
        vec2 rr = rot2(m, s * 0.10 * tm + fr);
        float R = 0.075 + 0.035 * fr;
        float ring = 1.0 - nbSmooth(0.0015, 0.004, abs(length(vec2(rr.x, 2.2 * rr.y)) - R));
        col += arGold * 0.30 * ring;
        float ba = (r == 0 ? 0.10 : -0.14) * tm + 3.0 * fr;
        vec2 bead = rr - R * vec2(cos(ba), sin(ba) / 2.2);
        col += arGold * 0.9 * exp(-9000.0 * dot(bead, bead));
    }

    col += arMote(uv, tm, 36.0, 0.95, 0.5 * arViolet, vec2(0.002, -0.005));

    return arFinish(col, uv);
}

// ------------------------------------------------------------------------------------------------------------
// Wizards' Gate
// ------------------------------------------------------------------------------------------------------------
vec4 f_ar_gate(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    vec3 col = mix(vec3(0.105, 0.150, 0.125), vec3(0.040, 0.070, 0.055), nbSmooth(0.0, 1.0, y));
    col += vec3(0.9, 0.95, 1.0) * 0.30 * ttGlint(uv, 46.0, 0.96, tm, 0.9) * nbSmooth(0.55, 0.95, y);

    // Distant trunks, paler and thinner the farther they stand.
    for (int i = 0; i < 9; ++i) {
        float depth = hash21(vec2(float(i), 5.0));  // 0 farthest
        if (y > 0.80 + 0.15 * depth) continue;
        float cx = 0.06 + 0.88 * fract(7.31 * depth);
        float w = 0.005 + 0.014 * depth;
        float trunk = 1.0 - nbSmooth(w, w + 0.005, abs(x - cx + 0.02 * (depth - 0.5) * y));
        col = mix(col, mix(vec3(0.075, 0.105, 0.090), vec3(0.020, 0.034, 0.024), depth), trunk * (0.45 + 0.45 * depth));
    }

    // Ground mist and moonbeams.
    col += vec3(0.14, 0.20, 0.17) * 0.7 * exp(-arSq(3.5 * (y - 0.28))) * (0.4 + 0.6 * fbm(vec2(3.0 * x - 0.010 * tm, 4.0 * y)));
    float beams = 0.22 * exp(-arSq(7.0 * (x - 0.28 - 0.15 * y))) + 0.15 * exp(-arSq(9.0 * (x - 0.78 - 0.10 * y)));
    col += vec3(0.30, 0.44, 0.36) * beams * nbSmooth(0.05, 0.7, y);

    // The gate: straight sides from y 0.14 to 0.27, a semicircle above; the violet realm inside.
    vec2 g = uv - vec2(0.5, 0.14);
    float A = length(vec2(g.x, max(g.y - 0.13, 0.0))) - 0.14;
    float line = 1.0 - nbSmooth(0.003, 0.008, abs(A));
    float inside = (A <= -0.004 && y >= 0.14) ? 1.0 : 0.0;
    if (inside > 0.0) {
        vec2 gc = g - vec2(0.0, 0.10);
        vec3 realm = mix(vec3(0.26, 0.17, 0.50), vec3(0.46, 0.32, 0.82), fbm(vec2(4.0 * g.x, 4.0 * g.y - 0.02 * tm)))
                   + arViolet * 0.7 * exp(-40.0 * dot(gc, gc)) + vec3(0.6) * ttGlint(g + 5.0, 20.0, 0.93, tm, 1.2)
                   + 2.0 * arMote(uv, tm, 40.0, 0.92, arViolet, vec2(0.0, -0.008));
        col = mix(col, realm, 0.97);
    }
    col += arViolet * 0.30 * exp(-7.0 * max(A, 0.0)) * (0.85 + 0.15 * sin(0.4 * tm));
    col += arGreen * 1.2 * line * (0.9 + 0.2 * sin(0.5 * tm + 8.0 * y));
    col += arGreen * 0.35 * exp(-40.0 * abs(A));

    // The rune keystone above the crown.
    vec2 k = 42.0 * (uv - vec2(0.5, 0.42));
    if (length(k) <= 0.8) col += arGreen * 0.7 * arRuneRing(rot2(k, 0.05 * tm), 0.5, tm);

    // Two gnarled guardian trees, lit by the gate on their inner edges.
    if (y <= 0.92) {
        for (int s = 0; s < 2; ++s) {
            float fs = float(s);
            float side = 2.0 * fs - 1.0;
            float cx = 0.5 + 0.21 * side;
            float lean = 0.05 * side * nbSmooth(0.1, 0.9, y);
            float tw = 0.038 * (1.0 - 0.5 * y) + 0.012 * fbm(vec2(7.0 * y + 9.0 * fs, 2.0));
            float trunk = 1.0 - nbSmooth(tw, tw + 0.008, abs(x - cx - lean));
            col = mix(col, vec3(0.014, 0.022, 0.015), 0.97 * trunk);
            col += arGreen * 0.35 * trunk * (1.0 - nbSmooth(0.0, 0.04, abs(x - cx - lean + side * tw))) * nbSmooth(0.62, 0.38, y);
        }
    }

    // The canopy across the very top.
    float cY = 0.98 - 0.16 * fbm6(vec2(5.0 * x, 3.0));
    float canopy = nbSmooth(cY - 0.01, cY + 0.05, y);
    if (canopy > 0.0) col = mix(col, vec3(0.012, 0.024, 0.014) * (0.8 + 0.4 * fbm(12.0 * uv)), 0.92 * canopy);

    // Mossy ground and the lit path in.
    if (y <= 0.14) {
        col = vec3(0.022, 0.036, 0.022) * (0.75 + 0.35 * fbm(14.0 * uv)) + vec3(0.05, 0.09, 0.07) * 0.4 * fbm(5.0 * uv + 4.0);
        float path = exp(-arSq((x - 0.5) * (8.0 + 22.0 * (0.14 - y))));
        col += arViolet * 0.30 * path + arGreen * 0.12 * path;
    }

    // Fireflies on this side.
    col += arMote(uv, tm, 22.0, 0.94, 0.8 * vec3(0.95, 0.9, 0.4), vec2(0.005, 0.002)) * (1.0 - inside);

    return arFinish(col, uv);
}

// ------------------------------------------------------------------------------------------------------------
// Astral Bridge
// ------------------------------------------------------------------------------------------------------------
vec4 f_ar_bridge(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    vec3 col = mix(vec3(0.05, 0.05, 0.13), vec3(0.012, 0.012, 0.045), nbSmooth(0.0, 1.0, y));
    col += vec3(0.9, 0.93, 1.0) * 0.9 * ttGlint(uv, 42.0, 0.95, tm, 1.1);

    // Nebula, the violet haze filling the gulf, low stars and the mist beneath the isles.
    float neb = fbm6(2.0 * uv + vec2(0.004 * tm, 0.0));
    col += mix(vec3(0.20, 0.08, 0.35), vec3(0.05, 0.20, 0.30), fbm(3.0 * uv + 7.0)) * 0.8 * neb * neb;
    col += vec3(0.13, 0.08, 0.24) * exp(-3.5 * y) * (0.6 + 0.4 * neb);
    col += vec3(0.9, 0.93, 1.0) * 0.5 * ttGlint(uv + 9.0, 30.0, 0.94, tm, 0.8) * (1.0 - nbSmooth(0.0, 0.4, y));
    col += vec3(0.16, 0.14, 0.30) * 0.5 * fbm6(vec2(3.0 * x - 0.010 * tm, 6.0 * y)) * exp(-arSq(5.0 * (y - 0.13)));

    // Two bobbing isles; a little lit tower on the right one.
    for (int s = 0; s < 2; ++s) {
        float fs = float(s);
        float side = 2.0 * fs - 1.0;
        float bob = 0.008 * sin(0.12 * tm + 3.0 * fs);
        vec2 p = uv - vec2(0.5 + 0.33 * side, 0.42 + bob);
        float W = 0.105 - 0.015 * fs;
        float rw = W * pow(max(1.0 + p.y / 0.22, 0.0), 0.8);
        if (abs(p.x) <= rw && p.y >= -0.22 && p.y <= 0.0) {
            col = vec3(0.05, 0.046, 0.085) * (0.7 + 0.5 * fbm6(9.0 * p));
            col += arTeal * 0.25 * (1.0 - nbSmooth(0.0, 0.06, abs(p.x + side * rw)));
        }
        if (abs(p.x) <= W + 0.01 && p.y >= 0.0 && p.y <= 0.022) col = vec3(0.05, 0.09, 0.05);
        if (s == 1) {
            float tx = abs(p.x + 0.02);
            if ((tx <= 0.020 && p.y >= 0.02 && p.y <= 0.13) ||
                (p.y >= 0.13 && p.y <= 0.17 && tx <= 0.030 * (1.0 - (p.y - 0.13) / 0.04)))
                col = vec3(0.035, 0.030, 0.055);
            if (tx <= 0.006 && abs(p.y - 0.09) <= 0.008) col += vec3(1.0, 0.72, 0.35) * 0.8;
        }
    }

    // The bridge of starlight and the three travellers crossing it, only inside the span.
    if (x > 0.14 && x < 0.86) {
        float b = (x - 0.14) / 0.72;
        float Y = 0.402 + 0.05 * (1.0 - arSq(2.0 * b - 1.0));
        float d = y - Y;
        float shimmer = fbm(vec2(14.0 * b - 0.25 * tm, 8.0 * y));
        float deck = exp(-160.0 * abs(d)) * (0.7 + 0.3 * shimmer);
        float rail = 0.5 * exp(-300.0 * abs(d - 0.018));
        float veil = d <= 0.0 ? 0.18 * shimmer * exp(26.0 * d) : 0.0;  // light falling below the deck
        col += arTeal * (deck + rail + veil);
        for (int f = 0; f < 3; ++f) {
            float fx = fract(0.006 * tm + 0.29 * float(f));
            float Yf = 0.402 + 0.05 * (1.0 - arSq(2.0 * fx - 1.0));
            float fig = arFigure(uv, vec2(0.17 + 0.66 * fx, Yf), 0.062, tm, 0.0);
            col = mix(col, vec3(0.008, 0.01, 0.02), 0.95 * fig);
            col += arTeal * 0.7 * fig * exp(-24.0 * max(y - Yf, 0.0));
        }
    }

    col += arMote(uv, tm, 26.0, 0.93, 0.6 * arTeal, vec2(0.004, -0.003));

    return arFinish(col, uv);
}

// ------------------------------------------------------------------------------------------------------------
// Chronomancer's Hall
// ------------------------------------------------------------------------------------------------------------
vec4 f_ar_hall(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;
    float asp = u.res.x / u.res.y;

    vec3 col = mix(vec3(0.05, 0.04, 0.05), vec3(0.014, 0.012, 0.02), nbSmooth(0.0, 1.0, y));

    // The column of hourglass light with its falling gold dust.
    float pillar = exp(-arSq(9.0 * (x - 0.5)));
    col += arGold * 0.30 * pillar;
    col += arGold * 2.0 * ttGlint(vec2(3.0 * x, y + 0.05 * tm), 60.0, 0.88, tm, 0.5) * pillar;

    // Three toothed gear rings turning alternately (26, 20 and 14 teeth), fading into the dark.
    for (int g = 0; g < 3; ++g) {
        float fg = float(g);
        vec2 c = vec2((x - 0.5) * asp, y - (0.30 + 0.20 * fg));
        float dir = g == 1 ? -1.0 : 1.0;
        vec2 cr = rot2(c, dir * tm * (0.02 + 0.008 * fg) + 2.0 * fg);
        float R = 0.34 - 0.07 * fg;
        float a = nbAtan2(cr.y, cr.x);
        float len = length(cr);
        float toothR = R + 0.014 * step(0.5, fract(a / 6.2831853 * (26.0 - 6.0 * fg)));
        float ring = 1.0 - nbSmooth(0.006, 0.013, abs(len - toothR));
        float spokes = len <= R ? 1.0 - nbSmooth(0.003, 0.008, abs(sin(3.0 * a)) * len) : 0.0;
        float hub = 1.0 - nbSmooth(0.025, 0.035, len);
        col = mix(col, vec3(0.03, 0.025, 0.02), clamp(ring + spokes + hub, 0.0, 1.0) * (0.42 - 0.06 * fg));
        col += arGold * 0.10 * ring * (0.7 + 0.3 * sin(0.3 * tm + 2.0 * fg));
    }

    // The figure at the base of the light inside two clock rings.
    col = mix(col, vec3(0.014, 0.012, 0.018), 0.95 * arFigure(uv, vec2(0.5, 0.06), 0.20, tm, 0.3));
    vec2 m = vec2((x - 0.5) * asp, y - 0.19);
    for (int r = 0; r < 2; ++r) {
        float fr = float(r);
        float s = r == 0 ? 1.0 : -1.0;
        vec2 rr = rot2(m, s * 0.12 * tm + 2.0 * fr);
        float ring = 1.0 - nbSmooth(0.0015, 0.0045, abs(length(vec2(rr.x, 1.8 * rr.y)) - (0.085 + 0.04 * fr)));
        col += arGold * 0.35 * ring;
    }

    if (y <= 0.065) col = vec3(0.03, 0.025, 0.03) + arGold * 0.10 * pillar;

    return arFinish(col, uv);
}

// ------------------------------------------------------------------------------------------------------------
// Dragon Roost
// ------------------------------------------------------------------------------------------------------------
vec4 f_ar_roost(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    vec3 col = mix(vec3(0.10, 0.055, 0.035), vec3(0.030, 0.018, 0.016), nbSmooth(0.0, 1.0, y));
    col += arGold * 0.14 * exp(-arSq(3.0 * (y - 0.25)));

    // The ceiling of hanging rock teeth.
    float C = 0.86 - tt2Comb(x + 3.0, 9.0, 1.0) * (0.10 + 0.1 * hash21(vec2(floor(9.0 * (x + 3.0)), 4.0)));
    col = mix(col, vec3(0.02, 0.014, 0.012), nbSmooth(C - 0.004, C + 0.004, y));

    float b = 0.6 + 0.4 * sin(0.18 * tm);  // one breath about every 35 s

    // The hoard, brightening under the dragon with every breath.
    float D = 0.26 + 0.08 * fbm(vec2(3.0 * x, 1.0)) + 0.03 * exp(-arSq(3.0 * (x - 0.55)));
    float hoard = nbSmooth(D + 0.004, D - 0.004, y);
    if (hoard > 0.0) {
        vec3 hc = arGold * (0.30 + 0.16 * fbm(20.0 * uv)) + arGold * ttGlint(uv, 60.0, 0.86, tm, 1.6) * (1.0 + 0.6 * b);
        hc *= 0.70 + 0.40 * b * exp(-arSq(2.2 * (x - 0.55)));
        col = mix(col, hc, hoard);
    }

    // The sleeping dragon on the dune.
    vec2 p = uv - vec2(0.55, D);
    float hump1 = 1.0 - nbSmooth(0.16, 0.19, length(vec2(p.x + 0.06, 2.1 * (p.y - 0.05))));
    float hump2 = 1.0 - nbSmooth(0.12, 0.15, length(vec2(p.x - 0.14, 2.2 * (p.y - 0.035))));
    float neck = (p.x >= 0.20 && p.x <= 0.42 && p.y >= -0.02)
               ? 1.0 - nbSmooth(0.030, 0.045, abs(length(p - vec2(0.28, -0.02)) - 0.09)) : 0.0;
    vec2 hd = p - vec2(0.335, 0.085);
    float head = 1.0 - nbSmooth(0.040, 0.052, length(vec2(hd.x, 1.8 * hd.y)));
    float tail = (p.x >= -0.52 && p.x <= -0.18)
               ? 1.0 - nbSmooth(0.010, 0.020, abs(p.y + 0.02 - 0.05 * sin(6.0 * (p.x + 0.5)))) : 0.0;
    float dragon = clamp(hump1 + hump2 + neck + head + tail, 0.0, 1.0);
    col = mix(col, vec3(0.012, 0.008, 0.010), 0.98 * dragon);
    col += arGold * dragon * exp(-28.0 * max(p.y, 0.0)) * (0.22 + 0.20 * b);

    // The breath: the ember at the nostril and its light on the coins below.
    vec2 ns = hd - vec2(0.035, -0.02);
    col += arEmber * 1.6 * b * exp(-8000.0 * dot(ns, ns));
    col += arEmber * 0.30 * b * exp(-arSq(14.0 * (y - D))) * exp(-arSq(2.4 * (x - 0.45)));

    if (y <= 0.5) col += arMote(uv, tm, 34.0, 0.95, 0.5 * arGold, vec2(0.003, 0.002));

    return arFinish(col, uv);
}

// ------------------------------------------------------------------------------------------------------------
// Storm Binding
// ------------------------------------------------------------------------------------------------------------
vec4 f_ar_storm(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    // Rolling clouds that bloom softly, never strobing.
    vec3 col = mix(vec3(0.06, 0.07, 0.11), vec3(0.02, 0.022, 0.04), nbSmooth(0.0, 1.0, y));
    float cl = fbm6(2.4 * uv + vec2(0.02 * tm, 0.004 * tm));
    col = mix(col, vec3(0.10, 0.11, 0.16), cl * nbSmooth(0.3, 0.9, y));
    float P = 0.5 + 0.5 * sin(0.23 * tm);
    P = P * P * P;
    col += arBolt * 0.18 * cl * P * nbSmooth(0.5, 0.95, y);

    // Slanted rain (a sine hash of the cell).
    vec2 cell = floor(vec2(160.0 * x + 40.0 * y, 90.0 * y + 30.0 * tm));
    if (fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453) >= 0.965) col += vec3(0.4, 0.45, 0.6) * 0.20;

    // The tower top with its crenels.
    const float T = 0.30;
    float tx = abs(x - 0.45);
    if ((tx <= 0.16 && y <= T) || (tx <= 0.17 && y >= T && y <= T + 0.025 && fract(30.0 * x) >= 0.5))
        col = mix(col, vec3(0.018, 0.02, 0.035), 0.96);

    // The bound lightning, a slow wandering rope from the clouds down to the jar.
    vec2 J = vec2(0.58, T + 0.045);
    float ropeX = 0.53 + 0.10 * fbm(vec2(3.0 * y, 0.10 * tm));
    float dr = abs(x - ropeX) * (1.0 + 0.4 * (y - J.y));
    if (y >= J.y && y <= 0.92) col += arBolt * exp(-90.0 * dr) * (0.65 + 0.35 * sin(30.0 * y - 2.2 * tm)) * (0.5 + 0.7 * P);
    if (y >= J.y) col += arTeal * 0.12 * exp(-20.0 * dr);

    // The lantern jar with the storm coiling inside.
    vec2 j = uv - J;
    float glass = 1.0 - nbSmooth(0.030, 0.037, length(vec2(j.x, 1.25 * j.y)));
    if (glass > 0.0) col = mix(col, arBolt * (0.4 + 0.6 * fbm(vec2(40.0 * j.x, 40.0 * j.y - 0.8 * tm))), 0.9 * glass);
    col += arBolt * exp(-500.0 * dot(j, j)) * (0.5 + 0.5 * P);

    // The summoner braced beside it, one arm up the rope.
    const vec3 fc = vec3(0.010, 0.012, 0.022);
    col = mix(col, fc, 0.97 * arFigure(uv, vec2(0.38, T), 0.17, tm, 0.5));
    col = mix(col, fc, 1.0 - nbSmooth(0.006, 0.011, arSegDist(uv, vec2(0.40, T + 0.11), vec2(0.50, T + 0.16))));

    return arFinish(col, uv);
}

// ------------------------------------------------------------------------------------------------------------
// Crystal Hollow
// ------------------------------------------------------------------------------------------------------------
vec4 f_ar_hollow(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    // Geode walls and the breathing bounce pools.
    vec3 col = mix(vec3(0.055, 0.040, 0.095), vec3(0.020, 0.016, 0.042), nbSmooth(0.0, 1.0, y));
    col += mix(vec3(0.09, 0.05, 0.17), vec3(0.03, 0.10, 0.11), fbm(3.0 * uv + 11.0)) * 0.55 * fbm6(5.0 * uv);
    vec2 v1 = uv - vec2(0.74, 0.34), v2 = uv - vec2(0.20, 0.52);
    col += arViolet * exp(-9.0 * dot(v1, v1)) * (0.10 + 0.04 * sin(0.22 * tm));
    col += arTeal * exp(-10.0 * dot(v2, v2)) * (0.08 + 0.04 * sin(0.19 * tm + 2.0));

    // Ceiling rock.
    float C = 0.94 - tt2Comb(x + 5.0, 7.0, 1.0) * (0.06 + 0.05 * hash21(vec2(floor(7.0 * (x + 5.0)), 6.0)));
    float ceiling = nbSmooth(C - 0.005, C + 0.005, y);
    if (ceiling > 0.0) col = mix(col, vec3(0.020, 0.015, 0.038) * (0.8 + 0.3 * fbm(10.0 * uv)), ceiling);

    // Sixteen crystal spears hanging from the top edge or standing on the bottom one, lit from inside.
    for (int c = 0; c < 16; ++c) {
        float fc = float(c);
        float h1 = hash21(vec2(fc, 1.0));
        float h2 = hash21(vec2(fc, 7.0));
        float L = 0.16 + 0.26 * h2 + 0.12 * hash21(vec2(fc, 21.0));
        float r = h2 >= 0.5 ? (1.0 - y) / L : y / L;
        if (r < 0.0 || r > 1.0) continue;
        float cx = 0.04 + 0.92 * h1;
        float wd = 0.016 + 0.020 * h1;
        float lean = 0.35 * (h1 - 0.5);
        float xa = cx + lean * r * L;
        float w = wd * (1.0 - r);
        float ax = abs(x - xa);
        // At the tip (r = 1) the spear has no width and covers nothing.
        float spear = w > 0.0 ? 1.0 - nbSmooth(0.85 * w, w, ax) : 0.0;
        vec3 tint = mix(arViolet, arTeal, fract(3.0 * h1));
        float ig = 0.55 + 0.35 * sin(0.30 * tm + 1.7 * fc);
        float facet = w > 0.0 ? (1.0 - nbSmooth(0.0, 0.5 * w, abs(x - xa + 0.45 * w))) * spear : 0.0;
        col = mix(col, tint * (0.22 + 0.35 * ig), spear);
        col += tint * 0.8 * facet * ig;
        col += tint * 0.20 * exp(-22.0 * ax) * (1.0 - nbSmooth(0.0, 1.0, r)) * ig;
    }

    // The cavern floor and the apprentice on it (the floor line at the pixel's own x).
    float F = 0.10 + 0.02 * fbm(vec2(6.0 * x, 2.0));
    float floorMask = nbSmooth(F + 0.004, F - 0.004, y);
    if (floorMask > 0.0) {
        vec3 fcol = vec3(0.030, 0.024, 0.050) * (0.8 + 0.3 * fbm(16.0 * uv)) + vec3(0.30, 0.20, 0.50) * 0.20 * exp(-arSq(8.0 * (y - F)));
        col = mix(col, fcol, floorMask);
    }
    col = mix(col, vec3(0.010, 0.008, 0.016), 0.97 * arFigure(uv, vec2(0.34, F - 0.005), 0.19, tm, 0.8));

    // The wobbling green orb and the sparks bouncing away from it.
    vec2 K = vec2(0.42, F + 0.13);
    vec2 o = uv - K - vec2(0.012 * sin(1.7 * tm), 0.02 * sin(1.1 * tm));
    col += arGreen * (1.1 * exp(-2600.0 * dot(o, o)) + 0.3 * exp(-300.0 * dot(o, o))) * (0.7 + 0.3 * sin(0.9 * tm));
    for (int s = 0; s < 5; ++s) {
        float fs = float(s);
        float h = hash21(vec2(fs, 12.0));
        vec2 sp = uv - K - vec2(sin(tm * (0.5 + h) + 2.0 * fs) * (0.05 + 0.10 * h), abs(sin(tm * (0.4 + 0.5 * h) + fs)) * 0.12);
        col += arGreen * 1.4 * exp(-12000.0 * dot(sp, sp)) * (0.5 + 0.5 * sin(2.0 * tm + 3.0 * fs));
    }

    col += arMote(uv, tm, 32.0, 0.94, 0.5 * arViolet, vec2(0.002, -0.004));

    return arFinish(col, uv);
}

// ------------------------------------------------------------------------------------------------------------
// The Archmage's Door
// ------------------------------------------------------------------------------------------------------------
vec4 f_ar_door(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;

    vec3 col = mix(vec3(0.035, 0.03, 0.05), vec3(0.012, 0.010, 0.02), nbSmooth(0.0, 1.0, y));

    // Two walls with sconces converging on the door.
    for (int s = 0; s < 2; ++s) {
        float fs = float(s);
        float side = 2.0 * fs - 1.0;
        float xE = 0.5 + side * (0.24 + 0.35 * (1.0 - y));
        bool wall = side < 0.0 ? x <= xE : x >= xE;
        if (!wall) continue;
        vec3 wc = vec3(0.028, 0.024, 0.04) * (0.85 + 0.15 * fbm6(10.0 * uv));
        if (fract(4.0 * y) >= 0.94)
            wc += vec3(1.0, 0.6, 0.25) * nbSmooth(0.03, 0.0, abs(x - xE + 0.05 * side)) * (0.7 + 0.3 * sin(2.0 * tm + 20.0 * y + 5.0 * fs));
        col = wc;
    }

    // The door, carved edge to edge with runes; slow waves of light run up it.
    float door = (abs(x - 0.5) <= 0.215 && y >= 0.06 && y <= 0.86) ? 1.0 : 0.0;
    if (y > 0.86) door = 1.0 - nbSmooth(0.0, 0.06, length(vec2(x - 0.5, 1.6 * (y - 0.86))) - 0.215);
    if (door > 0.0) {
        vec3 dc = vec3(0.045, 0.032, 0.028) * (0.85 + 0.15 * fbm6(14.0 * uv));
        if (hash21(vec2(floor(40.0 * x), floor(16.0 * y))) >= 0.45 && fract(16.0 * y) >= 0.8)
            dc += arGold * (0.10 + 0.28 * (0.5 + 0.5 * sin(0.25 * tm - 4.0 * y)));
        col = mix(col, dc, door);
    }

    // The blazing sliver of the opening and the light beyond.
    vec3 lt = mix(arViolet, vec3(1.0, 0.9, 0.7), 0.4 + 0.2 * sin(0.2 * tm));
    if (y >= 0.06 && y <= 0.80) col += lt * 1.6 * nbSmooth(0.020, 0.0, abs(x - 0.665));
    if (y >= 0.06 && y <= 0.82) col += lt * 0.35 * exp(-22.0 * abs(x - 0.665));

    // The floor and the fan of light spilling through the crack.
    if (y <= 0.06) col = vec3(0.030, 0.026, 0.038) * (0.9 + 0.1 * fbm(20.0 * uv));
    if (y <= 0.16) {
        float fan = exp(-arSq(8.0 * (x - 0.665 - 0.8 * (0.06 - y))));
        col += lt * 0.5 * fan * nbSmooth(0.16, 0.0, y);
    }

    // The cat already peeking in.
    col = mix(col, vec3(0.008, 0.007, 0.012), 0.98 * arCat(uv, vec2(0.645, 0.06), 0.075, tm));

    if (x <= 0.7) col += arMote(uv, tm, 38.0, 0.95, 0.5 * arViolet, vec2(0.001, -0.004));

    return arFinish(col, uv);
}
