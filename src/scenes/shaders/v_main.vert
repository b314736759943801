// ============================================================================================================
// The vertex stage of every scene program: the full-screen triangle (-1,-1), (3,-1), (-1,3) from the vertex
// index, no vertex buffers. The engine prepends "#version 330 core" and 00_uniforms.glsl; this text is compiled
// once as a vertex shader object without main. Each entry's vertex stub calls nbVertex(), and also the entry's
// frame stage when this text defines one: void <entry>_frame(), which writes values that change only once a
// frame (they depend on the per-draw constants alone) to flat outputs, so the three vertices compute them
// instead of every pixel.
// ============================================================================================================

void nbVertex() {
    int i = gl_VertexID;
    vec2 p = vec2(float((i << 1) & 2), float(i & 2));
    gl_Position = vec4(2.0 * p - 1.0, 0.0, 1.0);
}

// ---- Pendulum Wave (f_pendulum): pivot (xy) and bob centre (zw) of the 13 pendulums, in its uncentred space
// Q = (A uv.x, uv.y); the bob of pendulum i hangs 0.55 from its pivot at 0.55 sin(time x motion (0.55 + 0.020 i)).
flat out vec4 pdArm[13];
void f_pendulum_frame() {
    float A = u.res.x / u.res.y;
    float tm = u.time * u.motion;
    for (int i = 0; i < 13; ++i) {
        float fi = float(i);
        vec2 pivot = vec2((fi + 0.5) / 13.0 * A, 0.88);
        float theta = 0.55 * sin(tm * (0.55 + 0.020 * fi));
        pdArm[i] = vec4(pivot, pivot + 0.55 * vec2(sin(theta), -cos(theta)));
    }
}
