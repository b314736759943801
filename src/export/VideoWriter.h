#pragma once
// Writes an MP4 file: H.264 video (libx264, yuv420p, at an average bit rate, its peaks bounded) from BGRA
// frames, and an optional AAC track (44,100 Hz stereo, 192 kbit/s, the sound core's AAC encoder) from two float
// channels. The file goes through OutputFile: unnamed until finish() gives it the destination's name; a
// writer destroyed unfinished, or one that failed, leaves an existing file as it was and nothing beside
// it. A destination that is not a regular file, or is the program's own, is refused.
//
// Every renderer that makes a video hands its frames here: the scene exporter, the cinematic and the
// liquid renderers. One writer is used from one thread at a time.
//
//   VideoSettings settings{path, 1280, 720, 30, VideoWriter::averageBitRate(1280, 720, 30, 0.15), true};
//   auto writer = VideoWriter::open(settings, error);
//   for each frame:      writer->writeFrame(pixels, stride, error);
//   for the soundtrack:  writer->writeAudio(left, right, frames, error);   (any block sizes)
//   writer->finish(error);

#include <QString>

#include <cstdint>
#include <memory>

namespace nb {

struct VideoSettings {
    QString path;              // destination file
    int width = 0;             // even, at least 2
    int height = 0;            // even, at least 2
    int fps = 30;              // frames per second; also the time scale of the video track
    std::int64_t bitRate = 0;  // average video bit rate, bits per second (minBitRate .. maxBitRate)
    bool withAudio = false;    // adds the AAC track
    QString preset = QStringLiteral("medium");  // libx264 speed preset
};

class VideoWriter {
public:
    static constexpr int audioSampleRate = 44100;
    static constexpr int audioChannels = 2;
    // libx264 takes its rate in whole kbit/s: below 1 kbit/s it has none.
    static constexpr std::int64_t minBitRate = 1000;
    static constexpr std::int64_t maxBitRate = 2'000'000'000;

    // The whole part of width × height × fps × bitsPerPixel (computed in doubles), bits per second.
    static std::int64_t averageBitRate(int width, int height, int fps, double bitsPerPixel);

    // The rate control's bounds for an average rate (minBitRate .. maxBitRate): the stream never runs
    // faster than peakBitRate through a decoder buffer of bufferBits, so that no second of it carries
    // more than twice the average.
    static std::int64_t peakBitRate(std::int64_t average);
    static std::int64_t bufferBits(std::int64_t average);

    // Why the settings cannot be encoded (naming the field: "width", "fps", "bit rate"), or empty.
    static QString invalidField(const VideoSettings& settings);

    // A writer with the header written; nothing, with the reason in `error`, when the settings are invalid,
    // the destination cannot be written or an encoder cannot be opened.
    static std::unique_ptr<VideoWriter> open(const VideoSettings& settings, QString& error);

    virtual ~VideoWriter() = default;

    // Encodes the next frame (presentation time = frames written so far / fps). `pixels` holds
    // width × height BGRA pixels, row 0 the top of the picture, `stride` bytes from one row to the next;
    // a negative stride reads rows bottom-up storage (as GL reads back) with `pixels` at the top row.
    virtual bool writeFrame(const std::uint8_t* pixels, int stride, QString& error) = 0;

    // Appends soundtrack samples (only when the settings asked for audio); any number of frames per call.
    virtual bool writeAudio(const float* left, const float* right, std::int64_t frames, QString& error) = 0;

    // Drains both encoders, writes the trailer, closes the file and renames it over the destination.
    virtual bool finish(QString& error) = 0;

    virtual std::int64_t framesWritten() const = 0;
};

}  // namespace nb
