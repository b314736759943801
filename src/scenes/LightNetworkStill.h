#pragma once
// The offline light-network renderer: one still of a look over the first scene, on a fixed synthetic
// desktop, written as a PNG, so a look can be seen without a desktop, its file manager or a wallpaper.

#include "scenes/FramePlan.h"
#include "scenes/LightNetwork.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace nb::Thumbnailer {

constexpr int stillWidth = 1120;
constexpr int stillHeight = 700;

// The synthetic desktop: 15 icons (0..1, y up) in 5 columns of 3, column by column and bottom row first,
// each nudged by a seeded generator (the same layout on every run).
std::vector<LightNetwork::Node> syntheticIcons();

// The still as passes: the first scene at full controls, the look (2 to 6, any other number is look 1)
// over the synthetic desktop's spanning web, and with `portals` four portal blips at fixed stages of
// their life (icons 1, 5, 8 and 12 at ages 0.06, 0.30, 0.55 and 0.78).
FramePlan lightNetworkPlan(std::int64_t design, float time, bool portals);

// Renders the still and writes it to `to`. Returns 0 after "ln-preview design N → PATH" on standard
// error, or 1 after the reason there ("no GPU device", "shader compile failed: …", "pipeline failed",
// "PNG write failed: …"). A portal entry that does not link leaves the portals out, unreported.
int renderLightNetwork(std::int64_t design, float time, const QString& to, bool portals);

}  // namespace nb::Thumbnailer
