#pragma once
// The scenes' own stored records: the per-scene creative controls and the light-network links the
// user drew, with their stored JSON form. The settings store keeps them; the renderer and the light
// network read them.
//
// Decoding is tolerant of missing or null keys and ignores unknown ones, but a value of the wrong
// kind throws json::DecodeError. A ManualEdge needs both of its keys. A non-finite scene control
// reads as 1.0, so every record that decodes also encodes.

#include "platform/Json.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <optional>
#include <vector>

namespace nb {

// The seven creative controls of one scene; 1.0 means as authored.
struct SceneParams {
    double motion = 1.0;
    double grain = 1.0;
    double tod = 1.0;
    double bright = 1.0;
    double contrast = 1.0;
    double sat = 1.0;
    double hue = 1.0;

    // All seven exactly 1.0: the scene has no controls of its own.
    bool isNeutral() const;
    // The same record with every non-finite control replaced by 1.0.
    SceneParams finite() const;

    static SceneParams fromJson(const json::Json& j);
    json::Json toJson() const;
    bool operator==(const SceneParams&) const = default;
};

// A light-network link between two desktop icons named by title; it has no direction.
struct ManualEdge {
    QString a;
    QString b;

    static ManualEdge fromJson(const json::Json& j);  // both keys required
    json::Json toJson() const;
};

// Unordered: (P, Q) equals (Q, P); titles compare under Unicode canonical equivalence.
bool operator==(const ManualEdge& x, const ManualEdge& y);

// The stored values, as UTF-8 JSON text. Scene controls give nothing when one is non-finite (which
// the store never admits), so a bad value skips its key.
std::optional<QByteArray> encodeSceneParams(const std::map<int, SceneParams>& params);
QByteArray encodeManualEdges(const std::vector<ManualEdge>& edges);

}  // namespace nb
