#pragma once
// What the command-line commands share: the filtered argument list, option values, numbers with a
// strict decimal grammar, even frame sizes, scene names, the sound session built from options, the
// 16-bit WAV byte helpers and the self-similarity figure of the drone render.

#include "sound/BinauralConfig.h"
#include "sound/WavFormat.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace nb {

// The process arguments less the developer flags: an argument that begins with "--" and contains any of
// "-selftest", "-diag", "shot", "--thumbs", "--gpubench", "--open-export", "--open-audio",
// "--open-audio-library", "--win", "--export-alert-demo". A dropped flag goes alone; its values stay.
QStringList filterCliArgs(const QStringList& arguments);

// The process-wide list every command reads. main sets it first, before any command is looked for.
const QStringList& cliArgs();
void setCliArgs(const QStringList& filtered);

// The element after the first element exactly equal to `flag`; nothing when absent or last.
std::optional<QString> optVal(const QStringList& args, const QString& flag);
std::optional<QString> optVal(const QString& flag);
// Whether a flag is present anywhere.
bool hasFlag(const QStringList& args, const QString& flag);

// The output path of a command that writes a file: the element after the command's argument. Nothing
// when there is none (that argument is last or absent, or the element is empty), and nothing, with the reason in
// *problem, when the element looks like an option ("--export-audio --seconds 2"): a file is never named
// after an option. A path that begins with "-" can still be given as "./-name".
std::optional<QString> outputPath(const QStringList& args, const QString& command, QString* problem);

// A usage error: the problem (when there is one) and the command's usage line on standard error; returns
// the usage exit code, 2.
int usageError(const QString& usage, const QString& problem = {});

// Numbers read as a whole or not at all. Decimal: optional sign, digits with an optional point, an
// optional exponent; no spaces, no "inf", "nan" or hexadecimal. A number too large for a double reads as
// an infinity (which the commands then refuse). Integer: optional "+" or "-", decimal digits, 64-bit range.
std::optional<double> decimalValue(const QString& text);
std::optional<std::int64_t> integerValue(const QString& text);

// The values a number option can take, and how its usage error says so.
struct ValueRange {
    double lo, hi;
    QString hint;
};

// A time in seconds into an animation: any finite single-precision value.
const ValueRange& finiteTime();

// A decimal option's value: its default when absent or unreadable (silently). A value that reads but
// cannot be used (not finite, or outside its range; "inf" and "nan" count as read) gives nothing, with
// a problem that names the option and the value.
std::optional<double> decimalOption(const QStringList& args, const char* flag, double fallback, const ValueRange& range,
                                    QString* problem);
// The same for an integer option.
std::optional<std::int64_t> integerOption(const QStringList& args, const char* flag, std::int64_t fallback,
                                          const ValueRange& range, QString* problem);

// A frame size: the integer (or the default when absent, empty or unreadable) with its lowest bit cleared,
// at least 2. Callers bound the upper end.
std::int64_t evenInt(const std::optional<QString>& text, std::int64_t defaultValue);
// A frame size option: evenInt of its value, or nothing, with the problem, above `maxSide`.
std::optional<std::int64_t> frameSideOption(const QStringList& args, const char* flag, std::int64_t fallback,
                                            std::int64_t maxSide, QString* problem);

// What the job of a video command takes, so that its options are checked before it runs.
struct VideoLimits {
    double defaultSeconds = 0;
    std::int64_t defaultWidth = 1920, defaultHeight = 1080;
    std::int64_t maxSide = 0;    // the largest frame side
    std::int64_t maxFrames = 0;  // the most frames, seconds × fps
    double bitsPerPixel = 0;     // its average bit rate is width × height × fps × this
};
struct VideoOptions {
    double seconds = 0;
    std::int64_t fps = 0, width = 0, height = 0;
};
// "--seconds" (default limits.defaultSeconds), "--fps" (30), "--width" and "--height" (frame sizes) by the
// rules above, unreadable values giving the defaults; then what the job cannot take is refused: a length
// that is not above 0, under 1 frame per second, a side above maxSide, more than maxFrames frames, a size
// the encoder has no bit rate for at that fps. Nothing, with the problem, when a value cannot be used.
std::optional<VideoOptions> videoOptions(const QStringList& args, const VideoLimits& limits, QString* problem);

// A decimal as the announcement lines of the render commands print it: the shortest text that reads back as
// the same number, with at least one digit after the point (30 prints as 30.0).
QString announcedDecimal(double value);

// The first scene whose lower-cased name, else fragment name, contains the trimmed, lower-cased query;
// an empty or blank query matches no scene.
std::optional<int> sceneIdx(const QString& name);

// The sound session of "--export-audio" (and of a video's soundtrack): BinauralConfig() with "--beat",
// "--carrier" (finite decimals), "--amb" (comma list; empty pieces and "none" dropped) and "--layers"
// (comma list; empty pieces dropped).
BinauralConfig audioConfigFromCLI(const QStringList& args);
// Whether "--beat" and "--carrier", when they read, are frequencies a session can use; false with the
// problem (naming the option and the value) otherwise.
bool sessionOptionsUsable(const QStringList& args, QString* problem);

// Little-endian appenders of the WAV file of "--tanpura-wav".
void u32(wav::Bytes& bytes, std::uint32_t value);
void u16(wav::Bytes& bytes, std::uint16_t value);
void s16(wav::Bytes& bytes, std::int16_t value);

// Normalised cross-correlation of s[a + k] and s[b + k] for k below n while b + k < frames (and a + k
// stays inside): sum xy / (sqrt(sum xx) sqrt(sum yy)); 0 for n < 1, no pair, or a silent stretch.
double ncc(std::int64_t a, std::int64_t b, std::int64_t n, std::int64_t frames, const std::vector<float>& s);

}  // namespace nb
