// v_liq: the full-screen triangle (-1,-1), (3,-1), (-1,3) from the vertex index; no vertex buffers.
void main() {
    int v = gl_VertexID;
    vec2 p = vec2(float((2 * v) & 2), float(v & 2));
    gl_Position = vec4(2.0 * p - 1.0, 0.0, 1.0);
}
