#pragma once
// A FrameSink for tests: keeps the settings and the frames it is given, and fails on request.

#include "export/FrameSink.h"

#include <optional>
#include <vector>

namespace nb::test {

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
