// ============================================================================================================
// Tartaria: ancient, mystical grandeur painted realistically. Monumental buildings, towers and gardens under
// skies of day, dusk and night.
// Recipe: layered silhouette planes (sky, far ridge or skyline, near architecture, foreground) with atmospheric
// perspective (farther planes paler or mixed toward the sky); a volumetric sun or moon (crisp disc, soft halo)
// with soft shafts, glows and pools; living motion (distant flocks, foliage that sways more the higher it
// grows, drifting cumulus, twinkling stars and fireflies). No film grain, no lo-fi wash, no vignette: clouds,
// stone and foliage use the six-octave fbm6, and the only grade is nbPost.
// Time: every animation runs on tm = time * motion, so at motion 0 each scene is a still picture.
// The helpers below (fbm6, ttClouds, ttBirds, ttSway, ttOrb, ttGlint) are shared with Tartaria II and Arcanum.
// ============================================================================================================

// Six octaves of value noise, factor 2.03 (0 to about 0.98).
float fbm6(vec2 p) {
    float sum = 0.0;
    float amp = 0.5;
    for (int i = 0; i < 6; ++i) {
        sum += amp * vnoise(p);
        p *= 2.03;
        amp *= 0.5;
    }
    return sum;
}

// Soft cumulus density 0..1, drifting with the 2-D velocity drift.
float ttClouds(vec2 uv, float t, float scale, vec2 drift) {
    vec2 p = uv * scale + drift * t;
    float d = fbm6(p) - 0.48 + 0.22 * (fbm(2.7 * p + 7.0) - 0.5);
    return nbSmooth(0.03, 0.42, d);
}

// Bird i of a flock about the height band at time t: where it flies (xy), its wing flap (z) and size (w).
vec4 ttBird(int i, float t, float seed, float band) {
    float fi = float(i);
    float h1 = hash21(vec2(7.31 * fi + seed, seed + 3.1));
    float h2 = hash21(vec2(seed + 9.4, 3.77 * fi));
    vec2 at = vec2(fract(h1 + t * (0.005 + 0.004 * h2)), band + 0.10 * (h2 - 0.5) + 0.012 * sin(0.3 * t + 2.2 * fi));
    float flap = 0.35 + 0.45 * abs(sin(t * (1.6 + h1) + 1.7 * fi));
    return vec4(at, flap, 0.008 + 0.005 * h2);
}

// Coverage 0..1 of one dark flapping V glyph.
float ttBirdCover(vec2 uv, vec4 bird) {
    vec2 d = uv - bird.xy;
    float v = abs(d.y - abs(d.x) * bird.z);
    return (1.0 - nbSmooth(0.0006, 0.0024, v)) * (1.0 - nbSmooth(0.45 * bird.w, bird.w, abs(d.x)));
}

// Coverage 0..1 of a flock of dark flapping V glyphs about the height band; at most 7 birds.
float ttBirds(vec2 uv, float t, float seed, float count, float band) {
    float cover = 0.0;
    for (int i = 0; i < 7; ++i) {
        if (float(i) >= count) break;
        cover += ttBirdCover(uv, ttBird(i, t, seed, band));
    }
    return clamp(cover, 0.0, 1.0);
}

// Horizontal foliage offset: grows with height y, breathes with a period of about 15.7 s of t.
float ttSway(float y, float t, float ph) { return (0.004 + 0.012 * y) * sin(0.4 * t + ph + 2.3 * y); }

// Sun or moon: a crisp disc of radius size with a soft halo.
vec3 ttOrb(vec2 q, vec2 centre, vec3 tint, float size, float haloAmt) {
    float d = length(q - centre);
    float disc = 1.0 - nbSmooth(0.85 * size, size, d);
    float halo = exp(-d * d / max(34.0 * size * size, 1e-12));
    return tint * (disc + halo * haloAmt);
}

// A round twinkling star or firefly in the grid cells whose hash reaches thresh; 0 elsewhere.
float ttGlint(vec2 uv, float scale, float thresh, float t, float twk) {
    vec2 g = uv * scale;
    vec2 id = floor(g);
    float h = hash21(id);
    if (h < thresh) return 0.0;
    vec2 c = fract(g) - 0.5 - 0.6 * (vec2(hash21(id + 4.7), hash21(id + 9.2)) - 0.5);
    float tw = 0.6 + 0.4 * sin(t * twk * (0.5 + h) + 40.0 * h);
    return (1.0 - nbSmooth(0.03, 0.10, length(c))) * tw * nbSmooth(thresh, 1.0, h);
}

// Teardrop width profile of cypresses and slim trees, c = 0 at the foot to 1 at the tip.
float ttTeardrop(float c, float k) {
    float a = max(1.0 - c, 0.0);
    float a2 = a * a, a4 = a2 * a2;
    return pow(a, 0.65) * (1.0 - k * a4 * a4 * a);  // a^9 multiplied out: a software rasteriser's pow costs more
}

// 1 under the line h, 0 above, with a two-pixel soft edge.
float ttFill(float h, float y, float aa) { return nbSmooth(h + aa, h - aa, y); }

// ------------------------------------------------------------------------------------------------------------
// Great Observatory
// ------------------------------------------------------------------------------------------------------------
vec4 f_tt_observatory(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;

    vec3 col = mix(vec3(0.10, 0.13, 0.24), vec3(0.015, 0.02, 0.06), nbSmooth(0.15, 0.95, y));
    col = mix(col, vec3(0.10, 0.20, 0.24), 0.5 * nbSmooth(0.45, 0.12, y));

    // The hill line never drops below 0.30 and replaces the sky entirely under it.
    if (y >= 0.30 - aa) {
        // Faint tilted milky band.
        vec2 q = rot2(uv - vec2(0.6, 0.6), -0.5);
        float band = exp(-26.0 * q.y * q.y);
        col += vec3(0.16, 0.17, 0.22) * band * (0.35 + 0.65 * fbm6(5.0 * uv + 3.0));

        col += vec3(0.9, 0.93, 1.0) * 0.9 * ttGlint(uv, 44.0, 0.955, tm, 1.2);
        col += vec3(0.7, 0.75, 0.9) * 0.4 * ttGlint(uv + 13.1, 90.0, 0.93, tm, 0.8);

        col += ttOrb(uv, vec2(0.16, 0.74), vec3(0.85, 0.88, 0.92), 0.035, 0.5);

        float cl = ttClouds(uv, tm, 2.4, vec2(0.008, 0.0)) * nbSmooth(0.9, 0.4, y);
        col = mix(col, vec3(0.05, 0.06, 0.10), 0.7 * cl);
    }

    // Hill and the observatory on its crown (hard edges on the building).
    float h = 0.30 + 0.10 * fbm(vec2(2.1 * x, 1.7)) + 0.05 * max(0.0, 1.0 - 2.0 * abs(x - 0.62));
    float ground = ttFill(h, y, aa);
    vec2 d = uv - vec2(0.62, h - 0.005);
    bool drum = abs(d.x) <= 0.050 && d.y >= 0.0 && d.y <= 0.068;
    float r = length(d - vec2(0.0, 0.068));
    bool dome = r <= 0.050 && d.y >= 0.068;
    col = mix(col, vec3(0.015, 0.018, 0.035), max(ground, (drum || dome) ? 1.0 : 0.0));

    bool slit = dome && abs(d.x - 0.011) <= 0.0045;
    if (slit) col = vec3(0.006, 0.008, 0.020);
    if (dome && !slit)
        col += vec3(0.11, 0.13, 0.18) * nbSmooth(0.050, 0.026, r) * clamp(0.25 - 16.0 * d.x, 0.0, 1.0);

    if (abs(d.x + 0.028) <= 0.006 && d.y >= 0.018 && d.y <= 0.036)
        col = vec3(1.0, 0.75, 0.42) * (0.8 + 0.2 * sin(0.7 * tm));

    // Cypresses breathing on the slope.
    for (int i = 0; i < 4; ++i) {
        float fi = float(i);
        float cx = 0.08 + 0.075 * fi + 0.025 * hash21(vec2(fi, 8.8));
        float b = 0.29 + 0.10 * fbm(vec2(2.1 * cx, 1.7));
        float H = 0.14 + 0.06 * hash21(vec2(fi, 4.2));
        float rr = (y - b) / H;
        if (rr <= -0.1 || rr >= 1.0) continue;
        float c = clamp(rr, 0.0, 1.0);
        float w = 0.027 * ttTeardrop(c, 0.55) * (0.84 + 0.16 * fbm(vec2(6.0 * c + 7.0 * fi, 40.0 * cx)));
        float shift = ttSway(c, tm, 2.1 * fi) * c;
        float cover = nbSmooth(w + 1.5 * aa, w - 1.5 * aa, abs(x - cx - shift));
        col = mix(col, vec3(0.006, 0.012, 0.018), cover);
    }

    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// The White City
// ------------------------------------------------------------------------------------------------------------
vec4 f_tt_whitecity(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;

    vec3 s = mix(vec3(0.95, 0.86, 0.70), vec3(0.50, 0.67, 0.88), nbSmooth(0.28, 0.95, y));
    vec3 col = s;
    col += 0.7 * ttOrb(uv, vec2(0.74, 0.78), vec3(1.0, 0.85, 0.55), 0.026, 0.5);

    // Cumulus kept to the upper sky.
    float c1 = ttClouds(uv + vec2(0.0, 0.06), tm, 2.0, vec2(0.010, 0.0)) * nbSmooth(0.55, 0.72, y);
    float c2 = ttClouds(1.3 * uv + 8.0, tm, 3.1, vec2(0.016, 0.0)) * nbSmooth(0.60, 0.80, y);
    col = mix(col, vec3(1.0, 0.98, 0.95), 0.8 * c1);
    col = mix(col, vec3(0.92, 0.88, 0.86), 0.45 * c2);

    // Far hazy skyline of domes and blocks.
    const float H = 0.34;
    if (y >= H && y <= H + 0.2) {
        float X = 4.5 * x + 1.3;
        float n = floor(X);
        float f = fract(X) - 0.5;
        float h1 = hash21(vec2(n, 2.0));
        float domeH = h1 >= 0.55 ? sqrt(max(0.0, 0.016 - 0.9 * f * f)) : 0.0;
        float blockH = abs(f) <= 0.38 ? 0.020 + 0.035 * h1 : 0.0;
        float top = H + 0.012 + max(domeH, blockH);
        col = mix(col, mix(vec3(0.80, 0.79, 0.80), s, 0.60), ttFill(top, y, aa));
    }

    // Near skyline: facades, the domed basilica between two obelisks.
    const float B = H + 0.015;
    float hgt = 0.040 + 0.045 * hash21(vec2(floor(9.0 * x), 6.0));
    float dx = x - 0.48;
    if (abs(dx) < 0.075) hgt = max(hgt, 0.070 + 0.9 * sqrt(max(0.075 * 0.075 - dx * dx, 0.0)));
    if (abs(dx) < 0.088) hgt = max(hgt, 0.070);
    if (abs(x - 0.22) < 0.009) hgt = max(hgt, 0.205);
    if (abs(x - 0.78) < 0.009) hgt = max(hgt, 0.175);
    float T = B + hgt;
    float mask = y >= H ? ttFill(T, y, aa) : 0.0;
    if (mask > 0.0) {
        vec3 stone = mix(vec3(0.94, 0.91, 0.85), vec3(0.70, 0.69, 0.70), nbSmooth(0.10, 0.005, y - H))
                   * (0.92 + 0.08 * fbm6(vec2(36.0 * x, 22.0 * y))) * (0.80 + 0.28 * nbSmooth(0.15, 0.85, x));
        col = mix(col, stone, mask);

        bool window = fract(55.0 * x) <= 0.40 && fract(44.0 * (y - H)) <= 0.42 && y >= H + 0.010
                   && y <= min(T - 0.012, B + 0.058);
        if (window) col = mix(col, col * 0.72, mask);
        bool arcade = abs(dx) <= 0.085 && y >= B + 0.030 && y <= B + 0.062 && fract(70.0 * x) <= 0.35;
        if (arcade) col = mix(col, col * 0.75, mask);

        col += vec3(1.0, 0.95, 0.8) * 0.3 * nbSmooth(0.006, 0.0, abs(y - T)) * mask;
    }
    col += vec3(1.0, 0.85, 0.45) * 0.8 * (1.0 - nbSmooth(0.004, 0.010, distance(uv, vec2(0.22, B + 0.205))));
    col += vec3(1.0, 0.85, 0.45) * 0.8 * (1.0 - nbSmooth(0.004, 0.010, distance(uv, vec2(0.78, B + 0.175))));
    if (y >= H) col = mix(col, vec3(0.35, 0.36, 0.40), 0.55 * nbSmooth(0.010, 0.0, y - H));

    // Airship crossing right to left, once every 250 s of motion time.
    float ax = 1.4 * fract(0.9 - 0.004 * tm) - 0.2;
    float ed = length(vec2(x - ax, 3.6 * (y - 0.80)));
    float hull = 1.0 - nbSmooth(0.030, 0.034, ed);
    float gondola = (abs(x - ax) <= 0.008 && abs(y - 0.788) <= 0.004) ? 1.0 : 0.0;
    col = mix(col, vec3(0.62, 0.60, 0.62), 0.9 * clamp(hull + gondola, 0.0, 1.0));
    col += vec3(1.0, 0.9, 0.6) * 0.15 * hull * nbSmooth(0.4, 0.0, ed);

    col = mix(col, col * 0.4 + vec3(0.05, 0.04, 0.03), ttBirds(uv, tm, 3.7, 5.0, 0.62));

    // Still water mirroring the sky and the city below the horizon.
    float wet = ttFill(H, y, aa);
    if (wet > 0.0) {
        float ry = H + 1.05 * (H - y);
        float rp = fbm(vec2(26.0 * x, 60.0 * y - 0.35 * tm)) - 0.5;
        vec3 water = mix(vec3(0.96, 0.88, 0.70), vec3(0.45, 0.60, 0.78), nbSmooth(0.28, 0.95, ry + 0.05 * rp));
        water = mix(water, vec3(0.80, 0.78, 0.76), 0.4 * nbSmooth(0.02, 0.0, abs(ry - H - 0.06)));
        water *= 0.82 + 0.10 * rp;
        water += vec3(1.0, 0.9, 0.6) * exp(-9.0 * abs(x - 0.74)) * (0.10 + 0.10 * rp) * nbSmooth(H, 0.0, y);
        col = mix(col, water, wet);
    }

    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Star Fort Dusk
// ------------------------------------------------------------------------------------------------------------
vec4 f_tt_starfort(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;

    vec3 col = mix(vec3(0.98, 0.55, 0.28), vec3(0.24, 0.14, 0.30), nbSmooth(0.18, 0.85, y));
    col = mix(col, vec3(0.12, 0.08, 0.20), nbSmooth(0.7, 1.0, y));

    // Ember glow of the set sun.
    float ey = 5.0 * (y - 0.33), ex = 2.0 * (x - 0.30);
    col += vec3(1.0, 0.60, 0.28) * 0.55 * exp(-ey * ey) * exp(-ex * ex);

    float cl = ttClouds(uv, tm, 2.6, vec2(0.012, 0.001));
    col = mix(col, mix(vec3(0.55, 0.25, 0.28), vec3(0.95, 0.55, 0.35), nbSmooth(0.7, 0.3, y)),
              0.75 * cl * nbSmooth(0.95, 0.35, y));

    col = mix(col, col * 0.35, ttBirds(uv, tm, 8.2, 6.0, 0.66));

    float ridge = 0.34 + 0.05 * fbm(vec2(3.0 * x, 9.1));
    col = mix(col, vec3(0.23, 0.13, 0.22), 0.85 * ttFill(ridge, y, aa));

    // Bastion walls, peaked at x = 0.1, 0.3, ..., 0.9, warmer toward the west glow.
    float X = 5.0 * x;
    float saw = 2.0 * abs(fract(X) - 0.5);
    float wallTop = 0.30 - 0.055 * saw + 0.012 * fbm(vec2(1.3 * X, 3.0));
    vec3 stone = vec3(0.06, 0.045, 0.07) + vec3(0.30, 0.12, 0.05) * 0.5 * nbSmooth(0.4, 0.0, abs(x - 0.30));
    float wall = ttFill(wallTop, y, aa);
    col = mix(col, stone, wall);

    // Candle windows along the ramparts.
    if (abs(y - 0.22) <= 0.05) {
        vec2 g = vec2(34.0 * x, 34.0 * (y - 0.22));
        float wh = hash21(floor(g) + 17.0);
        if (wh >= 0.965) {
            float shape = (1.0 - nbSmooth(0.06, 0.16, length(fract(g) - 0.5))) * wall;
            col += vec3(1.0, 0.66, 0.28) * shape * (0.75 + 0.25 * sin(1.3 * tm + 50.0 * wh));
        }
    }

    // Moat.
    float wet = ttFill(0.16, y, aa);
    if (wet > 0.0) {
        float rp = fbm(vec2(30.0 * x, 70.0 * y - 0.3 * tm)) - 0.5;
        vec3 water = vec3(0.10, 0.06, 0.14) + vec3(0.55, 0.22, 0.10) * exp(-6.5 * abs(x - 0.30)) * (0.35 + 0.25 * rp);
        col = mix(col, water, wet);
    }

    // Mist breathing over the moat.
    float my = 9.0 * (y - 0.17);
    float mist = fbm6(vec2(3.2 * x + 0.02 * tm, 9.0 * y)) * exp(-my * my);
    col = mix(col, vec3(0.55, 0.38, 0.42), 0.5 * clamp(mist, 0.0, 1.0));

    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Aether Spires
// ------------------------------------------------------------------------------------------------------------
vec4 f_tt_aetherspires(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;

    vec3 col = mix(vec3(0.16, 0.10, 0.30), vec3(0.03, 0.02, 0.09), nbSmooth(0.1, 0.9, y));
    col += vec3(0.9, 0.93, 1.0) * 0.7 * ttGlint(uv, 50.0, 0.955, tm, 1.0);

    float gy = 5.5 * (y - 0.17);
    col += vec3(0.34, 0.18, 0.50) * 0.5 * exp(-gy * gy);

    float ridge = 0.14 + 0.05 * fbm(vec2(2.4 * x, 4.4));
    col = mix(col, vec3(0.045, 0.030, 0.095), ttFill(ridge, y, aa));

    col = mix(col, vec3(0.16, 0.10, 0.26), 0.75 * exp(-7.0 * y));

    // Lattice masts with breathing crowns and climbing charge.
    for (int i = 0; i < 5; ++i) {
        float fi = float(i);
        float sx = 0.12 + 0.19 * fi + 0.06 * (hash21(vec2(fi, 1.0)) - 0.5);
        float sh = 0.34 + 0.38 * hash21(vec2(fi, 2.0));
        float ph = 6.28 * hash21(vec2(fi, 3.0));
        float dp = 0.55 + 0.45 * hash21(vec2(fi, 4.0));

        float r = clamp(y / sh, 0.0, 1.0);
        float w = 0.017 * dp * (1.0 - 0.82 * r) + 0.0012;
        float dx = abs(x - sx);
        float mast = y <= sh ? nbSmooth(w + aa, w - aa, dx) : 0.0;
        float br = nbSmooth(0.55, 0.95, abs(sin(160.0 * y + 900.0 * dx)) * abs(sin(160.0 * y - 900.0 * dx)));
        float open = 0.85 * br * nbSmooth(0.35, 0.9, dx / max(w, 0.001)) * mast;
        col = mix(col, mix(vec3(0.05, 0.04, 0.10), vec3(0.018, 0.014, 0.045), dp), clamp(mast - open, 0.0, 1.0));

        float pulse = 0.6 + 0.4 * sin(0.5 * tm + ph);
        col += ttOrb(uv, vec2(sx, sh + 0.010), vec3(0.60, 0.78, 1.0), 0.006 + 0.0025 * pulse, 0.5)
             * (0.5 + 0.5 * pulse) * dp * 1.3;

        if (y <= sh) {
            float tx = 260.0 * (x - sx - 0.003 * sin(24.0 * y + 0.8 * tm + ph));
            float thread = exp(-tx * tx);
            float travel = fract(1.6 * y - 0.06 * tm - ph);
            col += vec3(0.45, 0.62, 1.0) * thread * nbSmooth(0.70, 1.0, travel) * nbSmooth(0.05, 0.25, y) * 0.8 * dp;
        }
    }

    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Hanging Gardens
// ------------------------------------------------------------------------------------------------------------
// Placed once a frame: the grade, the four birds of the flock, and the place and height of the three slim
// trees on each terrace's lip.
NB_FRAME vec4 tgBird[4];
NB_FRAME vec2 tgTree[9];  // terrace i, tree j at 3 i + j: x, height
#ifdef NB_VERTEX_STAGE
void f_tt_gardens_frame() {
    nbPostFrame();
    float tm = u.time * u.motion;
    for (int i = 0; i < 4; ++i) tgBird[i] = ttBird(i, tm, 5.5, 0.80);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float fi = float(i), fj = float(j);
            tgTree[3 * i + j] = vec2(fract(hash21(vec2(fj, 7.7 * fi)) + 0.23 * fj + 0.37 * fi),
                                     0.08 + 0.045 * hash21(vec2(fj + 4.0, fi)));
        }
}
void f_tt_gardens_layered_frame() { f_tt_gardens_frame(); }
#endif

// The slow layer (see f_tt_gardens_layer) keeps three 8-bit fields in its channel x.
float tgPack(vec3 f) {
    vec3 q = floor(clamp(f, 0.0, 1.0) * 255.0 + 0.5);
    return 65536.0 * q.x + 256.0 * q.y + q.z;
}
vec3 tgUnpack(float v) {
    float a = floor(v / 65536.0), b = floor(v / 256.0);
    return vec3(a, b - 256.0 * a, v - 256.0 * b) / 255.0;
}

// On a software rasteriser every branch of a pixel's program runs (masked) whatever the pixel; only a loop
// stops early, once none of the pixels drawn together needs another pass. So the terraces, trees and clouds
// are drawn in loops over just the ones (or the octaves) that can still change the pixel. A loop that tests
// its condition first runs its body once more, masked, to find that none needs it: the terraces' and the
// trees' loops test theirs last (do-while; their first pass draws nothing where there is nothing to draw).

// Terrace i's stone grain: its floor's (s = 0) or its wall's (s = 1).
float tgStone(int s, int i, float x, float y) {
    float fi = float(i);
    return fbm6(s == 0 ? vec2(10.0 * x, 14.0 * y + 23.0 * fi) : vec2(26.0 * x, 60.0 * y + 9.0 * fi));
}

// The noise of terrace i's curtain hem along x.
float tgHemNoise(int i, float x) { return fbm(vec2(7.0 * x + 13.0 * float(i), 2.0)); }

// Terrace i (far to near: lip L = 0.62 - 0.20 i, wall foot F = L - 0.06) painted completely: floor, wall, lip
// light and leaf curtain. Its floor and wall stone and its hem noise come from `read` (x, y, z) when
// fromLayer, else they are shaded here.
vec3 tgTerrace(int i, float x, float y, float tm, float aa, bool fromLayer, vec3 read, vec3 col) {
    float fi = float(i);
    float L = 0.62 - 0.20 * fi;
    float k = fi / 2.0;
    float F = L - 0.06;
    float underL = ttFill(L, y, aa);
    if (underL > 0.0) {
        // The wall covers the floor entirely between the two edges; the stone of each that shows takes one
        // fbm6 (0 the floor's, 1 the wall's).
        float wallK = underL - ttFill(F, y, aa);
        float stone0 = read.x, stone1 = read.y;
        for (int s = wallK < 1.0 ? 0 : 1; s <= (wallK > 0.0 ? 1 : 0) && !fromLayer; ++s) {
            float n = tgStone(s, i, x, y);
            if (s == 0) stone0 = n; else stone1 = n;
        }
        if (wallK < 1.0) {
            vec3 floorCol = mix(vec3(0.52, 0.60, 0.40), vec3(0.28, 0.42, 0.25), k) * (0.86 + 0.14 * stone0)
                          * (0.94 + 0.06 * nbSinApprox(160.0 * y + 3.0 * fi));
            col = mix(col, floorCol, underL);
        }
        if (wallK > 0.0) {
            vec3 wallCol = mix(vec3(0.76, 0.70, 0.58), vec3(0.52, 0.47, 0.40), k) * (0.88 + 0.12 * stone1);
            col = mix(col, wallCol, wallK);
        }
    }
    col += vec3(1.0, 0.95, 0.8) * 0.18 * nbSmooth(0.005, 0.0, abs(y - L));

    // Leaf curtain below the wall (the hem never reaches 0.15 below the wall foot).
    if (F - y > 0.0 && F - y < 0.15) {
        float hem = 0.10 + 0.05 * (fromLayer ? read.z : tgHemNoise(i, x));
        float b = (F - y) / hem;
        if (b > 0.0 && b < 1.0) {
            float shift = 1.5 * ttSway(1.0 - b, tm, 2.9 * fi);
            float n = fbm6(vec2(22.0 * (x + shift), 22.0 * y + 31.0 * fi));
            float curtain = nbSmooth(0.34, 0.52, n * (1.0 - b * b));
            vec3 leaf = mix(vec3(0.33, 0.50, 0.25), vec3(0.13, 0.28, 0.14), k) * (0.72 + 0.35 * n)
                      * (0.55 + 0.45 * nbSmooth(0.0, 0.35, b));
            col = mix(col, leaf, 0.95 * curtain);
        }
    }
    return col;
}

// The layers shaded with fbm over the terraces, in painting order: the three slim trees (0..2) on the lip
// below which the pixel lies (lip 3: none), the waterfall thread (3), then the morning shafts (4), which only
// add light. The next one after j that reaches the pixel; 5 when there is none. A tree reaches 0.05 about its
// stem and its height up the lip; the thread is negligible beyond 0.03 of its axis; the shafts reach 0.35 of
// theirs (the shafts take the one pass of the loop that every pixel pays for, instead of an fbm of their own).
// (Every tree is tested, each by its own index: reading the frame stage's values at an index that varies from
// pixel to pixel costs more.)
int tgNextLayer(int lip, int j, float x, float y, bool inShafts) {
    float L = 0.62 - 0.20 * float(lip);
    int next = j < 4 && inShafts ? 4 : 5;
    if (j < 3 && y >= 0.03 && y <= 0.415 && abs(x - 0.36) < 0.03) next = 3;
    for (int t = 8; t >= 0; --t)
        if (t / 3 == lip && t - 3 * lip > j && y > L && y - L < tgTree[t].y && abs(x - tgTree[t].x) <= 0.05)
            next = t - 3 * lip;
    return next;
}

// The gardens' drifting cumulus: ttClouds(uv, tm, 2.3, (0.009, 0)), its eleven octaves (fbm6's six, then
// fbm's five) summed in one loop in the same order. The loop stops as soon as fbm6's octaves so far, with the
// most the rest can add, leave the density at or below the threshold where the cover is exactly 0; `show`
// false draws nothing.
float tgClouds(vec2 uv, float tm, bool show) {
    vec2 p = uv * 2.3 + vec2(0.009, 0.0) * tm;
    vec2 q = p, q5 = 2.7 * p + 7.0;
    float sum6 = 0.0, sum5 = 0.0, amp = 0.5;
    bool clear = !show;
    int s = 0;
    do {
        if (s == 6) amp = 0.5;
        float n = vnoise(s < 6 ? q : q5);
        if (s < 6) {
            sum6 += amp * n;
            q *= 2.03;
        } else {
            sum5 += amp * n;
            q5 *= 2.02;
        }
        amp *= 0.5;
        // At most 2 amp more from fbm6, and fbm at most 0.96875: the density stays below 0.03 - 0.001.
        if (s < 6 && sum6 + 2.0 * amp - 0.48 + 0.22 * (0.96875 - 0.5) < 0.029) clear = true;
    } while (++s < 11 && !clear);
    return clear ? 0.0 : nbSmooth(0.03, 0.42, sum6 - 0.48 + 0.22 * (sum5 - 0.5));
}

// The first terrace whose floor can show at height y (the next one's floor replaces all of one well below its
// lip), and whether the next terrace paints there too (none paints above its lip's light or anti-aliasing).
int tgFirstTerrace(float y, float aa) {
    int first = 0;
    while (first < 2 && y < 0.62 - 0.20 * (float(first) + 1.0) - aa) ++first;
    return first;
}
bool tgPaints(int i, float y, float aa) { return i < 3 && y < 0.62 - 0.20 * float(i) + max(aa, 0.005); }

// The gardens at pos. With fromLayer, the costly shading that stays still is read instead: the stone of the
// first terrace's floor, of the wall there and of the next terrace's floor, and the first terrace's hem
// noise (stones: xyz, hem: w).
vec4 tgGardens(vec2 pos, bool fromLayer, vec4 stones) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;

    vec3 col = mix(vec3(0.86, 0.90, 0.82), vec3(0.55, 0.74, 0.84), nbSmooth(0.25, 1.0, y));
    col += 0.5 * ttOrb(uv, vec2(0.84, 0.86), vec3(1.0, 0.95, 0.8), 0.026, 0.30);

    // Below the top lip the terrace floors replace the sky entirely.
    if (y >= 0.62 - aa) {
        float cl = tgClouds(uv, tm, y < 0.95) * nbSmooth(0.95, 0.5, y);
        col = mix(col, vec3(1.0, 0.99, 0.96), 0.7 * cl);
        float birds = 0.0;
        for (int b = 0; b < 4; ++b) birds += ttBirdCover(uv, tgBird[b]);
        col = mix(col, col * 0.45, clamp(birds, 0.0, 1.0));
    }

    // Terraces, far to near, each painted completely before the next. The next terrace's floor replaces all
    // of one (lip, wall, curtain) well below its lip, and none paints above its lip's light or anti-aliasing.
    int first = tgFirstTerrace(y, aa);
    int i = first;
    do {
        if (tgPaints(i, y, aa))
            col = tgTerrace(i, x, y, tm, aa, fromLayer, vec3(i == first ? stones.x : stones.z, stones.yw), col);
    } while (tgPaints(++i, y, aa));

    // Slim trees standing on a lip (at most 0.125 tall), over everything the terraces paint: above its own
    // terrace, below the one before's curtain. Then the silver waterfall thread from the middle terrace, and
    // the diagonal morning shafts' light.
    int lip = 0;
    while (lip < 3 && y <= 0.62 - 0.20 * float(lip)) ++lip;
    vec2 q = rot2(uv - vec2(0.82, 0.84), 0.5);  // the diagonal morning shafts' frame
    bool inShafts = abs(q.x) < 0.35;
    float shaft = 0.0;
    int j = tgNextLayer(lip, -1, x, y, inShafts);
    do {
        float fi = float(lip), fj = float(j);
        float L = 0.62 - 0.20 * fi;
        vec2 tree = tgTree[min(3 * lip + j, 8)];
        float r = (y - L) / tree.y;
        float n = fbm(j < 3    ? vec2(8.0 * r, 50.0 * tree.x)
                      : j == 3 ? vec2(90.0 * x, 26.0 * y - 1.6 * tm)
                               : 3.0 * q + 0.01 * tm);
        if (j < 3) {
            float shift = 1.3 * ttSway(r, tm, 5.0 * fj + 1.3 * fi) * r;
            float w = 0.017 * ttTeardrop(r, 0.5) * (0.85 + 0.15 * n);
            col = mix(col, mix(vec3(0.19, 0.33, 0.17), vec3(0.09, 0.20, 0.11), fi / 2.0),
                      nbSmooth(w + aa, w - aa, abs(x - tree.x - shift)));
        } else if (j == 3) {
            float wx = 160.0 * (x - 0.36 - 0.002 * nbSinApprox(40.0 * y + 2.0 * tm));
            float wf = exp(-wx * wx);
            col = mix(col, vec3(0.88, 0.94, 0.97) * (0.75 + 0.25 * n), 0.85 * wf);
        } else if (j == 4) {
            shaft = nbSmooth(0.35, 0.0, abs(q.x)) * nbSmooth(0.2, 0.9, n);
        }
        j = tgNextLayer(lip, j, x, y, inShafts);
    } while (j < 5);

    float by = 30.0 * (y - 0.035), bx = 8.0 * (x - 0.36);
    col += vec3(0.85, 0.92, 0.95) * 0.35 * exp(-by * by - bx * bx);
    col += vec3(1.0, 0.95, 0.75) * 0.14 * shaft;

    return vec4(nbPostFramed(col), u.alpha);
}

vec4 f_tt_gardens(vec2 pos) { return tgGardens(pos, false, vec4(0.0)); }

// The slow layer: in x the stones (8 bits each), in y the hem noise, as tgGardens reads them. They stay still,
// and the layered form reads them at its own pixel. (The cumulus and the shafts are shaded at every pixel:
// reading them at drifted places takes more texel reads than their noise costs.)
vec4 f_tt_gardens_layer(vec2 pos) {
    vec2 uv = baseUV(nbLayerPos(pos), u);
    float x = uv.x, y = uv.y;
    float aa = 2.0 / u.res.y;
    int first = tgFirstTerrace(y, aa);
    bool next = tgPaints(first + 1, y, aa);
    vec3 stones = vec3(tgStone(0, first, x, y), tgStone(1, next ? first + 1 : first, x, y),
                       tgStone(0, min(first + 1, 2), x, y));
    return vec4(tgPack(stones), tgHemNoise(first, x), 0.0, 1.0);
}

vec4 f_tt_gardens_layered(vec2 pos) {
    float m = nbLayerFrame.y;
    vec2 own = texelFetch(nbLayerTexture, ivec2(int(pos.x + m), int(u.res.y + m - pos.y)), 0).xy;
    return tgGardens(pos, true, vec4(tgUnpack(own.x), own.y));
}

// ------------------------------------------------------------------------------------------------------------
// Celestial Aqueduct
// ------------------------------------------------------------------------------------------------------------
vec4 f_tt_aqueduct(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;

    vec3 col = mix(vec3(0.98, 0.84, 0.60), vec3(0.55, 0.70, 0.86), nbSmooth(0.22, 0.95, y));
    col += 0.6 * ttOrb(uv, vec2(0.18, 0.72), vec3(1.0, 0.9, 0.65), 0.030, 0.40);

    float cl = ttClouds(uv, tm, 2.2, vec2(0.011, 0.0)) * nbSmooth(0.95, 0.4, y);
    col = mix(col, vec3(1.0, 0.97, 0.9), 0.8 * cl);

    float hills = 0.40 + 0.07 * fbm(vec2(2.2 * x, 5.5));
    col = mix(col, mix(vec3(0.62, 0.56, 0.48), col, 0.50), ttFill(hills, y, aa));

    // Meadow in late light from the west.
    float n = 0.19 + 0.06 * fbm(vec2(3.1 * x, 8.8));
    float meadowK = ttFill(n, y, aa);
    if (meadowK > 0.0) {
        vec3 meadow = vec3(0.55, 0.53, 0.30) * (0.85 + 0.15 * fbm6(vec2(12.0 * x, 16.0 * y)))
                    + vec3(0.12, 0.10, 0.02) * nbSmooth(0.6, 0.1, x);
        col = mix(col, meadow, meadowK);
    }

    // River glinting under the arcade.
    if (y <= n - 0.01) {
        float rx = x - 0.58 - 0.16 * sin(8.0 * y + 1.2);
        float rw = rx * (5.0 + 10.0 * y);
        float riv = exp(-rw * rw);
        float rp = fbm(vec2(36.0 * x, 46.0 * y - 0.4 * tm));
        col = mix(col, mix(vec3(0.72, 0.78, 0.85), vec3(1.0, 0.88, 0.58), 0.4) * (0.88 + 0.12 * rp), 0.95 * riv);
    }

    // The aqueduct: deck, channel and one grand arcade of five bays.
    const float D = 0.575;
    const float T = 0.50;
    const float A = T - 0.115;
    float c = 2.0 * (fract(5.0 * x) - 0.5);
    bool arcade = y >= n - 0.05 && y <= T;
    bool deck = y >= T && y <= D;
    bool opening = abs(c) <= 0.57 && (y <= A || length(vec2(1.75 * c, max(0.0, 9.5 * (y - A)))) <= 1.0)
                && y >= n - 0.05 && y <= T - 0.008;
    float structure = ((deck || arcade) && !opening) ? 1.0 : 0.0;
    if (structure > 0.0) {
        vec3 masonry = vec3(0.86, 0.76, 0.58) * (0.86 + 0.14 * fbm6(vec2(26.0 * x, 34.0 * y)))
                     * (0.72 + 0.38 * nbSmooth(0.85, 0.10, x));
        masonry = mix(masonry, masonry * 0.62, nbSmooth(D, n, y));
        col = mix(col, masonry, structure);
    }
    if (opening && arcade) col = mix(col, col * 0.72, nbSmooth(A - 0.04, A + 0.05, y));
    col += vec3(1.0, 0.9, 0.7) * 0.30 * nbSmooth(0.005, 0.0, abs(y - D));
    col = mix(col, col * 0.7, 0.8 * nbSmooth(0.004, 0.0, abs(y - T)) * structure);

    col = mix(col, col * 0.4, ttBirds(uv, tm, 2.9, 6.0, 0.66));

    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// The Grand Orrery
// ------------------------------------------------------------------------------------------------------------
vec4 f_tt_orrery(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;
    float asp = u.res.x / u.res.y;

    vec3 col = mix(vec3(0.05, 0.035, 0.025), vec3(0.015, 0.012, 0.010), y);
    float fy = 8.0 * (y - 0.06);
    col += vec3(0.10, 0.07, 0.04) * exp(-fy * fy);

    // The arched window of pale sky (laid out in uv units).
    bool inWindow = (abs(x - 0.5) <= 0.21 && y >= 0.08 && y <= 0.56)
                 || (distance(uv, vec2(0.5, 0.56)) <= 0.21 && y > 0.56);
    float win = inWindow ? 1.0 : 0.0;
    if (inWindow) {
        vec3 sky = mix(vec3(0.92, 0.88, 0.76), vec3(0.65, 0.76, 0.86), nbSmooth(0.1, 0.8, y));
        float cl = ttClouds(uv, tm, 2.8, vec2(0.012, 0.0));
        sky = mix(sky, vec3(1.0, 0.99, 0.97), 0.8 * cl);
        col = sky;

        float ax = abs(x - 0.5);
        float bars = nbSmooth(0.0022, 0.0009, ax) + nbSmooth(0.0022, 0.0009, abs(ax - 0.105))
                   + nbSmooth(0.0022, 0.0009, abs(y - 0.26)) + nbSmooth(0.0022, 0.0009, abs(y - 0.42));
        col = mix(col, vec3(0.03, 0.025, 0.02), clamp(bars, 0.0, 1.0) * win);
    }

    // Candle sconces: the right one brightens as the left one dims.
    float flick = 0.75 + 0.25 * sin(1.1 * tm) * sin(0.37 * tm + 2.0);
    col += 0.45 * flick * ttOrb(uv, vec2(0.10, 0.40), vec3(1.0, 0.62, 0.28), 0.005, 0.8);
    col += 0.45 * (1.5 - 0.5 * flick) * ttOrb(uv, vec2(0.90, 0.40), vec3(1.0, 0.62, 0.28), 0.005, 0.8);

    // Window light pooled on the floor: a tight core and a wide bleed.
    float px1 = 3.2 * (x - 0.5), px2 = 1.1 * (x - 0.5);
    col += vec3(0.9, 0.85, 0.7) * 0.14 * exp(-px1 * px1) * exp(-6.0 * y);
    col += vec3(1.0, 0.95, 0.82) * 0.06 * exp(-px2 * px2) * exp(-2.4 * y);

    // The orrery, aspect-corrected so that it stays round.
    vec2 c = vec2((x - 0.5) * asp, y - 0.34);
    float mx = abs(x - 0.5);
    bool pedestal = (mx <= 0.009 && y >= 0.08 && y <= 0.32) || (mx <= 0.020 && abs(y - 0.315) <= 0.007)
                 || (mx <= 0.030 && y >= 0.08 && y <= 0.10);
    if (pedestal) col = vec3(0.02, 0.015, 0.012);

    float cr = length(c);
    col = mix(col, vec3(0.55, 0.38, 0.14), 1.0 - nbSmooth(0.020, 0.024, cr));
    col += vec3(1.0, 0.8, 0.4) * 0.35 * exp(-30.0 * cr);

    vec2 e = vec2(c.x, c.y / 0.42);
    for (int i = 0; i < 3; ++i) {
        float fi = float(i);
        float R = 0.085 + 0.062 * fi;
        float ring = 1.0 - nbSmooth(0.0012, 0.0032, abs(length(e) - R));
        if (cr >= 0.02) col = mix(col, vec3(0.30, 0.22, 0.10), 0.8 * ring);

        float a = tm * (0.05 - 0.013 * fi) + 2.4 * fi;
        vec2 p = R * vec2(cos(a), 0.42 * sin(a));
        float pr = 0.011 - 0.002 * fi;
        float dp = length(c - p);
        col = mix(col, vec3(0.04, 0.03, 0.02), 1.0 - nbSmooth(pr, pr + 2.0 * aa, dp));
        col += vec3(0.9, 0.7, 0.35) * 0.25 * exp(-130.0 * dp);
    }

    // Dust motes rising through the light.
    float motes = ttGlint(vec2(x + 0.002 * tm, y - 0.006 * tm), 70.0, 0.96, tm, 0.5);
    float mxx = 3.0 * (x - 0.5);
    col += vec3(0.9, 0.85, 0.7) * 0.35 * motes * exp(-mxx * mxx);

    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Temple of Winds
// ------------------------------------------------------------------------------------------------------------

// The headland's top line: tall in the west, diving under the sea toward the east.
float ttHeadland(float x) { return mix(0.55, 0.16, nbSmooth(0.05, 0.82, x)) + 0.025 * fbm(vec2(5.0 * x, 2.2)); }

vec4 f_tt_temple(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;

    vec3 col = mix(vec3(0.90, 0.93, 0.90), vec3(0.45, 0.65, 0.85), nbSmooth(0.3, 1.0, y));
    col += 0.5 * ttOrb(uv, vec2(0.70, 0.80), vec3(1.0, 0.98, 0.9), 0.035, 0.6);
    float cl = ttClouds(uv, tm, 1.9, vec2(0.013, 0.0)) * nbSmooth(0.98, 0.45, y);
    col = mix(col, vec3(1.0, 1.0, 0.99), 0.85 * cl);

    // Sea.
    float wet = ttFill(0.38, y, aa);
    if (wet > 0.0) {
        float swell = 0.5 + 0.5 * sin(90.0 * y + 6.0 * fbm(vec2(8.0 * x, 30.0 * y)) + 0.4 * tm);
        vec3 water = mix(vec3(0.14, 0.36, 0.52), vec3(0.52, 0.73, 0.85), 0.85 * y / 0.38)
                   + vec3(0.9, 0.95, 1.0) * 0.05 * swell + vec3(1.0, 0.98, 0.9) * 0.08 * exp(-5.0 * abs(x - 0.70));
        col = mix(col, water, wet);
    }

    // Headland.
    float C = ttHeadland(x);
    float land = ttFill(C, y, aa);
    if (land > 0.0) {
        vec3 rock = mix(vec3(0.44, 0.40, 0.34), vec3(0.22, 0.20, 0.18), nbSmooth(C, 0.0, y))
                  * (0.86 + 0.14 * fbm6(16.0 * uv));
        col = mix(col, rock, land);
    }

    // Surf where the headland meets the sea.
    float sy = 40.0 * (y - 0.38);
    float foam = exp(-45.0 * abs(C - 0.38)) * exp(-sy * sy) * (0.6 + 0.4 * sin(0.9 * tm + 30.0 * x));
    col += vec3(0.95, 0.98, 1.0) * 0.32 * clamp(foam, 0.0, 1.0);

    // The tholos on the height, standing on the headland line taken at x = 0.30.
    float tb = ttHeadland(0.30) - 0.008;
    vec2 p = uv - vec2(0.30, tb);
    if (abs(p.x) < 0.13 && p.y > -0.005 && p.y < 0.225) {
        float shade = 0.70 + 0.30 * nbSmooth(-0.13, 0.13, p.x);
        vec3 marble = vec3(0.94, 0.92, 0.86) * shade;
        float ax = abs(p.x);
        bool steps = ax <= 0.115 + 0.014 * (1.0 - clamp(p.y / 0.020, 0.0, 1.0)) && p.y >= 0.0 && p.y <= 0.020;
        bool stylobate = ax <= 0.102 && p.y >= 0.020 && p.y <= 0.032;
        bool bandRow = ax <= 0.092 && p.y >= 0.032 && p.y <= 0.118;
        float f = fract(38.0 * p.x) - 0.5;
        bool column = bandRow && abs(f) <= 0.22;
        bool gap = bandRow && !column;
        bool entablature = ax <= 0.100 && p.y >= 0.118 && p.y <= 0.140;
        vec2 dq = vec2(p.x, 1.55 * (p.y - 0.140));
        float domeK = (length(dq) <= 0.096 && p.y > 0.140) ? 1.0 : 0.0;
        bool finial = distance(p, vec2(0.0, 0.208)) <= 0.007;
        if (steps || stylobate || column || entablature || domeK > 0.0 || finial)
            col = column ? marble * (1.0 + 0.06 * sin(19.0 * f)) : marble;
        if (gap) col = mix(col, vec3(0.25, 0.26, 0.30) * shade, 0.9);
        col += vec3(0.10, 0.10, 0.09) * domeK * nbSmooth(0.096, 0.02, length(dq)) * nbSmooth(-0.02, 0.06, p.x);
    }

    col = mix(col, col * 0.35, ttBirds(uv, tm, 6.6, 5.0, 0.62));

    // Wind-combed grass on the dry crown.
    if (C > 0.39) {
        float id = floor(140.0 * x);
        float gh = hash21(vec2(id, 2.7));
        float bladeLen = 0.030 + 0.045 * gh;
        float r = (y - C + 0.012) / bladeLen;
        if (r > 0.0 && r < 1.0) {
            float lean = (0.22 + 0.18 * sin(0.7 * tm + 0.37 * id)) * r * r;
            float bx = fract(140.0 * x) - 0.5 - 0.33 * lean;
            float blade = 1.0 - nbSmooth(0.06, 0.18, abs(bx));
            col = mix(col, vec3(0.22, 0.33, 0.15) * (0.65 + 0.35 * gh), blade * (1.0 - 0.6 * r));
        }
    }

    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// The Great Library
// ------------------------------------------------------------------------------------------------------------
vec4 f_tt_library(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;

    vec3 col = mix(vec3(0.55, 0.38, 0.42), vec3(0.08, 0.09, 0.22), nbSmooth(0.2, 0.9, y));
    col += vec3(0.9, 0.92, 1.0) * 0.6 * ttGlint(uv, 55.0, 0.965, tm, 0.9) * nbSmooth(0.55, 0.9, y);
    float cl = ttClouds(uv, tm, 2.5, vec2(0.008, 0.0)) * nbSmooth(0.9, 0.4, y);
    col = mix(col, vec3(0.28, 0.20, 0.30), 0.7 * cl);

    const vec3 S = vec3(0.55, 0.48, 0.44);
    if (y <= 0.16 && x >= 0.14 && x <= 0.86) col = S * 0.55 * (0.85 + 0.15 * step(0.5, fract(55.0 * y)));

    // Colonnade, replaced whole: fluted columns before a dark interior and the glowing door.
    if (x >= 0.20 && x <= 0.80 && y >= 0.16 && y <= 0.52) {
        float f = fract(16.6 * (x - 0.20)) - 0.5;
        if (abs(f) <= 0.30) {
            col = S * (0.75 + 0.25 * nbSmooth(0.9, 0.2, x)) * (0.9 + 0.1 * sin(18.0 * f));
        } else {
            col = vec3(0.05, 0.035, 0.03);
            if (abs(x - 0.5) <= 0.055 && y <= 0.40)
                col = mix(col, vec3(1.0, 0.72, 0.35), 0.8 + 0.2 * sin(0.6 * tm));
            if (y <= 0.42) col += vec3(1.0, 0.6, 0.25) * 0.25 * exp(-7.0 * abs(x - 0.5));
        }
    }

    if (x >= 0.18 && x <= 0.82 && y >= 0.52 && y <= 0.52 + 0.14 * (1.0 - abs(x - 0.5) / 0.32)) col = S * 0.8;

    float sy = 10.0 * (y - 0.14);
    col += vec3(1.0, 0.65, 0.28) * 0.3 * exp(-5.0 * abs(x - 0.5)) * exp(-sy * sy);

    // Framing trees leaning in at the corners.
    for (int s = 0; s < 2; ++s) {
        float fs = float(s);
        float side = 2.0 * fs - 1.0;
        float cx = 0.5 + 0.47 * side;
        float sway = ttSway(clamp(y, 0.0, 1.0), tm, 3.3 * fs);
        if (y <= 0.58)
            col = mix(col, vec3(0.012, 0.018, 0.018), nbSmooth(0.010 + aa, 0.010 - aa, abs(x - cx - 1.5 * sway * y)));
        for (int b = 0; b < 3; ++b) {
            float fb = float(b);
            vec2 centre = vec2(cx + 1.5 * sway + 0.09 * (hash21(vec2(fb, fs + 2.0)) - 0.5),
                               0.58 + 0.10 * fb + 0.05 * (hash21(vec2(fb + 5.0, fs)) - 0.5));
            vec2 d = (uv - centre) * vec2(1.0, 1.55);
            if (length(d) >= 0.16) continue;  // the noisy edge never reaches this far
            float edge = fbm6(9.0 * uv + 17.0 * fb + 31.0 * fs);
            float mask = nbSmooth(0.115, 0.085, length(d) - 0.040 * edge);
            col = mix(col, vec3(0.016, 0.028, 0.022) * (0.7 + 0.6 * edge), 0.96 * mask);
        }
    }

    // Fireflies in the foreground.
    if (y <= 0.35) {
        float ff = ttGlint(vec2(x - 0.004 * tm, y - 0.002 * sin(0.5 * tm + 20.0 * x)), 26.0, 0.955, tm, 2.2);
        col += vec3(0.9, 1.0, 0.45) * 1.1 * ff;
    }

    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Cathedral of Stars
// ------------------------------------------------------------------------------------------------------------
vec4 f_tt_cathedral(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float x = uv.x, y = uv.y;
    float tm = u.time * u.motion;
    float asp = u.res.x / u.res.y;

    vec3 col = mix(vec3(0.05, 0.07, 0.16), vec3(0.01, 0.015, 0.05), nbSmooth(0.2, 1.0, y));
    col += vec3(0.9, 0.93, 1.0) * 0.8 * ttGlint(uv, 48.0, 0.955, tm, 1.1);

    // Aurora curtains, green then violet.
    for (int i = 0; i < 2; ++i) {
        float fi = float(i);
        float wave = fbm(vec2(1.6 * x + 0.015 * tm + 9.0 * fi, 3.0 * fi + 0.006 * tm));
        float by = 5.5 * (y - (0.62 + 0.13 * fi) - 0.16 * wave);
        float band = exp(-by * by);
        vec3 tint = i == 0 ? vec3(0.15, 0.75, 0.45) : vec3(0.45, 0.25, 0.70);
        col += tint * band * (0.30 + 0.25 * fbm(vec2(3.0 * x - 0.02 * tm, 7.0 * fi)));
    }

    float my = 10.0 * (y - 0.10);
    col = mix(col, vec3(0.10, 0.12, 0.20), exp(-my * my) * (0.4 + 0.3 * fbm(vec2(4.0 * x + 0.015 * tm, 3.0))));

    // Silhouette: nave, towers with spires, gable and flèche (hard-edged).
    bool nave = x >= 0.30 && x <= 0.70 && y <= 0.34;
    bool sil = nave;
    for (int k = 0; k < 2; ++k) {
        float tc = k == 0 ? 0.335 : 0.665;
        float ax = abs(x - tc);
        sil = sil || (ax <= 0.055 && y <= 0.56) || (y >= 0.56 && y <= 0.72 && ax <= 0.055 * (1.0 - (y - 0.56) / 0.16));
    }
    float cxd = abs(x - 0.5);
    sil = sil || (y >= 0.34 && y <= 0.46 && cxd <= 0.10 * (1.0 - (y - 0.34) / 0.12));
    sil = sil || (y >= 0.44 && y <= 0.58 && cxd <= 0.007 * (1.0 - (y - 0.44) / 0.14));
    float silK = sil ? 1.0 : 0.0;
    if (sil) col = vec3(0.012, 0.014, 0.030);

    // Rose window, aspect-corrected.
    vec2 rv = vec2((x - 0.5) * asp, y - 0.315);
    float r = length(rv);
    float rose = 1.0 - nbSmooth(0.030, 0.034, r);
    float petals = 0.6 + 0.4 * sin(8.0 * nbAtan2(rv.y, rv.x) + 0.05 * tm);
    float breathe = 0.75 + 0.25 * sin(0.4 * tm);
    col = mix(col, vec3(1.0, 0.55, 0.22) * petals * breathe, rose * silK);
    col += vec3(1.0, 0.6, 0.25) * 0.35 * breathe * exp(-40.0 * r);

    // Lancets along the nave.
    float f = fract(24.0 * x) - 0.5;
    float head = 0.235 + 0.030 * (1.0 - abs(f) / 0.17);
    if (abs(f) <= 0.17 && y >= 0.145 && y <= head && nave && x >= 0.315 && x <= 0.685) {
        float warmth = 0.5 + 0.5 * hash21(vec2(floor(24.0 * x), 1.0));
        col = mix(col, vec3(1.0, 0.60, 0.24) * breathe * warmth, 0.85);
    }

    // One tall lancet in each tower.
    for (int k = 0; k < 2; ++k) {
        float tc = k == 0 ? 0.335 : 0.665;
        float ax = abs(x - tc);
        if (ax <= 0.011 && y >= 0.38 && y <= 0.475 + 0.020 * (1.0 - ax / 0.011))
            col = mix(col, vec3(1.0, 0.58, 0.24) * breathe, 0.75);
    }

    // Ground mist drifting across the feet.
    float gy = 15.0 * (y - 0.045);
    float g = fbm6(vec2(3.5 * x + 0.02 * tm, 12.0 * y)) * exp(-gy * gy);
    col = mix(col, vec3(0.13, 0.15, 0.24), 0.55 * clamp(g, 0.0, 1.0));

    return vec4(nbPost(col, u), u.alpha);
}
