// ---- "The White City": a domed basilica behind a portico, a reflecting pool and two obelisks --------------

MapResult whiteCityObelisk(MapResult r, vec3 p, float x) {
    vec3 q = p - vec3(x, 0.0, -4.0);
    r = mrUnion(r, MapResult(sdCappedCone(q - vec3(0.0, 5.5, 0.0), 5.5, 0.95, 0.45), 0.0));
    r = mrUnion(r, MapResult(sdCappedCone(q - vec3(0.0, 11.6, 0.0), 0.7, 0.45, 0.03), 1.0));
    return mrUnion(r, MapResult(sdBox(q - vec3(0.0, 0.5, 0.0), vec3(1.3, 0.5, 1.3)), 0.0));
}

MapResult map_whitecity(vec3 p, float time) {
    MapResult r = MapResult(p.y, 0.0);
    r = mrUnion(r, MapResult(sdBox(p - vec3(0.0, -0.18, 6.0), vec3(5.5, 0.18, 13.0)), 2.0));
    float coping = opSubtract(sdBox(p - vec3(0.0, 0.19, 6.0), vec3(5.5, 0.3, 13.0)),
                              sdBox(p - vec3(0.0, 0.14, 6.0), vec3(5.9, 0.14, 13.4)));
    r = mrUnion(r, MapResult(coping, 0.0));
    r = mrUnion(r, MapResult(sdCylinder(p - vec3(0.0, 5.5, -34.0), 9.0, 5.5), 0.0));
    r = mrUnion(r, MapResult(sdHemisphere(p - vec3(0.0, 11.0, -34.0), 8.6), 0.0));
    r = mrUnion(r, MapResult(sdCylinder(p - vec3(0.0, 19.2, -34.0), 1.4, 1.4), 0.0));
    r = mrUnion(r, MapResult(sdHemisphere(p - vec3(0.0, 20.6, -34.0), 1.4), 1.0));
    r = mrUnion(r, MapResult(sdBox(p - vec3(0.0, 0.6, -22.0), vec3(12.0, 0.6, 3.2)), 0.0));
    vec3 c = p - vec3(0.0, 4.6, -22.0);
    c.x = repAxis(c.x, 2.4, 4.0);
    float fluted = 0.42 + 0.018 * sin(18.0 * angleOf(c.z, c.x));
    r = mrUnion(r, MapResult(sdCylinder(c, fluted, 3.4), 0.0));
    r = mrUnion(r, MapResult(sdCylinder(c - vec3(0.0, 3.25, 0.0), 0.55, 0.18), 0.0));
    r = mrUnion(r, MapResult(sdBox(p - vec3(0.0, 8.6, -22.0), vec3(11.0, 0.6, 3.4)), 0.0));
    r = mrUnion(r, MapResult(sdBox(p - vec3(0.0, 9.35, -22.0), vec3(11.5, 0.18, 3.8)), 0.0));
    r = whiteCityObelisk(r, p, -8.5);
    r = whiteCityObelisk(r, p, 8.5);
    r = mrUnion(r, MapResult(sdFigure(p - vec3(-2.6, 0.0, -14.0)), 3.0));
    r = mrUnion(r, MapResult(sdFigure(p - vec3(3.4, 0.0, -11.0)), 3.0));
    return r;
}

CIN_SCENE_STEPS(map_whitecity, whitecity, 140, 220.0, 0.0015, 0.003, 0.05, 9.0, 0.02, 1.2, 40.0, 0.14)

// The pool: what the rippled surface reflects (plain lit stone and gold, or sky), blended by Fresnel.
vec3 whiteCityWater(vec3 p, vec3 n, vec3 rd, float time) {
    vec3 nw = normalize(n + vec3(0.0, 0.0, 0.02 * sin(2.0 * p.x + 0.6 * time) + 0.02 * sin(1.7 * p.z - 0.5 * time)));
    vec3 rr = reflect(rd, nw);
    vec3 o = p + 0.02 * nw;
    vec3 reflected = skyColor(rr);
    float s = 0.0;
    for (int i = 0; i < 64; ++i) {
        MapResult h = map_whitecity(o + s * rr, time);
        if (h.d < max(0.004, 0.004 * s)) {
            if (h.matId < 1.9) {
                vec3 q = o + s * rr;
                float lit = 0.35 + 0.65 * max(dot(calcNormal_whitecity(q, time), lightDir()), 0.0);
                vec3 stone = getMaterial(h.matId).albedo * lit * u.sunColorAmbient.xyz;
                reflected = applyFog(stone, skyColor(rr), s, u.fogColorDensity.w);
            }
            break;
        }
        s += 0.95 * h.d;
        if (s > 120.0) break;
    }
    float f = pow(1.0 - max(dot(nw, -rd), 0.0), 3.0);
    return mix(0.80 * reflected + vec3(0.02, 0.05, 0.06), reflected, f);
}

vec4 f_cin_whitecity() {
    vec2 pixel = cinPixelPos();
    vec3 rd;
    SurfaceHit s;
    bool hit = primaryHit_whitecity(pixel, rd, s);
    vec3 sky = skyColor(rd);
    if (!hit) return vec4(sky, 1.0);
    if (s.matId < 0.5) {
        marbleSurface(s, 1.6, 0.04, 1.8, 0.08);
        vec2 fromAxis = vec2(s.p.x, s.p.z + 34.0);
        if (s.p.y > 10.5 && length(fromAxis) < 9.0) {
            float rib = nbSmooth(0.80, 0.97, abs(sin(12.0 * angleOf(fromAxis.y, fromAxis.x))));
            s.m.albedo *= 1.0 - 0.14 * rib;
        }
    }
    vec3 col = lit_whitecity(s, rd, lightDir());
    if (s.matId >= 1.5 && s.matId < 2.5) col = whiteCityWater(s.p, s.n, rd, u.camTargetTime.w);
    return vec4(fogAndFinish(col, sky, s, pixel), 1.0);
}
