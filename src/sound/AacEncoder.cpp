/*
 * Collects float samples in blocks of any length into encoder-sized frames and encodes them as AAC
 * into one stream of a media file. create() builds and opens the encoder, write() fills the single
 * reused frame and encodes it when full, and finish() sends the remainder and flushes. No write()
 * may follow finish(), because a flushed encoder takes no more frames. The file is held by
 * reference and must outlive the encoder.
 */
#include "sound/AacEncoder.h"

#include "sound/MediaFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
}

#include <algorithm>
#include <cstring>

namespace nb {
std::unique_ptr<AacEncoder> AacEncoder::create(MediaFile& file, QString& error, int channels, int bitRate) {
    std::unique_ptr<AacEncoder> self(new AacEncoder(file, channels == 1 ? 1 : 2, bitRate));
    if (!self->open(error)) return nullptr;
    return self;
}

bool AacEncoder::open(QString& error) {
    const AVCodec* codec = avcodec_find_encoder_by_name("aac");
    if (!codec) return failWith(QStringLiteral("no AAC encoder"), error);
    AVStream* stream = file_.addStream(error);
    encoder_ = avcodec_alloc_context3(codec);
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
    if (!stream || !encoder_ || !packet_ || !frame_) return failWith(QStringLiteral("out of memory"), error);
    streamIndex_ = stream->index;

    encoder_->sample_fmt = AV_SAMPLE_FMT_FLTP;  // float, one plane per channel: as rendered
    encoder_->sample_rate = sampleRate;
    av_channel_layout_default(&encoder_->ch_layout, channels_);
    encoder_->bit_rate = bitRate_;
    encoder_->time_base = AVRational{1, sampleRate};
    // Formats such as MP4 keep the codec setup in the file header rather than in the packets; the
    // flag must be set before the encoder is opened.
    if (file_.wantsGlobalHeader()) encoder_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int rc = avcodec_open2(encoder_, codec, nullptr);
    if (rc < 0) return failWith(avErrorText(rc), error);
    if ((rc = avcodec_parameters_from_context(stream->codecpar, encoder_)) < 0) return failWith(avErrorText(rc), error);
    stream->time_base = encoder_->time_base;

    frameSize_ = encoder_->frame_size > 0 ? encoder_->frame_size : 1024;
    frame_->nb_samples = frameSize_;
    frame_->format = encoder_->sample_fmt;
    frame_->sample_rate = sampleRate;
    if ((rc = av_channel_layout_copy(&frame_->ch_layout, &encoder_->ch_layout)) < 0) return failWith(avErrorText(rc), error);
    if ((rc = av_frame_get_buffer(frame_, 0)) < 0) return failWith(avErrorText(rc), error);
    return true;
}

AacEncoder::~AacEncoder() {
    // Uses the encoder and the packet, so it has to come before they are freed.
    drainAbandoned(encoder_, packet_);
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&encoder_);
}

bool AacEncoder::write(const float* left, const float* right, std::int64_t frames, QString& error) {
    std::int64_t done = 0;
    while (done < frames) {
        // The encoder may still hold the buffer of the last frame sent; this gets a private one
        // before new samples overwrite it.
        if (fill_ == 0) {
            if (int rc = av_frame_make_writable(frame_); rc < 0) return failWith(avErrorText(rc), error);
        }
        // With 1,024-sample frames, a first block of 1,500 gives one full frame and leaves 476; a
        // next block of 1,000 adds 548 to complete the second frame, then leaves 452.
        const int n = int(std::min<std::int64_t>(frameSize_ - fill_, frames - done));
        const std::size_t bytes = std::size_t(n) * sizeof(float);
        std::memcpy(reinterpret_cast<float*>(frame_->data[0]) + fill_, left + done, bytes);
        if (channels_ == 2) std::memcpy(reinterpret_cast<float*>(frame_->data[1]) + fill_, right + done, bytes);
        fill_ += n;
        done += n;
        if (fill_ == frameSize_ && !encode(frame_, error)) return false;
    }
    return true;
}

bool AacEncoder::finish(QString& error) {
    if (fill_ > 0) {
        frame_->nb_samples = fill_;  // the short last frame; the encoder pads it
        if (!encode(frame_, error)) return false;
    }
    return encode(nullptr, error);  // drains the encoder
}

bool AacEncoder::encode(AVFrame* frame, QString& error) {
    if (frame) {
        // The time base is one sample, so timestamps count samples: 0, 1,024, 2,048 for full
        // frames of 1,024.
        frame->pts = pts_;
        pts_ += frame->nb_samples;
        fill_ = 0;
    }
    return file_.encode(encoder_, frame, packet_, streamIndex_, error);
}

}  // namespace nb
