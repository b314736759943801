#pragma once
// The places of the realm: fifteen Wakelands maps (scenes 95 to 109) and fifteen places of the
// Wizard Realm (scenes 110 to 124), each with its road, camp, dragon and the guide's lines.

#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace nb {

// A point in a scene's normalised coordinates (0 to 1 on each axis, y up).
struct MapPoint {
    double x = 0;
    double y = 0;
    bool operator==(const MapPoint&) const = default;
};

// The Zizadoruv's four lines about a place.
struct MapPrompts {
    QString start;
    QString mid;
    QString final;
    QString overdue;
};

struct WakeMapSpec {
    static constexpr int pathLength = 15;

    QString name;
    QString fragment;
    std::array<MapPoint, pathLength> path;  // from the road's start to its end
    MapPoint camp;
    MapPoint dragonSource;
    double dragonBand = 0;
    MapPoint dragonPerch;  // (-1, -1): outside the scene
    QStringList affinity;  // lower-case words that make a note's text fit the place
    MapPrompts prompts;
};

struct Wakelands {
    static constexpr int firstScene = 95;
    // Row i is map index i, drawn by scene 95 + i.
    static const std::vector<WakeMapSpec>& maps();
};

struct WizardRealm {
    static constexpr int firstScene = 110;
    static constexpr int stageCount = 12;
    // Row j is drawn by scene 110 + j: rows 0 to 11 are the campaign stages, then the
    // castle, the mines and the valley.
    static const std::vector<WakeMapSpec>& stages();
    // The order of scenes along which a quest's tasks step: 95 to 107, then 110 to 121.
    static const std::vector<int>& journeyRoute();

    // The goal lines of a goals text: split at commas, semicolons and line feeds, each piece
    // trimmed of spaces and tabs, empty pieces dropped.
    static QStringList goalList(const QString& text);
    // The goal line of a stage: the lines repeat in order when there are fewer than stages.
    static std::optional<QString> goalForStage(long long stage, const QString& goals);
};

}  // namespace nb
