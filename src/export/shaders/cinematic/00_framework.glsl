// ============================================================================================================
// Cinematic shader library, shared half: the uniform block, the downsample pass, noise, distance primitives
// and operators, surface detail, materials, camera, day sky, fog, lighting and the shared finish. The
// renderer prepends "#version 330 core"; the text is compiled once as a fragment shader object without main,
// and each entry point (vec4 name()) is linked with a stub whose main writes what it returns.
// Everything is per pixel in 32-bit floats; a pixel depends only on the block and its position.
// ============================================================================================================

// The per-frame block, six vec4 in this order on the host side as well.
struct SceneU {
    vec4 camPosFov;        // xyz camera position of this frame, w vertical field of view (radians)
    vec4 camTargetTime;    // xyz look-at point, w scene time in seconds
    vec4 sunDirIntensity;  // xyz towards the light (normalised again before use), w intensity
    vec4 sunColorAmbient;  // xyz light colour, w ambient strength
    vec4 fogColorDensity;  // w fog density (xyz is not read: fog blends towards the sky)
    vec4 res;              // xy size of the render target in pixels
};
uniform SceneU u;

// The pixel position with its origin at the top left (pixel centres at half-integers, y downwards).
vec2 cinPixelPos() { return vec2(gl_FragCoord.x, u.res.y - gl_FragCoord.y); }

// ---- Downsample -------------------------------------------------------------------------------------------

uniform vec4 downsampleRes;  // output width, output height, two words not read
uniform sampler2D ssSource;  // the supersampled scene, linear and clamped to the edge

// One bilinear tap per output pixel: at half resolution it lands on the shared corner of a 2x2 block.
vec4 frag_downsample() {
    vec2 uv = gl_FragCoord.xy / downsampleRes.xy;
    return vec4(texture(ssSource, uv).rgb, 1.0);
}

// ---- Scalar helpers ---------------------------------------------------------------------------------------

// atan2 that is 0 at the origin.
float angleOf(float y, float x) { return (x == 0.0 && y == 0.0) ? 0.0 : atan(y, x); }

// Rounds to the nearest integer, halves away from zero.
float roundAway(float x) { return sign(x) * floor(abs(x) + 0.5); }

// ---- Noise (hash21 and vnoise come with the shared helpers) ----------------------------------------------

// Four octaves, in [0, 0.9375].
float fbm(vec2 p) { return fbmOctaves(p, 4); }

// ---- Coordinates and repetition ---------------------------------------------------------------------------

vec3 rotX(vec3 p, float a) {
    float c = cos(a), s = sin(a);
    return vec3(p.x, c * p.y - s * p.z, s * p.y + c * p.z);
}

// The planar projection of the surface-detail helpers: floor-like, then wall facing x, then wall facing z.
vec2 planarCoord(vec3 p, vec3 n) {
    if (abs(n.y) > 0.6) return p.xz;
    if (abs(n.x) > 0.6) return p.zy;
    return p.xy;
}

// Folds x into the nearest of 2L + 1 cells of spacing s centred on 0.
float repAxis(float x, float s, float limit) { return x - s * clamp(roundAway(x / s), -limit, limit); }

// Folds q into one of n angular sectors around the origin (a feature along +x repeats n times).
vec2 foldAngle(vec2 q, float n) {
    float a = angleOf(q.y, q.x);
    float stepA = 6.2831853 / n;
    a -= stepA * roundAway(a / stepA);
    return vec2(cos(a), sin(a)) * length(q);
}

// ---- Distance primitives and operators --------------------------------------------------------------------

float sdSphere(vec3 p, float r) { return length(p) - r; }

float sdBox(vec3 p, vec3 b) {
    vec3 q = abs(p) - b;
    return length(max(q, 0.0)) + min(max(q.x, max(q.y, q.z)), 0.0);
}

float sdCylinder(vec3 p, float r, float h) {
    vec2 d = vec2(length(p.xz), abs(p.y)) - vec2(r, h);
    return min(max(d.x, d.y), 0.0) + length(max(d, 0.0));
}

float sdCylinderZ(vec3 p, float r, float h) {
    vec2 d = vec2(length(p.xy), abs(p.z)) - vec2(r, h);
    return min(max(d.x, d.y), 0.0) + length(max(d, 0.0));
}

float sdHemisphere(vec3 p, float r) { return max(length(p) - r, -p.y); }

float sdTorus(vec3 p, float bigR, float tube) { return length(vec2(length(p.xz) - bigR, p.y)) - tube; }

float sdCappedCone(vec3 p, float h, float r1, float r2) {
    vec2 q = vec2(length(p.xz), p.y);
    vec2 k1 = vec2(r2, h);
    vec2 k2 = vec2(r2 - r1, 2.0 * h);
    vec2 ca = vec2(q.x - min(q.x, q.y < 0.0 ? r1 : r2), abs(q.y) - h);
    vec2 cb = q - k1 + k2 * clamp(dot(k1 - q, k2) / dot(k2, k2), 0.0, 1.0);
    float s = (cb.x < 0.0 && ca.y < 0.0) ? -1.0 : 1.0;
    return s * sqrt(min(dot(ca, ca), dot(cb, cb)));
}

float opSubtract(float a, float b) { return max(-a, b); }

float opSmoothUnion(float a, float b, float k) {
    float h = clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
    return mix(b, a, h) - k * h * (1.0 - h);
}

struct MapResult {
    float d;
    float matId;
};

// The nearer of two; on an exact tie the one added later wins.
MapResult mrUnion(MapResult a, MapResult b) { return a.d < b.d ? a : b; }

// A standing figure on the origin, 1.78 units tall.
float sdFigure(vec3 p) {
    float body = sdCappedCone(p - vec3(0.0, 0.75, 0.0), 0.75, 0.34, 0.16);
    float head = sdSphere(p - vec3(0.0, 1.62, 0.0), 0.16);
    return opSmoothUnion(body, head, 0.06);
}

// ---- Surface detail (marble only) -------------------------------------------------------------------------

vec3 stoneAlbedo(vec3 base, vec3 p, vec3 n) {
    vec2 c = planarCoord(p, n);
    float grain = fbm(0.55 * c);
    float veins = nbSmooth(0.42, 0.52, fbm(0.18 * c + 1.4 * grain));
    vec3 col = base * (0.88 + 0.18 * grain);
    return mix(col, 0.80 * col, 0.5 * veins);
}

vec3 bumpNormal(vec3 n, vec3 p, float scale, float amount) {
    vec2 c = planarCoord(p, n);
    const float e = 0.05;
    float h0 = fbm(scale * c);
    float dx = (fbm(scale * (c + vec2(e, 0.0))) - h0) / e;
    float dy = (fbm(scale * (c + vec2(0.0, e))) - h0) / e;
    vec3 perturbation;
    if (abs(n.y) > 0.6) perturbation = vec3(dx, 0.0, dy);
    else if (abs(n.x) > 0.6) perturbation = vec3(0.0, dy, dx);
    else perturbation = vec3(dx, dy, 0.0);
    return normalize(n - amount * perturbation);
}

// 1 on a joint line, 0 from 0.06 away.
float jointLine(float x) { return 1.0 - nbSmooth(0.02, 0.06, x); }

vec3 masonry(vec3 col, vec3 p, vec3 n, float courseH, float amount) {
    vec2 c = planarCoord(p, n);
    float blockL = 2.3 * courseH;
    float joint = jointLine(abs(fract(c.y / courseH) - 0.5) * courseH) +
                  0.5 * jointLine(abs(fract(c.x / blockL) - 0.5) * blockL);
    return col * (1.0 - amount * clamp(joint, 0.0, 1.0));
}

// ---- Materials --------------------------------------------------------------------------------------------

struct Material {
    vec3 albedo;
    float rough;
    float metallic;
    float fresnelPow;
};

Material getMaterial(float id) {
    if (id < 0.5) return Material(vec3(0.90, 0.86, 0.77), 0.55, 0.0, 3.0);  // warm marble
    if (id < 1.5) return Material(vec3(0.94, 0.72, 0.26), 0.24, 0.9, 5.0);  // gold and brass
    if (id < 2.5) return Material(vec3(0.72, 0.80, 0.86), 0.05, 0.0, 8.0);  // glass and water
    return Material(vec3(0.24, 0.22, 0.22), 0.65, 0.0, 2.0);                // dark stone, figures
}

// ---- Camera, sky, fog, lighting, finish -------------------------------------------------------------------

mat3 lookAtBasis(vec3 eye, vec3 target, vec3 up) {
    vec3 forward = normalize(target - eye);
    vec3 right = normalize(cross(forward, up));
    return mat3(right, cross(right, forward), forward);
}

void setupCamera(vec2 pixel, out vec3 ro, out vec3 rd) {
    vec2 uv = 2.0 * pixel / u.res.xy - 1.0;
    uv.y = -uv.y;
    float aspect = u.res.x / u.res.y;
    vec2 q = uv * vec2(aspect, 1.0) * tan(u.camPosFov.w * 0.5);
    ro = u.camPosFov.xyz;
    rd = lookAtBasis(ro, u.camTargetTime.xyz, vec3(0.0, 1.0, 0.0)) * normalize(vec3(q, 1.0));
}

vec3 lightDir() { return normalize(u.sunDirIntensity.xyz); }

vec3 skyColor(vec3 rd) {
    vec3 L = lightDir();
    float t = clamp(0.5 * rd.y + 0.5, 0.0, 1.0);
    vec3 sky = mix(vec3(0.78, 0.82, 0.86), vec3(0.32, 0.48, 0.74), pow(t, 0.7));
    float s = max(dot(rd, L), 0.0);
    sky += u.sunColorAmbient.xyz * (5.0 * pow(s, 340.0) + 0.25 * pow(s, 8.0)) * u.sunDirIntensity.w;
    return sky;
}

vec3 applyFog(vec3 col, vec3 sky, float dist, float density) {
    float amount = 1.0 - exp(-dist * density);
    float aerial = nbSmooth(0.0, 1.0, clamp(dist / 80.0, 0.0, 1.0));
    float grey = dot(col, vec3(0.333));
    vec3 desaturated = mix(col, vec3(grey), 0.4 * aerial);
    vec3 cooled = mix(desaturated, sky, 0.35 * aerial);
    return mix(cooled, sky, amount);
}

vec3 shadeSurface(vec3 n, vec3 rd, Material m, float shadow, float ao) {
    vec3 L = lightDir();
    vec3 C = u.sunColorAmbient.xyz * u.sunDirIntensity.w;
    vec3 diffuse = m.albedo * max(dot(n, L), 0.0) * C * shadow;
    vec3 h = normalize(L - rd);
    float highlight = pow(max(dot(n, h), 0.0), mix(8.0, 128.0, 1.0 - m.rough)) * (1.0 - m.rough);
    vec3 specular = mix(vec3(1.0), m.albedo, m.metallic) * highlight * C * shadow;
    float fresnel = pow(1.0 - max(dot(n, -rd), 0.0), m.fresnelPow);
    vec3 rim = fresnel * mix(vec3(0.5, 0.55, 0.65), C, 0.4) * 0.5;
    vec3 ambient = m.albedo * u.sunColorAmbient.w * ao * vec3(0.55, 0.60, 0.78);
    return diffuse + specular + rim * ao + ambient;
}

// Haze, roll-off, warm grade, static grain (the same in every frame) and vignette.
vec3 cinFinish(vec3 col, vec3 sky, float t, float y, float density, vec2 pixel, vec2 res) {
    col = mix(col, sky, (1.0 - exp(-1.2 * t * density)) * exp(-0.16 * max(y, 0.0)) * 0.30);
    col = col / (1.0 + 0.35 * col);
    col = pow(max(col, 0.0), vec3(0.94, 0.97, 1.02));
    col *= 1.0 + 0.05 * (hash21(0.37 * pixel) - 0.5);
    vec2 v = pixel / res - 0.5;
    return col * (1.0 - 0.35 * dot(v, v));
}

// What a scene fragment keeps of a hit between the pipeline steps.
struct SurfaceHit {
    vec3 p;       // hit point
    vec3 n;       // geometric normal
    vec3 shadeN;  // normal after the marble relief
    Material m;
    float matId;
    float t;      // march distance
};

// ---- The per-scene pipeline steps -------------------------------------------------------------------------
// GLSL has no function arguments of function type, so each scene instantiates these over its own field
// (MAP(p, time) -> MapResult) with its constants: CIN_SCENE_STEPS(map_orrery, orrery, MAX_STEPS, MAX_DIST, E,
// shadow offset, shadow start, k, step clamp low and high, maxT, occlusion span) defines march_orrery,
// calcNormal_orrery, softShadow_orrery, calcAO_orrery, and the two halves of the fragment pipeline:
// primaryHit_orrery (camera ray, march, normal, material) and lit_orrery (shadow, occlusion, lighting).

#define CIN_SCENE_STEPS(MAP, NAME, MAX_STEPS, MAX_DIST, EPS, SH_OFFSET, SH_START, SH_K, SH_LOW, SH_HIGH, SH_MAXT,  \
                        AO_SPAN)                                                                                  \
    /* Marches from ro along rd; true with the distance and material of the hit. */                           \
    bool march_##NAME(vec3 ro, vec3 rd, float time, out float t, out float mat) {                               \
        t = 0.0;                                                                                                  \
        mat = -1.0;                                                                                               \
        for (int i = 0; i < MAX_STEPS; ++i) {                                                                     \
            MapResult h = MAP(ro + t * rd, time);                                                                 \
            if (h.d < max(EPS, 0.5 * EPS * t)) {                                                                  \
                mat = h.matId;                                                                                    \
                return true;                                                                                      \
            }                                                                                                     \
            t += 0.9 * h.d;                                                                                       \
            if (t > MAX_DIST) return false;                                                                       \
        }                                                                                                         \
        return false;                                                                                             \
    }                                                                                                             \
    vec3 calcNormal_##NAME(vec3 p, float time) {                                                                \
        const float e = 0.0008;                                                                                   \
        vec3 k0 = vec3(1.0, -1.0, -1.0), k1 = vec3(-1.0, -1.0, 1.0);                                              \
        vec3 k2 = vec3(-1.0, 1.0, -1.0), k3 = vec3(1.0, 1.0, 1.0);                                                \
        return normalize(k0 * MAP(p + e * k0, time).d + k1 * MAP(p + e * k1, time).d +                           \
                         k2 * MAP(p + e * k2, time).d + k3 * MAP(p + e * k3, time).d);                            \
    }                                                                                                             \
    float softShadow_##NAME(vec3 o, vec3 L, float time, float start) {                                          \
        float r = 1.0, s = start;                                                                                 \
        for (int i = 0; i < 24; ++i) {                                                                            \
            float h = MAP(o + s * L, time).d;                                                                     \
            r = min(r, SH_K * h / s);                                                                             \
            s += clamp(h, SH_LOW, SH_HIGH);                                                                       \
            if (r < 0.02 || s > SH_MAXT) break;                                                                   \
        }                                                                                                         \
        return clamp(r, 0.0, 1.0);                                                                                \
    }                                                                                                             \
    float calcAO_##NAME(vec3 p, vec3 n, float time) {                                                           \
        float occ = 0.0, weight = 1.0;                                                                            \
        for (int i = 0; i < 5; ++i) {                                                                             \
            float h = 0.02 + AO_SPAN * float(i) / 4.0;                                                            \
            occ += (h - MAP(p + h * n, time).d) * weight;                                                         \
            weight *= 0.7;                                                                                        \
        }                                                                                                         \
        return clamp(1.0 - 3.0 * occ, 0.0, 1.0);                                                                  \
    }                                                                                                             \
    /* The camera ray of the pixel; true, with the surface it hits, unless it leaves the scene. */               \
    bool primaryHit_##NAME(vec2 pixel, out vec3 rd, out SurfaceHit s) {                                          \
        vec3 ro;                                                                                                  \
        setupCamera(pixel, ro, rd);                                                                               \
        float time = u.camTargetTime.w;                                                                           \
        if (!march_##NAME(ro, rd, time, s.t, s.matId)) return false;                                             \
        s.p = ro + s.t * rd;                                                                                      \
        s.n = calcNormal_##NAME(s.p, time);                                                                       \
        s.shadeN = s.n;                                                                                           \
        s.m = getMaterial(s.matId);                                                                               \
        return true;                                                                                              \
    }                                                                                                             \
    /* The surface lit, with its soft shadow towards L and its occlusion. */                                     \
    vec3 lit_##NAME(SurfaceHit s, vec3 rd, vec3 L) {                                                            \
        float time = u.camTargetTime.w;                                                                           \
        float shadow = softShadow_##NAME(s.p + SH_OFFSET * s.n, L, time, SH_START);                              \
        return shadeSurface(s.shadeN, rd, s.m, shadow, calcAO_##NAME(s.p, s.n, time));                           \
    }

// The marble relief, stone texture and masonry of step 6 (the scene paints its own detail after it).
void marbleSurface(inout SurfaceHit s, float bumpScale, float bumpAmount, float courseH, float courseAmount) {
    s.shadeN = bumpNormal(s.n, s.p, bumpScale, bumpAmount);
    s.m.albedo = stoneAlbedo(s.m.albedo, s.p, s.shadeN);
    s.m.albedo = masonry(s.m.albedo, s.p, s.shadeN, courseH, courseAmount);
}

// Fog, then the shared finish, for a lit surface colour.
vec3 fogAndFinish(vec3 col, vec3 sky, SurfaceHit s, vec2 pixel) {
    float density = u.fogColorDensity.w;
    col = applyFog(col, sky, s.t, density);
    return cinFinish(col, sky, s.t, s.p.y, density, pixel, u.res.xy);
}
