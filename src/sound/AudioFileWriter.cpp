#include "sound/AudioFileWriter.h"

#include "platform/OutputFile.h"
#include "sound/WavFormat.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstring>

namespace nb {
namespace {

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
    explicit WavFileWriter(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}

    bool start(QString* error) { return writeAll(*file_, wav::header(0), error); }

    bool write(const float* left, const float* right, std::int64_t frames, QString& errorText) override {
        QString* error = &errorText;
        if (frames <= 0) return true;
        if (std::uint64_t(frames) > wav::maxFrames - frames_) {
            *error = wavTooLongMessage();
            return false;
        }
        bytes_.clear();
        wav::appendFrames(bytes_, left, right, std::size_t(frames));
        if (!writeAll(*file_, bytes_, error)) return false;
        frames_ += std::uint64_t(frames);
        return true;
    }

    bool finish(QString& errorText) override {
        QString* error = &errorText;
        if (!file_->seek(0)) {
            *error = file_->failure();
            return false;
        }
        return writeAll(*file_, wav::header(frames_), error) && commit(*file_, error);
    }

private:
    std::unique_ptr<OutputFile> file_;
    wav::Bytes bytes_;
    std::uint64_t frames_ = 0;
};

QString avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// The failed write's own error number, for the muxer to hand back.
int ioError(const OutputFile& file) { return AVERROR(file.failureCode() ? file.failureCode() : EIO); }

#if LIBAVFORMAT_VERSION_MAJOR >= 61
int writeToFile(void* opaque, const std::uint8_t* data, int size) {
#else
int writeToFile(void* opaque, std::uint8_t* data, int size) {
#endif
    auto* file = static_cast<OutputFile*>(opaque);
    return file->write(reinterpret_cast<const char*>(data), size) == size ? size : ioError(*file);
}

std::int64_t seekInFile(void* opaque, std::int64_t offset, int whence) {
    auto* file = static_cast<OutputFile*>(opaque);
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE: return file->size();
    case SEEK_SET: break;
    case SEEK_CUR: offset += file->pos(); break;
    case SEEK_END: offset += file->size(); break;
    default: return AVERROR(EINVAL);
    }
    return file->seek(offset) ? offset : ioError(*file);
}

// AAC in an MPEG-4 audio container, fed in frames of the encoder's size (1,024 samples).
class AacFileWriter : public AudioFileWriter {
public:
    explicit AacFileWriter(std::unique_ptr<OutputFile> file) : file_(std::move(file)) {}
    AacFileWriter(const AacFileWriter&) = delete;
    AacFileWriter& operator=(const AacFileWriter&) = delete;

    ~AacFileWriter() override {
        drainUnfinished();
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&encoder_);
        if (io_) {
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        }
        avformat_free_context(format_);
    }

    bool start(QString* error) {
        const AVCodec* codec = avcodec_find_encoder_by_name("aac");
        if (!codec) return fail(QStringLiteral("no AAC encoder"), error);
        // The encoder's statistics are chatter on standard error; warnings and errors still show.
        if (av_log_get_level() == AV_LOG_INFO) av_log_set_level(AV_LOG_WARNING);
        int rc = avformat_alloc_output_context2(&format_, nullptr, "ipod", nullptr);
        if (rc < 0 || !format_) return fail(avError(rc), error);
        format_->url = av_strdup(file_->path().toUtf8().constData());  // the muxer checks its extension
        // The movie's own clock ticks per sample, so its length and edit list say the exact frame count
        // (the muxer's default of 1,000 rounds them to whole milliseconds).
        if ((rc = av_opt_set_int(format_->priv_data, "movie_timescale", sampleRate, 0)) < 0) {
            return fail(avError(rc), error);
        }
        stream_ = avformat_new_stream(format_, nullptr);
        encoder_ = avcodec_alloc_context3(codec);
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        if (!stream_ || !encoder_ || !packet_ || !frame_) return fail(QStringLiteral("out of memory"), error);

        encoder_->sample_fmt = AV_SAMPLE_FMT_FLTP;  // float, one plane per channel: as rendered
        encoder_->sample_rate = sampleRate;
        av_channel_layout_default(&encoder_->ch_layout, 2);
        encoder_->bit_rate = aacBitRate;
        encoder_->time_base = AVRational{1, sampleRate};
        if (format_->oformat->flags & AVFMT_GLOBALHEADER) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((rc = avcodec_open2(encoder_, codec, nullptr)) < 0) return fail(avError(rc), error);
        if ((rc = avcodec_parameters_from_context(stream_->codecpar, encoder_)) < 0) return fail(avError(rc), error);
        stream_->time_base = encoder_->time_base;

        constexpr int ioSize = 1 << 16;
        auto* ioBuffer = static_cast<std::uint8_t*>(av_malloc(ioSize));
        if (ioBuffer) io_ = avio_alloc_context(ioBuffer, ioSize, 1, file_.get(), nullptr, writeToFile, seekInFile);
        if (!io_) {
            av_free(ioBuffer);
            return fail(QStringLiteral("out of memory"), error);
        }
        format_->pb = io_;
        format_->flags |= AVFMT_FLAG_CUSTOM_IO;
        if ((rc = avformat_write_header(format_, nullptr)) < 0) return fail(avError(rc), error);

        frameSize_ = encoder_->frame_size > 0 ? encoder_->frame_size : 1024;
        frame_->nb_samples = frameSize_;
        frame_->format = encoder_->sample_fmt;
        frame_->sample_rate = sampleRate;
        rc = av_channel_layout_copy(&frame_->ch_layout, &encoder_->ch_layout);
        if (rc < 0) return fail(avError(rc), error);
        if ((rc = av_frame_get_buffer(frame_, 0)) < 0) return fail(avError(rc), error);
        return true;
    }

    bool write(const float* left, const float* right, std::int64_t frames, QString& errorText) override {
        QString* error = &errorText;
        std::int64_t done = 0;
        while (done < frames) {
            if (fill_ == 0) {
                if (int rc = av_frame_make_writable(frame_); rc < 0) return fail(avError(rc), error);
            }
            const int n = int(std::min<std::int64_t>(frameSize_ - fill_, frames - done));
            const std::size_t bytes = std::size_t(n) * sizeof(float);
            std::memcpy(reinterpret_cast<float*>(frame_->data[0]) + fill_, left + done, bytes);
            std::memcpy(reinterpret_cast<float*>(frame_->data[1]) + fill_, right + done, bytes);
            fill_ += n;
            done += n;
            if (fill_ == frameSize_ && !encode(frame_, error)) return false;
        }
        return true;
    }

    bool finish(QString& errorText) override {
        QString* error = &errorText;
        if (fill_ > 0) {
            frame_->nb_samples = fill_;  // the short last frame; the encoder pads it
            if (!encode(frame_, error)) return false;
        }
        if (!encode(nullptr, error)) return false;  // drains the encoder
        if (int rc = av_write_trailer(format_); rc < 0) return fail(fileFailure(rc), error);
        avio_flush(io_);
        if (io_->error < 0) return fail(fileFailure(io_->error), error);
        return commit(*file_, error);
    }

private:
    bool encode(AVFrame* frame, QString* error) {
        if (frame) {
            frame->pts = pts_;
            pts_ += frame->nb_samples;
            fill_ = 0;
        }
        int rc = avcodec_send_frame(encoder_, frame);
        if (rc < 0) return fail(avError(rc), error);
        for (;;) {
            rc = avcodec_receive_packet(encoder_, packet_);
            if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
            if (rc < 0) return fail(avError(rc), error);
            av_packet_rescale_ts(packet_, encoder_->time_base, stream_->time_base);
            packet_->stream_index = stream_->index;
            rc = av_interleaved_write_frame(format_, packet_);
            if (rc < 0) return fail(fileFailure(rc), error);
        }
    }

    QString fileFailure(int code) const {
        if (!file_->failure().isEmpty()) return file_->failure();  // the system's reason, from the file
        return QStringLiteral("cannot write %1: %2").arg(file_->path(), avError(code));
    }

    // An encoder closed with frames still queued complains on standard error: an abandoned file's
    // frames are drained and dropped instead. (A finished file's encoder is empty already.)
    void drainUnfinished() {
        if (!encoder_ || !avcodec_is_open(encoder_) || !packet_) return;
        avcodec_send_frame(encoder_, nullptr);  // refused when draining has begun; the loop still empties it
        while (avcodec_receive_packet(encoder_, packet_) == 0) av_packet_unref(packet_);
    }

    static bool fail(const QString& message, QString* error) {
        *error = message;
        return false;
    }

    std::unique_ptr<OutputFile> file_;
    AVFormatContext* format_ = nullptr;
    AVStream* stream_ = nullptr;
    AVCodecContext* encoder_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVIOContext* io_ = nullptr;
    int frameSize_ = 1024;
    int fill_ = 0;
    std::int64_t pts_ = 0;
};

}  // namespace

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

std::unique_ptr<AudioFileWriter> AudioFileWriter::open(const QString& path, AudioFormat format, QString& errorText) {
    QString* error = &errorText;
    auto file = OutputFile::create(path, errorText);
    if (!file) return nullptr;
    if (format == AudioFormat::wav) {
        auto writer = std::make_unique<WavFileWriter>(std::move(file));
        if (!writer->start(error)) return nullptr;
        return writer;
    }
    auto writer = std::make_unique<AacFileWriter>(std::move(file));
    if (!writer->start(error)) return nullptr;
    return writer;
}

}  // namespace nb
