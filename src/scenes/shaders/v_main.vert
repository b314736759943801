// v_main: the full-screen triangle (-1,-1), (3,-1), (-1,3) from the vertex index; no vertex buffers. Compiled
// after the scene library as the vertex stage (see the library header); each entry's vertex stub calls it.
void nbVertex() {
    int i = gl_VertexID;
    vec2 p = vec2(float((i << 1) & 2), float(i & 2));
    gl_Position = vec4(2.0 * p - 1.0, 0.0, 1.0);
}
