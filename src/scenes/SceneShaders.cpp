#include "scenes/SceneShaders.h"

#include "platform/GpuProgram.h"
#include "scenes/SceneLibrary.h"
#include "scenes/SceneShaderText.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <map>
#include <mutex>

namespace nb {
namespace {

constexpr const char* kVersion = "#version 330 core\n";

std::string stubSource(const QString& entry) {
    const std::string name = entry.toStdString();
    return std::string(kVersion) + "vec2 nbPixelPos();\nvec4 " + name + "(vec2 pos);\nout vec4 nbFragColor;\n" +
           "void main() { nbFragColor = " + name + "(nbPixelPos()); }\n";
}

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
    return e;
}

}  // namespace

namespace {

// Where each file starts in the compiled text (1-based line numbers), for the driver's messages.
struct FileSpan {
    QString name;
    int firstLine;
};

std::string assemble(const SceneLibraryOptions& options, std::vector<FileSpan>* spans) {
    std::string text = kVersion;
    if (options.lpFbmOctaves) text += "#define LP_FBM_OCT " + std::to_string(*options.lpFbmOctaves) + "\n";
    int line = 1 + int(std::count(text.begin(), text.end(), '\n'));
    auto add = [&](const QString& name, std::string_view body) {
        if (spans) spans->push_back({name, line});
        text += body;
        if (body.empty() || body.back() != '\n') text += '\n';
        line += int(std::count(body.begin(), body.end(), '\n')) + (body.empty() || body.back() != '\n' ? 1 : 0);
    };
    for (const auto& file : scene_text::libraryFiles()) add(QString::fromLatin1(file.name), file.text);
    if (!options.extraSource.empty()) add(QStringLiteral("(extra)"), options.extraSource);
    return text;
}

}  // namespace

std::string sceneLibraryText(const SceneLibraryOptions& options) { return assemble(options, nullptr); }

QString describeShaderLog(const QString& log, const SceneLibraryOptions& options) {
    std::vector<FileSpan> spans;
    assemble(options, &spans);
    QStringList lines = log.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        // Mesa writes "0:LINE(COL): error: ...".
        const int colon = line.indexOf(QLatin1Char(':'));
        const int paren = line.indexOf(QLatin1Char('('), colon + 1);
        if (colon <= 0 || paren <= colon + 1) continue;
        bool ok = false;
        const int absolute = line.mid(colon + 1, paren - colon - 1).toInt(&ok);
        if (!ok) continue;
        for (auto it = spans.rbegin(); it != spans.rend(); ++it)
            if (absolute >= it->firstLine) {
                line = it->name + QLatin1Char(':') + QString::number(absolute - it->firstLine + 1) + line.mid(paren);
                break;
            }
    }
    return lines.join(QLatin1Char('\n'));
}

std::unique_ptr<SceneShaderLibrary> SceneShaderLibrary::compile(const SceneLibraryOptions& options, QString* error) {
    QElapsedTimer timer;
    timer.start();
    auto lib = std::unique_ptr<SceneShaderLibrary>(new SceneShaderLibrary);
    lib->options_ = options;
    QString log;
    lib->vertex_ = gpu::compileShader(gpu::ShaderStage::Vertex,
                                      std::string(kVersion) + std::string(scene_text::vertexSource()), &log);
    if (!lib->vertex_) {
        if (error) *error = QStringLiteral("v_main: ") + log;
        return nullptr;
    }
    lib->library_ = gpu::compileShader(gpu::ShaderStage::Fragment, sceneLibraryText(options), &log);
    if (!lib->library_) {
        if (error) *error = describeShaderLog(log, options);
        return nullptr;
    }
    lib->compileSeconds_ = timer.nsecsElapsed() / 1e9;
    return lib;
}

SceneShaderLibrary* SceneShaderLibrary::shared(const SceneLibraryOptions& options, QString* error) {
    // Process-wide and never destroyed (GL objects are not deleted after the contexts may be gone).
    static std::mutex mutex;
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

SceneShaderLibrary::~SceneShaderLibrary() {
    gpu::deleteShader(vertex_);
    gpu::deleteShader(library_);
}

std::vector<EntryProgram> SceneShaderLibrary::link(std::span<const QString> entries, QString* error) const {
    std::vector<gpu::LinkJob> jobs;
    jobs.reserve(entries.size());
    for (const QString& entry : entries) jobs.push_back({{vertex_, library_}, stubSource(entry)});
    std::vector<gpu::LinkResult> results = gpu::linkBatch(jobs);
    std::vector<EntryProgram> programs;
    QString firstFailure;
    for (size_t i = 0; i < results.size(); ++i) {
        if (results[i].program) programs.push_back(locate(results[i].program));
        else if (firstFailure.isEmpty())
            firstFailure = entries[i] + QStringLiteral(": ") + describeShaderLog(results[i].log, options_);
    }
    if (!firstFailure.isEmpty()) {
        for (auto& p : programs) gpu::deleteProgram(p.program);
        if (error) *error = firstFailure;
        return {};
    }
    return programs;
}

const ScenePipelines* ScenePipelines::shared(const SceneLibraryOptions& options, QString* error) {
    static std::mutex mutex;
    static auto& cache = *new std::vector<std::pair<SceneLibraryOptions, std::unique_ptr<ScenePipelines>>>;
    std::lock_guard lock(mutex);
    for (auto& [key, set] : cache)
        if (key == options) return set.get();
    SceneShaderLibrary* lib = SceneShaderLibrary::shared(options, error);
    if (!lib) return nullptr;
    std::vector<QString> names;
    for (const auto& scene : SceneLibrary::scenes()) names.push_back(scene.fragment);
    for (const auto& overlay : SceneLibrary::overlayFragments()) names.push_back(overlay);
    std::vector<EntryProgram> programs = lib->link(names, error);
    if (programs.empty()) return nullptr;
    auto set = std::make_unique<ScenePipelines>();
    set->scenes.assign(programs.begin(), programs.begin() + catalogue::sceneCount);
    set->overlays.assign(programs.begin() + catalogue::sceneCount, programs.end());
    cache.emplace_back(options, std::move(set));
    return cache.back().second.get();
}

}  // namespace nb
