#pragma once
// Reading a media file back with FFmpeg's own decoders, for tests of the files we write.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QString>

#include <cstdint>
#include <functional>

// Decodes every packet of stream `index` of an opened file (reading the file to its end), handing each
// decoded frame to `onFrame`.
inline void decodeStream(AVFormatContext* format, int index, const std::function<void(const AVFrame&)>& onFrame) {
    const AVCodecParameters* par = format->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    AVCodecContext* decoder = avcodec_alloc_context3(codec);
    avcodec_parameters_to_context(decoder, par);
    avcodec_open2(decoder, codec, nullptr);
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto drain = [&] {
        while (avcodec_receive_frame(decoder, frame) == 0) onFrame(*frame);
    };
    while (av_read_frame(format, packet) >= 0) {
        if (packet->stream_index == index) {
            avcodec_send_packet(decoder, packet);
            drain();
        }
        av_packet_unref(packet);
    }
    avcodec_send_packet(decoder, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
}

// What a written audio file holds, read back: its length, format and decoded sample count.
struct DecodedAudio {
    double seconds = 0;
    int sampleRate = 0;
    int channels = 0;
    QString codec;
    std::int64_t bitRate = 0;  // as the stream states it
    std::int64_t samples = 0;  // decoded per channel
};

inline DecodedAudio decodeAudio(const QString& path) {
    DecodedAudio d;
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0) return d;
    avformat_find_stream_info(format, nullptr);
    const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (index >= 0) {
        const AVCodecParameters* par = format->streams[index]->codecpar;
        d.seconds = double(format->duration) / AV_TIME_BASE;
        d.sampleRate = par->sample_rate;
        d.channels = par->ch_layout.nb_channels;
        d.codec = QString::fromUtf8(avcodec_get_name(par->codec_id));
        d.bitRate = par->bit_rate;
        decodeStream(format, index, [&](const AVFrame& frame) { d.samples += frame.nb_samples; });
    }
    avformat_close_input(&format);
    return d;
}
