#include "export/FrameSink.h"

namespace nb {

bool VideoFileSink::open(const VideoSettings& settings, QString& error) {
    writer_ = VideoWriter::open(settings, error);
    return writer_ != nullptr;
}

bool VideoFileSink::write(const QImage& frame, QString& error) {
    // ARGB32 holds B, G, R, A in memory order on little-endian machines: the writer's BGRA.
    const QImage bgra = frame.convertToFormat(QImage::Format_ARGB32);
    if (bgra.isNull()) {
        error = QStringLiteral("out of memory for a frame");
        return false;
    }
    return writer_->writeFrame(bgra.constBits(), int(bgra.bytesPerLine()), error);
}

bool VideoFileSink::finish(QString& error) { return writer_->finish(error); }

}  // namespace nb
