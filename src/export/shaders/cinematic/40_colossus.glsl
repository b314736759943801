// ---- "The Colossus": a robed giant with a staff in a canyon street, a triumphal arch behind ---------------

// One canyon wall at x = wallX with its 13 x 3 niches carved through.
float colossusWall(vec3 p, float wallX) {
    vec3 q = p - vec3(wallX, 7.0, -22.0);
    float wall = sdBox(q, vec3(2.2, 7.0, 34.0));
    vec3 n = vec3(q.x, repAxis(q.y - 0.5, 4.6, 1.0), repAxis(q.z, 5.0, 6.0));
    return opSubtract(sdBox(n, vec3(2.6, 1.35, 0.85)), wall);
}

// The giant in the frame c = p - (4.5, 0, -26), one smooth body.
float colossusBody(vec3 c) {
    float d = sdCappedCone(c - vec3(0.0, 8.0, 0.0), 6.0, 2.7, 1.30);
    d = opSmoothUnion(d, sdCappedCone(c - vec3(0.0, 14.6, 0.0), 1.2, 1.30, 0.95), 0.5);
    float shoulders = min(sdSphere(c - vec3(-1.05, 15.3, 0.0), 0.55), sdSphere(c - vec3(1.05, 15.3, 0.0), 0.55));
    d = opSmoothUnion(d, shoulders, 0.45);
    d = opSmoothUnion(d, sdCylinder(c - vec3(0.0, 16.0, 0.0), 0.34, 0.5), 0.22);
    d = opSmoothUnion(d, sdSphere(c - vec3(0.0, 17.0, 0.08), 0.70), 0.18);
    d = opSmoothUnion(d, sdCappedCone(rotX(c - vec3(1.35, 14.2, 0.45), 0.9), 1.1, 0.34, 0.28), 0.30);
    return opSmoothUnion(d, sdCylinder(c - vec3(1.62, 12.5, 0.75), 0.13, 6.8), 0.18);
}

MapResult map_colossus(vec3 p, float time) {
    MapResult r = MapResult(p.y, 0.0);
    r = mrUnion(r, MapResult(colossusWall(p, -11.0), 0.0));
    r = mrUnion(r, MapResult(colossusWall(p, 11.0), 0.0));
    vec3 a = p - vec3(0.0, 0.0, -44.0);
    float arch = min(sdBox(a - vec3(0.0, 8.0, 0.0), vec3(12.0, 8.0, 2.6)), sdBox(a - vec3(0.0, 2.75, 0.0), vec3(12.0, 2.75, 2.6)));
    float opening = min(sdCylinderZ(a - vec3(0.0, 5.5, 0.0), 5.2, 3.4), sdBox(a - vec3(0.0, 2.75, 0.0), vec3(5.2, 2.9, 3.4)));
    r = mrUnion(r, MapResult(opSubtract(opening, arch), 0.0));
    r = mrUnion(r, MapResult(sdBox(p - vec3(0.0, 17.0, -44.0), vec3(10.0, 1.2, 2.2)), 0.0));
    r = mrUnion(r, MapResult(sdBox(p - vec3(4.5, 1.0, -26.0), vec3(3.2, 1.0, 3.2)), 0.0));
    r = mrUnion(r, MapResult(colossusBody(p - vec3(4.5, 0.0, -26.0)), 0.0));
    r = mrUnion(r, MapResult(sdFigure(p - vec3(0.2, 0.0, -19.5)), 3.0));
    r = mrUnion(r, MapResult(sdFigure(p - vec3(-2.0, 0.0, -16.0)), 3.0));
    return r;
}

CIN_SCENE_STEPS(map_colossus, colossus, 140, 160.0, 0.0015, 0.003, 0.05, 8.0, 0.02, 1.2, 45.0, 0.14)

vec4 f_cin_colossus() {
    vec2 pixel = cinPixelPos();
    vec3 rd;
    SurfaceHit s;
    bool hit = primaryHit_colossus(pixel, rd, s);
    vec3 sky = skyColor(rd);
    if (!hit) return vec4(sky, 1.0);
    if (s.matId < 0.5) {
        marbleSurface(s, 1.8, 0.05, 2.0, 0.09);
        vec2 fromAxis = vec2(s.p.x - 4.5, s.p.z + 26.0);
        if (length(fromAxis) < 3.2 && s.p.y > 2.0 && s.p.y < 15.0) {
            float folds = nbSmooth(0.55, 0.9, sin(16.0 * angleOf(fromAxis.y, fromAxis.x)));
            s.m.albedo *= 1.0 - 0.13 * folds;
        }
    }
    vec3 col = lit_colossus(s, rd, lightDir());
    return vec4(fogAndFinish(col, sky, s, pixel), 1.0);
}
