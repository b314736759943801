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
vec4 f_wk_waymeet(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wk_meridian(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wk_kilnworks(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wk_saltglass(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wk_orchard(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wk_thrum(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wk_shared0(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wk_shared1(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wk_shared2(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wk_shared3(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wk_shared4(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wk_shared5(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wk_shared6(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wk_almanac(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wk_meantime(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
// Wizard Realm
vec4 f_wz_stage0(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wz_stage1(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wz_stage2(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wz_stage3(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wz_stage4(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wz_stage5(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wz_stage6(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wz_stage7(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wz_stage8(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wz_stage9(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wz_stage10(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wz_stage11(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wz_castle(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wz_mines(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
vec4 f_wz_valley(vec2 pos) { return vec4(0.5, 0.5, 0.5, u.alpha); }
// Overlays
vec4 f_lightNetwork(vec2 pos) { return vec4(0.0); }
vec4 f_lightNetwork2(vec2 pos) { return vec4(0.0); }
vec4 f_lightNetwork3(vec2 pos) { return vec4(0.0); }
vec4 f_lightNetwork4(vec2 pos) { return vec4(0.0); }
vec4 f_lightNetwork5(vec2 pos) { return vec4(0.0); }
vec4 f_lightNetwork6(vec2 pos) { return vec4(0.0); }
vec4 f_portalBlip(vec2 pos) { return vec4(0.0); }
vec4 f_cornerLightning(vec2 pos) { return vec4(0.0); }
