// Output files: written unnamed in the destination's folder and named only when complete, targets that
// are not regular files or are the program's own refused, and failures that name the system's reason;
// the PNG writer goes through them.
#include "platform/GpuTarget.h"
#include "platform/OutputFile.h"

#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/Printers.h"
#include "support/TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>

#include <csignal>

#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace nb;

namespace {

// Exercises OutputFile, and gpu::writePng on top of it, against real pipes, sockets, links and
// folders inside temporary folders. A typical test creates an output, writes, then commits or
// abandons it, and compares both the destination's bytes and the folder's whole listing, so that a
// stray temporary shows up as an extra name. Tests with a killed or stopped writer fork first,
// because SIGKILL, the seccomp filter and the umask act on a whole process and must not reach the
// test runner. Protected paths and the notes folder outlive a single call, so the program's own
// files are registered through one shared object.
QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Noise does not compress: a PNG of it is larger than the pixels.
QImage noise(int side) {
    // The fixed seed gives the same pixels in every run. Each pixel takes 4 bytes, so side 128
    // means 128 * 128 * 4 = 65536 bytes before the PNG is encoded.
    QImage image(side, side, QImage::Format_RGBA8888);
    QRandomGenerator random(7);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) image.setPixel(x, y, random.generate());
    return image;
}

// Something at `path` that is not a regular file, as the case names it.
void makeTarget(const QString& kind, const QString& path, const QString& dir) {
    // The ASSERT macros return from the function they stand in, so this helper has to be void, and
    // a failed one ends only the helper, not the test that called it.
    const QByteArray name = QFile::encodeName(path);
    if (kind == "folder") ASSERT_TRUE(QDir().mkdir(path));
    if (kind == "pipe") ASSERT_EQ(mkfifo(name.constData(), 0600), 0);
    if (kind == "socket") {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // Strictly less, so that at least one zero byte of the zeroed address remains after the
        // copied name as its terminator.
        ASSERT_LT(std::size_t(name.size()), sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), std::size_t(name.size()));
        // It is bind that makes the socket's entry in the folder; the entry stays after the
        // descriptor is closed, which is all the test needs.
        ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ::close(fd);
    }
    if (kind == "link to a pipe") {
        // The pipe gets its own name beside the link, so this case leaves two entries in the
        // folder.
        ASSERT_EQ(mkfifo(QFile::encodeName(dir + "/fifo").constData(), 0600), 0);
        ASSERT_TRUE(QFile::link(dir + "/fifo", path));
    }
    if (kind == "link to nothing") ASSERT_TRUE(QFile::link(dir + "/nowhere", path));
}

// Uses lstat, so a link is judged as the link itself: a link to a regular file is not regular
// here, and a path that does not exist gives false.
bool isRegularFile(const QString& path) {
    struct stat info {};
    return lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

// Runs `work` in a forked child that is killed by SIGKILL when the work returns (what it left open stays
// open); true when it was.
bool killedAfter(const std::function<void()>& work) {
    // The parent never runs the work itself. A failed fork gives -1, which skips the child's
    // branch and makes the result false.
    const pid_t pid = fork();
    if (pid == 0) {
        work();
        // SIGKILL cannot be caught, so no exit handler, static destructor or stream flush runs in
        // the child. Only objects local to the work have been destroyed by now.
        kill(getpid(), SIGKILL);
        _exit(0);
    }
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// From now on this process sees file systems that refuse unnamed files (as some network file systems
// do): opening one fails with EOPNOTSUPP. For a child process: it cannot be undone.
bool refuseUnnamedFiles() {
    // Reads the system call's number first: anything but openat jumps 3 instructions ahead to the
    // final ALLOW. For openat it loads the third argument, the flags, and fails the call when the
    // unnamed-file bit is set. O_TMPFILE contains O_DIRECTORY, so that bit is masked out;
    // otherwise opening an ordinary folder would be refused too. The jump distances count
    // instructions, so adding or removing one means adjusting them.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[2])),  // the flags' low word
        BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, O_TMPFILE & ~O_DIRECTORY, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // Without privileges the kernel accepts a filter only after NO_NEW_PRIVS is set, hence the
    // order. It copies the program during the call, so the local array may go out of scope
    // afterwards.
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// The program's own files as the composition root protects them, in a folder kept for the whole test
// run (a protected folder that went away could lend its inode to another test's folder).
struct OwnFiles {
    // Members are initialised in the order of their declaration and the later paths are built from
    // the earlier ones: root before all, settingsFolder before settings, settings before setAside,
    // calendars before event.
    TempDir root;
    QString settingsFolder, settings, setAside, calendars, event, lock;

    OwnFiles()
        : settingsFolder(root.file("config/nimbrelune")),
          settings(settingsFolder + "/defaults.json"),
          setAside(settings + ".corrupt-20260101-120000"),
          calendars(root.file("data/nimbrelune/calendars")),
          event(calendars + "/home/meeting.ics"),
          lock(root.file("runtime/nimbrelune.lock")) {
        // The folders must exist before the files are written into them, and all of it is in place
        // before the paths are protected. Two folders are protected whole, while the lock is
        // protected as a single file, which leaves the runtime folder around it open.
        QDir().mkpath(settingsFolder);
        QDir().mkpath(calendars + "/home");
        QDir().mkpath(root.file("runtime"));
        for (const QString& file : {settings, setAside, event, lock}) writeFile(file, "kept");
        OutputFile::protect(settingsFolder);
        OutputFile::protect(calendars);
        OutputFile::protect(lock);
    }

    // Built on the first call and destroyed when the program exits, so the folders are made and
    // protected once however many tests ask for them.
    static OwnFiles& shared() {
        static OwnFiles own;
        return own;
    }
};

}  // namespace

// Covers both ends of an output's life: one destroyed without a commit, then one committed after
// going back to overwrite earlier bytes.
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
    // Going back overwrites in place and does not cut the file: after \"ab\" at offset 2 the
    // position is 4, the size is still 10, and 0123456789 has become 01ab456789.
    ASSERT_TRUE(file->seek(2));  // as a WAV writer goes back to its header
    EXPECT_EQ(file->write("ab"), 2);
    EXPECT_EQ(file->size(), 10);
    EXPECT_EQ(file->pos(), 4);
    ASSERT_TRUE(file->commit()) << file->failure().toStdString();
    EXPECT_TRUE(file->failure().isEmpty());
    EXPECT_EQ(readAll(path), "01ab456789");
    EXPECT_EQ(entries(tmp.dir.path()), QStringList{"out.bin"});
}

// Runs once with a destination and once without, since an unfinished output must neither damage an
// old file nor make a new one appear.
TEST(OutputFile, AKilledWriteLeavesNothingBehind) {
    for (const bool previous : {true, false}) {
        SCOPED_TRACE(previous ? "over an existing file" : "a new file");
        TempDir tmp;
        const QString path = tmp.file("out.wav");
        if (previous) {
            ASSERT_TRUE(writeFile(path, "previous"));
        }
        ASSERT_TRUE(killedAfter([&] {
            QString error;
            // Released from its owning pointer on purpose: the lambda returns before the kill, and
            // an owner would destroy the output there, turning the case into an ordinary abandoned
            // write.
            OutputFile* file = OutputFile::create(path, error).release();  // still open when the kill comes
            file->write(QByteArray(1 << 20, 'x'));
        }));
        EXPECT_EQ(entries(tmp.dir.path()), previous ? QStringList{"out.wav"} : QStringList{});
        if (previous) {
            EXPECT_EQ(readAll(path), "previous");
        }
    }
}

// Where unnamed files are refused, a temporary file stands beside the destination while it is written;
// the next start removes one that a killed writer left, and leaves a living writer's alone.
TEST(OutputFile, ANextStartRemovesWhatAKilledWriteLeftWhereUnnamedFilesAreRefused) {
    TempDir tmp;
    const QString notes = tmp.file("notes"), out = tmp.file("out");
    ASSERT_TRUE(QDir().mkdir(out));
    ASSERT_TRUE(writeFile(out + "/out.wav", "previous"));
    // The filter and the writer's notes are set up in the child alone; the parent keeps its normal
    // file system and plays the later starts. The exit codes 1, 2 and 3 tell which step the child
    // reached if it ends instead of stopping.
    const pid_t writer = fork();
    if (writer == 0) {
        if (!refuseUnnamedFiles()) _exit(1);
        OutputFile::noteTemporariesIn(notes);
        QString error;
        auto file = OutputFile::create(out + "/out.wav", error);
        if (!file) _exit(2);
        file->write(QByteArray(1 << 16, 'x'));
        raise(SIGSTOP);  // in the middle of the file
        _exit(3);
    }
    int status = 0;
    // WUNTRACED makes waitpid return for a stopped child too; without it the parent would wait for
    // an exit that does not come. Once it returns, the temporary and its note are on disk and stay
    // still while they are inspected.
    ASSERT_EQ(waitpid(writer, &status, WUNTRACED), writer);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the writer ended with " << status;
    const QStringList writing = entries(out);
    EXPECT_EQ(writing.size(), 2) << writing.join(',').toStdString();  // the destination and a temporary
    EXPECT_EQ(entries(notes).size(), 1);

    OutputFile::noteTemporariesIn(notes);  // another start while it writes
    // The writer is stopped but alive, so its temporary has to survive this start: the listing
    // must equal the one taken before.
    EXPECT_EQ(entries(out), writing);

    kill(writer, SIGKILL);
    // Waiting for the child makes sure that it is gone before the next start decides whether the
    // temporary still has a living writer.
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    OutputFile::noteTemporariesIn(notes);  // the start after the kill
    EXPECT_EQ(entries(out), QStringList{"out.wav"});
    EXPECT_EQ(readAll(out + "/out.wav"), "previous");
    EXPECT_EQ(entries(notes), QStringList{});
    OutputFile::noteTemporariesIn(QString());  // this process writes unnamed files: it keeps no notes
}

// Each case reaches a protected file or folder by a different route: its plain path, a path with
// dots, a symbolic link or a hard link. Comparing path text would miss most of them.
TEST(OutputFile, RefusesTheProgramsOwnFilesByWhatTheyAre) {
    const OwnFiles& own = OwnFiles::shared();
    TempDir elsewhere;
    ASSERT_TRUE(QFile::link(own.settings, elsewhere.file("settings-link.mp4")));
    ASSERT_TRUE(QFile::link(own.calendars, elsewhere.file("calendars-link")));
    // A hard link is a second name for the same inode, with nothing in the path that points back
    // to the original. Returns the new name so that the table can use it directly.
    const auto hardLink = [&](const QString& from, const QString& name) {
        EXPECT_EQ(::link(QFile::encodeName(from).constData(), QFile::encodeName(elsewhere.file(name)).constData()), 0);
        return elsewhere.file(name);
    };
    struct Case {
        const char* name;
        QString path;
        QString folder;  // empty: the path is one of the program's files
    };
    const Case cases[] = {
        {"the settings file", own.settings, {}},
        {"the settings file through ..", own.settingsFolder + "/../nimbrelune/./defaults.json", {}},
        {"a symbolic link to the settings file", elsewhere.file("settings-link.mp4"), {}},
        {"another name of the settings file", hardLink(own.settings, "settings.mp4"), {}},
        {"another name of a set-aside copy", hardLink(own.setAside, "aside.wav"), {}},
        {"another name of an event", hardLink(own.event, "event.png"), {}},
        {"the lock", own.lock, {}},
        {"the settings folder", own.settingsFolder, {}},
        {"a new file beside the settings", own.settingsFolder + "/export.mp4", own.settingsFolder},
        {"a new file in a calendar", own.calendars + "/home/export.wav", own.calendars},
        {"a new file through a link to the calendars", elsewhere.file("calendars-link/x.png"), own.calendars},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The message quotes the path as the caller gave it, not the file it leads to, while the
        // folder is named by its protected path. A new file under calendars/home is therefore
        // reported against calendars, the folder that was registered, not against home.
        const std::string expected =
            c.folder.isEmpty() ? "refusing to write over Nimbrelune's own file: " + c.path.toStdString()
                               : "refusing to write into Nimbrelune's own folder " + c.folder.toStdString() + ": " +
                                     c.path.toStdString();
        QString error;
        EXPECT_FALSE(OutputFile::create(c.path, error));
        EXPECT_EQ(error.toStdString(), expected);
        // Refusal answers without opening an output, and must give the same text as create.
        EXPECT_EQ(OutputFile::refusal(c.path).value_or("").toStdString(), expected);
    }
    // The refused attempts must have left the contents alone and put no new name into the
    // protected folders.
    for (const QString& file : {own.settings, own.setAside, own.event, own.lock}) EXPECT_EQ(readAll(file), "kept");
    EXPECT_EQ(entries(own.settingsFolder), (QStringList{"defaults.json", "defaults.json.corrupt-20260101-120000"}));
    EXPECT_EQ(entries(own.calendars + "/home"), QStringList{"meeting.ics"});

    // Beside them, in a folder of the user's, an output is written as ever.
    EXPECT_EQ(OutputFile::refusal(elsewhere.file("export.mp4")), std::nullopt);
    // Protection covers the settings folder and not its parent: config/other.json lies beside
    // config/nimbrelune and is allowed.
    EXPECT_EQ(OutputFile::refusal(own.root.file("config/other.json")), std::nullopt);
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
        // Taken after the target is made, because the linked pipe adds an entry of its own that
        // must not count as a leftover.
        const QStringList before = entries(tmp.dir.path());
        QString error;
        EXPECT_FALSE(OutputFile::create(path, error)) << c.kind;
        EXPECT_EQ(error.toStdString(), "cannot write " + path.toStdString() + ": " + c.reason) << c.kind;
        EXPECT_EQ(OutputFile::refusal(path), error);
        EXPECT_EQ(entries(tmp.dir.path()), before) << c.kind;
        // Guards against a target that was replaced: the listing would look the same if a regular
        // file had taken the pipe's name.
        EXPECT_FALSE(isRegularFile(path)) << c.kind;
    }
    QString error;
    EXPECT_FALSE(OutputFile::create("", error));
    EXPECT_EQ(error.toStdString(), "no destination file");
    EXPECT_EQ(OutputFile::refusal("/dev/null").value_or("").toStdString(),
              "cannot write /dev/null: it is a device, not a regular file");
}

// A commit has to replace the file that the link leads to. Replacing the link's own name would
// leave real.bin with its old bytes and turn the link into a regular file.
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
    // The callback reports through one string with fields split by bars: the failure's text, the
    // outcome of the commit, the destination's bytes and the folder's listing. One comparison at
    // the end checks them all.
    const auto result = fulldisk::run(disk, [](const QString& dir) -> std::string {
        const QString path = dir + "/out.bin";
        if (!writeFile(path, "previous")) return "no fixture";
        QString error;
        auto file = OutputFile::create(path, error);
        if (!file) return "not opened: " + error.toStdString();
        const QByteArray block(4096, 'x');
        bool failed = false;
        // Offers at most 64 * 4096 = 262144 bytes and stops at the first block that is not taken
        // whole, so a short write counts as a failure as much as an error does.
        for (int i = 0; i < 64 && !failed; ++i) failed = file->write(block) != block.size();
        // Read before the commit, so the reason must come from the failed write itself. The commit
        // afterwards must still refuse, or a truncated file would replace the old one.
        const std::string failure = file->failure().toStdString();
        const bool committed = file->commit();
        // Destroyed before the listing is taken, so that a temporary still held by the output is
        // not mistaken for a leftover.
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
        // Noise keeps the encoded picture above 65536 bytes; a plain image could compress to so
        // little that it would fit. The expected text ends with a bar because the listing after it
        // is empty: no partial picture remains.
        const bool written = gpu::writePng(noise(128), dir + "/still.png", &error);
        return (written ? "written|" : "failed|") + error.toStdString() + "|" + entries(dir).join(',').toStdString();
    });
    FULL_DISK_OR_SKIP(result);
    EXPECT_EQ(*result, "failed|cannot write " + disk.toStdString() + "/still.png: No space left on device|");
}

// Where unnamed files are refused, the note of a temporary names an export's path: it is the user's
// alone, in a folder of the user's alone; and the temporary that replaces a private file is never
// readable by others.
TEST(OutputFile, TheNotesOfTemporariesAndATemporaryOverAPrivateFileAreTheUsersAlone) {
    TempDir tmp;
    const QString notes = tmp.file("cache/nimbrelune/unfinished-outputs"), out = tmp.file("out");
    ASSERT_TRUE(QDir().mkdir(out));
    ASSERT_TRUE(writeFile(out + "/private.wav", "previous"));
    ASSERT_EQ(::chmod(QFile::encodeName(out + "/private.wav").constData(), 0600), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        ::umask(022);
        if (!refuseUnnamedFiles()) _exit(1);
        OutputFile::noteTemporariesIn(notes);
        QString error;
        auto file = OutputFile::create(out + "/private.wav", error);
        if (!file) _exit(2);
        // Stops before the first byte is written, so the modes checked below are those that the
        // files have from the start, not ones set at the commit.
        raise(SIGSTOP);  // while it is written
        file->write("new");
        _exit(file->commit() ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(writer, &status, WUNTRACED), writer);
    ASSERT_TRUE(WIFSTOPPED(status)) << "the writer ended with " << status;
    // Keeps the permission bits with setuid, setgid and sticky, and drops the file type. A failed
    // stat is recorded and gives 0 from the zeroed struct.
    auto modeOf = [](const QString& path) {
        struct stat info {};
        EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        return info.st_mode & 07777;
    };
    EXPECT_EQ(modeOf(tmp.file("cache")), 0700u);
    EXPECT_EQ(modeOf(tmp.file("cache/nimbrelune")), 0700u);
    EXPECT_EQ(modeOf(notes), 0700u);
    ASSERT_EQ(entries(notes).size(), 1);
    EXPECT_EQ(modeOf(notes + "/" + entries(notes)[0]), 0600u);
    // Covers the destination and the temporary alike. Under umask 022 a file created with 0666
    // would be 0644, so 0600 shows that the temporary follows the private file.
    for (const QString& name : entries(out)) EXPECT_EQ(modeOf(out + "/" + name), 0600u) << name.toStdString();
    // Lets the child go on from its stop to write and commit; exit code 0 then stands for a
    // successful commit.
    kill(writer, SIGCONT);
    ASSERT_EQ(waitpid(writer, &status, 0), writer);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(readAll(out + "/private.wav"), "new");
    EXPECT_EQ(modeOf(out + "/private.wav"), 0600u);
}
