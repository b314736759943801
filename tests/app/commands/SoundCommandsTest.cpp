// The sound commands as the command line runs them: outputs, printed figures and exit codes.
#include "app/commands/SoundCommands.h"

#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/TempDir.h"

#include "sound/AudioFileWriter.h"
#include "sound/WavFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

extern "C" {
#include <libavformat/avformat.h>
}

using namespace nb;

namespace {

struct CommandRun {
    int code;
    std::string out, err;
};

// Runs one command with both output streams redirected. GoogleTest allows one capture per stream
// at a time, so both texts are fetched before returning, and the next call can start its own
// capture.
template <typename Job>
CommandRun capture(Job command, const QStringList& args) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int code = command(args);
    CommandRun run{code, {}, {}};
    run.out = ::testing::internal::GetCapturedStdout();
    run.err = ::testing::internal::GetCapturedStderr();
    return run;
}

// The argument lists start with "app" in the place where a command line has the program's name.
CommandRun exportAudio(const QStringList& args) { return capture(runExportAudio, args); }
CommandRun tanpura(const QStringList& args) { return capture(runTanpuraWav, args); }

// Reads four bytes as a little-endian number, highest byte first. The bytes B0 9B 1D 00 give
// 0x001D9BB0 = 1940400, which is 11 × 44100 × 4. The cast to std::uint8_t keeps a byte of 0x80 or
// more from being sign-extended over the bits already read. The caller makes sure that at + 3 is
// inside the array.
std::uint32_t u32At(const QByteArray& b, int at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(b[at + i]);
    return v;
}

// Lets libavformat detect the container of the written file. A file it cannot open gives an empty
// string, so a contains("mp4") check fails instead of crashing; avformat_open_input frees its
// context on failure, so the early return has nothing to close. The name can be a comma-separated
// list of formats, which is why callers look for a part of it.
QString formatOf(const QString& path) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, path.toUtf8().constData(), nullptr, nullptr) < 0) return {};
    // Read before the close, which frees the context and sets the pointer to null.
    const QString name = QString::fromUtf8(format->iformat->name);
    avformat_close_input(&format);
    return name;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(ExportAudioCommand, WritesWavOrAacByExtension) {
    TempDir tmp;
    // The upper-case extension must select WAV too.
    const QString wav = tmp.file("out.WAV");
    CommandRun run = exportAudio({"app", "--export-audio", wav, "--seconds", "1", "--beat", "10", "--amb", "rain,none"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "✓ wrote " + QFileInfo(wav).absoluteFilePath().toStdString() + "\n");
    const QByteArray bytes = readAll(wav);
    // One second is 44100 frames of 4 bytes after a 44-byte header: 176444 bytes.
    ASSERT_EQ(bytes.size(), 44 + 44100 * 4);
    EXPECT_EQ(bytes.left(4), "RIFF");

    const QString mp3 = tmp.file("out.mp3");
    // Here the length comes before the command, so options must be found wherever they stand in
    // the list.
    run = exportAudio({"app", "--seconds", "0.5", "--export-audio", mp3});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(formatOf(mp3).contains("mp4")) << formatOf(mp3).toStdString();  // AAC in MPEG-4 under that name

    const QString none = tmp.file("noext");
    // Text that is no number at all does not stop the export, unlike "0" or "nan" in the next
    // test, which read as numbers but are refused.
    run = exportAudio({"app", "--export-audio", none, "--seconds", "zero"});  // unreadable: 30 s
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(formatOf(none).contains("mp4"));
}

TEST(ExportAudioCommand, UsageErrorsAndFailures) {
    const std::string usage =
        "usage: --export-audio <out.m4a|out.wav> [--seconds N --beat N --carrier N --amb name --layers a,b]\n";
    // With no path given, the usage line stands alone, with no problem line before it.
    CommandRun run = exportAudio({"app", "--export-audio"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.err, usage);

    TempDir tmp;
    const QString path = tmp.file("x.wav");
    // A value that reads but cannot be used names the option and the value; zero or below would give an
    // empty render, which is no export.
    const std::string seconds = "cannot be used: give a length from one sample (1/44100 s) to 36000 s\n";
    const std::string frequency = "cannot be used: give a frequency from 0 to 20000 Hz\n";
    struct Bad {
        QStringList args;
        std::string problem;
    };
    // The message must repeat the value exactly as typed, such as '-0.0' or '+INF'. The cases sit
    // just outside the limits: 0.00001 s is 0.441 of a sample, 36001 is one second over, and 1e400
    // is beyond the largest double (about 1.8e308).
    for (const Bad& bad : {Bad{{"--seconds", "0"}, "--seconds '0' " + seconds},
                           Bad{{"--seconds", "-1"}, "--seconds '-1' " + seconds},
                           Bad{{"--seconds", "-0.0"}, "--seconds '-0.0' " + seconds},
                           Bad{{"--seconds", "0.00001"}, "--seconds '0.00001' " + seconds},
                           Bad{{"--seconds", "1e400"}, "--seconds '1e400' " + seconds},
                           Bad{{"--seconds", "inf"}, "--seconds 'inf' " + seconds},
                           Bad{{"--seconds", "-Infinity"}, "--seconds '-Infinity' " + seconds},
                           Bad{{"--seconds", "NaN"}, "--seconds 'NaN' " + seconds},
                           Bad{{"--seconds", "36001"}, "--seconds '36001' " + seconds},
                           Bad{{"--beat", "1e999"}, "--beat '1e999' " + frequency},
                           Bad{{"--beat", "nan"}, "--beat 'nan' " + frequency},
                           Bad{{"--carrier", "-5"}, "--carrier '-5' " + frequency},
                           Bad{{"--carrier", "+INF"}, "--carrier '+INF' " + frequency}}) {
        run = exportAudio(QStringList{"app", "--export-audio", path} + bad.args);
        EXPECT_EQ(run.code, 2) << bad.args.join(' ').toStdString();
        EXPECT_EQ(run.err, bad.problem + usage);
    }
    // Checked once after the loop: none of the refused runs may have created the file.
    EXPECT_FALSE(QFileInfo::exists(path));

    // A WAV whose data would pass 4 GiB (its 32-bit size fields) is refused with the reason, at once.
    run = exportAudio({"app", "--export-audio", path, "--seconds", "30000"});
    // 30000 s is within the 36000 s the option accepts, so this is a failed job (1) and not a
    // usage error (2). The data would be 30000 × 44100 × 4 = 5292000000 bytes, against a limit of
    // 4294967296.
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "✗ " + AudioFileWriter::wavTooLongMessage().toStdString() + "\n");
    EXPECT_FALSE(QFileInfo::exists(path));

    run = exportAudio({"app", "--export-audio", tmp.file("missing/dir/x.m4a"), "--seconds", "1"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.rfind("✗ ", 0) == 0) << run.err;
    // Hidden files are listed too, so a leftover temporary file would show. The folder is shared
    // by the whole test, so this covers the earlier runs as well.
    EXPECT_EQ(QDir(tmp.dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

TEST(SoundCommands, AnOutputPathThatLooksLikeAnOptionIsAUsageError) {
    TempDir tmp;
    const QString cwd = QDir::currentPath();
    // A relative name such as "--seconds" would be created in the current folder, so the test
    // moves into an empty one where a stray file can be seen.
    ASSERT_TRUE(QDir::setCurrent(tmp.dir.path()));
    const CommandRun audio = exportAudio({"app", "--export-audio", "--seconds", "2"});
    const CommandRun drone = tanpura({"app", "--tanpura-wav", "--seconds", "1"});
    const CommandRun dash = exportAudio({"app", "--export-audio", "-out.wav", "--seconds", "1"});
    const QStringList written = QDir(tmp.dir.path()).entryList(QDir::Files | QDir::Hidden);
    // The current folder belongs to the whole process, so it is put back for later tests. No
    // assertion between the change and this line can leave the test early.
    QDir::setCurrent(cwd);

    EXPECT_EQ(audio.code, 2);
    EXPECT_EQ(audio.err,
              "--export-audio needs an output path, not '--seconds', which looks like an option (for a file of that "
              "name, write ./--seconds)\n" +
                  exportAudioUsage().toStdString() + "\n");
    EXPECT_EQ(drone.code, 2);
    EXPECT_TRUE(contains(drone.err, "--tanpura-wav needs an output path, not '--seconds'")) << drone.err;
    EXPECT_TRUE(contains(drone.err, tanpuraWavUsage().toStdString())) << drone.err;
    EXPECT_TRUE(drone.out.empty());  // refused before rendering
    // One leading dash is enough to be refused, although -out.wav is no known option.
    EXPECT_EQ(dash.code, 2);
    EXPECT_EQ(written, QStringList());
}

TEST(TanpuraCommand, RendersPrintsAndWrites) {
    TempDir tmp;
    const QString path = tmp.file("drone.wav");
    const CommandRun run = tanpura({"app", "--tanpura-wav", path, "--seconds", "11"});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    const QByteArray bytes = readAll(path);
    ASSERT_EQ(bytes.size(), 44 + 11 * 44100 * 4);
    // Offset 40 holds the size of the sample data, the last field of the 44-byte header.
    EXPECT_EQ(u32At(bytes, 40), 11u * 44100 * 4);
    // Only the fixed parts of the line are compared, because the timing differs from run to run.
    EXPECT_TRUE(contains(run.out, "pure DSP render: 11s audio in ")) << run.out;
    EXPECT_TRUE(contains(run.out, "% of one core realtime (")) << run.out;
    // "peak=0." matches only a peak printed below 1.
    EXPECT_TRUE(contains(run.out, "tanpura: 11s  peak=0.")) << run.out;
    EXPECT_TRUE(contains(run.out, "clip=no  nan=no\n")) << run.out;
    // 11 s: the 10 s figure compares one second; the others start past the end and give 0.
    EXPECT_TRUE(contains(run.out, "@12s(old loop point)=0.000  @20s=0.000  @30s=0.000\n")) << run.out;
    const std::string last = "(1.0 = identical/looping; low = non-repeating.  → " + path.toStdString() + ")\n";
    EXPECT_TRUE(contains(run.out, last));
}

TEST(TanpuraCommand, BaselineIsSilentAndNoneWritesNothing) {
    TempDir tmp;
    const QString path = tmp.file("base.wav");
    CommandRun run = tanpura({"app", "--tanpura-wav", path, "--baseline", "--seconds", "2"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(contains(run.out, "tanpura: 2s  peak=0.000  rms=0.0000  clip=no  nan=no\n")) << run.out;
    EXPECT_TRUE(contains(run.out, "@10s=0.000  @12s(old loop point)=0.000  @20s=0.000  @30s=0.000")) << run.out;
    // The silent render is still written at full length: 44 + 352800 bytes.
    EXPECT_EQ(readAll(path).size(), 44 + 2 * 44100 * 4);

    // The word "none" in place of a path keeps the timing line but drops the figures and the file.
    run = tanpura({"app", "--tanpura-wav", "none", "--seconds", "1"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(contains(run.out, "pure DSP render: 1s audio"));
    EXPECT_FALSE(contains(run.out, "tanpura:"));
    EXPECT_FALSE(QFileInfo::exists("none"));
}

TEST(TanpuraCommand, DefaultPathBadSecondsAndUnwritablePath) {
    TempDir tmp;
    const QString cwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(tmp.dir.path()));
    // Unlike --export-audio, this command may come last without a path; it then writes tanpura.wav
    // in the current folder.
    CommandRun run = tanpura({"app", "--seconds", "0.5", "--tanpura-wav"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_TRUE(QFileInfo::exists(tmp.file("tanpura.wav")));
    QDir::setCurrent(cwd);

    const std::string usage = "usage: --tanpura-wav [out.wav|none] [--seconds N --baseline]\n";
    // The message names no upper limit, so too long a render is stopped by the WAV size check
    // further down, with exit code 1 instead of 2.
    for (const std::string bad : {"0", "-3", "0.00001", "1e400", "inf", "nan"}) {
        run = tanpura({"app", "--tanpura-wav", tmp.file("x.wav"), "--seconds", QString::fromStdString(bad)});
        EXPECT_EQ(run.code, 2) << bad;
        EXPECT_EQ(run.err, "--seconds '" + bad + "' cannot be used: give a length of one sample (1/44100 s) or more\n" +
                               usage);
    }
    run = tanpura({"app", "--tanpura-wav", tmp.file("x.wav"), "--seconds", "30000"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "✗ " + AudioFileWriter::wavTooLongMessage().toStdString() + "\n");
    EXPECT_TRUE(run.out.empty());  // refused before rendering
    EXPECT_FALSE(QFileInfo::exists(tmp.file("x.wav")));

    // The figures still print; the failed write is reported and fails the run.
    run = tanpura({"app", "--tanpura-wav", tmp.file("missing/x.wav"), "--seconds", "0.5"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(contains(run.out, "tanpura: 0s  peak="));  // "%.0f" of 0.5 rounds to even
    // The arrow with the path is printed for a file that was written, so it must be absent here.
    EXPECT_FALSE(contains(run.out, "→ " + tmp.file("missing/x.wav").toStdString() + ")"));
    EXPECT_TRUE(run.err.rfind("✗ cannot write ", 0) == 0) << run.err;
}

TEST(TanpuraCommand, AFullDiskNamesTheReason) {
    TempDir tmp;
    const QString disk = tmp.file("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    // Exit code, error text and remaining files come back joined by bars in one string, so that a
    // single comparison checks all three.
    const auto result = fulldisk::run(disk, [](const QString& dir) -> std::string {
        const CommandRun run = tanpura({"app", "--tanpura-wav", dir + "/drone.wav", "--seconds", "1"});
        return std::to_string(run.code) + "|" + run.err + "|" + QDir(dir).entryList(QDir::Files).join(',').toStdString();
    });
    // Has to stand before *result is read, as there may be no result.
    FULL_DISK_OR_SKIP(result);
    // Nothing follows the last bar: the failed write left no partial file behind.
    EXPECT_EQ(*result, "1|✗ cannot write " + disk.toStdString() + "/drone.wav: No space left on device\n|");
}
