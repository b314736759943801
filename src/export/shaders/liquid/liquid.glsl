// ============================================================================================================
// Liquid dye library: the starting dye field (frag_init), one simulation step (frag_sim: semi-Lagrangian
// advection through a curl-noise flow, decay and new dye) and the video frame (frag_present). The renderer
// prepends "#version 330 core"; each entry point (vec4 name()) is linked with a stub whose main writes it.
// The dye field is RGBA16F: rgb dye in linear units (0 to 4), alpha 1.
// ============================================================================================================

// The simulation block, seven vec4 in this order on the host side as well.
struct SimU {
    vec4 resTimeDt;  // simulation width, height, time in seconds, time step (1/30)
    vec4 flow;       // flowScale, flowSpeed, dissipation, injectMode
    vec4 extra;      // reseed, emit, 0, 0
    vec4 palA;
    vec4 palB;
    vec4 palC;
    vec4 bg;
};
uniform SimU sim;
uniform vec4 resBright;  // presentation: output width, height, brightness, style
uniform sampler2D dye;   // the previous (or current) dye field, linear and clamped to the edge

// Three octaves, in [0, 0.875].
float fbm(vec2 p) { return fbmOctaves(p, 3); }

// A stream function that drifts slowly with time; its curl is a divergence-free velocity.
float potential(vec2 p, float t) { return fbm(p + vec2(0.0, 0.06 * t)) + 0.5 * fbm(2.0 * p + vec2(0.04 * t, 0.0)); }

vec2 curlVel(vec2 p, float t) {
    const float e = 0.015;
    float dx = (potential(p + vec2(e, 0.0), t) - potential(p - vec2(e, 0.0), t)) / (2.0 * e);
    float dy = (potential(p + vec2(0.0, e), t) - potential(p - vec2(0.0, e), t)) / (2.0 * e);
    return vec2(dy, -dx);
}

// 0 to 1 across the simulation with y up (uv.y = 1 on the top row of the picture).
vec2 simUV() { return vec2(gl_FragCoord.x / sim.resTimeDt.x, gl_FragCoord.y / sim.resTimeDt.y); }

// Modes and styles are whole numbers carried as floats.
int wholeOf(float v) { return int(floor(v + 0.5)); }

vec3 palette(int i) {
    int k = i - 3 * (i / 3);
    return k == 0 ? sim.palA.rgb : (k == 1 ? sim.palB.rgb : sim.palC.rgb);
}

// The blended waves of mode 2, shifted by a phase.
vec3 seedWaves(vec2 uv, float ph) {
    vec3 c = mix(sim.palA.rgb, sim.palB.rgb, 0.5 + 0.5 * sin(4.0 * uv.x + 3.0 * uv.y + ph));
    return mix(c, sim.palC.rgb, 0.5 + 0.5 * sin(5.0 * uv.y - 2.0 * uv.x - ph));
}

vec4 frag_init() {
    vec2 uv = simUV();
    int mode = wholeOf(sim.flow.w);
    vec3 col = sim.bg.rgb;
    if (mode == 1) {
        float b = fract(3.0 * uv.y + 0.20 * sin(6.2831 * uv.x) + 0.15 * fbm(3.0 * uv));
        col = b < 0.34 ? sim.palA.rgb : (b < 0.67 ? sim.palB.rgb : sim.palC.rgb);
    } else if (mode == 2) {
        col = seedWaves(uv, 0.0);
    }
    return vec4(col, 1.0);
}

vec4 frag_sim() {
    float t = sim.resTimeDt.z, dt = sim.resTimeDt.w;
    float aspect = sim.resTimeDt.x / sim.resTimeDt.y;
    vec2 uv = simUV();
    vec2 vel = curlVel(vec2(uv.x * aspect, uv.y) * sim.flow.x, t);
    vec2 uvPrev = uv - vec2(vel.x / aspect, vel.y) * sim.flow.y * dt;
    // GL keeps row 0 at the bottom, where uv.y = 0: the texture coordinate is uv itself.
    vec3 col = texture(dye, uvPrev).rgb;
    int mode = wholeOf(sim.flow.w);
    float dissipation = sim.flow.z, emit = sim.extra.y;
    if (mode == 3 || mode == 4) col = mix(sim.bg.rgb, col, dissipation);
    else col *= dissipation;

    vec2 here = vec2(uv.x * aspect, uv.y);
    if (mode == 0) {
        for (int i = 0; i < 4; ++i) {
            float fi = float(i);
            vec2 e = vec2(0.5 + 0.34 * sin(0.30 * t + 1.7 * fi), 0.5 + 0.34 * cos(0.23 * t + 2.1 * fi));
            float d = distance(here, vec2(e.x * aspect, e.y));
            float amt = nbSmooth(0.05, 0.0, d) * (0.55 + 0.45 * sin(0.8 * t + 2.0 * fi));
            col += palette(i) * max(amt, 0.0) * emit;
        }
    } else if (mode == 2) {
        col += (seedWaves(uv, 0.15 * t) - col) * sim.extra.x;
    } else if (mode == 3) {
        for (int i = 0; i < 4; ++i) {
            float fi = float(i);
            vec2 e = vec2(0.5 + 0.36 * sin(0.21 * t + 1.9 * fi), 0.5 + 0.33 * cos(0.17 * t + 2.4 * fi));
            float d = distance(here, vec2(e.x * aspect, e.y));
            float amt = nbSmooth(0.07, 0.0, d) * (0.5 + 0.5 * sin(0.5 * t + 2.2 * fi));
            col = mix(col, palette(i), clamp(amt, 0.0, 1.0) * emit);
        }
    } else if (mode == 4) {
        for (int i = 0; i < 3; ++i) {
            float fi = float(i);
            float cyc = fract(t * (0.035 + 0.011 * fi) + 0.37 * fi);
            vec2 e = vec2(0.25 + 0.25 * fi + 0.06 * sin(0.3 * t + 5.0 * fi), -0.15 + 1.3 * cyc);
            float r = 0.11 + 0.03 * sin(7.0 * fi + 0.2 * t);
            float d = distance(here, vec2(e.x * aspect, e.y));
            col = mix(col, palette(i), clamp(nbSmooth(r, 0.35 * r, d), 0.0, 1.0) * emit);
        }
    }
    return vec4(clamp(col, 0.0, 4.0), 1.0);
}

vec4 frag_present() {
    vec3 c = texture(dye, gl_FragCoord.xy / resBright.xy).rgb;
    int style = wholeOf(resBright.w);
    if (style == 1) {  // iridescent
        float lum = (c.r + c.g + c.b) * 0.333;
        vec3 rainbow = 0.5 + 0.5 * cos(6.2831 * (2.2 * lum + vec3(0.0, 0.33, 0.67)));
        c = rainbow * (0.20 + 0.80 * nbSmooth(0.05, 0.75, lum));
    } else if (style == 2) {  // liquid metal
        float lum = (c.r + c.g + c.b) * 0.333;
        float g = pow(max(lum, 0.0), 1.3);
        float sheen = pow(clamp((lum - 0.55) / 0.45, 0.0, 1.0), 6.0);
        c = vec3(0.04) + vec3(0.90, 0.94, 1.00) * g + vec3(sheen * 0.5);
    }
    c = c / (1.0 + 0.35 * c);
    c = pow(max(c, 0.0), vec3(0.92));
    return vec4(c * resBright.z, 1.0);
}
