#pragma once
// Writes 44,100 Hz stereo audio, handed over as two float channels, to an M4A file (AAC at 192 kbit/s,
// FFmpeg's native encoder) or a 16-bit WAV file; or mono audio (the narration) at an AAC bit rate of the
// caller's. Through OutputFile: unnamed until finish() gives it the destination's name; a failed, discarded
// or killed write leaves an existing file untouched and nothing beside it, a destination that is not a
// regular file (or is the program's own) is refused, and a failed write names the system's reason.

#include "sound/AacEncoder.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace nb {

enum class AudioFormat { aac = 0, wav = 1 };

std::optional<AudioFormat> audioFormatFromRaw(int raw);
QString fileExtension(AudioFormat format);

struct AudioFileLayout {
    int channels = 2;  // 1 or 2; a mono writer reads the left channel only
    int aacBitRate = AacEncoder::bitRate;
};

class AudioFileWriter {
public:
    static constexpr int sampleRate = AacEncoder::sampleRate;
    static constexpr int aacBitRate = AacEncoder::bitRate;

    // Why a WAV file of more frames than wav::maxFrames (data past 4 GiB) is refused.
    static QString wavTooLongMessage();

    // Nothing when the destination cannot be written (the reason in `error`).
    static std::unique_ptr<AudioFileWriter> open(const QString& path, AudioFormat format, QString& error,
                                                 AudioFileLayout layout = {});

    virtual ~AudioFileWriter() = default;  // an unfinished file is discarded
    virtual bool write(const float* left, const float* right, std::int64_t frames, QString& error) = 0;
    // Completes the file and renames it over the destination.
    virtual bool finish(QString& error) = 0;
};

}  // namespace nb
