#pragma once
// For the tests of the offline renderers and their modes: a FrameSink that keeps the settings and the
// frames it is given (and fails on request), and a run with its standard error captured.

#include "export/FrameSink.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace nb::test {

// What a renderer or mode returned and wrote to standard error.
struct Reported {
    int code;
    std::string err;
};

template <typename F>
Reported captured(F&& run) {
    ::testing::internal::CaptureStderr();
    const int code = run();
    return {code, ::testing::internal::GetCapturedStderr()};
}

struct RecordingSink final : FrameSink {
    std::optional<VideoSettings> opened;
    std::vector<QImage> frames;
    bool finished = false;
    int failWriteAt = -1;  // the frame whose write fails
    bool failFinish = false;

    bool open(const VideoSettings& settings, QString&) override {
        opened = settings;
        return true;
    }
    bool write(const QImage& frame, QString& error) override {
        if (int(frames.size()) == failWriteAt) {
            error = QStringLiteral("encoder refused the frame");
            return false;
        }
        frames.push_back(frame);
        return true;
    }
    bool finish(QString& error) override {
        if (failFinish) {
            error = QStringLiteral("No space left on device");
            return false;
        }
        finished = true;
        return true;
    }
};

}  // namespace nb::test
