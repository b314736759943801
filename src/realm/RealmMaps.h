#pragma once
// The places of the realm: fifteen Wakelands maps and fifteen places of the Wizard Realm (their
// scenes in realmScenes), each with its road, camp, dragon and the guide's lines.

#include "scenes/catalogue/SceneNumbers.h"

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
    // Row i is map index i, drawn by scene realmScenes::maps.lower + i.
    static const std::vector<WakeMapSpec>& maps();
};

// One of the two characters who walk the realm.
struct RealmCharacter {
    QString name;
    QString title;
    QString description;
};

struct WizardRealm {
    // The characters, by the index a campaign and the stored choice hold (0 or 1).
    static const std::array<RealmCharacter, 2>& characters();
    // The index a stored character choice stands for: 1 for anything above 0, else 0.
    static int characterIndex(long long stored) { return stored > 0 ? 1 : 0; }
    // Row j is place j, drawn by scene realmScenes::places.lower + j: rows 0 to 11 are the
    // campaign stages, then the castle, the mines and the valley.
    static const std::vector<WakeMapSpec>& stages();
    // The order of scenes along which a quest's tasks step: realmScenes::routeMaps, then
    // realmScenes::routeStages.
    static const std::vector<int>& journeyRoute();

    // The goal lines of a goals text: split at commas, semicolons and line feeds, each piece
    // trimmed of spaces and tabs, empty pieces dropped.
    static QStringList goalList(const QString& text);
    // The goal line of a stage: the lines repeat in order when there are fewer than stages.
    static std::optional<QString> goalForStage(long long stage, const QString& goals);
};

}  // namespace nb
