#include "notes/views/DesktopFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QObject>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nb {

namespace {

// Opens a path for reading only when it leads to a regular file. The file is opened without
// blocking and checked after opening, so a path swapped for a FIFO or a device after an
// earlier check cannot stall or feed the reader.
std::unique_ptr<QFile> openRegularFile(const QString& path) {
    if (!DesktopFiles::isRegularFile(path)) return nullptr;
    const QByteArray local = QFile::encodeName(path);
    const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    return file;
}

std::optional<qint64> modificationSeconds(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return qint64(st.st_mtime);
}

QImage roundedCorners(const QImage& source) {
    QImage out(source.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    const double radius = DesktopFiles::thumbnailCornerFactor * source.width();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(QPointF(0, 0), QSizeF(source.size())), radius, radius);
    p.setClipPath(clip);
    p.drawImage(0, 0, source);
    p.end();
    return out;
}

// A thumbnail cache entry, when it is a readable PNG made from the file as it is now.
QImage readCachedThumbnail(const QString& entry, qint64 fileSeconds) {
    auto file = openRegularFile(entry);
    if (!file) return {};
    QImageReader reader(file.get(), "png");
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(DesktopFiles::decodeLimitMB);
    QImage image = reader.read();
    // The stamp is read from the image: the reader's own text() splits keys at ':'.
    bool ok = false;
    const qint64 stamp = image.text(QStringLiteral("Thumb::MTime")).toLongLong(&ok);
    if (!ok || stamp != fileSeconds) return {};  // stale, or not a cache entry
    return image;
}

// The image format to decode a file with, chosen by its extension; empty for other files.
QByteArray imageFormatFor(const QString& path) {
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toUtf8();
    if (suffix.isEmpty()) return {};
    return QImageReader::supportedImageFormats().contains(suffix) ? suffix : QByteArray();
}

QImage readImageThumbnail(const QString& path) {
    const QByteArray format = imageFormatFor(path);
    if (format.isEmpty()) return {};
    auto file = openRegularFile(path);
    if (!file) return {};
    QImageReader reader(file.get(), format);
    reader.setDecideFormatFromContent(false);
    reader.setAllocationLimit(DesktopFiles::decodeLimitMB);
    const QSize full = reader.size();
    const QSize box(DesktopFiles::thumbnailPixels, DesktopFiles::thumbnailPixels);
    // Decoders that can scale while reading (JPEG) then never hold the full image.
    if (full.isValid() && (full.width() > box.width() || full.height() > box.height()))
        reader.setScaledSize(full.scaled(box, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.isNull()) return {};
    if (image.width() > box.width() || image.height() > box.height())
        image = image.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

}  // namespace

DesktopFiles::Locations DesktopFiles::systemLocations() {
    Locations where;
    where.desktopFolder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!cache.isEmpty()) where.thumbnailCache = QDir(cache).filePath(QStringLiteral("thumbnails"));
    return where;
}

DesktopFiles::DesktopFiles(Locations where, QObject* parent) : QObject(parent), where_(std::move(where)) {
    pool_.setMaxThreadCount(1);  // one decode at a time keeps memory bounded
}

DesktopFiles::~DesktopFiles() {
    pool_.clear();
    pool_.waitForDone();
}

bool DesktopFiles::isRegularFile(const QString& path) {
    if (path.isEmpty() || path.contains(QChar(0)) || !QDir::isAbsolutePath(path)) return false;
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<QImage> DesktopFiles::icon(const QString& path) {
    if (auto cached = iconCache_.find(path); cached != iconCache_.end()) {
        requestThumbnail(path);
        return cached->second;
    }
    if (!isRegularFile(path)) return std::nullopt;
    QImage image = fileTypeIcon(QFileInfo(path).fileName());
    if (image.isNull()) return std::nullopt;
    iconCache_[path] = image;
    requestThumbnail(path);
    return image;
}

QImage DesktopFiles::fileTypeIcon(const QString& fileName) {
    static const QMimeDatabase mimes;
    const QMimeType type = mimes.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull()) icon = QFileIconProvider().icon(QAbstractFileIconProvider::File);
    if (icon.isNull()) return {};
    return icon.pixmap(QSize(fileIconPixels, fileIconPixels)).toImage();
}

std::vector<QString> DesktopFiles::cachedThumbnailPaths(const QString& cacheRoot, const QString& path) {
    if (cacheRoot.isEmpty()) return {};
    const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
    const QString name = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex()) +
                         QStringLiteral(".png");
    const QDir root(cacheRoot);
    return {root.filePath(QStringLiteral("large/") + name), root.filePath(QStringLiteral("normal/") + name)};
}

QImage DesktopFiles::loadThumbnail(const QString& cacheRoot, const QString& path) {
    const auto seconds = modificationSeconds(path);
    if (!seconds || !isRegularFile(path)) return {};
    QImage image;
    for (const QString& entry : cachedThumbnailPaths(cacheRoot, path)) {
        image = readCachedThumbnail(entry, *seconds);
        if (!image.isNull()) break;
    }
    if (image.isNull()) image = readImageThumbnail(path);
    if (image.isNull()) return {};
    return roundedCorners(image);
}

void DesktopFiles::requestThumbnail(const QString& path) {
    if (!thumbRequested_.insert(path).second) return;
    const QString cacheRoot = where_.thumbnailCache;
    pool_.start([this, cacheRoot, path] {
        QImage image = loadThumbnail(cacheRoot, path);
        if (image.isNull()) return;  // the file-type icon stays; not asked again this run
        // Delivered on the main thread; dropped with the events of this object when it is gone.
        QMetaObject::invokeMethod(
            this, [this, path, image] { acceptThumbnail(path, image); }, Qt::QueuedConnection);
    });
}

void DesktopFiles::acceptThumbnail(const QString& path, const QImage& image) {
    iconCache_[path] = image;
    emit thumbnailArrived(path);
}

void DesktopFiles::waitForThumbnails() { pool_.waitForDone(); }

std::map<QString, QString> DesktopFiles::byDisplayName() const {
    std::map<QString, QString> names;
    if (where_.desktopFolder.isEmpty()) return names;
    const QDir folder(where_.desktopFolder);
    if (!folder.exists()) return names;
    // Without QDir::Hidden, dot files are left out; QDir::Files leaves out folders and devices.
    const QFileInfoList entries = folder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        const QString path = entry.absoluteFilePath();
        if (!isRegularFile(path)) continue;
        // The file manager shows a file under its file name.
        names[entry.fileName()] = path;
        names[entry.completeBaseName()] = path;
    }
    return names;
}

}  // namespace nb
