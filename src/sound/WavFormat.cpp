/*
 * Builds WAVE data in a growing byte vector: header writes the fixed fields for a frame count
 * known in advance, and appendFrames adds the converted samples behind it. Numbers are split by
 * shifts, so the byte order doesn't depend on the machine.
 */
#include "sound/WavFormat.h"

#include <cmath>

namespace nb::wav {
namespace {
// The array of five is four letters and the terminator, which is not written.
void appendTag(Bytes& bytes, const char (&tag)[5]) { bytes.insert(bytes.end(), tag, tag + 4); }
}  // namespace

void appendU32(Bytes& bytes, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(std::uint8_t(value >> shift));
}

void appendU16(Bytes& bytes, std::uint16_t value) {
    bytes.push_back(std::uint8_t(value));
    bytes.push_back(std::uint8_t(value >> 8));
}

void appendS16(Bytes& bytes, std::int16_t value) { appendU16(bytes, std::uint16_t(value)); }

std::int16_t sampleFromFloat(float value) {
    double v = std::isnan(value) ? 1.0 : double(value);
    v = v < -1.0 ? -1.0 : (v > 1.0 ? 1.0 : v);
    // 0.5 becomes 16383; -1 becomes -32767, so -32768 never occurs.
    return std::int16_t(v * 32767.0);  // conversion truncates toward zero
}

Bytes header(std::uint64_t frames, std::uint16_t channelCount) {
    const std::uint16_t frameBytes = std::uint16_t(2 * channelCount);
    const std::uint32_t dataSize = std::uint32_t(frames * frameBytes);
    Bytes bytes;
    bytes.reserve(headerSize);
    appendTag(bytes, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36. For 100 stereo frames
    // dataSize is 400 and this field 436.
    appendU32(bytes, dataSize + 36);
    appendTag(bytes, "WAVE");
    appendTag(bytes, "fmt ");
    appendU32(bytes, 16);
    appendU16(bytes, 1);
    appendU16(bytes, channelCount);
    appendU32(bytes, sampleRate);
    appendU32(bytes, sampleRate * frameBytes);
    appendU16(bytes, frameBytes);
    appendU16(bytes, 16);
    appendTag(bytes, "data");
    appendU32(bytes, dataSize);
    return bytes;
}

void appendFrames(Bytes& bytes, const float* left, const float* right, std::size_t frames) {
    bytes.reserve(bytes.size() + frames * (right ? bytesPerFrame : bytesPerFrame / 2));
    for (std::size_t i = 0; i < frames; ++i) {
        appendS16(bytes, sampleFromFloat(left[i]));
        if (right) appendS16(bytes, sampleFromFloat(right[i]));
    }
}

}  // namespace nb::wav
