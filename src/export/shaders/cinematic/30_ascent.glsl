// ---- "Marble Ascent": five terraces stepping up to a domed summit, a ramp and two pavilions ---------------

MapResult map_ascent(vec3 p, float time) {
    MapResult r = MapResult(p.y, 0.0);
    for (int k = 0; k < 5; ++k) {
        float fk = float(k);
        float h = 30.0 - 6.4 * fk;
        r = mrUnion(r, MapResult(sdBox(p - vec3(0.0, 1.5 + 3.0 * fk, -42.0), vec3(h, 1.6, h)), 0.0));
        r = mrUnion(r, MapResult(sdBox(p - vec3(0.0, 2.95 + 3.0 * fk, -42.0), vec3(h + 0.35, 0.15, h + 0.35)), 0.0));
    }
    r = mrUnion(r, MapResult(sdCylinder(p - vec3(0.0, 17.6, -42.0), 6.2, 2.4), 0.0));
    r = mrUnion(r, MapResult(sdHemisphere(p - vec3(0.0, 20.0, -42.0), 6.0), 0.0));
    r = mrUnion(r, MapResult(sdSphere(p - vec3(0.0, 26.4, -42.0), 0.6), 1.0));
    r = mrUnion(r, MapResult(sdBox(rotX(p - vec3(0.0, 4.5, -21.0), 0.46), vec3(3.6, 0.5, 10.5)), 0.0));
    for (int side = 0; side < 2; ++side) {
        float x = side == 0 ? -16.0 : 16.0;
        r = mrUnion(r, MapResult(sdBox(p - vec3(x, 7.6, -42.0), vec3(3.4, 1.6, 3.4)), 0.0));
        r = mrUnion(r, MapResult(sdHemisphere(p - vec3(x, 9.2, -42.0), 2.6), 0.0));
    }
    return r;
}

CIN_SCENE_STEPS(map_ascent, ascent, 150, 240.0, 0.0015, 0.003, 0.05, 8.0, 0.02, 1.5, 50.0, 0.14)

vec4 f_cin_ascent() {
    vec2 pixel = cinPixelPos();
    vec3 rd;
    SurfaceHit s;
    bool hit = primaryHit_ascent(pixel, rd, s);
    vec3 sky = skyColor(rd);
    if (!hit) return vec4(sky, 1.0);
    if (s.matId < 0.5) {
        marbleSurface(s, 1.4, 0.04, 1.5, 0.09);
        bool onRamp = abs(s.p.x) <= 3.7 && s.p.y >= 0.5 && s.p.y <= 10.0 && s.p.z >= -31.0 && s.p.z <= -11.0 &&
                      s.n.y >= 0.55;
        if (onRamp && fract(2.4 * s.p.y) >= 0.55) s.m.albedo *= 1.0 - 0.28;
    }
    vec3 col = lit_ascent(s, rd, lightDir());
    return vec4(fogAndFinish(col, sky, s, pixel), 1.0);
}
