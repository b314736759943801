#pragma once
// The scene library compiled for the GPU: one fragment shader object without main (one library per
// process, macro setting and set of files), and one linked program per entry point (a stub with main that
// calls the entry, linked with the library and with the library's vertex stage and a vertex stub that calls
// v_main and the entry's frame stage, if it has one).

#include "scenes/FramePlan.h"
#include "scenes/SceneUniforms.h"

#include <QString>

#include <condition_variable>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

namespace nb {

struct SceneLibraryOptions {
    std::optional<int> lpFbmOctaves;  // defines LP_FBM_OCT; nothing = the library's default (5)
    std::string extraSource;          // appended after the library (test-only entries)
    std::vector<std::string> files;   // the library files compiled, by name; empty = every file

    bool operator==(const SceneLibraryOptions&) const = default;
};

// The full GLSL text compiled as the library: version line, optional macro, every file in order (or those
// the options name), then the extra text.
std::string sceneLibraryText(const SceneLibraryOptions& options);
// The library files an entry point needs, in library order: the header, the file that defines the entry and
// every file whose functions, constants or macros those use. Empty when no file defines it (an entry of
// the extra text): then the whole library is compiled for it.
std::vector<std::string> sceneLibraryFilesFor(const QString& entry);
// Rewrites driver messages "0:LINE(COL)" into "file.glsl:LINE(COL)" so a failing pack is easy to find.
QString describeShaderLog(const QString& log, const SceneLibraryOptions& options = {});

// One linked entry point and the locations of what it reads.
struct EntryProgram {
    unsigned program = 0;
    int res = -1, time = -1, motion = -1, grain = -1, tod = -1, alpha = -1, transitionType = -1,
        transitionProg = -1, bright = -1, contrast = -1, sat = -1, hue = -1, aGlow = -1;
    int questBuf = -1, lnBuf = -1, portalBuf = -1;
    int layerFrame = -1;  // the slow layer's clock and margin (its texture is read from unit 0)
};

// The forms of an entry's program. A quest scene's poster form is linked with its poster view fixed, so
// the compiler drops the quest layer (a software rasteriser would otherwise run it on every pixel of a view
// that never shows it); for the poster view it draws what the full form draws. The dry forms (full and poster)
// fix Palisade Valley's dry view (SceneLibrary::isDryView) the same way, dropping its rain cloud.
enum class EntryForm { Full, Poster, Dry, PosterDry };

class SceneShaderLibrary {
public:
    // Compiles the library text; null with "…: " + the driver's log on failure. Needs a current context
    // of the GPU share group.
    static std::unique_ptr<SceneShaderLibrary> compile(const SceneLibraryOptions& options, QString* error);
    // The process-wide library for these options, compiled on first use (main thread).
    static SceneShaderLibrary* shared(const SceneLibraryOptions& options, QString* error);
    ~SceneShaderLibrary();

    // Links the named entries in one form (all or nothing): the programs in order, or an empty list with the
    // first failure's log in *error (a missing entry fails its link). Any thread with a context of the group
    // current; one call links at a time, since the links share the library's objects.
    std::vector<EntryProgram> link(std::span<const QString> entries, QString* error,
                                   EntryForm form = EntryForm::Full) const;
    // Links the (distinct) entries in one form (all or nothing, in order, as link), each with a library of only the files
    // it needs (sceneLibraryFilesFor; entries that need the same files share one), and an entry whose library
    // fails with the whole library of `options`: each library shared, compiled on first use and released after
    // its links. On failure *compiled says whether the libraries compiled. Same threads as link.
    static std::vector<EntryProgram> linkFocused(const SceneLibraryOptions& options, std::span<const QString> entries,
                                                 EntryForm form, QString* error, bool* compiled);
    // Deletes the compiled shader objects. Once a link has compiled the library (the driver's shader cache
    // defers that until a link misses it), the driver holds its whole intermediate form, about 50 MiB; the
    // next link compiles it again, or finds its program in the cache. Same threads as link.
    void release() const;
    const SceneLibraryOptions& options() const { return options_; }
    double compileSeconds() const { return compileSeconds_; }

private:
    // The shader objects every link attaches.
    struct Objects {
        unsigned vertex = 0;      // the library as the vertex stage, without main
        unsigned vertexMain = 0;  // the vertex stub of an entry without a frame stage
        std::map<std::string, unsigned> frameStages;  // entry name -> its vertex stub calling its frame stage
        unsigned library = 0;
    };

    SceneShaderLibrary() = default;
    // Compiles the objects into objects_; false with the log in *error. With linkMutex_ held.
    bool compileObjects(QString* error) const;
    void deleteObjects() const;

    SceneLibraryOptions options_;
    double compileSeconds_ = 0;
    mutable std::mutex linkMutex_;  // guards objects_
    mutable std::optional<Objects> objects_;  // nothing once released
};

// The pipelines of the scene renderers: the 125 scenes in catalogue order, the 8 overlays (light-network looks
// 1..6, portal blip, corner lightning) and the poster forms of the quest scenes. Each program is linked the
// first time it is drawn (a linked program holds about 3 MiB, and a view shows one scene at a time), or ahead
// of time on a worker context of the share group when the renderer knows what it shows next. A program is
// linked with a library of only the files its entry needs (sceneLibraryFilesFor), compiled on its first link,
// so a cold start compiles the pack of the scene on screen, not the whole library, which takes several times
// as long; should that fail, the whole library. A compiled library is released after each link, since a
// link from the driver's shader cache does without it. One set per process and macro setting, shared by every
// renderer (all views draw in one GPU share group, on the main thread); it is never destroyed.
class ScenePipelines {
public:
    // Compiles nothing: each library is compiled on its first link, and a failure is logged there.
    static const ScenePipelines* shared(const SceneLibraryOptions& options);

    // The program of a pass, linked now when it is not yet (waiting for a link ahead of time that is under
    // way). A program that fails to link is logged once; it is then a poster form's full program, or no
    // program (0) for any other entry, which draws nothing.
    const EntryProgram& program(const PipelineRef& ref) const;
    // Links the program of a pass ahead of time, off the calling thread, when the platform gives the share
    // group a worker context; nothing otherwise (it is then linked when first drawn). A prepared program
    // counts as used, so it is kept until it shows. Main thread.
    void prepare(const PipelineRef& ref) const;
    // Deletes the programs no pass has drawn with (or prepared) for 10 s, such as a scene the auto-cycle
    // moved on from, and hands the memory back to the system; looks at most every 5 s. Relinking a program
    // the driver's shader cache holds is quick. Current context of the group.
    void dropUnused() const;

    ~ScenePipelines();

private:
    struct Entry {
        QString name;
        EntryForm form;
        bool operator<(const Entry& other) const { return std::tie(name, form) < std::tie(other.name, other.form); }
    };
    struct Linked {
        EntryProgram program;
        std::chrono::steady_clock::time_point lastUse;
    };
    class AheadLinker;
    struct SharedSets;

    static SharedSets& sharedSets();
    // Ends every shared set's linking ahead of time; what was queued is linked when first drawn.
    static void stopLinkingAhead();

    static Entry entryOf(const PipelineRef& ref);
    // Links one entry: its program, or one with program 0 after logging the failure.
    EntryProgram linkNow(const Entry& entry) const;
    // The entry's program (linked now unless it is); called with mutex_ held in `lock`.
    const EntryProgram& linked(const Entry& entry, std::unique_lock<std::mutex>& lock) const;
    // From the worker: the entry's program, or nothing when it was left to be linked on first use.
    void finishAhead(const Entry& entry, const std::optional<EntryProgram>& program) const;

    explicit ScenePipelines(const SceneLibraryOptions& options);

    const SceneLibraryOptions options_;
    mutable std::mutex mutex_;  // guards programs_ and pending_
    mutable std::condition_variable done_;
    mutable std::map<Entry, Linked> programs_;
    mutable std::set<Entry> pending_;  // being linked ahead of time
    mutable std::unique_ptr<AheadLinker> ahead_;
    mutable bool aheadTried_ = false;
    mutable std::chrono::steady_clock::time_point lastSweep_ = std::chrono::steady_clock::now();
};

}  // namespace nb
