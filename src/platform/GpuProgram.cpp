#include "platform/GpuProgram.h"

#include <epoxy/gl.h>

#include <thread>

namespace nb::gpu {
namespace {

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

std::vector<LinkResult> linkBatch(const std::vector<LinkJob>& jobs) {
    const bool parallel = epoxy_has_gl_extension("GL_KHR_parallel_shader_compile");
    if (parallel) glMaxShaderCompilerThreadsKHR(std::max(1u, std::thread::hardware_concurrency()));

    std::vector<GLuint> stubs(jobs.size());
    std::vector<GLuint> programs(jobs.size(), 0);
    std::vector<LinkResult> results(jobs.size());
    auto compileStub = [&](size_t i) { stubs[i] = startCompile(ShaderStage::Fragment, jobs[i].stubSource); };
    auto link = [&](size_t i) {
        if (!compiled(stubs[i])) {
            results[i].log = shaderLog(stubs[i]);
            return;
        }
        std::vector<unsigned> all = jobs[i].shared;
        all.push_back(stubs[i]);
        programs[i] = startLink(all);
    };
    if (parallel) {
        for (size_t i = 0; i < jobs.size(); ++i) compileStub(i);
        for (size_t i = 0; i < jobs.size(); ++i) link(i);
    } else {
        for (size_t i = 0; i < jobs.size(); ++i) {
            compileStub(i);
            link(i);
        }
    }
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (programs[i]) {
            std::vector<unsigned> all = jobs[i].shared;
            all.push_back(stubs[i]);
            if (linked(programs[i])) {
                results[i].program = programs[i];
            } else {
                results[i].log = programLog(programs[i]);
                glDeleteProgram(programs[i]);
            }
            if (results[i].program) detachAll(results[i].program, all);
        }
        glDeleteShader(stubs[i]);
    }
    return results;
}

int uniformLocation(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

}  // namespace nb::gpu
