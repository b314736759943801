/*
 * Turns the process arguments into checked values for the commands. The filtered list is stored
 * once and then searched by flag; the text found goes through strict number readers, and the
 * option functions on top of them choose between the value, the default and a refusal. A refusal
 * is an empty result with its reason in the caller's problem string, which the caller passes on to
 * the usage error. The rest resolves scene names, builds the sound session from options and
 * compares two stretches of a sample buffer.
 */
#include "app/commands/CommandLine.h"

#include "export/VideoSize.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <QLocale>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>

namespace nb {
namespace {

const char* const kDeveloperFlags[] = {"-selftest",    "-diag",   "shot",  "--thumbs", "--gpubench", "--open-export",
                                       "--open-audio", "--open-audio-library", "--win", "--export-alert-demo"};

// Built on first use, so it is there whatever the initialization order of other statics. Readers
// get a reference to this one list, so setting it again also changes what an earlier reference
// shows.
QStringList& processArgs() {
    static QStringList args;
    return args;
}

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Decimal exponent of the leading digit of a mantissa that matched the grammar: tells an overflow from an
// underflow when the conversion reports a result out of range.
long leadingExponent(const QString& mantissa) {
    const int point = mantissa.indexOf(QLatin1Char('.'));
    const int intEnd = point < 0 ? int(mantissa.size()) : point;
    for (int i = 0; i < int(mantissa.size()); ++i) {
        const QChar c = mantissa[i];
        if (!isDigit(c) || c == QLatin1Char('0')) continue;
        // Left of the point the exponent counts the integer digits that follow: "120.5" has intEnd
        // 3 and i 0, giving 2. Right of it the point itself takes one index: "0.05" has intEnd 1
        // and i 3, giving -2.
        return i < intEnd ? long(intEnd - i - 1) : long(intEnd - i);
    }
    return 0;
}

}  // namespace

QStringList filterCliArgs(const QStringList& arguments) {
    QStringList kept;
    for (const QString& arg : arguments) {
        bool developer = false;
        if (arg.startsWith(QLatin1String("--"))) {
            for (const char* pattern : kDeveloperFlags) {
                // A substring test, so "--screenshot" goes because of "shot" and "--window"
                // because of "--win". A new command or option must not contain one of these
                // patterns, or it would be dropped before any lookup. A file name such as
                // "shot.png" stays, since it does not begin with "--".
                if (arg.contains(QLatin1String(pattern))) {
                    developer = true;
                    break;
                }
            }
        }
        if (!developer) kept << arg;
    }
    return kept;
}

const QStringList& cliArgs() { return processArgs(); }

void setCliArgs(const QStringList& filtered) { processArgs() = filtered; }

std::optional<QString> optVal(const QStringList& args, const QString& flag) {
    const qsizetype at = args.indexOf(flag);
    // Only the first occurrence counts, and the next element is taken whatever it is: in
    // "--seconds --fps 30" the value of --seconds is "--fps", which the number readers then
    // reject.
    if (at < 0 || at + 1 >= args.size()) return std::nullopt;
    return args[at + 1];
}

std::optional<QString> optVal(const QString& flag) { return optVal(cliArgs(), flag); }

bool hasFlag(const QStringList& args, const QString& flag) { return args.contains(flag); }

std::optional<QString> outputPath(const QStringList& args, const QString& command, QString* problem) {
    const auto path = optVal(args, command);
    if (!path || path->isEmpty()) return std::nullopt;
    if (path->startsWith(QLatin1Char('-'))) {
        // Both texts go in with one arg call, so a "%2" inside the path is not replaced in turn. A
        // missing or empty path leaves the problem as it was, and the usage line is then printed
        // alone.
        if (problem) {
            *problem = QStringLiteral("%1 needs an output path, not '%2', which looks like an option (for a file "
                                      "of that name, write ./%2)")
                           .arg(command, *path);
        }
        return std::nullopt;
    }
    return path;
}

int usageError(const QString& usage, const QString& problem) {
    const QString text = (problem.isEmpty() ? QString() : problem + QLatin1Char('\n')) + usage + QLatin1Char('\n');
    std::fputs(text.toUtf8().constData(), stderr);
    std::fflush(stderr);
    return 2;
}

std::optional<double> decimalValue(const QString& text) {
    // [+-] (digits [. digits*] | . digits) [(e|E) [+-] digits]
    int i = 0;
    const int n = int(text.size());
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) negative = text[i++] == QLatin1Char('-');
    const int mantissaStart = i;
    // Counts the digits on both sides of the point together, so "5." and ".5" pass while "." and a
    // lone sign do not.
    int digits = 0;
    while (i < n && isDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isDigit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return std::nullopt;
    const QString mantissa = text.mid(mantissaStart, i - mantissaStart);
    long exponent = 0;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        ++i;
        bool expNegative = false;
        if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
            expNegative = text[i++] == QLatin1Char('-');
        const int expStart = i;
        while (i < n && isDigit(text[i])) {
            // The cap keeps a long run of exponent digits from overflowing the integer. It is far
            // beyond the range of a double, so "1e999999999" still ends as an overflow.
            exponent = std::min(exponent * 10 + (text[i].unicode() - '0'), 100000L);
            ++i;
        }
        if (i == expStart) return std::nullopt;
        if (expNegative) exponent = -exponent;
    }
    // Trailing characters make the whole text unreadable: "30s" is not read as 30.
    if (i != n) return std::nullopt;

    const QByteArray latin = text.mid(mantissaStart).toLatin1();  // sign handled here, "+" is not read
    double value = 0;
    const auto [end, ec] = std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // The conversion reports overflow and underflow with the same error and leaves the value
        // unset, so the size of the number decides: "1e400" gives 0 + 400 and becomes infinity,
        // "0.1e-400" gives -1 - 400 and becomes 0.
        value = leadingExponent(mantissa) + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc() || end != latin.constData() + latin.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

std::optional<std::int64_t> integerValue(const QString& text) {
    // [+-] digits, within the 64-bit range
    const bool plus = text.startsWith(QLatin1Char('+'));
    const QString body = plus ? text.mid(1) : text;
    const int digitsFrom = body.startsWith(QLatin1Char('-')) ? 1 : 0;
    // Refuses an empty text, a lone sign and "+-5". The plus was stripped above because from_chars
    // does not accept one, while it reads a minus itself.
    if (body.size() <= digitsFrom || (plus && digitsFrom)) return std::nullopt;
    for (int i = digitsFrom; i < int(body.size()); ++i) {
        if (!isDigit(body[i])) return std::nullopt;
    }
    const QByteArray latin = body.toLatin1();
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(latin.constData(), latin.constData() + latin.size(), value);
    // Digits beyond the 64-bit range are unreadable here, so an integer option falls back to its
    // default for them, whereas a decimal that is too large becomes an infinity and is refused.
    if (ec != std::errc() || end != latin.constData() + latin.size()) return std::nullopt;
    return value;
}

namespace {

// "inf", "-Infinity", "nan" and the like: not numbers of the decimal grammar, but plainly meant as values
// that are not finite, so they are refused rather than read as "unreadable".
bool namesNonFinite(const QString& text) {
    QString word = text.toLower();
    if (word.startsWith(QLatin1Char('+')) || word.startsWith(QLatin1Char('-'))) word.remove(0, 1);
    return word == QLatin1String("inf") || word == QLatin1String("infinity") || word == QLatin1String("nan");
}

QString cannotBeUsed(const char* flag, const QString& text, const ValueRange& range) {
    return QStringLiteral("%1 '%2' cannot be used: %3").arg(QLatin1String(flag), text, range.hint);
}

}  // namespace

const ValueRange& finiteTime() {
    // The bounds are those of float because a time is narrowed to float for rendering, as the
    // light network preview does; a larger double would not fit.
    static const ValueRange range{-FLT_MAX, FLT_MAX, QStringLiteral("the time is a finite number of seconds")};
    return range;
}

std::optional<double> decimalOption(const QStringList& args, const char* flag, double fallback, const ValueRange& range,
                                    QString* problem) {
    const auto text = optVal(args, QLatin1String(flag));
    if (!text) return fallback;
    // A named non-finite value becomes a NaN so that it fails the test below and is reported. Left
    // to decimalValue it would count as unreadable and silently give the default.
    const auto value = namesNonFinite(*text) ? std::optional(std::nan("")) : decimalValue(*text);
    if (!value) return fallback;
    // Both ends of the range are allowed. The fallback returned earlier is not tested against it,
    // and the problem pointer must not be null, since a refusal writes to it.
    if (std::isfinite(*value) && *value >= range.lo && *value <= range.hi) return *value;
    *problem = cannotBeUsed(flag, *text, range);
    return std::nullopt;
}

std::optional<std::int64_t> integerOption(const QStringList& args, const char* flag, std::int64_t fallback,
                                          const ValueRange& range, QString* problem) {
    const auto text = optVal(args, QLatin1String(flag));
    if (!text) return fallback;
    const auto value = integerValue(*text);
    if (!value) return fallback;
    if (double(*value) >= range.lo && double(*value) <= range.hi) return *value;
    *problem = cannotBeUsed(flag, *text, range);
    return std::nullopt;
}

std::int64_t evenInt(const std::optional<QString>& text, std::int64_t defaultValue) {
    std::int64_t value = defaultValue;
    if (text && !text->isEmpty()) {
        if (auto read = integerValue(*text)) value = *read;
    }
    // Clearing the lowest bit rounds down to an even number: 1081 becomes 1080. 1 becomes 0, and
    // the minimum then lifts it to 2, as it does for negative values.
    value &= ~std::int64_t(1);
    return std::max<std::int64_t>(2, value);
}

std::optional<std::int64_t> frameSideOption(const QStringList& args, const char* flag, std::int64_t fallback,
                                            std::int64_t maxSide, QString* problem) {
    const auto text = optVal(args, QLatin1String(flag));
    const std::int64_t side = evenInt(text, fallback);
    // The limit applies after rounding: with a maximum of 4096, "4097" passes as 4096 and "4098"
    // is refused. The fallback must itself fit the maximum, because the problem text quotes the
    // value given for the option.
    if (side <= maxSide) return side;
    *problem = QStringLiteral("%1 '%2' cannot be used: give at most %3 pixels").arg(QLatin1String(flag), *text).arg(maxSide);
    return std::nullopt;
}

std::optional<VideoOptions> videoOptions(const QStringList& args, const VideoLimits& limits, QString* problem) {
    // Since the range includes its ends, the lower one is the smallest normal positive double,
    // which shuts out 0.
    static const ValueRange positiveSeconds{std::numeric_limits<double>::min(), std::numeric_limits<double>::max(),
                                            QStringLiteral("give a length of more than 0 s")};
    static const ValueRange framesPerSecond{1, std::numeric_limits<std::int32_t>::max(),
                                            QStringLiteral("give 1 frame per second or more")};
    const auto seconds = decimalOption(args, "--seconds", limits.defaultSeconds, positiveSeconds, problem);
    // Each option is read only if the one before it was accepted. The problem therefore belongs to
    // the first refused option, and having a height means that all four values exist.
    const auto fps = seconds ? integerOption(args, "--fps", 30, framesPerSecond, problem) : std::nullopt;
    const auto width = fps ? frameSideOption(args, "--width", limits.defaultWidth, limits.maxSide, problem) : std::nullopt;
    const auto height = width ? frameSideOption(args, "--height", limits.defaultHeight, limits.maxSide, problem) : std::nullopt;
    if (!height) return std::nullopt;
    // The product is taken in double, so a huge length cannot overflow an integer: 30 s at 30 fps
    // is 900 frames, and an infinite product still compares as too many.
    if (*seconds * double(*fps) > double(limits.maxFrames)) {
        *problem = QStringLiteral("--seconds '%1' cannot be used at %2 fps: give at most %3 frames (seconds × fps)")
                       .arg(optVal(args, QStringLiteral("--seconds")).value_or(announcedDecimal(*seconds)))
                       .arg(*fps)
                       .arg(limits.maxFrames);
        return std::nullopt;
    }
    if (auto size = frameSizeProblem(*width, *height, *fps, limits.bitsPerPixel)) {
        *problem = *size;
        return std::nullopt;
    }
    return VideoOptions{*seconds, *fps, *width, *height};
}

QString announcedDecimal(double value) {
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Only a bare integer text gets the ending: 30 becomes "30.0", while 0.5 and 1e+30 stay as
    // they are.
    const bool plainNumber = !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) &&
                             !text.contains(QLatin1String("inf")) && !text.contains(QLatin1String("nan"));
    if (plainNumber) text += QStringLiteral(".0");
    return text;
}

std::optional<int> sceneIdx(const QString& name) {
    const QString query = SceneLibrary::nameQuery(name);
    // Each name contains the empty string, so without this test an empty query would pick the
    // first scene.
    if (query.isEmpty()) return std::nullopt;
    const auto& scenes = SceneLibrary::scenes();
    for (int i = 0; i < int(scenes.size()); ++i) {
        // Name and fragment are tried scene by scene, so a fragment match in an earlier scene wins
        // over a name match in a later one.
        if (scenes[std::size_t(i)].name.toLower().contains(query)) return i;
        if (scenes[std::size_t(i)].fragment.toLower().contains(query)) return i;
    }
    return std::nullopt;
}

BinauralConfig audioConfigFromCLI(const QStringList& args) {
    BinauralConfig config;
    // Checks only that the number is finite, not its range, so a command calls
    // sessionOptionsUsable first. An absent or unreadable value leaves the default of the session
    // in place.
    auto frequency = [&](const char* flag, double& field) {
        if (auto text = optVal(args, QLatin1String(flag))) {
            if (auto value = decimalValue(*text); value && std::isfinite(*value)) field = *value;
        }
    };
    frequency("--beat", config.beatFreq);
    frequency("--carrier", config.carrier);
    if (auto amb = optVal(args, QStringLiteral("--amb"))) {
        // Giving the option replaces the default set rather than adding to it: "rain,none,,wind"
        // leaves rain and wind, and "none" alone leaves no ambience.
        config.ambiences.clear();
        for (const QString& piece : amb->split(QLatin1Char(','))) {
            if (!piece.isEmpty() && piece != QLatin1String("none")) config.ambiences.insert(piece.toStdString());
        }
    }
    if (auto layers = optVal(args, QStringLiteral("--layers"))) {
        config.layers.clear();
        for (const QString& piece : layers->split(QLatin1Char(','))) {
            // Unlike in the ambience list, "none" has no special meaning here and is inserted as a
            // layer name.
            if (!piece.isEmpty()) config.layers.insert(piece.toStdString());
        }
    }
    return config;
}

bool sessionOptionsUsable(const QStringList& args, QString* problem) {
    static const ValueRange frequency{SessionLimits::minFreq, SessionLimits::maxFreq,
                                      QStringLiteral("give a frequency from %1 to %2 Hz")
                                          .arg(SessionLimits::minFreq)
                                          .arg(SessionLimits::maxFreq)};
    // The fallback 0 only stands for "nothing to object to". The test asks whether a result
    // exists, not whether it is zero, so an absent option passes.
    for (const char* flag : {"--beat", "--carrier"})
        if (!decimalOption(args, flag, 0, frequency, problem)) return false;
    return true;
}

void u32(wav::Bytes& bytes, std::uint32_t value) { wav::appendU32(bytes, value); }
void u16(wav::Bytes& bytes, std::uint16_t value) { wav::appendU16(bytes, value); }
void s16(wav::Bytes& bytes, std::int16_t value) { wav::appendS16(bytes, value); }

double ncc(std::int64_t a, std::int64_t b, std::int64_t n, std::int64_t frames, const std::vector<float>& s) {
    if (n < 1 || a < 0 || b < 0) return 0;
    // Limits the range to the samples that exist, so the indexing below stays inside the buffer
    // even if the caller passes a larger frame count.
    frames = std::min<std::int64_t>(frames, std::int64_t(s.size()));
    double xy = 0, xx = 0, yy = 0;
    for (std::int64_t k = 0; k < n && b + k < frames && a + k < frames; ++k) {
        const double x = s[std::size_t(a + k)], y = s[std::size_t(b + k)];
        xy += x * y;
        xx += x * x;
        yy += y * y;
    }
    // Written as a negated comparison so that a NaN sum gives 0 as well as a silent stretch.
    if (!(xx > 0) || !(yy > 0)) return 0;
    // Dividing by both magnitudes removes loudness: for samples 1, 2, 2, 4 with a 0, b 2 and n 2,
    // xy is 10, xx 5 and yy 20, so the result is 1 although the second pair is twice as loud.
    return xy / (std::sqrt(xx) * std::sqrt(yy));
}

}  // namespace nb
