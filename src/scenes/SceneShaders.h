#pragma once
// The scene library compiled for the GPU: one fragment shader object without main (compiled once per
// process and macro setting), and one linked program per entry point (a stub with main that calls the
// entry, linked with the library and the vertex shader v_main).

#include "scenes/SceneUniforms.h"

#include <QString>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nb {

struct SceneLibraryOptions {
    std::optional<int> lpFbmOctaves;  // defines LP_FBM_OCT; nothing = the library's default (5)
    std::string extraSource;          // appended after the library (test-only entries)

    bool operator==(const SceneLibraryOptions&) const = default;
};

// The full GLSL text compiled as the library: version line, optional macro, every file in order, then
// the extra text.
std::string sceneLibraryText(const SceneLibraryOptions& options);
// Rewrites driver messages "0:LINE(COL)" into "file.glsl:LINE(COL)" so a failing pack is easy to find.
QString describeShaderLog(const QString& log, const SceneLibraryOptions& options = {});

// One linked entry point and the locations of what it reads.
struct EntryProgram {
    unsigned program = 0;
    int res = -1, time = -1, motion = -1, grain = -1, tod = -1, alpha = -1, transitionType = -1,
        transitionProg = -1, bright = -1, contrast = -1, sat = -1, hue = -1, aGlow = -1;
    int questBuf = -1, lnBuf = -1, portalBuf = -1;
};

class SceneShaderLibrary {
public:
    // Compiles the library text; null with "…: " + the driver's log on failure. Needs a current context
    // of the GPU share group.
    static std::unique_ptr<SceneShaderLibrary> compile(const SceneLibraryOptions& options, QString* error);
    // The process-wide library for these options, compiled on first use (main thread).
    static SceneShaderLibrary* shared(const SceneLibraryOptions& options, QString* error);
    ~SceneShaderLibrary();

    // Links the named entries (all or nothing): the programs in order, or an empty list with the first
    // failure's log in *error (a missing entry fails its link).
    std::vector<EntryProgram> link(std::span<const QString> entries, QString* error) const;
    const SceneLibraryOptions& options() const { return options_; }
    double compileSeconds() const { return compileSeconds_; }

private:
    SceneShaderLibrary() = default;
    SceneLibraryOptions options_;
    unsigned vertex_ = 0;
    unsigned library_ = 0;
    double compileSeconds_ = 0;
};

// Every pipeline of a scene renderer: the 125 scenes in catalogue order and the 8 overlays (light-network
// looks 1..6, portal blip, corner lightning). Built once per process and macro setting, shared by every
// renderer (all views draw in one GPU share group).
struct ScenePipelines {
    std::vector<EntryProgram> scenes;    // index = scene index
    std::vector<EntryProgram> overlays;  // SceneLibrary::overlayFragments() order
    const EntryProgram& lightNetworkLook(int design) const { return overlays[design - 1]; }
    const EntryProgram& portalBlip() const { return overlays[6]; }
    const EntryProgram& cornerLightning() const { return overlays[7]; }

    static const ScenePipelines* shared(const SceneLibraryOptions& options, QString* error);
};

}  // namespace nb
