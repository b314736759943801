#pragma once
// Where the offline renderers (cinematic, liquid) send their video frames, so that they know nothing of
// the file format: in the program a VideoWriter (VideoFileSink), in tests a recorder.

#include "export/VideoWriter.h"

#include <QImage>
#include <QString>

#include <memory>

namespace nb {

class FrameSink {
public:
    virtual ~FrameSink() = default;  // a sink dropped before finish() leaves an existing file as it was
    // Starts a video with these settings (the path among them); false with the reason.
    virtual bool open(const VideoSettings& settings, QString& error) = 0;
    // Appends the next frame: RGBA8888 of the opened size, row 0 at the top; false with the reason.
    virtual bool write(const QImage& frame, QString& error) = 0;
    // Drains the encoder and puts the file in place; false with the reason.
    virtual bool finish(QString& error) = 0;
};

// The MP4 file of the program: H.264 through VideoWriter, no soundtrack.
class VideoFileSink final : public FrameSink {
public:
    bool open(const VideoSettings& settings, QString& error) override;
    bool write(const QImage& frame, QString& error) override;
    bool finish(QString& error) override;

private:
    std::unique_ptr<VideoWriter> writer_;
};

}  // namespace nb
