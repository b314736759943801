// ============================================================================================================
// Scene library header: the per-draw constants, the pixel position, the shared noise and geometry helpers and
// the user grade. The engine prepends "#version 330 core" (and "#define LP_FBM_OCT n" on low-power GPUs);
// this text is compiled once as a fragment shader object without main, and each entry point is linked with
// a stub whose main calls it: vec4 f_name(vec2 pos), pos = pixel centre, origin at the top-left.
// The same text, with NB_VERTEX_STAGE defined and v_main.vert after it, is compiled once as the vertex stage.
// There an entry may have a frame stage beside it, void f_name_frame(), which the entry's vertex stub calls:
// it computes what changes only once a frame (it reads the per-draw constants alone) for the three vertices
// instead of for every pixel, and hands it on in flat varyings declared with NB_FRAME.
// ============================================================================================================

// Octave count of the Lazy Potato pack's pencil-ink noise; the shared fbm always takes five.
#ifndef LP_FBM_OCT
#define LP_FBM_OCT 5
#endif

#ifdef NB_VERTEX_STAGE
#define NB_FRAME flat out
#else
#define NB_FRAME flat in
#endif

// The per-draw constants: 14 consecutive 32-bit words, in this order on the host side as well.
struct Uniforms {
    vec2 res;             // words 0-1: drawable width and height in pixels
    float time;           // word 2: seconds of animation time
    float motion;         // word 3: animation intensity, authored for 1
    float grain;          // word 4: film-grain amount, authored for 1
    float tod;            // word 5: time-of-day tint, authored for 1
    float alpha;          // word 6: opacity of this layer, returned unchanged
    int transitionType;   // word 7: exporter only; no shader reads it
    float transitionProg; // word 8: exporter only; no shader reads it
    float bright;         // word 9
    float contrast;       // word 10
    float sat;            // word 11
    float hue;            // word 12
    float aGlow;          // word 13: audio swell, 0 is an exact no-op
};
uniform Uniforms u;

// The quest buffer of the quest scenes (95..124).
uniform float questBuf[96];
float questWord(int i) { return questBuf[clamp(i, 0, 95)]; }

// The overlay buffers: the light-network looks and the portal blip.
uniform float lnBuf[262];
float lnWord(int i) { return lnBuf[clamp(i, 0, 261)]; }
uniform float portalBuf[28];
float portalWord(int i) { return portalBuf[clamp(i, 0, 27)]; }

// Defined by each entry's stub: true in the poster form of a quest scene's program, which the renderer draws
// while its quest buffer shows no quest (word 3 below 0.5); false in every full program.
bool nbPosterForm();
// Likewise true in the dry forms of Palisade Valley's program, which the renderer draws while its quest buffer
// holds no rain cloud (word 75 at most 0.001), so the cloud folds away at link time.
bool nbDryForm();

// The fragment's pixel position (pixel centres, origin top-left); the entry stubs pass it as pos.
#ifndef NB_VERTEX_STAGE
vec2 nbPixelPos() { return vec2(gl_FragCoord.x, u.res.y - gl_FragCoord.y); }
#endif

// A scene's slow layer: what is costly to shade and only drifts (the clouds of Lofi Dusk) is drawn now and
// then by the entry f_name_layer into a float texture that reaches a margin past every edge of the drawable,
// and the scene's layered form f_name_layered reads it back moved by how far it drifted since. A software
// rasteriser runs both sides of every branch, so the layered form has no path that shades the layer's terms
// itself: the renderer draws it only with its layer drawn, close enough in time that nothing it reads lies
// past the margin; f_name alone draws the whole picture. The layer is drawn with the scene's constants at
// its own clock (u.time; alpha 1, no audio glow); it keeps two channels (x, y) of what the entry returns,
// which turns its pos into the drawable's pixel positions with nbLayerPos. The layered form reads them with
// nbLayerAt (bilinear).
uniform sampler2D nbLayerTexture;
uniform vec2 nbLayerFrame;  // x: the clock time the layer shows, y: its margin in pixels
vec2 nbLayerPos(vec2 pos) { return pos + vec2(-nbLayerFrame.y, nbLayerFrame.y); }
vec2 nbLayerAt(vec2 pos) {
    float m = nbLayerFrame.y;
    return texture(nbLayerTexture, vec2(pos.x + m, u.res.y + m - pos.y) / (u.res + 2.0 * m)).xy;
}

// 0..1 across the drawable with y pointing up (sky at the top).
vec2 baseUV(vec2 pos, Uniforms uu) {
    vec2 q = pos / uu.res;
    return vec2(q.x, 1.0 - q.y);
}

// Hermite step, also with a falling edge (e0 > e1); equal edges give a hard step at e0.
float nbSmooth(float e0, float e1, float x) {
    float d = e1 - e0;
    if (abs(d) < 1e-20) return x < e0 ? 0.0 : 1.0;
    float t = clamp((x - e0) / d, 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

float hash21(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

float vnoise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    float a = hash21(i);
    float b = hash21(i + vec2(1.0, 0.0));
    float c = hash21(i + vec2(0.0, 1.0));
    float d = hash21(i + vec2(1.0, 1.0));
    vec2 w = f * f * (3.0 - 2.0 * f);
    return mix(mix(a, b, w.x), mix(c, d, w.x), w.y);
}

// Five octaves, range 0..0.96875.
float fbm(vec2 p) {
    float sum = 0.0;
    float amp = 0.5;
    for (int i = 0; i < 5; ++i) {
        sum += amp * vnoise(p);
        p *= 2.02;
        amp *= 0.5;
    }
    return sum;
}

// sin(x) within 0.0011, for terms where that is far below one level of the picture: a software rasteriser's
// sin costs about four times as much.
float nbSinApprox(float x) {
    float t = 2.0 * fract(0.15915494 * x + 0.5) - 1.0;  // x / pi, wrapped to -1..1
    float s = 4.0 * t * (1.0 - abs(t));
    return s + 0.225 * s * (abs(s) - 1.0);
}

vec2 rot2(vec2 p, float a) {
    float c = cos(a);
    float s = sin(a);
    return vec2(c * p.x - s * p.y, s * p.x + c * p.y);
}

float sdBox2(vec2 p, vec2 b) {
    vec2 d = abs(p) - b;
    return length(max(d, vec2(0.0))) + min(max(d.x, d.y), 0.0);
}

float easeInOut(float x) { return x * x * (3.0 - 2.0 * x); }

// atan(y, x) with the origin mapped to 0.
float nbAtan2(float y, float x) { return (x == 0.0 && y == 0.0) ? 0.0 : atan(y, x); }

// The user grade and audio glow, applied to the final colour of every scene: an affine map of the colour
// (nbGrade), then negative values cut.
vec3 nbGrade(vec3 col, Uniforms uu) {
    col *= clamp(uu.bright, 0.0, 2.0);
    col = mix(vec3(0.5), col, clamp(uu.contrast, 0.0, 2.0));
    float g = dot(col, vec3(0.299, 0.587, 0.114));
    col = mix(vec3(g), col, clamp(uu.sat, 0.0, 2.0));
    float h = (clamp(uu.hue, 0.0, 2.0) - 1.0) * 3.14159265;
    if (abs(h) > 0.0001) {
        vec3 k = vec3(0.57735027);
        float c = cos(h);
        col = col * c + cross(k, col) * sin(h) + k * dot(k, col) * (1.0 - c);
    }
    float ag = clamp(uu.aGlow, 0.0, 0.5);
    if (ag > 0.00001) {
        col *= 1.0 + ag;
        float g2 = dot(col, vec3(0.299, 0.587, 0.114));
        col = mix(vec3(g2), col, 1.0 + 0.6 * ag);
    }
    return col;
}
vec3 nbPost(vec3 col, Uniforms uu) { return max(nbGrade(col, uu), vec3(0.0)); }

// The same map computed once a frame: a frame stage calls nbPostFrame(), and the pixels apply it with
// nbPostFramed (a software rasteriser would otherwise run the grade's every branch for every pixel).
NB_FRAME mat3 nbPostMatrix;
NB_FRAME vec3 nbPostOffset;
#ifdef NB_VERTEX_STAGE
void nbPostFrame() {
    nbPostOffset = nbGrade(vec3(0.0), u);
    nbPostMatrix = mat3(nbGrade(vec3(1.0, 0.0, 0.0), u) - nbPostOffset, nbGrade(vec3(0.0, 1.0, 0.0), u) - nbPostOffset,
                        nbGrade(vec3(0.0, 0.0, 1.0), u) - nbPostOffset);
}
#endif
vec3 nbPostFramed(vec3 col) { return max(nbPostMatrix * col + nbPostOffset, vec3(0.0)); }

// The common finishing touches: vignette and film grain (grain hashes take the time modulo 1000 s).
vec3 nbVignette(vec3 col, vec2 uv, float k) {
    vec2 d = uv - vec2(0.5);
    return col * (1.0 - dot(d, d) * k);
}
vec3 nbGrain(vec3 col, vec2 pos, Uniforms uu, float k) {
    return col + (hash21(pos + mod(uu.time, 1000.0)) - 0.5) * uu.grain * k;
}
