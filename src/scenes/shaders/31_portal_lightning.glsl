// ============================================================================================================
// Portal blips where desktop icons vanished (from the portal buffer, portalBuf) and the corner lightning
// (from the Uniforms). Drawn after the light network; fragment stage only, like it.
// ============================================================================================================
#ifndef NB_VERTEX_STAGE

const int PORTAL_MAX = 8;
const int PORTAL_HEADER = 4;
const float PORTAL_LIFE = 0.85;

// A vanished icon's spot puffs out over 0.85 s: a flash, a collapsing core, an expanding ring and seven
// sparks spiralling outward. Round on any aspect ratio.
vec4 f_portalBlip(vec2 pos) {
    vec2 res = vec2(portalWord(0), portalWord(1));
    float t = portalWord(2);
    int count = int(portalWord(3));
    vec2 uv = gl_FragCoord.xy / max(res, vec2(1.0));
    float aspect = res.x / max(res.y, 1.0);
    vec2 q = vec2(uv.x * aspect, uv.y);
    vec3 colour = vec3(0.0);
    float a = 0.0;
    for (int i = 0; i < PORTAL_MAX; ++i) {
        if (i >= count) break;
        int w = PORTAL_HEADER + 3 * i;
        vec2 c = vec2(portalWord(w) * aspect, portalWord(w + 1));
        float t0 = portalWord(w + 2);
        float age = (t - t0) / PORTAL_LIFE;
        if (age < 0.0 || age > 1.0) continue;
        float fade = pow(max(1.0 - age, 0.0), 1.4);
        float ease = 1.0 - pow(max(1.0 - age, 0.0), 2.4);
        float d = distance(q, c);
        float late = 1.0 - min(3.2 * age, 1.0);
        float flash = (1.4 * exp(-150.0 * d) + 0.5 * exp(-45.0 * d)) * late * late;
        float coreRadius = 0.013 * (1.0 - ease);
        float core = exp(-lnSq(max(d - coreRadius, 0.0) * 260.0)) * fade * 0.9;
        float r = 0.008 + 0.050 * ease;
        float width = 0.0060 * (1.0 - 0.45 * ease);
        float ring = exp(-lnSq((d - r) / width)) * fade * 1.5;
        float wash = nbSmooth(r, 0.0, d) * fade * 0.35;
        float sparks = 0.0;
        for (int k = 0; k < 7; ++k) {
            float fk = float(k);
            float jitter = fract(sin(12.9898 * fk + 7.13 * t0) * 43758.5453);
            float angle = 2.399963 * fk + 3.1 * t0 + 1.2 * ease;
            float radius = ease * (0.026 + 0.030 * jitter);
            float sd = distance(q, c + vec2(cos(angle), sin(angle)) * radius);
            sparks += (1.2 * exp(-420.0 * sd) + 0.25 * exp(-130.0 * sd)) * fade;
        }
        colour += vec3(0.95, 0.98, 1.0) * (1.2 * flash + sparks + core) + vec3(0.66, 0.58, 1.0) * (1.2 * ring + wash);
        a = max(a, clamp(flash + ring + sparks + core + 0.8 * wash, 0.0, 1.0));
    }
    return vec4(colour, clamp(a, 0.0, 1.0));
}

// One jagged electric segment from a along the unit direction d, length len: its brightness at uv.
float clSegment(vec2 uv, vec2 a, vec2 d, float len, float sigma, float jag, float t) {
    vec2 nrm = vec2(-d.y, d.x);
    float along = dot(uv - a, d);
    if (along < 0.0 || along > len) return 0.0;
    float u = clamp(along / len, 0.0, 1.0);
    float n1 = vnoise(vec2(10.0 * u + 21.0 * sigma, 1.9 * t + sigma));
    float n2 = vnoise(vec2(26.0 * u - 2.8 * t, 5.0 * sigma + 3.0));
    float offset = (0.9 * (n1 - 0.5) + 0.45 * (n2 - 0.5)) * jag * u;  // the jitter grows from zero at a
    float dist = abs(dot(uv - a, nrm) - offset);
    float taper = 1.0 - nbSmooth(0.72, 1.0, u);
    return (exp(-1500.0 * dist) + 0.5 * exp(-150.0 * dist)) * taper;
}

// Electric arcs sparking from the four corners of the screen, always lit and flaring smoothly.
vec4 f_cornerLightning(vec2 pos) {
    vec2 uv = baseUV(pos, u);
    float t = u.time * clamp(u.motion, 0.0, 2.0);
    float aspect = u.res.x / max(u.res.y, 1.0);
    vec3 total = vec3(0.0);
    float opacity = 0.0;
    for (int c = 0; c < 4; ++c) {
        float sigma = 7.13 * float(c);
        float sx = (c == 0 || c == 2) ? 1.0 : -1.0;  // pointing inward
        float sy = c < 2 ? 1.0 : -1.0;
        vec2 corner = vec2(sx > 0.0 ? 0.0 : 1.0, sy > 0.0 ? 0.0 : 1.0);
        float s1 = pow(0.5 + 0.5 * sin(0.9 * t + 3.1 * sigma), 5.0);
        float s2 = pow(0.5 + 0.5 * sin(1.7 * t + 5.7 * sigma), 9.0);
        float boost = 0.6 + 1.35 * max(s1, 0.9 * s2);
        vec2 horizontal = normalize(vec2(sx, 0.30 * sy));
        vec2 vertical = normalize(vec2(0.30 * sx, sy));
        vec2 diagonal = normalize(vec2(sx, sy));
        vec2 branch = normalize(vec2(0.6 * sx, sy));
        float e = clSegment(uv, corner, horizontal, 0.26, sigma + 1.0, 0.09, t) +
                  clSegment(uv, corner, vertical, 0.24, sigma + 2.0, 0.09, t) +
                  clSegment(uv, corner, diagonal, 0.22, sigma + 3.0, 0.11, t) +
                  clSegment(uv, corner + 0.12 * diagonal, branch, 0.15, sigma + 4.0, 0.10, t) *
                      (0.4 + 0.6 * (0.5 + 0.5 * sin(0.7 * t + 2.3 * sigma)));
        total += mix(vec3(0.50, 0.75, 1.0), vec3(0.95, 0.99, 1.0), clamp(2.0 * e, 0.0, 1.0)) * e * boost;
        float bloom = exp(-7.5 * length((uv - corner) * vec2(aspect, 1.0)));
        total += vec3(0.35, 0.60, 1.0) * bloom * (0.14 + 0.5 * max(s1, s2));
        opacity = max(opacity, max(clamp(1.6 * e * boost, 0.0, 1.0), 0.28 * bloom));
    }
    return vec4(min(total, vec3(1.6)), clamp(opacity, 0.0, 1.0));
}

#endif
