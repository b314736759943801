// ============================================================================================================
// The per-draw constants, the first text of the scene library and of its vertex stage (v_main.vert), so both
// stages declare `u` alike and share its values.
// ============================================================================================================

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
