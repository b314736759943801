#include "export/VideoWriter.h"

#include "platform/OutputFile.h"
#include "sound/AacEncoder.h"
#include "sound/MediaFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/cpu.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <utility>

namespace nb {
namespace {

constexpr int kScalerThreads = 8;  // beyond this a 1080p conversion gains little

// The rate control's bounds, in seconds of the average rate: the most the stream runs at in one second,
// and the decoder buffer it runs through. Together they bound any second of the file to twice the average.
// With the peak at the average libx264 runs at a constant rate, padding what the pictures leave unused.
constexpr double kPeakRate = 1.0;
constexpr double kBufferSeconds = 1.0;

class Mp4Writer final : public VideoWriter {
public:
    explicit Mp4Writer(const VideoSettings& settings) : settings_(settings) {}
    Mp4Writer(const Mp4Writer&) = delete;
    Mp4Writer& operator=(const Mp4Writer&) = delete;

    ~Mp4Writer() override {
        drainAbandoned(encoder_, packet_);
        sws_freeContext(scaler_);
        av_frame_free(&source_);
        av_frame_free(&frame_);
        av_packet_free(&packet_);
        avcodec_free_context(&encoder_);
    }

    bool start(std::unique_ptr<OutputFile> file, QString& error) {
        media_ = MediaFile::create(std::move(file), "mp4", 0, error);
        if (!media_ || !openVideo(error)) return false;
        if (settings_.withAudio && !(audio_ = AacEncoder::create(*media_, error))) return false;
        return media_->writeHeader(error);
    }

    bool writeFrame(const std::uint8_t* pixels, int stride, QString& error) override {
        if (int rc = av_frame_make_writable(frame_); rc < 0) return failWith(avErrorText(rc), error);
        source_->data[0] = const_cast<std::uint8_t*>(pixels);  // only read
        source_->linesize[0] = stride;
        if (int rc = sws_scale_frame(scaler_, frame_, source_); rc < 0) return failWith(avErrorText(rc), error);
        frame_->pts = frames_;
        if (!encode(frame_, error)) return false;
        ++frames_;
        return true;
    }

    bool writeAudio(const float* left, const float* right, std::int64_t frames, QString& error) override {
        if (!audio_) return failWith(QStringLiteral("the video was opened without a sound track"), error);
        return audio_->write(left, right, frames, error);
    }

    bool finish(QString& error) override {
        if (!encode(nullptr, error)) return false;  // drains the video encoder
        if (audio_ && !audio_->finish(error)) return false;
        return media_->finish(error);
    }

    std::int64_t framesWritten() const override { return frames_; }

private:
    bool openVideo(QString& error) {
        const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
        if (!codec) return failWith(QStringLiteral("no H.264 encoder (libx264)"), error);
        AVStream* stream = media_->addStream(error);
        encoder_ = avcodec_alloc_context3(codec);
        packet_ = av_packet_alloc();
        frame_ = av_frame_alloc();
        if (!stream || !encoder_ || !packet_ || !frame_) return failWith(QStringLiteral("out of memory"), error);
        streamIndex_ = stream->index;

        encoder_->width = settings_.width;
        encoder_->height = settings_.height;
        encoder_->pix_fmt = AV_PIX_FMT_YUV420P;
        encoder_->time_base = AVRational{1, settings_.fps};
        encoder_->framerate = AVRational{settings_.fps, 1};
        encoder_->bit_rate = settings_.bitRate;
        // A bounded buffer (VBV): without it a fade from black spends most of a short file in its first
        // second. libx264 chooses the level with the buffer in view, so the file names a level it fits.
        encoder_->rc_max_rate = peakBitRate(settings_.bitRate);
        encoder_->rc_buffer_size = int(bufferBits(settings_.bitRate));
        // A short file, or one of plain pictures, falls well short of the average on libx264's own (a tenth to
        // a quarter in ten seconds of 1080p): the constant-rate stream's filler keeps it at the average.
        av_opt_set(encoder_->priv_data, "nal-hrd", "cbr", 0);
        encoder_->thread_count = 0;  // libx264 picks its frame threads for the machine, as the ffmpeg command does
        if (media_->wantsGlobalHeader()) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        av_opt_set(encoder_->priv_data, "preset", settings_.preset.toUtf8().constData(), 0);
        int rc = avcodec_open2(encoder_, codec, nullptr);
        if (rc < 0) return failWith(QStringLiteral("cannot open the H.264 encoder: ") + avErrorText(rc), error);
        if ((rc = avcodec_parameters_from_context(stream->codecpar, encoder_)) < 0) return failWith(avErrorText(rc), error);
        stream->time_base = encoder_->time_base;
        stream->avg_frame_rate = encoder_->framerate;

        frame_->format = encoder_->pix_fmt;
        frame_->width = settings_.width;
        frame_->height = settings_.height;
        if ((rc = av_frame_get_buffer(frame_, 0)) < 0) return failWith(avErrorText(rc), error);
        if (!(source_ = av_frame_alloc())) return failWith(QStringLiteral("out of memory"), error);
        source_->format = AV_PIX_FMT_BGRA;
        source_->width = settings_.width;
        source_->height = settings_.height;
        if (!(scaler_ = openScaler())) return failWith(QStringLiteral("no colour conversion from BGRA to yuv420p"), error);
        return true;
    }

    // BGRA to yuv420p in horizontal bands on several threads: the same picture as on one, in a fraction of
    // its time, which otherwise adds to every frame's encoding.
    SwsContext* openScaler() const {
        SwsContext* scaler = sws_alloc_context();
        if (!scaler) return nullptr;
        const std::pair<const char*, std::int64_t> options[] = {
            {"srcw", settings_.width},   {"srch", settings_.height},          {"src_format", AV_PIX_FMT_BGRA},
            {"dstw", settings_.width},   {"dsth", settings_.height},          {"dst_format", AV_PIX_FMT_YUV420P},
            {"sws_flags", SWS_BILINEAR}, {"threads", std::min(av_cpu_count(), kScalerThreads)},
        };
        for (const auto& [name, value] : options) av_opt_set_int(scaler, name, value, 0);
        if (sws_init_context(scaler, nullptr, nullptr) < 0) {
            sws_freeContext(scaler);
            return nullptr;
        }
        return scaler;
    }

    bool encode(AVFrame* frame, QString& error) {
        return media_->encode(encoder_, frame, packet_, streamIndex_, error);
    }

    VideoSettings settings_;
    std::unique_ptr<MediaFile> media_;  // declared first: the encoders go before their file
    std::unique_ptr<AacEncoder> audio_;
    AVCodecContext* encoder_ = nullptr;
    AVPacket* packet_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVFrame* source_ = nullptr;  // the caller's BGRA pixels of the frame being written, not owned
    SwsContext* scaler_ = nullptr;
    int streamIndex_ = -1;
    std::int64_t frames_ = 0;
};

}  // namespace

std::int64_t VideoWriter::averageBitRate(int width, int height, int fps, double bitsPerPixel) {
    const double bits = double(width) * double(height) * double(fps) * bitsPerPixel;
    if (!std::isfinite(bits) || bits < 0) return 0;
    return bits >= 9.0e18 ? std::int64_t(9.0e18) : std::int64_t(bits);
}

std::int64_t VideoWriter::peakBitRate(std::int64_t average) { return std::int64_t(double(average) * kPeakRate); }

std::int64_t VideoWriter::bufferBits(std::int64_t average) { return std::int64_t(double(average) * kBufferSeconds); }

QString VideoWriter::invalidField(const VideoSettings& s) {
    if (s.width < 2 || s.width % 2 != 0) return QStringLiteral("width");
    if (s.height < 2 || s.height % 2 != 0) return QStringLiteral("height");
    if (s.fps < 1) return QStringLiteral("fps");
    if (s.bitRate < minBitRate || s.bitRate > maxBitRate) return QStringLiteral("bit rate");
    return {};
}

std::unique_ptr<VideoWriter> VideoWriter::open(const VideoSettings& settings, QString& error) {
    if (const QString field = invalidField(settings); !field.isEmpty()) {
        error = QStringLiteral("invalid video settings: ") + field;
        return nullptr;
    }
    auto file = OutputFile::create(settings.path, error);
    if (!file) return nullptr;
    auto writer = std::make_unique<Mp4Writer>(settings);
    if (!writer->start(std::move(file), error)) return nullptr;
    return writer;
}

}  // namespace nb
