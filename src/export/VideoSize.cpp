/*
 * Multiplies a frame's area by its rate per pixel and, when the result breaks one of the writer's
 * limits, divides that limit back into the pixel count named in the message.
 */
#include "export/VideoSize.h"

#include "export/VideoWriter.h"

#include <cmath>

namespace nb {
namespace {

// The whole bit rate of an area, as the writer computes it for a frame of that many pixels.
std::int64_t rateOf(double pixels, std::int64_t fps, double bitsPerPixel) {
    // The area goes in as a frame one pixel high, capped at 2e9 because a larger double may not
    // fit an int.
    return VideoWriter::averageBitRate(int(std::min(pixels, 2e9)), 1, int(fps), bitsPerPixel);
}

}  // namespace

std::optional<QString> frameSizeProblem(std::int64_t width, std::int64_t height, std::int64_t fps, double bitsPerPixel) {
    const double perPixel = double(fps) * bitsPerPixel;
    const double rate = double(width) * double(height) * perPixel;
    const QString size = QStringLiteral("size %1x%2").arg(width).arg(height);
    // Truncated as averageBitRate() does it, so 999.9 bits per second counts as 999 and is
    // refused.
    if (std::trunc(rate) < double(VideoWriter::minBitRate)) {
        double smallest = std::ceil(double(VideoWriter::minBitRate) / perPixel);
        while (rateOf(smallest, fps, bitsPerPixel) < VideoWriter::minBitRate) ++smallest;  // rounding
        return QStringLiteral("%1 is too small at %2 fps: the smallest is %3 pixels (width × height)")
            .arg(size)
            .arg(fps)
            .arg(std::int64_t(smallest));
    }
    if (rate > double(VideoWriter::maxBitRate)) {
        const double largest = std::floor(double(VideoWriter::maxBitRate) / perPixel);
        return QStringLiteral("%1 is too large at %2 fps: the largest is %3 pixels (width × height)")
            .arg(size)
            .arg(fps)
            .arg(std::int64_t(largest));
    }
    return std::nullopt;
}

}  // namespace nb
