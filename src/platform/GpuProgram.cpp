/*
 * Compiles shader objects and links them into programs, either one at a time or as a batch spread
 * over worker threads. Failures come back as program 0 with the driver's log. A batch job compiles
 * its own small fragment stub, links it with the shared objects and detaches everything again, so
 * the shared objects can go into the next job. The threaded path first settles the shared objects
 * on the calling thread, then lets the workers draw job numbers from one atomic counter, and
 * finally links on the calling thread whatever a failed context left over.
 */
#include "platform/GpuProgram.h"

#include <epoxy/gl.h>


#include "platform/GpuContext.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace nb::gpu {
namespace {

// The reported length counts the terminating zero and is 0 without a log, so the string keeps at
// least one byte, and reading it back through c_str() drops the terminator.
QString shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string text(std::max(length, 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return QString::fromUtf8(text.c_str()).trimmed();
}

QString programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::string text(std::max(length, 1), '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return QString::fromUtf8(text.c_str()).trimmed();
}

// Does not ask for the status, since that query waits for the compiler; the callers do so through
// compiled().
GLuint startCompile(ShaderStage stage, const std::string& source) {
    GLuint shader = glCreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const char* text = source.c_str();
    const GLint length = GLint(source.size());
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    return shader;
}

bool compiled(GLuint shader) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    return ok == GL_TRUE;
}

GLuint startLink(const std::vector<unsigned>& shaders) {
    GLuint program = glCreateProgram();
    for (unsigned s : shaders) glAttachShader(program, s);
    glLinkProgram(program);
    return program;
}

bool linked(GLuint program) {
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    return ok == GL_TRUE;
}

// A shader deleted while attached lives on until it is detached, so this lets a deleted stub
// really go. The linked program keeps its executable without the objects.
void detachAll(GLuint program, const std::vector<unsigned>& shaders) {
    for (unsigned s : shaders) glDetachShader(program, s);
}

}  // namespace

unsigned compileShader(ShaderStage stage, const std::string& source, QString* log) {
    GLuint shader = startCompile(stage, source);
    if (compiled(shader)) return shader;
    if (log) *log = shaderLog(shader);
    glDeleteShader(shader);
    return 0;
}

void deleteShader(unsigned shader) {
    if (shader) glDeleteShader(shader);
}

unsigned linkProgram(const std::vector<unsigned>& shaders, QString* log) {
    GLuint program = startLink(shaders);
    detachAll(program, shaders);
    if (linked(program)) return program;
    if (log) *log = programLog(program);
    glDeleteProgram(program);
    return 0;
}

void deleteProgram(unsigned program) {
    if (program) glDeleteProgram(program);
}

namespace {

// One job from stub to checked program; the shared objects are left attached to nothing.
LinkResult linkOne(const LinkJob& job) {
    // An early return leaves program at 0 with the stub's log, and linkOnThreads tells a job that
    // failed from one that never ran by that log.
    LinkResult result;
    GLuint stub = startCompile(ShaderStage::Fragment, job.stubSource);
    if (!compiled(stub)) {
        result.log = shaderLog(stub);
        glDeleteShader(stub);
        return result;
    }
    std::vector<unsigned> all = job.shared;
    all.push_back(stub);
    GLuint program = startLink(all);
    detachAll(program, all);
    glDeleteShader(stub);
    if (linked(program)) {
        result.program = program;
    } else {
        result.log = programLog(program);
        glDeleteProgram(program);
    }
    return result;
}

// The driver may defer compiling a shader it has seen before (its shader cache) until a link misses the
// cache, and then compiles it inside that link. Shared objects must not be compiled by several threads at
// once, so a probe link that cannot be cached (it fails: its entry does not exist) settles them first.
void settleSharedObjects(const std::vector<unsigned>& shared) {
    LinkJob probe{shared, "#version 330 core\nvec4 nbLinkProbeMissing(vec2 p);\nout vec4 o;\n"
                          "void main() { o = nbLinkProbeMissing(gl_FragCoord.xy); }\n"};
    // The result is dropped on purpose: the link is meant to fail, and only its side effect on the
    // shared objects counts.
    linkOne(probe);
}

// Expects at least one job, as it reads the first one's shared objects; those are the only ones
// settled before the threads start.
std::vector<LinkResult> linkOnThreads(const std::vector<LinkJob>& jobs, const std::vector<Context*>& contexts) {
    settleSharedObjects(jobs.front().shared);
    // Objects changed in one context are dependable in another only once the commands that changed
    // them have completed.
    glFinish();
    // Sized before the threads start and never resized, so each worker writes its own elements
    // without a lock.
    std::vector<LinkResult> results(jobs.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> contextFailed{false};
    auto work = [&](Context* context) {
        if (!context->makeCurrent()) {
            contextFailed = true;
            return;
        }
        // fetch_add hands each index to one worker. With 20 jobs, the worker that draws 19 links
        // the last one, and those drawing 20 or more stop.
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) results[i] = linkOne(jobs[i]);
        // Completes this context's links before the calling thread's context uses the programs.
        glFinish();
        context->doneCurrent();
    };
    std::vector<std::thread> threads;
    for (Context* c : contexts) threads.emplace_back(work, c);
    for (auto& t : threads) t.join();
    // A context that could not be made current left its share of the jobs: link them here.
    if (contextFailed)
        for (size_t i = 0; i < jobs.size(); ++i)
            if (!results[i].program && results[i].log.isEmpty()) results[i] = linkOne(jobs[i]);
    return results;
}

}  // namespace

// Results stand in the order of the jobs on both paths. hardware_concurrency() may return 0 when
// unknown, which becomes one thread and so the serial path. That path also takes batches under 16
// jobs and groups that give fewer than two contexts.
std::vector<LinkResult> linkBatch(const std::vector<LinkJob>& jobs) {
    if (jobs.empty()) return {};
    const int threads = int(std::min(16u, std::max(1u, std::thread::hardware_concurrency())));
    ShareGroup* group = ShareGroup::instance();
    if (group && jobs.size() >= 16 && threads > 1) {
        const std::vector<Context*> contexts = group->workerContexts(threads);
        if (contexts.size() > 1) return linkOnThreads(jobs, contexts);
    }
    std::vector<LinkResult> results;
    results.reserve(jobs.size());
    for (const LinkJob& job : jobs) results.push_back(linkOne(job));
    return results;
}

int uniformLocation(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace nb::gpu
