// Offline render and audio export: blocks and fades, default names, WAV bytes, an M4A round trip through
// libavformat, cancellation, renders cut short and failures that leave the destination as it was.
#include "AllocationWatch.h"
#include "SoundTestSupport.h"

#include "platform/MainQueue.h"
#include "support/FileBytes.h"
#include "support/FullDisk.h"
#include "support/MainLoop.h"
#include "support/MediaDecode.h"
#include "support/TempDir.h"

#include "sound/AudioExporter.h"
#include "sound/SessionRenderer.h"
#include "sound/WavFormat.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstring>

using namespace nb;

namespace {

// Little-endian, as WAV stores its numbers: the loop starts at the highest byte, at + 3, and
// shifts it up as the lower ones follow. The caller makes sure that four bytes are there.
std::uint32_t u32At(const QByteArray& b, int at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | std::uint8_t(b[at + i]);
    return v;
}

// The bytes go through uint8_t because char may be signed: 0xB0 would otherwise widen to a
// negative number and spoil the upper bits.
std::uint16_t u16At(const QByteArray& b, int at) {
    return std::uint16_t(std::uint8_t(b[at]) | (std::uint8_t(b[at + 1]) << 8));
}

// Includes hidden files, so a temporary file left beside the destination shows up. Folders are not
// listed, and the names come sorted, which the comparisons below count on.
QStringList entries(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System); }

// The first box of this four-letter type in an MPEG-4 file, from its version byte on.
QByteArray box(const QByteArray& file, const char* type) {
    // A box is a four-byte size, the four-letter type and then its content, and the size counts
    // those first eight bytes too. The search is for the bare letters, not a walk through the
    // boxes. A type that is not found gives -1 and so an empty result.
    const int at = file.indexOf(type);
    return at < 4 ? QByteArray() : file.mid(at + 4, int(u32At(file, at - 4)) - 8);
}

// MPEG-4 stores its numbers big-endian, so here the first byte is the highest.
std::uint32_t bigU32(const QByteArray& b, int at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = (v << 8) | std::uint8_t(b[at + i]);
    return v;
}

AudioExporter::Config exportConfig(const QString& path, double seconds, AudioFormat format) {
    AudioExporter::Config c;
    c.url = path;
    c.seconds = seconds;
    c.format = format;
    return c;
}

}  // namespace

TEST(SessionRenderer, BlocksStopAtTheClosingFade) {
    // One second is 44100 frames, and the closing fade takes the last 0.6 s, or 26460 of them, so
    // it starts at 44100 - 26460 = 17640.
    SessionRenderer renderer(BinauralConfig(), 1.0, true);
    EXPECT_EQ(renderer.totalFrames(), 44100);
    EXPECT_EQ(renderer.fadeOutStart(), 17640);
    std::vector<std::int64_t> sizes;
    std::vector<bool> fading;
    while (auto block = renderer.next(16384)) {
        sizes.push_back(block->frames());
        fading.push_back(renderer.fadeOutTriggered());
    }
    // A block never runs across the start of the fade: after 16384 frames only 17640 - 16384 =
    // 1256 are left before it. The fade then gets a full block and the remaining 44100 - 34024 =
    // 10076 frames, and the flag is set from the third block on.
    EXPECT_EQ(sizes, (std::vector<std::int64_t>{16384, 1256, 16384, 10076}));
    EXPECT_EQ(fading, (std::vector<bool>{false, false, true, true}));
    EXPECT_FALSE(renderer.next(16384));
    EXPECT_EQ(renderer.rendered(), 44100);
    EXPECT_LE(renderer.dsp().masterDB(), -79.5);
}

TEST(SessionRenderer, LengthsAndFades) {
    // Exactly half a frame rounds up to one. Negative lengths and NaN give no frames, and a huge
    // length is held at a fixed ceiling instead of overflowing the integer.
    EXPECT_EQ(SessionRenderer::framesFor(0.5 / 44100), 1);  // halves away from zero
    EXPECT_EQ(SessionRenderer::framesFor(-3), 0);
    EXPECT_EQ(SessionRenderer::framesFor(std::nan("")), 0);
    EXPECT_EQ(SessionRenderer::framesFor(1e300), 4000000000000000);

    // 0.6 s or less with fades: the closing fade starts first and the render stays silent.
    SessionRenderer shortOne(BinauralConfig(), 0.5, true);
    EXPECT_EQ(shortOne.fadeOutStart(), 0);
    double loudest = 0;
    while (auto block = shortOne.next(4096)) loudest = std::max(loudest, soundtest::peak(block->left));
    EXPECT_EQ(loudest, 0);

    // Without fades: full level within a few frames, and to the very last frame.
    SessionRenderer plain(BinauralConfig(), 0.2, false);
    // With no fade to start, the fade's start equals the end, so there is no split: a request for
    // 100000 frames returns all 0.2 × 44100 = 8820 in one block.
    EXPECT_EQ(plain.fadeOutStart(), plain.totalFrames());
    auto block = plain.next(100000);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->frames(), 8820);
    EXPECT_EQ(plain.dsp().masterDB(), 0);
    EXPECT_GT(soundtest::peak(block->left, 8000), 0.3);
    EXPECT_FALSE(plain.next(1));
    EXPECT_FALSE(SessionRenderer(BinauralConfig(), 0, true).next(100));
}

TEST(AudioExporter, DefaultFileNames) {
    BinauralConfig c;
    EXPECT_EQ(AudioExporter::filename(c, 60, AudioFormat::aac), "Nimbrelune-delta-2.5hz-none-1min.m4a");
    BinauralConfig iso;
    iso.mode = ToneMode::isochronic;
    iso.beatFreq = 10;
    iso.ambiences = {"rain", "ocean"};
    iso.layers = {"gong"};
    // The ambiences are given as rain, ocean but named ocean+rain: the name sorts them, so the
    // order of choosing does not matter. The tone mode appears here, while the default session's
    // name above has none.
    EXPECT_EQ(AudioExporter::filename(iso, 5400, AudioFormat::wav),
              "Nimbrelune-alpha-10hz-isochronic-ocean+rain-gong-1h30m.wav");
    struct Beat {
        double hz;
        const char* text;
    };
    // At most two decimals, rounded, with no trailing zeros: 7.834 becomes 7.83, 0.125 becomes
    // 0.13 and 10.0 is just 10.
    for (const Beat& b : {Beat{10.0, "10hz"}, Beat{7.834, "7.83hz"}, Beat{0.125, "0.13hz"}, Beat{40, "40hz"}}) {
        c.beatFreq = b.hz;
        EXPECT_TRUE(AudioExporter::filename(c, 60, AudioFormat::aac).contains(QLatin1String(b.text))) << b.hz;
    }
    c = BinauralConfig();
    struct Length {
        double seconds;
        const char* text;
    };
    // Whole minutes are counted down, not rounded: 599 s is 9min and 3659 s is still 1h. Anything
    // under a minute, zero included, is named 1min, and an even hour drops its minutes.
    for (const Length& l : {Length{59, "-1min."}, Length{599, "-9min."}, Length{3600, "-1h."}, Length{3659, "-1h."},
                            Length{3660, "-1h1m."}, Length{0, "-1min."}, Length{36000, "-10h."}}) {
        EXPECT_TRUE(AudioExporter::filename(c, l.seconds, AudioFormat::wav).endsWith(QLatin1String(l.text) + "wav"))
            << l.seconds << " " << AudioExporter::filename(c, l.seconds, AudioFormat::wav).toStdString();
    }
    c.layers = {"tanpura", "bowl"};
    EXPECT_EQ(AudioExporter::filename(c, 600, AudioFormat::aac), "Nimbrelune-delta-2.5hz-none-bowl+tanpura-10min.m4a");
}

TEST(WavFormat, HeaderAndSampleConversion) {
    const wav::Bytes h = wav::header(0);
    ASSERT_EQ(h.size(), 44u);
    const QByteArray b(reinterpret_cast<const char*>(h.data()), int(h.size()));
    EXPECT_EQ(b.mid(0, 4), "RIFF");
    // The RIFF size leaves out its own eight-byte opening: 44 - 8 = 36 for a file with no samples.
    // The byte rate further down is 44100 frames × 2 channels × 2 bytes = 176400.
    EXPECT_EQ(u32At(b, 4), 36u);
    EXPECT_EQ(b.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32At(b, 16), 16u);
    EXPECT_EQ(u16At(b, 20), 1u);
    EXPECT_EQ(u16At(b, 22), 2u);
    EXPECT_EQ(u32At(b, 24), 44100u);
    EXPECT_EQ(u32At(b, 28), 176400u);
    EXPECT_EQ(u16At(b, 32), 4u);
    EXPECT_EQ(u16At(b, 34), 16u);
    EXPECT_EQ(b.mid(36, 4), "data");
    EXPECT_EQ(u32At(b, 40), 0u);
    const wav::Bytes h2 = wav::header(1000);
    // Two bytes are enough to read the data size here: 1000 frames × 4 bytes = 4000 fits in 16
    // bits.
    EXPECT_EQ(h2[40] | (h2[41] << 8), 4000);

    struct Case {
        float in;
        std::int16_t out;
    };
    // Samples are clamped to ±1, scaled by 32767 and cut toward zero, so 0.5 gives 16383.5 and
    // then 16383, and -0.5 gives -16383. -32768 is not used. NaN comes out as full positive level.
    for (const Case& c : {Case{-1.0f, -32767}, Case{1.0f, 32767}, Case{2.5f, 32767}, Case{-7.0f, -32767},
                          Case{std::nanf(""), 32767}, Case{0.5f, 16383}, Case{-0.5f, -16383}, Case{0.0f, 0}}) {
        EXPECT_EQ(wav::sampleFromFloat(c.in), c.out) << c.in;
    }
    wav::Bytes bytes;
    wav::appendU32(bytes, 0x01020304);
    wav::appendU16(bytes, 0xA0B0);
    wav::appendS16(bytes, -2);
    // Low byte first throughout; -2 is 0xFFFE in two's complement and so is written FE FF.
    EXPECT_EQ(bytes, (wav::Bytes{4, 3, 2, 1, 0xB0, 0xA0, 0xFE, 0xFF}));
    // The RIFF size is a 32-bit field that counts 36 header bytes and 4 bytes a frame: (4294967295
    // - 36) / 4, rounded down, is 1073741814.
    EXPECT_EQ(wav::maxFrames, 1073741814u);
}

TEST(AudioExporter, WavFileHoldsTheRenderedSamples) {
    TempDir tmp;
    const QString path = tmp.file("out.wav");
    std::vector<double> progress;
    const auto result =
        AudioExporter::run(exportConfig(path, 1.0, AudioFormat::wav), [&](double f) { progress.push_back(f); });
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    EXPECT_EQ(result.path, path);
    const QByteArray bytes = readAll(path);
    ASSERT_EQ(bytes.size(), 44 + 44100 * 4);
    EXPECT_EQ(u32At(bytes, 4), 36u + 44100 * 4);
    EXPECT_EQ(u32At(bytes, 40), 44100u * 4);

    // The same session rendered again gives the same samples (no sounds: the tone is deterministic).
    SessionRenderer renderer(BinauralConfig(), 1.0, true);
    // Counts frames across the blocks, not within one. Frame n starts at byte 44 + 4n, with the
    // left sample first and the right one two bytes on.
    std::int64_t at = 0;
    while (auto block = renderer.next(16384)) {
        for (std::int64_t i = 0; i < block->frames(); ++i, ++at) {
            const int offset = 44 + int(at) * 4;
            ASSERT_EQ(std::int16_t(u16At(bytes, offset)), wav::sampleFromFloat(block->left[std::size_t(i)])) << at;
            ASSERT_EQ(std::int16_t(u16At(bytes, offset + 2)), wav::sampleFromFloat(block->right[std::size_t(i)]));
        }
    }
    ASSERT_FALSE(progress.empty());
    // The last report is exactly 1.0, with no rounding error allowed, so a caller may compare
    // against it.
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    // The export is the only file in the folder: no temporary file stays beside it.
    EXPECT_EQ(entries(tmp.dir.path()), QStringList{"out.wav"});
}

TEST(AudioExporter, M4aRoundTrip) {
    TempDir tmp;
    const QString path = tmp.file("session.m4a");
    BinauralConfig session;
    session.ambiences = {"ocean"};
    auto config = exportConfig(path, 3.0, AudioFormat::aac);
    config.session = session;
    const auto result = AudioExporter::run(config, nullptr);
    ASSERT_TRUE(result.ok) << result.error.toStdString();
    const DecodedAudio d = decodeAudio(path);
    EXPECT_EQ(d.codec, "aac");
    EXPECT_EQ(d.sampleRate, 44100);
    EXPECT_EQ(d.channels, 2);
    EXPECT_NEAR(d.seconds, 3.0, 0.001);                 // the container's edit list trims priming and padding
    EXPECT_NEAR(double(d.samples), 3.0 * 44100, 2048);  // raw decoder output, priming and padding included
    // Roughly 192 kbit/s.
    const double kbps = QFileInfo(path).size() * 8 / 3.0 / 1000;
    // The bounds are wide because a short file carries container overhead and the encoder's rate
    // varies. For 3 s they allow between 45,000 and 97,500 bytes, where 192 kbit/s alone would be
    // 72,000.
    EXPECT_GT(kbps, 120);
    EXPECT_LT(kbps, 260);
    EXPECT_EQ(entries(tmp.dir.path()), QStringList{"session.m4a"});

    // AAC under another extension still writes AAC in an MPEG-4 container.
    const QString other = tmp.file("session.mp3");
    ASSERT_TRUE(AudioExporter::run(exportConfig(other, 0.5, AudioFormat::aac), nullptr).ok);
    EXPECT_EQ(decodeAudio(other).codec, "aac");
}

TEST(AudioExporter, M4aCarriesTheExactRenderedLength) {
    // 1.2345678 s is 54,444 frames: whole milliseconds cannot say that.
    TempDir tmp;
    // 1.2345678 × 44100 is 54444.4, rounded to 54444. Cut to 1.234 s it would be about 54419
    // frames, and rounded to 1.235 s about 54464.
    const QString path = tmp.file("exact.m4a");
    ASSERT_TRUE(AudioExporter::run(exportConfig(path, 1.2345678, AudioFormat::aac), nullptr).ok);
    const QByteArray bytes = readAll(path);
    const QByteArray movie = box(bytes, "mvhd");
    // In version 0 the time scale and duration sit at 12 and 16, after the version and flags and
    // two 32-bit dates. Version 1 has 64-bit dates, which would move both, hence the check of the
    // version byte.
    ASSERT_GE(movie.size(), 20);
    ASSERT_EQ(movie[0], 0) << "a version 0 movie header";
    EXPECT_EQ(bigU32(movie, 12), 44100u) << "movie time scale";
    EXPECT_EQ(bigU32(movie, 16), 54444u) << "movie duration";
    const QByteArray edits = box(bytes, "elst");
    // After the version and flags come the number of edits, then the first edit's duration and its
    // start in the media. The duration is counted in the movie's time scale, so it can be exact to
    // the frame only because that scale is 44100.
    ASSERT_GE(edits.size(), 16);
    EXPECT_EQ(bigU32(edits, 4), 1u) << "one edit";
    EXPECT_EQ(bigU32(edits, 8), 54444u) << "the edit spans the rendered frames";
    EXPECT_EQ(bigU32(edits, 12), 1024u) << "after the encoder's priming";
}

TEST(AudioExporter, AFullDiskNamesTheReasonAndKeepsTheFileThere) {
    TempDir tmp;
    const QString disk = tmp.file("disk");
    ASSERT_TRUE(QDir().mkdir(disk));
    for (AudioFormat format : {AudioFormat::wav, AudioFormat::aac}) {
        const QString name = format == AudioFormat::wav ? "full.wav" : "full.m4a";
        // The outcome comes back as one string of four fields: written or failed, the error, what
        // the destination now holds and the files in the folder. The last field must be the
        // destination alone, so a leftover temporary file fails the comparison too.
        const auto result = fulldisk::run(disk, [&](const QString& dir) -> std::string {
            const QString path = dir + "/" + name;
            if (!writeFile(path, "previous export")) return "no fixture";
            const auto exported = AudioExporter::run(exportConfig(path, 5.0, format), nullptr);
            return (exported.ok ? "written|" : "failed|") + exported.error.toStdString() + "|" +
                   readAll(path).toStdString() + "|" + entries(dir).join(',').toStdString();
        });
        FULL_DISK_OR_SKIP(result);
        const std::string path = (disk + "/" + name).toStdString();
        EXPECT_EQ(*result, "failed|cannot write " + path + ": No space left on device|previous export|" +
                               name.toStdString());
    }
}

TEST(AudioExporter, AnAbandonedM4aLeavesTheTerminalQuiet) {
    // The encoder still holds frames when an export is cancelled or fails; the library must not say so on
    // the user's terminal.
    TempDir tmp;
    auto config = exportConfig(tmp.file("quiet.m4a"), 3.0, AudioFormat::aac);
    config.cancel = std::make_shared<ExportCancelToken>();
    ::testing::internal::CaptureStderr();
    // Cancels from inside a progress report, past 30 %, so that the encoder has been fed but not
    // finished. The token is held by shared pointer, so cancelling it through config reaches the
    // running export.
    const auto result = AudioExporter::run(config, [&](double f) {
        if (f > 0.3) config.cancel->cancel();
    });
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(result.error, "Export cancelled");
    EXPECT_EQ(printed, "");
}

TEST(AudioExporter, ZeroLengthWritesAnEmptyFileWithoutProgress) {
    TempDir tmp;
    int reports = 0;
    const auto wavResult =
        AudioExporter::run(exportConfig(tmp.file("empty.wav"), 0, AudioFormat::wav), [&](double) { ++reports; });
    ASSERT_TRUE(wavResult.ok);
    // Zero seconds is a success and leaves just the 44-byte header. The -5 s export below is
    // treated as zero length too, and neither may report progress.
    EXPECT_EQ(readAll(tmp.file("empty.wav")).size(), 44);
    const auto aacResult =
        AudioExporter::run(exportConfig(tmp.file("empty.m4a"), -5, AudioFormat::aac), [&](double) { ++reports; });
    ASSERT_TRUE(aacResult.ok) << aacResult.error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(tmp.file("empty.m4a")));
    EXPECT_EQ(reports, 0);
}

TEST(AudioExporter, ProgressInHalfPercentSteps) {
    TempDir tmp;
    std::vector<double> progress;
    ASSERT_TRUE(AudioExporter::run(exportConfig(tmp.file("long.wav"), 120, AudioFormat::wav), [&](double f) {
                    progress.push_back(f);
                }).ok);
    // Half-percent steps from 0 to 1 make at most 201 different values.
    EXPECT_LE(progress.size(), 201u);
    EXPECT_GT(progress.size(), 150u);
    EXPECT_EQ(progress.back(), 1.0);
    // Two reports in a row must fall in different steps: 0.301 and 0.304 both give 60 when
    // multiplied by 200 and cut, so the second of them should not have been sent.
    for (std::size_t i = 1; i < progress.size(); ++i) EXPECT_NE(int(progress[i] * 200), int(progress[i - 1] * 200));
}

TEST(AudioExporter, CancelLeavesTheDestinationAsItWas) {
    TempDir tmp;
    const QString path = tmp.file("keep.m4a");
    ASSERT_TRUE(writeFile(path, "previous export"));
    // Cancels at two moments: in the middle of an M4A, and on a WAV's final report of 1.0. The
    // second shows that the destination is replaced only after that report, so a cancel there
    // still keeps the old file.
    for (bool afterLastBlock : {false, true}) {
        auto config = exportConfig(path, 5.0, afterLastBlock ? AudioFormat::wav : AudioFormat::aac);
        config.cancel = std::make_shared<ExportCancelToken>();
        const auto result = AudioExporter::run(config, [&](double f) {
            if (afterLastBlock ? f == 1.0 : f > 0.3) config.cancel->cancel();
        });
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, "Export cancelled");
        EXPECT_EQ(readAll(path), "previous export");
        EXPECT_EQ(entries(tmp.dir.path()), QStringList{"keep.m4a"});
    }
}

TEST(AudioExporter, FailuresAreReportedAndNothingIsLeftBehind) {
    TempDir tmp;
    auto result = AudioExporter::run(exportConfig(tmp.file("missing/dir/out.wav"), 1, AudioFormat::wav), nullptr);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.isEmpty());

    ASSERT_TRUE(QDir(tmp.dir.path()).mkdir("folder"));
    result = AudioExporter::run(exportConfig(tmp.file("folder"), 1, AudioFormat::aac), nullptr);
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.error.contains("not a regular file")) << result.error.toStdString();
    EXPECT_TRUE(QFileInfo(tmp.file("folder")).isDir());

    result = AudioExporter::run(exportConfig("", 1, AudioFormat::wav), nullptr);
    EXPECT_FALSE(result.ok);
    // After three failures (a missing folder, a folder in the file's place and an empty path) no
    // file may be left. The folder made above is not in this list, which holds files only.
    EXPECT_EQ(entries(tmp.dir.path()), QStringList());
}

TEST(AudioExporter, ARenderThatStopsEarlyIsAFailure) {
    // Memory runs out after the first block: the render stops short of its last frame, and the export
    // says so instead of keeping a shorter file; the file already there stays as it was.
    TempDir tmp;
    for (AudioFormat format : {AudioFormat::wav, AudioFormat::aac}) {
        const QString path = tmp.file(format == AudioFormat::wav ? "short.wav" : "short.m4a");
        ASSERT_TRUE(writeFile(path, "previous export"));
        // The refusal holds for the calling thread alone, so this test relies on run() rendering
        // and reporting on the thread that called it. Each further report merely sets the same
        // limit again.
        const auto result = AudioExporter::run(exportConfig(path, 3.0, format), [](double) {
            allocwatch::refuseFrom(32 * 1024);  // every block buffer from now on
        });
        // Lifted before the checks, which allocate memory themselves, and before the next format's
        // export, whose first block must succeed.
        allocwatch::stopRefusing();
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.error.contains("memory")) << result.error.toStdString();
        EXPECT_EQ(readAll(path), "previous export");
    }
    EXPECT_EQ(entries(tmp.dir.path()), (QStringList{"short.m4a", "short.wav"}));
}

TEST(AudioExporter, WavPastItsSizeFieldsIsRefusedAtOnce) {
    TempDir tmp;
    const QString path = tmp.file("long.wav");
    ASSERT_TRUE(writeFile(path, "previous export"));
    // 1073741814 frames are about 24348 s, or 6.8 hours. One second more adds 176,400 bytes, which
    // the size field can no longer hold.
    const double longest = double(wav::maxFrames) / 44100;
    QElapsedTimer timer;
    timer.start();
    const auto result = AudioExporter::run(exportConfig(path, longest + 1, AudioFormat::wav), [](double) {
        ADD_FAILURE() << "nothing is rendered";
    });
    EXPECT_LT(timer.elapsed(), 5000);  // refused before anything is built or rendered
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, AudioFileWriter::wavTooLongMessage());
    EXPECT_TRUE(result.error.contains("M4A"));
    EXPECT_EQ(readAll(path), "previous export");
    EXPECT_EQ(entries(tmp.dir.path()), QStringList{"long.wav"});
}

TEST(AudioExporter, ExportReportsOnTheMainQueue) {
    TempDir tmp;
    const QString path = tmp.file("async.wav");
    std::vector<double> progress;
    std::vector<AudioExportResult> results;
    bool progressOnMain = true;
    auto config = exportConfig(path, 2.0, AudioFormat::wav);
    // The callbacks capture this test's locals by reference, so the test must not return before
    // the export has reported its result.
    AudioExporter::exportAudio(
        config, MainQueue::shared(), nullptr,
        [&](double f) {
            // Once false it stays false, so a single report from another thread is enough to fail
            // the test.
            progressOnMain = progressOnMain && QThread::currentThread() == QCoreApplication::instance()->thread();
            progress.push_back(f);
        },
        [&](const AudioExportResult& r) {
            EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
            results.push_back(r);
        });
    // Holds however fast the export is, because reports arrive through the main queue and this
    // thread has not turned its event loop yet.
    EXPECT_TRUE(results.empty());  // returns at once
    QElapsedTimer timer;
    timer.start();
    while (results.empty() && timer.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // One more turn after the first result, so that a second one already waiting would be counted
    // and fail the size check.
    QCoreApplication::processEvents();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].path, path);
    EXPECT_TRUE(progressOnMain);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_EQ(readAll(path).size(), 44 + 88200 * 4);
}

// Nothing is reported until the queue it was given runs.
TEST(AudioExporter, ReportsOnTheQueueItIsGiven) {
    TempDir tmp;
    const QString path = tmp.file("queued.wav");
    VirtualMainQueue queue;
    std::vector<double> progress;
    std::vector<AudioExportResult> results;
    AudioExporter::exportAudio(
        exportConfig(path, 2.0, AudioFormat::wav), queue, nullptr, [&](double f) { progress.push_back(f); },
        [&](const AudioExportResult& r) { results.push_back(r); });
    ASSERT_TRUE(turnLoopUntilWritten(path));
    // The file can be in place before the worker has handed over its last report. Waiting for the
    // pool makes the empty lists below mean that the reports are held by the queue, not that they
    // are still to come.
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(results.empty());
    // Runs what the export has queued; the progress and the result arrive during this call.
    queue.runPending();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0);
}

// A caller that goes away while its export runs (a closed screen) gets no calls afterwards; the file is
// still written.
TEST(AudioExporter, CallerGoneBeforeCompletionGetsNoCalls) {
    TempDir tmp;
    const QString path = tmp.file("orphan.wav");
    int calls = 0;
    auto caller = std::make_unique<QObject>();
    AudioExporter::exportAudio(
        exportConfig(path, 2.0, AudioFormat::wav), MainQueue::shared(), caller.get(), [&](double) { ++calls; },
        [&](const AudioExportResult&) { ++calls; });
    // The caller goes before this thread turns its event loop, so no report can have reached it
    // yet.
    caller.reset();
    // Turns the event loop while it waits, which gives reports still on their way the chance to
    // arrive and be counted.
    EXPECT_TRUE(turnLoopUntilWritten(path));
    EXPECT_EQ(calls, 0);
}
