#pragma once
// The Desktop folder's files as checklist notes show them: names to paths, and each file's
// icon, upgraded once to a thumbnail with rounded corners.
//
// Read only: nothing here writes, moves, opens in an application or executes a file. Only
// regular files are handled (a symlink counts when it leads to one). Icons come from the
// file name's extension alone; thumbnails from the freedesktop thumbnail cache, else, for
// image files, from the image itself, decoded off the main thread under an allocation
// limit. A thumbnail that arrives is announced for its path alone (thumbnailArrived): only what
// shows that file redraws; nothing about the notes or settings changed.
//
// Icons are kept for the life of the object and never evicted: a path goes from no icon, to
// the file-type icon, to the thumbnail. Main thread only, except the thumbnail work inside.

#include <QImage>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <map>
#include <optional>
#include <set>

namespace nb {

class DesktopFiles : public QObject {
    Q_OBJECT
public:
    struct Locations {
        QString desktopFolder;   // empty: there is no Desktop folder
        QString thumbnailCache;  // holds large/ and normal/; empty: no cache to read
    };

    // Thumbnails are asked for at 128 × 128 at scale 2.
    static constexpr int thumbnailPixels = 256;
    static constexpr int fileIconPixels = 128;
    static constexpr double thumbnailCornerFactor = 0.06;  // corner radius ÷ width
    static constexpr int decodeLimitMB = 128;              // QImageReader allocation limit

    // The user's Desktop folder and $XDG_CACHE_HOME/thumbnails.
    static Locations systemLocations();

    explicit DesktopFiles(Locations where, QObject* parent = nullptr);
    // Waits for thumbnail work under way; results not yet delivered are dropped.
    ~DesktopFiles() override;

    // The best icon known for the path. A cached icon is returned even when the file has
    // gone since. Otherwise none unless the path names a regular file, whose file-type icon
    // is cached and returned, and whose thumbnail is then asked for once.
    std::optional<QImage> icon(const QString& path);

    // The Desktop folder's regular files (hidden ones left out), sorted by name, each under
    // its shown name, its file name and its file name without the last extension; a later
    // file replaces an earlier one under the same key. Empty when there is no folder.
    std::map<QString, QString> byDisplayName() const;
    // The Desktop folder read here; empty when there is none.
    QString desktopFolder() const { return where_.desktopFolder; }

    // An absolute path (no NUL) that names a regular file, following symlinks.
    static bool isRegularFile(const QString& path);
    // The icon of a file type, chosen by the extension of `fileName` only.
    static QImage fileTypeIcon(const QString& fileName);
    // The thumbnail cache entries that may hold the file's thumbnail, best first:
    // <cache>/large/<md5 of the file URI>.png, then normal/.
    static std::vector<QString> cachedThumbnailPaths(const QString& cacheRoot, const QString& path);
    // The file's thumbnail: a valid cache entry (its Thumb::MTime matches the file's), else
    // for an image file the image scaled to fit 256 × 256; corners rounded. Null when
    // neither gives one. Runs on any thread.
    static QImage loadThumbnail(const QString& cacheRoot, const QString& path);

    // Blocks until the thumbnail work under way is done; its results arrive on the main
    // event loop afterwards (tests, shut-down).
    void waitForThumbnails();

signals:
    // The file's thumbnail is now its icon (on the main thread, once per path).
    void thumbnailArrived(const QString& path);

private:
    void requestThumbnail(const QString& path);
    void acceptThumbnail(const QString& path, const QImage& image);

    Locations where_;
    std::map<QString, QImage> iconCache_;
    std::set<QString> thumbRequested_;
    QThreadPool pool_;
};

}  // namespace nb
