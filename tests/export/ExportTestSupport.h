/*
 * Runs an export while turning the main loop, and opens the finished file to measure it.
 * runExport() fills a record with the progress values and results in the order they arrive, and
 * errorText() turns that record into a text for assertions. decode() reads a file on its own,
 * without knowing the settings it was made with, so tests can compare the two. The callbacks write
 * into a local record, so runExport() must be called on the thread that serves the main queue.
 */
#pragma once
// Running an export to its completion on the main queue, and reading a video back with FFmpeg's decoders.

#include "export/Exporter.h"
#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include "support/MediaDecode.h"

#include <functional>
#include <vector>

namespace nb {

struct ExportRun {
    std::vector<double> progress;
    std::vector<ExportResult> results;
    bool completionAfterProgress = true;
};

// Runs an export on the main queue until it completes; `afterProgress` runs after each progress call.
inline ExportRun runExport(const Exporter::Config& config, const std::function<void(double)>& afterProgress = {}) {
    ExportRun run;
    Exporter::exportVideo(
        config, MainQueue::shared(), nullptr,
        [&](double value) {
            run.progress.push_back(value);
            // A result that is already there means this report came too late; the flag keeps that
            // for the test to check.
            if (!run.results.empty()) run.completionAfterProgress = false;
            if (afterProgress) afterProgress(value);
        },
        [&](const ExportResult& result) { run.results.push_back(result); });
    EXPECT_TRUE(run.results.empty()) << "the completion is posted, never called directly";
    QElapsedTimer timer;
    timer.start();
    while (run.results.empty() && timer.elapsed() < 120000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // One more turn after the result lets a late progress report or a second completion arrive, so
    // that the record would show it.
    QCoreApplication::processEvents();
    return run;
}

inline QString errorText(const ExportRun& run) {
    // Anything but exactly one failed result gives the placeholder, including a run that timed out
    // with none.
    if (run.results.size() != 1 || run.results[0].ok()) return QStringLiteral("(no failure)");
    return run.results[0].error->description();
}

// What FFmpeg's decoders find in a file.
struct Decoded {
    int width = 0, height = 0, frames = 0;
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
    AVCodecID videoCodec = AV_CODEC_ID_NONE, audioCodec = AV_CODEC_ID_NONE;
    int sampleRate = 0, channels = 0;
    double audioSeconds = 0;
    std::vector<std::uint8_t> luma;  // the luma plane of frame `keepFrame`
};

inline Decoded decode(const QString& path, int keepFrame) {
    Decoded d;
    AVFormatContext* format = nullptr;
    // A file that cannot be opened gives the default values, so a test sees zero frames instead of
    // a crash.
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0) return d;
    avformat_find_stream_info(format, nullptr);
    const int video = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audio = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audio >= 0) {
        const AVStream* s = format->streams[audio];
        d.audioCodec = s->codecpar->codec_id;
        d.sampleRate = s->codecpar->sample_rate;
        d.channels = s->codecpar->ch_layout.nb_channels;
        // Stream durations count in units of the time base: 46305 units of 1/44100 second make
        // 1.05 seconds.
        d.audioSeconds = double(s->duration) * av_q2d(s->time_base);
    }
    if (video >= 0) {
        const AVCodecParameters* par = format->streams[video]->codecpar;
        d.videoCodec = par->codec_id;
        decodeStream(format, video, [&](const AVFrame& frame) {
            d.width = frame.width;
            d.height = frame.height;
            d.pixelFormat = AVPixelFormat(frame.format);
            if (d.frames == keepFrame) {
                // A decoded row may be followed by padding, so the rows are copied one by one at
                // the picture's width. The result has exactly width × height bytes, and stays
                // empty if the frame asked for does not exist.
                for (int y = 0; y < frame.height; ++y)
                    d.luma.insert(d.luma.end(), frame.data[0] + y * frame.linesize[0],
                                  frame.data[0] + y * frame.linesize[0] + frame.width);
            }
            ++d.frames;
        });
    }
    avformat_close_input(&format);
    return d;
}

}  // namespace nb
