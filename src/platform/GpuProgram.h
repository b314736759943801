#pragma once
// Shader objects and programs of the share group (GLSL 330 core).

#include <QString>

#include <functional>
#include <string>
#include <vector>

namespace nb::gpu {

enum class ShaderStage { Vertex, Fragment };

// Compiles one shader object; 0 with the driver's log in *log on failure. Needs a current context.
unsigned compileShader(ShaderStage stage, const std::string& source, QString* log);
void deleteShader(unsigned shader);

// Links a program from compiled shader objects (they stay usable for further links); 0 with the log on failure.
unsigned linkProgram(const std::vector<unsigned>& shaders, QString* log);
void deleteProgram(unsigned program);

// One program of a batch: the shared shader objects plus the source of a small fragment stub of its own.
struct LinkJob {
    std::vector<unsigned> shared;
    std::string stubSource;
};
struct LinkResult {
    unsigned program = 0;  // 0 on failure
    QString log;
};

// Links many programs. Where the driver offers GL_KHR_parallel_shader_compile, every stub is compiled and
// every program linked before any status is read, so the driver works on them in its own threads; else
// one after another. Needs a current context.
std::vector<LinkResult> linkBatch(const std::vector<LinkJob>& jobs);

// Uniform locations (−1 when the program has no such active uniform).
int uniformLocation(unsigned program, const char* name);

}  // namespace nb::gpu
