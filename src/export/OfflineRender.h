#pragma once
// What the command-line renderers (cinematic and liquid) share: the GPU context, their shader libraries
// (compiled once, one program per entry point), the checks of their settings and the frame loop that
// feeds a FrameSink with progress lines on standard error. Every failure is one "✗ " line.

#include "export/FrameSink.h"
#include "export/RendererShaderText.h"
#include "platform/GpuTarget.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace nb::offline {

// Writes a line (and a line break) to standard error at once.
void report(const QString& line);
// Reports "✗ " + message and returns the failure exit code, 1.
int fail(const QString& message);

// The first row, in table order, whose lower-cased name contains the query (already trimmed and
// lower-cased); nothing for an empty query or when no name contains it.
template <typename Row>
std::optional<Row> firstNamed(const std::vector<Row>& rows, const QString& lowered) {
    if (lowered.isEmpty()) return std::nullopt;
    for (const Row& row : rows)
        if (row.name.toLower().contains(lowered)) return row;
    return std::nullopt;
}

// Makes the GPU share group's context current on this thread; false with "no GPU device" when there is
// no GPU (the renderers' "✗ no GPU device").
bool makeGpuCurrent(QString* error);

// One linked entry point; the program is deleted with it.
class ShaderEntry {
public:
    explicit ShaderEntry(unsigned program) : program_(program) {}
    ~ShaderEntry();
    ShaderEntry(const ShaderEntry&) = delete;
    ShaderEntry& operator=(const ShaderEntry&) = delete;
    unsigned program() const { return program_; }
    // The location of a uniform of this program (-1 when it has none by that name).
    int location(const char* name) const;

private:
    unsigned program_;
};

// A library compiled as one fragment object without main beside its vertex stage; each entry point
// `vec4 name()` is linked with a stub whose main writes what it returns.
class EntryShaders {
public:
    // Null with the driver's log ("file.glsl:LINE(COL): …") when the vertex stage or the library does not
    // compile. Needs a current context.
    static std::unique_ptr<EntryShaders> compile(std::string_view vertex, std::span<const scene_text::ShaderFile> files,
                                                 QString* error);
    // The library of these embedded texts, compiled on first use and kept for the process (a failure is
    // remembered too).
    static const EntryShaders* shared(std::string_view vertex, std::span<const scene_text::ShaderFile> files,
                                      QString* error);
    ~EntryShaders();
    EntryShaders(const EntryShaders&) = delete;
    EntryShaders& operator=(const EntryShaders&) = delete;
    // Null with the linker's log when the entry is missing or does not link.
    std::unique_ptr<ShaderEntry> link(const QString& entry, QString* error) const;

private:
    EntryShaders() = default;
    unsigned vertex_ = 0;
    unsigned library_ = 0;
};

// The frame drawn into the target, read back as RGBA8888 with row 0 at the top; nothing with the reason
// when a GL error was raised while drawing it or the read-back failed.
std::optional<QImage> readFrame(const gpu::RenderTarget& target, QString* error);

// Why a picture size cannot be rendered: "width" or "height" when a side is odd, below 2 or, times `scale`
// (the supersampling factor or the simulation's), beyond the GPU's size limit; nothing when it can.
std::optional<QString> invalidSize(std::int64_t width, std::int64_t height, std::int64_t scale, int sizeLimit);

// Average video bit rate of the renderers: width × height × fps × this.
constexpr double bitsPerPixel = 0.18;

// Why video settings cannot be rendered: the name of the first field out of range, or nothing when they can.
// fps at least 1; seconds finite and above 0; the size as invalidSize; the frame count within what the
// writer takes, and the size at that fps as frameSizeProblem says (naming the size and its bound).
std::optional<QString> invalidField(double seconds, std::int64_t fps, std::int64_t width, std::int64_t height,
                                    std::int64_t scale, int sizeLimit);

// The frame count of a video: seconds × fps truncated, at least 1 (settings already checked).
std::int64_t totalFrames(double seconds, std::int64_t fps);
// The video of an offline renderer (settings already checked): H.264 at width × height × fps × bitsPerPixel bits
// per second, truncated, and no soundtrack.
VideoSettings videoSettings(const QString& path, std::int64_t width, std::int64_t height, std::int64_t fps);

// Renders frame k (0-based) into an RGBA8888 picture of the video size; nothing with the reason when the
// GPU failed.
using FrameSource = std::function<std::optional<QImage>(std::int64_t frame, QString* error)>;

// True after "✗ writer: " and the reason when `path` cannot be an output (a folder, a FIFO, a device, one
// of the program's own files).
bool refusesOutput(const QString& path);

// Refuses an output that is not a regular file ("✗ writer: " and why), opens the sink, writes every frame with the
// progress line "  N/TOTAL frames" after each whole second and after the last, finishes the file and
// reports "✓ wrote PATH". Returns the exit code: 0, or 1 after a "✗ " line ("✗ export failed: …" when a
// frame, the encoder or the file fails).
int writeVideo(const VideoSettings& settings, std::int64_t frames, FrameSink& sink, const FrameSource& render);

}  // namespace nb::offline
