// Output files: written beside the destination and renamed over it, targets that are not regular files
// refused, and failures that name the system's reason; the PNG writer goes through them.
#include "platform/GpuTarget.h"
#include "platform/OutputFile.h"

#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstring>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace nb;

namespace {

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Noise does not compress: a PNG of it is larger than the pixels.
QImage noise(int side) {
    QImage image(side, side, QImage::Format_RGBA8888);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) image.setPixel(x, y, random.generate());
    return image;
}

// Something at `path` that is not a regular file, as the case names it.
void makeTarget(const QString& kind, const QString& path, const QString& dir) {
    const QByteArray name = QFile::encodeName(path);
    if (kind == "folder") ASSERT_TRUE(QDir().mkdir(path));
    if (kind == "pipe") ASSERT_EQ(mkfifo(name.constData(), 0600), 0);
    if (kind == "socket") {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        ASSERT_LT(std::size_t(name.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    if (kind == "link to a pipe") {
        ASSERT_EQ(mkfifo(QFile::encodeName(dir + "/fifo").constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(dir + "/fifo", path));
    }
    if (kind == "link to nothing") ASSERT_TRUE(QFile::link(dir + "/nowhere", path));
}

bool isRegularFile(const QString& path) {
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

TEST(OutputFile, ReplacesTheDestinationOnlyOnCommit) {
    TempDir tmp;
    const QString path = tmp.file("out.bin");
    ASSERT_TRUE(writeFile(path, "previous"));
    QString error;
    {
        auto file = OutputFile::create(path, error);
        ASSERT_TRUE(file) << error.toStdString();
        EXPECT_EQ(file->write("abandoned"), 9);
        EXPECT_EQ(readAll(path), "previous");
    }  // never committed
    EXPECT_EQ(readAll(path), "previous");
    EXPECT_EQ(entries(tmp.dir.path()), QStringList{"out.bin"});

    auto file = OutputFile::create(path, error);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->write("0123456789"), 10);
    ASSERT_TRUE(file->seek(2));  // as a WAV writer goes back to its header
    EXPECT_EQ(file->write("ab"), 2);
    EXPECT_EQ(file->size(), 10);
    EXPECT_EQ(file->pos(), 4);
    ASSERT_TRUE(file->commit()) << file->failure().toStdString();
    EXPECT_TRUE(file->failure().isEmpty());
    EXPECT_EQ(readAll(path), "01ab456789");
    EXPECT_EQ(entries(tmp.dir.path()), QStringList{"out.bin"});
}

TEST(OutputFile, RefusesWhatIsNotARegularFile) {
    struct Case {
        const char* kind;
        const char* reason;
    };
    for (const Case& c : {Case{"folder", "it is a folder, not a regular file"},
                          Case{"pipe", "it is a pipe, not a regular file"},
                          Case{"socket", "it is a socket, not a regular file"},
                          Case{"link to a pipe", "it is a pipe, not a regular file"},
                          Case{"link to nothing", "it is a symbolic link to nothing, not a regular file"}}) {
        TempDir tmp;
        const QString path = tmp.file("target");
        makeTarget(c.kind, path, tmp.dir.path());
        const QStringList before = entries(tmp.dir.path());
        QString error;
        EXPECT_FALSE(OutputFile::create(path, error)) << c.kind;
        EXPECT_EQ(error.toStdString(), "cannot write " + path.toStdString() + ": " + c.reason) << c.kind;
        EXPECT_EQ(OutputFile::refusal(path), error);
        EXPECT_EQ(entries(tmp.dir.path()), before) << c.kind;
        EXPECT_FALSE(isRegularFile(path)) << c.kind;
    }
    QString error;
    EXPECT_FALSE(OutputFile::create("", error));
    EXPECT_EQ(error.toStdString(), "no destination file");
    EXPECT_EQ(OutputFile::refusal("/dev/null").value_or("").toStdString(),
              "cannot write /dev/null: it is a device, not a regular file");
}

TEST(OutputFile, WritesThroughALinkToARegularFile) {
    TempDir tmp;
    ASSERT_TRUE(writeFile(tmp.file("real.bin"), "previous"));
    ASSERT_TRUE(QFile::link(tmp.file("real.bin"), tmp.file("link.bin")));
    QString error;
    auto file = OutputFile::create(tmp.file("link.bin"), error);
    ASSERT_TRUE(file) << error.toStdString();
    file->write("new");
    ASSERT_TRUE(file->commit());
    EXPECT_EQ(readAll(tmp.file("real.bin")), "new");
    EXPECT_TRUE(QFileInfo(tmp.file("link.bin")).isSymLink());
}

TEST(OutputFile, MissingFolderNamesTheReason) {
    TempDir tmp;
    const QString path = tmp.file("missing/out.bin");
    QString error;
    EXPECT_FALSE(OutputFile::create(path, error));
    EXPECT_EQ(error.toStdString(), "cannot write " + path.toStdString() + ": No such file or directory");
}

TEST(OutputFile, AFullDiskSaysSo) {
    TempDir tmp;
    const QString disk = tmp.file("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    const auto result = fulldisk::run(disk, [](const QString& dir) -> std::string {
        const QString path = dir + "/out.bin";
        if (!writeFile(path, "previous")) return "no fixture";
        QString error;
        auto file = OutputFile::create(path, error);
        if (!file) return "not opened: " + error.toStdString();
        const QByteArray block(4096, 'x');
        bool failed = false;
        for (int i = 0; i < 64 && !failed; ++i) failed = file->write(block) != block.size();
        const std::string failure = file->failure().toStdString();
        const bool committed = file->commit();
        file.reset();
        return failure + "|" + (committed ? "committed" : "refused") + "|" + readAll(path).toStdString() + "|" +
               entries(dir).join(',').toStdString();
    });
    FULL_DISK_OR_SKIP(result);
    EXPECT_EQ(*result, "cannot write " + disk.toStdString() + "/out.bin: No space left on device|refused|previous|out.bin");
}

TEST(PngWriter, RefusesADeviceAndSaysWhyItCannotWrite) {
    TempDir tmp;
    const QString fifo = tmp.file("picture.png");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QString error;
    EXPECT_FALSE(gpu::writePng(noise(4), fifo, &error));
    EXPECT_EQ(error.toStdString(), "cannot write " + fifo.toStdString() + ": it is a pipe, not a regular file");
    EXPECT_FALSE(isRegularFile(fifo));  // still the pipe
    EXPECT_EQ(entries(tmp.dir.path()), QStringList{"picture.png"});

    const QString disk = tmp.file("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    const auto result = fulldisk::run(disk, [](const QString& dir) -> std::string {
        QString error;
        const bool written = gpu::writePng(noise(128), dir + "/still.png", &error);
        return (written ? "written|" : "failed|") + error.toStdString() + "|" + entries(dir).join(',').toStdString();
    });
    FULL_DISK_OR_SKIP(result);
    EXPECT_EQ(*result, "failed|cannot write " + disk.toStdString() + "/still.png: No space left on device|");
}
