/*
 * Builds GLSL programs from the embedded library text on demand and keeps them while they are in
 * use. A PipelineRef becomes an entry name and form; ScenePipelines looks that up and, if it is
 * absent, links it against a library cut down to the files the entry needs, or the whole library
 * if that fails. Compiled shader objects are released after each link and compiled again for the
 * next, while linked programs stay cached until unused for a while. A worker thread may link
 * entries early; mutex_, pending_ and done_ keep it and the drawing thread from linking the same
 * entry twice.
 */
#include "scenes/SceneShaders.h"

#include "platform/GpuContext.h"
#include "platform/GpuProgram.h"
#include "platform/GpuTarget.h"
#include "platform/Log.h"
#include "scenes/SceneShaderText.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace nb {
namespace {

constexpr const char* kVersion = "#version 330 core\n";

// Writes the small fragment shader that holds main for one entry. The form is expressed as two
// functions returning constants, so the same compiled library object can be linked for any form;
// for PosterDry both return true.
std::string stubSource(const QString& entry, EntryForm form) {
    const std::string name = entry.toStdString();
    const bool poster = form == EntryForm::Poster || form == EntryForm::PosterDry;
    const bool dry = form == EntryForm::Dry || form == EntryForm::PosterDry;
    auto constant = [](const char* function, bool value) {
        return std::string("bool ") + function + "() { return " + (value ? "true" : "false") + "; }\n";
    };
    return std::string(kVersion) + "vec2 nbPixelPos();\nvec4 " + name + "(vec2 pos);\nout vec4 nbFragColor;\n" +
           constant("nbPosterForm", poster) + constant("nbDryForm", dry) + "void main() { nbFragColor = " + name +
           "(nbPixelPos()); }\n";
}

// Locations are looked up for each program, because they can differ between programs and a linker
// may remove uniforms an entry does not use.
EntryProgram locate(unsigned program) {
    EntryProgram e;
    e.program = program;
    auto at = [&](const char* name) { return gpu::uniformLocation(program, name); };
    e.res = at("u.res");
    e.time = at("u.time");
    e.motion = at("u.motion");
    e.grain = at("u.grain");
    e.tod = at("u.tod");
    e.alpha = at("u.alpha");
    e.transitionType = at("u.transitionType");
    e.transitionProg = at("u.transitionProg");
    e.bright = at("u.bright");
    e.contrast = at("u.contrast");
    e.sat = at("u.sat");
    e.hue = at("u.hue");
    e.aGlow = at("u.aGlow");
    e.questBuf = at("questBuf");
    e.lnBuf = at("lnBuf");
    e.portalBuf = at("portalBuf");
    e.layerFrame = at("nbLayerFrame");
    return e;
}

}  // namespace

namespace {

// Where each file starts in the compiled text (1-based line numbers), for the driver's messages.
struct FileSpan {
    QString name;
    int firstLine;
};

enum class Stage { Fragment, Vertex };

// An empty file list means the whole library, which is also what an entry unknown to the scan ends
// up with.
bool takes(const SceneLibraryOptions& options, const scene_text::ShaderFile& file) {
    return options.files.empty() || std::ranges::find(options.files, file.name) != options.files.end();
}

// The library text for one stage; the vertex stage defines NB_VERTEX_STAGE and ends with v_main.vert.
std::string assemble(const SceneLibraryOptions& options, Stage stage, std::vector<FileSpan>* spans) {
    // GLSL wants #version before anything else, so the defines come after it and the library files
    // after those.
    std::string text = kVersion;
    if (stage == Stage::Vertex) text += "#define NB_VERTEX_STAGE\n";
    if (options.lpFbmOctaves) text += "#define LP_FBM_OCT " + std::to_string(*options.lpFbmOctaves) + "\n";
    // Number of the first line after the preamble: 2 with just the version line, 4 with both
    // defines.
    int line = 1 + int(std::count(text.begin(), text.end(), '\n'));
    auto add = [&](const QString& name, std::string_view body) {
        if (spans) spans->push_back({name, line});
        text += body;
        if (body.empty() || body.back() != '\n') text += '\n';
        // Counts the newline added above too. A body of ten lines advances line by 10 whether or
        // not its last line ends in a newline; a wrong count would shift the file positions in all
        // later messages.
        line += int(std::count(body.begin(), body.end(), '\n')) + (body.empty() || body.back() != '\n' ? 1 : 0);
    };
    for (const auto& file : scene_text::libraryFiles())
        if (takes(options, file)) add(QString::fromLatin1(file.name), file.text);
    if (!options.extraSource.empty()) add(QStringLiteral("(extra)"), options.extraSource);
    if (stage == Stage::Vertex) add(QStringLiteral("v_main.vert"), scene_text::vertexSource());
    return text;
}

// The entries with a frame stage: each line that starts "void f_name_frame()" defines one, for f_name.
std::vector<std::string> frameStageEntries(const SceneLibraryOptions& options) {
    // For "void f_rain_frame()" the suffix is found at 11, so substr(5, 6) gives "f_rain". The
    // search for a space rejects lines where the suffix is not part of the first word after
    // "void".
    constexpr std::string_view prefix = "void f_", suffix = "_frame()";
    std::vector<std::string> entries;
    auto scan = [&](std::string_view text) {
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view line = text.substr(start, end - start);
            const size_t name = line.find(suffix);
            if (line.starts_with(prefix) && name != std::string_view::npos && line.find(' ', 5) > name)
                entries.emplace_back(line.substr(5, name - 5));
            start = end + 1;
        }
    };
    for (const auto& file : scene_text::libraryFiles())
        if (takes(options, file)) scan(file.text);
    scan(options.extraSource);
    return entries;
}

// The vertex stub with main: the triangle, then the entry's frame stage when it has one.
std::string vertexStubSource(const std::string& frameEntry) {
    std::string text = std::string(kVersion) + "void nbVertex();\n";
    if (frameEntry.empty()) return text + "void main() { nbVertex(); }\n";
    const std::string stage = frameEntry + "_frame";
    return text + "void " + stage + "();\nvoid main() { nbVertex(); " + stage + "(); }\n";
}

QString describeLog(const QString& log, const SceneLibraryOptions& options, Stage stage) {
    std::vector<FileSpan> spans;
    assemble(options, stage, &spans);
    QStringList lines = log.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // Mesa writes "0:LINE(COL): error: ...".
        const int colon = line.indexOf(QLatin1Char(':'));
        const int paren = line.indexOf(QLatin1Char('('), colon + 1);
        if (colon <= 0 || paren <= colon + 1) continue;
        bool ok = false;
        const int absolute = line.mid(colon + 1, paren - colon - 1).toInt(&ok);
        if (!ok) continue;
        // Spans are in ascending order, so going backwards the first one that starts at or before
        // the line is the file that holds it. A line in the preamble matches none and stays
        // unchanged.
        for (auto it = spans.rbegin(); it != spans.rend(); ++it)
            if (absolute >= it->firstLine) {
                line = it->name + QLatin1Char(':') + QString::number(absolute - it->firstLine + 1) + line.mid(paren);
                break;
            }
    }
    return lines.join(QLatin1Char('\n'));
}

// What one library file defines at its top level and which identifiers it uses.
struct FileNames {
    // The used set holds every identifier in the text, words in comments included, so it can name
    // too many dependencies; that costs compile time, not correctness. The transparent comparator
    // allows string_view keys.
    std::set<std::string, std::less<>> defined, used;
};

// The cast matters because the character functions are undefined for negative values, which a
// plain char can have for non-ASCII bytes.
bool identifierStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Calls f with each identifier of a text in order, while it returns true.
template <class F>
void forEachIdentifier(std::string_view text, F&& f) {
    for (size_t i = 0; i < text.size();) {
        // The check of the previous character skips letters that continue a number, such as the e
        // in 1e5.
        if (!identifierStart(text[i]) || (i > 0 && identifierChar(text[i - 1]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < text.size() && identifierChar(text[end])) ++end;
        if (!f(text.substr(i, end - i))) return;
        i = end;
    }
}

// A definition starts a line: "#define NAME", "struct NAME", or a declaration such as "vec4 f_name(vec2 pos)",
// "const vec3 PALETTE[4] = …" or "float level = …", whose name is the last word before "(", "[", "=" or ";".
FileNames namesOf(std::string_view text) {
    FileNames names;
    forEachIdentifier(text, [&](std::string_view word) {
        names.used.emplace(word);
        return true;
    });
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const bool macro = line.starts_with("#define ");
        if (macro) line.remove_prefix(8);
        else if (line.empty() || !identifierStart(line[0])) continue;
        // Cutting at the first of these characters leaves the name as the last word: "const vec3
        // PALETTE[4] = …" becomes "const vec3 PALETTE". Indented lines were skipped above, so
        // local variables do not count as definitions.
        line = line.substr(0, std::min(line.find_first_of("([=;"), line.size()));
        std::vector<std::string_view> words;
        forEachIdentifier(line, [&](std::string_view word) {
            words.push_back(word);
            return !macro;  // a macro's name is its first word
        });
        // A declaration needs a type and a name, so a line with a single word defines nothing; a
        // macro needs just its name.
        if (!words.empty() && (macro || words.size() >= 2)) names.defined.emplace(words.back());
    }
    return names;
}

// For each library file (in order), the earlier files it draws on directly.
std::vector<std::vector<size_t>> fileDependencies(const std::vector<FileNames>& names) {
    // Both loops start at 1 because file 0, the header, is taken in any case. Only earlier files
    // are searched, since GLSL wants a name declared before its use.
    std::vector<std::vector<size_t>> needs(names.size());
    for (size_t file = 1; file < names.size(); ++file)
        for (size_t earlier = 1; earlier < file; ++earlier)
            if (std::ranges::any_of(names[earlier].defined,
                                    [&](const std::string& name) { return names[file].used.contains(name); }))
                needs[file].push_back(earlier);
    return needs;
}

}  // namespace

std::string sceneLibraryText(const SceneLibraryOptions& options) {
    return assemble(options, Stage::Fragment, nullptr);
}

std::vector<std::string> sceneLibraryFilesFor(const QString& entry) {
    struct Table {
        std::vector<FileNames> names;
        std::vector<std::vector<size_t>> needs;
    };
    // Built on the first call and then only read, so the drawing thread and the worker can share
    // it; C++ makes the initialisation of a local static thread-safe.
    static const Table table = [] {
        Table t;
        for (const auto& file : scene_text::libraryFiles()) t.names.push_back(namesOf(file.text));
        t.needs = fileDependencies(t.names);
        return t;
    }();
    const std::string name = entry.toStdString();
    // The first file is the header, which every library takes.
    size_t defining = 1;
    while (defining < table.names.size() && !table.names[defining].defined.contains(name)) ++defining;
    // No file defines the entry. The empty result, used as a file list, selects the whole library.
    if (defining >= table.names.size()) return {};
    std::vector<bool> taken(table.names.size(), false);
    taken[0] = true;
    // Follows the dependencies transitively, and taken stops repeats. If file 7 needs 3 and 5, and
    // 5 needs 3, the walk takes 7, 5 and 3 and skips the second 3; the result is files 0, 3, 5 and
    // 7.
    std::vector<size_t> open{defining};
    while (!open.empty()) {
        const size_t file = open.back();
        open.pop_back();
        if (taken[file]) continue;
        taken[file] = true;
        open.insert(open.end(), table.needs[file].begin(), table.needs[file].end());
    }
    std::vector<std::string> files;
    const auto library = scene_text::libraryFiles();
    // Collected in library order, not in the order of the walk, so definitions still precede their
    // uses.
    for (size_t i = 0; i < library.size(); ++i)
        if (taken[i]) files.emplace_back(library[i].name);
    return files;
}

QString describeShaderLog(const QString& log, const SceneLibraryOptions& options) {
    return describeLog(log, options, Stage::Fragment);
}

std::unique_ptr<SceneShaderLibrary> SceneShaderLibrary::compile(const SceneLibraryOptions& options, QString* error) {
    QElapsedTimer timer;
    timer.start();
    auto lib = std::unique_ptr<SceneShaderLibrary>(new SceneShaderLibrary);
    lib->options_ = options;
    // compileObjects expects linkMutex_ to be held. The lock is declared after lib, so on failure
    // it is released before lib and its mutex are destroyed.
    std::lock_guard lock(lib->linkMutex_);
    if (!lib->compileObjects(error)) return nullptr;
    lib->compileSeconds_ = timer.nsecsElapsed() / 1e9;
    return lib;
}

// Leaves objects_ either complete or empty, as any failure deletes what was compiled so far. Call
// it with linkMutex_ held and objects_ empty, since emplace would forget the old shader names
// without deleting them.
bool SceneShaderLibrary::compileObjects(QString* error) const {
    Objects& objects = objects_.emplace();
    QString log;
    auto compileVertex = [&](const std::string& source) {
        const unsigned shader = gpu::compileShader(gpu::ShaderStage::Vertex, source, &log);
        if (!shader && error) *error = QStringLiteral("vertex stage: ") + describeLog(log, options_, Stage::Vertex);
        return shader;
    };
    auto failed = [&] {
        deleteObjects();
        return false;
    };
    objects.vertex = compileVertex(assemble(options_, Stage::Vertex, nullptr));
    objects.vertexMain = objects.vertex ? compileVertex(vertexStubSource({})) : 0;
    if (!objects.vertexMain) return failed();
    // Entries with a frame stage get a vertex main of their own; the others share vertexMain.
    for (const std::string& entry : frameStageEntries(options_)) {
        const unsigned stub = compileVertex(vertexStubSource(entry));
        if (!stub) return failed();
        objects.frameStages[entry] = stub;
    }
    objects.library = gpu::compileShader(gpu::ShaderStage::Fragment, sceneLibraryText(options_), &log);
    if (!objects.library) {
        if (error) *error = describeShaderLog(log, options_);
        return failed();
    }
    return true;
}

// The caller holds linkMutex_, except in the destructor. Programs already linked do not depend on
// these objects and go on working.
void SceneShaderLibrary::deleteObjects() const {
    if (!objects_) return;
    gpu::deleteShader(objects_->vertex);
    gpu::deleteShader(objects_->vertexMain);
    for (const auto& [entry, stub] : objects_->frameStages) gpu::deleteShader(stub);
    gpu::deleteShader(objects_->library);
    objects_.reset();
}

// The library itself stays usable: the next link finds objects_ empty and compiles again from
// options_.
void SceneShaderLibrary::release() const {
    std::lock_guard lock(linkMutex_);
    if (!objects_) return;
    deleteObjects();
    // The allocator keeps what the driver freed unless asked to return it.
    malloc_trim(0);
}

SceneShaderLibrary* SceneShaderLibrary::shared(const SceneLibraryOptions& options, QString* error) {
    // Process-wide and never destroyed (GL objects are not deleted after the contexts may be gone).
    static std::mutex mutex;
    // Holding the libraries by unique_ptr keeps the returned pointers valid when the vector grows.
    // Failures are remembered with their message, so a library that does not compile is tried once
    // per set of options.
    static auto& cache = *new std::vector<std::pair<SceneLibraryOptions, std::unique_ptr<SceneShaderLibrary>>>;
    static auto& failures = *new std::vector<std::pair<SceneLibraryOptions, QString>>;
    std::lock_guard lock(mutex);
    for (auto& [key, lib] : cache)
        if (key == options) return lib.get();
    for (auto& [key, why] : failures)
        if (key == options) {
            if (error) *error = why;
            return nullptr;
        }
    QString why;
    auto lib = compile(options, &why);
    if (!lib) {
        failures.emplace_back(options, why);
        if (error) *error = why;
        return nullptr;
    }
    cache.emplace_back(options, std::move(lib));
    return cache.back().second.get();
}

SceneShaderLibrary::~SceneShaderLibrary() { deleteObjects(); }

std::vector<EntryProgram> SceneShaderLibrary::link(std::span<const QString> entries, QString* error,
                                                    EntryForm form) const {
    // The lock is held until linkBatch returns, so that a release on another thread cannot delete
    // the shader objects during the link.
    std::unique_lock lock(linkMutex_);
    if (!objects_ && !compileObjects(error)) return {};
    std::vector<gpu::LinkJob> jobs;
    jobs.reserve(entries.size());
    for (const QString& entry : entries) {
        const auto stage = objects_->frameStages.find(entry.toStdString());
        const unsigned vertexMain = stage == objects_->frameStages.end() ? objects_->vertexMain : stage->second;
        jobs.push_back({{objects_->vertex, vertexMain, objects_->library}, stubSource(entry, form)});
    }
    std::vector<gpu::LinkResult> results = gpu::linkBatch(jobs);
    lock.unlock();
    std::vector<EntryProgram> programs;
    QString firstFailure;
    for (size_t i = 0; i < results.size(); ++i) {
        if (results[i].program) programs.push_back(locate(results[i].program));
        else if (firstFailure.isEmpty())
            firstFailure = entries[i] + QStringLiteral(": ") + describeShaderLog(results[i].log, options_);
    }
    // All or nothing: one failed entry deletes the programs that did link. A non-empty result
    // therefore matches entries one to one and in order, which linkFocused relies on.
    if (!firstFailure.isEmpty()) {
        for (auto& p : programs) gpu::deleteProgram(p.program);
        if (error) *error = firstFailure;
        return {};
    }
    return programs;
}

namespace {

// The entries linked with the library of these options (compiled now unless it is), which is released after.
std::vector<EntryProgram> linkWith(const SceneLibraryOptions& options, std::span<const QString> entries,
                                   EntryForm form, QString* error, bool* compiled) {
    // compiled tells a library that could not be had from a link that failed; linkNow needs the
    // difference for its message.
    const SceneShaderLibrary* library = SceneShaderLibrary::shared(options, error);
    *compiled = library != nullptr;
    if (!library) return {};
    std::vector<EntryProgram> linked = library->link(entries, error, form);
    library->release();
    return linked;
}

void deletePrograms(const std::map<QString, EntryProgram>& programs) {
    for (const auto& [entry, program] : programs) gpu::deleteProgram(program.program);
}

}  // namespace

std::vector<EntryProgram> SceneShaderLibrary::linkFocused(const SceneLibraryOptions& options,
                                                          std::span<const QString> entries, EntryForm form,
                                                          QString* error, bool* compiled) {
    // Entries that need the same files share one group, and so one compile.
    std::map<std::vector<std::string>, std::vector<QString>> byFiles;
    for (const QString& entry : entries) byFiles[sceneLibraryFilesFor(entry)].push_back(entry);
    std::map<QString, EntryProgram> programs;
    for (const auto& [files, group] : byFiles) {
        SceneLibraryOptions focused = options;
        focused.files = files;
        std::vector<EntryProgram> linked = linkWith(focused, group, form, error, compiled);
        // A file the scan did not see they need: the whole library has everything.
        if (linked.empty() && !files.empty()) linked = linkWith(options, group, form, error, compiled);
        if (linked.empty()) {
            // Programs of groups linked earlier would have no owner once the call fails.
            deletePrograms(programs);
            return {};
        }
        for (std::size_t i = 0; i < group.size(); ++i) programs[group[i]] = linked[i];
    }
    // The map is sorted by name, so the caller's order is restored here. Read error only when the
    // result is empty: it may still hold the message of a first try that the whole library made
    // good.
    std::vector<EntryProgram> ordered;
    for (const QString& entry : entries) ordered.push_back(programs.at(entry));
    return ordered;
}

// Links programs ahead of time on a worker context of the share group, one at a time, in the order asked.
class ScenePipelines::AheadLinker {
public:
    // Null when the platform gives no worker context.
    static std::unique_ptr<AheadLinker> start(const ScenePipelines& owner) {
        gpu::ShareGroup* group = gpu::ShareGroup::instance();
        std::unique_ptr<gpu::Context> context = group ? group->createWorkerContext(nullptr) : nullptr;
        if (!context) return nullptr;
        return std::unique_ptr<AheadLinker>(new AheadLinker(owner, std::move(context)));
    }
    // Waits for a link under way but gives up what is still queued. The caller must not hold the
    // owner's mutex_, because the worker takes it in finishAhead and the join would never end.
    ~AheadLinker() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    // False once the worker found it cannot use its context.
    bool usable() const { return usable_; }
    // prepare calls this with the owner's mutex_ held. That order is free of deadlock because next
    // gives up this mutex before the worker calls finishAhead, so the worker does not hold both.
    void queue(const Entry& entry) {
        std::lock_guard lock(mutex_);
        queue_.push_back(entry);
        wake_.notify_one();
    }

private:
    AheadLinker(const ScenePipelines& owner, std::unique_ptr<gpu::Context> context)
        : owner_(owner), context_(std::move(context)), thread_([this] { run(); }) {}

    void run() {
        const bool current = context_->makeCurrent();
        usable_ = current;
        // The loop also runs without a current context: each entry is then handed back without a
        // program, which takes it out of pending_ and wakes a draw that waits for it.
        for (std::optional<Entry> entry; (entry = next());) {
            // Without a current context the entry is left to be linked when it is first drawn.
            std::optional<EntryProgram> program;
            if (current) {
                program = owner_.linkNow(*entry);
                gpu::finish();  // complete before another context of the group uses it
            }
            owner_.finishAhead(*entry, program);
        }
        if (current) context_->doneCurrent();
    }
    std::optional<Entry> next() {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stopped_ || !queue_.empty(); });
        // Stopping comes before queued work, so shutdown waits for one link at most.
        if (stopped_) return std::nullopt;
        Entry entry = queue_.front();
        queue_.pop_front();
        return entry;
    }

    const ScenePipelines& owner_;
    std::unique_ptr<gpu::Context> context_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Entry> queue_;
    bool stopped_ = false;
    std::atomic<bool> usable_{true};
    std::thread thread_;  // last: starts once the rest is set up
};

struct ScenePipelines::SharedSets {
    std::mutex mutex;
    std::vector<std::pair<SceneLibraryOptions, std::unique_ptr<ScenePipelines>>> sets;
};

ScenePipelines::SharedSets& ScenePipelines::sharedSets() {
    static auto& sets = *new SharedSets;
    return sets;
}

const ScenePipelines* ScenePipelines::shared(const SceneLibraryOptions& options) {
    SharedSets& cache = sharedSets();
    std::lock_guard lock(cache.mutex);
    for (auto& [key, set] : cache.sets)
        if (key == options) return set.get();
    cache.sets.emplace_back(options, std::unique_ptr<ScenePipelines>(new ScenePipelines(options)));
    return cache.sets.back().second.get();
}

// Moving the linker out leaves ahead_ null while aheadTried_ stays true, so prepare does not start
// another worker for that set and later programs are linked when first drawn.
void ScenePipelines::stopLinkingAhead() {
    SharedSets& cache = sharedSets();
    std::lock_guard lock(cache.mutex);
    for (auto& [key, set] : cache.sets) {
        std::unique_ptr<AheadLinker> linker;
        {
            std::lock_guard setLock(set->mutex_);
            linker = std::move(set->ahead_);
        }
        linker.reset();  // outside the lock: the worker takes it to hand in the link under way
        std::lock_guard setLock(set->mutex_);
        set->pending_.clear();  // what was still queued is linked when first drawn
    }
}

ScenePipelines::ScenePipelines(const SceneLibraryOptions& options) : options_(options) {}
// Defined after AheadLinker because the unique_ptr to it needs the complete type.
ScenePipelines::~ScenePipelines() = default;

// The overlay list holds the network looks at 0 to 5, so design 3 is entry 2, then the portal blip
// at 6 and the corner lightning at 7. A layered ref or a SceneLayer ref needs a scene with a slow
// layer, as value() throws without one.
ScenePipelines::Entry ScenePipelines::entryOf(const PipelineRef& ref) {
    const std::vector<QString>& overlays = SceneLibrary::overlayFragments();
    switch (ref.kind) {
    case PipelineRef::Kind::Scene: {
        const SceneInfo& scene = SceneLibrary::scenes().at(ref.index);
        const EntryForm form = ref.poster ? (ref.dry ? EntryForm::PosterDry : EntryForm::Poster)
                                          : (ref.dry ? EntryForm::Dry : EntryForm::Full);
        return {ref.layered ? scene.slowLayer.value().layered : scene.fragment, form};
    }
    case PipelineRef::Kind::SceneLayer:
        return {SceneLibrary::scenes().at(ref.index).slowLayer.value().entry, EntryForm::Full};
    case PipelineRef::Kind::LightNetworkLook: return {overlays.at(ref.index - 1), EntryForm::Full};
    case PipelineRef::Kind::PortalBlip: return {overlays.at(6), EntryForm::Full};
    case PipelineRef::Kind::CornerLightning: break;
    }
    return {overlays.at(7), EntryForm::Full};
}

// Runs on the drawing thread or the worker and needs a current context of the share group. Call it
// without mutex_, since a link can take long. Failure returns program 0, which the callers store
// so that it is not tried again.
EntryProgram ScenePipelines::linkNow(const Entry& entry) const {
    QString error;
    bool compiled = false;
    const QString names[] = {entry.name};
    const std::vector<EntryProgram> program = SceneShaderLibrary::linkFocused(options_, names, entry.form, &error, &compiled);
    if (!program.empty()) return program.front();
    if (!compiled) logLine(QStringLiteral("Nimbrelune: shader library failed to compile: ") + error);
    else
        logLine(entry.form != EntryForm::Full
                    ? QStringLiteral("Nimbrelune: a poster or dry form did not link, the full program draws it: ") +
                          error
                    : QStringLiteral("Nimbrelune: a scene program did not link and is not drawn: ") + error);
    return {};
}

void ScenePipelines::finishAhead(const Entry& entry, const std::optional<EntryProgram>& program) const {
    {
        std::lock_guard lock(mutex_);
        // Storing the program and clearing the pending mark happen under one lock, so a waiting
        // draw finds the result as soon as the mark is gone. Without a program only the mark is
        // cleared and the draw links the entry itself; a failed link does arrive here, as program
        // 0, and is stored.
        if (program) programs_.emplace(entry, Linked{*program, std::chrono::steady_clock::now()});
        pending_.erase(entry);
    }
    done_.notify_all();
}

const EntryProgram& ScenePipelines::linked(const Entry& entry, std::unique_lock<std::mutex>& lock) const {
    // Waits for the worker if the entry is queued or being linked, rather than linking it a second
    // time. The wait gives up the lock, which finishAhead needs.
    done_.wait(lock, [&] { return !pending_.contains(entry); });
    const auto now = std::chrono::steady_clock::now();
    if (auto it = programs_.find(entry); it != programs_.end()) {
        it->second.lastUse = now;
        return it->second.program;
    }
    // Only this (main) thread adds entries, so none appears while it links.
    lock.unlock();
    const EntryProgram program = linkNow(entry);
    lock.lock();
    return programs_.emplace(entry, Linked{program, now}).first->second.program;
}

const EntryProgram& ScenePipelines::program(const PipelineRef& ref) const {
    const Entry entry = entryOf(ref);
    std::unique_lock lock(mutex_);
    const EntryProgram& program = linked(entry, lock);
    // A full program is returned even if it failed. A failed form stays cached as program 0, so
    // later calls go straight on to the full program without linking the form again.
    if (program.program || entry.form == EntryForm::Full) return program;
    return linked({entry.name, EntryForm::Full}, lock);  // a poster or dry form that failed: the full program
}

void ScenePipelines::dropUnused() const {
    using namespace std::chrono_literals;
    const auto now = std::chrono::steady_clock::now();
    std::lock_guard lock(mutex_);
    // Sweeping at most every 5 s and dropping after 10 s without use means that, called every
    // frame, a program goes roughly 10 to 15 s after its last use. Deleting needs a current
    // context of the share group.
    if (now - lastSweep_ < 5s) return;
    lastSweep_ = now;
    // A failed entry (program 0) is kept, so its failure is logged only once.
    const size_t dropped = std::erase_if(programs_, [&](const auto& item) {
        const Linked& linked = item.second;
        if (!linked.program.program || now - linked.lastUse < 10s) return false;
        gpu::deleteProgram(linked.program.program);
        return true;
    });
    // The allocator keeps what a deleted program held (about 3 MiB each) unless asked to return it.
    if (dropped) malloc_trim(0);
}

// Meant to be called every frame: once an entry is linked or pending, a call does little more than
// a lookup.
void ScenePipelines::prepare(const PipelineRef& ref) const {
    const Entry entry = entryOf(ref);
    std::lock_guard lock(mutex_);
    if (auto it = programs_.find(entry); it != programs_.end()) {
        it->second.lastUse = std::chrono::steady_clock::now();  // kept until it shows
        return;
    }
    if (pending_.contains(entry)) return;
    if (!aheadTried_) {
        // Set before the attempt, so a platform that gives no worker context is asked once and not
        // in every frame.
        aheadTried_ = true;
        ahead_ = AheadLinker::start(*this);
        // The worker must be done before the application object closes the display, which unloads the
        // driver under a link in progress.
        [[maybe_unused]] static const bool stopsWithTheApplication =
            (qAddPostRoutine(&ScenePipelines::stopLinkingAhead), true);
    }
    // Without a usable worker nothing is marked as pending, and the entry is linked when it is
    // first drawn.
    if (!ahead_ || !ahead_->usable()) return;
    // mutex_ is held across both steps, so the worker cannot finish the entry before it is marked;
    // a mark set afterwards would never be cleared and a draw would wait for good.
    pending_.insert(entry);
    ahead_->queue(entry);
}

}  // namespace nb
