#pragma once
// An FFmpeg muxer writing through OutputFile: the container's bytes go to an unnamed file in the
// destination's folder (seekable, so the MP4's index can be written at the end), named only by finish(). The one place that joins FFmpeg's output to our files,
// shared by the M4A writer and the MP4 video writer.

#include "platform/OutputFile.h"

#include <QString>

#include <memory>

struct AVFormatContext;
struct AVStream;
struct AVPacket;
struct AVIOContext;
struct AVCodecContext;
struct AVFrame;

namespace nb {

// FFmpeg's text for an error code.
QString avErrorText(int code);
// Puts the message in `error` and returns false: how every FFmpeg step reports its failure.
bool failWith(const QString& message, QString& error);
// Empties an abandoned encoder's queue and drops what comes out, so it closes without complaint (a
// finished encoder is empty already).
void drainAbandoned(AVCodecContext* encoder, AVPacket* packet);

class MediaFile {
public:
    // A muxer of the named format ("ipod", "mp4") for the file; `movieTimescale` > 0 sets the movie's
    // clock (ticks per second). Nothing, with the reason, when it cannot be made.
    static std::unique_ptr<MediaFile> create(std::unique_ptr<OutputFile> file, const char* format,
                                             int movieTimescale, QString& error);
    ~MediaFile();  // an unfinished file is discarded
    MediaFile(const MediaFile&) = delete;
    MediaFile& operator=(const MediaFile&) = delete;

    AVFormatContext* format() const { return format_; }
    // Whether encoders must put their headers in the stream parameters (MPEG-4 does).
    bool wantsGlobalHeader() const;
    AVStream* addStream(QString& error);

    bool writeHeader(QString& error);
    // Rescales the packet from `timeBase` of its encoder to its stream's and writes it interleaved.
    bool writePacket(AVPacket* packet, int streamIndex, int timeBaseNum, int timeBaseDen, QString& error);
    // Sends a frame (null: the end of the stream) to the encoder of stream `streamIndex` and writes every
    // packet it gives back, in the encoder's time base.
    bool encode(AVCodecContext* encoder, AVFrame* frame, AVPacket* packet, int streamIndex, QString& error);
    // Writes the trailer, flushes and renames the file over the destination; each step checked.
    bool finish(QString& error);

private:
    MediaFile(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}
    QString fileFailure(int code) const;

    std::unique_ptr<OutputFile> file_;
    AVFormatContext* format_ = nullptr;
    AVIOContext* io_ = nullptr;
    bool headerWritten_ = false;
};

}  // namespace nb
