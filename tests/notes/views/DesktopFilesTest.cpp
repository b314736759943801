// The Desktop folder's files: names, regular files only, icons by extension, thumbnails.
#include "notes/NotesTestSupport.h"
#include "notes/views/DesktopFiles.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace nb {
namespace {

// Checks DesktopFiles against real files in temporary folders, so that links, pipes and
// modification times behave as the system makes them. The fixture ties one desktop folder and one
// thumbnail cache to a DesktopFiles object and records its thumbnailArrived signals. A lookup test
// writes its files, calls icon(), which answers at once and may start thumbnail work, then calls
// settle() before it looks at the replaced image or the redraw count. The rules for names, cache
// paths and scaling are tested through static functions, which give their result directly and need
// no settling.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Whole seconds, the unit the tests stamp into Thumb::MTime. The check is an EXPECT because ASSERT
// macros return without a value and so compile only in void functions; if stat fails, the zeroed
// struct makes the result 0.
qint64 mtimeOf(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return qint64(st.st_mtime);
}

// QImage leaves the pixels of a new image uninitialised, so the fill is what makes size and colour
// checks repeatable.
QImage solid(QSize size, QColor colour) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A thumbnail cache entry as a file manager writes it.
void writeCacheEntry(const QString& entry, QImage image, bool stamped, qint64 mtime) {
    // Saving an image does not create folders, and the large and normal folders are absent from a
    // fresh cache.
    QDir().mkpath(QFileInfo(entry).path());
    // The text is stored inside the PNG, so it has to be set before the save. The image was passed
    // by value, so the caller's copy stays unstamped.
    if (stamped) image.setText(QStringLiteral("Thumb::MTime"), QString::number(mtime));
    ASSERT_TRUE(image.save(entry, "png"));
}

// The paths whose thumbnails arrived, in order.
struct Arrivals {
    QStringList paths;
    // The lambda keeps this object's address, so an Arrivals must stay where it was built for as
    // long as the files object can emit.
    explicit Arrivals(DesktopFiles& files) {
        QObject::connect(&files, &DesktopFiles::thumbnailArrived, [this](const QString& path) { paths << path; });
    }
};

// Members are built in the order they are declared: both folders first, since files takes their
// paths, then arrivals, which connects to files. Destruction runs the other way, so files is gone
// before its folders are removed. Googletest builds a new fixture for each test, so the cache and
// the redraw count start empty.
class DesktopFilesTest : public ::testing::Test {
protected:
    TempDir desktop;
    TempDir cache;
    DesktopFiles files{{desktop.dir.path(), cache.dir.path()}};
    Arrivals arrivals{files};

    // Lets thumbnail work finish and deliver its results.
    void settle() {
        // Both steps are needed, in this order. The wait ends the work but delivers nothing by
        // itself; the results are waiting as posted events, and no event loop runs here to hand
        // them out.
        files.waitForThumbnails();
        QCoreApplication::sendPostedEvents();
    }
    int redraws() const { return int(arrivals.paths.size()); }
};

// Links are judged by what they lead to: to-notes counts because its target is a regular file,
// while to-folder, to-device and dangling do not.
TEST_F(DesktopFilesTest, OnlyRegularFilesCount) {
    writeFile(desktop.file("notes.txt"), "hello");
    QDir(desktop.dir.path()).mkdir("Folder");
    ASSERT_EQ(::symlink(QFile::encodeName(desktop.file("Folder")).constData(),
                        QFile::encodeName(desktop.file("to-folder")).constData()), 0);
    ASSERT_EQ(::symlink("/dev/null", QFile::encodeName(desktop.file("to-device")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(desktop.file("notes.txt")).constData(),
                        QFile::encodeName(desktop.file("to-notes")).constData()), 0);
    ASSERT_EQ(::symlink("/nonexistent/target", QFile::encodeName(desktop.file("dangling")).constData()), 0);
    // Opening a pipe for reading blocks until a writer appears, so a check that opened the file to
    // find out its kind would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(desktop.file("pipe")).constData(), 0600), 0);

    struct Case {
        QString path;
        bool regular;
    };
    // The last path holds a NUL character. A system call given it as a C string would stop there
    // and see the existing notes.txt, so the path has to be refused as a whole.
    const Case cases[] = {
        {desktop.file("notes.txt"), true},
        {desktop.file("to-notes"), true},
        {desktop.file("Folder"), false},
        {desktop.file("to-folder"), false},
        {desktop.file("to-device"), false},
        {desktop.file("dangling"), false},
        {desktop.file("pipe"), false},
        {QStringLiteral("/dev/null"), false},
        {desktop.file("missing.txt"), false},
        {QStringLiteral("notes.txt"), false},  // relative
        {QString(), false},
        {desktop.file("notes.txt") + QChar(0) + QStringLiteral("x"), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopFiles::isRegularFile(c.path), c.regular) << c.path.toStdString();
        // The same table serves both calls: a path has an icon exactly when it is a regular file.
        EXPECT_EQ(files.icon(c.path).has_value(), c.regular) << c.path.toStdString();
    }
    settle();
}

TEST_F(DesktopFilesTest, NamesMapToPaths) {
    writeFile(desktop.file("report.pdf"), "%PDF");
    writeFile(desktop.file("report.txt"), "text");
    writeFile(desktop.file("archive.tar.gz"), "gz");
    writeFile(desktop.file(".hidden"), "secret");
    writeFile(desktop.file(".hidden.txt"), "secret");
    QDir(desktop.dir.path()).mkdir("Folder");
    ASSERT_EQ(::symlink("/dev/null", QFile::encodeName(desktop.file("device")).constData()), 0);
    ASSERT_EQ(::symlink(QFile::encodeName(desktop.file("Folder")).constData(),
                        QFile::encodeName(desktop.file("to-folder")).constData()), 0);
    // A link to a regular file is listed under its own name and its own path, not those of its
    // target.
    ASSERT_EQ(::symlink(QFile::encodeName(desktop.file("report.pdf")).constData(),
                        QFile::encodeName(desktop.file("shortcut.pdf")).constData()), 0);

    // The maps are compared whole, so a hidden file, folder or device that slipped in would fail
    // the test too. Each file appears under its full name and again without its last extension:
    // archive.tar.gz also gives archive.tar, but not archive.
    const std::map<QString, QString> expected{
        {"report.pdf", desktop.file("report.pdf")},
        {"report.txt", desktop.file("report.txt")},
        {"report", desktop.file("report.txt")},  // the later of the two in name order
        {"archive.tar.gz", desktop.file("archive.tar.gz")},
        {"archive.tar", desktop.file("archive.tar.gz")},
        {"shortcut.pdf", desktop.file("shortcut.pdf")},
        {"shortcut", desktop.file("shortcut.pdf")},
    };
    EXPECT_EQ(files.byDisplayName(), expected);
}

TEST(DesktopFilesLocationTest, NoFolderGivesNoNames) {
    TempDir temp;
    // QDir takes an empty path for the working directory, so an unset folder needs its own
    // handling or the names of unrelated files would be listed.
    DesktopFiles none({QString(), QString()});
    EXPECT_TRUE(none.byDisplayName().empty());
    DesktopFiles missing({temp.file("no-such-folder"), QString()});
    EXPECT_TRUE(missing.byDisplayName().empty());
}

TEST_F(DesktopFilesTest, IconsFollowTheExtensionNotTheContent) {
    // PNG bytes in a file named .txt get the text icon; the file is never read for it.
    const QString disguised = desktop.file("picture.txt");
    // The format is given explicitly because the .txt extension would not tell Qt to write a PNG.
    ASSERT_TRUE(solid({8, 8}, Qt::red).save(disguised, "png"));
    // No file called other.txt exists; the name alone is enough to choose an icon.
    const QImage textIcon = DesktopFiles::fileTypeIcon(QStringLiteral("other.txt"));
    ASSERT_FALSE(textIcon.isNull());
    EXPECT_EQ(DesktopFiles::fileTypeIcon(QStringLiteral("picture.txt")), textIcon);
    auto icon = files.icon(disguised);
    ASSERT_TRUE(icon.has_value());
    EXPECT_EQ(*icon, textIcon);
    // Neither a cache entry nor an image extension: no thumbnail, no redraw.
    settle();
    EXPECT_EQ(*files.icon(disguised), textIcon);
    EXPECT_EQ(redraws(), 0);
}

TEST(DesktopFilesCacheTest, CacheEntriesAreNamedByTheFileUri) {
    // The worked example of the freedesktop thumbnail standard.
    const auto paths = DesktopFiles::cachedThumbnailPaths(QStringLiteral("/c"), QStringLiteral("/home/jens/photos/me.png"));
    ASSERT_EQ(paths.size(), 2u);
    // Large comes before normal. The tests below rely on this order when they write to entries[0]
    // or entries[1].
    EXPECT_EQ(paths[0], QStringLiteral("/c/large/c6ee772d9e49320e97ec29a7eb5b1697.png"));
    EXPECT_EQ(paths[1], QStringLiteral("/c/normal/c6ee772d9e49320e97ec29a7eb5b1697.png"));
    // Without a cache folder the list is empty, so a caller must check its size before indexing
    // it.
    EXPECT_TRUE(DesktopFiles::cachedThumbnailPaths(QString(), QStringLiteral("/x")).empty());
}

TEST_F(DesktopFilesTest, ThumbnailFromTheCacheReplacesTheIconOnce) {
    const QString pdf = desktop.file("My Report.pdf");
    writeFile(pdf, "%PDF-1.4");
    const auto entries = DesktopFiles::cachedThumbnailPaths(cache.dir.path(), pdf);
    // This has to come after the PDF is written, because the stamp is the PDF's modification time,
    // and before the first icon() call, which starts the search for a thumbnail.
    writeCacheEntry(entries[0], solid({256, 181}, Qt::blue), true, mtimeOf(pdf));

    auto first = files.icon(pdf);
    ASSERT_TRUE(first.has_value());
    // The first answer is the plain type icon; the thumbnail can show only once settle() has
    // delivered it.
    EXPECT_EQ(*first, DesktopFiles::fileTypeIcon(QStringLiteral("x.pdf")));
    settle();
    EXPECT_EQ(arrivals.paths, QStringList{pdf});

    auto thumb = files.icon(pdf);
    ASSERT_TRUE(thumb.has_value());
    EXPECT_EQ(thumb->size(), QSize(256, 181));
    EXPECT_EQ(thumb->pixelColor(0, 0).alpha(), 0);  // rounded corner
    // The middle of 256 × 181 lies far from the rounded corners, so the colour must come through
    // unchanged.
    EXPECT_EQ(thumb->pixelColor(128, 90), QColor(Qt::blue));
    // Later lookups are cache hits: no second request, no second redraw.
    files.icon(pdf);
    settle();
    EXPECT_EQ(redraws(), 1);

    // The cached image stays even after the file is gone.
    QFile::remove(pdf);
    // For a missing file without a cached image icon() gives nothing, so an equal image here must
    // come from memory.
    EXPECT_EQ(files.icon(pdf), thumb);
}

// The documents hold no image data, so the cache is the one possible source of a thumbnail. Large
// and normal entries have different sizes, and the size of the result tells which one was used.
TEST_F(DesktopFilesTest, ThumbnailCacheRules) {
    struct Case {
        const char* name;
        bool large, normal;  // entries written
        bool stale;          // written for another modification time
        bool stamped;        // carries Thumb::MTime
        std::optional<QSize> thumb;
    };
    const Case cases[] = {
        {"large entry", true, false, false, true, QSize(256, 200)},
        {"normal entry when there is no large one", false, true, false, true, QSize(128, 100)},
        {"large preferred", true, true, false, true, QSize(256, 200)},
        {"stale entry is ignored", true, false, true, true, std::nullopt},
        {"unstamped entry is ignored", true, false, false, false, std::nullopt},
        {"no entry", false, false, false, true, std::nullopt},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new file name for each case gives new cache paths, so entries written for an earlier
        // case cannot be found by a later one.
        const QString doc = desktop.file(QStringLiteral("doc%1.odt").arg(n++));
        writeFile(doc, "not an image");
        const auto entries = DesktopFiles::cachedThumbnailPaths(cache.dir.path(), doc);
        // A stale entry is stamped 100 seconds after the file's real time. The stamp must match
        // the file, so a newer one is refused as well.
        const qint64 stamp = mtimeOf(doc) + (c.stale ? 100 : 0);
        if (c.large) writeCacheEntry(entries[0], solid({256, 200}, Qt::green), c.stamped, stamp);
        if (c.normal) writeCacheEntry(entries[1], solid({128, 100}, Qt::green), c.stamped, stamp);
        const QImage thumb = DesktopFiles::loadThumbnail(cache.dir.path(), doc);
        if (c.thumb) {
            EXPECT_EQ(thumb.size(), *c.thumb);
        } else {
            EXPECT_TRUE(thumb.isNull());
        }
    }
}

TEST_F(DesktopFilesTest, ImagesWithoutACacheEntryAreScaledDown) {
    struct Case {
        const char* name;
        QByteArray bytes;  // empty: a real image of `size`
        QSize size;
        std::optional<QSize> thumb;
    };
    // A PNG header that claims a 40000 × 40000 image and holds no pixels.
    QByteArray huge = QByteArray::fromHex("89504e470d0a1a0a0000000d494844520000" "9c400000" "9c40" "0806000000");
    huge += QByteArray(4, '\0');
    // The longer side is brought down to 256 and the other follows, rounded down: 1024 × 256
    // becomes 256 × 64, and 600 × 900 gives 600 · 256 / 900 = 170.67, so 170 × 256. An image that
    // already fits, such as 40 × 30, is not enlarged.
    const Case cases[] = {
        {"wide.png", {}, {1024, 256}, QSize(256, 64)},
        {"small.png", {}, {40, 30}, QSize(40, 30)},
        {"photo.jpg", {}, {600, 900}, QSize(170, 256)},
        {"broken.png", "not a png at all", {}, std::nullopt},
        {"huge.png", huge, {}, std::nullopt},
        {"noext", {}, {64, 64}, std::nullopt},  // no image extension: not decoded
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = desktop.file(QString::fromLatin1(c.name));
        if (c.bytes.isEmpty()) {
            // With an empty format the writer goes by the file's suffix; noext has none, so PNG is
            // named for it.
            QImageWriter writer(path, QFileInfo(path).suffix().isEmpty() ? "png" : QByteArray());
            ASSERT_TRUE(writer.write(solid(c.size, Qt::yellow))) << writer.errorString().toStdString();
        } else {
            writeFile(path, c.bytes);
        }
        const QImage thumb = DesktopFiles::loadThumbnail(cache.dir.path(), path);
        if (c.thumb) {
            EXPECT_EQ(thumb.size(), *c.thumb);
        } else {
            EXPECT_TRUE(thumb.isNull());
        }
    }
}

TEST_F(DesktopFilesTest, NoThumbnailLeavesTheIconAndIsNotRetried) {
    const QString broken = desktop.file("broken.png");
    writeFile(broken, "garbage");
    auto icon = files.icon(broken);
    ASSERT_TRUE(icon.has_value());
    settle();
    EXPECT_EQ(files.icon(broken), icon);
    // A thumbnail that turns up in the cache later is not looked for again this run.
    writeCacheEntry(DesktopFiles::cachedThumbnailPaths(cache.dir.path(), broken)[0], solid({64, 64}, Qt::blue), true,
                    mtimeOf(broken));
    files.icon(broken);
    settle();
    EXPECT_EQ(files.icon(broken), icon);
    EXPECT_EQ(redraws(), 0);
}

// This test does without the fixture because the DesktopFiles object has to die in the middle of
// it, between the end of the work and the delivery of the result.
TEST(DesktopFilesLifetimeTest, ResultsArrivingAfterDestructionAreDropped) {
    TempDir temp;
    const QString pic = temp.file("pic.png");
    ASSERT_TRUE(solid({300, 300}, Qt::red).save(pic));
    int delivered = 0;
    {
        DesktopFiles files({temp.dir.path(), QString()});
        QObject::connect(&files, &DesktopFiles::thumbnailArrived, [&] { ++delivered; });
        ASSERT_TRUE(files.icon(pic).has_value());
        // Without this wait the object might be destroyed before a result exists, and the test
        // would not reach the case it is about.
        files.waitForThumbnails();
    }
    // Gives a result still in the queue its chance to arrive; without this call the count would be
    // 0 in any case.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered, 0);
}

}  // namespace
}  // namespace nb
