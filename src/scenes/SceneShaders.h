#pragma once
// The scene library compiled for the GPU: one fragment shader object without main (compiled once per
// process and macro setting), and one linked program per entry point (a stub with main that calls the
// entry, linked with the library and with the library's vertex stage and a vertex stub that calls v_main and
// the entry's frame stage, if it has one).

#include "scenes/SceneUniforms.h"

#include <QString>

#include <map>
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

// The two forms of an entry's program. A quest scene's poster form is linked with its poster view fixed, so
// the compiler drops the quest layer (a software rasteriser would otherwise run it on every pixel of a view
// that never shows it); for the poster view it draws what the full form draws.
enum class EntryForm { Full, Poster };

class SceneShaderLibrary {
public:
    // Compiles the library text; null with "…: " + the driver's log on failure. Needs a current context
    // of the GPU share group.
    static std::unique_ptr<SceneShaderLibrary> compile(const SceneLibraryOptions& options, QString* error);
    // The process-wide library for these options, compiled on first use (main thread).
    static SceneShaderLibrary* shared(const SceneLibraryOptions& options, QString* error);
    ~SceneShaderLibrary();

    // Links the named entries in one form (all or nothing): the programs in order, or an empty list with the
    // first failure's log in *error (a missing entry fails its link).
    std::vector<EntryProgram> link(std::span<const QString> entries, QString* error,
                                   EntryForm form = EntryForm::Full) const;
    const SceneLibraryOptions& options() const { return options_; }
    double compileSeconds() const { return compileSeconds_; }

private:
    SceneShaderLibrary() = default;
    SceneLibraryOptions options_;
    unsigned vertex_ = 0;      // the library as the vertex stage, without main
    unsigned vertexMain_ = 0;  // the vertex stub of an entry without a frame stage
    std::map<std::string, unsigned> frameStages_;  // entry name -> its vertex stub calling its frame stage
    unsigned library_ = 0;
    double compileSeconds_ = 0;
};

// Every pipeline of a scene renderer: the 125 scenes in catalogue order, the 8 overlays (light-network looks
// 1..6, portal blip, corner lightning) and the poster forms of the quest scenes. Built once per process and
// macro setting, shared by every renderer (all views draw in one GPU share group, on the main thread).
struct ScenePipelines {
    std::vector<EntryProgram> scenes;    // index = scene index
    std::vector<EntryProgram> overlays;  // SceneLibrary::overlayFragments() order
    const SceneShaderLibrary* library = nullptr;  // links the poster forms

    // The poster form of a quest scene, linked the first time it is asked for (a program holds about 2 MiB,
    // and a quest scene that is never shown as a poster needs none); its full program when there is no
    // library or the link fails (logged once), which draws the same poster view at the full cost.
    const EntryProgram& poster(int scene) const;
    const EntryProgram& lightNetworkLook(int design) const { return overlays[design - 1]; }
    const EntryProgram& portalBlip() const { return overlays[6]; }
    const EntryProgram& cornerLightning() const { return overlays[7]; }

    static const ScenePipelines* shared(const SceneLibraryOptions& options, QString* error);

private:
    mutable std::map<int, EntryProgram> posters_;  // by scene index
};

}  // namespace nb
