#include "sound/MediaFile.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
}

#include <cerrno>

namespace nb {
namespace {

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

}  // namespace

bool failWith(const QString& message, QString& error) {
    error = message;
    return false;
}

void drainAbandoned(AVCodecContext* encoder, AVPacket* packet) {
    if (!encoder || !avcodec_is_open(encoder) || !packet) return;
    avcodec_send_frame(encoder, nullptr);  // refused when draining has begun; the loop still empties it
    while (avcodec_receive_packet(encoder, packet) == 0) av_packet_unref(packet);
}

QString avErrorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

std::unique_ptr<MediaFile> MediaFile::create(std::unique_ptr<OutputFile> file, const char* formatName,
                                             int movieTimescale, QString& error) {
    std::unique_ptr<MediaFile> self(new MediaFile(std::move(file)));
    // The encoders' statistics are chatter on standard error; warnings and errors still show.
    if (av_log_get_level() == AV_LOG_INFO) av_log_set_level(AV_LOG_WARNING);
    int rc = avformat_alloc_output_context2(&self->format_, nullptr, formatName, nullptr);
    if (rc < 0 || !self->format_) return failWith(avErrorText(rc), error), nullptr;
    self->format_->url = av_strdup(self->file_->path().toUtf8().constData());  // the muxer checks its extension
    if (movieTimescale > 0 &&
        (rc = av_opt_set_int(self->format_->priv_data, "movie_timescale", movieTimescale, 0)) < 0) {
        return failWith(avErrorText(rc), error), nullptr;
    }
    constexpr int ioSize = 1 << 16;
    auto* ioBuffer = static_cast<std::uint8_t*>(av_malloc(ioSize));
    if (ioBuffer) {
        self->io_ = avio_alloc_context(ioBuffer, ioSize, 1, self->file_.get(), nullptr, writeToFile, seekInFile);
    }
    if (!self->io_) {
        av_free(ioBuffer);
        return failWith(QStringLiteral("out of memory"), error), nullptr;
    }
    self->format_->pb = self->io_;
    self->format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    return self;
}

MediaFile::~MediaFile() {
    if (io_) {
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    avformat_free_context(format_);
}

bool MediaFile::wantsGlobalHeader() const { return format_->oformat->flags & AVFMT_GLOBALHEADER; }

AVStream* MediaFile::addStream(QString& error) {
    AVStream* stream = avformat_new_stream(format_, nullptr);
    if (!stream) error = QStringLiteral("out of memory");
    return stream;
}

bool MediaFile::writeHeader(QString& error) {
    if (int rc = avformat_write_header(format_, nullptr); rc < 0) return failWith(fileFailure(rc), error);
    headerWritten_ = true;
    return true;
}

bool MediaFile::writePacket(AVPacket* packet, int streamIndex, int timeBaseNum, int timeBaseDen, QString& error) {
    av_packet_rescale_ts(packet, AVRational{timeBaseNum, timeBaseDen}, format_->streams[streamIndex]->time_base);
    packet->stream_index = streamIndex;
    if (int rc = av_interleaved_write_frame(format_, packet); rc < 0) return failWith(fileFailure(rc), error);
    return true;
}

bool MediaFile::encode(AVCodecContext* encoder, AVFrame* frame, AVPacket* packet, int streamIndex, QString& error) {
    int rc = avcodec_send_frame(encoder, frame);
    if (rc < 0) return failWith(avErrorText(rc), error);
    for (;;) {
        rc = avcodec_receive_packet(encoder, packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (rc < 0) return failWith(avErrorText(rc), error);
        if (!writePacket(packet, streamIndex, encoder->time_base.num, encoder->time_base.den, error)) return false;
    }
}

bool MediaFile::finish(QString& error) {
    if (!headerWritten_) return failWith(QStringLiteral("the file has no header"), error);
    if (int rc = av_write_trailer(format_); rc < 0) return failWith(fileFailure(rc), error);
    avio_flush(io_);
    if (io_->error < 0) return failWith(fileFailure(io_->error), error);
    if (file_->commit()) return true;
    return failWith(file_->failure(), error);
}

QString MediaFile::fileFailure(int code) const {
    if (!file_->failure().isEmpty()) return file_->failure();  // the system's reason, from the file
    return QStringLiteral("cannot write %1: %2").arg(file_->path(), avErrorText(code));
}

}  // namespace nb
