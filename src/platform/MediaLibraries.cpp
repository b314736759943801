// FFmpeg's functions, opened on first use. The program does not link FFmpeg: linked, its libraries and
// the ninety-odd they pull in (codecs, TLS, SVG, network protocols) are mapped and relocated at start,
// about 17 MiB resident in an agent that only shows the wallpaper. Instead each function the program
// calls is defined here as a forwarder that opens its library on the first call (an export, a sound
// file, a resampled voice) and then calls the library's own function. The libraries are never closed.
//
// A forwarder finds the real function through its library's handle, which looks in that library and
// its dependencies only, never in the program: so where a program also links FFmpeg itself (the tests,
// to decode what was written), FFmpeg's calls into these names reach the forwarders and go on to the
// real functions.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/cpu.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/Log.h"

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>

namespace {

#define NB_SONAME(name, major) "lib" #name ".so." AV_STRINGIFY(major)

// FFmpeg writes its own log to standard error ("[ipod @ …] Warning, extension is not .m4a", encoder
// statistics). Every failure the program acts on comes back as a return code and is reported in its own
// words, so that log is silenced once, when the first of the libraries is opened, before any call into it.
void silenceLibraryLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        void* util = dlopen(NB_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR), RTLD_NOW | RTLD_LOCAL);
        if (void* setLevel = util ? dlsym(util, "av_log_set_level") : nullptr)
            reinterpret_cast<void (*)(int)>(setLevel)(AV_LOG_QUIET);
    });
}

class MediaLibrary {
public:
    explicit MediaLibrary(const char* soname) : soname_(soname) {}

    // The library's own function of that name; a library or function that is missing stops the program,
    // as the dynamic loader would have at start.
    template <typename Function>
    Function function(const char* name) {
        std::call_once(opened_, [this] {
            handle_ = dlopen(soname_, RTLD_NOW | RTLD_LOCAL);
            if (handle_) silenceLibraryLog();
        });
        if (!handle_) fail(dlerror());
        void* symbol = dlsym(handle_, name);
        if (!symbol) fail(dlerror());
        return reinterpret_cast<Function>(symbol);
    }

private:
    [[noreturn]] void fail(const char* error) const {
        nb::logLine(QStringLiteral("Nimbrelune: cannot load %1: %2")
                        .arg(QString::fromUtf8(soname_), QString::fromUtf8(error ? error : "unknown error")));
        std::abort();
    }

    const char* soname_;
    std::once_flag opened_;
    void* handle_ = nullptr;
};

MediaLibrary avutil{NB_SONAME(avutil, LIBAVUTIL_VERSION_MAJOR)};
MediaLibrary avcodec{NB_SONAME(avcodec, LIBAVCODEC_VERSION_MAJOR)};
MediaLibrary avformat{NB_SONAME(avformat, LIBAVFORMAT_VERSION_MAJOR)};
MediaLibrary swresample{NB_SONAME(swresample, LIBSWRESAMPLE_VERSION_MAJOR)};
MediaLibrary swscale{NB_SONAME(swscale, LIBSWSCALE_VERSION_MAJOR)};
#undef NB_SONAME

}  // namespace

// Defines `name` with its header's signature, forwarding to the function of that name in `library`.
#define NB_FORWARD(library, result, name, params, args)                                       \
    extern "C" result name params {                                                          \
        static const auto real = library.function<decltype(&name)>(#name);                   \
        return real args;                                                                     \
    }

NB_FORWARD(avutil, int, av_channel_layout_copy, (AVChannelLayout* dst, const AVChannelLayout* src), (dst, src))
NB_FORWARD(avutil, void, av_channel_layout_default, (AVChannelLayout* layout, int channels), (layout, channels))
NB_FORWARD(avutil, int, av_cpu_count, (void), ())
NB_FORWARD(avutil, AVFrame*, av_frame_alloc, (void), ())
NB_FORWARD(avutil, void, av_frame_free, (AVFrame** frame), (frame))
NB_FORWARD(avutil, int, av_frame_get_buffer, (AVFrame* frame, int align), (frame, align))
NB_FORWARD(avutil, int, av_frame_make_writable, (AVFrame* frame), (frame))
NB_FORWARD(avutil, void*, av_malloc, (size_t size), (size))
NB_FORWARD(avutil, void, av_free, (void* pointer), (pointer))
NB_FORWARD(avutil, void, av_freep, (void* pointer), (pointer))
NB_FORWARD(avutil, char*, av_strdup, (const char* text), (text))
NB_FORWARD(avutil, int, av_strerror, (int error, char* buffer, size_t size), (error, buffer, size))
NB_FORWARD(avutil, int, av_log_get_level, (void), ())
NB_FORWARD(avutil, void, av_log_set_level, (int level), (level))
NB_FORWARD(avutil, int, av_opt_set, (void* object, const char* name, const char* value, int flags),
           (object, name, value, flags))
NB_FORWARD(avutil, int, av_opt_set_int, (void* object, const char* name, int64_t value, int flags),
           (object, name, value, flags))

NB_FORWARD(avcodec, AVPacket*, av_packet_alloc, (void), ())
NB_FORWARD(avcodec, void, av_packet_free, (AVPacket** packet), (packet))
NB_FORWARD(avcodec, void, av_packet_unref, (AVPacket* packet), (packet))
NB_FORWARD(avcodec, void, av_packet_rescale_ts, (AVPacket* packet, AVRational from, AVRational to),
           (packet, from, to))
NB_FORWARD(avcodec, const AVCodec*, avcodec_find_encoder_by_name, (const char* name), (name))
NB_FORWARD(avcodec, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
NB_FORWARD(avcodec, void, avcodec_free_context, (AVCodecContext** context), (context))
NB_FORWARD(avcodec, int, avcodec_open2, (AVCodecContext* context, const AVCodec* codec, AVDictionary** options),
           (context, codec, options))
NB_FORWARD(avcodec, int, avcodec_is_open, (AVCodecContext* context), (context))
NB_FORWARD(avcodec, int, avcodec_parameters_from_context,
           (AVCodecParameters* parameters, const AVCodecContext* context), (parameters, context))
NB_FORWARD(avcodec, int, avcodec_send_frame, (AVCodecContext* context, const AVFrame* frame), (context, frame))
NB_FORWARD(avcodec, int, avcodec_receive_packet, (AVCodecContext* context, AVPacket* packet), (context, packet))

NB_FORWARD(avformat, int, avformat_alloc_output_context2,
           (AVFormatContext** context, const AVOutputFormat* format, const char* formatName, const char* fileName),
           (context, format, formatName, fileName))
NB_FORWARD(avformat, void, avformat_free_context, (AVFormatContext* context), (context))
NB_FORWARD(avformat, AVStream*, avformat_new_stream, (AVFormatContext* context, const AVCodec* codec),
           (context, codec))
NB_FORWARD(avformat, int, avformat_write_header, (AVFormatContext* context, AVDictionary** options),
           (context, options))
NB_FORWARD(avformat, int, av_interleaved_write_frame, (AVFormatContext* context, AVPacket* packet),
           (context, packet))
NB_FORWARD(avformat, int, av_write_trailer, (AVFormatContext* context), (context))
NB_FORWARD(avformat, AVIOContext*, avio_alloc_context,
           (unsigned char* buffer, int size, int writable, void* opaque,
            int (*read)(void* opaque, uint8_t* buffer, int size), int (*write)(void* opaque, uint8_t* buffer, int size),
            int64_t (*seek)(void* opaque, int64_t offset, int whence)),
           (buffer, size, writable, opaque, read, write, seek))
NB_FORWARD(avformat, void, avio_context_free, (AVIOContext** context), (context))
NB_FORWARD(avformat, void, avio_flush, (AVIOContext* context), (context))

NB_FORWARD(swresample, int, swr_alloc_set_opts2,
           (SwrContext** context, AVChannelLayout* outLayout, AVSampleFormat outFormat, int outRate,
            AVChannelLayout* inLayout, AVSampleFormat inFormat, int inRate, int logOffset, void* logContext),
           (context, outLayout, outFormat, outRate, inLayout, inFormat, inRate, logOffset, logContext))
NB_FORWARD(swresample, int, swr_init, (SwrContext* context), (context))
NB_FORWARD(swresample, void, swr_free, (SwrContext** context), (context))
NB_FORWARD(swresample, int, swr_get_out_samples, (SwrContext* context, int inSamples), (context, inSamples))
NB_FORWARD(swresample, int, swr_convert,
           (SwrContext* context, uint8_t** out, int outCount, const uint8_t** in, int inCount),
           (context, out, outCount, in, inCount))

NB_FORWARD(swscale, SwsContext*, sws_alloc_context, (void), ())
NB_FORWARD(swscale, int, sws_init_context, (SwsContext* context, SwsFilter* source, SwsFilter* destination),
           (context, source, destination))
NB_FORWARD(swscale, int, sws_scale_frame, (SwsContext* context, AVFrame* destination, const AVFrame* source),
           (context, destination, source))
NB_FORWARD(swscale, void, sws_freeContext, (SwsContext* context), (context))
