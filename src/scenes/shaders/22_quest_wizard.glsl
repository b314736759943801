// ============================================================================================================
// Wizard Realm: the campaign's road to the temple (scenes 110..121: a night sea crossing to the temple steps),
// the Stormcourt Castle (122), Tolliver's Mines (123) and Palisade Valley (124), the country a finished
// campaign rests in.
// Every scene paints its landscape on time = u.time * motion and ends with the Wizard Realm quest layer
// (wzQuestLayer: the traveller, and the antagonist picked by word 68), which runs on the quest clock (word 2)
// by itself. Campaign words read here: 5 (the mines' machine row, while a quest is shown), 73..76 (the
// valley's camera, rain-cloud clock and harvest) and 77 (manna share: the braziers of the Temple Approach and
// the threshold brazier of the Temple Steps). Saltmeet Crossing, Terrace Fields, the Temple Steps, the castle
// and the mines paint their own landscape and show no reveal haze; the others start from wkTerrain.
// Motion stays slow, and every repeated element varies by index through wzJit. No scene reads grain or tod.
// Notation: "paint C by k" is col = mix(col, C, k); "add C x k" is col += C * k; layers in the order listed.
// ============================================================================================================

// exp(-(x / w)^2): a soft band of half-width w.
float wzBell(float x, float w) {
    float r = x / w;
    return exp(-r * r);
}

// The common ending: the quest layer over the landscape, then the user grade.
vec4 wzFinish(vec2 uv, vec3 col) {
    col = wzQuestLayer(uv, col);
    return vec4(nbPost(col, u), u.alpha);
}

// ============================================================================================================
// Saltmeet Crossing
// ============================================================================================================
vec4 f_wz_stage0(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = mix(vec3(0.26, 0.30, 0.44), vec3(0.06, 0.07, 0.17), clamp(1.25 * uv.y, 0.0, 1.0));
    // The moon, low over the water.
    vec2 m = uv - vec2(0.26, 0.74);
    float mm = dot(m, m);
    col += vec3(0.85, 0.88, 0.95) * exp(-900.0 * mm) * 0.8 + vec3(0.5, 0.55, 0.7) * exp(-120.0 * mm) * 0.15;
    // The sea, its moon path and the bioluminescent wake along the ferry line.
    if (uv.y < 0.42) {
        float swell = 0.01 * sin(8.0 * uv.x + 0.25 * time);
        vec3 sea = mix(vec3(0.05, 0.09, 0.15), vec3(0.12, 0.19, 0.26), fbm(vec2(5.0 * uv.x, 9.0 * uv.y - 0.05 * time)));
        sea += vec3(0.55, 0.60, 0.72) * wzBell(uv.x - 0.26, 0.07) * (0.10 + 0.06 * sin(90.0 * uv.y + 1.2 * time)) *
               (0.42 - uv.y) * 3.0;
        float wake = wzBell(uv.y - 0.30 - swell, 0.015);
        sea += vec3(0.15, 0.65, 0.60) * wake * (0.10 + 0.08 * fbm(vec2(30.0 * uv.x - 0.5 * time, 3.0)));
        col = sea;
    }
    return wzFinish(uv, col);
}

// ============================================================================================================
// The Fogwood
// ============================================================================================================
vec4 f_wz_stage1(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.55, 0.58, 0.55), vec3(0.42, 0.47, 0.43), vec3(0.16, 0.20, 0.17),
                         vec3(0.30, 0.34, 0.31), 0.10, 2.0, 0.5);
    // Nine tapered, root-flared trunks dissolving into the fog with depth, in index order.
    for (int k = 0; k < 9; ++k) {
        float i = float(k);
        float x = fract(0.313 * i + 0.06);
        float depth = fract(0.71 * i);
        float top = 0.55 + 0.2 * depth;
        float ty = clamp(uv.y / top, 0.0, 1.0);
        float sway = (1.0 - depth) * 0.0018 * sin(0.5 * time + 2.0 * i) * ty;
        float width = (0.006 + 0.010 * depth) * mix(1.25, 0.55, ty) * (1.0 + 2.2 * exp(-26.0 * uv.y));
        float trunk = nbSmooth(width, 0.55 * width, abs(uv.x - x - sway)) * nbSmooth(top, top - 0.06, uv.y) *
                      nbSmooth(-0.02, 0.03, uv.y);
        vec2 cq = (uv - vec2(x, top - 0.02)) * vec2(5.0 + 3.0 * depth, 11.0);
        float canopy = exp(-dot(cq, cq)) * (1.0 - 0.4 * depth);
        float root = wzBell(uv.y - 0.02, 0.03) * nbSmooth(2.6 * width, 0.8 * width, abs(uv.x - x));
        vec3 tc = mix(vec3(0.10, 0.13, 0.11), vec3(0.38, 0.42, 0.39), depth);
        float presence = (0.85 - 0.45 * depth) * mix(1.0, 0.35, depth);
        col = mix(col, tc, clamp(trunk + 0.55 * canopy + 0.5 * root, 0.0, 1.0) * presence);
    }
    // Fog bands drifting between them.
    float fog = fbm(vec2(2.4 * uv.x + 0.02 * time, 5.0 * uv.y)) * exp(-1.8 * uv.y);
    col = mix(col, vec3(0.60, 0.63, 0.60), 0.35 * fog);
    return wzFinish(uv, col);
}

// ============================================================================================================
// Granite Stair
// ============================================================================================================
vec4 f_wz_stage2(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.62, 0.70, 0.80), vec3(0.40, 0.48, 0.60), vec3(0.20, 0.23, 0.28),
                         vec3(0.38, 0.44, 0.54), 0.24, 3.2, 0.4);
    // Snow dusting the upper slopes.
    col = mix(col, vec3(0.80, 0.84, 0.90), 0.30 * nbSmooth(0.45, 0.75, uv.y + 0.1 * fbm(6.0 * uv)));
    // Wind streaks.
    float streak = fbm(vec2(3.0 * uv.x - 0.06 * time, 12.0 * uv.y));
    col += vec3(0.9) * streak * streak * streak * 0.08;
    return wzFinish(uv, col);
}

// ============================================================================================================
// Longgrass Plains
// ============================================================================================================
vec4 f_wz_stage3(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.72, 0.78, 0.82), vec3(0.85, 0.80, 0.62), vec3(0.34, 0.40, 0.22),
                         vec3(0.52, 0.55, 0.38), 0.08, 1.6, 0.9);
    // Wind combing the grass.
    float wind = fbm(vec2(4.0 * uv.x - 0.10 * time, 8.0 * uv.y));
    col += vec3(0.20, 0.22, 0.10) * wind * (1.0 - nbSmooth(0.0, 0.5, uv.y)) * 0.35;
    // Five tapered menhirs marching with the path.
    for (int k = 0; k < 5; ++k) {
        float i = float(k);
        vec2 q = uv - vec2(0.145 + 0.178 * i, 0.315 + 0.055 * sin(2.1 * i));
        float h = 0.058 + 0.026 * wzJit(i, 3.7);
        if (q.y < 0.0 || q.y > h) continue;
        float taper = clamp(1.0 - q.y / h, 0.0, 1.0);
        float width = (0.009 + 0.001 * i) * (0.35 + 0.65 * taper);
        float lean = 0.10 * q.y * sin(5.1 * i);
        float stone = nbSmooth(width, 0.6 * width, abs(q.x - lean));
        col = mix(col, vec3(0.24, 0.25, 0.27) * (0.85 + 0.15 * taper), 0.9 * stone);
    }
    return wzFinish(uv, col);
}

// ============================================================================================================
// The Cinder Desert
// ============================================================================================================
vec4 f_wz_stage4(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    // Heat shimmer on the low ground: the terrain (and its haze) is evaluated at the shimmered point.
    vec2 suv = vec2(uv.x + 0.0018 * sin(60.0 * uv.y + 1.5 * time) * nbSmooth(0.5, 0.2, uv.y), uv.y);
    vec3 col = wkTerrain(suv, time, vec3(0.86, 0.72, 0.60), vec3(0.92, 0.70, 0.55), vec3(0.55, 0.38, 0.33),
                         vec3(0.72, 0.52, 0.44), 0.07, 1.2, 0.3);
    // Sun high and white.
    vec2 s = uv - vec2(0.30, 0.86);
    col += vec3(1.0, 0.95, 0.85) * exp(-700.0 * dot(s, s)) * 0.6;
    // Four shade wells, each with a rim that seats it in the plane.
    for (int k = 0; k < 4; ++k) {
        float i = float(k);
        vec2 c = vec2(0.18 + 0.20 * i, 0.265 + 0.03 * sin(1.7 * i));
        vec2 e = (uv - c) * vec2(1.0, 2.2);
        float well = clamp(exp(-2600.0 * dot(e, e)), 0.0, 1.0);
        float rim = wzBell(length(e) - 0.022, 0.006);
        col = mix(col, col * vec3(0.62, 0.66, 0.78), 0.85 * well);
        col += vec3(0.10, 0.07, 0.05) * rim * 0.35;
    }
    return wzFinish(uv, col);
}

// ============================================================================================================
// Mesa Country
// ============================================================================================================
vec4 f_wz_stage5(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.80, 0.66, 0.52), vec3(0.88, 0.60, 0.44), vec3(0.46, 0.28, 0.22),
                         vec3(0.64, 0.42, 0.32), 0.18, 2.2, 0.2);
    // Strata only where rock stands (the mask is exactly 0 outside 0.06..0.52).
    float rockMask = nbSmooth(0.52, 0.36, uv.y) * nbSmooth(0.06, 0.16, uv.y);
    if (rockMask > 0.0) {
        float strata = 0.5 + 0.5 * sin(34.0 * uv.y + 6.0 * fbm(vec2(2.0 * uv.x, 7.0)));
        col *= 1.0 - 0.055 * strata * rockMask;
    }
    // Three capped hoodoos, each of a different profile.
    for (int k = 0; k < 3; ++k) {
        float i = float(k);
        float x = 0.19 + 0.255 * i + 0.075 * wzJit(i, 3.4);
        float h = 0.47 + 0.13 * wzJit(i, 7.2);
        float t = clamp((uv.y - 0.34) / max(h - 0.34, 0.01), 0.0, 1.0);
        float flare = 1.0 + 1.7 * exp(-7.0 * t);
        float width = (0.010 + 0.005 * wzJit(i, 1.1)) * flare * (1.0 - 0.35 * t);
        float lean = 0.045 * wzJit(i, 4.8) * t;
        float dx = abs(uv.x - x - lean);
        float pillar = (uv.y >= 0.34 && uv.y <= h) ? nbSmooth(width, 0.55 * width, dx) : 0.0;
        float capW = width * (2.0 + 1.2 * wzJit(i, 6.1));
        float cap = nbSmooth(capW, 0.6 * capW, dx) * wzBell(uv.y - h, 0.010);
        col = mix(col, vec3(0.38, 0.24, 0.19), 0.8 * clamp(pillar + cap, 0.0, 1.0));
    }
    return wzFinish(uv, col);
}

// ============================================================================================================
// Terrace Fields
// ============================================================================================================
vec4 f_wz_stage6(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 sky = mix(vec3(0.95, 0.82, 0.62), vec3(0.55, 0.62, 0.72), clamp(1.5 * uv.y, 0.0, 1.0));
    vec3 col = sky;
    // Once per pixel: the hill line, the contour wander and the reflection (the mirror texture is only
    // sampled where a band shows).
    float hill = 0.62 + 0.05 * fbm(vec2(1.8 * uv.x, 5.0));
    float contourBase = fbm(vec2(3.0 * uv.x, 2.3)) - 0.5;
    float mirrorTex = -1.0;
    vec3 reflec = mix(sky * vec3(0.85, 0.92, 1.0), vec3(0.42, 0.58, 0.62), 0.5);
    float ends = nbSmooth(0.02, 0.14, uv.x) * nbSmooth(1.0, 0.86, uv.x);
    // Seven terraces, far to near, their spacing compressing toward the horizon.
    for (int k = 6; k >= 0; --k) {
        float i = float(k);
        float g = pow(0.74, i);
        float y0 = 0.06 + 0.40 * (1.0 - g);
        float y1 = y0 + 0.070 * g;
        float conv = (uv.x - 0.62) * 0.055 * pow(0.86, i);
        float contour = (contourBase + 0.12 * sin(7.0 * i + 2.2 * uv.x)) * 0.018 * pow(0.85, i);
        float yy = uv.y - contour - conv;
        float band = nbSmooth(y0 - 0.004, y0 + 0.004, yy) * nbSmooth(y1 + 0.004, y1 - 0.004, yy) *
                     nbSmooth(hill, hill - 0.03, uv.y) * ends;
        if (band > 0.01) {
            if (mirrorTex < 0.0) mirrorTex = fbm(vec2(8.0 * uv.x, 6.0 * uv.y));
            float ripple = 0.004 * sin(60.0 * uv.x + 0.8 * time + i);
            vec3 mirror = mix(reflec, vec3(0.72, 0.82, 0.85), 0.35 * mirrorTex + ripple);
            col = mix(col, mirror, (0.42 + 0.34 * pow(0.88, i)) * band);
        }
        float lip = wzBell(yy - y1, 0.008) * pow(0.85, i) * ends;
        col = mix(col, vec3(0.30, 0.42, 0.20), 0.45 * lip * nbSmooth(hill, hill - 0.02, uv.y));
    }
    return wzFinish(uv, col);
}

// ============================================================================================================
// The Riverlands
// ============================================================================================================
vec4 f_wz_stage7(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.70, 0.80, 0.78), vec3(0.80, 0.85, 0.72), vec3(0.24, 0.42, 0.28),
                         vec3(0.44, 0.58, 0.42), 0.06, 1.4, 0.6);
    // Three sinuous rivers, continuous ribbons whose value varies along their length.
    for (int k = 0; k < 3; ++k) {
        float i = float(k);
        float ry = 0.16 + 0.065 * i + 0.02 * sin(uv.x * (5.0 + i) + 2.0 * i);
        float rw = 0.012 + 0.004 * i;
        // Ten half-widths out the ribbon is below exp(-100): it changes nothing.
        if (abs(uv.y - ry) > 10.0 * rw) continue;
        float river = wzBell(uv.y - ry, rw);
        float along = 0.86 + 0.14 * fbm(vec2(3.0 * uv.x + 4.0 * i, 1.7));
        col = mix(col, vec3(0.50, 0.68, 0.72) * along, 0.55 * river);
        float gl = pow(max(sin(26.0 * uv.x - 0.35 * time + 9.0 * i), 0.0), 22.0);
        col += vec3(0.30, 0.50, 0.55) * river * gl * 0.20;
    }
    return wzFinish(uv, col);
}

// ============================================================================================================
// The Hidden Valley
// ============================================================================================================
vec4 f_wz_stage8(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.45, 0.35, 0.52), vec3(0.72, 0.48, 0.42), vec3(0.18, 0.16, 0.24),
                         vec3(0.34, 0.28, 0.38), 0.10, 1.8, 0.4);
    // Six orchard canopies with lantern fruit.
    for (int k = 0; k < 6; ++k) {
        float i = float(k);
        vec2 q = uv - vec2(0.12 + 0.15 * i, 0.30 + 0.04 * sin(2.4 * i));
        vec2 cq = q * vec2(3.5, 6.0);
        col = mix(col, vec3(0.14, 0.14, 0.20), 0.6 * clamp(exp(-160.0 * dot(cq, cq)), 0.0, 1.0));
        vec2 fq = q - vec2(0.01, 0.005);
        col += vec3(1.0, 0.72, 0.35) * exp(-24000.0 * dot(fq, fq)) * (0.62 + 0.14 * sin(0.7 * time + 3.0 * i));
    }
    // A thread of woodsmoke rising from beyond the second hill.
    float rise = uv.y - 0.42;
    if (rise > 0.0 && rise < 0.3) {
        float d = abs(uv.x - 0.62 - 0.01 * sin(10.0 * rise + 0.3 * time));
        col += vec3(0.5, 0.48, 0.52) * exp(-300.0 * d) * exp(-5.0 * rise) * 0.20;
    }
    return wzFinish(uv, col);
}

// ============================================================================================================
// Foothill Shrines
// ============================================================================================================
vec4 f_wz_stage9(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.78, 0.72, 0.62), vec3(0.60, 0.58, 0.52), vec3(0.22, 0.26, 0.20),
                         vec3(0.42, 0.44, 0.36), 0.16, 2.4, 0.3);
    // Six cypress teardrops in irregular clusters, narrowing upward.
    for (int k = 0; k < 6; ++k) {
        float i = float(k);
        vec2 c = vec2(0.09 + 0.150 * i + 0.055 * wzJit(i, 2.3), 0.25 + 0.052 * i + 0.030 * wzJit(i, 8.8));
        vec2 q = (uv - c) * vec2(24.0 + 8.0 * wzJit(i, 1.6), 7.0 + 3.2 * wzJit(i, 4.4));
        q.x *= 1.0 + 0.9 * clamp(q.y, 0.0, 2.0);
        col = mix(col, vec3(0.10, 0.14, 0.10), 0.8 * clamp(exp(-3.0 * dot(q, q)), 0.0, 1.0));
    }
    // Five gold shrine glints beside the path line.
    for (int k = 0; k < 5; ++k) {
        float i = float(k);
        vec2 g = uv - vec2(0.18 + 0.16 * i, 0.24 + 0.075 * i);
        col += vec3(1.0, 0.85, 0.4) * exp(-30000.0 * dot(g, g)) * (0.82 + 0.18 * sin(0.7 * time + 2.2 * i)) * 0.5;
    }
    return wzFinish(uv, col);
}

// ============================================================================================================
// Temple Approach
// ============================================================================================================

// The distant temple's field at t = uv - (0.700, 0.368): plinth steps, a tapering body, cornice, dome, finial.
float wzTempleField(vec2 t) {
    float qx = abs(t.x);
    // Every part is a hard fill inside this box (the cornice's tail is below exp(-400) beyond it).
    if (qx >= 0.088 || t.y <= -0.002 || t.y >= 0.196) return 0.0;
    float temple = 0.0;
    for (int k = 0; k < 3; ++k) {
        float s = float(k);
        float hw = 0.088 - 0.014 * s;
        float y0 = 0.010 * s;
        temple = max(temple, nbSmooth(hw, hw - 0.004, qx) * nbSmooth(y0 - 0.002, y0 + 0.002, t.y) *
                                 nbSmooth(y0 + 0.012, y0 + 0.008, t.y));
    }
    float bt = clamp((t.y - 0.030) / 0.088, 0.0, 1.0);
    float bw = mix(0.048, 0.032, bt * (1.15 - 0.15 * bt));
    temple = max(temple, nbSmooth(bw, bw - 0.004, qx) * nbSmooth(0.028, 0.032, t.y) * nbSmooth(0.120, 0.116, t.y));
    temple = max(temple, nbSmooth(0.041, 0.035, qx) * wzBell(t.y - 0.121, 0.006));
    vec2 d = (t - vec2(0.0, 0.126)) / vec2(0.034, 0.038);
    temple = max(temple, nbSmooth(1.0, 0.90, length(d)) * nbSmooth(-0.04, 0.06, d.y));
    temple = max(temple, nbSmooth(0.0030, 0.0012, qx) * nbSmooth(0.160, 0.166, t.y) * nbSmooth(0.196, 0.188, t.y));
    return temple;
}

vec4 f_wz_stage10(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = wkTerrain(uv, time, vec3(0.66, 0.70, 0.80), vec3(0.90, 0.78, 0.62), vec3(0.40, 0.39, 0.46),
                         vec3(0.58, 0.55, 0.60), 0.10, 1.8, 0.3);
    // The distant temple, hazed back, thinning with height, with haze pooled at its foot.
    float temple = wzTempleField(uv - vec2(0.700, 0.368));
    col = mix(col, mix(vec3(0.42, 0.41, 0.50), vec3(0.78, 0.74, 0.72), 0.34),
              clamp(temple, 0.0, 1.0) * mix(0.46, 0.26, nbSmooth(0.36, 0.52, uv.y)));
    float hy = (uv.y - 0.372) / 0.020;
    float hx = (uv.x - 0.700) / 0.150;
    col = mix(col, vec3(0.80, 0.75, 0.68), 0.22 * exp(-hy * hy - hx * hx));
    // The causeway.
    col = mix(col, vec3(0.52, 0.50, 0.52), 0.5 * wzBell(uv.y - 0.30, 0.020));
    // The flag string on a catenary between two poles.
    bool inSpan = uv.x >= 0.06 && uv.x <= 0.94;
    float fy = 0.52 + 0.10 * (uv.x - 0.5) * (uv.x - 0.5);
    if (inSpan) col = mix(col, vec3(0.16, 0.15, 0.16), 0.6 * exp(-900.0 * abs(uv.y - fy)));
    if (uv.y >= 0.30 && uv.y <= 0.56) {
        float pt = clamp((uv.y - 0.30) / 0.26, 0.0, 1.0);
        float pw = mix(0.0042, 0.0018, pt);
        col = mix(col, vec3(0.20, 0.17, 0.15), 0.85 * nbSmooth(pw, 0.5 * pw, abs(uv.x - 0.06)));
        col = mix(col, vec3(0.20, 0.17, 0.15), 0.85 * nbSmooth(pw, 0.5 * pw, abs(uv.x - 0.94)));
    }
    // Flags below the string, one per nineteenth of the width, at irregular pitch with per-flag flutter.
    if (inSpan && uv.y <= fy) {
        float cell = floor(19.0 * uv.x);
        float jx = wzJit(cell, 2.7);
        float flutter = 0.07 * sin(0.9 * time + 1.7 * cell);
        vec2 f = vec2(fract(19.0 * uv.x) - 0.5 - 0.22 * jx - 8.0 * flutter * (fy - uv.y),
                      (uv.y - fy) * (52.0 + 14.0 * jx) + 0.62);
        float flag = nbSmooth(0.27, 0.20, abs(f.x)) * nbSmooth(0.58, 0.48, abs(f.y));
        float hue = fract(0.37 * cell);
        vec3 cloth = hue < 0.25 ? vec3(0.62, 0.40, 0.36) : (hue < 0.5 ? vec3(0.64, 0.56, 0.36) : vec3(0.40, 0.48, 0.60));
        cloth = mix(cloth, col, 0.30);
        col = mix(col, cloth, 0.42 * flag);
    }
    // Twelve braziers, the manna balance: a bowl burns once the share passes its place.
    float lit = 12.0 * clamp(questWord(77), 0.0, 1.0);
    for (int k = 0; k < 12; ++k) {
        float i = float(k);
        vec2 b = uv - vec2(0.10 + 0.068 * i, 0.335);
        float on = lit >= i + 0.5 ? 1.0 : 0.0;
        col += vec3(1.0, 0.60, 0.22) * exp(-40000.0 * dot(b, b)) * (0.15 + on * (0.86 + 0.14 * sin(time + i)));
    }
    return wzFinish(uv, col);
}

// ============================================================================================================
// The Temple Steps
// ============================================================================================================
vec4 f_wz_stage11(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = mix(vec3(0.52, 0.50, 0.60), vec3(0.90, 0.79, 0.66), 0.75 * clamp(1.0 - uv.y, 0.0, 1.0));
    // Broad foreshortened steps, each edge a soft shadow.
    float sy = pow(clamp(uv.y / 0.62, 0.0, 1.0), 0.55);
    float b = fract(7.0 * sy);
    float shade = nbSmooth(0.0, 0.30, b) * nbSmooth(1.0, 0.72, b) * 0.055;
    col -= vec3(shade * nbSmooth(0.64, 0.56, uv.y));
    // The temple face, gated softly.
    float face = nbSmooth(0.545, 0.615, uv.y);
    col = mix(col, vec3(0.42, 0.40, 0.48), 0.55 * face);
    // Columns with an off-centre vanishing point and irregular pitch, fading toward the frame edges.
    float cx = (uv.x - 0.56) * (1.0 + 0.30 * (uv.x - 0.56)) + 0.56;
    float n = floor(8.0 * cx);
    float ph = fract(8.0 * cx) + 0.16 * wzJit(n, 3.9);
    float wj = 0.055 * wzJit(n, 8.4);
    float shaft = nbSmooth(0.30 - wj, 0.40, ph) * nbSmooth(0.71 + wj, 0.61, ph);
    float turn = 0.5 + 0.5 * cos(6.28318531 * (ph - 0.5));
    float depth = 1.0 - 0.55 * nbSmooth(0.30, 0.02, min(uv.x, 1.0 - uv.x));
    col = mix(col, vec3(0.50, 0.47, 0.55) * (0.80 + 0.30 * turn), shaft * 0.30 * depth * face);
    col += vec3(0.30, 0.28, 0.36) * shaft *
           (wzBell(uv.y - 0.79 - 0.006 * wzJit(n, 5.5), 0.009) + wzBell(uv.y - 0.605, 0.009)) * 0.22 * depth * face;
    // The wall behind the door, and its plinth where it meets the steps.
    float ax = abs(uv.x - 0.5);
    col = mix(col, vec3(0.36, 0.34, 0.42), 0.55 * nbSmooth(0.150, 0.128, ax) * face);
    col += vec3(0.30, 0.28, 0.35) * nbSmooth(0.168, 0.146, ax) * wzBell(uv.y - 0.596, 0.010) * 0.45;
    // The door with tapered jambs, its lintel, and the wish's line of light in the crack.
    float dw = 0.055 - 0.06 * max(uv.y - 0.58, 0.0);
    float door = nbSmooth(dw, dw - 0.006, ax) * nbSmooth(0.795, 0.775, uv.y) * nbSmooth(0.560, 0.585, uv.y);
    col = mix(col, vec3(0.10, 0.09, 0.14), 0.9 * door);
    col += vec3(0.26, 0.24, 0.31) * nbSmooth(0.070, 0.062, ax) * wzBell(uv.y - 0.795, 0.009) * face * 0.5;
    col += vec3(1.0, 0.85, 0.55) *
           wzCap(0.5 * wzBell(uv.x - 0.5, 0.004) * nbSmooth(0.575, 0.60, uv.y) * nbSmooth(0.795, 0.775, uv.y), 0.42);
    // The threshold brazier: gold when the gate clears (word 77 at 1 or more), blue when it falls short.
    float pass = questWord(77) >= 1.0 ? 1.0 : 0.0;
    vec2 fq = (uv - vec2(0.5, 0.54)) * vec2(1.0, 1.6);
    float flame = exp(-6000.0 * dot(fq, fq)) * (0.88 + 0.12 * sin(1.2 * time));
    col += mix(vec3(0.35, 0.55, 1.0), vec3(1.0, 0.72, 0.25), pass) * flame * 1.1;
    return wzFinish(uv, col);
}

// ============================================================================================================
// The Stormcourt Castle
// ============================================================================================================
vec4 f_wz_castle(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col;
    if (uv.y >= 0.30) {
        col = mix(vec3(0.20, 0.20, 0.28), vec3(0.36, 0.34, 0.44), clamp(1.3 * uv.y, 0.0, 1.0));
        // A low storm moon behind ragged cloud (beyond 0.4 of it the glow is below exp(-112)).
        vec2 m = uv - vec2(0.30, 0.78);
        float mm = dot(m, m);
        if (mm < 0.16)
            col += vec3(0.72, 0.75, 0.85) * exp(-700.0 * mm) * 0.5 *
                   (0.6 + 0.4 * fbm(vec2(3.0 * uv.x + 0.02 * time, 3.0 * uv.y)));
        // One dim distant flicker about every 20 s; the phase never runs backwards, so it cannot strobe.
        float bolt = pow(max(0.5 + 0.5 * sin(0.31 * time + 0.15 * sin(1.7 * time)), 0.0), 60.0);
        col += vec3(0.60, 0.63, 0.82) * bolt * 0.20 * clamp(1.5 * uv.y, 0.0, 1.0);
    } else {
        // The sea, and the causeway flooding rhythmically.
        col = mix(vec3(0.05, 0.07, 0.11), vec3(0.12, 0.14, 0.20), fbm(vec2(6.0 * uv.x, 10.0 * uv.y - 0.08 * time)));
        float flood = 0.5 + 0.5 * sin(0.35 * time);
        col = mix(col, vec3(0.30, 0.30, 0.34), wzBell(uv.y - 0.24, 0.014) * (0.7 - 0.45 * flood));
    }
    // The keep: massed, crenellated towers.
    vec2 k = uv - vec2(0.78, 0.30);
    float keep = 0.0;
    if (k.y >= 0.0) {
        float cren = (0.5 + 0.5 * sin(260.0 * uv.x)) * (0.004 + 0.005 * wzJit(floor(42.0 * uv.x), 2.8));
        float body = nbSmooth(0.102, 0.096, abs(k.x)) * nbSmooth(0.26 + cren, 0.25 + cren, k.y);
        float right = nbSmooth(0.024, 0.019, abs(k.x - 0.07)) * nbSmooth(0.36 + cren, 0.35 + cren, k.y);
        float left = nbSmooth(0.024, 0.019, abs(k.x + 0.08)) * nbSmooth(0.32 + cren, 0.31 + cren, k.y);
        keep = clamp(body + right + left, 0.0, 1.0);
    }
    col = mix(col, vec3(0.08, 0.08, 0.12), 0.9 * keep);
    // Moonlit rims on the left edges (the moon sits low left).
    col += vec3(0.55, 0.58, 0.72) * keep *
           (wzBell(k.x + 0.100, 0.004) + 0.6 * wzBell(k.x + 0.056, 0.003) + 0.5 * wzBell(k.x - 0.048, 0.003)) * 0.30;
    // Sparse lit windows.
    if (keep > 0.0 && k.y >= 0.06 && k.y <= 0.30) {
        vec2 g = vec2(70.0 * uv.x, 42.0 * uv.y);
        vec2 cell = floor(g);
        if (hash21(cell) >= 0.965) {
            vec2 f = fract(g) - 0.5;
            float shape = nbSmooth(0.34, 0.16, abs(f.x)) * nbSmooth(0.40, 0.20, abs(f.y));
            col += vec3(1.0, 0.72, 0.32) * wzCap(keep * shape * (0.30 + 0.28 * hash21(cell + 3.3)), 0.45);
        }
    }
    // One bright window high in the keep, the wish or the wound.
    vec2 w = uv - vec2(0.78, 0.44);
    col += vec3(1.0, 0.6, 0.25) * exp(-40000.0 * dot(w, w)) * (0.68 + 0.12 * sin(0.45 * time));
    return wzFinish(uv, col);
}

// ============================================================================================================
// Tolliver's Mines
// ============================================================================================================
vec4 f_wz_mines(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec3 col = mix(vec3(0.07, 0.06, 0.10), vec3(0.14, 0.12, 0.18), clamp(1.2 * uv.y, 0.0, 1.0));
    // Five crystal shafts of varied angle, width and brightness, fading downward.
    for (int k = 0; k < 5; ++k) {
        float i = float(k);
        float slope = 0.30 + 0.22 * wzJit(i, 6.6);
        float d = abs(uv.x - 0.08 - 0.21 * i - 0.05 * wzJit(i, 2.2) + (uv.y - 0.5) * slope);
        float rib = exp(-d * (55.0 + 40.0 * wzJit(i, 9.4))) * nbSmooth(0.05, 0.55, uv.y);
        col += vec3(0.35, 0.55, 0.75) * rib * (0.055 + 0.025 * sin(0.35 * time + 2.0 * i));
    }
    // Manna charge running the floor channel.
    col += vec3(1.0, 0.80, 0.30) * wzBell(uv.y - 0.16, 0.008) * (0.80 + 0.20 * sin(22.0 * uv.x - 0.35 * time)) * 0.22;
    // Six brass machines along the wall; with a quest shown a wheel runs once the progress reaches it.
    bool shown = wkShown();
    float progress = questWord(5);
    for (int k = 0; k < 6; ++k) {
        float i = float(k);
        vec2 q = uv - vec2(0.10 + 0.148 * i + 0.045 * wzJit(i, 1.9), 0.225 + 0.030 * wzJit(i, 5.3));
        vec2 h0 = q * vec2(20.0, 17.0);
        vec2 h1 = (q - vec2(0.0, -0.030)) * vec2(15.0, 46.0);
        float housing = clamp(exp(-dot(h0, h0)) + 0.8 * exp(-dot(h1, h1)), 0.0, 1.0);
        col = mix(col, vec3(0.085, 0.076, 0.095), 0.5 * housing);
        col += vec3(0.42, 0.30, 0.16) * housing * nbSmooth(0.0, 0.030, q.x + 0.012) * 0.10;
        float on = (!shown || progress >= i / 6.0) ? 1.0 : 0.0;
        float r = 0.021 + 0.010 * wzJit(i, 8.1);
        float wheel = wzBell(length(q - vec2(0.0, 0.012)) - r, 0.0075);
        float level = 0.10 + on * (0.30 + 0.10 * sin(0.7 * time + i));
        col += vec3(0.95, 0.70, 0.30) * wzCap(wheel * level, 0.34);
    }
    return wzFinish(uv, col);
}

// ============================================================================================================
// Palisade Valley
// Hedged fields and tree clumps, a farmstead with a barn, a fence, grazing cattle and chickens, the home field
// in the foreground and the rain cloud that carries the nearest deadline (word 75); a harvest sweeps the home
// field for 6 s after a quest advances (word 76). The camera pans slowly between framings (words 73, 74);
// the cloud, the rain and the quest layer do not pan. Most layers are boxed: outside its box a layer
// contributes nothing (boxes sized so that what they skip is below 1e-6).
// ============================================================================================================

const vec3 wzvSun = vec3(1.00, 0.92, 0.72);  // low afternoon light from the left
const float wzvFenceX0 = 0.400, wzvFenceX1 = 0.870;  // where the fence starts (near) and ends (far)
const float wzvSmokeY0 = 0.313;  // where the chimney smoke starts to rise
const float wzvTreeX0 = 0.015, wzvTreeStep = 0.124, wzvTreeJit = 0.070;  // the trees' places: x0 + k step, jittered
// The land behind: wkTerrain's sky and ridges.
const vec3 wzvSkyTop = vec3(0.72, 0.82, 0.86), wzvSkyBot = vec3(0.93, 0.86, 0.66);
const vec3 wzvRidgeNear = vec3(0.30, 0.48, 0.26), wzvRidgeFar = vec3(0.50, 0.62, 0.40);
const float wzvRidgeAmp = 0.07, wzvRidgeFreq = 1.3, wzvRidgeDrift = 0.5;

// Base height of field band i (0 nearest).
float wzvBandBase(float i) { return 0.296 + 0.050 * i + 0.013 * wzJit(i, 3.3); }

// The hedge line of band i (base height `base`) at camera x, on two cheap noise octaves.
float wzvHedgeLine(float x, float i, float base) {
    return base + 0.017 * (vnoise(vec2(2.6 * x + 6.1 * i, 2.2)) - 0.5) +
           0.007 * (vnoise(vec2(7.0 * x + 3.0 * i, 5.5)) - 0.5);
}

// Puffs of the rain cloud: offset (xy) and sharpness (z); three on the base, two shouldered above, one cap.
vec3 wzvPuff(int i) {
    if (i == 0) return vec3(-0.058, 0.000, 190.0);
    if (i == 1) return vec3(-0.008, 0.008, 130.0);
    if (i == 2) return vec3(0.046, -0.004, 210.0);
    if (i == 3) return vec3(-0.030, 0.034, 330.0);
    if (i == 4) return vec3(0.022, 0.042, 380.0);
    return vec3(-0.002, 0.068, 700.0);
}

// What the valley places once a frame (its frame stage): the layout of the bands, trees and fence posts, the
// camera, the rain cloud with its puffs, the chimney smoke, the cattle and the chickens (121 varying
// components, within the 128 that Mesa's drivers hand on).
NB_FRAME vec2 wzvBand[3];    // base height, field tint (0..1)
NB_FRAME vec4 wzvTree[8];    // x, y where it stands on its hedge line, shape hashes h1 and h2
NB_FRAME float wzvTreeRow[8];  // the band it stands in
NB_FRAME vec2 wzvPost[10];   // x and recession (0 near, 1 far) of each fence post
NB_FRAME vec4 wzvPuffs[6];   // offset from the cloud's centre (xy), y stretch, sharpness
NB_FRAME vec4 wzvView;       // camera shift, the cloud's centre (yz) and growth
NB_FRAME vec2 wzvSmoke[5];   // centre of each chimney-smoke puff
NB_FRAME vec3 wzvCow[3];     // where each cow grazes (xy) and its sway
NB_FRAME vec2 wzvChick[4];   // where each chicken pecks
NB_FRAME vec4 wzvRidgeShift; // the layered form: how far along x each ridge drifted since its slow layer
#ifdef NB_VERTEX_STAGE
void f_wz_valley_frame() {
    float time = u.time * u.motion;
    for (int k = 0; k < 3; ++k) {
        float i = float(k);
        wzvBand[k] = vec2(wzvBandBase(i), fract(3.0 * hash21(vec2(i, 7.0))));
    }
    for (int k = 0; k < 8; ++k) {
        float i = float(k);
        float tx = wzvTreeX0 + wzvTreeStep * i + wzvTreeJit * wzJit(i, 8.2);
        float row = floor(3.0 * hash21(vec2(i, 2.0)));
        wzvTree[k] = vec4(tx, wzvHedgeLine(tx, row, wzvBandBase(row)), hash21(vec2(i, 5.5)), hash21(vec2(i, 12.9)));
        wzvTreeRow[k] = row;
    }
    for (int j = 0; j < 10; ++j) {
        float fj = float(j);
        float sp = pow(fj / 9.0, 1.45);
        wzvPost[j] = vec2(mix(wzvFenceX0, wzvFenceX1, sp) + 0.0035 * wzJit(fj, 6.4), sp);
    }
    // Camera: word 74 holds the pan phase when above 0, else the camera pans on its own (about 250 s a
    // cycle); word 73 frames 0.06 of the width further per unit.
    float pan = questWord(74) > 0.0 ? questWord(74) : fract(0.004 * time);
    float shift = 0.06 * questWord(73) + 0.02 * sin(6.28318531 * pan);
    // The rain cloud's place and size by the rain clock (word 75), and its six puffs.
    float rs = questWord(75);
    float k3 = clamp(rs / 3.0, 0.0, 1.0);
    float k4 = clamp(rs / 4.0, 0.0, 1.0);
    wzvView = vec4(shift, mix(0.95, 0.45, k3) + 0.035 * sin(0.0075 * time), mix(0.58, 0.76, k3), 0.5 + 0.5 * k4);
    for (int k = 0; k < 6; ++k) {
        float i = float(k);
        vec3 pf = wzvPuff(k);
        vec2 off = pf.xy + vec2(0.012 * wzJit(i, 7.7) + 0.004 * sin(0.11 * time + 2.1 * i), 0.009 * wzJit(i, 4.1));
        wzvPuffs[k] = vec4(off, 1.0 + 0.28 * wzJit(i, 9.2), pf.z + 50.0 * wzJit(i, 1.4));
    }
    // The chimney smoke, the calmest thing in the frame (a 30 s drift).
    for (int j = 0; j < 5; ++j) {
        float fj = float(j);
        float rise = 0.019 * fj + 0.019 * fract(0.033 * time + 0.2 * fj);
        wzvSmoke[j] = vec2(0.261 + 0.42 * rise + 0.006 * sin(0.09 * time + fj), wzvSmokeY0 + rise);
    }
    for (int j = 0; j < 3; ++j) {
        float fj = float(j);
        wzvCow[j] = vec3(0.520 + 0.098 * fj + 0.030 * wzJit(fj, 4.7), 0.1815 + 0.0075 * fj,
                         0.0014 * sin(0.10 * time + 2.3 * fj));
    }
    for (int j = 0; j < 4; ++j) {
        float fj = float(j);
        float ph = fract(0.22 * time + 0.37 * fj);
        float peck = 0.003 * nbSmooth(0.70, 0.86, ph) * nbSmooth(1.0, 0.86, ph);
        wzvChick[j] = vec2(0.300 + 0.030 * fj + 0.004 * sin(0.6 * time + 5.0 * fj), 0.1965 - peck);
    }
}
void f_wz_valley_layered_frame() {
    f_wz_valley_frame();
    // A ridge's phase runs at wzvRidgeDrift (0.004 + 0.002 k) a second of landscape time.
    float since = (u.time - nbLayerFrame.x) * u.motion;
    wzvRidgeShift = since * wzvRidgeDrift * (vec4(0.004) + 0.002 * vec4(0.0, 1.0, 2.0, 3.0)) / wzvRidgeFreq;
}
#endif

// The first field band after k whose rows can hold the pixel: its hedge line lies within 0.012 of the base,
// the field reaches 0.086 above it and the hedgerow 0.011 below; 3 when there is none.
int wzvNextBand(float y, int k) {
    int next = 3;
    for (int b = 2; b >= 0; --b)
        if (b > k && y > wzvBand[b].x - 0.023 && y < wzvBand[b].x + 0.098) next = b;
    return next;
}

// Field band k over col.
vec3 wzvFieldBand(vec2 uv, vec2 cuv, int k, vec3 col) {
    float i = float(k);
    float base = wzvBand[k].x;
    float hy = wzvHedgeLine(cuv.x, i, base);
    float haze = 0.22 + 0.16 * i;
    // The field beyond the hedge.
    float fld = nbSmooth(hy - 0.002, hy + 0.012, uv.y) * nbSmooth(hy + 0.086, hy + 0.050, uv.y);
    vec3 tint = mix(vec3(0.33, 0.45, 0.22), vec3(0.58, 0.57, 0.31), wzvBand[k].y);
    col = mix(col, mix(tint, vec3(0.72, 0.78, 0.80), haze), 0.55 * fld);
    // The hedgerow, thinning, gapping and thickening along its run (at most 0.030 tall).
    if (uv.y <= hy - 0.011 || uv.y >= hy + 0.030) return col;
    float bulk = 0.55 * vnoise(vec2(11.0 * cuv.x + 9.0 * i, 4.0)) + 0.30 * vnoise(vec2(23.0 * cuv.x + 2.0 * i, 6.0)) +
                 0.15 * vnoise(vec2(49.0 * cuv.x + 5.0 * i, 8.0));
    float lump = (0.005 + 0.020 * nbSmooth(0.30, 0.70, bulk)) * (0.80 + 0.40 * vnoise(vec2(46.0 * cuv.x + 3.0 * i, 8.0)));
    float hedge = nbSmooth(hy + lump, hy + lump - 0.006, uv.y) * nbSmooth(hy - 0.011, hy - 0.004, uv.y);
    vec3 hc = mix(vec3(0.105, 0.180, 0.105), vec3(0.70, 0.76, 0.78), haze) +
              wzvSun * 0.07 * (1.0 - haze) * nbSmooth(hy - 0.004, hy + lump, uv.y);
    col = mix(col, hc, 0.93 * hedge);
    return col;
}

// The three hedged field bands, nearest first; only those that can reach the pixel are drawn. (The valley's
// loops test their condition last: one that tests it first runs its body once more, masked, on a software
// rasteriser to find that no pixel drawn together needs it. Their first pass draws nothing where there is
// nothing to draw.)
vec3 wzvFields(vec2 uv, vec2 cuv, vec3 col) {
    int k = wzvNextBand(uv.y, -1);
    do {
        if (k < 3) col = wzvFieldBand(uv, cuv, min(k, 2), col);
        k = wzvNextBand(uv.y, k);
    } while (k < 3);
    return col;
}

// The size of tree k.
float wzvTreeScale(int k) { return mix(0.027, 0.0125, 0.5 * wzvTreeRow[k]) * (0.68 + 0.70 * wzvTree[k].z); }

// Whether the pixel lies in tree k's box; beyond it the silhouette stays below its threshold.
bool wzvInTreeBox(vec2 uv, vec2 cuv, int k) {
    float sc = wzvTreeScale(k);
    float base = wzvBand[int(wzvTreeRow[k])].x;
    return abs(cuv.x - wzvTree[k].x) <= 3.0 * sc && uv.y >= base - 1.5 * sc && uv.y <= base + 4.2 * sc;
}

// Tree k of the eight standing in the hedgerows.
vec3 wzvTreeAt(vec2 uv, vec2 cuv, int k, vec3 col) {
    if (!wzvInTreeBox(uv, cuv, k)) return col;
    float i = float(k);
    float tx = wzvTree[k].x;
    float row = wzvTreeRow[k];
    float h1 = wzvTree[k].z;
    float h2 = wzvTree[k].w;
    float sc = wzvTreeScale(k);
    float ty = wzvTree[k].y;  // the tree stands on its own hedge line
    float squash = 0.80 + 0.55 * h2;
    vec2 q = cuv - vec2(tx, ty);
    float crown = wkDiscG(q, vec2(0.0, 1.10 * sc * squash), vec2(0.92 / sc, 0.78 / (squash * sc))) +
                  wkDiscG(q, vec2(-sc * (0.50 + 0.35 * h1), 0.72 * sc), vec2(1.35 / sc, 1.30 / sc)) +
                  wkDiscG(q, vec2(sc * (0.46 + 0.40 * h2), 0.92 * sc), vec2(1.50 / sc, 1.42 / sc)) +
                  wkDiscG(q, vec2(0.7 * sc * (h1 - 0.5), 1.62 * sc * squash), vec2(2.1 / sc, 2.0 / sc));
    float trunk = nbSmooth(0.15 * sc, 0.05 * sc, abs(q.x)) * nbSmooth(0.80 * sc, 0.10 * sc, abs(q.y - 0.28 * sc));
    // Foliage noise perturbs the silhouette itself.
    float folia = vnoise(3.4 * q / sc + 7.0 * i);
    float m = nbSmooth(0.34, 0.62, clamp(crown + 0.7 * trunk + 0.42 * (folia - 0.5), 0.0, 1.0));
    if (m <= 0.0) return col;
    float haze = 0.22 + 0.16 * row;
    vec3 tc = mix(vec3(0.105, 0.185, 0.105), vec3(0.70, 0.76, 0.78), 0.80 * haze);
    // Light rakes the left of the crown.
    tc += wzvSun * 0.17 * (1.0 - haze) * nbSmooth(0.0, -1.1 * sc, q.x) * nbSmooth(0.0, 1.4 * sc, q.y);
    tc *= (0.78 + 0.26 * nbSmooth(-0.2 * sc, 1.6 * sc, q.y)) * (0.86 + 0.30 * vnoise(6.5 * q / sc + 3.0 * i));
    col = mix(col, tc, 0.93 * m);
    return col;
}

// The first tree after k whose box holds the pixel; 8 when there is none. (Every tree is tested, each by its
// own index: reading the frame stage's values at an index that varies from pixel to pixel costs more.)
int wzvNextTree(vec2 uv, vec2 cuv, int k) {
    int next = 8;
    for (int t = 7; t >= 0; --t)
        if (t > k && wzvInTreeBox(uv, cuv, t)) next = t;
    return next;
}

// The trees over a pixel: only the ones whose box holds the pixel are drawn, in index order, so the pixel is
// what all eight would paint. (A software rasteriser runs every branch of a pixel's program, whatever the
// pixel; only a loop ends early, once none of the pixels drawn together needs another pass.)
vec3 wzvTrees(vec2 uv, vec2 cuv, vec3 col) {
    int k = wzvNextTree(uv, cuv, -1);
    do {
        if (k < 8) col = wzvTreeAt(uv, cuv, min(k, 7), col);
        k = wzvNextTree(uv, cuv, k);
    } while (k < 8);
    return col;
}

// The farmstead: a limewashed house under a slate gable, its chimney smoke, and the barn; the buildings
// cast shadows.
vec3 wzvFarmstead(vec2 uv, vec2 cuv, vec3 col) {
    vec2 h = cuv - vec2(0.235, 0.213);
    bool yard = abs(h.x) < 0.205 && h.y > -0.030 && h.y < 0.180;
    // The grain of the walls (x below 0.280) and of the barn (x above 0.2835) from one noise: they never meet.
    float daub = vnoise((cuv.x < 0.282 ? 110.0 : 150.0) * cuv);
    // Contact shadow first (its own strip: the broad shadow reaches past the yard).
    vec2 hs = (h - vec2(0.020, 0.0)) * vec2(11.0, 130.0);
    if (abs(hs.x) < 3.8 && abs(hs.y) < 3.8) col -= vec3(0.11, 0.11, 0.075) * exp(-dot(hs, hs)) * 0.80;
    if (yard) {
        // Walls, limewashed daub lit from the left, with an eave shadow.
        float wall = nbSmooth(0.0450, 0.0424, abs(h.x)) * nbSmooth(-0.0015, 0.0015, h.y) * nbSmooth(0.0438, 0.0410, h.y);
        if (wall > 0.0) {
            vec3 wc = mix(vec3(0.78, 0.70, 0.56), vec3(0.42, 0.36, 0.30), nbSmooth(-0.028, 0.044, h.x)) *
                      (0.93 + 0.14 * daub);
            col = mix(col, wc, 0.95 * wall);
            col = mix(col, 0.52 * col, wall * nbSmooth(0.029, 0.041, h.y));
        }
        // Slate gable with an overhang; the ridge catches the sky.
        float rf = abs(h.x) + 0.94 * (h.y - 0.042) - 0.0505;
        float roof = nbSmooth(0.0012, -0.0012, rf) * nbSmooth(0.0395, 0.0425, h.y);
        if (roof > 0.0) {
            vec3 rc = mix(vec3(0.235, 0.205, 0.200), vec3(0.105, 0.098, 0.105), nbSmooth(-0.020, 0.048, h.x)) *
                      (0.90 + 0.20 * vnoise(vec2(220.0 * cuv.x, 90.0 * cuv.y)));
            col = mix(col, rc, 0.96 * roof);
            col += wzvSun * 0.20 * roof * nbSmooth(0.0870, 0.0925, h.y);
        }
        // Chimney.
        col = mix(col, vec3(0.20, 0.16, 0.15),
                  0.94 * nbSmooth(0.0064, 0.0048, abs(h.x - 0.026)) * nbSmooth(0.0585, 0.0615, h.y) *
                      nbSmooth(0.0975, 0.0945, h.y));
    }
    // Its smoke (placed by the frame stage); the puffs rise past the yard, so they have a box of their own.
    if (cuv.x > 0.18 && cuv.x < 0.38 && uv.y > 0.26 && uv.y < 0.46) {
        for (int j = 0; j < 5; ++j) {
            vec2 c = wzvSmoke[j];
            float rise = c.y - wzvSmokeY0;
            vec2 d = (cuv - c) * vec2(58.0, 74.0);
            col = mix(col, vec3(0.88, 0.88, 0.86), 0.24 * exp(-dot(d, d)) * (1.0 - 5.0 * rise));
        }
    }
    if (yard) {
        // Door.
        col = mix(col, vec3(0.20, 0.14, 0.11),
                  0.88 * nbSmooth(0.0060, 0.0044, abs(h.x + 0.021)) * nbSmooth(0.0005, 0.0025, h.y) *
                      nbSmooth(0.0245, 0.0220, h.y));
        // Two lit windows.
        vec2 a = cuv - vec2(0.2455, 0.2325);
        float winA = nbSmooth(0.0058, 0.0044, abs(a.x)) * nbSmooth(0.0074, 0.0058, abs(a.y - 0.0005));
        vec2 b = h - vec2(0.0245, 0.0225);
        float winB = nbSmooth(0.0050, 0.0038, abs(b.x)) * nbSmooth(0.0062, 0.0048, abs(b.y));
        col = mix(col, vec3(0.30, 0.22, 0.13), 0.85 * clamp(winA + winB, 0.0, 1.0));
        vec2 ag = 90.0 * a;
        col += vec3(1.0, 0.80, 0.40) * wzCap(0.60 * winA + 0.34 * winB + 0.16 * exp(-dot(ag, ag)), 0.40);
    }
    // The barn, low, broad and dark, a little behind the house; its shadow has its own strip.
    vec2 bq = cuv - vec2(0.318, 0.2185);
    vec2 bs = (bq - vec2(0.014, 0.0)) * vec2(21.0, 150.0);
    if (abs(bs.x) < 3.8 && abs(bs.y) < 3.8) col -= vec3(0.09, 0.09, 0.06) * exp(-dot(bs, bs)) * 0.7;
    if (yard) {
        float barn = nbSmooth(0.0345, 0.0322, abs(bq.x)) * nbSmooth(-0.0012, 0.0012, bq.y) * nbSmooth(0.0295, 0.0272, bq.y);
        float brf = abs(bq.x) + 1.30 * (bq.y - 0.029) - 0.0375;
        float broof = nbSmooth(0.0012, -0.0012, brf) * nbSmooth(0.0272, 0.0298, bq.y);
        if (barn > 0.0) {
            vec3 bc = mix(vec3(0.40, 0.24, 0.18), vec3(0.21, 0.14, 0.12), nbSmooth(-0.02, 0.036, bq.x)) *
                      (0.92 + 0.16 * daub);
            col = mix(col, bc, 0.94 * barn);
        }
        col = mix(col, vec3(0.135, 0.118, 0.108), 0.95 * broof);
        col = mix(col, 0.42 * col, barn * nbSmooth(0.020, 0.028, bq.y));
        col = mix(col, vec3(0.09, 0.07, 0.06),
                  0.9 * nbSmooth(0.0085, 0.0065, abs(bq.x + 0.004)) * nbSmooth(0.0005, 0.0025, bq.y) *
                      nbSmooth(0.0195, 0.0175, bq.y));
    }
    return col;
}

const float wzvFenceY0 = 0.1935, wzvFenceY1 = 0.2210;  // the fence's foot, near and far

vec3 wzvRails(vec2 uv, vec2 cuv, float aa, vec3 col);

// Where post j stands (its foot), how tall it is, and its shadow's place s for the pixel (the shadow is
// exp(-s.s)).
vec3 wzvPostShape(int j, vec2 cuv, out vec2 s) {
    float sp = wzvPost[j].y;
    float py = mix(wzvFenceY0, wzvFenceY1, sp);
    float ph = mix(0.0215, 0.0110, sp);
    s = (cuv - vec2(wzvPost[j].x - 0.42 * ph, py - 0.0018)) * vec2(1.0 / (0.62 * ph), 1.0 / 0.0035);
    return vec3(wzvPost[j].x, py, ph);
}

// Whether the pixel lies in post j's boxes: its shadow's (beyond 4.2 of s the shadow is below 1e-9) or its
// own.
bool wzvInPostBox(vec2 uv, vec2 cuv, int j) {
    vec2 s;
    vec3 post = wzvPostShape(j, cuv, s);
    return (abs(s.x) <= 4.2 && abs(s.y) <= 4.2) ||
           (abs(cuv.x - post.x) <= 0.038 && uv.y >= post.y - 0.0045 && uv.y <= post.y + post.z);
}

// Post j of the fence and its shadow.
vec3 wzvPostAt(vec2 uv, vec2 cuv, float aa, int j, vec3 col) {
    vec2 s;
    vec3 shape = wzvPostShape(j, cuv, s);
    float px = shape.x, py = shape.y, ph = shape.z;
    float sp = wzvPost[j].y;
    float pw = mix(0.0032, 0.0016, sp);
    // The post's shadow reaches farther than the post, so it is drawn across the whole fence strip.
    col -= vec3(0.060, 0.062, 0.038) * exp(-dot(s, s)) * 0.75;
    if (abs(cuv.x - px) > 0.038) return col;
    float post = nbSmooth(pw + aa, pw - aa, abs(cuv.x - px)) * nbSmooth(py - 0.0045, py - 0.0015, uv.y) *
                 nbSmooth(py + ph, py + ph - 0.0030, uv.y);
    return mix(col, mix(vec3(0.36, 0.29, 0.20), vec3(0.22, 0.19, 0.15), sp), 0.88 * post);
}

// The first post after j, up to post `last`, whose boxes hold the pixel; last + 1 when there is none.
int wzvNextPost(vec2 uv, vec2 cuv, int j, int last) {
    for (++j; j <= last; ++j)
        if (wzvInPostBox(uv, cuv, j)) break;
    return j;
}

// The fence, running away from the viewer: ten posts closing up as they recede, and two rails. Post j stands
// within 0.00175 of x0 + (x1 - x0) (j / 9)^1.45 and reaches at most 0.0587 to its left (its shadow, to 1e-6)
// and 0.0406 to its right (its box), and posts four apart stand more than 0.14 apart: so the five posts from
// the first whose reach may touch cuv.x are all that can; of those, the ones whose boxes hold the pixel are
// drawn, in index order.
vec3 wzvFence(vec2 uv, vec2 cuv, float aa, vec3 col) {
    const float fx0 = wzvFenceX0, fx1 = wzvFenceX1, fy0 = wzvFenceY0, fy1 = wzvFenceY1;
    if (uv.y <= fy0 - 0.014 || uv.y >= fy1 + 0.030 || cuv.x <= fx0 - 0.06 || cuv.x >= fx1 + 0.06) return col;
    const float reachRight = 0.0406 + 0.00175 + 0.003;  // box and jitter, with a margin for rounding
    float along = clamp((cuv.x - reachRight - fx0) / (fx1 - fx0), 0.0, 1.0);
    int first = int(floor(9.0 * pow(along, 1.0 / 1.45)));
    int last = min(first + 4, 9);
    int j = wzvNextPost(uv, cuv, first - 1, last);
    do {
        if (j <= last) col = wzvPostAt(uv, cuv, aa, min(j, last), col);
        j = wzvNextPost(uv, cuv, min(j, last + 1), last);
    } while (j <= last);
    return wzvRails(uv, cuv, aa, col);
}

// The fence's two rails.
vec3 wzvRails(vec2 uv, vec2 cuv, float aa, vec3 col) {
    const float fx0 = wzvFenceX0, fx1 = wzvFenceX1, fy0 = wzvFenceY0, fy1 = wzvFenceY1;
    float sp = clamp((cuv.x - fx0) / (fx1 - fx0), 0.0, 1.0);
    for (int r = 0; r < 2; ++r) {
        float ry = mix(fy0, fy1, sp) + mix(0.0175, 0.0090, sp) - float(r) * mix(0.0085, 0.0044, sp);
        float rt = mix(0.0017, 0.0009, sp);
        float rail = nbSmooth(rt + aa, rt - aa, abs(uv.y - ry)) * nbSmooth(fx0 - 0.006, fx0 + 0.004, cuv.x) *
                     nbSmooth(fx1 + 0.008, fx1 - 0.004, cuv.x);
        col = mix(col, mix(vec3(0.38, 0.31, 0.21), vec3(0.25, 0.22, 0.17), sp), 0.82 * rail);
    }
    return col;
}

// Whether the pixel lies in cow j's boxes: its shadow's (broader than the cow, but thin: 0.0075 above or below
// its foot line the shadow is below 1e-10) or its own.
bool wzvInCowBox(vec2 uv, vec2 cuv, int j) {
    vec2 d = cuv - wzvCow[j].xy;
    if (d.y < -0.014 || d.y > 0.046) return false;
    return (abs(38.0 * d.x) < 4.6 && abs(d.y) <= 0.0075) || abs(d.x) <= 0.058;
}

// The first cow after j whose boxes hold the pixel; 3 when there is none.
int wzvNextCow(vec2 uv, vec2 cuv, int j) {
    int next = 3;
    for (int c = 2; c >= 0; --c)
        if (c > j && wzvInCowBox(uv, cuv, c)) next = c;
    return next;
}

// Cow j and its shadow over col.
vec3 wzvCowAt(vec2 uv, vec2 cuv, int j, vec3 col) {
    float fj = float(j);
    vec2 anchor = wzvCow[j].xy;
    vec2 d = cuv - anchor;
    vec2 sd = d * vec2(38.0, 640.0);
    if (abs(sd.x) < 4.6) col -= vec3(0.075, 0.078, 0.050) * exp(-dot(sd, sd)) * 0.85;
    if (abs(d.x) > 0.058) return col;
    vec2 cp = (d - vec2(wzvCow[j].z, 0.0)) / (1.02 - 0.09 * fj);
    float barrel = wkDiscG(cp, vec2(0.0, 0.0205), vec2(58.0, 175.0));
    float rump = wkDiscG(cp, vec2(0.0085, 0.0225), vec2(84.0, 150.0));
    float neck = wkDiscG(cp, vec2(-0.0155, 0.0155), vec2(135.0, 210.0));
    float head = wkDiscG(cp, vec2(-0.0248, 0.0068), vec2(230.0, 330.0));
    float legs = wkDiscG(cp, vec2(-0.0110, 0.0075), vec2(560.0, 92.0)) + wkDiscG(cp, vec2(-0.0058, 0.0075), vec2(560.0, 92.0)) +
                 wkDiscG(cp, vec2(0.0078, 0.0075), vec2(560.0, 92.0)) + wkDiscG(cp, vec2(0.0132, 0.0075), vec2(560.0, 92.0));
    float tail = wkDiscG(cp, vec2(0.0172, 0.0150), vec2(500.0, 92.0));
    float sil = nbSmooth(0.32, 0.58, clamp(barrel + rump + neck + head + 0.85 * legs + 0.7 * tail, 0.0, 1.0));
    if (sil <= 0.0) return col;
    float spots = nbSmooth(0.44, 0.58, vnoise(130.0 * cp + 9.0 * fj));
    vec3 hide = mix(vec3(0.27, 0.17, 0.13), vec3(0.80, 0.77, 0.71), spots) *
                (0.78 + 0.34 * nbSmooth(0.010, -0.014, cp.x));
    col = mix(col, hide, 0.93 * sil);
    return col;
}

// Three cows grazing head down, sun on the near side; only those whose boxes hold the pixel are drawn.
vec3 wzvCattle(vec2 uv, vec2 cuv, vec3 col) {
    int j = wzvNextCow(uv, cuv, -1);
    do {
        if (j < 3) col = wzvCowAt(uv, cuv, min(j, 2), col);
        j = wzvNextCow(uv, cuv, j);
    } while (j < 3);
    return col;
}

// The first chicken after j near enough to the pixel to show (beyond 0.03 its body and shadow are below
// 1e-9); 4 when there is none.
int wzvNextChicken(vec2 cuv, int j) {
    int next = 4;
    for (int c = 3; c >= 0; --c)
        if (c > j && abs(cuv.x - wzvChick[c].x) <= 0.03 && abs(cuv.y - wzvChick[c].y) <= 0.03) next = c;
    return next;
}

// Four chickens pecking in the yard.
vec3 wzvChickens(vec2 uv, vec2 cuv, vec3 col) {
    if (uv.y <= 0.16 || uv.y >= 0.23 || cuv.x <= 0.26 || cuv.x >= 0.45) return col;
    int j = wzvNextChicken(cuv, -1);
    do {
        if (j < 4) {
            vec2 k = cuv - wzvChick[min(j, 3)];
            vec2 kb = 165.0 * k;
            col = mix(col, vec3(0.88, 0.80, 0.62), 0.55 * exp(-dot(kb, kb)));
            vec2 ks = (k - vec2(0.0, -0.002)) * vec2(160.0, 900.0);
            col -= vec3(0.05, 0.05, 0.03) * exp(-dot(ks, ks)) * 0.6;
        }
        j = wzvNextChicken(cuv, j);
    } while (j < 4);
    return col;
}

// The home field in the foreground, its rows converging on the farmstead, the harvest bloom (word 76:
// seconds since the harvest began, 0 to 6) and the dark lip of unmown grass.
vec3 wzvHomeField(vec2 uv, vec2 cuv, vec3 col) {
    if (uv.y >= 0.252) return col;
    float dep = max(0.300 - uv.y, 0.030);
    float rows = 0.5 + 0.5 * sin((cuv.x - 0.44) * (5.6 / dep) * 3.4 + 2.4 * vnoise(vec2(9.0 * cuv.x, 3.0)));
    float rowAmt = 0.46 * rows * nbSmooth(0.245, 0.015, uv.y);
    col = mix(col, vec3(0.31, 0.45, 0.20), rowAmt);
    col *= 1.0 - 0.16 * rowAmt;  // furrow shadow
    float ht = questWord(76);
    if (ht >= 0.0 && ht < 6.0) {
        float front = 0.165 * ht;
        float sweep = wzBell(cuv.x - front, 0.06);
        float fade = 1.0 - ht / 6.0;
        float band = nbSmooth(0.250, 0.020, uv.y);
        col += vec3(1.0, 0.85, 0.40) * wzCap(sweep * rows * band * 0.5 * fade, 0.42);
        // Rows already swept glow richer behind the front.
        col = mix(col, col * vec3(1.14, 1.10, 0.92), nbSmooth(front, front - 0.10, cuv.x) * rows * band * 0.5 * fade);
    }
    if (uv.y < 0.075) {
        float lip = 0.030 + 0.016 * vnoise(vec2(18.0 * cuv.x, 6.0)) + 0.008 * vnoise(vec2(90.0 * cuv.x, 11.0));
        float m = nbSmooth(lip + 0.006, lip - 0.004, uv.y);
        if (m > 0.0)
            col = mix(col, vec3(0.16, 0.25, 0.13) * (0.85 + 0.30 * vnoise(vec2(60.0 * cuv.x, 60.0 * uv.y))), 0.88 * m);
    }
    return col;
}

// The rain-cloud clock (word 75): the deadline sets the cloud's mean place, from the horizon (0) to overhead
// (3), where the rain begins; a slow weather swing (about 14 minutes) keeps it alive. Drawn in screen space;
// the frame stage places it (wzvView) and its puffs.
vec3 wzvRainCloud(vec2 uv, float time, float rs, vec3 col) {
    float k4 = clamp(rs / 4.0, 0.0, 1.0);
    float cx = wzvView.y;
    float cy = wzvView.z;
    float growth = wzvView.w;
    // A heaped cumulus of six puffs.
    float cloud = 0.0;
    for (int k = 0; k < 6; ++k) {
        vec4 puff = wzvPuffs[k];
        vec2 cq = (uv - vec2(cx, cy) - puff.xy * growth) * vec2(1.0, puff.z) / growth;
        cloud += exp(-dot(cq, cq) * puff.w);
    }
    // Cauliflower edge: the eroded field stays below the threshold (cloud 0) while the sum is under 0.40 / 1.48.
    if (cloud * 1.48 > 0.40) {
        vec2 nq = uv * (24.0 / growth) + 0.004 * time;
        float curd = 0.62 * vnoise(nq) + 0.38 * vnoise(2.3 * nq + 1.7);
        cloud = nbSmooth(0.40, 0.96, cloud * (0.68 + 0.80 * curd));
        // A ragged base.
        float baseY = cy - (0.030 + 0.022 * vnoise(vec2(20.0 * uv.x / growth, 9.0))) * growth;
        cloud *= nbSmooth(baseY - 0.022, baseY + 0.020, uv.y);
        // Modelled, with a dark rain belly, pale shoulders and a sunlit crown.
        float shoulder = nbSmooth(cy - 0.030 * growth, cy + 0.075 * growth, uv.y);
        vec3 cc = mix(vec3(0.33, 0.35, 0.41), vec3(0.74, 0.75, 0.79), shoulder) * (1.0 - 0.22 * k4);
        col = mix(col, cc, 0.86 * cloud);
        vec2 cr = (uv - vec2(cx, cy + 0.045 * growth)) / growth;
        col += vec3(0.95, 0.92, 0.85) * wzCap(0.14 * exp(-620.0 * dot(cr, cr)), 0.16) * cloud;
    }
    // Its soft shadow on the land as it nears.
    col -= vec3(0.06, 0.05, 0.04) * wzBell(uv.x - cx, 0.14 * growth) * nbSmooth(0.34, 0.24, uv.y) *
           clamp((rs - 1.0) / 2.0, 0.0, 1.0);
    // The rain itself from stage 3: slanted streaks under the cloud, a hashed phase per column.
    if (rs >= 3.0) {
        float s = 60.0 * (uv.x + 0.3 * uv.y);
        float ph = hash21(vec2(floor(s), 7.7));
        float fall = fract(uv.y * (16.0 + 9.0 * ph) + time * (2.1 + 1.2 * ph) + 5.0 * ph);
        float streak = nbSmooth(0.82, 0.90, fract(s)) * nbSmooth(0.25, 0.40, fall);
        float under = wzBell(uv.x - cx, 0.14) * nbSmooth(cy + 0.02, cy - 0.03, uv.y) * nbSmooth(0.16, 0.24, uv.y);
        col = mix(col, vec3(0.55, 0.62, 0.72), 0.4 * streak * under);
    }
    return col;
}

// The valley over the land behind it (col) at the camera's place cuv.
vec4 wzvValley(vec2 uv, vec2 cuv, float time, vec3 col) {
    float aa = 1.6 / u.res.y;
    // High cirrus, wispy and pale so it is never taken for the deadline's cumulus.
    if (uv.y > 0.56) {
        vec2 c = vec2(2.2 * cuv.x - 0.002 * time, 11.0 * uv.y + 4.0);
        float cir = 0.62 * vnoise(c) + 0.38 * vnoise(2.1 * c + 3.0);
        cir = nbSmooth(0.50, 0.86, cir) * nbSmooth(0.58, 0.86, uv.y) * nbSmooth(1.02, 0.88, uv.y);
        col = mix(col, vec3(0.97, 0.96, 0.94), 0.30 * cir);
    }
    col = wzvFields(uv, cuv, col);
    col = wzvTrees(uv, cuv, col);
    col = wzvFarmstead(uv, cuv, col);
    col = wzvFence(uv, cuv, aa, col);
    col = wzvCattle(uv, cuv, col);
    col = wzvChickens(uv, cuv, col);
    col = wzvHomeField(uv, cuv, col);
    float rs = questWord(75);
    if (!nbDryForm() && rs > 0.001) col = wzvRainCloud(uv, time, rs, col);
    return wzFinish(uv, col);
}

vec4 f_wz_valley(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float time = u.time * u.motion;
    vec2 cuv = vec2(uv.x + wzvView.x, uv.y);  // the camera's pan (the frame stage)
    vec3 col = wkTerrain(cuv, time, wzvSkyTop, wzvSkyBot, wzvRidgeNear, wzvRidgeFar, wzvRidgeAmp, wzvRidgeFreq,
                         wzvRidgeDrift);
    return wzvValley(uv, cuv, time, col);
}

// The slow layer holds a table of the ridges' crests (wkRidgeCrests) at the layer's clock: for each ridge,
// wzvTableSamples() places along the camera's x from wzvTableX0 to wzvTableX1 (wider than any pan, and the
// drift of half a layer's span), laid out row after row of the layer's texture. The layered form reads a
// ridge's crests there, interpolated between the two nearest places, at its x moved by the ridge's drift
// since (the crests only drift, at most 0.0039 of the width a second at motion 1).
const float wzvTableX0 = -0.10, wzvTableX1 = 1.20;
int wzvLayerWidth() { return int(u.res.x) + 2 * int(nbLayerFrame.y); }
int wzvTableSamples() { return min(4096, wzvLayerWidth() * (int(u.res.y) + 2 * int(nbLayerFrame.y)) / 4); }

vec4 f_wz_valley_layer(vec2 pos) {
    int n = int(pos.x) + wzvLayerWidth() * int(u.res.y - pos.y);  // the texel, row by row from the first
    int samples = wzvTableSamples();
    int k = min(n / samples, 3);
    float x = mix(wzvTableX0, wzvTableX1, float(n - k * samples) / float(samples - 1));
    return vec4(wkRidgeCrests(x, u.time * u.motion, k, wzvRidgeAmp, wzvRidgeFreq, wzvRidgeDrift), 0.0, 1.0);
}

// Ridge k's crests at the camera's x, from the table (samples places a ridge, layer texels wide). The texels
// are found in float arithmetic, exact for these integers and cheaper than integer division on every lane.
vec2 wzvCrests(float x, int k, float samples, float width) {
    float at = clamp((x + wzvRidgeShift[k] - wzvTableX0) / (wzvTableX1 - wzvTableX0), 0.0, 1.0) * (samples - 1.0);
    float s = min(floor(at), samples - 2.0);
    float n = float(k) * samples + s;
    float row = floor((n + 0.5) / width);
    vec2 a = vec2(n - row * width, row);
    vec2 b = a.x + 1.0 < width ? vec2(a.x + 1.0, row) : vec2(0.0, row + 1.0);
    return mix(texelFetch(nbLayerTexture, ivec2(a), 0).xy, texelFetch(nbLayerTexture, ivec2(b), 0).xy, at - s);
}

// wkTerrain at cuv with the crests from the table. Below ridge 0's base only ridge 0 shows (it covers all
// behind it whole); each pass of the loop draws a ridge, so no pass is left over once none of the pixels
// drawn together needs another (a pixel above every crest draws ridge 3, which leaves it as it is).
vec3 wzvTerrain(vec2 cuv) {
    vec3 col = wkSky(cuv, wzvSkyTop, wzvSkyBot);
    int nearest = wkNearestRidge(cuv.y, wzvRidgeAmp);
    int k = cuv.y < 0.16 - 0.0035 ? 0 : 3;
    float samples = float(wzvTableSamples()), width = float(wzvLayerWidth());
    do {
        col = wkRidge(col, cuv, k, wzvCrests(cuv.x, k, samples, width), wzvRidgeNear, wzvRidgeFar, wzvSkyBot);
    } while (--k >= nearest);
    return wkRevealed(col, cuv, wzvSkyTop);
}

vec4 f_wz_valley_layered(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    vec2 cuv = vec2(uv.x + wzvView.x, uv.y);
    return wzvValley(uv, cuv, u.time * u.motion, wzvTerrain(cuv));
}
