/*
 * Renders one light-network picture offscreen and writes it as a PNG. lightNetworkPlan describes
 * the picture without touching the GPU: scene, then look, then optional portals, all placed on the
 * icons from syntheticIcons. renderLightNetwork checks the output path, makes a GL context
 * current, links the programs, draws that plan through a SceneExecutor and reads the pixels back.
 * The programs are linked before the plan is built, because the result decides whether the plan
 * has a portal pass.
 */
#include "scenes/LightNetworkStill.h"

#include "platform/GpuContext.h"
#include "platform/GpuProgram.h"
#include "platform/GpuTarget.h"
#include "platform/OutputFile.h"
#include "scenes/DesktopIconTracker.h"
#include "scenes/SceneExecutor.h"
#include "scenes/SceneShaders.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <cstdio>

namespace nb::Thumbnailer {
namespace {

// Slots 0 to 5 are the looks 1 to 6, read as overlays[look - 1].
constexpr int kPortalSlot = 6;  // in SceneLibrary::overlayFragments()

// The range is tested on the 64-bit value before the cast; cast first, 4294967298 (2^32 + 2) would
// pass as look 2.
int lookOf(std::int64_t design) { return design >= 2 && design <= 6 ? int(design) : 1; }

void say(const QString& line) {
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stderr);
    std::fflush(stderr);
}

// Draws of the published MMIX linear congruential generator, from 0 up to just below 0.5.
class SeededDraws {
public:
    explicit SeededDraws(std::uint64_t seed) : state_(seed) {}
    double next() {
        // The unsigned 64-bit product wraps, which gives the generator its modulus of 2^64.
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // The shift leaves 31 bits, at most 2147483647, and dividing by 4294967295 keeps the
        // result just under 0.5.
        return double(state_ >> 33) / 4294967295.0;
    }

private:
    std::uint64_t state_;
};

}  // namespace

std::vector<LightNetwork::Node> syntheticIcons() {
    SeededDraws draws(42);
    std::vector<LightNetwork::Node> icons;
    for (int c = 0; c < 5; ++c)
        for (double base : {0.18, 0.46, 0.74}) {
            // Two statements fix the order of the draws. As arguments of one call they could be
            // evaluated in either order, and the layout would depend on the compiler.
            const double u = draws.next();
            const double v = draws.next();
            // With u and v below 0.5 the nudge stays under 0.03 across and 0.04 up, so the last
            // column lies in 0.88 to 0.91 and the top row in 0.74 to 0.78.
            icons.emplace_back(0.12 + 0.19 * c + 0.06 * u, base + 0.08 * v);
        }
    return icons;
}

FramePlan lightNetworkPlan(std::int64_t design, float time, bool portals) {
    const std::vector<LightNetwork::Node> icons = syntheticIcons();
    std::vector<QPointF> pixels;
    // The web is measured in pixels because the still is not square; the order matches `icons`, so
    // the edge indices fit the nodes packed below.
    for (const auto& [x, y] : icons) pixels.emplace_back(x * stillWidth, y * stillHeight);

    Uniforms u;  // every control at its neutral value, no audio glow
    u.res[0] = stillWidth;
    u.res[1] = stillHeight;
    u.time = time;
    FramePlan plan;
    plan.passes.push_back({{PipelineRef::Kind::Scene, 0}, u, {}});

    LightNetwork::NetworkBuffer network = LightNetwork::packNetwork(icons, DesktopIconTracker::mstEdges(pixels));
    network[0] = stillWidth;
    network[1] = stillHeight;
    network[2] = time;
    plan.passes.push_back({{PipelineRef::Kind::LightNetworkLook, lookOf(design)}, std::nullopt,
                           std::vector<float>(network.begin(), network.end())});

    if (portals) {
        struct FixedPortal {
            int icon;
            float age;  // share of the portal life
        };
        constexpr FixedPortal fixed[] = {{1, 0.06f}, {5, 0.30f}, {8, 0.55f}, {12, 0.78f}};
        // Ages become start times counted back from `time`: at time 2, age 0.06 starts at 2 - 0.85
        // * 0.06 = 1.949 and age 0.78 at 1.337.
        std::vector<LightNetwork::PortalEvent> events;
        for (const FixedPortal& p : fixed)
            events.push_back({float(icons[p.icon].first), float(icons[p.icon].second),
                              time - float(LightNetwork::portalLife) * p.age});
        LightNetwork::PortalBuffer words{};
        LightNetwork::writePortals(words, stillWidth, stillHeight, time, events);
        plan.passes.push_back({{PipelineRef::Kind::PortalBlip, 0}, std::nullopt,
                               std::vector<float>(words.begin(), words.end())});
    }
    return plan;
}

int renderLightNetwork(std::int64_t design, float time, const QString& to, bool portals) {
    if (auto refused = OutputFile::refusal(to)) {  // before any GPU work
        say(QStringLiteral("PNG write failed: ") + *refused);
        return 1;
    }
    QString error;
    gpu::ShareGroup* group = gpu::ShareGroup::instance(&error);
    // The context made current here serves the linking, drawing, reading back and deleting below.
    if (!group || !group->makeCurrent()) {
        say(QStringLiteral("no GPU device"));
        return 1;
    }
    SceneShaderLibrary* library = SceneShaderLibrary::shared({}, &error);
    if (!library) {
        say(QStringLiteral("shader compile failed: ") + error);
        return 1;
    }
    const std::vector<QString>& overlays = SceneLibrary::overlayFragments();
    const int look = lookOf(design);
    // Scene first, look second: programFor picks them by these positions.
    const QString needed[] = {SceneLibrary::scenes().front().fragment, overlays[look - 1]};
    std::vector<EntryProgram> programs = library->link(needed, &error);
    if (programs.empty()) {
        say(QStringLiteral("pipeline failed"));
        return 1;
    }
    const QString portalEntry[] = {overlays[kPortalSlot]};
    std::vector<EntryProgram> portal = portals ? library->link(portalEntry, &error) : std::vector<EntryProgram>{};
    // Appended as copies, so `portal` can still be tested below and the one list is enough to
    // delete the programs.
    programs.insert(programs.end(), portal.begin(), portal.end());
    // The plan draws scene 0, the look, and the portals when they linked.
    const auto programFor = [&](const PipelineRef& ref) -> const EntryProgram& {
        if (ref.kind == PipelineRef::Kind::PortalBlip && programs.size() > 2) return programs[2];
        return ref.kind == PipelineRef::Kind::Scene ? programs[0] : programs[1];
    };

    // Asks for portals by what linked, not by the flag, so a portal pass in the plan has its
    // program at programs[2].
    FramePlan plan = lightNetworkPlan(design, time, !portal.empty());
    QImage image;
    // A failed create leaves the image null and falls through, so the programs are still deleted
    // before the return.
    if (auto target = gpu::RenderTarget::create(stillWidth, stillHeight, gpu::RenderTarget::Format::RGBA8, &error)) {
        SceneExecutor(programFor).draw(plan, target->ref());
        image = target->readImage();
    }
    for (const EntryProgram& p : programs) gpu::deleteProgram(p.program);
    if (image.isNull()) return 1;
    // Drawn over opaque black: the fourth byte of each pixel is ignored.
    if (!gpu::writePng(image.convertToFormat(QImage::Format_RGBX8888), to, &error)) {
        say(QStringLiteral("PNG write failed: ") + error);
        return 1;
    }
    say(QStringLiteral("ln-preview design %1 → %2").arg(design).arg(to));
    return 0;
}

}  // namespace nb::Thumbnailer
