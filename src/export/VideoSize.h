#pragma once
// Whether a frame size can be encoded at a frame rate. The average bit rate of a video is
// width × height × fps × bits per pixel, and the encoder takes rates from VideoWriter::minBitRate to
// VideoWriter::maxBitRate only: at a given frame rate that bounds the frame's area.

#include <QString>

#include <cstdint>
#include <optional>

namespace nb {

// Nothing when width × height at `fps` gives a rate the encoder takes; else what is wrong, naming the size
// and the smallest (or largest) area it may have at that rate: "size 32x32 is too small at 5 fps: the
// smallest is 1334 pixels (width × height)". The sides and fps are at least 1.
std::optional<QString> frameSizeProblem(std::int64_t width, std::int64_t height, std::int64_t fps, double bitsPerPixel);

}  // namespace nb
