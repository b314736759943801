// ============================================================================================================
// Light network: six looks of the web between the desktop icons, drawn over the scene from the network
// buffer (lnBuf). Each look gives a bright core along every edge and at every node and a dark halo around
// it, so the web stays readable on bright scenes.
// The overlay passes bind no Uniforms: size and clock come from the buffer's words 0 to 2 and the pixel
// from gl_FragCoord, so these entries exist in the fragment stage only.
// ============================================================================================================
#ifndef NB_VERTEX_STAGE

const int NET_HEADER = 5;
const int NET_MAX = 64;
const int NET_ALPHA = 261;
const float LN_TAU = 6.2831853;
const float LN_PI = 3.14159265;

float lnSq(float x) { return x * x; }

// 0..1 across the drawable, y up: the buffer's node space.
vec2 lnUV() { return gl_FragCoord.xy / max(vec2(lnWord(0), lnWord(1)), vec2(1.0)); }
float lnTime() { return lnWord(2); }
float lnAspect() { return lnWord(0) / max(lnWord(1), 1.0); }
int lnNodeCount() { return min(int(lnWord(3)), NET_MAX); }
int lnEdgeCount() { return min(int(lnWord(4)), NET_MAX); }
// Node k with its x scaled by aspect (1 for the looks that work in plain uv); the pixel likewise.
vec2 lnNode(int k, float aspect) { return vec2(lnWord(NET_HEADER + k) * aspect, lnWord(NET_HEADER + NET_MAX + k)); }
vec2 lnPixel(float aspect) { return lnUV() * vec2(aspect, 1.0); }

// Edge e as a segment: its two nodes, length (at least 0.00001), unit direction and left normal.
struct LnSeg {
    vec2 pa;
    vec2 pb;
    float len;
    vec2 dir;
    vec2 nrm;
};

LnSeg lnSeg(vec2 pa, vec2 pb) {
    float len = max(length(pb - pa), 0.00001);
    vec2 dir = (pb - pa) / len;
    return LnSeg(pa, pb, len, dir, vec2(-dir.y, dir.x));
}

// How far along the segment the pixel's closest point lies, and the distance to that point.
float lnAlong(LnSeg sg, vec2 p) { return clamp(dot(p - sg.pa, sg.dir), 0.0, sg.len); }
float lnDistanceAt(LnSeg sg, vec2 p, float along) { return length(p - (sg.pa + sg.dir * along)); }

// False when one of edge e's indices names no node.
bool lnEdge(int e, float aspect, out LnSeg s) {
    int n = lnNodeCount();
    int a = int(lnWord(NET_HEADER + 2 * NET_MAX + e));
    int b = int(lnWord(NET_HEADER + 3 * NET_MAX + e));
    bool valid = a >= 0 && a < n && b >= 0 && b < n;
    s = lnSeg(valid ? lnNode(a, aspect) : vec2(0.0), valid ? lnNode(b, aspect) : vec2(1.0));
    return valid;
}

// The colour G, core opacity A and halo opacity H a look gathers; each contribution enters A and H as a
// maximum, clamped to 0..1.
struct LnGlow {
    vec3 G;
    float A;
    float H;
};

LnGlow lnGlow() { return LnGlow(vec3(0.0), 0.0, 0.0); }

void lnAdd(inout LnGlow g, vec3 colour, float core, float halo) {
    g.G += colour;
    g.A = max(g.A, clamp(core, 0.0, 1.0));
    g.H = max(g.H, clamp(halo, 0.0, 1.0));
}

vec4 lnOut(LnGlow g, vec3 shadow) {
    return vec4(mix(shadow, g.G, g.A), clamp(max(g.A, g.H), 0.0, 1.0) * lnWord(NET_ALPHA));
}

// ---- Look 1: Desktop Light Network — liquid-light strings with pulses and a soft node halo -------------
vec4 f_lightNetwork(vec2 pos) {
    vec2 uv = lnUV();
    float t = lnTime();
    LnGlow g = lnGlow();
    for (int e = 0; e < lnEdgeCount(); ++e) {
        LnSeg sg;
        if (!lnEdge(e, 1.0, sg)) continue;
        float along = lnAlong(sg, uv);
        float perp = lnDistanceAt(sg, uv, along);
        float w = (fbm(vec2(along * 40.0 - t * 0.6, float(e) * 7.0)) - 0.5) * 0.006;
        float d = abs(perp - abs(w));
        float travel = fract(along / sg.len * 3.0 - t * 0.25 + float(e) * 0.37);
        float pulse = 0.5 + 0.5 * sin(LN_TAU * travel);
        float core = exp(-900.0 * d) + 0.45 * exp(-180.0 * d);
        float halo = 0.4 * exp(-45.0 * d);
        vec3 tint = mix(vec3(0.35, 0.85, 1.0), vec3(0.85, 0.45, 1.0), 0.5 + 0.5 * sin(2.1 * float(e)));
        lnAdd(g, tint * core * (0.7 + 0.3 * pulse), core, halo);
    }
    for (int k = 0; k < lnNodeCount(); ++k) {
        float dd = distance(uv, lnNode(k, 1.0));
        float core = 0.9 * exp(-55.0 * dd) + 0.35 * exp(-16.0 * dd);
        lnAdd(g, vec3(0.9, 0.95, 1.0) * core, core, 0.35 * exp(-8.0 * dd));
    }
    return lnOut(g, vec3(0.015, 0.02, 0.035));
}

// ---- Look 2: Neon Flow — neon tubes with light packets, colour cycling, whole-web breathing -------------
vec3 lnNeon(float x) { return vec3(0.50, 0.50, 0.55) + vec3(0.45, 0.45, 0.55) * cos(LN_TAU * (x + vec3(0.15, 0.35, 0.62))); }

vec4 f_lightNetwork2(vec2 pos) {
    vec2 uv = lnUV();
    float t = lnTime();
    float breath = 0.82 + 0.18 * sin(0.6 * t);
    LnGlow g = lnGlow();
    for (int e = 0; e < lnEdgeCount(); ++e) {
        LnSeg sg;
        if (!lnEdge(e, 1.0, sg)) continue;
        float fe = float(e);
        float along = lnAlong(sg, uv);
        float s = along / sg.len;
        float perp = lnDistanceAt(sg, uv, along);
        float core = exp(-700.0 * perp);
        float bloom = 0.5 * exp(-130.0 * perp);
        float halo = 0.35 * exp(-40.0 * perp);
        float q1 = pow(0.5 + 0.5 * sin(LN_TAU * (6.0 * s - 0.9 * t + 0.5 * fe)), 6.0);
        float q2 = pow(0.5 + 0.5 * sin(LN_TAU * (6.0 * s - 0.9 * t + 0.5 + 0.5 * fe)), 6.0);
        float packets = max(q1, q2);
        vec3 colour = lnNeon(0.06 * t + 0.4 * s + 0.11 * fe);
        lnAdd(g, colour * (core * (1.05 + 1.3 * packets) + bloom) * breath, core * (0.85 + 0.5 * packets) + 0.5 * bloom,
              halo);
    }
    for (int k = 0; k < lnNodeCount(); ++k) {
        float dd = distance(uv, lnNode(k, 1.0));
        float pulse = 0.80 + 0.20 * sin(1.3 * t + 0.9 * float(k));
        float core = exp(-45.0 * dd) + 0.4 * exp(-14.0 * dd);
        vec3 colour = mix(lnNeon(0.08 * t + 0.07 * float(k) + 0.2), vec3(1.0), 0.4);
        lnAdd(g, colour * core * pulse * breath, core, 0.22 * exp(-7.0 * dd));
    }
    return lnOut(g, vec3(0.02, 0.015, 0.04));
}

// ---- Look 3: Liquid Web — mercury strands that neck, bead and merge into droplet nodes ------------------
float lnSmin(float a, float b, float k) {
    float h = clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
    return mix(b, a, h) - k * h * (1.0 - h);
}

// Signed distance to a beaded, necking strand; s is the position along it (0..1).
float lnStrand(vec2 p, LnSeg sg, float sigma, float t, out float s) {
    float along = lnAlong(sg, p);
    s = along / sg.len;
    float perp = lnDistanceAt(sg, p, along);
    float neck = 0.0038 + 0.0034 * pow(abs(s - 0.5) * 2.0, 1.7);
    neck += 0.0012 * sin(9.0 * s - 0.55 * t + 4.1 * sigma);
    float b1 = fract(s - 0.11 * t + 0.31 * sigma);
    float b2 = fract(s - 0.075 * t + 0.53 + 0.17 * sigma);
    float bead = exp(-lnSq((b1 - 0.5) * 14.0)) + exp(-lnSq((b2 - 0.5) * 14.0));
    neck += 0.0040 * bead;
    return perp - neck;
}

vec4 f_lightNetwork3(vec2 pos) {
    float t = lnTime();
    float aspect = lnAspect();
    vec2 p = lnPixel(aspect);
    float field = 10000.0;
    float flow = 0.0;
    for (int e = 0; e < lnEdgeCount(); ++e) {
        LnSeg sg;
        if (!lnEdge(e, aspect, sg)) continue;
        float s;
        float d = lnStrand(p, sg, 0.73 * float(e), t, s);
        field = lnSmin(field, d, 0.012);
        flow = max(flow, exp(-260.0 * abs(d)) * (0.4 + 0.6 * sin(12.0 * s - 0.8 * t)));
    }
    for (int k = 0; k < lnNodeCount(); ++k) {
        float dd = distance(p, lnNode(k, aspect));
        float r = 0.016 + 0.0028 * sin(0.9 * t + 1.7 * float(k));
        field = lnSmin(field, dd - r, 0.016);
    }
    float body = nbSmooth(0.0012, -0.0020, field);
    float rim = exp(-lnSq((field + 0.0009) * 900.0));
    float wet = 0.45 * exp(-90.0 * max(field, 0.0));
    float depth = clamp(-190.0 * field, 0.0, 1.0);
    float film = 0.85 * p.x + 0.62 * p.y + 0.05 * t + 0.18 * depth;
    vec3 sheen = vec3(0.48, 0.53, 0.60) + vec3(0.30, 0.26, 0.34) * cos(LN_TAU * (film + vec3(0.0, 0.30, 0.58)));
    vec3 deep = vec3(0.05, 0.10, 0.16);
    vec3 colour = mix(0.95 * sheen, deep, 0.55 * depth) + 0.30 * sheen * flow + vec3(0.88, 0.96, 1.0) * 0.85 * rim;
    float alpha = clamp(max(body, max(0.9 * rim, wet)), 0.0, 1.0) * lnWord(NET_ALPHA);
    return vec4(mix(vec3(0.012, 0.018, 0.028), colour, clamp(max(body, rim), 0.0, 1.0)), alpha);
}

// ---- Look 4: Electric — crawling arcs with a ghost fork, racing sparks, strikes, flickering coronas -----
// Distance to a jagged arc pinned at both nodes; u is the position along it (0..1).
float lnArc(vec2 p, LnSeg sg, float sigma, float jag, float speed, float t, out float u) {
    float along = lnAlong(sg, p);
    u = along / sg.len;
    float pin = sin(LN_PI * u);
    float n1 = vnoise(vec2(9.0 * u + 13.0 * sigma, speed * t + 3.0 * sigma));
    float n2 = vnoise(vec2(23.0 * u - 1.6 * speed * t, 7.0 * sigma + 11.0));
    float offset = ((n1 - 0.5) + 0.45 * (n2 - 0.5)) * jag * pin;
    return abs(dot(p - sg.pa, sg.nrm) - offset) + abs(dot(p - sg.pa, sg.dir) - along);
}

vec4 f_lightNetwork4(vec2 pos) {
    vec2 uv = lnUV();
    float t = lnTime();
    LnGlow g = lnGlow();
    for (int e = 0; e < lnEdgeCount(); ++e) {
        LnSeg sg;
        if (!lnEdge(e, 1.0, sg)) continue;
        float sigma = 1.37 * float(e);
        float window = floor(0.4 * t + sigma);
        float gate = fract(sin(127.1 * window + 311.7 * sigma) * 43758.5453) >= 0.72 ? 1.0 : 0.0;
        float strike = gate * exp(-7.0 * fract(0.4 * t + sigma));
        float u;
        float d1 = lnArc(uv, sg, sigma, 0.014, 1.7, t, u);
        float d2 = lnArc(uv, sg, sigma + 5.0, 0.020, 1.1, t, u);
        float core = exp(-1400.0 * d1) * (1.0 + 2.2 * strike) + 0.5 * exp(-320.0 * d1);
        float ghost = (0.35 * exp(-1000.0 * d2) + 0.18 * exp(-260.0 * d2)) * (0.55 + 0.45 * sin(1.3 * t + sigma));
        float halo = 0.38 * exp(-60.0 * d1);
        float race = pow(0.5 + 0.5 * sin(LN_TAU * (5.0 * u - 2.6 * t + sigma)), 14.0);
        core += 1.6 * race * exp(-800.0 * d1);
        lnAdd(g, vec3(0.82, 0.92, 1.0) * core + vec3(0.55, 0.45, 1.0) * (ghost + 0.6 * halo), core + 0.6 * ghost, halo);
    }
    for (int k = 0; k < lnNodeCount(); ++k) {
        float dd = distance(uv, lnNode(k, 1.0));
        float flicker = 0.75 + 0.25 * vnoise(vec2(5.0 * t, 9.3 * float(k)));
        float core = (exp(-60.0 * dd) + 0.4 * exp(-18.0 * dd)) * flicker;
        float halo = 0.3 * exp(-8.0 * dd);
        lnAdd(g, vec3(0.88, 0.94, 1.0) * core + vec3(0.5, 0.42, 1.0) * 0.5 * halo, core, halo);
    }
    return lnOut(g, vec3(0.012, 0.014, 0.03));
}

// ---- Look 5: Echo — sonar wavefronts swimming along each link, concentric pings from each icon ----------
vec4 f_lightNetwork5(vec2 pos) {
    float t = lnTime();
    float aspect = lnAspect();
    vec2 p = lnPixel(aspect);
    LnGlow g = lnGlow();
    for (int e = 0; e < lnEdgeCount(); ++e) {
        LnSeg sg;
        if (!lnEdge(e, aspect, sg)) continue;
        float sigma = 2.17 * float(e);
        float along = dot(p - sg.pa, sg.dir);
        float perp = dot(p - sg.pa, sg.nrm);
        float corridor = exp(-150.0 * abs(perp));
        if (corridor < 0.002) continue;
        float u = clamp(along / sg.len, 0.0, 1.0);
        float strand = (along >= 0.0 && along <= sg.len) ? 0.16 * exp(-620.0 * abs(perp)) : 0.0;
        float travel = along - 26.0 * perp * perp - 0.16 * t - sigma;
        float ph = fract(travel / 0.055);
        float front = exp(-lnSq((ph - 0.5) / 0.16));
        float life = nbSmooth(0.0, 0.12, u) * nbSmooth(1.0, 0.86, u);
        float wave = front * life * corridor * (0.72 + 0.28 * sin(1.7 * t + sigma));
        lnAdd(g, vec3(0.60, 0.95, 1.00) * (0.95 * wave + strand), 0.9 * wave + strand, 0.13 * exp(-55.0 * abs(perp)));
    }
    for (int k = 0; k < lnNodeCount(); ++k) {
        float dd = distance(p, lnNode(k, aspect));
        float ping = fract(11.0 * dd - 0.55 * t + 0.37 * float(k));
        float ring = exp(-lnSq((ping - 0.5) / 0.22)) * exp(-16.0 * dd) * 0.5;
        float core = 0.9 * exp(-70.0 * dd) + 0.28 * exp(-22.0 * dd);
        lnAdd(g, vec3(0.72, 0.98, 1.0) * (core + ring), core + ring, 0.24 * exp(-9.0 * dd));
    }
    return lnOut(g, vec3(0.010, 0.020, 0.028));
}

// ---- Look 6: ESP — hue-cycling signal traces with dashed packets, sweeping ticks, iridescent auras -------
vec3 lnHue(float h) { return 0.5 + 0.5 * cos(LN_TAU * (h + vec3(0.0, 0.33, 0.67))); }

vec4 f_lightNetwork6(vec2 pos) {
    float t = lnTime();
    float aspect = lnAspect();
    vec2 p = lnPixel(aspect);
    LnGlow g = lnGlow();
    for (int e = 0; e < lnEdgeCount(); ++e) {
        LnSeg sg;
        if (!lnEdge(e, aspect, sg)) continue;
        float sigma = 0.618 * float(e);
        float raw = dot(p - sg.pa, sg.dir);
        float along = clamp(raw, 0.0, sg.len);
        float u = along / sg.len;
        float perp = dot(p - sg.pa, sg.nrm);
        float overshoot = abs(raw - along);
        if (exp(-90.0 * (abs(perp) + overshoot)) < 0.002) continue;
        float pin = sin(LN_PI * u);
        float wobble = (vnoise(vec2(7.0 * u + 5.0 * sigma, 0.6 * t + sigma)) - 0.5) * 0.9 +
                       0.22 * sin(34.0 * u - 2.4 * t + 9.0 * sigma);
        float d = abs(perp - 0.012 * wobble * pin) + overshoot;
        float dash = fract(13.0 * u - 0.55 * t + sigma);
        float packet = nbSmooth(0.52, 0.30, abs(dash - 0.5));
        float sweep = fract(u - 0.11 * t + 0.31 * sigma);
        float tick = overshoot > 0.0001 ? 0.0 : exp(-lnSq((sweep - 0.5) / 0.02)) * exp(-lnSq(perp / 0.010));
        float core = exp(-520.0 * d) * (0.40 + 0.80 * packet);
        float bleed = 0.34 * exp(-150.0 * d);
        float halo = 0.24 * exp(-40.0 * d);
        float h = 0.7 * u + 0.06 * t + 0.21 * sigma;
        lnAdd(g, lnHue(h) * (core + 1.4 * tick) + lnHue(h + 0.5) * (bleed + 0.7 * halo), core + bleed + tick, halo);
    }
    for (int k = 0; k < lnNodeCount(); ++k) {
        vec2 c = lnNode(k, aspect);
        float dd = distance(p, c);
        float angle = nbAtan2(p.y - c.y, p.x - c.x);
        vec3 aura = lnHue(angle / LN_TAU + 0.13 * t + 0.17 * float(k));
        float core = exp(-62.0 * dd) + 0.32 * exp(-19.0 * dd);
        float halo = 0.30 * exp(-7.5 * dd);
        lnAdd(g, mix(vec3(1.0), aura, 0.75) * core + aura * halo, core, halo);
    }
    return lnOut(g, vec3(0.020, 0.010, 0.030));
}

#endif
