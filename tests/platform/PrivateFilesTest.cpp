// The modes of what the program writes, under the usual umask 022: its own folders 0700 and new data
// files 0600, a replaced file keeping its mode, a new export taking the umask.
#include "platform/Defaults.h"
#include "platform/OutputFile.h"
#include "platform/PrivateFiles.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace nb;

namespace {

// Checks permission bits on disk after going through makePrivateFolder, replacePrivateFile,
// Defaults and OutputFile. Each test works in its own temporary folder, and those that compare
// modes first fix the umask, since a result such as 0644 depends on it. Starting modes are set
// with chmod, which the umask does not affect.
mode_t modeOf(const QString& path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

// The mode is set by chmod after closing, because the mode of a newly created file would be cut by
// the umask.
void writeWithMode(const QString& path, const QByteArray& bytes, mode_t mode) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// The umask most users have, for the life of the test.
struct UsualUmask {
    mode_t saved = ::umask(022);
    ~UsualUmask() { ::umask(saved); }
};

}  // namespace

TEST(PrivateFiles, FoldersMadeForTheProgramsDataAreTheUsersAlone) {
    UsualUmask umask;
    TempDir tmp;
    ASSERT_TRUE(QDir().mkdir(tmp.file("shared")));
    ASSERT_EQ(::chmod(QFile::encodeName(tmp.file("shared")).constData(), 0755), 0);
    // Two levels are missing here, config and nimbrelune, and both must come out as 0700 while the
    // existing parent stays 0755.
    ASSERT_TRUE(files::makePrivateFolder(tmp.file("shared/config/nimbrelune")));
    EXPECT_EQ(modeOf(tmp.file("shared")), 0755u) << "a folder that was there keeps its mode";
    EXPECT_EQ(modeOf(tmp.file("shared/config")), 0700u);
    EXPECT_EQ(modeOf(tmp.file("shared/config/nimbrelune")), 0700u);
    EXPECT_TRUE(files::makePrivateFolder(tmp.file("shared/config")));  // there already
    writeWithMode(tmp.file("file"), "x", 0600);
    // A regular file in the folder's place is a failure, unlike a folder that exists already.
    EXPECT_FALSE(files::makePrivateFolder(tmp.file("file")));
}

TEST(PrivateFiles, TheSettingsFileAndItsFoldersArePrivateAndAReplacedFileKeepsItsMode) {
    UsualUmask umask;
    TempDir tmp;
    const QString path = tmp.file("config/nimbrelune/defaults.json");
    {
        auto d = Defaults::atFile(path);
        // The scope ends before the modes are read, so the check sees the file once its Defaults
        // object is gone.
        d->set("k", 1);
    }
    EXPECT_EQ(modeOf(tmp.file("config")), 0700u);
    EXPECT_EQ(modeOf(tmp.file("config/nimbrelune")), 0700u);
    EXPECT_EQ(modeOf(path), 0600u);
    // 0640 differs from the 0600 of a new file, so finding it after the next save proves that the
    // mode was carried over.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    {
        auto d = Defaults::atFile(path);
        d->set("k", 2);
    }
    EXPECT_EQ(modeOf(path), 0640u);
    EXPECT_EQ(Defaults::atFile(path)->value("k"), DefaultsValue(2));
    EXPECT_EQ(QDir(tmp.file("config/nimbrelune")).entryList(QDir::Files | QDir::Hidden), QStringList{"defaults.json"});
}

TEST(PrivateFiles, AnExportKeepsTheModeOfTheFileItReplacesAndANewOneTakesTheUmask) {
    UsualUmask umask;
    TempDir tmp;
    struct Case {
        const char* name;
        std::optional<mode_t> before;
        mode_t after;
    };
    // A new file gets 0666 without the bits of 022, which is 0644. The other two start with modes
    // that differ from this, so a replacement treated as a new file would be noticed.
    for (const Case& c : {Case{"new.wav", std::nullopt, 0644}, Case{"private.mp4", 0600, 0600},
                          Case{"group.png", 0640, 0640}}) {
        const QString path = tmp.file(c.name);
        if (c.before) writeWithMode(path, "previous", *c.before);
        QString error;
        auto file = OutputFile::create(path, error);
        ASSERT_TRUE(file) << error.toStdString();
        file->write("new");
        ASSERT_TRUE(file->commit()) << file->failure().toStdString();
        EXPECT_EQ(modeOf(path), c.after) << c.name;
    }
}

TEST(PrivateFiles, AFailedReplacementLeavesTheFileAndNothingBesideIt) {
    TempDir tmp;
    ASSERT_TRUE(QDir().mkdir(tmp.file("a-folder")));
    QString error;
    // A file cannot take the place of a folder, which makes the replacement fail. The listing then
    // shows that no temporary was left beside it.
    EXPECT_FALSE(files::replacePrivateFile(tmp.file("a-folder"), "x", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(QDir(tmp.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"a-folder"});
}
