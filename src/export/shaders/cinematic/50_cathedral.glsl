// ---- "Cathedral of Stars": a gothic west front, rose window and twin spired towers under an aurora ---------

// The moon: the scene's light direction, normalize(0.5, 0.35, 0.45).
const vec3 cathedralMoon = vec3(0.65938, 0.46157, 0.59344);

// The pointed-arch cutter: a lens of two discs (radius 1.6 w at x = -/+0.6 w) over a box 2 w below.
float gothicCut(vec3 q, float w, float depth) {
    float lens = max(length(q.xy - vec2(-0.6 * w, 0.0)), length(q.xy - vec2(0.6 * w, 0.0))) - 1.6 * w;
    return min(max(lens, abs(q.z) - depth), sdBox(q - vec3(0.0, -2.0 * w, 0.0), vec3(w, 2.0 * w, depth)));
}

// The west front in the frame f = p - (0, 0, -30): portal, lancets, trumeau and the traceried rose.
float cathedralFacade(vec3 f) {
    float d = sdBox(f - vec3(0.0, 11.0, 0.0), vec3(9.0, 11.0, 1.4));
    d = opSubtract(gothicCut(f - vec3(0.0, 6.0, 0.0), 2.4, 2.0), d);
    vec3 l = vec3(repAxis(abs(f.x) - 5.6, 2.4, 1.0), f.y - 6.5, f.z);
    d = opSubtract(gothicCut(l, 0.75, 2.0), d);
    float bars = min(sdBox(l, vec3(0.08, 2.0, 0.45)), sdBox(l - vec3(0.0, 0.4, 0.0), vec3(0.75, 0.08, 0.45)));
    d = min(d, max(bars, abs(f.x) - 8.5));
    d = min(d, sdBox(f - vec3(0.0, 3.0, 0.0), vec3(0.22, 3.0, 0.5)));
    vec3 r = f - vec3(0.0, 15.5, 0.0);
    d = opSubtract(sdCylinderZ(r, 3.4, 2.0), d);
    float radius = length(r.xy);
    vec2 g = foldAngle(r.xy, 12.0);
    float tracery = max(length(vec2(g.y, r.z)) - 0.14, radius - 3.4);
    tracery = min(tracery, sdCylinderZ(r, 0.5, 0.5));
    tracery = min(tracery, max(abs(radius - 1.4) - 0.13, abs(r.z) - 0.5));
    tracery = min(tracery, max(abs(radius - 2.6) - 0.13, abs(r.z) - 0.5));
    return min(d, tracery);
}

MapResult cathedralTower(MapResult r, vec3 p, float x) {
    float tower = sdBox(p - vec3(x, 14.0, -30.0), vec3(2.6, 14.0, 2.6));
    r = mrUnion(r, MapResult(opSubtract(gothicCut(p - vec3(x, 22.0, -30.0), 0.8, 3.0), tower), 0.0));
    r = mrUnion(r, MapResult(sdBox(p - vec3(x, 22.0, -32.8), vec3(2.2, 4.0, 0.3)), 4.0));
    r = mrUnion(r, MapResult(sdCappedCone(p - vec3(x, 31.5, -30.0), 3.5, 2.7, 0.06), 0.0));
    return mrUnion(r, MapResult(sdSphere(p - vec3(x, 35.3, -30.0), 0.30), 1.0));
}

MapResult map_cathedral(vec3 p, float time) {
    MapResult r = MapResult(p.y, 0.0);
    r = mrUnion(r, MapResult(cathedralFacade(p - vec3(0.0, 0.0, -30.0)), 0.0));
    r = mrUnion(r, MapResult(sdBox(p - vec3(0.0, 10.0, -32.6), vec3(8.6, 10.0, 0.4)), 4.0));
    r = cathedralTower(r, p, -11.5);
    r = cathedralTower(r, p, 11.5);
    vec3 g = p - vec3(0.0, 22.0, -30.0);
    float gable = max(sdBox(g, vec3(9.0, 3.4, 1.2)), (0.38 * abs(g.x) + g.y - 3.2) / sqrt(1.0 + 0.38 * 0.38));
    r = mrUnion(r, MapResult(gable, 0.0));
    r = mrUnion(r, MapResult(sdCappedCone(p - vec3(0.0, 28.5, -33.5), 3.0, 1.1, 0.05), 0.0));
    r = mrUnion(r, MapResult(sdFigure(p - vec3(-1.2, 0.0, -24.0)), 3.0));
    r = mrUnion(r, MapResult(sdFigure(p - vec3(1.8, 0.0, -21.5)), 3.0));
    return r;
}

CIN_SCENE_STEPS(map_cathedral, cathedral, 150, 140.0, 0.0012, 0.003, 0.05, 7.0, 0.02, 1.2, 40.0, 0.14)

// The night sky: base gradient, twinkling stars above y = 0.05, two aurora curtains and the moon.
vec3 skyCathedral(vec3 rd, float time) {
    vec3 col = mix(vec3(0.030, 0.045, 0.10), vec3(0.004, 0.006, 0.02), clamp(1.4 * rd.y, 0.0, 1.0));
    vec2 s = rd.xz / max(rd.y + 0.4, 0.1) * 30.0;
    vec2 cell = floor(s);
    if (hash21(cell) >= 0.982 && rd.y >= 0.05) {
        float twinkle = 0.6 + 0.4 * sin(1.3 * time + 40.0 * hash21(cell + 7.0));
        vec2 offset = 0.5 * (vec2(hash21(cell + 3.1), hash21(cell + 5.7)) - 0.5);
        vec2 o = fract(s) - 0.5 - offset;
        col += vec3(0.9, 0.93, 1.0) * twinkle * (1.0 - nbSmooth(0.03, 0.09, length(o)));
    }
    for (int i = 0; i < 2; ++i) {
        float fi = float(i);
        float wave = fbm(vec2(2.2 * rd.x + 0.015 * time + 9.0 * fi, 1.5 * rd.y + 3.0 * fi));
        float x = 4.0 * (rd.y - (0.35 + 0.22 * fi) - 0.45 * (wave - 0.5));
        float band = exp(-x * x);
        vec3 tint = i == 0 ? vec3(0.10, 0.65, 0.38) : vec3(0.38, 0.20, 0.62);
        col += tint * band * (0.30 + 0.30 * wave);
    }
    float m = max(dot(rd, cathedralMoon), 0.0);
    col += vec3(0.75, 0.80, 0.90) * pow(m, 900.0) * 3.0 + vec3(0.30, 0.34, 0.44) * pow(m, 12.0) * 0.25;
    return col;
}

vec4 f_cin_cathedral() {
    vec2 pixel = cinPixelPos();
    vec3 rd;
    SurfaceHit s;
    bool hit = primaryHit_cathedral(pixel, rd, s);
    float time = u.camTargetTime.w;
    vec3 sky = skyCathedral(rd, time);
    if (!hit) return vec4(sky, 1.0);
    float density = u.fogColorDensity.w;
    if (s.matId > 3.5) {  // the firelit interior, never lit or finished
        vec3 fire = vec3(1.0, 0.52, 0.20) * 1.8 * (0.85 + 0.15 * sin(0.4 * time));
        fire = mix(fire, sky, 1.0 - exp(-2.0 * s.t * density));
        return vec4(fire / (1.0 + 0.35 * fire), 1.0);
    }
    if (s.matId < 0.5) {
        s.m.albedo *= vec3(0.55, 0.58, 0.66);  // cold night stone
        marbleSurface(s, 1.8, 0.05, 1.6, 0.10);
    }
    vec3 col = lit_cathedral(s, rd, cathedralMoon);
    vec3 spill = vec3(1.0, 0.45, 0.15);
    col += spill * exp(-0.22 * length(s.p - vec3(0.0, 15.5, -30.0))) * 0.25;
    col += spill * exp(-0.20 * length(s.p - vec3(0.0, 6.0, -30.0))) * 0.22;
    col = applyFog(col, sky, s.t, density);
    col = mix(col, vec3(0.10, 0.12, 0.18), 0.30 * exp(-0.55 * max(s.p.y, 0.0)));
    return vec4(cinFinish(col, sky, s.t, s.p.y, density, pixel, u.res.xy), 1.0);
}
