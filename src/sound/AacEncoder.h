#pragma once
// The program's AAC encoder: FFmpeg's native "aac", 44,100 Hz stereo at 192 kbit/s (or mono at a bit rate
// of the caller's), fed float channels in any block sizes and encoded in frames of 1,024 samples into one
// stream of a MediaFile. The M4A writer and the MP4 video writer both encode their sound through it.

#include <QString>

#include <cstdint>
#include <memory>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

namespace nb {

class MediaFile;

class AacEncoder {
public:
    static constexpr int sampleRate = 44100;
    static constexpr int bitRate = 192000;

    // Adds the audio stream to the file (before its header is written); nothing, with the reason, when
    // the encoder cannot be opened.
    static std::unique_ptr<AacEncoder> create(MediaFile& file, QString& error, int channels = 2,
                                              int bitRate = AacEncoder::bitRate);
    ~AacEncoder();  // an abandoned encoder's queued frames are drained and dropped quietly
    AacEncoder(const AacEncoder&) = delete;
    AacEncoder& operator=(const AacEncoder&) = delete;

    // A mono encoder reads `left` only.
    bool write(const float* left, const float* right, std::int64_t frames, QString& error);
    // Encodes the short last frame and drains the encoder into the file.
    bool finish(QString& error);

private:
    AacEncoder(MediaFile& file, int channels, int bitRate) : file_(file), channels_(channels), bitRate_(bitRate) {}
    bool open(QString& error);
    bool encode(AVFrame* frame, QString& error);

    MediaFile& file_;
    int channels_;
    int bitRate_;
    int streamIndex_ = -1;
    AVCodecContext* encoder_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    int frameSize_ = 1024;
    int fill_ = 0;
    std::int64_t pts_ = 0;
};

}  // namespace nb
