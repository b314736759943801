// ============================================================================================================
// Pack 5: Kinetic — flat vector geometry, crisp edges, eased motion.
// No fbm haze, no grain, no vignette. The anti-recipe pack.
// Flat shapes on paper, ink or navy grounds. Most scenes work in q = ((x - 0.5) A, y - 0.5): the screen is one
// unit high and circles stay round. aa = 2 / res.y (two pixels) is the anti-aliasing width.
// Disc of radius r at c: smoothstep(r, r - 2 aa, |q - c|); ring of radius R, half-width w:
// smoothstep(w + aa, w - aa, | |q| - R |). "Paint C by k" is col = mix(col, C, k), shapes in the order listed.
// Time: every time term is multiplied by motion, so motion 0 freezes every scene.
// 6.2831 is used as written (not 2 pi).
// ============================================================================================================

// ------------------------------------------------------------------------------------------------------------
// Pendulum Wave
// ------------------------------------------------------------------------------------------------------------
// Pendulum i in the uncentred space Q = (A uv.x, uv.y): its pivot (xy) and bob centre (zw); the bob hangs 0.55
// from the pivot at 0.55 sin(tm (0.55 + 0.020 i)).
vec4 pdArmAt(int i, float A, float tm) {
    float fi = float(i);
    vec2 pivot = vec2((fi + 0.5) / 13.0 * A, 0.88);
    float theta = 0.55 * sin(tm * (0.55 + 0.020 * fi));
    return vec4(pivot, pivot + 0.55 * vec2(sin(theta), -cos(theta)));
}

// Pendulum i (arm from pdArmAt) painted over col at Q: its string, then its bob.
vec3 pdPendulum(vec3 col, vec2 Q, vec4 arm, int i, float aa) {
    const vec3 bobColours[3] = vec3[3](vec3(0.80, 0.25, 0.20), vec3(0.15, 0.32, 0.55), vec3(0.13, 0.12, 0.12));
    vec2 pivot = arm.xy;
    vec2 bob = arm.zw;
    // String: distance to the segment pivot-bob.
    vec2 ab = bob - pivot;
    float hproj = clamp(dot(Q - pivot, ab) / dot(ab, ab), 0.0, 1.0);
    float dseg = length(Q - pivot - ab * hproj);
    col = mix(col, vec3(0.55, 0.52, 0.47), nbSmooth(0.0025, 0.0025 - 2.0 * aa, dseg) * 0.35);
    // Bob.
    return mix(col, bobColours[i % 3], nbSmooth(0.022, 0.022 - 2.0 * aa, distance(Q, bob)));
}

// The 13 arms, placed once a frame.
NB_FRAME vec4 pdArm[13];
#ifdef NB_VERTEX_STAGE
void f_pendulum_frame() {
    for (int i = 0; i < 13; ++i) pdArm[i] = pdArmAt(i, u.res.x / u.res.y, u.time * u.motion);
}
#endif

vec4 f_pendulum(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 Q = vec2(A * uv.x, uv.y);  // uncentred
    float aa = 2.0 / u.res.y;
    vec3 col = vec3(0.94, 0.90, 0.83);
    for (int i = 0; i < 13; ++i) col = pdPendulum(col, Q, pdArm[i], i, aa);
    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Breathing Grid
// ------------------------------------------------------------------------------------------------------------
vec4 f_breathgrid(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 q = vec2((uv.x - 0.5) * A, uv.y - 0.5);
    float tm = u.time * u.motion;

    vec3 col = vec3(0.93, 0.90, 0.84);

    // 7 cells per screen height; the dot size wave travels outward from the centre cell.
    vec2 g = q * 7.0;
    vec2 id = floor(g);
    vec2 c = fract(g) - 0.5;
    float wave = sin(0.6 * tm - 0.55 * length(id));
    float r = 0.17 + 0.13 * wave;
    float e = 14.0 / u.res.y;
    float coverage = nbSmooth(r + e, r - e, length(c));

    // Checker colouring: near-black on even cells, red on odd ones.
    float parity = fract((id.x + id.y) * 0.5) * 2.0;
    vec3 ink = parity < 0.5 ? vec3(0.14, 0.13, 0.13) : vec3(0.79, 0.26, 0.21);
    col = mix(col, ink, coverage);

    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Orbit Rings
// ------------------------------------------------------------------------------------------------------------
vec4 f_orbitrings(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 q = vec2((uv.x - 0.5) * A, uv.y - 0.5);
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;
    const vec3 gold = vec3(0.90, 0.72, 0.35);
    const vec3 bodyColours[3] = vec3[3](gold, vec3(0.92, 0.88, 0.80), vec3(0.88, 0.45, 0.35));

    vec3 col = vec3(0.07, 0.09, 0.16);

    // Still rings.
    float len = length(q);
    for (int i = 0; i < 4; ++i) {
        float R = 0.12 + 0.10 * float(i);
        const float w = 0.0016;
        col = mix(col, gold * 0.5, nbSmooth(w + aa, w - aa, abs(len - R)) * 0.6);
    }

    // Bodies, all counter-clockwise, the inner ones faster.
    for (int i = 0; i < 4; ++i) {
        float fi = float(i);
        float R = 0.12 + 0.10 * fi;
        float angle = tm * (0.10 + 0.055 * fi) * 6.2831 * 0.15 + 2.1 * fi;
        vec2 c = R * vec2(cos(angle), sin(angle));
        col = mix(col, bodyColours[i % 3], nbSmooth(0.016, 0.016 - 2.0 * aa, distance(q, c)));
    }

    // Sun.
    col = mix(col, gold, nbSmooth(0.030, 0.030 - 2.0 * aa, len));

    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Sun Arcs
// ------------------------------------------------------------------------------------------------------------
vec4 f_sunarcs(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 q = vec2((uv.x - 0.5) * A, uv.y - 0.5);
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;
    const vec3 palette[4] = vec3[4](vec3(0.80, 0.25, 0.20), vec3(0.15, 0.32, 0.55), vec3(0.90, 0.70, 0.20),
                                    vec3(0.14, 0.13, 0.13));

    vec3 col = vec3(0.93, 0.89, 0.82);
    float len = length(q);
    float ang = nbAtan2(q.y, q.x);

    // Half-circle arcs; neighbours turn in opposite directions.
    for (int i = 0; i < 4; ++i) {
        float fi = float(i);
        float R = 0.16 + 0.105 * fi;
        float dir = (i % 2 == 0) ? 1.0 : -1.0;
        float spin = tm * (0.05 + 0.025 * fi) * dir + 1.3 * fi;
        float rel = fract((ang - spin) / 6.2831);
        float inside = rel <= 0.5 ? 1.0 : 0.0;
        float band = nbSmooth(0.036 + aa, 0.036 - aa, abs(len - R));
        col = mix(col, palette[i], band * inside);
    }

    // Centre.
    col = mix(col, vec3(0.14, 0.13, 0.13), nbSmooth(0.05, 0.05 - 2.0 * aa, len));

    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Tide Blocks
// ------------------------------------------------------------------------------------------------------------
vec4 f_tideblocks(vec2 pos) {
    vec2 uv = baseUV(pos, u);  // no aspect correction: the bars stretch with the width
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;
    float x = uv.x;
    float y = uv.y;
    const vec3 palette[6] = vec3[6](vec3(0.24, 0.50, 0.50), vec3(0.87, 0.48, 0.37), vec3(0.88, 0.79, 0.62),
                                    vec3(0.52, 0.55, 0.34), vec3(0.42, 0.53, 0.66), vec3(0.90, 0.87, 0.80));

    vec3 col = vec3(0.11, 0.11, 0.13);

    // Six bars growing and shrinking from the left, each 1.15 radians behind the one below.
    for (int i = 0; i < 6; ++i) {
        float fi = float(i);
        float y0 = 0.07 + 0.145 * fi;
        float inside = (y >= y0 && y <= y0 + 0.115) ? 1.0 : 0.0;
        float x1 = 0.15 + 0.70 * easeInOut(0.5 + 0.5 * sin(0.22 * tm + 1.15 * fi));
        float fill = nbSmooth(x - aa, x + aa, x1);
        col = mix(col, palette[i], inside * fill);
    }

    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Halftone Wave
// ------------------------------------------------------------------------------------------------------------
vec4 f_halftone(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    float tm = u.time * u.motion;

    vec3 col = vec3(0.95, 0.93, 0.88);

    // 16 cells per screen height from the bottom-left corner; a diagonal wave sets the dot radius.
    vec2 g = vec2(A * uv.x, uv.y) * 16.0;
    vec2 id = floor(g);
    vec2 c = fract(g) - 0.5;
    float v = 0.5 + 0.5 * sin(0.55 * (id.x + id.y) - 0.7 * tm);
    float r = 0.06 + 0.30 * v;
    float e = 32.0 / u.res.y;
    col = mix(col, vec3(0.13, 0.13, 0.15), nbSmooth(r + e, r - e, length(c)));

    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Eclipse
// ------------------------------------------------------------------------------------------------------------
vec4 f_eclipse(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 q = vec2((uv.x - 0.5) * A, uv.y - 0.5);
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;
    const vec3 ground = vec3(0.09, 0.07, 0.14);

    vec3 col = ground;

    // Warm disc, then the ground-coloured occluder gliding across it. The occluder's coverage is taken off the
    // disc's rather than painted over it: painting twice would leave a faint warm ring, k (1 - k), along the
    // rim when the occluder sits exactly on the disc; away from overlapping edges both give the same colour.
    float warmCover = nbSmooth(0.28, 0.28 - 2.0 * aa, length(q));
    vec2 occ = vec2(0.65 * sin(0.11 * tm), 0.10 * sin(0.07 * tm));
    float occCover = nbSmooth(0.28, 0.28 - 2.0 * aa, distance(q, occ));
    col = mix(col, vec3(0.95, 0.70, 0.30), max(warmCover - occCover, 0.0));

    // Companion dot.
    float angle = 0.09 * tm + 1.0;
    col = mix(col, vec3(0.85, 0.82, 0.75),
              nbSmooth(0.012, 0.012 - 2.0 * aa, distance(q, 0.44 * vec2(cos(angle), sin(angle)))));

    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Nested Squares
// ------------------------------------------------------------------------------------------------------------
vec4 f_nestsquares(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 q = vec2((uv.x - 0.5) * A, uv.y - 0.5);
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;
    const vec3 palette[5] = vec3[5](vec3(0.80, 0.25, 0.20), vec3(0.15, 0.32, 0.55), vec3(0.14, 0.13, 0.13),
                                    vec3(0.90, 0.70, 0.20), vec3(0.35, 0.45, 0.40));

    vec3 col = vec3(0.93, 0.90, 0.84);

    // Square outlines 0.032 thick, neighbours turning in opposite directions.
    for (int i = 0; i < 5; ++i) {
        float fi = float(i);
        float s = 0.085 + 0.075 * fi;
        float dir = (i % 2 == 0) ? 1.0 : -1.0;
        float a = 0.06 * tm * dir + 0.16 * fi;
        float d = abs(sdBox2(rot2(q, a), vec2(s, s))) - 0.016;
        col = mix(col, palette[i], nbSmooth(aa, -aa, d));
    }

    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Color Field
// ------------------------------------------------------------------------------------------------------------
vec4 f_colorfield(vec2 pos) {
    vec2 uv = baseUV(pos, u);  // no aspect correction: the panels stretch with the width
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;
    float x = uv.x;
    float y = uv.y;

    vec3 col = vec3(0.90, 0.85, 0.75);

    // Teal panel from the left, coral panel from the right.
    float x1 = 0.30 + 0.08 * sin(0.043 * tm);
    col = mix(col, vec3(0.20, 0.45, 0.45), nbSmooth(x - aa, x + aa, x1));
    float x2 = 0.62 + 0.10 * sin(0.031 * tm + 2.0);
    col = mix(col, vec3(0.85, 0.45, 0.35), nbSmooth(x2 - aa, x2 + aa, x));

    // Ink base band and cream top band.
    float y1 = 0.24 + 0.05 * sin(0.052 * tm + 4.0);
    col = mix(col, vec3(0.15, 0.15, 0.20), nbSmooth(y - aa, y + aa, y1) * 0.92);
    float y2 = 0.78 + 0.04 * sin(0.037 * tm + 1.0);
    col = mix(col, vec3(0.93, 0.90, 0.83), nbSmooth(y2 - aa, y2 + aa, y) * 0.85);

    return vec4(nbPost(col, u), u.alpha);
}

// ------------------------------------------------------------------------------------------------------------
// Sonar
// ------------------------------------------------------------------------------------------------------------
vec4 f_sonar(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float A = u.res.x / u.res.y;
    vec2 q = vec2((uv.x - 0.5) * A, uv.y - 0.5);
    float tm = u.time * u.motion;
    float aa = 2.0 / u.res.y;
    const vec3 cream = vec3(0.90, 0.87, 0.78);

    vec3 col = vec3(0.06, 0.08, 0.12);
    float len = length(q);

    // Three expanding pulse rings, added so that overlaps brighten; each fades as it grows.
    for (int i = 0; i < 3; ++i) {
        float ph = fract(0.06 * tm + float(i) / 3.0);
        float R = 0.75 * ph;
        float w = 0.004 + 0.012 * ph;
        float band = nbSmooth(w + aa, w - aa, abs(len - R));
        col += cream * band * pow(max(1.0 - ph, 0.0), 1.6) * 0.9;
    }

    // Source dot.
    float r0 = 0.020 + 0.004 * sin(0.8 * tm);
    col = mix(col, cream, nbSmooth(r0, r0 - 2.0 * aa, len));

    return vec4(nbPost(col, u), u.alpha);
}
