/*
 * Holds the fixed tables that tie scene numbers and overlays to their GLSL entry points, and the
 * small lookups made on them. A scene is known everywhere by its row number: renderSceneStill
 * indexes the scene table with it, and the pack and motion lookups here test the same number
 * against ranges kept in the catalogue. The tables and the poster buffer are function-local
 * statics, built on the first call and then handed out by const reference, so callers may keep the
 * reference and must copy before changing anything.
 */
#include "scenes/catalogue/SceneLibrary.h"

namespace nb {

// A row's position is its scene number, counted from 0: Lofi Dusk is 0, Hanging Gardens 54,
// Saltmeet Crossing 110 and Palisade Valley 124. Inserting, removing or moving a row renumbers the
// ones after it, which would then fall under the wrong catalogue ranges and the wrong realmScenes
// numbers. A change of order therefore has to be made in those places as well.
const std::vector<SceneInfo>& SceneLibrary::scenes() {
    // Each row gives the display name, then the fragment entry, which has to match a function of
    // the shader library exactly, since a missing entry fails its link. The optional third part
    // names the slow layer's own entry first and the scene form that reads the layer second. Both
    // are plain strings, so swapping them still compiles but would draw each program in the
    // other's place. A row without that part leaves slowLayer empty, and the scene is drawn by its
    // one program.
    static const std::vector<SceneInfo> table = {
        {QStringLiteral("Lofi Dusk"), QStringLiteral("f_dusk"),
         SlowLayerInfo{QStringLiteral("f_dusk_layer"), QStringLiteral("f_dusk_layered"), 0.0055}},
        {QStringLiteral("Rainy Window"), QStringLiteral("f_rain")},
        {QStringLiteral("Aurora"), QStringLiteral("f_aurora")},
        {QStringLiteral("Ocean Slow"), QStringLiteral("f_ocean")},
        {QStringLiteral("Forest Drift"), QStringLiteral("f_forest")},
        {QStringLiteral("Mountain Mist"), QStringLiteral("f_mountain")},
        {QStringLiteral("River Flow"), QStringLiteral("f_river")},
        {QStringLiteral("Gentle Snow"), QStringLiteral("f_snow")},
        {QStringLiteral("Sunset Meadow"), QStringLiteral("f_meadow")},
        {QStringLiteral("Waterfall Mist"), QStringLiteral("f_waterfall")},
        {QStringLiteral("Study Lamp"), QStringLiteral("f_lamp")},
        {QStringLiteral("Fireplace Glow"), QStringLiteral("f_fireplace")},
        {QStringLiteral("Library Corner"), QStringLiteral("f_library")},
        {QStringLiteral("Warm Tea"), QStringLiteral("f_tea")},
        {QStringLiteral("Window Glow"), QStringLiteral("f_windowglow")},
        {QStringLiteral("Bedroom Sunrise"), QStringLiteral("f_bedroom")},
        {QStringLiteral("Candle Flicker"), QStringLiteral("f_candle")},
        {QStringLiteral("Blanket & Books"), QStringLiteral("f_blanket")},
        {QStringLiteral("Desk by Window"), QStringLiteral("f_desk")},
        {QStringLiteral("Evening Glow"), QStringLiteral("f_eveningglow")},
        {QStringLiteral("Palm Sunset"), QStringLiteral("f_palms")},
        {QStringLiteral("Lagoon Ripple"), QStringLiteral("f_lagoon")},
        {QStringLiteral("Island Rain"), QStringLiteral("f_islandrain")},
        {QStringLiteral("Coral Glow"), QStringLiteral("f_coral")},
        {QStringLiteral("Beach Dusk"), QStringLiteral("f_beachdusk")},
        {QStringLiteral("Jungle Canopy"), QStringLiteral("f_canopy")},
        {QStringLiteral("Tiki Night"), QStringLiteral("f_tiki")},
        {QStringLiteral("Ocean Breeze"), QStringLiteral("f_breeze")},
        {QStringLiteral("Hibiscus Drift"), QStringLiteral("f_hibiscus")},
        {QStringLiteral("Moonlit Cove"), QStringLiteral("f_cove")},
        {QStringLiteral("Neon Horizon"), QStringLiteral("f_neonhorizon")},
        {QStringLiteral("Grid Drive"), QStringLiteral("f_griddrive")},
        {QStringLiteral("Starfield Drift"), QStringLiteral("f_starfield")},
        {QStringLiteral("Chrome Sunset"), QStringLiteral("f_chrome")},
        {QStringLiteral("City Lights 2099"), QStringLiteral("f_city2099")},
        {QStringLiteral("Nebula Drift"), QStringLiteral("f_nebuladrift")},
        {QStringLiteral("Neon Rain"), QStringLiteral("f_neonrain")},
        {QStringLiteral("Orbit Glow"), QStringLiteral("f_orbit")},
        {QStringLiteral("Vapor Pool"), QStringLiteral("f_vaporpool")},
        {QStringLiteral("Circuit Flow"), QStringLiteral("f_circuitflow")},
        {QStringLiteral("Pendulum Wave"), QStringLiteral("f_pendulum")},
        {QStringLiteral("Breathing Grid"), QStringLiteral("f_breathgrid")},
        {QStringLiteral("Orbit Rings"), QStringLiteral("f_orbitrings")},
        {QStringLiteral("Sun Arcs"), QStringLiteral("f_sunarcs")},
        {QStringLiteral("Tide Blocks"), QStringLiteral("f_tideblocks")},
        {QStringLiteral("Halftone Wave"), QStringLiteral("f_halftone")},
        {QStringLiteral("Eclipse"), QStringLiteral("f_eclipse")},
        {QStringLiteral("Nested Squares"), QStringLiteral("f_nestsquares")},
        {QStringLiteral("Color Field"), QStringLiteral("f_colorfield")},
        {QStringLiteral("Sonar"), QStringLiteral("f_sonar")},
        {QStringLiteral("Great Observatory"), QStringLiteral("f_tt_observatory")},
        {QStringLiteral("The White City"), QStringLiteral("f_tt_whitecity")},
        {QStringLiteral("Star Fort Dusk"), QStringLiteral("f_tt_starfort")},
        {QStringLiteral("Aether Spires"), QStringLiteral("f_tt_aetherspires")},
        {QStringLiteral("Hanging Gardens"), QStringLiteral("f_tt_gardens"),
         SlowLayerInfo{QStringLiteral("f_tt_gardens_layer"), QStringLiteral("f_tt_gardens_layered"), 0}},
        {QStringLiteral("Celestial Aqueduct"), QStringLiteral("f_tt_aqueduct")},
        {QStringLiteral("The Grand Orrery"), QStringLiteral("f_tt_orrery")},
        {QStringLiteral("Temple of Winds"), QStringLiteral("f_tt_temple")},
        {QStringLiteral("The Great Library"), QStringLiteral("f_tt_library")},
        {QStringLiteral("Cathedral of Stars"), QStringLiteral("f_tt_cathedral")},
        {QStringLiteral("The Colossus"), QStringLiteral("f_t2_colossus")},
        {QStringLiteral("Marble Ascent"), QStringLiteral("f_t2_ascent")},
        {QStringLiteral("Piazza from Above"), QStringLiteral("f_t2_piazza")},
        {QStringLiteral("The Deep City"), QStringLiteral("f_t2_deepcity")},
        {QStringLiteral("The Iron Pavilion"), QStringLiteral("f_t2_pavilion")},
        {QStringLiteral("Tower of Jewels"), QStringLiteral("f_t2_jewels")},
        {QStringLiteral("Festival Cascades"), QStringLiteral("f_t2_festival")},
        {QStringLiteral("The Foggy Span"), QStringLiteral("f_t2_span")},
        {QStringLiteral("Engraver's Dream"), QStringLiteral("f_t2_engraving")},
        {QStringLiteral("Onion Domes"), QStringLiteral("f_t2_domes")},
        {QStringLiteral("The Athenaeum"), QStringLiteral("f_ar_athenaeum")},
        {QStringLiteral("Comet-Caller's Peak"), QStringLiteral("f_ar_peak")},
        {QStringLiteral("The Summoning Ring"), QStringLiteral("f_ar_ring")},
        {QStringLiteral("Potion Cellar"), QStringLiteral("f_ar_cellar")},
        {QStringLiteral("Ley-Line Observatory"), QStringLiteral("f_ar_observatory")},
        {QStringLiteral("The Floating Citadel"), QStringLiteral("f_ar_citadel")},
        {QStringLiteral("Rune Forge"), QStringLiteral("f_ar_forge")},
        {QStringLiteral("Scrying Pool"), QStringLiteral("f_ar_pool")},
        {QStringLiteral("Wizards' Gate"), QStringLiteral("f_ar_gate")},
        {QStringLiteral("Astral Bridge"), QStringLiteral("f_ar_bridge")},
        {QStringLiteral("Chronomancer's Hall"), QStringLiteral("f_ar_hall")},
        {QStringLiteral("Dragon Roost"), QStringLiteral("f_ar_roost")},
        {QStringLiteral("Storm Binding"), QStringLiteral("f_ar_storm")},
        {QStringLiteral("Crystal Hollow"), QStringLiteral("f_ar_hollow")},
        {QStringLiteral("The Archmage's Door"), QStringLiteral("f_ar_door")},
        {QStringLiteral("Poolside Spud"), QStringLiteral("f_lp_pool")},
        {QStringLiteral("Hammock Avocado"), QStringLiteral("f_lp_hammock")},
        {QStringLiteral("Beach Day Berry"), QStringLiteral("f_lp_beach")},
        {QStringLiteral("Float Trip Orange"), QStringLiteral("f_lp_float")},
        {QStringLiteral("Golden Hour Banana"), QStringLiteral("f_lp_banana")},
        {QStringLiteral("Picnic Pear"), QStringLiteral("f_lp_picnic")},
        {QStringLiteral("Hot Spring Tomato"), QStringLiteral("f_lp_spring")},
        {QStringLiteral("Campfire Carrot"), QStringLiteral("f_lp_campfire")},
        {QStringLiteral("Surfside Melon"), QStringLiteral("f_lp_surf")},
        {QStringLiteral("Lakeside Lemon"), QStringLiteral("f_lp_lake")},
        {QStringLiteral("The Waymeet"), QStringLiteral("f_wk_waymeet")},
        {QStringLiteral("Paper Meridian"), QStringLiteral("f_wk_meridian")},
        {QStringLiteral("Kilnworks Ascent"), QStringLiteral("f_wk_kilnworks")},
        {QStringLiteral("Saltglass Causeway"), QStringLiteral("f_wk_saltglass")},
        {QStringLiteral("Orchard of Hours"), QStringLiteral("f_wk_orchard")},
        {QStringLiteral("Thrum Hollow"), QStringLiteral("f_wk_thrum")},
        {QStringLiteral("The Standing Rain"), QStringLiteral("f_wk_shared0")},
        {QStringLiteral("Ledgerfall Terraces"), QStringLiteral("f_wk_shared1")},
        {QStringLiteral("The Unsent City"), QStringLiteral("f_wk_shared2")},
        {QStringLiteral("Mosslight Undercroft"), QStringLiteral("f_wk_shared3")},
        {QStringLiteral("Cartographer's Spine"), QStringLiteral("f_wk_shared4")},
        {QStringLiteral("Vesper Shoals"), QStringLiteral("f_wk_shared5")},
        {QStringLiteral("Gloamway Bridges"), QStringLiteral("f_wk_shared6")},
        {QStringLiteral("The Almanac Gate"), QStringLiteral("f_wk_almanac")},
        {QStringLiteral("The Long Meantime"), QStringLiteral("f_wk_meantime")},
        {QStringLiteral("Saltmeet Crossing"), QStringLiteral("f_wz_stage0")},
        {QStringLiteral("The Fogwood"), QStringLiteral("f_wz_stage1")},
        {QStringLiteral("Granite Stair"), QStringLiteral("f_wz_stage2")},
        {QStringLiteral("Longgrass Plains"), QStringLiteral("f_wz_stage3")},
        {QStringLiteral("The Cinder Desert"), QStringLiteral("f_wz_stage4")},
        {QStringLiteral("Mesa Country"), QStringLiteral("f_wz_stage5")},
        {QStringLiteral("Terrace Fields"), QStringLiteral("f_wz_stage6")},
        {QStringLiteral("The Riverlands"), QStringLiteral("f_wz_stage7")},
        {QStringLiteral("The Hidden Valley"), QStringLiteral("f_wz_stage8")},
        {QStringLiteral("Foothill Shrines"), QStringLiteral("f_wz_stage9")},
        {QStringLiteral("Temple Approach"), QStringLiteral("f_wz_stage10")},
        {QStringLiteral("The Temple Steps"), QStringLiteral("f_wz_stage11")},
        {QStringLiteral("The Stormcourt Castle"), QStringLiteral("f_wz_castle")},
        {QStringLiteral("Tolliver's Mines"), QStringLiteral("f_wz_mines")},
        {QStringLiteral("Palisade Valley"), QStringLiteral("f_wz_valley"),
         SlowLayerInfo{QStringLiteral("f_wz_valley_layer"), QStringLiteral("f_wz_valley_layered"), 0.0039}},
    };
    // The number of rows must equal catalogue::sceneCount, 125 here. renderSceneStill checks its
    // index against that constant and then subscripts this vector without a further check, so a
    // row too few would let index 124 read past the end.
    return table;
}

// Stands in when a request brings no quest words of its own. The buffer is shared and const, so a
// caller that needs a real size and time copies it first, as renderSceneStill does before filling
// words 0 to 2.
const QuestBuffer& SceneLibrary::posterQuestBuffer() {
    // All zeros would read as "a celebration / harvest started 0 s ago" in words 7 and 76; −1 is the
    // quest realm's own "none running" value for both.
    static const QuestBuffer buffer = [] {
        // The empty braces zero every word, so only the two exceptions have to be set. Building it
        // in a lambda lets the static itself stay const.
        QuestBuffer b{};
        b[7] = -1.0f;
        b[76] = -1.0f;
        return b;
    }();
    return buffer;
}

// Tries the packs in catalogue order and returns the position of the first whose range holds the
// scene, so if ranges ever overlapped the earlier pack would win.
std::optional<int> SceneLibrary::packOf(int sceneIndex) {
    for (int i = 0; i < catalogue::packCount; ++i)
        if (catalogue::packs[std::size_t(i)].range.contains(sceneIndex)) return i;
    // A number outside every range gives nothing rather than a default pack, so callers have to
    // test the result before using it as an index.
    return std::nullopt;
}

// Decided by scene number alone, not by name or entry, so the realmScenes values must follow any
// renumbering of the table above.
bool SceneLibrary::usesJourneyMotion(int s) {
    using namespace realmScenes;
    // The castle is compared by equality because it is a single scene number, while the maps and
    // the stages are ranges.
    return routeMaps.contains(s) || routeStages.contains(s) || s == castle;
}

// The position identifies the overlay: 0 to 5 are light-network looks 1 to 6, 6 is the portal blip
// and 7 the corner lightning. Look n thus sits at n - 1, so look 3 is names[2], f_lightNetwork3;
// only look 1 has no digit in its entry. Add new overlays at the end to keep these positions.
const std::vector<QString>& SceneLibrary::overlayFragments() {
    static const std::vector<QString> names = {
        QStringLiteral("f_lightNetwork"),  QStringLiteral("f_lightNetwork2"), QStringLiteral("f_lightNetwork3"),
        QStringLiteral("f_lightNetwork4"), QStringLiteral("f_lightNetwork5"), QStringLiteral("f_lightNetwork6"),
        QStringLiteral("f_portalBlip"),    QStringLiteral("f_cornerLightning"),
    };
    return names;
}

// Turns a name into the form used for matching: blanks cut from both ends, then lower case. Inner
// spaces stay, so two blanks, "Warm Tea" and a tab become "warm tea". The table's names have
// capitals, so they must be folded the same way before a comparison.
QString SceneLibrary::nameQuery(const QString& name) {
    // Narrower than QString::trimmed, which strips other white space too; here a line break at
    // either end stays in the result.
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    // The name kept is the half-open range from..to. For two blanks, "Warm Tea" and a tab, size
    // 11, from stops at 2 and to at 10, which leaves 8 characters. The bound in each loop is
    // tested before the character is read, so an empty name reads nothing. For three blanks from
    // reaches 3 and to stays at 3, giving an empty result; to can't drop below from, which matters
    // because mid takes a negative length as "to the end".
    qsizetype from = 0, to = name.size();
    while (from < to && blank(name[from])) ++from;
    while (to > from && blank(name[to - 1])) --to;
    // QString::toLower ignores the system locale, so the same name folds alike on every machine.
    return name.mid(from, to - from).toLower();
}

}  // namespace nb
