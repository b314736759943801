// ============================================================================================================
// Wakelands: the fifteen realm maps on which a quest can be walked (scenes 95..109). Each is a named country
// of the realm painted as a quiet wallpaper with slow motion: most start from the layered ridges of wkTerrain,
// add their own features back to front, and end with the Wakelands quest layer (the traveller and the
// Cinderclock dragon, wkQuestLayer). Repeated elements vary by index (wzJit) instead of repeating at a pitch;
// every light passes through wzCap.
// Time: the landscape runs on time = u.time * motion (at motion 0 it stands still); the quest layer runs on
// the quest clock. Thrum Hollow also reads aGlow (its wires tremble with the sound session's pulse); no scene
// reads grain or tod.
// Progress features (Kilnworks kilns, Ledgerfall pools, Unsent City windows, Long Meantime thistles) read the
// path point of word 5 when a quest is shown and take their full poster state otherwise.
// ============================================================================================================

// ---- The Waymeet ----------------------------------------------------------------------------------------------
vec4 f_wk_waymeet(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.55, 0.60, 0.66), vec3(0.72, 0.68, 0.55), vec3(0.42, 0.46, 0.30),
                         vec3(0.30, 0.36, 0.34), 0.10, 2.2, 1.0);
    // The road knot: five faded crossing ruts.
    for (int r = 0; r < 5; ++r) {
        float fr = float(r);
        float d = abs(uv.y - 0.24 - 0.02 * fr - 0.02 * sin(uv.x * (3.0 + fr) + 2.0 * fr));
        col += vec3(0.10, 0.085, 0.06) * exp(-300.0 * d) * 0.35;
    }
    // Drifting cloud shadows.
    col *= 0.92 + 0.08 * fbm(vec2(1.5 * uv.x - 0.008 * time, 1.5 * uv.y));
    col = wkQuestLayer(uv, col);
    return vec4(nbPost(col, u), u.alpha);
}

// ---- Paper Meridian -------------------------------------------------------------------------------------------
vec4 f_wk_meridian(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.88, 0.85, 0.76), vec3(0.93, 0.90, 0.80), vec3(0.72, 0.66, 0.52),
                         vec3(0.80, 0.76, 0.64), 0.14, 1.8, 0.6);
    // Contour lines on every slope.
    float h = fbm(3.0 * uv);
    float contour = pow(max(0.5 + 0.5 * sin(60.0 * h), 0.0), 30.0);
    col -= vec3(0.20, 0.22, 0.30) * contour * 0.25 * (1.0 - uv.y);
    // The horizon is a red graph rule.
    col += vec3(0.55, 0.15, 0.12) * exp(-300.0 * abs(uv.y - 0.62)) * 0.35;
    // Drifting marginalia motes.
    for (int i = 0; i < 6; ++i) {
        float fi = float(i);
        vec2 mote = vec2(fract(0.42 * fi + 0.006 * time), 0.68 + 0.1 * sin(2.2 * fi));
        col += vec3(0.25, 0.28, 0.4) * exp(-500.0 * length(uv - mote)) * 0.4;
    }
    col = wkQuestLayer(uv, col);
    return vec4(nbPost(col, u), u.alpha);
}

// ---- Kilnworks Ascent -----------------------------------------------------------------------------------------
vec4 f_wk_kilnworks(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.16, 0.14, 0.15), vec3(0.34, 0.20, 0.14), vec3(0.22, 0.16, 0.13),
                         vec3(0.14, 0.11, 0.11), 0.16, 2.6, 0.8);
    // Six kiln mouths climbing the terraces, lit behind the traveller's progress and cold ahead.
    bool shown = wkShown();
    float px = wkPathPos(questWord(5)).x;
    for (int i = 0; i < 6; ++i) {
        float fi = float(i);
        vec2 k = vec2(0.12 + 0.15 * fi, 0.20 + 0.075 * fi);
        float lit = shown ? nbSmooth(k.x - 0.04, k.x + 0.10, px + 0.06) : 1.0;
        float d = length((uv - k) * vec2(1.0, 1.6));
        col += vec3(1.0, 0.42, 0.10) * exp(-130.0 * d) * (0.15 + 0.85 * lit) * (0.88 + 0.12 * sin(0.35 * time + fi));
    }
    // Rising sparks.
    float sp = wkSparkle(vec2(uv.x, uv.y - 0.02 * time), 90.0, time, vec2(1.0), 0.22);
    col += vec3(1.0, 0.5, 0.15) * sp * 0.9 * uv.y;
    col = wkQuestLayer(uv, col);
    return vec4(nbPost(col, u), u.alpha);
}

// ---- Saltglass Causeway ---------------------------------------------------------------------------------------
vec4 f_wk_saltglass(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 sky = mix(vec3(0.72, 0.62, 0.42), vec3(0.40, 0.52, 0.56), clamp(1.6 * uv.y, 0.0, 1.0));
    vec3 col = sky;
    // The sea under glass, a wave held mid-break.
    float seaMask = nbSmooth(0.428, 0.412, uv.y);
    if (seaMask > 0.001) {
        float waveY = 0.18 + 0.05 * sin(9.0 * uv.x);
        float inWave = exp(-22.0 * abs(uv.y - waveY));
        float caust = fbm(vec2(7.0 * uv.x, 9.0 * uv.y - 0.03 * time));
        vec3 sea = mix(vec3(0.10, 0.24, 0.22), vec3(0.30, 0.55, 0.48), 0.6 * caust + 0.5 * inWave);
        sea += vec3(0.5, 0.62, 0.55) * pow(max(1.0 - 8.0 * abs(uv.y - 0.40), 0.0), 8.0) * 0.25;  // glass sheen
        col = mix(col, sea, seaMask);
    }
    // Standing stones flanking the causeway.
    for (int i = 0; i < 5; ++i) {
        float stone = wkDiscG(uv, vec2(0.14 + 0.18 * float(i), 0.44), vec2(34.0, 9.0));
        col = mix(col, vec3(0.20, 0.22, 0.20), 0.9 * clamp(stone, 0.0, 1.0));
    }
    col = mix(mix(sky, col, 0.4), col, wkReveal(uv));
    col = wkQuestLayer(uv, col);
    return vec4(nbPost(col, u), u.alpha);
}

// ---- Orchard of Hours -----------------------------------------------------------------------------------------
vec4 f_wk_orchard(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.30, 0.20, 0.34), vec3(0.48, 0.30, 0.36), vec3(0.16, 0.16, 0.12),
                         vec3(0.22, 0.18, 0.22), 0.08, 3.0, 0.7);
    // Seven trees, each hung with two small glowing hourglass fruit.
    for (int i = 0; i < 7; ++i) {
        float fi = float(i);
        vec2 tree = vec2(0.10 + 0.13 * fi, 0.34 + 0.05 * sin(1.7 * fi));
        float canopy = wkDiscG(uv, tree, vec2(11.0, 14.0));
        col = mix(col, vec3(0.10, 0.12, 0.07), 0.85 * clamp(canopy, 0.0, 1.0));
        for (int f = 0; f < 2; ++f) {
            float ff = float(f);
            vec2 fruit = tree + vec2(0.03 * sin(3.1 * fi + 2.4 * ff), -0.02 - 0.02 * ff);
            col += vec3(1.0, 0.78, 0.30) * exp(-400.0 * length(uv - fruit)) * (0.6 + 0.4 * sin(1.2 * time + fi + ff));
        }
    }
    col = wkQuestLayer(uv, col);
    return vec4(nbPost(col, u), u.alpha);
}

// ---- Thrum Hollow ---------------------------------------------------------------------------------------------
vec4 f_wk_thrum(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    // Two value-noise profiles serve every outline.
    float nA = vnoise(vec2(3.1 * uv.x, 1.7));
    float nB = vnoise(vec2(8.6 * uv.x, 5.3));
    vec3 skyB = vec3(0.37, 0.28, 0.44);
    vec3 col = wkTerrain(uv, time, vec3(0.15, 0.13, 0.29), skyB, vec3(0.16, 0.13, 0.26), vec3(0.31, 0.26, 0.41),
                         0.24, 3.0, 0.9);

    // The flanks, two steep unequal walls with a notch of sky at the head of the valley.
    float axL = clamp(2.10 * (0.495 - uv.x), 0.0, 1.0);
    float axR = clamp(1.92 * (uv.x - 0.495), 0.0, 1.0);
    float side = nbSmooth(0.465, 0.525, uv.x);
    float ax = mix(axL, axR, side);
    float gy = mix(0.398 + 0.560 * axL * axL * axL, 0.386 + 0.430 * axR * axR * (0.45 + 0.55 * axR), side) +
               ((nA - 0.5) * 0.150 + (nB - 0.5) * 0.060) * (0.22 + 1.15 * ax);
    vec3 wc = mix(vec3(0.055, 0.048, 0.098), vec3(0.165, 0.138, 0.235), nbSmooth(0.02, 0.70, uv.y));
    wc *= 0.80 + 0.36 * vnoise(vec2(6.0 * uv.x, 8.0 * uv.y));  // scree
    wc *= 0.72 + 0.42 * nbSmooth(0.22, 0.0, gy - uv.y);         // light falling off below the crest
    col = mix(col, wc, 0.96 * nbSmooth(gy + 0.005, gy - 0.005, uv.y));
    // Crest rim light, broken along its length.
    float cr = (uv.y - gy) / 0.009;
    col += vec3(0.38, 0.31, 0.30) * exp(-cr * cr) * (0.25 + 0.75 * nB) * 0.20;

    // Six wires, near to far: the pitch converges and the spans shorten with distance.
    for (int i = 0; i < 6; ++i) {
        float fi = float(i);
        float t = fi / 5.0;
        float sy = 0.212 + 0.184 * sqrt(t) * (0.88 + 0.12 * t) + 0.009 * wzJit(fi, 5.3);
        float hw = mix(0.440, 0.155, t) * (1.0 + 0.26 * wzJit(fi, 2.2));
        float cx = 0.495 + 0.115 * wzJit(fi, 9.1);
        float tilt = 0.055 * wzJit(fi, 6.4);
        vec3 sc = mix(vec3(0.88, 0.74, 0.38), skyB, 0.62 * t);
        float s = clamp((uv.x - (cx - hw)) / (2.0 * hw), 0.0, 1.0);
        float span = nbSmooth(0.0, 0.010, s) * nbSmooth(1.0, 0.990, s);
        if (span > 0.0) {
            float env = sin(3.14159265 * s);  // pinned at the posts
            float sag = env * mix(0.030, 0.006, t) - (s - 0.5) * tilt;
            float vib = 0.0016 * sin(12.0 * s + time * (0.30 + 0.06 * fi)) * env * (1.0 + 2.0 * u.aGlow);
            float d = abs(uv.y - sy + sag - vib);
            float halo = 1.0 / (1.0 + 70000.0 * d * d);
            col += sc * wzCap((0.30 * exp(-d * (1500.0 + 900.0 * t)) + 0.06 * halo) * span * mix(1.0, 0.30, t), 0.26);
        }
        // Pylons on the four near wires only, fading out with distance.
        if (i < 4) {
            float pvis = nbSmooth(0.72, 0.30, t);
            float ph = mix(0.085, 0.032, t);
            for (int end = 0; end < 2; ++end) {
                float sgn = end == 0 ? -1.0 : 1.0;
                float x = cx + sgn * hw;
                float pay = sy + sgn * 0.5 * tilt;
                float dyv = pay - uv.y;
                float pw = mix(0.0026, 0.0011, t) * (1.0 + 0.9 * clamp(dyv / ph, 0.0, 1.0));
                float post = nbSmooth(pw, 0.45 * pw, abs(uv.x - x)) * nbSmooth(-0.004, 0.005, dyv) *
                             nbSmooth(ph, ph - 0.022, dyv);
                col = mix(col, mix(vec3(0.150, 0.128, 0.180), skyB, 0.55 * t), 0.80 * post * pvis);
                col += sc * wzCap(0.16 * wkDiscG(uv, vec2(x, pay), vec2(150.0)), 0.16);  // anchor glint
            }
        }
    }

    // Mist pooled along the valley floor.
    float floorY = 0.150 + 0.070 * (nA - 0.5);
    float fr = (uv.y - floorY) / 0.075;
    float pool = exp(-fr * fr) * (0.45 + 0.55 * vnoise(vec2(2.0 * uv.x - 0.008 * time, 4.0 * uv.y)));
    col = mix(col, vec3(0.40, 0.33, 0.47), 0.42 * clamp(pool, 0.0, 1.0));
    // The near lip of the hollow, closest and darkest.
    float fgY = 0.070 + ((nB - 0.5) * 0.60 + (nA - 0.5) * 0.40) * 0.090;
    col = mix(col, vec3(0.030, 0.026, 0.058), 0.92 * nbSmooth(fgY + 0.012, fgY - 0.012, uv.y));
    col = wkQuestLayer(uv, col);
    return vec4(nbPost(col, u), u.alpha);
}

// ---- The Standing Rain ----------------------------------------------------------------------------------------
vec4 f_wk_shared0(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.55, 0.58, 0.62), vec3(0.42, 0.48, 0.44), vec3(0.30, 0.38, 0.30),
                         vec3(0.40, 0.44, 0.42), 0.10, 2.4, 1.0);
    // Hung droplets, sparse and elongated, brighter low where the light pools.
    float rain = wkSparkle(uv + vec2(0.0, 0.010 * time), 64.0, time, vec2(1.0, 0.40), 0.10);
    col += vec3(0.75, 0.82, 0.88) * rain * (0.20 + 0.30 * (1.0 - uv.y));
    col = wkQuestLayer(uv, col);
    return vec4(nbPost(col, u), u.alpha);
}

// ---- Ledgerfall Terraces --------------------------------------------------------------------------------------
vec4 f_wk_shared1(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 skyT = vec3(0.20, 0.26, 0.30);
    vec3 skyB = vec3(0.34, 0.36, 0.26);
    vec3 col = wkTerrain(uv, time, skyT, skyB, vec3(0.20, 0.26, 0.20), vec3(0.13, 0.17, 0.15), 0.14, 1.6, 1.0);
    // Pool bands, few and wide, only on the lower ground.
    float band = pow(max(0.5 + 0.5 * sin(22.0 * uv.y), 0.0), 6.0) * nbSmooth(0.58, 0.40, uv.y);
    // The clearing frontier, soft and wobbled, behind the traveller's progress.
    float clear = 1.0;
    if (wkShown()) {
        float px = wkPathPos(questWord(5)).x;
        float xe = uv.x + 0.09 * (0.6 * sin(9.0 * uv.y) + 0.4 * sin(23.0 * uv.y + 1.7));
        clear = nbSmooth(px + 0.10, px - 0.10, xe);
    }
    // Filled pools mirror the sky.
    vec3 refl = mix(skyB, skyT, pow(clamp(1.3 * (1.0 - uv.y), 0.0, 1.0), 1.2));
    col = mix(col, mix(col, refl, 0.55), band * clear * 0.75);
    col += mix(vec3(0.045, 0.070, 0.070), vec3(0.16, 0.34, 0.30), clear) * band * 0.32;
    col = wkQuestLayer(uv, col);
    return vec4(nbPost(col, u), u.alpha);
}

// ---- The Unsent City ------------------------------------------------------------------------------------------
vec4 f_wk_shared2(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.30, 0.24, 0.28), vec3(0.56, 0.44, 0.36), vec3(0.36, 0.28, 0.24),
                         vec3(0.28, 0.22, 0.24), 0.14, 2.8, 1.0);
    // The lit frontier: windows behind the traveller's progress.
    float litw = 1.0;
    if (wkShown()) {
        float px = wkPathPos(questWord(5)).x + 0.05;
        float xe = uv.x + 0.035 * (0.6 * sin(11.0 * uv.y + 0.9) + 0.4 * sin(27.0 * uv.y));
        litw = nbSmooth(px + 0.05, px - 0.05, xe);
    }
    // Blocks, one per column of 1/17 of the width, near or far massing.
    float bcol = floor(17.0 * uv.x);
    float bh = 0.235 + 0.150 * hash21(vec2(bcol, 3.0));
    float depth = 0.55 + 0.45 * hash21(vec2(bcol, 9.0));
    float inB = nbSmooth(bh + 0.004, bh - 0.004, uv.y) * nbSmooth(0.055, 0.085, uv.y);
    col = mix(col, mix(vec3(0.30, 0.25, 0.27), vec3(0.17, 0.145, 0.165), depth), 0.85 * inB);
    float cop = (uv.y - bh) / 0.0035;
    col += vec3(0.55, 0.50, 0.45) * exp(-cop * cop) * inB * 0.25;  // pale coping along each roof
    // Small windows on a fine grid, only on the buildings.
    if (inB > 0.0) {
        vec2 g = uv * vec2(190.0, 130.0);
        vec2 cell = floor(g);
        vec2 f = fract(g);
        float on = hash21(cell + 0.37 * bcol) <= 0.34 ? 1.0 : 0.0;
        float pane = nbSmooth(0.34, 0.20, abs(f.x - 0.5)) * nbSmooth(0.38, 0.24, abs(f.y - 0.5));
        col += vec3(1.0, 0.75, 0.35) * wzCap(on * pane * inB * litw * (0.55 + 0.45 * depth) * 0.60, 0.42);
    }
    col = wkQuestLayer(uv, col);
    return vec4(nbPost(col, u), u.alpha);
}

// ---- Mosslight Undercroft -------------------------------------------------------------------------------------
vec4 f_wk_shared3(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    const float horizon = 0.455;  // where floor meets back wall, the eye line
    const float vpx = 0.520;      // vanishing point
    float reveal = wkReveal(uv);

    // Back wall, no sky; the vault goes dark; the doorway's spill.
    vec3 col = vec3(0.046, 0.058, 0.056) *
               (0.72 + 0.55 * (0.65 * vnoise(vec2(16.0 * uv.x, 20.0 * uv.y)) + 0.35 * vnoise(vec2(41.0 * uv.x, 47.0 * uv.y))));
    col = mix(col, 0.34 * col, nbSmooth(0.42, 0.80, uv.y));
    col += vec3(0.16, 0.25, 0.12) * wkDiscG(uv, vec2(vpx, horizon + 0.035), vec2(2.3, 3.6)) * 0.80;

    // Floor of damp flags converging on the far door.
    float onFloor = nbSmooth(horizon + 0.008, horizon - 0.012, uv.y);
    if (onFloor > 0.001) {
        float z = 1.0 / (max(horizon - uv.y, 0.0) + 0.045);  // ground-plane depth, small is near
        float jz = floor(2.2 * z);
        float o = hash21(vec2(jz, 3.1));
        float course = nbSmooth(0.83, 0.96, fract(2.2 * z));
        float run = nbSmooth(0.83, 0.96, fract(3.0 * z * (uv.x - vpx) + o));
        float joint = clamp(course + run, 0.0, 1.0) * nbSmooth(12.0, 3.0, z);  // joints dissolve with distance
        vec2 stoneID = vec2(floor(3.0 * z * (uv.x - vpx) + o), jz);
        vec3 flag = mix(vec3(0.042, 0.052, 0.052), vec3(0.130, 0.146, 0.116),
                        nbSmooth(horizon - 0.34, horizon - 0.02, uv.y));
        flag *= 0.84 + 0.26 * hash21(stoneID + 1.7);
        flag *= 0.90 + 0.20 * vnoise(40.0 * uv);
        flag = mix(flag, 0.50 * flag, 0.70 * joint);
        flag += vec3(0.09, 0.18, 0.07) * joint * 0.30 * nbSmooth(0.44, 0.80, hash21(stoneID + 5.3));  // moss
        float wr = (uv.x - vpx) / 0.085;
        flag += vec3(0.12, 0.21, 0.11) * exp(-wr * wr) * nbSmooth(horizon - 0.24, horizon, uv.y) * 0.60;
        col = mix(col, flag, onFloor);
    }

    // The far doorway, a round-headed opening.
    vec2 g = uv - vec2(vpx, horizon);
    vec2 dg = vec2(g.x / 0.042, (g.y - 0.026) / 0.038);
    float gs = dg.y > 0.0 ? length(dg) : abs(dg.x);
    float door = nbSmooth(1.04, 0.60, gs) * nbSmooth(-0.004, 0.008, g.y);
    col += vec3(0.44, 0.62, 0.34) * wzCap(0.70 * door + 0.20 * exp(-1.9 * gs), 0.44);

    // Five bays of rib arches receding to the door, drawn far to near.
    for (int i = 0; i < 5; ++i) {
        float fi = float(i);
        float t = (fi + 1.0) / 6.0;
        float k = clamp(pow(t, 1.9) * (1.0 + 0.14 * wzJit(fi, 2.9)), 0.0, 1.0);
        float hw = mix(0.058, 0.420, k);
        float rs = mix(0.040, 0.395, k);
        float sp = mix(0.440, 0.155, k);
        float bs = mix(0.452, -0.020, k);
        float th = mix(0.34, 0.115, k);
        vec2 a = vec2((uv.x - vpx) / hw, (uv.y - sp) / rs);
        float s = a.y > 0.0 ? length(a) : abs(a.x);
        float e = max(1.2 / (u.res.y * rs), 0.004);
        float rib = nbSmooth(1.0 - e, 1.0 + e, s) * nbSmooth(1.0 + th + e, 1.0 + th - e, s) *
                    nbSmooth(bs - 0.008, bs + 0.010, uv.y);
        if (rib < 0.002) continue;
        float haze = (1.0 - k) * (1.0 - k);  // far ribs wash to grey-green, near ones go black
        vec3 stone = mix(vec3(0.032, 0.040, 0.034), vec3(0.26, 0.31, 0.23), haze);
        stone *= 0.84 + 0.32 * vnoise(vec2(32.0 * uv.x, 32.0 * uv.y + 7.0 * fi));
        float mossy = nbSmooth(0.44, 0.78, vnoise(vec2(26.0 * uv.x + 5.0 * fi, 30.0 * uv.y))) * nbSmooth(0.0, 0.55, a.y);
        stone = mix(stone, vec3(0.19, 0.34, 0.13), mossy * (0.28 + 0.35 * haze));
        col = mix(col, stone, 0.95 * rib);
        float lip = nbSmooth(1.0 + 0.30 * th, 1.0, s) * nbSmooth(1.0 - 2.0 * e, 1.0 + e, s);
        col += vec3(0.26, 0.36, 0.19) * rib * lip * (0.10 + 0.30 * haze) * nbSmooth(-0.25, 0.9, a.y);
    }

    // Mosslight: three beams through the crown, going green on the way down, with their pools.
    for (int i = 0; i < 3; ++i) {
        float fi = float(i);
        float sx = 0.20 + 0.30 * fi + 0.10 * wzJit(fi, 11.3);
        float br = 0.84 + 0.16 * sin(0.026 * time + 2.1 * fi);
        float wob = 0.004 * sin(0.017 * time + fi);
        float bx = (uv.x - sx - wob) / (0.012 + 0.036 * max(0.80 - uv.y, 0.0));
        float beam = exp(-bx * bx);
        col += vec3(0.26, 0.42, 0.20) * wzCap(beam * nbSmooth(0.24, 0.78, uv.y) * 0.40 * br, 0.26);
        col += vec3(0.20, 0.36, 0.15) * wzCap(wkDiscG(uv, vec2(sx + wob, 0.30), vec2(9.0, 26.0)) * 0.30 * br, 0.20);
    }

    // The bay we stand in: dark stone framing the picture, a segmental arch.
    vec2 n = vec2((uv.x - vpx) / 0.400, (uv.y - 0.420) / 0.300);
    float ns = n.y > 0.0 ? length(n) : abs(n.x);
    float ne = max(1.2 / (u.res.y * 0.300), 0.003);
    float outside = nbSmooth(1.0 - ne, 1.0 + ne, ns);
    if (outside > 0.001) {
        vec3 near = vec3(0.024, 0.030, 0.026) * (0.70 + 0.60 * vnoise(20.0 * uv));
        // A thin beard of moss on the arch's inner edge.
        near += vec3(0.09, 0.17, 0.06) * nbSmooth(1.000, 1.008, ns) * nbSmooth(1.052, 1.014, ns) *
                nbSmooth(0.46, 0.82, vnoise(vec2(85.0 * uv.x, 95.0 * uv.y)));
        col = mix(col, near, outside);
    }
    // The near bay's soffit.
    float soffit = (1.0 - outside) * nbSmooth(0.39, 0.52, uv.y);
    float sr = (uv.x - vpx) / 0.30;
    col *= 1.0 - soffit * (0.42 - 0.38 * exp(-sr * sr));
    col *= 1.0 - soffit * 0.26 * nbSmooth(0.45, 0.85, vnoise(vec2(55.0 * uv.x, 70.0 * uv.y)));

    // Spore motes, small and sparse.
    float mote = wkSparkle(uv + vec2(0.006 * time, -0.009 * time), 78.0, time, vec2(1.0), 0.055);
    col += vec3(0.45, 0.80, 0.36) * wzCap(0.55 * mote, 0.30) * (1.0 - 0.85 * outside);

    col = mix(mix(col, vec3(0.10, 0.15, 0.11), 0.35), col, reveal);
    col = wkQuestLayer(uv, col);
    return vec4(nbPost(col, u), u.alpha);
}

// ---- Cartographer's Spine -------------------------------------------------------------------------------------
vec4 f_wk_shared4(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.60, 0.64, 0.72), vec3(0.82, 0.78, 0.68), vec3(0.66, 0.60, 0.48),
                         vec3(0.52, 0.52, 0.56), 0.20, 1.4, 1.0);
    // Page-edge striations.
    float pg = 0.5 + 0.5 * sin(160.0 * uv.y);
    col = mix(col, col * vec3(0.92, 0.90, 0.86), pg * pg * (1.0 - uv.y) * 0.5);
    // Gilt edge glints.
    float glint = wkSparkle(vec2(uv.x + 0.02 * time, 2.6 * uv.y), 34.0, time, vec2(1.0, 0.6), 0.30);
    col += vec3(0.9, 0.75, 0.35) * glint * 0.5;
    col = wkQuestLayer(uv, col);
    return vec4(nbPost(col, u), u.alpha);
}

// ---- Vesper Shoals --------------------------------------------------------------------------------------------
vec4 f_wk_shared5(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.05, 0.12, 0.16), vec3(0.08, 0.18, 0.22), vec3(0.06, 0.14, 0.16),
                         vec3(0.05, 0.10, 0.13), 0.04, 2.0, 1.0);
    // Bioluminescent pools pulsing along the night flats.
    for (int i = 0; i < 8; ++i) {
        float fi = float(i);
        vec2 pool = vec2(0.08 + 0.115 * fi, 0.24 + 0.05 * sin(2.6 * fi));
        float d = length((uv - pool) * vec2(1.0, 2.2));
        col += vec3(0.15, 0.85, 0.80) * exp(-150.0 * d) * (0.5 + 0.5 * sin(0.8 * time + 1.9 * fi)) * 0.5;
    }
    // The moon track on the wet sand.
    if (uv.y <= 0.35) col += vec3(0.75, 0.80, 0.85) * exp(-30.0 * abs(uv.x - 0.62)) * (0.35 - 0.3 * uv.y);
    col = wkQuestLayer(uv, col);
    return vec4(nbPost(col, u), u.alpha);
}

// ---- Gloamway Bridges -----------------------------------------------------------------------------------------
vec2 wkGloamIsland(int i) {
    float fi = float(i);
    return vec2(0.10 + 0.16 * fi, 0.40 + 0.08 * sin(2.1 * fi));
}

vec4 f_wk_shared6(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.36, 0.24, 0.32), vec3(0.62, 0.36, 0.34), vec3(0.30, 0.24, 0.34),
                         vec3(0.24, 0.20, 0.30), 0.24, 1.2, 1.0);
    // Floating hill-islands, each followed by the sagging thread to the next one.
    for (int i = 0; i < 6; ++i) {
        vec2 isl = wkGloamIsland(i);
        float island = wkDiscG(uv, isl, vec2(9.0, 22.0));
        col = mix(col, vec3(0.20, 0.17, 0.24), 0.9 * clamp(island, 0.0, 1.0));
        if (i < 5) {
            vec2 next = wkGloamIsland(i + 1);
            float tB = (uv.x - isl.x) / (next.x - isl.x);
            if (tB >= 0.0 && tB <= 1.0) {
                float sag = 0.03 * sin(3.14159265 * tB);
                float dB = abs(uv.y - mix(isl.y, next.y, tB) + sag);
                col += vec3(0.55, 0.42, 0.35) * exp(-500.0 * dB) * 0.6;
            }
        }
    }
    col = wkQuestLayer(uv, col);
    return vec4(nbPost(col, u), u.alpha);
}

// ---- The Almanac Gate -----------------------------------------------------------------------------------------
vec4 f_wk_almanac(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    // Two value-noise profiles serve the outlines.
    float nH = vnoise(vec2(3.2 * uv.x, 4.1));
    float nR = vnoise(vec2(7.0 * uv.x, 3.0));
    const vec3 stone = vec3(0.062, 0.060, 0.098);  // near-black mass
    const vec3 lit = vec3(0.62, 0.66, 0.86);       // moonlight
    const float cx = 0.735;
    float qx = abs(uv.x - cx);
    vec3 col = wkTerrain(uv, time, vec3(0.042, 0.052, 0.130), vec3(0.150, 0.145, 0.250), vec3(0.085, 0.085, 0.150),
                         vec3(0.120, 0.118, 0.200), 0.18, 1.6, 0.5);

    // The summit the building stands on.
    float hx = (uv.x - 0.700) / 0.315;
    float hill = 0.150 + 0.205 * exp(-hx * hx) + ((nH - 0.5) * 0.70 + (nR - 0.5) * 0.30) * 0.062;
    float hm = nbSmooth(hill + 0.005, hill - 0.005, uv.y);
    // Stars, gated to the sky.
    float star = wkSparkle(uv, 40.0, time, vec2(1.0), 0.28);
    col += vec3(0.9, 0.92, 1.0) * star * uv.y * (1.0 - hm) * nbSmooth(0.46, 0.76, uv.y);
    // A low western moon that lights the dome's crown.
    vec2 m = (uv - vec2(0.225, 0.735)) * vec2(u.res.x / max(u.res.y, 1.0), 1.0);
    col += vec3(0.78, 0.83, 1.0) * wzCap(0.85 * exp(-2100.0 * dot(m, m)) + 0.09 * exp(-5.5 * length(m)), 0.52);
    // Summit fill and crest light.
    col = mix(col, mix(vec3(0.052, 0.052, 0.088), vec3(0.105, 0.102, 0.158), nbSmooth(0.04, 0.40, uv.y)), 0.95 * hm);
    float hr = (uv.y - hill) / 0.008;
    col += vec3(0.30, 0.31, 0.42) * exp(-hr * hr) * (0.30 + 0.70 * nR) * 0.26;

    // Two-step terrace.
    float terr = nbSmooth(0.148, 0.140, qx) * nbSmooth(0.318, 0.324, uv.y) * nbSmooth(0.346, 0.340, uv.y) +
                 nbSmooth(0.124, 0.116, qx) * nbSmooth(0.340, 0.346, uv.y) * nbSmooth(0.364, 0.358, uv.y);
    col = mix(col, 1.15 * stone, 0.95 * clamp(terr, 0.0, 1.0));
    // Drum with a slight batter, moonlight wrapping it from the west.
    float dt = clamp((uv.y - 0.358) / 0.118, 0.0, 1.0);
    float dw = mix(0.104, 0.094, dt);
    float drum = nbSmooth(dw, dw - 0.004, qx) * nbSmooth(0.354, 0.360, uv.y) * nbSmooth(0.482, 0.474, uv.y);
    float wrap = nbSmooth(0.10, -0.09, uv.x - cx);
    col = mix(col, mix(stone, lit, 0.16 * wrap), 0.96 * drum);
    // Cornice.
    float cr = (uv.y - 0.480) / 0.006;
    col = mix(col, mix(stone, lit, 0.22), 0.9 * clamp(nbSmooth(0.112, 0.104, qx) * exp(-cr * cr), 0.0, 1.0));
    // Dome, a solid mass with a moonlit crown.
    vec2 d = (uv - vec2(cx, 0.486)) / vec2(0.102, 0.092);
    float dl = length(d);
    float domeM = nbSmooth(1.0, 0.972, dl) * nbSmooth(-0.02, 0.04, d.y);
    col = mix(col, stone, 0.97 * domeM);
    float kr = (dl - 0.985) / 0.032;
    float crown = exp(-kr * kr) * domeM * nbSmooth(-0.55, 0.45, -0.8 * d.x + d.y);
    col += lit * wzCap(0.55 * crown, 0.34);
    // Finial.
    col = mix(col, mix(stone, lit, 0.30),
              0.85 * nbSmooth(0.0034, 0.0014, qx) * nbSmooth(0.574, 0.580, uv.y) * nbSmooth(0.618, 0.606, uv.y));

    // The trophy door: jambs, lintel, the leaf and the warmth leaking round it.
    const float doorW = 0.030;
    float jr = (qx - doorW - 0.012) / 0.009;
    float jamb = exp(-jr * jr) * nbSmooth(0.356, 0.364, uv.y) * nbSmooth(0.474, 0.462, uv.y);
    col = mix(col, mix(stone, lit, 0.18), 0.75 * clamp(jamb, 0.0, 1.0));
    float lr = (uv.y - 0.468) / 0.005;
    float lintel = nbSmooth(doorW + 0.020, doorW + 0.012, qx) * exp(-lr * lr);
    col = mix(col, mix(stone, lit, 0.24), 0.85 * clamp(lintel, 0.0, 1.0));
    float doorM = nbSmooth(doorW, doorW - 0.003, qx) * nbSmooth(0.360, 0.366, uv.y) * nbSmooth(0.462, 0.452, uv.y);
    col = mix(col, vec3(0.070, 0.056, 0.062), 0.95 * doorM);
    float er = (qx - doorW) / 0.0035;
    col += vec3(0.85, 0.62, 0.28) *
           wzCap(exp(-er * er) * nbSmooth(0.362, 0.372, uv.y) * nbSmooth(0.462, 0.450, uv.y) * 0.11, 0.10);

    // Trophy lines engraved in the leaf, one per finished quest (word 12), at most 10.
    float gate = nbSmooth(doorW - 0.005, doorW - 0.013, qx);
    float lines = clamp(floor(questWord(12)), 0.0, 10.0);
    if (gate > 0.0) {
        for (int i = 0; i < 10; ++i) {
            float fi = float(i);
            if (fi >= lines) break;
            float ly = 0.4455 - 0.0088 * fi + 0.0012 * wzJit(fi, 4.9);
            float lw = 0.018 + 0.007 * wzJit(fi, 8.3);
            col += vec3(0.92, 0.74, 0.36) *
                   wzCap(exp(-1600.0 * abs(uv.y - ly)) * 0.26 * nbSmooth(lw, lw - 0.006, qx) * gate, 0.22);
        }
    }
    // A lamp over the lintel, the one warm point in a cold frame.
    col += vec3(1.0, 0.72, 0.34) * wzCap(0.55 * wkDiscG(uv, vec2(cx, 0.4755), vec2(120.0, 135.0)), 0.30);
    // The near lip of the summit.
    float fgY = 0.098 + ((nR - 0.5) * 0.65 + (nH - 0.5) * 0.35) * 0.085;
    col = mix(col, vec3(0.022, 0.022, 0.045), 0.92 * nbSmooth(fgY + 0.010, fgY - 0.010, uv.y));
    col = wkQuestLayer(uv, col);
    return vec4(nbPost(col, u), u.alpha);
}

// ---- The Long Meantime ----------------------------------------------------------------------------------------
vec4 f_wk_meantime(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.38, 0.38, 0.42), vec3(0.46, 0.42, 0.46), vec3(0.30, 0.28, 0.32),
                         vec3(0.36, 0.34, 0.38), 0.09, 2.2, 0.4);
    // Nine clock-thistles; progress winds them.
    bool shown = wkShown();
    float px = wkPathPos(questWord(5)).x;
    for (int i = 0; i < 9; ++i) {
        float fi = float(i);
        vec2 th = vec2(0.08 + 0.105 * fi, 0.24 + 0.04 * sin(3.3 * fi));
        if (uv.y >= th.y - 0.08 && uv.y <= th.y) {
            float stem = exp(-500.0 * abs(uv.x - th.x));
            col = mix(col, vec3(0.28, 0.26, 0.30), 0.7 * clamp(stem, 0.0, 1.0));
        }
        float head = exp(-380.0 * length(uv - th));
        bool wound = shown && th.x <= px;
        col += (wound ? vec3(0.80, 0.62, 0.25) : vec3(0.45, 0.44, 0.48)) * head * 0.8;
        if (wound) {
            float tick = pow(max(0.5 + 0.5 * sin(0.5 * time + 2.0 * fi), 0.0), 6.0);
            col += vec3(1.0, 0.85, 0.4) * wzCap(0.25 * head * tick, 0.30);
        }
    }
    // One hot red thread in the sky, Cinderclock's second hand, a faint vapour trail.
    col += vec3(0.55, 0.26, 0.22) * exp(-60.0 * abs(uv.y - 0.78 - 0.01 * sin(5.0 * uv.x + 0.1 * time))) * 0.10 *
           nbSmooth(0.0, 0.15, uv.x) * nbSmooth(1.0, 0.85, uv.x);
    col = wkQuestLayer(uv, col);
    return vec4(nbPost(col, u), u.alpha);
}
