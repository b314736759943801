/*
 * Converts scene controls and icon links between their structs and JSON, and dumps whole
 * collections as bytes to be stored. Reading goes through fromJson, where a control that is
 * absent, null or not finite falls back to 1.0 while a link must have both titles. Of the two
 * encode functions, the one for scene controls can refuse.
 */
#include "scenes/catalogue/SceneRecords.h"

#include "platform/Graphemes.h"

#include <cmath>

namespace nb {

namespace {

using json::Json;

// A control's value: missing, null or non-finite gives 1.0, as authored.
double controlField(const Json& object, const char* key) {
    double value = json::field<double>(object, key, 1.0);
    return std::isfinite(value) ? value : 1.0;
}

}  // namespace

// --- SceneParams ---

bool SceneParams::isNeutral() const { return *this == SceneParams{}; }

SceneParams SceneParams::finite() const {
    auto f = [](double v) { return std::isfinite(v) ? v : 1.0; };
    return {f(motion), f(grain), f(tod), f(bright), f(contrast), f(sat), f(hue)};
}

SceneParams SceneParams::fromJson(const Json& j) {
    const Json& o = json::expectObject(j);
    // The values fill the struct by position, so this order, like the one in finite(), must match
    // the field declarations; a swap would compile and mix up two controls.
    return {controlField(o, "motion"), controlField(o, "grain"),    controlField(o, "tod"),
            controlField(o, "bright"), controlField(o, "contrast"), controlField(o, "sat"),
            controlField(o, "hue")};
}

Json SceneParams::toJson() const {
    return Json{{"motion", motion}, {"grain", grain},       {"tod", tod}, {"bright", bright},
                {"contrast", contrast}, {"sat", sat}, {"hue", hue}};
}

// --- ManualEdge ---

ManualEdge ManualEdge::fromJson(const Json& j) {
    const Json& o = json::expectObject(j);
    return {json::required<QString>(o, "a"), json::required<QString>(o, "b")};
}

Json ManualEdge::toJson() const { return Json{{"a", json::fromString(a)}, {"b", json::fromString(b)}}; }

bool operator==(const ManualEdge& x, const ManualEdge& y) {
    return (canonicallyEqual(x.a, y.a) && canonicallyEqual(x.b, y.b)) ||
           (canonicallyEqual(x.a, y.b) && canonicallyEqual(x.b, y.a));
}

// --- Stored values ---

std::optional<QByteArray> encodeSceneParams(const std::map<int, SceneParams>& params) {
    // finite() puts 1.0 in place of a NaN or infinity, so the copy differs from p just when a
    // control is not finite. One such control refuses the whole map.
    for (const auto& [scene, p] : params)
        if (!(p.finite() == p)) return std::nullopt;
    return json::dump(json::encode(params));
}

QByteArray encodeManualEdges(const std::vector<ManualEdge>& edges) { return json::dump(json::encode(edges)); }

}  // namespace nb
