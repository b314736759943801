/*
 * Puts two file formats behind one interface: WAV, whose bytes are built here, and AAC, which is
 * passed to an encoder and a media container. open() creates the output file, gives it to the
 * writer for the format and starts that writer, so callers receive one that is ready for write().
 * finish() must come last and succeed for the destination to be replaced; destroying the writer
 * earlier discards the file.
 */
#include "sound/AudioFileWriter.h"

#include "platform/OutputFile.h"
#include "sound/WavFormat.h"

#include "sound/AacEncoder.h"
#include "sound/MediaFile.h"

namespace nb {
namespace {

// A short write counts as a failure, with the reason taken from the file.
bool writeAll(OutputFile& file, const wav::Bytes& bytes, QString* error) {
    if (file.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size())) {
        return true;
    }
    *error = file.failure();
    return false;
}

bool commit(OutputFile& file, QString* error) {
    if (file.commit()) return true;
    *error = file.failure();
    return false;
}

class WavFileWriter : public AudioFileWriter {
public:
    WavFileWriter(std::unique_ptr<OutputFile> file, bool mono) : file_(std::move(file)), mono_(mono) {}

    // Writes a header for zero frames to hold the place at the front; finish() overwrites it once
    // the length is known. This needs a header whose size does not depend on the frame count.
    bool start(QString* error) { return writeAll(*file_, header(), error); }

    bool write(const float* left, const float* right, std::int64_t frames, QString& errorText) override {
        QString* error = &errorText;
        if (frames <= 0) return true;
        // Compares with the room left instead of adding, so the sum cannot overflow; frames_ never
        // exceeds the maximum, so the subtraction cannot wrap.
        if (std::uint64_t(frames) > wav::maxFrames - frames_) {
            *error = wavTooLongMessage();
            return false;
        }
        bytes_.clear();
        wav::appendFrames(bytes_, left, mono_ ? nullptr : right, std::size_t(frames));
        if (!writeAll(*file_, bytes_, error)) return false;
        // Counted after the write succeeds, so the final header covers only frames that reached
        // the file.
        frames_ += std::uint64_t(frames);
        return true;
    }

    bool finish(QString& errorText) override {
        QString* error = &errorText;
        if (!file_->seek(0)) {
            *error = file_->failure();
            return false;
        }
        return writeAll(*file_, header(), error) && commit(*file_, error);
    }

private:
    wav::Bytes header() const { return wav::header(frames_, mono_ ? 1 : 2); }

    std::unique_ptr<OutputFile> file_;
    bool mono_;
    wav::Bytes bytes_;
    std::uint64_t frames_ = 0;
};

// AAC in an MPEG-4 audio container.
class AacFileWriter : public AudioFileWriter {
public:
    bool start(std::unique_ptr<OutputFile> file, const AudioFileLayout& layout, QString& error) {
        // The movie's own clock ticks per sample, so its length and edit list say the exact frame count
        // (the muxer's default of 1,000 rounds them to whole milliseconds).
        media_ = MediaFile::create(std::move(file), "ipod", sampleRate, error);
        if (!media_) return false;
        // The encoder is created before the header is written, since the container has to know its
        // stream by then.
        encoder_ = AacEncoder::create(*media_, error, layout.channels, layout.aacBitRate);
        return encoder_ && media_->writeHeader(error);
    }

    bool write(const float* left, const float* right, std::int64_t frames, QString& error) override {
        return encoder_->write(left, right, frames, error);
    }

    // The encoder finishes first, so that samples it still holds reach the container before that
    // is closed. If it fails, the container is left unfinished.
    bool finish(QString& error) override { return encoder_->finish(error) && media_->finish(error); }

private:
    std::unique_ptr<MediaFile> media_;  // declared first: the encoder goes before its file
    std::unique_ptr<AacEncoder> encoder_;
};

}  // namespace

// Stereo 16-bit audio takes 4 bytes a frame, or 176,400 bytes a second, and 4 GiB divided by that
// is about 24,347 s.
QString AudioFileWriter::wavTooLongMessage() {
    return QStringLiteral("a WAV file holds at most 6.7 hours (24,347 s) of audio; choose M4A for longer sessions");
}

std::optional<AudioFormat> audioFormatFromRaw(int raw) {
    if (raw == 0) return AudioFormat::aac;
    if (raw == 1) return AudioFormat::wav;
    return std::nullopt;
}

QString fileExtension(AudioFormat format) {
    return format == AudioFormat::wav ? QStringLiteral("wav") : QStringLiteral("m4a");
}

// If start() fails, the writer and the file it owns are destroyed on return. The AAC bit rate in
// the layout has no effect on WAV.
std::unique_ptr<AudioFileWriter> AudioFileWriter::open(const QString& path, AudioFormat format, QString& errorText,
                                                       AudioFileLayout layout) {
    QString* error = &errorText;
    auto file = OutputFile::create(path, errorText);
    if (!file) return nullptr;
    if (format == AudioFormat::wav) {
        auto writer = std::make_unique<WavFileWriter>(std::move(file), layout.channels == 1);
        if (!writer->start(error)) return nullptr;
        return writer;
    }
    auto writer = std::make_unique<AacFileWriter>();
    if (!writer->start(std::move(file), layout, errorText)) return nullptr;
    return writer;
}

}  // namespace nb
