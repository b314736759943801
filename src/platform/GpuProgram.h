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

// Links many programs. With headless contexts the jobs are spread over up to 8 worker threads, each on a
// context of the share group (the shared objects are only read there); otherwise one after another.
// Needs the share group's context current on the calling thread (main thread).
std::vector<LinkResult> linkBatch(const std::vector<LinkJob>& jobs);

// Uniform locations (−1 when the program has no such active uniform).
int uniformLocation(unsigned program, const char* name);

}  // namespace nb::gpu
