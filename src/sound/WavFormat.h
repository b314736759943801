#pragma once
// The 16-bit PCM WAVE layout: a 44-byte header, then frame after frame the left and the right sample
// (or the one sample of a mono file), every number little-endian.

#include <cstdint>
#include <vector>

namespace nb::wav {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t sampleRate = 44100;
constexpr std::uint16_t channels = 2;
constexpr std::uint32_t headerSize = 44;
constexpr std::uint32_t bytesPerFrame = 4;  // of a stereo frame
// The most stereo frames whose data size (frames x 4, plus 36) fits the 32-bit size fields.
constexpr std::uint64_t maxFrames = (0xFFFFFFFFull - 36) / bytesPerFrame;

void appendU32(Bytes& bytes, std::uint32_t value);
void appendU16(Bytes& bytes, std::uint16_t value);
void appendS16(Bytes& bytes, std::int16_t value);

// Clamped to -1..1 (not a number counts as 1), times 32767, truncated toward zero.
std::int16_t sampleFromFloat(float value);

// The header of a file holding `frames` frames of 1 or 2 channels (frames must not exceed maxFrames).
Bytes header(std::uint64_t frames, std::uint16_t channelCount = channels);
// Appends `frames` interleaved samples of the two channels; without `right`, the mono samples of `left`.
void appendFrames(Bytes& bytes, const float* left, const float* right, std::size_t frames);

}  // namespace nb::wav
