// ============================================================================================================
// Quest maps: the frame shared by the thirty quest scenes (Wakelands 95..109, Wizard Realm 110..124).
// A quest map is a landscape in which the user's current quest is shown as a place: the traveller stands on a
// road through the land and the antagonist (the Cinderclock dragon in its forms, Tolliver the troll) shows how
// near its deadline is. The scenes read the 96-word quest buffer through questWord(i) only:
//   2 quest clock (the quest layer's time), 3 map active (below 0.5: poster view), 5 progress, 6 dragon stage,
//   7 celebration clock, 11 task timer, 12 finished quests, 31..60 the 15 path anchors (x at 31 + 2i, y at
//   32 + 2i, uv space with y up), 63-64 perch, 65-66 smoke source, 67 dragon band, 68 antagonist kind,
//   69 traveller place on the path, 70 character, 73-77 the valley's and the temple's words.
// Time: each scene's landscape runs on time = u.time * motion; the quest layer runs on the quest clock
// (word 2). No quest scene reads grain or tod.
// Figures are built silhouette first: Gaussian masses (wkDiscG) and tapered strips summed into one field,
// thresholded into silhouette, rim and interior; they return a signed colour offset that the compositors add
// to the landscape (negative darkens), with a coverage value.
// ============================================================================================================

// Length of the base layout before the Wizard Realm extension (kept for reference; nothing reads it).
const int WK_LEN = 68;

// 0.5 or more in word 3: a quest is shown on this map; below: the poster view. The poster form of a quest
// scene's program (nbPosterForm, see the header) is drawn only for the poster view, so there the quest layer
// folds away at link time.
bool wkShown() { return !nbPosterForm() && questWord(3) >= 0.5; }

// Path anchor j (0..14).
vec2 wkAnchor(int j) { return vec2(questWord(31 + 2 * j), questWord(32 + 2 * j)); }

// Point on the anchor polyline; each of the 14 segments takes one fourteenth of the parameter range.
vec2 wkPathPos(float t) {
    float ft = 14.0 * clamp(t, 0.0, 1.0);
    float i = min(floor(ft), 13.0);
    int j = int(i);
    return mix(wkAnchor(j), wkAnchor(j + 1), ft - i);
}

// Per-index jitter in -0.5..0.5, so that repeated elements never sit at a constant pitch.
float wzJit(float i, float seed) { return hash21(vec2(1.37 * i + seed, 3.1 * seed)) - 0.5; }

// Soft-shouldered emissive ceiling: never reaches peak, 0 at v = 0.
float wzCap(float v, float peak) { return peak * (1.0 - exp(-v / max(peak, 1e-4))); }

// Anisotropic Gaussian blob at c with inverse radii sc.
float wkDiscG(vec2 q, vec2 c, vec2 sc) {
    vec2 d = (q - c) * sc;
    return exp(-dot(d, d));
}

// Twinkling point motes: one hashed point per grid cell, lit when the cell's hash is at most density.
float wkSparkle(vec2 uv, float scale, float time, vec2 stretch, float density) {
    vec2 g = uv * scale;
    vec2 cell = floor(g);
    float sel = hash21(cell);
    if (sel > density) return 0.0;
    vec2 pt = cell + 0.35 + 0.30 * vec2(hash21(cell + 7.1), hash21(cell + 3.7));
    vec2 d = (g - pt) * stretch;
    float tw = 0.72 + 0.28 * sin(time * (0.45 + 0.45 * sel) + 40.0 * sel);
    float dep = mix(1.0, 0.25, clamp(uv.y, 0.0, 1.0));
    return exp(-90.0 * dot(d, d)) * tw * dep;
}

// 1 where the land is revealed, down to 0.45 ahead of travel (the maps read left to right).
float wkReveal(vec2 uv) {
    if (!wkShown()) return 1.0;
    vec2 edge = wkPathPos(min(questWord(5) + 0.10, 1.0));
    float ahead = uv.x - edge.x;
    return 1.0 - clamp(2.6 * ahead, 0.0, 0.55);
}

// The sky behind the ridges.
vec3 wkSky(vec2 uv, vec3 skyTop, vec3 skyBot) { return mix(skyBot, skyTop, pow(clamp(1.3 * uv.y, 0.0, 1.0), 1.2)); }

// The nearest ridge whose crests can reach height y (4 when none can): above the highest crest fbm can reach
// a ridge's mask is exactly zero.
int wkNearestRidge(float y, float ridgeAmp) {
    int nearest = 0;
    while (nearest < 4 && y >= 0.16 + 0.13 * float(nearest) + 0.96875 * max(ridgeAmp, 0.0) + 0.004) ++nearest;
    return nearest;
}

// Ridge k's crest height at x, and its crest a little further along (for its slope).
vec2 wkRidgeCrests(float x, float time, int k, float ridgeAmp, float ridgeFreq, float drift) {
    float i = float(k);
    float base = 0.16 + 0.13 * i;
    float ph = x * ridgeFreq + 7.3 * i + time * drift * (0.004 + 0.002 * i);
    return vec2(base + fbm(vec2(ph, 3.1 * i)) * ridgeAmp, base + fbm(vec2(ph + 0.006 * ridgeFreq, 3.1 * i)) * ridgeAmp);
}

// Ridge k with the crests c (wkRidgeCrests) over col. Ridge 0 covers all below its base whole.
vec3 wkRidge(vec3 col, vec2 uv, int k, vec2 c, vec3 ridgeNear, vec3 ridgeFar, vec3 skyBot) {
    float i = float(k);
    float y = c.x;
    float m = nbSmooth(y + 0.0035, y - 0.0035, uv.y);
    vec3 rc = mix(ridgeNear, ridgeFar, i / 3.0);
    rc = mix(rc, skyBot, pow(i / 3.0, 0.7) * 0.55);
    float slope = clamp(30.0 * (y - c.y), -1.0, 1.0);
    rc *= 1.0 + 0.12 * slope;
    float depth = exp(-4.0 * (y - uv.y));
    return m <= 0.0 ? col : mix(col, mix(rc * (0.78 + 0.22 * depth), col, 0.30 * i / 3.0), m);
}

// The land hazed ahead of travel.
vec3 wkRevealed(vec3 col, vec2 uv, vec3 skyTop) { return mix(mix(skyTop, col, 0.35), col, wkReveal(uv)); }

// Sky with four layered ridges (farthest first), hazed ahead of travel. Only the ridges from the nearest one
// whose crests can reach the pixel are drawn. (A software rasteriser runs every branch of a pixel's program
// whatever the pixel; only a loop ends early, once none of the pixels drawn together needs another pass.)
vec3 wkTerrain(vec2 uv, float time, vec3 skyTop, vec3 skyBot, vec3 ridgeNear, vec3 ridgeFar, float ridgeAmp,
               float ridgeFreq, float drift) {
    vec3 col = wkSky(uv, skyTop, skyBot);
    int nearest = wkNearestRidge(uv.y, ridgeAmp);
    for (int k = 3; k >= nearest; --k)
        col = wkRidge(col, uv, k, wkRidgeCrests(uv.x, time, k, ridgeAmp, ridgeFreq, drift), ridgeNear, ridgeFar, skyBot);
    return wkRevealed(col, uv, skyTop);
}

// ---- Figures ------------------------------------------------------------------------------------------------

// Flying-dragon field 0..1, a side view facing +x; q relative to the dragon, flap 0..1, droop > 0.5 hangs
// the far wing limp.
float wzDragonSil(vec2 q, float flap, float size, float droop) {
    q /= size;
    // Every mass, the tail and both wings lie within 0.3 of the body: beyond it the field underflows to 0.
    if (dot(q, q) > 0.09) return 0.0;
    float s = wkDiscG(q, vec2(0.0), vec2(38.0, 95.0));
    s += wkDiscG(q, vec2(-0.012, 0.001), vec2(55.0, 110.0));
    s += wkDiscG(q, vec2(0.022, 0.007), vec2(120.0, 130.0));
    s += wkDiscG(q, vec2(0.032, 0.014), vec2(150.0, 160.0));
    s += wkDiscG(q, vec2(0.040, 0.021), vec2(170.0, 180.0));
    s += wkDiscG(q, vec2(0.047, 0.026), vec2(180.0, 200.0));
    s += wkDiscG(q, vec2(0.056, 0.024), vec2(320.0, 380.0));
    // Tail: a tapering ridge trailing aft and drooping.
    float tx = clamp((-q.x - 0.016) / 0.055, 0.0, 1.0);
    float tc = -0.001 - 0.016 * tx * tx;
    float tw = mix(0.0075, 0.0009, tx);
    float tr = (q.y - tc) / tw;
    s += exp(-tr * tr) * nbSmooth(-0.014, -0.020, q.x) * nbSmooth(-0.075, -0.065, q.x);
    // Near (f = 0) and far (f = 1) wings.
    for (int k = 0; k < 2; ++k) {
        float f = float(k);
        float angle = 1.25 - 0.35 * f - 0.95 * flap;
        if (k == 1 && droop > 0.5) angle = 0.30;
        vec2 wq = q - vec2(0.004 - 0.010 * f, 0.008);
        float ca = cos(angle);
        float sa = sin(angle);
        vec2 r = vec2(wq.x * ca + wq.y * sa, -wq.x * sa + wq.y * ca);
        float t = clamp(r.x / 0.058, 0.0, 1.0);
        float hw = mix(0.017, 0.0025, t);
        float bow = 0.006 * sin(3.14159265 * t);
        float wing = nbSmooth(hw, 0.45 * hw, abs(r.y - bow)) * nbSmooth(-0.003, 0.004, r.x) *
                     nbSmooth(0.061, 0.052, r.x);
        s += wing * (1.0 - 0.35 * f);
    }
    return clamp(s, 0.0, 1.0);
}

// Signed edge function of the edge a -> b at p (positive to the left).
float wkEdge(vec2 a, vec2 b, vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Stage-1 smoke: three leaning columns from the source that darken the sky.
vec3 wkDragonSmoke(vec2 uv, float s1, float time) {
    vec2 src = vec2(questWord(65), questWord(66));
    float rise = uv.y - src.y;
    if (rise <= 0.0 || rise >= 0.34) return vec3(0.0);
    float sharpness = max(260.0 - 520.0 * rise, 60.0);
    float smoke = 0.0;
    for (int k = 0; k < 3; ++k) {
        float i = float(k);
        float lean = 0.10 + 0.14 * wzJit(i, 4.2);
        float x = src.x + 0.016 * (i - 1.0) + rise * lean;
        float d = abs(uv.x - x - 0.010 * sin(7.0 * rise + 0.25 * time + i));
        smoke += exp(-d * sharpness) * exp(-5.0 * rise) * 0.20 * s1;
    }
    return -vec3(0.30, 0.30, 0.26) * smoke;
}

// Stage-2 flyer circling on the band.
vec3 wkDragonFlyer(vec2 uv, float s2, float time, bool wounded, bool aeonmaw, out float alpha) {
    alpha = 0.0;
    float speed = aeonmaw ? 0.05 : 0.07;
    vec2 c = vec2(0.5 + 0.16 * sin(speed * time), questWord(67) + 0.03 * cos(2.0 * speed * time));
    // It rolls through the turn: the side view narrows to edge-on and opens again mirrored.
    float facing = clamp(6.0 * cos(speed * time), -1.0, 1.0);
    if (abs(facing) < 1e-3) return vec3(0.0);
    vec2 q = uv - c;
    q.x /= facing;
    q.y += 0.22 * q.x * cos(speed * time);  // banking
    float rate = aeonmaw ? 0.35 : 0.55;
    float hitch = wounded ? 1.6 * sin(0.7 * time) : 0.0;
    float flap = 0.5 + 0.5 * sin(rate * time + hitch);
    float field;
    if (aeonmaw) {
        field = wzDragonSil(q, flap, 1.7, 0.0);
        for (int n = 1; n <= 3; ++n) {
            float fn = float(n);
            vec2 sq = q + vec2(0.075 + 0.045 * fn, -0.010 * sin(0.8 * time + 1.1 * fn));
            field = max(field, wkDiscG(sq, vec2(0.0), vec2(30.0 + 8.0 * fn, 90.0 + 20.0 * fn)) * (0.85 - 0.18 * fn));
        }
    } else {
        field = wzDragonSil(q, flap, 1.0, wounded ? 1.0 : 0.0);
    }
    if (field <= 0.0) return vec3(0.0);
    vec3 col = -vec3(0.38 * field * s2);
    if (aeonmaw) col += vec3(1.0, 0.45, 0.15) * field * field * field * (0.5 + 0.5 * sin(90.0 * q.x)) * 0.12 * s2;
    if (wounded) {
        float sr = (q.x - 0.5 * q.y + 0.006) / 0.004;
        col += vec3(0.95, 0.35, 0.22) * exp(-sr * sr) * field * field * 0.5 * s2;
    }
    alpha = field * s2;
    return col;
}

// Stage-3 perched dragon: folded wings, a raised S-neck, gripping its crag at the perch point.
vec3 wkDragonPerched(vec2 uv, float s3, float time, bool wounded, bool aeonmaw, out float alpha) {
    alpha = 0.0;
    vec2 q = uv - vec2(questWord(63), questWord(64));
    if (aeonmaw) q /= 1.5;
    vec2 p = vec2(1.6 * q.x, q.y);
    // Crag, masses, wing, neck and tail all lie inside this box; beyond it every term is 0.
    if (abs(p.x) > 0.2 || p.y < -0.15 || p.y > 0.25) return vec3(0.0);

    float crag = 0.0;
    if (p.y >= -0.12 && p.y <= 0.006) {
        float cragT = clamp((0.006 - p.y) / 0.12, 0.0, 1.0);
        float cragW = mix(0.013, 0.040, cragT) * (0.82 + 0.36 * fbm(vec2(90.0 * p.y, 5.1)));
        crag = nbSmooth(cragW, 0.55 * cragW, abs(p.x - 0.0032 + 0.010 * cragT));
    }

    float s = wkDiscG(p, vec2(-0.0096, 0.0180), vec2(71.0));   // haunch
    s += wkDiscG(p, vec2(0.0080, 0.0260), vec2(87.0));          // chest
    s += wkDiscG(p, vec2(0.0024, 0.0340), vec2(105.0));         // shoulder
    s += wkDiscG(p, vec2(0.0264, 0.0775), vec2(125.0));         // skull
    s += wkDiscG(p, vec2(0.0328, 0.0730), vec2(238.0));         // jaw
    s += wkDiscG(p, vec2(0.0392, 0.0762), vec2(208.0));         // snout
    s += wkDiscG(p, vec2(0.0184, 0.0825), vec2(238.0));         // horn root
    s += wkDiscG(p, vec2(0.0128, 0.0858), vec2(313.0));         // swept horn
    s += wkDiscG(p, vec2(0.0144, 0.0130), vec2(250.0, 118.0));  // foreleg
    s += wkDiscG(p, vec2(0.0200, 0.0040), vec2(147.0, 250.0));  // fore foot
    s += wkDiscG(p, vec2(-0.0072, 0.0045), vec2(125.0, 250.0)); // hind foot

    // Folded wing: a filled triangle with a leading-edge spar.
    float lift = 0.0016 * sin(0.31 * time);
    vec2 A = vec2(0.0030, 0.0330);
    vec2 B = vec2(-0.0080, 0.0640 + lift);
    vec2 C = vec2(-0.0280, 0.0180);
    float e = min(min(wkEdge(A, B, p), wkEdge(B, C, p)), wkEdge(C, A, p));
    s += nbSmooth(-2e-5, 3e-5, e);
    vec2 ab = B - A;
    float ts = clamp(dot(p - A, ab) / dot(ab, ab), 0.0, 1.0);
    float sd = length(p - (A + ab * ts));
    s += nbSmooth(mix(0.0058, 0.0010, ts), 0.0008, sd);

    // Neck: a swept S of seven overlapping masses.
    for (int j = 0; j <= 6; ++j) {
        float t = float(j) / 6.0;
        vec2 nc = vec2(0.0032 + 0.0176 * t - 0.0064 * sin(3.14159265 * t), 0.036 + 0.038 * t);
        s += wkDiscG(p, nc, vec2(1.0 / mix(0.0085, 0.0052, t)));
    }

    // Tail, dipping behind the crag and lifting at the tip.
    float txp = clamp((0.0016 - p.x) / 0.050, 0.0, 1.0);
    float tc = 0.017 - 0.016 * txp + 0.022 * txp * txp;
    float tr = (p.y - tc) / mix(0.0072, 0.0018, txp);
    s += exp(-tr * tr) * nbSmooth(0.0110, 0.0, p.x) * nbSmooth(0.052, 0.045, 0.0016 - p.x);
    s = clamp(s, 0.0, 1.0);

    float sil = nbSmooth(0.40, 0.55, s);
    float rim = nbSmooth(0.32, 0.44, s) * (1.0 - nbSmooth(0.52, 0.68, s));
    float core = nbSmooth(0.55, 0.86, s);
    vec3 col = -vec3(0.30, 0.29, 0.27) * crag * (1.0 - sil) * s3;  // rock behind
    col -= vec3(0.40, 0.38, 0.36) * sil * s3;
    col += vec3(0.17, 0.070, 0.055) * core * s3;  // an interior, not a void
    rim *= 0.25 + 0.75 * nbSmooth(-0.018, 0.020, p.x + 0.30 * p.y);  // lit from the fires ahead
    col += vec3(0.80, 0.30, 0.14) * rim * 0.34 * s3;

    // Dorsal plates.
    float plates = 0.0;
    for (int j = 0; j <= 5; ++j) {
        float t = float(j) / 5.0;
        vec2 pc = vec2(0.0040 + 0.0170 * t + 0.005 * wzJit(float(j), 3.1), 0.030 + 0.042 * t + 0.005 * wzJit(float(j), 7.4));
        plates += wkDiscG(p, pc, vec2(385.0)) * (0.83 + 0.35 * wzJit(float(j), 2.2));
    }
    col += vec3(0.60, 0.22, 0.11) * plates * core * 0.22 * s3;

    // Closed jaw, a dark seam.
    float jr = (p.y - 0.0742 + 0.10 * (p.x - 0.030)) / 0.0016;
    float seam = exp(-jr * jr) * nbSmooth(0.0250, 0.0285, p.x) * nbSmooth(0.0450, 0.0410, p.x);
    col -= vec3(0.10, 0.045, 0.035) * seam * core * s3;

    // One patient eye (a 9 s breath, no blink).
    float eye = wkDiscG(p, vec2(0.0286, 0.0790), vec2(440.0)) * (0.55 + 0.35 * sin(0.7 * time));
    col += vec3(1.0, 0.60, 0.20) * wzCap(1.6 * eye, 0.55) * s3;

    if (wounded) {
        float sr = (p.x + 0.006 + 0.7 * (p.y - 0.030)) / 0.0034;
        float scar = exp(-sr * sr) * nbSmooth(0.010, 0.048, p.y) * core;
        col += vec3(0.95, 0.35, 0.22) * wzCap(0.55 * scar, 0.40) * s3;
    }
    if (aeonmaw) {
        float belly = core * (0.5 + 0.5 * sin(120.0 * p.y)) * nbSmooth(0.040, 0.014, p.y);
        col += vec3(1.0, 0.50, 0.18) * wzCap(0.22 * belly, 0.24) * s3;
    }
    alpha = sil * s3;
    return col;
}

// The Cinderclock antagonist in its stage forms (word 6) and kinds (word 68); exactly one form at any stage.
vec3 wkDragon(vec2 uv, out float alpha) {
    alpha = 0.0;
    float stage = questWord(6);
    if (stage < 0.02) return vec3(0.0);
    float time = questWord(2);
    vec3 col = vec3(0.0);

    float s1 = clamp(stage, 0.0, 1.0) * (1.0 - clamp((stage - 0.85) / 0.3, 0.0, 1.0));
    if (s1 > 0.01) col += wkDragonSmoke(uv, s1, time);

    float kind = questWord(68);
    bool wounded = kind > 0.5 && kind < 1.5;
    bool aeonmaw = kind > 1.5 && kind < 2.5;

    float s2 = clamp(stage - 1.0, 0.0, 1.0) * (1.0 - clamp((stage - 2.25) / 0.25, 0.0, 1.0));
    if (s2 > 0.01) {
        float a2;
        col += wkDragonFlyer(uv, s2, time, wounded, aeonmaw, a2);
        alpha = max(alpha, a2);
    }

    float s3 = clamp((stage - 2.5) / 0.25, 0.0, 1.0);
    if (s3 > 0.01) {
        float a3;
        col += wkDragonPerched(uv, s3, time, wounded, aeonmaw, a3);
        alpha = max(alpha, a3);
    }
    return col;
}

// The traveller (Fen, a leather cloak, red scarf and lantern) or the young wizard (Corva, a midnight robe, a
// pointed hat and an orb), standing or walking on the path at word 69.
vec3 wzTraveler(vec2 uv, out float alpha) {
    alpha = 0.0;
    float tp = questWord(69);
    if (!wkShown() || tp <= 0.0) return vec3(0.0);
    float time = questWord(2);
    vec2 pos = wkPathPos(clamp(tp, 0.0, 1.0));
    float celebrate = questWord(7);
    bool walking = questWord(11) > 0.5;
    bool striding = (celebrate >= 0.0 && celebrate < 3.0) || walking;

    // Gait, coupled to distance as well as the clock so the legs never churn on the spot.
    float gait = striding ? sin(300.0 * tp + 1.6 * time) : 0.0;
    float groundY = pos.y;
    if (striding) {
        pos.y += 0.0018 * abs(gait);
        pos.x += 0.0015 * gait;
    } else {
        pos.y += 0.0012 * sin(0.8 * time);
    }
    vec2 q = uv - pos;

    bool wizard = questWord(70) >= 0.5;
    vec3 base = wizard ? vec3(0.13, 0.12, 0.27) : vec3(0.30, 0.22, 0.15);
    vec3 accent = wizard ? vec3(0.42, 0.36, 0.70) : vec3(0.52, 0.25, 0.21);
    vec3 trim = wizard ? vec3(0.62, 0.55, 0.95) : vec3(1.0, 0.75, 0.42);
    float staffX = wizard ? 0.0180 : 0.0186;
    float top = wizard ? 0.104 : 0.098;

    vec3 col = vec3(0.0);
    float sil = 0.0;
    // The figure's field stays below the rim threshold outside this box, so everything it masks is 0 there.
    if (abs(q.x) < 0.045 && q.y > -0.015 && q.y < 0.135) {
        // Legs and boots, two feet in antiphase.
        float gl = 0.0, gr = 0.0, liftL = 0.0, liftR = 0.0;
        if (striding) {
            gl = 0.0032 * clamp(gait, -1.0, 1.0);
            gr = 0.0032 * sin(300.0 * tp + 1.6 * time + 3.14159);
            liftL = 0.0035 * max(gait, 0.0);
            liftR = 0.0035 * max(-gait, 0.0);
        }
        vec2 bl = q - vec2(-0.006 + gl, 0.004 + liftL);
        vec2 br = q - vec2(0.006 + gr, 0.004 + liftR);
        float legs = wkDiscG(bl, vec2(0.0, 0.006), vec2(700.0, 280.0)) + wkDiscG(bl, vec2(0.001, 0.0), vec2(420.0, 700.0)) +
                     wkDiscG(br, vec2(0.0, 0.006), vec2(700.0, 280.0)) + wkDiscG(br, vec2(-0.001, 0.0), vec2(420.0, 700.0));

        vec2 headC;
        float s = 0.0;
        if (!wizard) {
            // Cloak, broad and waisted, its hem kicked back when striding.
            float hem = striding ? -0.004 * (0.5 + 0.5 * gait) : 0.0014 * sin(1.2 * time);
            float ty = clamp((q.y - 0.008) / 0.062, 0.0, 1.0);
            float wr = (ty - 0.60) / 0.20;
            float hw = mix(0.0205, 0.0080, ty) * (1.0 - 0.26 * exp(-wr * wr));
            s += nbSmooth(hw, 0.55 * hw, abs(q.x - hem * (1.0 - ty))) * nbSmooth(0.006, 0.014, q.y) *
                 nbSmooth(0.074, 0.066, q.y);
            s += wkDiscG(q, vec2(0.0, 0.072), vec2(120.0, 190.0));    // shoulders and chest
            s += wkDiscG(q, vec2(0.0005, 0.080), vec2(240.0, 300.0)); // neck
            // The arm that holds the staff.
            s += 1.15 * wkDiscG(q, vec2(0.009, 0.062), vec2(330.0, 430.0));
            s += 1.15 * wkDiscG(q, vec2(0.0138, 0.057), vec2(430.0, 620.0));
            s += wkDiscG(q, vec2(0.0182, 0.054), vec2(620.0));
            s += wkDiscG(q, vec2(-0.0125, 0.038), vec2(230.0, 210.0)); // satchel
            // Head in a deep cowl.
            headC = vec2(0.001, 0.087);
            s += wkDiscG(q, headC, vec2(215.0, 185.0));
            s += wkDiscG(q, vec2(0.0, 0.0905), vec2(175.0, 195.0));
            s += 0.60 * wkDiscG(q, vec2(0.0055, 0.0905), vec2(420.0, 620.0));
            // Scarf tail streaming back, longer when striding.
            float L = striding ? 0.013 : 0.008;
            if (q.x >= -0.009 - L && q.x <= -0.007) {
                float tx = clamp((-q.x - 0.009) / L, 0.0, 1.0);
                float sc = 0.073 + 0.0025 * tx * sin(6.0 * tx + time * (striding ? 5.0 : 1.5)) - 0.005 * tx * tx;
                float sr = (q.y - sc) / mix(0.0036, 0.0018, tx);
                s += 0.65 * exp(-sr * sr);
            }
        } else {
            // Robe, narrow shoulders and a wide sweeping hem.
            float hem = 0.0013 * sin(1.4 * time);
            float ty = clamp((q.y - 0.006) / 0.066, 0.0, 1.0);
            float hw = mix(0.0215, 0.0072, ty);
            s += nbSmooth(hw, 0.55 * hw, abs(q.x - hem * (1.0 - ty))) * nbSmooth(0.004, 0.012, q.y) *
                 nbSmooth(0.076, 0.068, q.y);
            s += wkDiscG(q, vec2(0.0, 0.074), vec2(140.0, 210.0));           // collar
            s += 1.2 * wkDiscG(q, vec2(0.009, 0.060), vec2(320.0, 430.0));   // sleeve
            s += 1.2 * wkDiscG(q, vec2(0.0135, 0.056), vec2(430.0, 600.0));  // forearm
            s += wkDiscG(q, vec2(0.0177, 0.054), vec2(620.0));                // hand
            headC = vec2(0.0, 0.0885);
            s += wkDiscG(q, headC, vec2(200.0, 170.0));
            s += wkDiscG(q, vec2(-0.0055, 0.084), vec2(430.0, 380.0));       // hair wisp
            // Hat: a brim wider than the cone, a flopping cone and a starred tip.
            s += wkDiscG(q, vec2(0.0, 0.0925), vec2(88.0, 700.0));
            if (q.y >= 0.0925 && q.y <= 0.1205) {
                float hy = clamp((q.y - 0.0925) / 0.028, 0.0, 1.0);
                float chw = mix(0.0092, 0.0014, hy);
                float flop = hy * hy * (0.0045 + (striding ? 0.0030 * gait : 0.0012 * sin(1.1 * time)));
                s += nbSmooth(chw, 0.5 * chw, abs(q.x - flop));
            }
            s += wkDiscG(q, vec2(0.0062 + 0.0010 * sin(1.1 * time), 0.1215), vec2(1400.0, 1300.0));
        }
        s = clamp(s + 0.9 * legs, 0.0, 1.0);

        sil = nbSmooth(0.40, 0.55, s);
        float rim = nbSmooth(0.33, 0.43, s) * (1.0 - nbSmooth(0.52, 0.66, s));
        float body = nbSmooth(0.55, 0.85, s);
        col = -vec3(0.36 * sil) + base * body * 0.85;
        rim *= 0.30 + 0.70 * nbSmooth(-0.004, 0.010, q.x + 0.5 * q.y);  // light from one side
        col += (wizard ? trim : 0.8 * trim) * rim * 0.38;

        // Costume details.
        if (!wizard) {
            float wrap = wkDiscG(q, vec2(0.0, 0.077), vec2(340.0, 1400.0));
            float mask = (q.x <= -0.007 && q.y >= 0.062 && q.y <= 0.080) ? 0.55 : 0.0;
            col += accent * clamp(wrap + mask * s, 0.0, 1.0) * body * 0.9;
            float belt = (q.y - 0.040) / 0.003;
            col += vec3(0.16, 0.11, 0.07) * exp(-belt * belt) * body;
            col += vec3(1.0, 0.92, 0.7) * wkDiscG(q, vec2(0.001, 0.040), vec2(2400.0, 2200.0)) * 0.55;
            col += vec3(0.20, 0.14, 0.09) * wkDiscG(q, vec2(-0.0125, 0.041), vec2(320.0, 520.0)) * body;
            if (abs(q.x) <= 0.016) {
                float st = (0.9 * q.x + 0.55 * (q.y - 0.056)) / 0.0022;
                col -= vec3(0.06, 0.05, 0.04) * exp(-st * st) * body;
            }
        } else {
            if (abs(q.x) <= 0.0095) {
                float hb = (q.y - 0.0950) / 0.0026;
                col += accent * exp(-hb * hb) * body;
            }
            col += vec3(1.0, 0.95, 0.8) * wkDiscG(q, vec2(0.0035, 0.0950), vec2(2600.0, 2400.0)) * 0.5;
            float br0 = (q.y - 0.012) / 0.0025;
            float band = exp(-br0 * br0) * body;
            float dust = 0.0;
            for (int j = 0; j <= 2; ++j) {
                float dx = mix(-0.014, 0.014, wzJit(float(j), 5.0));
                float dr = (q.x - dx) / 0.0022;
                dust += exp(-dr * dr) * (0.6 + 0.4 * wzJit(float(j), 9.0));
            }
            col += trim * band * (0.15 + 0.22 * dust);
            col += vec3(1.0, 0.95, 0.8) * wkDiscG(q, vec2(0.0, 0.046), vec2(2200.0, 2000.0)) * 0.5;
            col += trim * wkDiscG(q, vec2(0.0062, 0.1220), vec2(2000.0, 1900.0)) * 0.6;
        }

        // Face: shade under the brim or cowl, two eye glints that blink once every 11.1 s.
        col -= vec3(0.10, 0.09, 0.08) * wkDiscG(q, headC + vec2(0.002, -0.001), vec2(420.0, 380.0)) * body;
        vec2 e1 = q - (headC + vec2(-0.0026, 0.0004));
        vec2 e2 = q - (headC + vec2(0.0032, 0.0004));
        float blink = nbSmooth(0.0, 0.020, abs(fract(0.09 * time) - 0.02) - 0.004);
        float eyes = (exp(-2600000.0 * dot(e1, e1)) + exp(-2600000.0 * dot(e2, e2))) * blink;
        col += (wizard ? vec3(0.85, 0.85, 1.0) * 0.80 : vec3(1.0, 0.9, 0.7) * 0.55) * eyes * body;

        // Staff.
        if (q.y >= 0.0 && q.y <= top) {
            float sr = (q.x - staffX) / 0.0013;
            col -= vec3(0.26 * 0.8 * clamp(exp(-sr * sr), 0.0, 1.0));
        }
        if (!wizard) {
            // Crook, lantern cord and cage.
            vec2 ck = q - vec2(staffX - 0.0034, top - 0.0004);
            if (ck.y >= -0.0016) {
                float cr = (length(ck) - 0.0036) / 0.0012;
                col -= vec3(0.26 * 0.8 * exp(-cr * cr));
            }
            vec2 cd = q - vec2(staffX - 0.0066, top - 0.0038);
            if (abs(cd.y) <= 0.0036) {
                float cx = cd.x / 0.0006;
                col -= vec3(0.22 * 0.7 * exp(-cx * cx));
            }
        }
    }

    if (!wizard) {
        // The lantern swings from the crook; its light and its pool on the ground reach past the figure.
        float swing = sin(time * (striding ? 4.2 : 1.4)) * (striding ? 0.0028 : 0.0010);
        vec2 lamp = vec2(staffX - 0.0066 + swing, top - 0.0074);
        float dL = length(q - lamp);
        float flicker = 0.92 + 0.08 * sin(0.9 * time);
        float cage = (dL - 0.0034) / 0.0009;
        col -= vec3(0.20 * exp(-cage * cage));
        float lr = dL / 0.0030;
        col += trim * wzCap(1.1 * exp(-lr * lr) + 0.34 * exp(-130.0 * dL), 0.62) * flicker;
        col += trim * wkDiscG(q, vec2(staffX - 0.006, 0.002), vec2(90.0, 700.0)) * 0.10;
    } else {
        // The orb over the staff, and the motes it sheds while striding.
        float bob = striding ? 0.0012 * gait : 0.0006 * sin(0.8 * time);
        vec2 orb = vec2(staffX, top + 0.0032 + bob);
        float dO = length(q - orb);
        float pulse = 0.92 + 0.08 * sin(0.85 * time);
        float orr = dO / 0.0030;
        col += trim * wzCap(0.8 * exp(-orr * orr) + 0.30 * exp(-220.0 * dO), 0.50) * pulse;
        col += trim * wzCap(1.2 * nbSmooth(0.0024, 0.0012, dO), 0.50);
        if (striding) {
            for (int m = 0; m <= 2; ++m) {
                float fm = float(m);
                float ph = fract(0.28 * time + 0.33 * fm);
                vec2 mote = orb + vec2(0.005 * sin(11.0 * (ph + fm)), 0.024 * ph);
                col += trim * exp(-800.0 * length(q - mote)) * (1.0 - ph) * 0.5;
            }
        }
    }

    // Ground contact shadow under the feet.
    col -= vec3(0.08 * wkDiscG(uv, vec2(pos.x, groundY - 0.001), vec2(70.0, 900.0)));
    alpha = 0.95 * sil;
    return col;
}

// Tolliver the troll (antagonist kind 3) at the perch point: his mischief grows with word 6, annoying rather
// than menacing; on track (stage below 0.5) a key ring glints at his belt.
vec3 wzTroll(vec2 uv, out float alpha) {
    alpha = 0.0;
    if (!wkShown()) return vec3(0.0);
    float time = questWord(2);
    float stage = clamp(questWord(6), 0.0, 3.0);
    float wander = 0.009 * stage * sin(0.13 * time);
    float bounce = abs(sin(0.16 * time)) * (0.0015 + 0.0008 * stage);
    float lean = 0.055 * stage;
    vec2 q0 = uv - vec2(questWord(63), questWord(64)) - vec2(wander, bounce);
    vec2 q = vec2(q0.x - q0.y * lean, q0.y);
    vec2 p = vec2(1.6 * q.x, q.y);
    // Every mass lies inside this box; beyond it the field, the eyes and the glint are 0.
    if (abs(p.x) > 0.15 || p.y < -0.08 || p.y > 0.20) return vec3(0.0);

    float armSw = 0.0012 * sin(0.11 * time);
    float s = 0.0;
    for (int k = 0; k < 2; ++k) {
        float sx = k == 0 ? -1.0 : 1.0;  // left member: -x and +armSw; right: +x and -armSw
        s += wkDiscG(p, vec2(sx * 0.0125, 0.0055), vec2(160.0, 210.0));           // feet
        s += wkDiscG(p, vec2(sx * 0.0090, 0.0130), vec2(230.0, 150.0));           // legs
        s += wkDiscG(p, vec2(sx * 0.0205, 0.0230 - sx * armSw), vec2(167.0, 125.0)); // upper arms
        s += wkDiscG(p, vec2(sx * 0.0225, 0.0135 - sx * armSw), vec2(222.0, 238.0)); // fists
        s += wkDiscG(p, vec2(sx * 0.0180, 0.0575), vec2(222.0, 263.0));           // ears
    }
    s += wkDiscG(p, vec2(0.0, 0.0200), vec2(59.0, 77.0));   // gut
    s += wkDiscG(p, vec2(0.0, 0.0295), vec2(100.0));        // shoulders
    s += wkDiscG(p, vec2(0.0, 0.0530), vec2(61.0, 80.0));   // head, larger than the shoulders

    // The knit cap, a field of its own so it colours without bleeding into the hide.
    float flop = 0.0016 * sin(0.12 * time);
    float cap = clamp(wkDiscG(p, vec2(0.0, 0.0700), vec2(95.0, 111.0)) + wkDiscG(p, vec2(0.0, 0.0645), vec2(75.0, 455.0)) +
                      wkDiscG(p, vec2(0.0075 + 0.6 * flop, 0.0740), vec2(200.0, 250.0)) +
                      wkDiscG(p, vec2(0.0145 + flop, 0.0762), vec2(238.0, 263.0)), 0.0, 1.0);
    s = clamp(s + cap, 0.0, 1.0);

    float sil = nbSmooth(0.40, 0.55, s);
    float rim = nbSmooth(0.28, 0.44, s) * (1.0 - nbSmooth(0.50, 0.72, s));
    float core = nbSmooth(0.46, 0.70, s);
    vec3 col = -vec3(0.24, 0.23, 0.21) * sil + vec3(0.30, 0.35, 0.26) * core * 0.78;  // river-stone moss
    rim *= 0.30 + 0.70 * nbSmooth(-0.014, 0.014, p.x + 0.35 * p.y);  // light off the mine mouth
    col += vec3(0.56, 0.64, 0.46) * rim * 0.34;
    col += vec3(0.11, 0.12, 0.08) * wkDiscG(p, vec2(0.0, 0.0205), vec2(105.0, 125.0)) * core;  // pale belly
    col += vec3(0.09, 0.10, 0.06) * wkDiscG(p, vec2(0.0, 0.0462), vec2(125.0, 200.0)) * core;  // jaw shelf

    float capM = nbSmooth(0.35, 0.60, cap) * sil;
    col += vec3(0.46, 0.13, 0.11) * capM * 0.90;
    col += vec3(0.62, 0.55, 0.44) * wkDiscG(p, vec2(0.0, 0.0645), vec2(80.0, 800.0)) * capM * 0.35;
    col += vec3(0.60, 0.20, 0.17) * wkDiscG(p, vec2(0.0145 + flop, 0.0762), vec2(330.0, 360.0)) * sil * 0.50;

    // Face: heavy brow, small eyes, potato nose, grumpy mouth and a snaggletooth.
    col -= vec3(0.11, 0.11, 0.09) * wkDiscG(p, vec2(0.0, 0.0585), vec2(115.0, 385.0)) * core;
    float eyes = wkDiscG(p, vec2(-0.0072, 0.0552), vec2(385.0)) + wkDiscG(p, vec2(0.0072, 0.0552), vec2(385.0));
    col += vec3(1.0, 0.80, 0.34) * wzCap(0.50 * eyes, 0.36);
    col += vec3(0.10, 0.11, 0.07) * wkDiscG(p, vec2(0.0, 0.0495), vec2(200.0, 250.0)) * core;
    vec2 m = p - vec2(0.0, 0.0445);
    float mr = (m.y + 40.0 * m.x * m.x) / 0.0016;
    float mouth = exp(-mr * mr) * nbSmooth(0.0135, 0.0105, abs(m.x));
    col -= vec3(0.12, 0.12, 0.10) * mouth * core;
    col += vec3(0.80, 0.78, 0.70) * wkDiscG(p, vec2(0.0055, 0.0418), vec2(500.0, 555.0)) * sil * 0.50;

    if (stage < 0.5) {
        float twinkle = 0.76 + 0.24 * sin(0.55 * time);
        col += vec3(1.0, 0.9, 0.6) * wzCap(wkDiscG(p, vec2(0.0125, 0.0250), vec2(500.0)) * 0.30 * twinkle, 0.28);
    }
    alpha = sil;
    return col;
}

// ---- Compositors --------------------------------------------------------------------------------------------

// The Wakelands quest layer: the dragon and the traveller over the landscape; the poster view returns it as is.
vec3 wkQuestLayer(vec2 uv, vec3 base) {
    if (!wkShown()) return base;
    float aD, aT;
    vec3 dragon = wkDragon(uv, aD);
    vec3 traveller = wzTraveler(uv, aT);
    base = mix(base, 0.45 * base, clamp(1.4 * aT, 0.0, 0.7));  // the figure owns its pixels
    return base + dragon + traveller;
}

// The Wizard Realm quest layer: the antagonist by word 68 (below 2.5 the dragon, below 3.5 the troll, else
// none: the rain is scene 124's own landscape) and the traveller.
vec3 wzQuestLayer(vec2 uv, vec3 base) {
    if (!wkShown()) return base;
    float kind = questWord(68);
    float aA = 0.0, aT;
    vec3 antagonist = vec3(0.0);
    if (kind < 2.5) antagonist = wkDragon(uv, aA);
    else if (kind < 3.5) antagonist = wzTroll(uv, aA);
    vec3 traveller = wzTraveler(uv, aT);
    base = mix(base, 0.45 * base, clamp(1.4 * aT, 0.0, 0.7));
    return base + antagonist + traveller;
}
