// ---- "The Grand Orrery": a vaulted hall with arched windows and a brass orrery ------------------------------

// One side wall at x = wallX with its nine arched windows carved through.
float orreryWall(vec3 p, float wallX) {
    vec3 q = p - vec3(wallX, 4.0, -20.0);
    float wall = sdBox(q, vec3(0.5, 4.0, 30.0));
    q.z = repAxis(q.z, 7.0, 4.0);
    float window = min(sdBox(q - vec3(0.0, 0.2, 0.0), vec3(1.2, 2.0, 1.6)),
                       sdCylinder((q - vec3(0.0, 1.8, 0.0)).yxz, 1.6, 1.2));  // round head, axis along x
    return opSubtract(window, wall);
}

MapResult map_orrery(vec3 p, float time) {
    MapResult r = MapResult(p.y, 0.0);
    float vault = opSubtract(length(p.xy - vec2(0.0, 4.0)) - 9.8, sdBox(p - vec3(0.0, 9.5, -20.0), vec3(10.5, 5.0, 30.0)));
    r = mrUnion(r, MapResult(vault, 0.0));
    r = mrUnion(r, MapResult(orreryWall(p, -9.5), 0.0));
    r = mrUnion(r, MapResult(orreryWall(p, 9.5), 0.0));
    vec3 b = p - vec3(0.0, 4.5, -49.0);
    float arch = min(sdBox(b - vec3(0.0, -2.0, 0.0), vec3(3.4, 2.7, 1.2)), sdCylinderZ(b - vec3(0.0, 0.7, 0.0), 3.4, 1.2));
    r = mrUnion(r, MapResult(opSubtract(arch, sdBox(b, vec3(10.0, 5.5, 0.5))), 0.0));
    r = mrUnion(r, MapResult(sdCylinder(p - vec3(0.0, 1.15, -20.0), 0.55, 1.15), 3.0));
    r = mrUnion(r, MapResult(sdCylinder(p - vec3(0.0, 0.25, -20.0), 0.95, 0.25), 3.0));

    vec3 o = rotX(p - vec3(0.0, 3.15, -20.0), -0.30);
    r = mrUnion(r, MapResult(sdSphere(o, 0.42), 1.0));
    for (int k = 0; k < 4; ++k) {
        float fk = float(k);
        float ringR = 1.30 + 0.85 * fk;
        r = mrUnion(r, MapResult(sdTorus(o, ringR, 0.032), 1.0));
        float a = time * (0.34 - 0.05 * fk) + 1.7 * fk;
        float planetMat = k == 1 ? 0.0 : (k == 2 ? 3.0 : 1.0);
        r = mrUnion(r, MapResult(sdSphere(o - vec3(cos(a) * ringR, 0.0, sin(a) * ringR), 0.16 - 0.018 * fk), planetMat));
    }
    return r;
}

CIN_SCENE_STEPS(map_orrery, orrery, 128, 70.0, 0.0015, 0.002, 0.02, 10.0, 0.01, 0.5, 20.0, 0.12)

// Grout between the 2.4-unit floor tiles.
float tileGrout(float x) { return 1.0 - nbSmooth(0.015, 0.05, x); }

vec4 f_cin_orrery() {
    vec2 pixel = cinPixelPos();
    vec3 rd;
    SurfaceHit s;
    bool hit = primaryHit_orrery(pixel, rd, s);
    vec3 sky = skyColor(rd);
    if (!hit) return vec4(sky, 1.0);
    if (s.matId < 0.5) {
        marbleSurface(s, 2.2, 0.045, 2.4, 0.10);
        if (s.n.y > 0.9 && s.p.y < 0.1) {
            float grout = tileGrout(abs(fract(s.p.x / 2.4) - 0.5) * 2.4) + tileGrout(abs(fract(s.p.z / 2.4) - 0.5) * 2.4);
            s.m.albedo *= 1.0 - 0.22 * clamp(grout, 0.0, 1.0);
        }
    }
    vec3 col = lit_orrery(s, rd, lightDir());
    return vec4(fogAndFinish(col, sky, s, pixel), 1.0);
}
