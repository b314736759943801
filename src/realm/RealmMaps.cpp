/*
 * Holds the fixed content of the realm's places and the small computations around it. Two tables
 * of place rows and a pair of characters are each built on the first call that needs them, kept
 * until the process ends and handed out as const references, so callers share one copy. Each row
 * passes through one helper, and its road comes either from a wave formula or from a hand-drawn
 * list of points. The scene route joins two number ranges into one list in the same build-once
 * way. The goal functions keep no state: a goals text is split into lines, and a stage number
 * picks one of them by wrapping around the list.
 */
#include "realm/RealmMaps.h"

#include <cmath>
#include <numbers>

namespace nb {
namespace {

using namespace Qt::Literals::StringLiterals;
using Road = std::array<MapPoint, WakeMapSpec::pathLength>;

// A generated road: x in equal steps from 0.08 to 0.92, y a slope with three waves on it.
Road road(double phase, double slope, double base, double amplitude) {
    // Left uninitialised as an array, but the loop below writes each of its elements, since its
    // bound is the same pathLength that sizes Road. Changing pathLength changes how finely the
    // same curve is sampled, not where it starts or ends. The hand-drawn road does not follow
    // along: its points would have to be redrawn to match the new length.
    Road points;
    for (int i = 0; i < WakeMapSpec::pathLength; ++i) {
        // Runs from exactly 0 at the first point to exactly 1 at the last, because the divisor is
        // one less than the number of points. With 15 points the step is 1/14, so x advances by
        // 0.84 / 14 = 0.06. The casts matter: integer division would give 0 for each point but the
        // last.
        double t = double(i) / double(WakeMapSpec::pathLength - 1);
        // The phase is a fraction of a full turn, so 0.1 starts the wave at 36 degrees and adding
        // 1 to it changes nothing. Over the whole road the wave makes 3.1 turns; the extra tenth
        // means the road ends 36 degrees further along the wave than it began.
        const double wave = std::sin(2 * std::numbers::pi * (3.1 * t + phase));
        // Nothing clamps y, so a row's numbers must themselves keep base + slope * t, plus or
        // minus the amplitude, between 0 and 1. For road(0.1, 0.16, 0.28, 0.05) the first point is
        // about (0.08, 0.309), the middle one (0.5, 0.320) and the last (0.92, 0.488). A negative
        // slope makes a road that descends: with base 0.58 and slope -0.36 its centre line falls
        // from 0.58 to 0.22.
        points[i] = {0.08 + 0.84 * t, base + slope * t + amplitude * wave};
    }
    return points;
}

// The road of the temple steps is drawn by hand: it zigzags up the steps.
const Road templeSteps = {{
    {0.1, 0.095}, {0.3, 0.115}, {0.55, 0.135}, {0.78, 0.155}, {0.62, 0.195},
    {0.38, 0.225}, {0.2, 0.255}, {0.36, 0.295}, {0.58, 0.325}, {0.74, 0.355},
    {0.58, 0.395}, {0.4, 0.425}, {0.46, 0.475}, {0.5, 0.525}, {0.5, 0.568}
}};

// Builds one table row. None of the parameters has a default, so a row that leaves one out does
// not compile, whereas a bare braced WakeMapSpec would quietly fill missing trailing members with
// defaults. The compiler cannot tell camp, dragonSource and dragonPerch apart, as all three are
// MapPoint, so their order in a row has to be checked by eye.
WakeMapSpec mapSpec(QString name, QString fragment, Road path, MapPoint camp, MapPoint dragonSource, double dragonBand,
                 MapPoint dragonPerch, QStringList affinity, MapPrompts prompts) {
    // The values are matched to the members of WakeMapSpec by position, so reordering the struct's
    // members means reordering this list as well. The strings, the word list and the prompts are
    // taken by value and moved on, which spares a second copy; the points and the road are plain
    // numbers, where a move would gain nothing.
    return {std::move(name), std::move(fragment), path, camp, dragonSource, dragonBand, dragonPerch,
            std::move(affinity), std::move(prompts)};
}

}  // namespace

// The rows are addressed by position, so inserting, removing or swapping one changes the index and
// the scene of those it displaces. Adding a row also calls for a matching scene number in
// realmScenes::maps.
const std::vector<WakeMapSpec>& Wakelands::maps() {
    // Initialised once, on the first call, even if several threads arrive together. Camp, dragon
    // and perch are written out separately from the road formula, so changing a road's numbers
    // does not move them. An affinity word may stand in several rows: "health" is in rows 4 and 6,
    // "rest" in rows 6 and 11. Rows 0, 12, 13 and 14 have no affinity words at all. A word
    // therefore does not identify one map, and some maps cannot be reached through words.
    static const std::vector<WakeMapSpec> rows = {
        mapSpec(u"The Waymeet"_s, u"f_wk_waymeet"_s, road(0.1, 0.16, 0.28, 0.05),
             {0.13, 0.22}, {0.82, 0.62}, 0.72, {0.86, 0.4},
             {},
             {u"Every road here was somebody's list. This one is yours."_s,
              u"The knot loosens. Keep walking."_s,
              u"The road goes on — but this stretch is yours, finished."_s,
              u"The smoke on the ridge is only Cinderclock, counting. Walk, and it thins."_s}),
        mapSpec(u"Paper Meridian"_s, u"f_wk_meridian"_s, road(0.35, 0.42, 0.2, 0.06),
             {0.1, 0.16}, {0.8, 0.7}, 0.78, {0.9, 0.66},
             {u"study"_s, u"read"_s, u"learn"_s, u"research"_s},
             {u"Read the ridge before you climb it."_s,
              u"Half the chart is creased behind you now."_s,
              u"The meridian is drawn. Sign your name to it."_s,
              u"An ink stain spreads on the far fold. Finish a line and blot it."_s}),
        mapSpec(u"Kilnworks Ascent"_s, u"f_wk_kilnworks"_s, road(0.7, 0.5, 0.16, 0.045),
             {0.12, 0.12}, {0.86, 0.76}, 0.8, {0.88, 0.72},
             {u"build"_s, u"make"_s, u"project"_s, u"code"_s},
             {u"A kiln unlit is only a room."_s,
              u"Half the terrace glows behind you. Feel the updraft."_s,
              u"The bellows door stands open. Well fired."_s,
              u"That top kiln has gone cold under a patient weight. Light the next one anyway."_s}),
        mapSpec(u"Saltglass Causeway"_s, u"f_wk_saltglass"_s, road(0.2, 0.04, 0.34, 0.015),
             {0.08, 0.26}, {0.88, 0.2}, 0.18, {0.9, 0.34},
             {u"errand"_s, u"admin"_s, u"appointment"_s},
             {u"Straight roads still have tides."_s,
              u"The stones count you as you pass."_s,
              u"Across. The sea under the glass holds its wave for you."_s,
              u"Something long swims beneath the glass. It follows schedules, nothing else."_s}),
        mapSpec(u"Orchard of Hours"_s, u"f_wk_orchard"_s, road(0.55, 0.16, 0.24, 0.07),
             {0.14, 0.18}, {0.84, 0.3}, 0.66, {0.82, 0.24},
             {u"health"_s, u"habit"_s, u"gym"_s},
             {u"Tend daily; the orchard notices."_s,
              u"The fruit ripens where you walk."_s,
              u"A full harvest. The moths carry the hours home."_s,
              u"Cinderclock eats the windfall at the treeline. Pick your fruit first."_s}),
        mapSpec(u"Thrum Hollow"_s, u"f_wk_thrum"_s, road(0.85, 0.04, 0.32, 0.02),
             {0.1, 0.2}, {0.9, 0.74}, 0.76, {0.92, 0.62},
             {u"write"_s, u"music"_s, u"art"_s, u"creative"_s, u"mix"_s, u"record"_s},
             {u"The hollow only sounds when walked."_s,
              u"Listen — the strings behind you are still ringing."_s,
              u"The chord resolves. That was yours."_s,
              u"A weight sits on the tuning peg crag; the far strings sag flat. Play through it."_s}),
        mapSpec(u"The Standing Rain"_s, u"f_wk_shared0"_s, road(0.42, 0.16, 0.26, 0.06),
             {0.12, 0.2}, {0.84, 0.66}, 0.7, {0.86, 0.52},
             {u"health"_s, u"rest"_s},
             {u"You may walk between the drops."_s,
              u"Behind you the field is dry and bright."_s,
              u"The storm parts. It was waiting for you to finish."_s,
              u"A hot wind dries a scar across the field. Rain heals where you work."_s}),
        mapSpec(u"Ledgerfall Terraces"_s, u"f_wk_shared1"_s, road(0.15, -0.36, 0.58, 0.05),
             {0.1, 0.64}, {0.86, 0.18}, 0.24, {0.88, 0.3},
             {u"tax"_s, u"budget"_s, u"finance"_s, u"pay"_s},
             {u"Muddy water still balances."_s,
              u"Three terraces run clear already."_s,
              u"Every pool is spring water. The ledger closes clean."_s,
              u"The top terrace has silted black. One entry clears an inch of it."_s}),
        mapSpec(u"The Unsent City"_s, u"f_wk_shared2"_s, road(0.63, 0.3, 0.22, 0.065),
             {0.12, 0.16}, {0.82, 0.72}, 0.74, {0.86, 0.68},
             {u"email"_s, u"call"_s, u"message"_s, u"reply"_s},
             {u"Every window is someone waiting."_s,
              u"Lamplight follows you street by street."_s,
              u"The post-gate opens. The city breathes out."_s,
              u"Loose letters scatter under a circling shadow. Deliver yours."_s}),
        mapSpec(u"Mosslight Undercroft"_s, u"f_wk_shared3"_s, road(0.9, 0.1, 0.3, 0.08),
             {0.14, 0.24}, {0.8, 0.28}, 0.6, {0.84, 0.22},
             {u"clean"_s, u"chore"_s, u"home"_s, u"organize"_s},
             {u"Small rooms, swept, become large."_s,
              u"The lanterns you passed burn warmer now."_s,
              u"The hearth door opens on a room already warm."_s,
              u"Smoke seeps from a root crack near the cold hearth. Sweep toward it."_s}),
        mapSpec(u"Cartographer's Spine"_s, u"f_wk_shared4"_s, road(0.28, 0.2, 0.36, 0.04),
             {0.08, 0.3}, {0.88, 0.7}, 0.74, {0.9, 0.62},
             {u"plan"_s, u"trip"_s, u"travel"_s, u"prep"_s},
             {u"The book is finished by walking it."_s,
              u"You are past the spine's highest stitch."_s,
              u"The last page turns itself. You wrote the crossing."_s,
              u"Something heavy sits on the page you haven't reached. It reads ahead; you write behind."_s}),
        mapSpec(u"Vesper Shoals"_s, u"f_wk_shared5"_s, road(0.48, 0.06, 0.28, 0.055),
             {0.12, 0.22}, {0.84, 0.24}, 0.2, {0.86, 0.28},
             {u"sleep"_s, u"rest"_s, u"journal"_s, u"unwind"_s},
             {u"The tide keeps what you finish."_s,
              u"The pools behind you glow steady now."_s,
              u"High water. Everything you finished, the sea remembers."_s,
              u"A dark reflection waits in the unfinished pools. Light them and it has nowhere to stand."_s}),
        mapSpec(u"Gloamway Bridges"_s, u"f_wk_shared6"_s, road(0.05, 0.08, 0.4, 0.075),
             {0.1, 0.34}, {0.86, 0.56}, 0.52, {0.88, 0.48},
             {},
             {u"Bridges only exist while crossed."_s,
              u"Four islands behind you. The dusk holds."_s,
              u"The far hill takes your weight. All seven bridges held."_s,
              u"It circles between the islands at eye level now. Cross anyway; bridges bear more than fear."_s}),
        mapSpec(u"The Almanac Gate"_s, u"f_wk_almanac"_s, road(0.75, 0.22, 0.24, 0.03),
             {0.16, 0.2}, {0.06, 0.8}, 0.9, {0.05, 0.85},
             {},
             {u"Here the realm keeps its finished things."_s,
              u"Another line on the door. Read them sometime."_s,
              u"The dome remembers every journey on this door."_s,
              u"Even the smoke keeps its distance from this place."_s}),
        mapSpec(u"The Long Meantime"_s, u"f_wk_meantime"_s, road(0.6, 0.08, 0.3, 0.05),
             {0.12, 0.24}, {0.7, 0.4}, 0.55, {0.74, 0.36},
             {},
             {u"Nothing here is lost; it is only waiting."_s,
              u"A thistle ticked back to life as you passed."_s,
              u"The heath is loud with clocks again. You did that."_s,
              u"Cinderclock lives here. It is not angry. It is only early, forever. Wind one thistle."_s}),
    };
    // The reference stays valid for the rest of the process, and since the vector is const no
    // later call can reallocate it, so pointers to its rows stay valid too.
    return rows;
}

// Position carries meaning here as well: a new campaign stage cannot simply be appended, because
// rows 12 to 14 already hold the castle, the mines and the valley, and anything put before them
// shifts their scenes.
const std::vector<WakeMapSpec>& WizardRealm::stages() {
    // Built like the Wakelands rows, but each affinity list is empty, so no note text can match a
    // place in this table. Row 7, The Riverlands, has the perch (-1, -1), which is a marker and
    // not a position: code that places the dragon must test for it before using the coordinates.
    // Row 11 copies the hand-drawn templeSteps instead of calling road, so the x values of its
    // path go back and forth and must not be assumed to increase.
    static const std::vector<WakeMapSpec> rows = {
        mapSpec(u"Saltmeet Crossing"_s, u"f_wz_stage0"_s, road(0.15, 0.06, 0.3, 0.03),
             {0.1, 0.24}, {0.88, 0.55}, 0.8, {0.9, 0.45},
             {},
             {u"The realm begins where the land ends. Hold the line and cross."_s,
              u"Half the water is behind you. The lights ahead are real."_s,
              u"You crossed in the dark. Remember that, later, when things look wide."_s,
              u"Smoke on the far shore. It waits; it does not swim."_s}),
        mapSpec(u"The Fogwood"_s, u"f_wz_stage1"_s, road(0.42, 0.18, 0.22, 0.06),
             {0.12, 0.16}, {0.82, 0.6}, 0.75, {0.87, 0.52},
             {},
             {u"You cannot see the whole wood. You only need the next lantern."_s,
              u"The fog thins where you've walked."_s,
              u"Out of the wood. The trees keep what you left there."_s,
              u"Something paces between the trunks. Light the next lantern and it loses you."_s}),
        mapSpec(u"Granite Stair"_s, u"f_wz_stage2"_s, road(0.73, 0.52, 0.14, 0.05),
             {0.1, 0.1}, {0.85, 0.8}, 0.84, {0.88, 0.74},
             {},
             {u"The stair was cut by people no stronger than you."_s,
              u"You're above the mist now."_s,
              u"The pass is yours. The wind up here remembers names."_s,
              u"A shadow crossed the sun just now. Climb; shadows can't hold a stair."_s}),
        mapSpec(u"Longgrass Plains"_s, u"f_wz_stage3"_s, road(0.28, 0.08, 0.3, 0.07),
             {0.14, 0.24}, {0.84, 0.66}, 0.78, {0.86, 0.42},
             {},
             {u"Wide country. The standing stones mark the way when the grass lies about it."_s,
              u"The stones count you forward. Half of them stand behind you."_s,
              u"You crossed the widest part. The realm narrows toward the temple now."_s,
              u"The circling has begun. Wide sky cuts both ways — you can always see it, and it you."_s}),
        mapSpec(u"The Cinder Desert"_s, u"f_wz_stage4"_s, road(0.91, 0.08, 0.26, 0.04),
             {0.11, 0.2}, {0.8, 0.58}, 0.74, {0.88, 0.38},
             {},
             {u"Cross by the shade wells. Thirst is a schedule, out here."_s,
              u"The wells behind you hold your footprints in cool water."_s,
              u"Sand keeps nothing. You crossed anyway."_s,
              u"Heat bends the air and something big is using the shimmer. Reach the next well."_s}),
        mapSpec(u"Mesa Country"_s, u"f_wz_stage5"_s, road(0.55, 0.4, 0.18, 0.06),
             {0.12, 0.14}, {0.84, 0.72}, 0.82, {0.55, 0.78},
             {},
             {u"The canyon decides your route. Your pace is still yours."_s,
              u"The spine of the mesa now. The canyon is behind you."_s,
              u"Through the narrows. Few can say that."_s,
              u"It has taken the high rock over the path. Finish the task it's guarding and walk under empty sky."_s}),
        mapSpec(u"Terrace Fields"_s, u"f_wz_stage6"_s, road(0.33, 0.36, 0.2, 0.04),
             {0.13, 0.15}, {0.82, 0.68}, 0.76, {0.87, 0.64},
             {},
             {u"From here the realm gentles, if you let it. Flood one terrace at a time."_s,
              u"The water follows you uphill."_s,
              u"Every terrace holds sky now. Your doing."_s,
              u"The mirrors have gone grey ahead. One task turns them silver again."_s}),
        mapSpec(u"The Riverlands"_s, u"f_wz_stage7"_s, road(0.62, 0.16, 0.24, 0.08),
             {0.1, 0.18}, {0.86, 0.62}, 0.8, {-1, -1},
             {},
             {u"Braided water, braided days. Take the stones one at a time."_s,
              u"Mid-river. The far bank is closer than the near one now."_s,
              u"Dry boots, somehow. The rivers will tell it differently."_s,
              u"It circles but it cannot land here. The rivers are yours. Cross one more."_s}),
        mapSpec(u"The Hidden Valley"_s, u"f_wz_stage8"_s, road(0.48, 0.14, 0.24, 0.05),
             {0.12, 0.18}, {0.8, 0.56}, 0.72, {0.86, 0.5},
             {},
             {u"Woodsmoke and hedgerows. Easy country; take it at the pace it offers."_s,
              u"The valley keeps offering chairs. Half of it is behind you."_s,
              u"Through the sweetest country without losing the thread."_s,
              u"Even here, it found the valley mouth. One task shuts the gate on it."_s}),
        mapSpec(u"Foothill Shrines"_s, u"f_wz_stage9"_s, road(0.81, 0.44, 0.16, 0.04),
             {0.11, 0.12}, {0.84, 0.74}, 0.8, {0.88, 0.7},
             {},
             {u"Each shrine rings once for a thing finished. The hill wants to hear you coming."_s,
              u"The bells below are yours. The bells above are waiting."_s,
              u"The whole hillside rang you upward. The temple hears its bells."_s,
              u"The bells have gone quiet ahead. Ring the next one; quiet is its weather, not yours."_s}),
        mapSpec(u"Temple Approach"_s, u"f_wz_stage10"_s, road(0.05, 0.04, 0.3, 0.02),
             {0.1, 0.24}, {0.85, 0.6}, 0.78, {0.89, 0.44},
             {},
             {u"The causeway is straight and the braziers do not lie. Walk your number home."_s,
              u"Count the lit braziers. The number is real."_s,
              u"The last brazier is yours to light at the steps."_s,
              u"It perches past the last brazier, reading your ledger. Add to it."_s}),
        mapSpec(u"The Temple Steps"_s, u"f_wz_stage11"_s, templeSteps,
             {0.12, 0.12}, {0.82, 0.76}, 0.82, {0.565, 0.6},
             {},
             {u"The doors open for a number you already know. Finish the climb."_s,
              u"Halfway up the steps. The wish you named is listening."_s,
              u"At or above the line. Name granted, wish kept. You did this."_s,
              u"It sits on the threshold itself now. It cannot hold the door — only you can open it."_s}),
        mapSpec(u"The Stormcourt Castle"_s, u"f_wz_castle"_s, road(0.66, 0.3, 0.22, 0.05),
             {0.11, 0.16}, {0.84, 0.7}, 0.8, {0.84, 0.62},
             {},
             {u"The causeway floods on the storm's schedule, not yours. Time your crossings."_s,
              u"The gatehouse is closer than the thunder says."_s,
              u"The court is taken. Whatever waited here, you outwalked it."_s,
              u"It knows this castle better than you. It does not know your list."_s}),
        mapSpec(u"Tolliver's Mines"_s, u"f_wz_mines"_s, road(0.24, 0.28, 0.2, 0.05),
             {0.13, 0.14}, {0.8, 0.6}, 0.7, {0.78, 0.34},
             {},
             {u"Tolliver: “Mind the third rail, it sulks. Ore in, light out — that's the whole economy.”"_s,
              u"Tolliver: “Half the works humming! You're better company than the last hundred years.”"_s,
              u"Tolliver: “Toll's paid, gate's open, and I'm only a LITTLE sorry to see you go.”"_s,
              u"Tolliver: “No rush from me — the ore keeps. I'll be here, mislaying my own tools.”"_s}),
        mapSpec(u"Palisade Valley"_s, u"f_wz_valley"_s, road(0.37, 0.1, 0.24, 0.04),
             {0.14, 0.2}, {0.5, 0.8}, 0.78, {0.5, 0.74},
             {},
             {u"The valley keeps a table. Bring what you gathered."_s,
              u"The rows are half gathered. The wagon is filling."_s,
              u"Harvest home. What you named at planting is yours at the table."_s,
              u"The rain comes whether the row is picked or not. It waters; it doesn't judge."_s}),
    };
    return rows;
}

// The entries are scene numbers, not row indices. To get from an entry to its row in one of the
// tables, subtract the lower bound of the range that table is drawn from.
const std::vector<int>& WizardRealm::journeyRoute() {
    // The lambda is called on the spot, so the list can be filled by loops and still end up const.
    // It runs once, on the first call.
    static const std::vector<int> route = [] {
        std::vector<int> r;
        // The order of the two ranges in this list is the order of the journey: swapping them
        // would send a quest through the stages before the maps. The upper bound is exclusive, so
        // a range from 3 to 6 would add 3, 4 and 5, and a range whose bounds are equal adds
        // nothing.
        for (SceneRange part : {realmScenes::routeMaps, realmScenes::routeStages})
            for (int scene = part.lower; scene < part.upper; ++scene) r.push_back(scene);
        return r;
    }();
    return route;
}

// The array's fixed size of two matches characterIndex, which yields 0 or 1 for whatever number
// was stored, so an index that went through it is within bounds. A third character would need both
// the size and that function changed.
const std::array<RealmCharacter, 2>& WizardRealm::characters() {
    // Row order is part of the stored data's meaning: swapping the two rows would turn an already
    // saved choice into the other character.
    static const std::array<RealmCharacter, 2> table{{
        {QStringLiteral("The Traveler"), QStringLiteral("of the Long Road"),
         QStringLiteral("A hooded walker with a lantern and a satchel that fills as the road lights. The waystations "
                        "to the temple have gone dark; one is relit per stage, and each flame reveals an inscription "
                        "— one of your own goals.")},
        {QStringLiteral("The Young Wizard"), QStringLiteral("the Zizadoruv's apprentice"),
         QStringLiteral("A first-hat apprentice with an orb staff that grows brighter the more is finished. The "
                        "Zizadoruv's old spellbook is scattered — one page recovered per stage, and each page "
                        "names your goal for that leg.")},
    }};
    return table;
}

// Makes a single pass over the text, collecting characters in piece and handing it to finish at
// each separator. For " run, ;read" followed by a line feed, the comma yields "run", the semicolon
// finds only a space and yields nothing, and the line feed yields "read". Order and duplicates are
// kept, which matters to goalForStage because it counts the entries. A comma inside a goal splits
// it too: "Read 1,000 pages" becomes "Read 1" and "000 pages".
QStringList WizardRealm::goalList(const QString& text) {
    QStringList goals;
    QString piece;
    // Captures by reference because it both appends to goals and empties piece. The two loops in
    // it move begin and end toward each other and stop when they meet, so an empty or wholly blank
    // piece never reads outside the string.
    auto finish = [&] {
        // Only spaces and tabs are trimmed: a carriage return stays part of the line.
        qsizetype begin = 0, end = piece.size();
        auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
        while (begin < end && blank(piece[begin])) ++begin;
        while (end > begin && blank(piece[end - 1])) --end;
        // After trimming, begin equals end for an empty or blank piece, which is how doubled,
        // leading and trailing separators come to add no goal.
        if (end > begin) goals.append(piece.mid(begin, end - begin));
        // Runs whether or not the piece was kept; otherwise the blanks of a dropped piece would be
        // carried into the next goal.
        piece.clear();
    };
    for (QChar c : text) {
        if (c == u',' || c == u';' || c == u'\n') finish();
        else piece.append(c);
    }
    // The last piece has no separator after it, so without this call "run, read" would lose
    // "read". If the text does end in a separator, piece is empty here and the call adds nothing.
    finish();
    return goals;
}

// Splits the text afresh on each call, so the answer follows the goals text as passed in, and
// editing that text can change which goal a stage gets.
std::optional<QString> WizardRealm::goalForStage(long long stage, const QString& goals) {
    QStringList lines = goalList(goals);
    // Must come before the remainder below, which would otherwise divide by zero. A text of
    // nothing but blanks and separators ends here as well, so a returned goal is never an empty
    // string.
    if (lines.isEmpty()) return std::nullopt;
    long long n = lines.size();
    // In C++ the remainder takes the sign of the stage, so n is added and the remainder taken
    // again. With three goals, stage 7 gives 1, then 4, then 1; stage -1 gives -1, then 2, then 2.
    // The second remainder is what brings non-negative stages back below n.
    long long index = ((stage % n) + n) % n;  // a negative stage wraps too, never indexes outside
    // The cast loses nothing, since index is below the list's own size. The result holds its own
    // QString and does not depend on the local list, which is gone after the return.
    return lines[qsizetype(index)];
}

}  // namespace nb
