// Entry points not written yet: one line each, so that a pack deletes its own lines when it lands.
// A scene draws flat grey; an overlay draws nothing.
// Lo-Fi Nature
// Cozy Lo-Fi
// Tropical Oasis
// Retro Future
// Kinetic
// Tartaria II
// Arcanum
// Wakelands
// Wizard Realm
// Overlays
vec4 f_lightNetwork(vec2 pos) { return vec4(0.0); }
vec4 f_lightNetwork2(vec2 pos) { return vec4(0.0); }
vec4 f_lightNetwork3(vec2 pos) { return vec4(0.0); }
vec4 f_lightNetwork4(vec2 pos) { return vec4(0.0); }
vec4 f_lightNetwork5(vec2 pos) { return vec4(0.0); }
vec4 f_lightNetwork6(vec2 pos) { return vec4(0.0); }
vec4 f_portalBlip(vec2 pos) { return vec4(0.0); }
vec4 f_cornerLightning(vec2 pos) { return vec4(0.0); }
