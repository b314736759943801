// ============================================================================================================
// Lazy Potato: personified fruit and vegetables on permanent vacation, drawn as a pencil cartoon.
// Recipe: a cream-paper grade (lpGrade: time-of-day tint, paper tooth from the grain control, soft vignette),
// wobbly hand-inked outlines (lpInk), coloured-pencil fills with crescent shading and diagonal hatching
// (lpBody), dot eyes and a smile arc that blink, blush dabs, and in every scene a laptop parked nearby and
// pointedly ignored. Positions are authored in the aspect-corrected space P = (uv.x * ax, uv.y), ax = width /
// height, so the drawings keep their proportions on any screen shape.
// Time: every animation runs on tm = time * motion, so at motion 0 each scene is a still drawing; the grain
// control only sets the (still) paper tooth.
// Noise: lpFbm, the pencil-ink noise, takes LP_FBM_OCT octaves (4 on low-power GPUs); fills and the grade keep
// the shared five-octave fbm.
// Cost gates: work whose result is exactly zero is skipped (an ink line beyond its widest wobble, a fill or a
// body outside its shape, a loop of fronds, leaves or stones outside its reach, a band that a later
// full-strength layer paints over). Each gate is LP_GATE(needed); defining LP_NO_GATES turns them all off,
// which must give bit-identical pictures. Inside a loop the noise that every iteration shares (the ink's
// wobble and texture, a fill's fbm) is looked up once, before the loop.
// ============================================================================================================

// With the gates off every gate still branches, on a condition that is always true when drawing (the width
// is positive) but unknown to the compiler: both builds keep the same code shape, so the compiler fuses and
// orders the arithmetic alike and the only difference is the work skipped.
#ifdef LP_NO_GATES
#define LP_GATE(needed) ((needed) || u.res.x > 0.0)
#else
#define LP_GATE(needed) (needed)
#endif
// A fill or mask whose edge ends at e (zero from e on) is needed only below it; the margin keeps the skipped
// side clear of rounding in the edge division.
#define LP_INSIDE(d, e) LP_GATE((d) < (e) + 0.0005)

const vec3 lpInkC = vec3(0.25, 0.185, 0.15);  // warm graphite, the colour of every inked line

// ---- Shape functions (signed distances, negative inside) ----------------------------------------------------

float sminLP(float a, float b, float k) {
    float h = clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
    return mix(b, a, h) - k * h * (1.0 - h);
}

float sdEllLP(vec2 p, vec2 r) { return (length(p / r) - 1.0) * min(r.x, r.y); }

float sdCapLP(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - r;
}

// A bottom bulb and a smaller top bulb, smoothly joined (pear, avocado).
float sdPearLP(vec2 p, float r) {
    return sminLP(length(p) - r, length(p - vec2(0.0, 1.15 * r)) - 0.62 * r, 0.55 * r);
}

// ---- Pack noise, ink and paint ------------------------------------------------------------------------------

float lpFbm(vec2 p) {
    float v = 0.0;
    float a = 0.5;
    for (int i = 0; i < LP_FBM_OCT; ++i) {
        v += a * vnoise(p);
        p *= 2.02;
        a *= 0.5;
    }
    return v;
}

// The two noise values of a pencil line at P: its hand wobble (x) and its graphite texture (y). They depend on
// P alone, so a loop of lines looks them up once.
vec2 lpInkNoise(vec2 P) { return vec2(lpFbm(55.0 * P), lpFbm(150.0 * P)); }

// Pencil-line coverage along d = 0 with the noise of lpInkNoise.
float lpInkWith(float d, vec2 nz, float w) {
    float dd = d + (nz.x - 0.5) * 1.4 * w;
    float line = 1.0 - nbSmooth(0.55 * w, w, abs(dd));
    float tex = 0.68 + 0.32 * nz.y;
    return clamp(1.30 * line * tex, 0.0, 1.0);
}

// Pencil-line coverage along d = 0 with hand wobble and graphite texture. The wobble moves the line by at
// most 0.7 w, so from |d| = 1.8 w on the line is exactly empty and its two noise lookups are skipped.
float lpInk(float d, vec2 P, float w) {
    if (!LP_GATE(abs(d) < 1.8 * w)) return 0.0;
    return lpInkWith(d, lpInkNoise(P), w);
}

// Fill of a distance d with edge e.
float lpFill(float d, float e) { return 1.0 - nbSmooth(0.0, e, d); }

// Ink d with strength k (width w); lpInkedWith with the noise of lpInkNoise looked up once for a loop.
vec3 lpInked(vec3 col, float d, vec2 P, float k, float w) { return mix(col, lpInkC, k * lpInk(d, P, w)); }
vec3 lpInkedWith(vec3 col, float d, vec2 nz, float k, float w) { return mix(col, lpInkC, k * lpInkWith(d, nz, w)); }

// An inked line of strength k at height at, with the edges e0 and e1.
vec3 lpInkedLine(vec3 col, float y, float at, float k, float e0, float e1) {
    return mix(col, lpInkC, k * (1.0 - nbSmooth(e0, e1, abs(y - at))));
}

// ---- Pack grade ---------------------------------------------------------------------------------------------

vec3 lpGrade(vec3 col, vec2 uv, Uniforms uu) {
    float k = 0.5 * clamp(uu.tod, 0.0, 2.0);
    col *= mix(vec3(0.93, 0.97, 1.07), vec3(1.07, 1.00, 0.90), k);
    float g = clamp(uu.grain, 0.0, 2.0);
    if (LP_GATE(g > 0.0)) {  // at grain 0 both factors are exactly 1
        col *= 1.0 + (fbm(uv * vec2(300.0, 170.0)) - 0.5) * 0.09 * g;
        col *= 1.0 + (hash21(917.3 * uv) - 0.5) * 0.04 * g;
    }
    vec2 dv = uv - 0.5;
    return col * (1.0 - 0.26 * dot(dv, dv));
}

// ---- Character helpers --------------------------------------------------------------------------------------

// The coloured-pencil body of distance d; rel is the point relative to the body's centre.
vec3 lpBody(vec3 col, vec2 P, vec2 rel, float d, float size, vec3 base) {
    if (LP_INSIDE(d, 0.0035)) {
        float fill = 1.0 - nbSmooth(0.0, 0.0035, d);
        vec2 L = normalize(vec2(-0.55, 0.80));
        float sz = max(size, 1e-4);
        float lin = clamp(dot(rel, L) / sz, -1.0, 1.0);
        vec3 body = base * (0.93 + 0.15 * lin);
        float cres = nbSmooth(-0.34 * size, 0.0, d) * clamp(-dot(rel / sz, L), 0.0, 1.0);
        body *= 1.0 - 0.26 * cres;
        float hat = 0.5 + 0.5 * sin(480.0 * (P.x + P.y));
        body *= 1.0 - 0.12 * nbSmooth(0.5, 0.95, hat) * cres;
        body += vec3(0.9, 0.9, 0.85) * 0.13 * exp(-length(rel - 0.5 * size * L) / (0.5 * sz));
        body *= 0.95 + 0.10 * fbm(90.0 * P);
        col = mix(col, body, fill);
    }
    return lpInked(col, d, P, 0.85, 0.006);
}

// Eyes and smile (1 on them); blinks once per cycle of about 4.5 s with a phase from the face centre.
float lpFaceM(vec2 P, vec2 c, float s, float t) {
    vec2 p = (P - c) / s;
    if (!LP_GATE(dot(p, p) < 1.44)) return 0.0;  // eyes and smile lie well within |p| < 1.2
    float ph = 6.0 * hash21(13.7 * c);
    float cyc = fract(0.22 * (t + ph));
    float blink = clamp(nbSmooth(0.90, 0.94, cyc) - nbSmooth(0.97, 1.0, cyc), 0.0, 1.0);
    float eh = mix(1.0, 0.12, blink);
    vec2 er = vec2(0.095, 0.130 * eh);
    float e = min(sdEllLP(p - vec2(-0.40, 0.16), er), sdEllLP(p - vec2(0.40, 0.16), er));
    float eyes = 1.0 - nbSmooth(0.0, 0.05, e);
    vec2 sp = p - vec2(0.0, 0.10);
    float arc = abs(length(sp) - 0.34);
    float a = nbAtan2(sp.y, sp.x);
    float smile = (1.0 - nbSmooth(0.035, 0.065, arc)) * ((a >= -2.60 && a <= -0.55) ? 1.0 : 0.0);
    return clamp(eyes + smile, 0.0, 1.0);
}

float lpBlushM(vec2 P, vec2 c, float s) {
    vec2 p = (P - c) / s;
    vec2 r = vec2(0.16, 0.10);
    return 1.0 - nbSmooth(0.0, 0.12, min(sdEllLP(p - vec2(-0.62, -0.06), r), sdEllLP(p - vec2(0.62, -0.06), r)));
}

float lpShadowM(vec2 P, vec2 c, vec2 r) {
    vec2 q = (P - c) / r;
    return exp(-1.6 * dot(q, q));
}

// The face (ink by faceK) and the blush (by blushK on the body's fill).
vec3 lpFaceBlush(vec3 col, vec2 P, vec2 fc, float s, float tm, float faceK, vec3 blushC, float blushK,
                 float bodyFill) {
    col = mix(col, lpInkC, faceK * lpFaceM(P, fc, s, tm));
    return mix(col, blushC, blushK * lpBlushM(P, fc, s) * bodyFill);
}

// ---- Props --------------------------------------------------------------------------------------------------

// The ever-present laptop; base = bottom centre, s = keyboard half-width.
vec3 lpLaptop(vec3 col, vec2 P, vec2 base, float s, float t) {
    vec2 q = (P - base) / s;
    float kb = sdBox2(q - vec2(0.0, 0.07), vec2(1.0, 0.10)) - 0.04;
    vec2 sq = q - vec2(-0.04, 0.78);
    sq.x += 0.10 * sq.y;
    float scr = sdBox2(sq, vec2(0.82, 0.58)) - 0.05;
    float scrIn = sdBox2(sq, vec2(0.70, 0.46)) - 0.03;
    float kbM = 1.0 - nbSmooth(0.0, 0.03, kb);
    float scrM = 1.0 - nbSmooth(0.0, 0.03, scr);
    float inM = 1.0 - nbSmooth(0.0, 0.03, scrIn);
    vec3 shell = vec3(0.82, 0.83, 0.86);
    col = mix(col, shell * (0.92 + 0.08 * clamp(q.y, 0.0, 1.0)), max(kbM, scrM));
    vec3 glow = vec3(0.55, 0.86, 0.92);
    float shim = 0.85 + 0.15 * sin(9.0 * sq.y + 0.9 * t) * sin(5.0 * sq.x - 0.6 * t);
    col = mix(col, glow * shim, inM);
    col = mix(col, 0.70 * shell, 0.5 * kbM * (1.0 - nbSmooth(0.01, 0.03, abs(q.y - 0.10))));
    col = mix(col, lpInkC, 0.85 * max(lpInk(s * kb, P, 0.005), lpInk(s * scr, P, 0.005)));
    return col + glow * 0.05 * exp(-3.0 * max(scrIn, 0.0));
}

// A blobby hand-drawn cloud with a flat base.
vec3 lpCloud(vec3 col, vec2 P, vec2 c, float s) {
    vec2 q = P - c;
    float d = min(min(length(q - vec2(-0.42, -0.02) * s) - 0.30 * s, length(q - vec2(-0.05, 0.12) * s) - 0.40 * s),
                  length(q - vec2(0.38, 0.0) * s) - 0.28 * s);
    d = max(d, -(q.y + 0.26 * s));
    col = mix(col, vec3(0.99, 0.985, 0.96) * (1.0 - 0.06 * nbSmooth(-0.10 * s, 0.0, d)), 0.96 * lpFill(d, 0.004));
    return lpInked(col, d, P, 0.5, 0.005);
}

// An inked disc with twelve wobbling dash rays.
vec3 lpSun(vec3 col, vec2 P, vec2 c, float r, float t) {
    float dist = length(P - c);
    float d = dist - r;
    vec3 sc = vec3(1.0, 0.86, 0.45);
    col = mix(col, sc, 0.95 * lpFill(d, 0.004));
    col = lpInked(col, d, P, 0.6, 0.005);
    if (LP_GATE(dist >= 1.18 * r && dist <= 1.56 * r)) {  // the longest ray ends at 1.56 r
        float a = (nbAtan2(P.y - c.y, P.x - c.x) / 6.28318531 + 0.5) * 12.0;
        float n = floor(a);
        if (abs(fract(a) - 0.5) <= 0.10 && dist >= 1.18 * r && dist <= r * (1.42 + 0.14 * sin(0.6 * t + 2.1 * n)))
            col = mix(col, 0.95 * sc, 0.75);
    }
    return col;
}

// A two-segment trunk swaying gently, six ellipse fronds and coconuts.
vec3 lpPalm(vec3 col, vec2 P, vec2 base, float h, float lean, float tm) {
    float sway = 0.03 * sin(0.35 * tm + 9.0 * base.x);
    vec2 top = base + vec2(lean + sway, 1.0) * h;
    vec2 mid = base + vec2(0.45 * (lean + sway), 0.52) * h;
    float d = min(sdCapLP(P, base, mid, 0.030 * h), sdCapLP(P, mid, top, 0.023 * h));
    if (LP_INSIDE(d, 0.004))
        col = mix(col, vec3(0.64, 0.48, 0.35) * (0.85 + 0.3 * fbm(60.0 * P)), lpFill(d, 0.004));
    col = lpInked(col, d, P, 0.8, 0.005);
    // Every frond lies within 0.55 h of the crown top; from 0.04 beyond that each frond distance is at least
    // 0.012, past its fill and its ink.
    vec2 crown = P - top;
    float reach = 0.55 * h + 0.04;
    if (LP_GATE(dot(crown, crown) < reach * reach)) {
        float leafNoise = fbm(50.0 * P);
        vec2 nz = lpInkNoise(P);
        for (int i = 0; i < 6; ++i) {
            float fi = float(i);
            float th = 2.90 - 0.53 * fi + 0.05 * sin(0.5 * tm + 1.7 * fi);
            vec2 q = rot2(crown, -th);
            float ld = sdEllLP(q - vec2(0.275 * h, 0.0), vec2(0.275 * h, 0.085 * h));
            vec3 leaf = vec3(0.33, 0.60, 0.35) * (0.78 + 0.28 * hash21(vec2(fi, 3.7))) * (0.92 + 0.16 * leafNoise);
            col = mix(col, leaf, lpFill(ld, 0.004));
            col = lpInkedWith(col, ld, nz, 0.7, 0.0045);
        }
    }
    float cd = min(length(P - top - vec2(-0.030, -0.03) * h) - 0.035 * h,
                   length(P - top - vec2(0.030, -0.045) * h) - 0.032 * h);
    col = mix(col, vec3(0.48, 0.36, 0.26), lpFill(cd, 0.004));
    return lpInked(col, cd, P, 0.7, 0.004);
}

// A piña colada with straw, paper umbrella and pineapple wedge.
vec3 lpDrink(vec3 col, vec2 P, vec2 base, float s) {
    vec2 q = (P - base) / s;
    float gd = sdBox2(q - vec2(0.0, 0.5), vec2(0.32 + 0.10 * q.y, 0.5)) - 0.06;
    float fd = max(gd + 0.07, q.y - 0.78);
    col = mix(col, vec3(0.90, 0.92, 0.94), 0.55 * (1.0 - nbSmooth(0.0, 0.03, gd)));
    col = mix(col, vec3(0.98, 0.92, 0.78), 0.95 * (1.0 - nbSmooth(0.0, 0.03, fd)));
    float straw = sdBox2(rot2(q - vec2(0.16, 0.95), 0.30), vec2(0.035, 0.40));
    col = mix(col, vec3(0.95, 0.35, 0.42), 1.0 - nbSmooth(0.0, 0.02, straw));
    float stick = sdCapLP(q, vec2(-0.10, 0.75), vec2(-0.30, 1.32), 0.020);
    col = mix(col, vec3(0.55, 0.40, 0.28), 1.0 - nbSmooth(0.0, 0.02, stick));
    vec2 um = q - vec2(-0.30, 1.32);
    float brolly = max(1.15 * abs(um.x) + um.y - 0.28, -um.y - 0.04);
    col = mix(col, vec3(0.98, 0.55, 0.30), 1.0 - nbSmooth(0.0, 0.03, brolly));
    vec2 v = q - vec2(0.34, 1.00);
    float wedge = max(1.2 * abs(v.x) + 0.8 * v.y - 0.16, -v.y - 0.10);
    col = mix(col, vec3(0.99, 0.85, 0.35), 1.0 - nbSmooth(0.0, 0.03, wedge));
    return lpInked(col, s * gd, P, 0.8, 0.005);
}

// Rows of drifting scallop highlights on water (mask 0..1).
float lpScallop(vec2 P, float tm, float scale) {
    vec2 g = vec2(scale * P.x + 0.35 * tm, 2.1 * scale * P.y);
    vec2 id = floor(g);
    vec2 f = fract(g) - vec2(0.5, 0.35);
    float r = length(f * vec2(1.0, 2.4));
    float on = (f.y <= 0.0 && hash21(id) >= 0.45) ? 1.0 : 0.0;
    return (1.0 - nbSmooth(0.02, 0.05, abs(r - 0.34))) * on;
}

// Three rising wisps of steam.
vec3 lpSteam(vec3 col, vec2 P, vec2 src, float tm, float h) {
    for (int i = 0; i < 3; ++i) {
        float fi = float(i);
        float x0 = src.x + 0.05 * (fi - 1.0);
        float rise = fract(0.06 * tm + 0.37 * fi);
        float y = src.y + rise * h;
        float wob = 0.02 * sin(0.8 * tm + 2.0 * fi + 9.0 * rise);
        float d = abs(P.x - x0 - wob - 0.015 * sin(18.0 * (P.y - src.y) + tm + 3.0 * fi));
        float band = nbSmooth(0.10, 0.0, abs(P.y - y) - 0.04);
        col += vec3(0.95) * exp(-90.0 * d) * band * (1.0 - rise) * 0.40;
    }
    return col;
}

// Flickering cartoon flames and a hot core.
vec3 lpFlame(vec3 col, vec2 P, vec2 base, float s, float tm) {
    for (int i = 0; i < 3; ++i) {
        float fi = float(i);
        float fl = 0.85 + 0.15 * sin(tm * (3.0 + fi) + 2.6 * fi);
        vec2 q = (P - base) / (s * fl);
        q.x += 0.10 * sin(2.2 * tm + 2.1 * fi) * clamp(q.y, 0.0, 2.0);
        q.x *= 1.0 + 1.3 * max(q.y, 0.0);
        float d = sdEllLP(q - vec2(0.55 * (fi - 1.0), 0.42), vec2(0.34, 0.55));
        vec3 fc = i == 1 ? vec3(1.0, 0.78, 0.25) : vec3(0.98, 0.45, 0.15);
        col = mix(col, fc, 0.95 * (1.0 - nbSmooth(0.0, 0.10, d)));
    }
    vec2 q = (P - base) / s;
    return mix(col, vec3(1.0, 0.95, 0.7), 0.9 * (1.0 - nbSmooth(0.0, 0.08, sdEllLP(q - vec2(0.0, 0.25), vec2(0.16, 0.28)))));
}

vec3 lpButterfly(vec3 col, vec2 P, vec2 c, float s, float t, vec3 tint) {
    vec2 q = (P - c) / s;
    float flap = 0.5 + 0.5 * sin(6.0 * t + 30.0 * c.x);
    float ww = mix(0.35, 1.0, flap);
    vec2 wr = vec2(0.45 * ww, 0.32);
    float wings = min(sdEllLP(q - vec2(-0.45 * ww, 0.05), wr), sdEllLP(q - vec2(0.45 * ww, 0.05), wr));
    col = mix(col, tint, 0.9 * (1.0 - nbSmooth(0.0, 0.06, wings)));
    float body = sdCapLP(q, vec2(0.0, -0.18), vec2(0.0, 0.22), 0.07);
    return mix(col, lpInkC, 0.9 * (1.0 - nbSmooth(0.0, 0.04, body)));
}

// ------------------------------------------------------------------------------------------------------------
// Poolside Spud
// ------------------------------------------------------------------------------------------------------------
vec4 f_lp_pool(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float ax = u.res.x / u.res.y;
    vec2 P = vec2(uv.x * ax, uv.y);
    float tm = u.time * u.motion;
    float cx = 0.5 * ax;

    vec3 col = mix(vec3(0.74, 0.89, 0.96), vec3(0.56, 0.79, 0.94), nbSmooth(0.55, 1.0, uv.y));
    col = lpSun(col, P, vec2(ax - 0.28, 0.86), 0.07, tm);
    col = lpCloud(col, P, vec2(0.35, 0.84), 0.16);
    col = lpCloud(col, P, vec2(cx + 0.15, 0.93), 0.11);

    if (uv.y >= 0.56 && uv.y <= 0.62) col = vec3(0.45, 0.66, 0.42) * (0.88 + 0.24 * fbm(30.0 * P));
    if (uv.y >= 0.30 && uv.y <= 0.56)
        col = mix(vec3(0.25, 0.72, 0.80), vec3(0.47, 0.86, 0.90), nbSmooth(0.30, 0.56, uv.y)) +
              vec3(0.9) * 0.28 * lpScallop(P, tm, 9.0);

    // Stone coping around the pool.
    col = mix(col, vec3(0.92, 0.90, 0.84), 1.0 - nbSmooth(0.006, 0.013, abs(uv.y - 0.56)));
    col = mix(col, vec3(0.92, 0.90, 0.84), 1.0 - nbSmooth(0.009, 0.018, abs(uv.y - 0.30)));
    col = lpInkedLine(col, uv.y, 0.56, 0.4, 0.0015, 0.004);
    col = lpInkedLine(col, uv.y, 0.315, 0.35, 0.0015, 0.004);

    // Deck tiles.
    if (uv.y <= 0.285) {
        float fx = fract(3.0 * P.x);
        float seam = 1.0 - nbSmooth(0.004, 0.010, min(fx, 1.0 - fx) / 3.0);
        col = vec3(0.93, 0.83, 0.68) * (0.94 + 0.10 * fbm(45.0 * P)) *
              (1.0 - 0.10 * seam - 0.08 * (1.0 - nbSmooth(0.002, 0.005, abs(uv.y - 0.15))));
    }

    // Striped towel.
    vec2 tc = vec2(cx - 0.25, 0.115);
    float td = sdBox2(P - tc, vec2(0.26, 0.055)) - 0.02;
    if (LP_INSIDE(td, 0.004)) {
        vec3 stripe = mix(vec3(0.30, 0.62, 0.72), vec3(0.94, 0.94, 0.90), fract(9.0 * (P.x - tc.x)) >= 0.5 ? 1.0 : 0.0);
        col = mix(col, stripe * (0.95 + 0.08 * fbm(80.0 * P)), lpFill(td, 0.004));
    }
    col = lpInked(col, td, P, 0.7, 0.005);

    // The potato.
    vec2 c = vec2(cx - 0.25, 0.225);
    col *= 1.0 - 0.20 * lpShadowM(P, vec2(cx - 0.25, 0.10), vec2(0.20, 0.05));
    vec2 rel = P - c;
    vec2 rp = rot2(rel, 0.10);
    rp.y /= 1.0 + 0.012 * sin(0.9 * tm);
    float d = sdEllLP(rp, vec2(0.165, 0.125));
    col = lpBody(col, P, rel, d, 0.16, vec3(0.80, 0.62, 0.42));
    float fill = lpFill(d, 0.004);
    if (d <= -0.03 && hash21(floor(26.0 * (rp + 0.5))) >= 0.88) col = mix(col, vec3(0.55, 0.40, 0.26), 0.5 * fill);
    col = lpFaceBlush(col, P, c + vec2(0.0, 0.02), 0.085, tm, 0.9, vec3(0.94, 0.48, 0.42), 0.30, fill);

    // Piña colada and the laptop on the warm deck.
    col *= 1.0 - 0.20 * lpShadowM(P, vec2(cx + 0.06, 0.065), vec2(0.06, 0.02));
    col = lpDrink(col, P, vec2(cx + 0.06, 0.07), 0.105);
    col *= 1.0 - 0.18 * lpShadowM(P, vec2(cx + 0.33, 0.085), vec2(0.14, 0.035));
    col = lpLaptop(col, P, vec2(cx + 0.33, 0.09), 0.11, tm);

    return vec4(nbPost(lpGrade(col, uv, u), u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Hammock Avocado
// ------------------------------------------------------------------------------------------------------------
vec4 f_lp_hammock(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float ax = u.res.x / u.res.y;
    vec2 P = vec2(uv.x * ax, uv.y);
    float tm = u.time * u.motion;
    float cx = 0.5 * ax;

    vec3 col = mix(vec3(0.97, 0.90, 0.76), vec3(0.60, 0.82, 0.94), nbSmooth(0.20, 0.85, uv.y));
    col = lpSun(col, P, vec2(0.30, 0.84), 0.065, tm);
    col = lpCloud(col, P, vec2(cx + 0.35, 0.88), 0.13);
    col = lpCloud(col, P, vec2(cx - 0.05, 0.78), 0.09);

    // Grass with wildflowers.
    if (uv.y <= 0.30) {
        col = vec3(0.55, 0.74, 0.44) * (0.90 + 0.16 * fbm(26.0 * P));
        vec2 cell = floor(34.0 * P);
        vec2 f = fract(34.0 * P) - 0.5;
        if (hash21(cell) >= 0.965 && length(f) <= 0.24 && uv.y <= 0.26) {
            vec3 petal = hash21(cell + 2.2) >= 0.5 ? vec3(0.95, 0.65, 0.75) : vec3(0.98, 0.95, 0.90);
            col = mix(col, petal, 0.9);
            if (length(f) <= 0.09) col = vec3(0.94, 0.80, 0.35);
        }
    }

    col = lpPalm(col, P, vec2(cx - 0.55, 0.27), 0.46, 0.16, tm);
    col = lpPalm(col, P, vec2(cx + 0.55, 0.27), 0.48, -0.16, tm);

    // The hammock, sagging and swinging between the palms.
    vec2 A = vec2(cx - 0.46, 0.520);
    vec2 B = vec2(cx + 0.46, 0.545);
    float sN = clamp((P.x - A.x) / (B.x - A.x), 0.0, 1.0);
    float swing = 0.018 * sin(0.5 * tm);
    float y = mix(A.y, B.y, sN) - (0.16 + 0.35 * swing) * 4.0 * sN * (1.0 - sN);
    float dy = P.y - y;
    float inX = (P.x >= A.x && P.x <= B.x) ? 1.0 : 0.0;
    float cloth = abs(dy + 0.018);
    if (LP_GATE(inX > 0.0 && cloth < 0.0365)) {
        vec3 stripe = mix(vec3(0.94, 0.60, 0.44), vec3(0.97, 0.92, 0.82), fract(12.0 * sN) >= 0.5 ? 1.0 : 0.0);
        col = mix(col, stripe * (0.95 + 0.08 * fbm(70.0 * P)), (1.0 - nbSmooth(0.030, 0.036, cloth)) * inX);
    }
    col = mix(col, lpInkC, 0.7 * (1.0 - nbSmooth(0.002, 0.006, abs(cloth - 0.033))) * inX);
    float ropes = min(sdCapLP(P, A, vec2(cx - 0.50, 0.60), 0.004), sdCapLP(P, B, vec2(cx + 0.50, 0.62), 0.004));
    col = mix(col, lpInkC, 0.8 * (1.0 - nbSmooth(0.0, 0.003, ropes)));

    // The avocado half reclining at the sag.
    vec2 avC = vec2(0.5 * (A.x + B.x) + 1.3 * swing, 0.5 * (A.y + B.y) - 0.16 - 0.35 * swing + 0.062);
    vec2 q = rot2(P - avC, 0.52);
    float d = sdPearLP(q, 0.088);
    col = lpBody(col, P, q, d, 0.11, vec3(0.30, 0.44, 0.24));
    float flesh = lpFill(d + 0.022, 0.004);
    if (LP_INSIDE(d + 0.022, 0.004))
        col = mix(col, vec3(0.80, 0.85, 0.55) * (0.94 + 0.10 * fbm(90.0 * P)), 0.96 * flesh);
    float pd = length(q - vec2(0.0, -0.012)) - 0.045;
    col = mix(col, vec3(0.55, 0.38, 0.24), 0.95 * lpFill(pd, 0.004));
    col += vec3(1.0, 0.95, 0.85) * exp(-90.0 * length(q - vec2(-0.016, 0.004))) * 0.25;
    col = lpInked(col, pd, P, 0.6, 0.004);
    // Face and blush in the avocado's tilted frame, so they lean with it.
    col = lpFaceBlush(col, q + avC, avC + vec2(0.0, 0.075), 0.055, tm, 0.9, vec3(0.94, 0.50, 0.44), 0.30 * flesh,
                      lpFill(d, 0.004));

    // The laptop face-up on the grass, and a visiting butterfly.
    col *= 1.0 - 0.18 * lpShadowM(P, vec2(cx - 0.30, 0.135), vec2(0.13, 0.03));
    col = lpLaptop(col, P, vec2(cx - 0.30, 0.14), 0.10, tm);
    col = lpButterfly(col, P, vec2(cx + 0.28 + 0.05 * sin(0.4 * tm), 0.66 + 0.04 * sin(0.83 * tm)), 0.042, tm,
                      vec3(0.75, 0.55, 0.85));

    return vec4(nbPost(lpGrade(col, uv, u), u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Beach Day Berry
// ------------------------------------------------------------------------------------------------------------
vec4 f_lp_beach(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float ax = u.res.x / u.res.y;
    vec2 P = vec2(uv.x * ax, uv.y);
    float tm = u.time * u.motion;
    float cx = 0.5 * ax;

    vec3 col = mix(vec3(0.72, 0.89, 0.96), vec3(0.55, 0.79, 0.95), nbSmooth(0.5, 1.0, uv.y));
    col = lpSun(col, P, vec2(cx + 0.42, 0.87), 0.065, tm);
    col = lpCloud(col, P, vec2(0.30, 0.80), 0.12);
    col = lpCloud(col, P, vec2(cx + 0.10, 0.93), 0.09);

    // Ocean with rolling foam.
    bool ocean = uv.y >= 0.38 && uv.y <= 0.55;
    if (ocean)
        col = mix(vec3(0.22, 0.60, 0.76), vec3(0.42, 0.78, 0.86), nbSmooth(0.38, 0.55, uv.y)) +
              vec3(0.9) * 0.20 * lpScallop(P, 0.7 * tm, 10.0);
    col = lpInkedLine(col, uv.y, 0.55, 0.35, 0.0015, 0.004);
    if (ocean) {
        for (int k = 0; k < 2; ++k) {
            float fk = float(k);
            float yF = 0.475 - 0.055 * fk + 0.008 * sin(20.0 * P.x + tm * (0.5 + 0.3 * fk) + 3.0 * fk);
            col = mix(col, vec3(0.97, 0.98, 0.96), 0.85 * (1.0 - nbSmooth(0.004, 0.011, abs(uv.y - yF))));
        }
    }

    // Sand.
    if (uv.y >= 0.33 && uv.y <= 0.38) col = vec3(0.82, 0.72, 0.58);
    if (uv.y <= 0.33) col = vec3(0.95, 0.87, 0.68) * (0.95 + 0.09 * fbm(40.0 * P));

    // Striped umbrella and its shade.
    vec2 utop = vec2(cx - 0.52, 0.62);
    vec2 uq = P - utop;
    float ud = max(length(uq * vec2(1.0, 1.25)) - 0.24, -(uq.y + 0.01));
    vec3 canopy = fract(4.0 * nbAtan2(uq.y + 0.01, uq.x) / 3.14159265) >= 0.5 ? vec3(0.97, 0.94, 0.88)
                                                                              : vec3(0.93, 0.36, 0.38);
    col = mix(col, canopy, lpFill(ud, 0.004));
    col = lpInked(col, ud, P, 0.8, 0.005);
    col = mix(col, vec3(0.62, 0.48, 0.34), 1.0 - nbSmooth(0.0, 0.003, sdCapLP(P, utop, vec2(cx - 0.50, 0.16), 0.006)));
    col *= 1.0 - 0.14 * lpShadowM(P, vec2(cx - 0.50, 0.15), vec2(0.28, 0.06));

    // Towel.
    vec2 tc = vec2(cx - 0.42, 0.125);
    float td = sdBox2(P - tc, vec2(0.24, 0.05)) - 0.02;
    if (LP_INSIDE(td, 0.004)) {
        vec3 stripe = mix(vec3(0.96, 0.83, 0.36), vec3(0.97, 0.95, 0.90), fract(8.0 * (P.x - tc.x)) >= 0.5 ? 1.0 : 0.0);
        col = mix(col, stripe * (0.95 + 0.08 * fbm(80.0 * P)), lpFill(td, 0.004));
    }
    col = lpInked(col, td, P, 0.7, 0.005);

    // The strawberry: wide shoulders tapering to a rounded tip.
    vec2 c = vec2(cx - 0.42, 0.255);
    col *= 1.0 - 0.20 * lpShadowM(P, vec2(cx - 0.42, 0.115), vec2(0.16, 0.04));
    vec2 rel = P - c;
    rel.y /= 1.0 + 0.012 * sin(0.85 * tm);
    float taper = mix(0.50, 1.0, nbSmooth(-1.35, 0.55, rel.y / 0.125));
    float d = 0.10 * (length(vec2(rel.x / taper, rel.y) / vec2(0.125, 0.150)) - 1.0);
    col = lpBody(col, P, rel, d, 0.13, vec3(0.88, 0.26, 0.30));
    float fill = lpFill(d, 0.004);
    if (d <= -0.02) {
        vec2 sg = 26.0 * rot2(rel, 0.3);
        if (mod(floor(sg.y), 2.0) == 1.0) sg.x += 0.5;
        vec2 f = fract(sg) - 0.5;
        col = mix(col, vec3(0.98, 0.90, 0.66), 0.8 * (1.0 - nbSmooth(0.0, 0.10, sdEllLP(f, vec2(0.10, 0.17)))) * fill);
    }
    // The leafy crown: each leaf reaches 0.093 from its pivot, and from 0.123 on its distance is past 0.012.
    vec2 pivot = P - (c + vec2(0.0, 0.135));
    if (LP_GATE(dot(pivot, pivot) < 0.123 * 0.123)) {
        vec2 nz = lpInkNoise(P);
        for (int i = 0; i < 5; ++i) {
            float fi = float(i);
            vec2 lq = rot2(pivot, -(1.94 - 0.36 * fi));
            float ld = sdEllLP(lq - vec2(0.045, 0.0), vec2(0.048, 0.020));
            col = mix(col, vec3(0.36, 0.62, 0.33) * (0.85 + 0.25 * hash21(vec2(fi, 8.8))),
                      1.0 - nbSmooth(0.0, 0.003, ld));
            col = lpInkedWith(col, ld, nz, 0.6, 0.004);
        }
    }
    float stem = sdCapLP(P, c + vec2(0.0, 0.135), c + vec2(0.012, 0.185), 0.007);
    col = mix(col, vec3(0.36, 0.55, 0.30), 1.0 - nbSmooth(0.0, 0.003, stem));
    col = lpFaceBlush(col, P, c + vec2(0.0, -0.005), 0.075, tm, 0.9, vec3(0.99, 0.62, 0.58), 0.35, fill);

    // The laptop at a safe distance, and two tiny shells.
    col *= 1.0 - 0.18 * lpShadowM(P, vec2(cx + 0.22, 0.115), vec2(0.13, 0.03));
    col = lpLaptop(col, P, vec2(cx + 0.22, 0.12), 0.10, tm);
    float sd = min(length((P - vec2(cx + 0.52, 0.09)) * vec2(1.0, 1.5)) - 0.016,
                   length((P - vec2(cx - 0.05, 0.06)) * vec2(1.0, 1.5)) - 0.013);
    col = mix(col, vec3(0.97, 0.88, 0.82), lpFill(sd, 0.004));
    col = lpInked(col, sd, P, 0.5, 0.004);

    return vec4(nbPost(lpGrade(col, uv, u), u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Float Trip Orange
// ------------------------------------------------------------------------------------------------------------
vec4 f_lp_float(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float ax = u.res.x / u.res.y;
    vec2 P = vec2(uv.x * ax, uv.y);
    float tm = u.time * u.motion;
    float cx = 0.5 * ax;

    // The far deck across the top; the water paints over everything below it.
    vec3 col = vec3(0.0);
    bool water = uv.y <= 0.84;
    if (LP_GATE(!water)) {
        float fx = fract(3.0 * P.x);
        col = vec3(0.93, 0.84, 0.70) * (0.94 + 0.10 * fbm(45.0 * P)) *
              (1.0 - 0.10 * (1.0 - nbSmooth(0.004, 0.010, min(fx, 1.0 - fx) / 3.0)));
    }
    if (water)
        col = mix(vec3(0.16, 0.55, 0.70), vec3(0.45, 0.85, 0.90), nbSmooth(0.0, 0.84, uv.y)) +
              vec3(0.9) * 0.26 * lpScallop(P, tm, 8.0) + vec3(0.85) * 0.14 * lpScallop(1.7 * P + 3.1, 0.6 * tm, 8.0);
    col = mix(col, vec3(0.92, 0.90, 0.84), 1.0 - nbSmooth(0.006, 0.013, abs(uv.y - 0.84)));
    col = lpInkedLine(col, uv.y, 0.84, 0.4, 0.0015, 0.004);

    // The bobbing group and its ripple rings.
    float bob = 0.010 * sin(0.7 * tm);
    float tilt = 0.05 * sin(0.5 * tm + 1.0);
    vec2 fc = vec2(cx - 0.05, 0.42 + bob);
    if (water) {
        for (int r = 0; r < 2; ++r) {
            float ph = fract(0.10 * tm + 0.5 * float(r));
            float rr = 0.26 + 0.26 * ph;
            float ring = abs(sdEllLP(P - fc - vec2(0.0, -0.06), vec2(rr, 0.34 * rr)));
            col = mix(col, vec3(0.88, 0.97, 0.97), (1.0 - nbSmooth(0.002, 0.007, ring)) * (1.0 - ph) * 0.5);
        }
    }

    // The orange, riding high so the face clears the tube.
    vec2 oc = fc + vec2(0.0, 0.118);
    vec2 rel = rot2(P - oc, tilt);
    float d = length(rel) - 0.105;
    col = lpBody(col, P, rel, d, 0.105, vec3(0.97, 0.60, 0.16));
    float fill = lpFill(d, 0.004);
    if (d <= -0.015 && hash21(floor(42.0 * (rel + 0.5))) >= 0.80) col = mix(col, vec3(0.82, 0.46, 0.10), 0.45 * fill);
    vec2 lq = rot2(P - (oc + vec2(0.015, 0.112)), -0.7);
    float ld = sdEllLP(lq - vec2(0.030, 0.0), vec2(0.034, 0.014));
    col = mix(col, vec3(0.36, 0.62, 0.33), 1.0 - nbSmooth(0.0, 0.003, ld));
    col = lpInked(col, ld, P, 0.6, 0.004);
    col = lpFaceBlush(col, P, oc + vec2(0.0, 0.005), 0.062, tm, 0.9, vec3(0.99, 0.55, 0.42), 0.35, fill);

    // The striped inner tube over the orange's lower half.
    vec2 tq = rot2(P - fc, tilt);
    float outer = sdEllLP(tq, vec2(0.205, 0.092));
    float inner = sdEllLP(tq, vec2(0.130, 0.050));
    float ringD = max(outer, -inner);
    float tube = lpFill(ringD, 0.004);
    if (LP_INSIDE(ringD, 0.004)) {
        bool light = fract(6.0 * nbAtan2(2.2 * tq.y, tq.x) / 6.28318531 + 0.25) >= 0.5;
        vec3 stripe = light ? vec3(0.97, 0.94, 0.90) : vec3(0.95, 0.45, 0.55);
        col = mix(col, stripe * (0.92 + 0.12 * fbm(70.0 * P)), tube);
    }
    col = mix(col, lpInkC, 0.8 * max(lpInk(outer, P, 0.005), lpInk(inner, P, 0.004) * tube));

    col = lpLaptop(col, P, vec2(cx + 0.42, 0.862), 0.075, tm);

    return vec4(nbPost(lpGrade(col, uv, u), u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Golden Hour Banana
// ------------------------------------------------------------------------------------------------------------
vec4 f_lp_banana(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float ax = u.res.x / u.res.y;
    vec2 P = vec2(uv.x * ax, uv.y);
    float tm = u.time * u.motion;
    float cx = 0.5 * ax;

    vec3 col = mix(vec3(0.99, 0.72, 0.48), vec3(0.55, 0.46, 0.70), nbSmooth(0.30, 0.95, uv.y));
    float pb = 5.0 * (uv.y - 0.42);
    col = mix(col, vec3(0.94, 0.57, 0.55), 0.5 * exp(-pb * pb));
    col = lpSun(col, P, vec2(cx - 0.38, 0.60), 0.085, tm);
    col = lpCloud(col, P, vec2(cx + 0.42, 0.82), 0.13);

    // Distant hills and the railing.
    if (uv.y >= 0.34 && uv.y <= 0.52 + 0.02 * sin(3.0 * P.x)) col = mix(col, vec3(0.44, 0.36, 0.52), 0.9);
    float rail = 1.0 - nbSmooth(0.005, 0.011, abs(uv.y - 0.52));
    float posts = (1.0 - nbSmooth(0.004, 0.009, 0.25 * abs(fract(4.0 * P.x) - 0.5))) *
                  ((uv.y >= 0.34 && uv.y <= 0.52) ? 1.0 : 0.0);
    col = mix(col, vec3(0.30, 0.22, 0.24), 0.9 * max(rail, posts));

    // Deck planks.
    if (uv.y <= 0.34) {
        float fy = fract(9.0 * uv.y);
        col = vec3(0.72, 0.52, 0.38) * (0.92 + 0.12 * fbm(P * vec2(8.0, 60.0))) *
              (1.0 - 0.12 * (1.0 - nbSmooth(0.02, 0.06, min(fy, 1.0 - fy))));
    }

    // Two sagging strings of twinkling bulbs.
    for (int s = 0; s < 2; ++s) {
        float fs = float(s);
        float y = 0.86 - 0.08 * fs - 0.055 * sin(3.14159265 * P.x / ax + 0.4 * fs);
        col = mix(col, lpInkC, 0.55 * (1.0 - nbSmooth(0.0012, 0.003, abs(P.y - y))));
        float bx = fract(6.0 * P.x + 0.5 * fs);
        float b = length(vec2((bx - 0.5) / 6.0, P.y - y + 0.012));
        float tw = 0.7 + 0.3 * sin(2.0 * tm + 2.7 * floor(6.0 * P.x + 0.5 * fs));
        col += vec3(1.0, 0.80, 0.45) * exp(-260.0 * b) * tw * 0.9;
        col = mix(col, vec3(1.0, 0.92, 0.70), 0.9 * tw * (1.0 - nbSmooth(0.005, 0.009, b)));
    }

    // A plush lounge cushion.
    vec2 chC = vec2(cx - 0.02, 0.185);
    vec2 cq = rot2(P - (chC + vec2(0.02, -0.02)), -0.05);
    float cd = sdBox2(cq, vec2(0.235, 0.055)) - 0.035;
    if (LP_INSIDE(cd, 0.004)) {
        vec3 stripe = mix(vec3(0.93, 0.52, 0.44), vec3(0.97, 0.92, 0.84), fract(7.0 * cq.x) >= 0.5 ? 1.0 : 0.0);
        col = mix(col, stripe * (0.94 + 0.10 * fbm(70.0 * P)), lpFill(cd, 0.004));
    }
    col = lpInked(col, cd, P, 0.8, 0.006);

    // The banana, a capsule swept along an arc with tapered ends.
    col *= 1.0 - 0.22 * lpShadowM(P, chC + vec2(0.02, -0.075), vec2(0.20, 0.045));
    vec2 bc = chC + vec2(0.03, 0.235);
    vec2 q = rot2(P - bc, -0.42);
    q.y /= 1.0 + 0.010 * sin(0.8 * tm);
    float a = nbAtan2(q.y, q.x);
    float ca = clamp(a, -2.60, -0.54);
    float taper = nbSmooth(-2.60, -2.10, ca) * nbSmooth(-0.54, -1.04, ca);
    float d = length(q - 0.165 * vec2(cos(ca), sin(ca))) - mix(0.022, 0.058, taper);
    col = lpBody(col, P, q, d, 0.15, vec3(0.97, 0.84, 0.32));
    float fill = lpFill(d, 0.004);
    col = mix(col, vec3(0.48, 0.33, 0.18), 0.9 * max(nbSmooth(-2.22, -2.60, a), nbSmooth(-0.92, -0.54, a)) * fill);
    vec2 fcB = bc + rot2(0.165 * vec2(cos(-1.57), sin(-1.57)), 0.42);
    col = lpFaceBlush(col, P, fcB, 0.058, tm, 0.9, vec3(0.99, 0.62, 0.50), 0.30, fill);

    // The laptop, politely dimmed, and a steaming cocoa mug.
    col *= 1.0 - 0.20 * lpShadowM(P, vec2(cx + 0.40, 0.105), vec2(0.12, 0.03));
    col = lpLaptop(col, P, vec2(cx + 0.40, 0.11), 0.095, tm);
    float md = sdBox2(P - vec2(cx + 0.20, 0.115), vec2(0.022, 0.028)) - 0.01;
    col = mix(col, vec3(0.90, 0.45, 0.40), lpFill(md, 0.004));
    col = lpInked(col, md, P, 0.8, 0.004);
    col = lpSteam(col, P, vec2(cx + 0.20, 0.15), tm, 0.10);

    return vec4(nbPost(lpGrade(col, uv, u), u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Picnic Pear
// ------------------------------------------------------------------------------------------------------------
vec4 f_lp_picnic(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float ax = u.res.x / u.res.y;
    vec2 P = vec2(uv.x * ax, uv.y);
    float tm = u.time * u.motion;
    float cx = 0.5 * ax;

    vec3 col = mix(vec3(0.83, 0.93, 0.90), vec3(0.62, 0.84, 0.94), nbSmooth(0.4, 1.0, uv.y));
    col = lpSun(col, P, vec2(ax - 0.30, 0.88), 0.06, tm);
    col = lpCloud(col, P, vec2(cx - 0.10, 0.86), 0.12);
    col = lpCloud(col, P, vec2(0.28, 0.94), 0.09);

    // Meadow: the near band paints over the far band below 0.30.
    if (uv.y <= 0.46 && LP_GATE(uv.y > 0.30)) col = vec3(0.62, 0.78, 0.46) * (0.92 + 0.12 * fbm(20.0 * P));
    if (uv.y <= 0.30) col = vec3(0.53, 0.72, 0.40) * (0.90 + 0.16 * fbm(30.0 * P));
    {
        vec2 cell = floor(30.0 * P);
        vec2 f = fract(30.0 * P) - 0.5;
        if (hash21(cell) >= 0.962 && length(f) <= 0.23 && uv.y >= 0.05 && uv.y <= 0.44) {
            vec3 petal = hash21(cell + 5.5) >= 0.5 ? vec3(0.96, 0.70, 0.80) : vec3(0.98, 0.96, 0.92);
            col = mix(col, petal, 0.9);
            if (length(f) <= 0.09) col = vec3(0.94, 0.80, 0.35);
        }
    }

    // A shade tree on the left.
    float trunk = sdCapLP(P, vec2(cx - 0.66, 0.30), vec2(cx - 0.62, 0.62), 0.020);
    if (LP_INSIDE(trunk, 0.004))
        col = mix(col, vec3(0.50, 0.38, 0.28) * (0.9 + 0.2 * fbm(50.0 * P)), lpFill(trunk, 0.004));
    col = lpInked(col, trunk, P, 0.8, 0.005);
    float can = length(P - vec2(cx - 0.72, 0.74)) - 0.155;
    can = sminLP(can, length(P - vec2(cx - 0.55, 0.78)) - 0.13, 0.06);
    can = sminLP(can, length(P - vec2(cx - 0.62, 0.66)) - 0.12, 0.06);
    if (LP_INSIDE(can, 0.005))
        col = mix(col, mix(vec3(0.36, 0.60, 0.34), vec3(0.52, 0.74, 0.40), fbm(14.0 * P + 0.02 * tm)),
                  0.97 * (1.0 - nbSmooth(0.0, 0.005, can)));
    col = lpInked(col, can, P, 0.6, 0.006);
    col *= 1.0 - 0.15 * lpShadowM(P, vec2(cx - 0.62, 0.22), vec2(0.24, 0.06));

    // Checkered blanket.
    vec2 rc = rot2(P - vec2(cx + 0.06, 0.155), -0.05);
    float bd = sdBox2(rc, vec2(0.315, 0.105)) - 0.02;
    if (LP_INSIDE(bd, 0.004)) {
        float check = abs((fract(7.0 * rc.x) >= 0.5 ? 1.0 : 0.0) - (fract(7.0 * rc.y) >= 0.5 ? 1.0 : 0.0));
        col = mix(col, mix(vec3(0.94, 0.38, 0.36), vec3(0.97, 0.94, 0.90), check) * (0.94 + 0.10 * fbm(70.0 * P)),
                  lpFill(bd, 0.004));
    }
    col = lpInked(col, bd, P, 0.7, 0.005);

    // The pear.
    vec2 pc = vec2(cx - 0.08, 0.255);
    col *= 1.0 - 0.22 * lpShadowM(P, vec2(cx - 0.08, 0.155), vec2(0.13, 0.035));
    vec2 rel = rot2(P - pc, -0.06);
    rel.y /= 1.0 + 0.012 * sin(0.8 * tm);
    float d = sdPearLP(rel, 0.10);
    col = lpBody(col, P, rel, d, 0.12, vec3(0.72, 0.78, 0.38));
    float stem = sdCapLP(P, pc + vec2(0.005, 0.170), pc + vec2(0.028, 0.218), 0.008);
    col = mix(col, vec3(0.45, 0.34, 0.22), 1.0 - nbSmooth(0.0, 0.003, stem));
    vec2 lq = rot2(P - (pc + vec2(0.043, 0.205)), -0.5);
    float ld = sdEllLP(lq - vec2(0.038, 0.0), vec2(0.042, 0.017));
    col = mix(col, vec3(0.38, 0.62, 0.34), 1.0 - nbSmooth(0.0, 0.003, ld));
    col = lpInked(col, ld, P, 0.6, 0.004);
    col = lpFaceBlush(col, P, pc + vec2(0.0, 0.015), 0.075, tm, 0.9, vec3(0.96, 0.58, 0.48), 0.32, lpFill(d, 0.004));

    // The basket, fruit peeking out first.
    vec2 bk = vec2(cx + 0.30, 0.185);
    float fd = min(length(P - (bk + vec2(-0.035, 0.075))) - 0.032, length(P - (bk + vec2(0.030, 0.070))) - 0.028);
    col = mix(col, P.x < bk.x ? vec3(0.90, 0.30, 0.28) : vec3(0.97, 0.62, 0.20), lpFill(fd, 0.004));
    col = lpInked(col, fd, P, 0.6, 0.004);
    float kd = sdBox2(P - bk, vec2(0.085, 0.055)) - 0.015;
    float weave = (0.5 + 0.5 * sin(160.0 * P.x)) * (0.5 + 0.5 * sin(120.0 * P.y));
    col = mix(col, vec3(0.66, 0.48, 0.30) * (0.80 + 0.30 * weave), lpFill(kd, 0.004));
    col = lpInked(col, kd, P, 0.8, 0.005);
    if (P.y >= bk.y + 0.055)
        col = mix(col, lpInkC, 0.8 * (1.0 - nbSmooth(0.004, 0.009, abs(length(P - (bk + vec2(0.0, 0.055))) - 0.070))));

    col = lpLaptop(col, P, vec2(cx + 0.13, 0.125), 0.095, tm);

    col = lpButterfly(col, P, vec2(cx - 0.32 + 0.06 * sin(0.35 * tm), 0.56 + 0.05 * sin(0.71 * tm)), 0.042, tm,
                      vec3(0.72, 0.55, 0.86));
    col = lpButterfly(col, P, vec2(cx + 0.34 + 0.05 * sin(0.42 * tm + 2.0), 0.66 + 0.04 * sin(0.63 * tm + 1.0)),
                      0.036, tm + 3.0, vec3(0.95, 0.62, 0.45));

    return vec4(nbPost(lpGrade(col, uv, u), u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Hot Spring Tomato
// ------------------------------------------------------------------------------------------------------------
vec4 f_lp_spring(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float ax = u.res.x / u.res.y;
    vec2 P = vec2(uv.x * ax, uv.y);
    float tm = u.time * u.motion;
    float cx = 0.5 * ax;

    // Dusk sky, stars and a crescent moon.
    vec3 col = mix(vec3(0.94, 0.62, 0.46), vec3(0.24, 0.26, 0.46), nbSmooth(0.30, 0.95, uv.y));
    vec2 cell = floor(70.0 * P);
    if (hash21(cell) >= 0.9955 && length(fract(70.0 * P) - 0.5) <= 0.20)
        col += vec3(0.9, 0.9, 0.8) * nbSmooth(0.55, 0.9, uv.y) * (0.5 + 0.5 * sin(2.0 * tm + 40.0 * P.x));
    float md = length(P - vec2(ax - 0.30, 0.84)) - 0.055;
    float cut = length(P - vec2(ax - 0.275, 0.855)) - 0.050;
    float moon = lpFill(md, 0.004) * nbSmooth(0.0, 0.01, cut);
    col = mix(col, vec3(0.96, 0.94, 0.82), 0.95 * moon);
    col = lpInked(col, md, P, 0.4 * moon, 0.004);

    // Rocky hills (never above 0.583 and 0.474), painted over below 0.36 by the rock shelf.
    bool shelf = uv.y <= 0.36;
    if (LP_GATE(!shelf && uv.y < 0.583)) {
        float r1 = 0.52 + 0.06 * fbm(vec2(2.2 * P.x, 7.7));
        col = mix(col, vec3(0.36, 0.33, 0.44), nbSmooth(r1 + 0.004, r1, uv.y));
    }
    if (LP_GATE(!shelf && uv.y < 0.474)) {
        float r2 = 0.42 + 0.05 * fbm(vec2(3.1 * P.x, 2.2));
        col = mix(col, vec3(0.27, 0.25, 0.34), nbSmooth(r2 + 0.004, r2, uv.y));
    }
    if (shelf) col = vec3(0.42, 0.39, 0.42) * (0.92 + 0.14 * fbm(22.0 * P));

    // The spring pool and its milky water colour.
    vec2 pc = vec2(cx, 0.245);
    float pd = sdEllLP(P - pc, vec2(0.44, 0.135));
    float poolM = 1.0 - nbSmooth(0.0, 0.005, pd);
    vec3 wat = mix(vec3(0.42, 0.78, 0.76), vec3(0.60, 0.88, 0.84), nbSmooth(-0.13, 0.13, P.y - pc.y)) +
               vec3(0.9) * 0.16 * lpScallop(P, 0.5 * tm, 9.0);

    // The tomato, drawn before the water so it reads submerged.
    vec2 c = vec2(cx - 0.06, 0.295);
    vec2 rel = P - c;
    rel.y /= 1.0 + 0.012 * sin(0.75 * tm);
    float d = sdEllLP(rel, vec2(0.135, 0.112));
    col = lpBody(col, P, rel, d, 0.13, vec3(0.90, 0.28, 0.22));
    // The calyx: each leaf reaches 0.095 from its pivot, and from 0.13 on its distance is past 0.011.
    vec2 pivot = P - (c + vec2(0.0, 0.105));
    if (LP_GATE(dot(pivot, pivot) < 0.13 * 0.13)) {
        vec2 nz = lpInkNoise(P);
        for (int i = 0; i < 5; ++i) {
            float fi = float(i);
            vec2 lq = rot2(pivot, 1.5708 + 0.55 * (-1.98 + 0.50 * fi));
            float ld = sdEllLP(lq - vec2(0.045, 0.0), vec2(0.050, 0.016));
            col = mix(col, vec3(0.34, 0.58, 0.32) * (0.85 + 0.25 * hash21(vec2(fi, 4.4))),
                      1.0 - nbSmooth(0.0, 0.003, ld));
            col = lpInkedWith(col, ld, nz, 0.6, 0.004);
        }
    }
    vec2 tq = rot2(P - (c + vec2(-0.015, 0.108)), 0.08);
    float td = sdBox2(tq, vec2(0.065, 0.020)) - 0.008;
    float m = 1.0 - nbSmooth(0.0, 0.003, td);
    col = mix(col, vec3(0.96, 0.95, 0.92), m);
    col = mix(col, vec3(0.90, 0.55, 0.50), 0.4 * m * (fract(40.0 * tq.y) >= 0.5 ? 1.0 : 0.0));
    col = lpInked(col, td, P, 0.7, 0.004);
    col = lpFaceBlush(col, P, c + vec2(0.0, 0.012), 0.075, tm, 0.9, vec3(0.99, 0.55, 0.48), 0.40, lpFill(d, 0.004));

    // Milky water over the submerged half.
    float wl = 0.265 + 0.006 * sin(18.0 * P.x + 0.8 * tm);
    col = mix(col, wat, 0.62 * poolM * nbSmooth(wl + 0.004, wl - 0.004, uv.y));
    col = mix(col, vec3(0.92, 0.98, 0.96), 0.7 * poolM * (1.0 - nbSmooth(0.0015, 0.005, abs(uv.y - wl))));
    col = lpInked(col, pd, P, 0.5, 0.006);

    // Rim stones along the front arc. Their centres lie within 0.46 x 0.15 of the pool centre, below it, their
    // radii below (0.08, 0.064); 0.015 beyond a stone's box its distance is past 0.012 (fill and ink).
    vec2 rim = P - pc;
    if (LP_GATE(abs(rim.x) < 0.555 && rim.y > -0.229 && rim.y < 0.08)) {
        float stoneNoise = fbm(40.0 * P);
        vec2 nz = lpInkNoise(P);
        for (int i = 0; i < 9; ++i) {
            float fi = float(i);
            float an = 3.14159265 + 0.393 * fi;
            vec2 sc = pc + vec2(0.46 * cos(an), 0.150 * sin(an));
            float sr = 0.042 + 0.022 * hash21(vec2(fi, 6.1));
            float sd = sdEllLP(P - sc, vec2(1.25 * sr, sr));
            col = mix(col, vec3(0.60, 0.58, 0.60) * (0.80 + 0.30 * hash21(vec2(fi, 2.9))) * (0.92 + 0.12 * stoneNoise),
                      lpFill(sd, 0.004));
            col = lpInkedWith(col, sd, nz, 0.7, 0.005);
        }
    }

    col = lpSteam(col, P, vec2(cx - 0.10, 0.28), tm, 0.30);
    col = lpSteam(col, P, vec2(cx + 0.16, 0.26), tm + 5.0, 0.26);

    // A flat rock keeps the laptop dry; a tiny lantern.
    float rd = sdEllLP(P - vec2(cx + 0.40, 0.155), vec2(0.15, 0.042));
    if (LP_INSIDE(rd, 0.004))
        col = mix(col, vec3(0.55, 0.52, 0.54) * (0.9 + 0.15 * fbm(30.0 * P)), lpFill(rd, 0.004));
    col = lpInked(col, rd, P, 0.7, 0.005);
    col = lpLaptop(col, P, vec2(cx + 0.40, 0.185), 0.085, tm);
    vec2 ln = P - vec2(cx - 0.47, 0.185);
    col += vec3(1.0, 0.75, 0.40) * exp(-800.0 * dot(ln, ln)) * (0.8 + 0.2 * sin(3.0 * tm));

    return vec4(nbPost(lpGrade(col, uv, u), u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Campfire Carrot
// ------------------------------------------------------------------------------------------------------------
vec4 f_lp_campfire(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float ax = u.res.x / u.res.y;
    vec2 P = vec2(uv.x * ax, uv.y);
    float tm = u.time * u.motion;
    float cx = 0.5 * ax;

    // Night sky with two star layers.
    vec3 col = mix(vec3(0.10, 0.13, 0.26), vec3(0.05, 0.07, 0.16), nbSmooth(0.2, 1.0, uv.y));
    float fade = nbSmooth(0.30, 0.6, uv.y);
    vec2 g1 = 60.0 * P;
    if (hash21(floor(g1)) >= 0.994 && length(fract(g1) - 0.5) <= 0.18)
        col += vec3(0.85, 0.88, 0.95) * (0.4 + 0.6 * (0.5 + 0.5 * sin(1.6 * tm + 30.0 * P.x))) * fade;
    vec2 g2 = 110.0 * P + 7.0;
    if (hash21(floor(g2)) >= 0.996 && length(fract(g2) - 0.5) <= 0.22) col += vec3(0.70, 0.75, 0.90) * 0.5 * fade;

    // Moon with craters.
    float md = length(P - vec2(ax - 0.34, 0.82)) - 0.068;
    col = mix(col, vec3(0.92, 0.92, 0.84), 0.95 * lpFill(md, 0.004));
    float cr = min(length(P - vec2(ax - 0.355, 0.835)) - 0.014, length(P - vec2(ax - 0.315, 0.80)) - 0.010);
    col = mix(col, vec3(0.78, 0.78, 0.72), lpFill(cr, 0.004));
    col = lpInked(col, md, P, 0.5, 0.004);

    // Pine silhouettes, two rows of triangle teeth, and the ground.
    float tri = 2.0 * abs(fract(4.2 * P.x) - 0.5);
    if (uv.y >= 0.20 && uv.y <= 0.28 + 0.16 * (1.0 - tri)) col = vec3(0.06, 0.10, 0.12);
    tri = 2.0 * abs(fract(5.6 * P.x + 0.4) - 0.5);
    if (uv.y >= 0.18 && uv.y <= 0.24 + 0.12 * (1.0 - tri)) col = vec3(0.04, 0.07, 0.09);
    if (uv.y <= 0.22) col = vec3(0.10, 0.13, 0.11) * (0.9 + 0.2 * fbm(30.0 * P));

    // Firelight.
    vec2 fire = vec2(cx - 0.22, 0.205);
    float flick = 0.85 + 0.15 * sin(5.0 * tm) * sin(3.3 * tm + 1.0);
    vec2 fl = (P - fire) * vec2(1.0, 1.8);
    col += vec3(1.0, 0.55, 0.20) * exp(-12.0 * dot(fl, fl)) * 0.5 * flick;

    // Crossed logs, flames and rising sparks.
    float logs = min(sdCapLP(P, fire + vec2(-0.09, -0.020), fire + vec2(0.09, 0.005), 0.017),
                     sdCapLP(P, fire + vec2(-0.08, 0.005), fire + vec2(0.08, -0.025), 0.017));
    if (LP_INSIDE(logs, 0.004))
        col = mix(col, vec3(0.30, 0.20, 0.14) * (0.9 + 0.2 * fbm(60.0 * P)), lpFill(logs, 0.004));
    col = lpInked(col, logs, P, 0.7, 0.005);
    col = lpFlame(col, P, fire + vec2(0.0, 0.005), 0.13, tm);
    for (int i = 0; i < 3; ++i) {
        float fi = float(i);
        float rise = fract(0.16 * tm + 0.33 * fi);
        vec2 spark = fire + vec2(0.03 * sin(1.5 * tm + 2.0 * fi + 6.0 * rise) + 0.02 * (fi - 1.0), 0.08 + 0.24 * rise);
        vec2 sp = P - spark;
        col += vec3(1.0, 0.62, 0.25) * exp(-5000.0 * dot(sp, sp)) * (1.0 - rise);
    }

    // A stone to lean on, and the carrot's shadow.
    float sd = sdEllLP(P - vec2(cx + 0.26, 0.205), vec2(0.075, 0.055));
    if (LP_INSIDE(sd, 0.004))
        col = mix(col, vec3(0.24, 0.24, 0.28) * (0.9 + 0.2 * fbm(40.0 * P)), lpFill(sd, 0.004));
    col = lpInked(col, sd, P, 0.6, 0.005);
    col *= 1.0 - 0.3 * lpShadowM(P, vec2(cx + 0.17, 0.19), vec2(0.13, 0.032));

    // The carrot leaning back.
    vec2 c = vec2(cx + 0.17, 0.305);
    vec2 q = rot2(P - c, -0.10);
    q.y /= 1.0 + 0.010 * sin(0.85 * tm);
    float w = mix(0.016, 0.090, nbSmooth(-0.185, 0.13, q.y));
    float d = max(abs(q.x) - w, abs(q.y + 0.02) - 0.155) - 0.02;
    col = lpBody(col, P, q, d, 0.14, vec3(0.93, 0.50, 0.16));
    float fill = lpFill(d, 0.004);
    for (int r = 0; r < 4; ++r) {
        float ry = -0.10 + 0.062 * float(r);
        if (abs(q.x) <= 0.55 * w)
            col = mix(col, vec3(0.72, 0.36, 0.10), 0.5 * (1.0 - nbSmooth(0.003, 0.007, abs(q.y - ry))) * fill);
    }
    col += vec3(1.0, 0.62, 0.28) * fill * nbSmooth(0.01, -0.05, q.x) * 0.22 * flick;
    // Three fronds: each reaches 0.115 from its pivot, and from 0.145 on its distance is past 0.01.
    vec2 pivot = P - (c + vec2(-0.01, 0.145));
    if (LP_GATE(dot(pivot, pivot) < 0.145 * 0.145)) {
        vec2 nz = lpInkNoise(P);
        for (int i = 0; i < 3; ++i) {
            float fi = float(i);
            vec2 lq = rot2(pivot, -(1.20 + 0.36 * fi));
            float ld = sdEllLP(lq - vec2(0.055, 0.0), vec2(0.060, 0.020));
            col = mix(col, vec3(0.30, 0.55, 0.30) * (0.8 + 0.3 * hash21(vec2(fi, 5.5))),
                      1.0 - nbSmooth(0.0, 0.003, ld));
            col = lpInkedWith(col, ld, nz, 0.6, 0.004);
        }
    }
    col = lpFaceBlush(col, P, c + vec2(-0.005, 0.035), 0.062, tm, 0.92, vec3(0.99, 0.55, 0.42), 0.40, fill);

    // The marshmallow stick toward the fire.
    float stick = sdCapLP(P, c + vec2(-0.045, 0.010), fire + vec2(0.055, 0.115), 0.005);
    col = mix(col, vec3(0.55, 0.42, 0.30), 1.0 - nbSmooth(0.0, 0.003, stick));
    vec2 mm = P - (fire + vec2(0.055, 0.125));
    float mdd = sdBox2(mm, vec2(0.016, 0.014)) - 0.008;
    float k = 1.0 - nbSmooth(0.0, 0.003, mdd);
    col = mix(col, vec3(0.98, 0.96, 0.90), k);
    col = mix(col, vec3(0.72, 0.52, 0.30), 0.6 * k * nbSmooth(0.0, -0.015, mm.y));
    col = lpInked(col, mdd, P, 0.7, 0.004);

    // The log seat and the laptop, cool against the fire.
    float seat = sdCapLP(P, vec2(cx + 0.38, 0.185), vec2(cx + 0.58, 0.195), 0.026);
    if (LP_INSIDE(seat, 0.004))
        col = mix(col, vec3(0.34, 0.24, 0.17) * (0.9 + 0.2 * fbm(50.0 * P)), lpFill(seat, 0.004));
    col = lpInked(col, seat, P, 0.7, 0.005);
    col = lpLaptop(col, P, vec2(cx + 0.48, 0.22), 0.085, tm);

    return vec4(nbPost(lpGrade(col, uv, u), u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Surfside Melon
// ------------------------------------------------------------------------------------------------------------
vec4 f_lp_surf(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float ax = u.res.x / u.res.y;
    vec2 P = vec2(uv.x * ax, uv.y);
    float tm = u.time * u.motion;
    float cx = 0.5 * ax;

    vec3 col = mix(vec3(0.70, 0.88, 0.96), vec3(0.52, 0.78, 0.95), nbSmooth(0.5, 1.0, uv.y));
    col = lpSun(col, P, vec2(0.32, 0.88), 0.06, tm);
    col = lpCloud(col, P, vec2(cx + 0.25, 0.90), 0.12);
    col = lpCloud(col, P, vec2(ax - 0.25, 0.80), 0.09);

    // Ocean with three rolling foam lines.
    bool ocean = uv.y >= 0.40 && uv.y <= 0.60;
    if (ocean)
        col = mix(vec3(0.20, 0.58, 0.76), vec3(0.40, 0.76, 0.86), nbSmooth(0.40, 0.60, uv.y)) +
              vec3(0.9) * 0.18 * lpScallop(P, 0.7 * tm, 10.0);
    col = lpInkedLine(col, uv.y, 0.60, 0.3, 0.0015, 0.004);
    if (ocean) {
        for (int k = 0; k < 3; ++k) {
            float fk = float(k);
            float yF = 0.545 - 0.055 * fk + 0.010 * sin(16.0 * P.x + tm * (0.45 + 0.25 * fk) + 2.4 * fk);
            col = mix(col, vec3(0.97, 0.98, 0.96), (1.0 - nbSmooth(0.004, 0.011, abs(uv.y - yF))) * (0.85 - 0.2 * fk));
        }
    }

    if (uv.y >= 0.35 && uv.y <= 0.40) col = vec3(0.83, 0.73, 0.58);
    if (uv.y <= 0.35) col = vec3(0.95, 0.86, 0.66) * (0.95 + 0.09 * fbm(40.0 * P));

    // The surfboard planted behind, for later.
    vec2 sq = rot2(P - vec2(cx + 0.33, 0.36), 0.10);
    float board = sdEllLP(sq, vec2(0.068, 0.26));
    if (LP_INSIDE(board, 0.004))
        col = mix(col, vec3(0.96, 0.93, 0.85) * (0.95 + 0.08 * fbm(60.0 * P)), lpFill(board, 0.004));
    if (board <= 0.0) col = mix(col, vec3(0.94, 0.48, 0.40), lpFill(sdBox2(sq, vec2(0.016, 0.24)), 0.004));
    col = lpInked(col, board, P, 0.85, 0.005);
    col *= 1.0 - 0.25 * lpShadowM(P, vec2(cx + 0.33, 0.115), vec2(0.09, 0.025));

    // The watermelon slice, a dome with a flat base.
    vec2 c = vec2(cx - 0.16, 0.255);
    col *= 1.0 - 0.22 * lpShadowM(P, vec2(cx - 0.16, 0.12), vec2(0.17, 0.04));
    vec2 rel = P - c;
    rel.y /= 1.0 + 0.012 * sin(0.9 * tm);
    float disc = length(rel) - 0.155;
    float d = max(disc, -(rel.y + 0.118));
    col = lpBody(col, P, rel, d, 0.15, vec3(0.92, 0.30, 0.32));
    float fill = lpFill(d, 0.004);
    // Rind bands only along the curved, uncut edge.
    float side = nbSmooth(-0.108, -0.085, rel.y);
    float outerBand = nbSmooth(-0.034, -0.028, disc);
    if (LP_GATE(disc > -0.0345 && d < 0.0045 && rel.y > -0.1085))
        col = mix(col, vec3(0.30, 0.62, 0.34) * (0.9 + 0.15 * fbm(60.0 * P)), 0.97 * outerBand * fill * side);
    float white = (nbSmooth(-0.052, -0.046, disc) - outerBand) * fill * side;
    col = mix(col, vec3(0.96, 0.95, 0.88), 0.95 * clamp(white, 0.0, 1.0));
    for (int i = 0; i < 5; ++i) {
        float fi = float(i);
        float a = 0.30 + 0.63 * fi;
        vec2 at = vec2(cos(a), sin(a)) * (0.072 + 0.012 * hash21(vec2(fi, 7.7)));
        col = mix(col, lpInkC, 0.9 * lpFill(sdEllLP(rot2(rel - at, a), vec2(0.006, 0.011)), 0.004));
    }
    col = lpFaceBlush(col, P, c + vec2(0.0, -0.015), 0.070, tm, 0.9, vec3(0.99, 0.58, 0.52), 0.32, fill);

    // Towel, laptop and flip-flops.
    vec2 tc = vec2(cx - 0.52, 0.115);
    float td = sdBox2(P - tc, vec2(0.17, 0.045)) - 0.02;
    if (LP_INSIDE(td, 0.004)) {
        vec3 stripe = mix(vec3(0.35, 0.65, 0.72), vec3(0.96, 0.94, 0.90), fract(22.0 * (P.y - tc.y)) >= 0.5 ? 1.0 : 0.0);
        col = mix(col, stripe * (0.95 + 0.08 * fbm(80.0 * P)), lpFill(td, 0.004));
    }
    col = lpInked(col, td, P, 0.7, 0.005);
    col = lpLaptop(col, P, vec2(cx - 0.52, 0.125), 0.095, tm);
    vec2 f = P - vec2(cx + 0.10, 0.085);
    float soles = min(sdEllLP(f, vec2(0.024, 0.040)), sdEllLP(f - vec2(0.062, -0.008), vec2(0.024, 0.040)));
    col = mix(col, vec3(0.95, 0.55, 0.30), lpFill(soles, 0.004));
    float straps = min(min(sdCapLP(f, vec2(0.0, 0.018), vec2(-0.014, -0.010), 0.0025),
                           sdCapLP(f, vec2(0.0, 0.018), vec2(0.014, -0.010), 0.0025)),
                       min(sdCapLP(f, vec2(0.062, 0.010), vec2(0.048, -0.018), 0.0025),
                           sdCapLP(f, vec2(0.062, 0.010), vec2(0.076, -0.018), 0.0025)));
    col = mix(col, lpInkC, 0.9 * (1.0 - nbSmooth(0.0, 0.003, straps)));
    col = lpInked(col, soles, P, 0.7, 0.004);

    return vec4(nbPost(lpGrade(col, uv, u), u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Lakeside Lemon
// ------------------------------------------------------------------------------------------------------------
vec4 f_lp_lake(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float ax = u.res.x / u.res.y;
    vec2 P = vec2(uv.x * ax, uv.y);
    float tm = u.time * u.motion;
    float cx = 0.5 * ax;

    vec3 col = mix(vec3(0.99, 0.80, 0.52), vec3(0.55, 0.52, 0.72), nbSmooth(0.45, 1.0, uv.y));
    col = lpSun(col, P, vec2(cx + 0.38, 0.585), 0.070, tm);
    col = lpCloud(col, P, vec2(0.30, 0.86), 0.11);

    // Far shore with pine nubs.
    float tri = 2.0 * abs(fract(5.0 * P.x) - 0.5);
    if (uv.y >= 0.50 && uv.y <= 0.545 + 0.028 * (1.0 - tri)) col = vec3(0.15, 0.25, 0.21);
    if (uv.y >= 0.50 && uv.y <= 0.52) col = vec3(0.13, 0.22, 0.19);

    // The lake, with drifting ripple dashes and the sun's wobbling path (below 0.10 the sky colour remains).
    if (uv.y >= 0.10 && uv.y <= 0.50) {
        vec3 wat = mix(vec3(0.88, 0.64, 0.44), vec3(0.30, 0.34, 0.52), nbSmooth(0.48, 0.12, uv.y));
        float row = floor(60.0 * uv.y);
        if (hash21(vec2(row, 3.3)) >= 0.72) {
            float line = 1.0 - nbSmooth(0.0008, 0.0022, abs(fract(60.0 * uv.y) - 0.5) / 60.0);
            float phase = 2.0 * P.x + 7.0 * hash21(vec2(row, 8.8)) + 0.02 * tm * (0.5 + hash21(vec2(row, 1.1)));
            if (fract(phase) >= 0.55) wat += vec3(0.55, 0.45, 0.35) * 0.22 * line;
        }
        float wob = 0.006 * sin(22.0 * uv.y + 0.6 * tm);
        float width = mix(52.0, 30.0, nbSmooth(0.50, 0.30, uv.y));
        float shimmer = 0.75 + 0.25 * sin(90.0 * uv.y + 1.2 * tm);
        wat += vec3(1.0, 0.72, 0.38) * exp(-abs(P.x - (cx + 0.38) - wob) * width) * nbSmooth(0.52, 0.34, uv.y) *
               nbSmooth(0.12, 0.30, uv.y) * 0.34 * shimmer;
        col = wat;
    }
    col = lpInkedLine(col, uv.y, 0.50, 0.30, 0.0012, 0.0035);

    // The dock, from the bottom left out into the lake.
    float yn = clamp(uv.y / 0.32, 0.0, 1.0);
    float xL = mix(cx - 0.85, cx - 0.38, yn);
    float xR = mix(cx + 0.22, cx - 0.02, yn);
    bool below = uv.y <= 0.32;
    if (below && P.x >= xL && P.x <= xR) {
        float fy = fract(7.0 * yn);
        col = vec3(0.58, 0.42, 0.29) * (0.90 + 0.14 * fbm(P * vec2(30.0, 9.0))) *
              (1.0 - 0.16 * (1.0 - nbSmooth(0.02, 0.07, min(fy, 1.0 - fy))));
    }
    if (below) {
        col = lpInkedLine(col, P.x, xL, 0.5, 0.0015, 0.004);
        col = lpInkedLine(col, P.x, xR, 0.5, 0.0015, 0.004);
    }
    if (P.x >= xL && P.x <= xR) col = lpInkedLine(col, uv.y, 0.32, 0.5, 0.0015, 0.004);
    float posts = min(sdBox2(P - vec2(cx - 0.34, 0.335), vec2(0.014, 0.026)),
                      sdBox2(P - vec2(cx - 0.06, 0.335), vec2(0.014, 0.026)));
    col = mix(col, vec3(0.48, 0.35, 0.24), lpFill(posts, 0.004));
    col = lpInked(col, posts, P, 0.7, 0.004);

    // The lemon on the dock end.
    vec2 c = vec2(cx - 0.20, 0.385);
    col *= 1.0 - 0.25 * lpShadowM(P, vec2(cx - 0.20, 0.30), vec2(0.13, 0.03));
    vec2 rel = P - c;
    rel.y /= 1.0 + 0.012 * sin(0.8 * tm);
    float d = sdEllLP(rel, vec2(0.125, 0.092));
    d = sminLP(d, length(rel - vec2(-0.135, 0.012)) - 0.026, 0.02);
    d = sminLP(d, length(rel - vec2(0.135, 0.012)) - 0.026, 0.02);
    col = lpBody(col, P, rel, d, 0.12, vec3(0.98, 0.85, 0.25));
    float fill = lpFill(d, 0.004);
    if (d <= -0.012 && hash21(floor(48.0 * (rel + 0.5))) >= 0.86) col = mix(col, vec3(0.85, 0.70, 0.15), 0.35 * fill);
    vec2 lq = rot2(P - (c + vec2(0.06, 0.098)), -0.6);
    float ld = sdEllLP(lq - vec2(0.034, 0.0), vec2(0.038, 0.015));
    col = mix(col, vec3(0.38, 0.62, 0.34), 1.0 - nbSmooth(0.0, 0.003, ld));
    col = lpInked(col, ld, P, 0.6, 0.004);
    col = lpFaceBlush(col, P, c + vec2(0.0, 0.005), 0.068, tm, 0.9, vec3(0.99, 0.62, 0.48), 0.32, fill);

    // Laptop, steaming tea and fireflies away from the sun path.
    col = lpLaptop(col, P, vec2(cx - 0.52, 0.145), 0.10, tm);
    float mug = sdBox2(P - vec2(cx - 0.28, 0.145), vec2(0.020, 0.026)) - 0.01;
    col = mix(col, vec3(0.55, 0.68, 0.70), lpFill(mug, 0.004));
    col = lpInked(col, mug, P, 0.8, 0.004);
    col = lpSteam(col, P, vec2(cx - 0.28, 0.175), tm, 0.09);
    for (int i = 0; i < 3; ++i) {
        float fi = float(i);
        vec2 ff = vec2(cx - 0.05 + 0.11 * fi + 0.03 * sin(0.5 * tm + 2.1 * fi), 0.42 + 0.04 * sin(0.7 * tm + 1.7 * fi));
        vec2 df = P - ff;
        col += vec3(0.95, 0.90, 0.45) * exp(-9000.0 * dot(df, df)) * (0.25 + 0.35 * (0.5 + 0.5 * sin(1.8 * tm + 2.6 * fi)));
    }

    return vec4(nbPost(lpGrade(col, uv, u), u), u.alpha);
}
