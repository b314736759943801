// scene-still: renders one wallpaper scene headless to a PNG file.
//   scene-still --scene INDEX [--size WxH] [--time SECONDS] --out FILE.png
//               [--motion V] [--grain V] [--tod V] [--bright V] [--contrast V] [--sat V] [--hue V]
//               [--quest FILE]
// Exit 0 with the PNG written, 1 when rendering or writing failed, 2 on a usage error.

#include "platform/GpuTarget.h"
#include "scenes/SceneStill.h"
#include "scenes/catalogue/SceneLibrary.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstdio>
#include <map>

namespace {

// Turns a command line into one rendered scene saved as a PNG. The arguments are checked in full
// before any rendering starts: parse() fills a request, and it and its helpers throw UsageError at
// the first bad value. main() catches that and exits with 2, while a failed render or write comes
// back as an error string and exits with 1. Both paths report through fail(), which adds this
// usage text only for code 2.
constexpr const char* kUsage =
    "usage: scene-still --scene INDEX [--size WxH] [--time SECONDS] --out FILE.png\n"
    "                   [--motion V] [--grain V] [--tod V] [--bright V] [--contrast V] [--sat V] [--hue V]\n"
    "                   [--quest FILE]   (a text file of 96 numbers)\n"
    "  INDEX 0..124, W and H 1..8192 (default 640x360), SECONDS 0..1000000 (default 0),\n"
    "  controls finite, -1000..1000 (default 1: as authored)\n";

// Thrown by the parsing helpers and caught only around parse() in main(), so a throw from anywhere
// later would not be handled.
struct UsageError {
    QString message;
};

// Returns the code it was given, so a caller can report and leave in one statement.
int fail(const QString& message, int code) {
    std::fprintf(stderr, "scene-still: %s\n", qPrintable(message));
    if (code == 2) std::fputs(kUsage, stderr);
    return code;
}

// Both bounds are inclusive. The finite check is needed for NaN, which compares false with both
// bounds and would otherwise pass.
double number(const QString& option, const QString& text, double lo, double hi) {
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < lo || v > hi)
        throw UsageError{QStringLiteral("%1 needs a number from %2 to %3, not '%4'").arg(option).arg(lo).arg(hi).arg(text)};
    return v;
}

int integer(const QString& option, const QString& text, int lo, int hi) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < lo || v > hi)
        throw UsageError{QStringLiteral("%1 needs a whole number from %2 to %3, not '%4'").arg(option).arg(lo).arg(hi).arg(text)};
    return v;
}

nb::QuestBuffer readQuest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw UsageError{QStringLiteral("cannot read the quest file %1").arg(path)};
    // Reads at most 1 MiB (1 << 20 bytes); anything beyond that is ignored.
    const QByteArray bytes = file.read(1 << 20);
    // Runs of whitespace and commas count as one separator and empty parts are dropped, so "1, 2"
    // followed by a newline and "3" gives three words, and a trailing newline adds none.
    const QStringList words =
        QString::fromUtf8(bytes).split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts);
    if (words.size() != nb::SceneLibrary::questWordCount)
        throw UsageError{QStringLiteral("the quest file %1 holds %2 numbers, not 96").arg(path).arg(words.size())};
    nb::QuestBuffer buffer{};
    for (int i = 0; i < nb::SceneLibrary::questWordCount; ++i)
        buffer[i] = float(number(QStringLiteral("--quest word %1").arg(i), words[i], -1e6, 1e6));
    return buffer;
}

nb::SceneStillRequest parse(const QStringList& args, QString* out) {
    const QStringList known = {"--scene", "--size", "--time", "--out", "--motion", "--grain", "--tod",
                               "--bright", "--contrast", "--sat", "--hue", "--quest"};
    std::map<QString, QString> values;
    // Each pass consumes an option and its value: the ++i in the body and the one in the loop
    // header together advance by two. A negative value such as "-5" is accepted, because only
    // exact option names are refused as values.
    for (int i = 1; i < args.size(); ++i) {
        if (!known.contains(args[i])) throw UsageError{QStringLiteral("unknown argument '%1'").arg(args[i])};
        // An option in a value's place means the value is missing: no file is named after an option.
        if (i + 1 >= args.size() || known.contains(args[i + 1]))
            throw UsageError{QStringLiteral("%1 needs a value").arg(args[i])};
        if (values.count(args[i])) throw UsageError{QStringLiteral("%1 given twice").arg(args[i])};
        values[args[i]] = args[i + 1];
        ++i;
    }
    if (!values.count("--scene")) throw UsageError{QStringLiteral("--scene is missing")};
    // An empty --out argument gets through the loop above as a value, so it is caught here.
    if (!values.count("--out") || values["--out"].isEmpty()) throw UsageError{QStringLiteral("--out is missing")};

    nb::SceneStillRequest request;
    request.sceneIndex = integer("--scene", values["--scene"], 0, nb::catalogue::sceneCount - 1);
    if (values.count("--size")) {
        const QStringList wh = values["--size"].split(QLatin1Char('x'));
        // "640" yields one part and is refused here; "640x" yields two, and integer() then refuses
        // the empty height.
        if (wh.size() != 2) throw UsageError{QStringLiteral("--size needs WxH, not '%1'").arg(values["--size"])};
        request.width = integer("--size width", wh[0], 1, nb::gpu::RenderTarget::maxSize);
        request.height = integer("--size height", wh[1], 1, nb::gpu::RenderTarget::maxSize);
    }
    // The value is narrowed to float, whose steps just below 1,000,000 are 0.0625, so finer
    // fractions are lost at that end.
    if (values.count("--time")) request.uniforms.time = float(number("--time", values["--time"], 0, 1e6));
    // Pairs each option with the uniform it sets. An option that is not given leaves its field at
    // the request's default.
    const std::pair<const char*, float nb::Uniforms::*> controls[] = {
        {"--motion", &nb::Uniforms::motion}, {"--grain", &nb::Uniforms::grain}, {"--tod", &nb::Uniforms::tod},
        {"--bright", &nb::Uniforms::bright}, {"--contrast", &nb::Uniforms::contrast},
        {"--sat", &nb::Uniforms::sat},       {"--hue", &nb::Uniforms::hue}};
    for (const auto& [option, field] : controls)
        if (values.count(option)) request.uniforms.*field = float(number(option, values[option], -1000, 1000));
    if (values.count("--quest")) request.quest = readQuest(values["--quest"]);
    *out = values["--out"];
    return request;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QString out;
    nb::SceneStillRequest request;
    try {
        request = parse(app.arguments(), &out);
    } catch (const UsageError& e) {
        return fail(e.message, 2);
    }
    QString error;
    const std::optional<QImage> image = nb::renderSceneStill(request, &error);
    if (!image) return fail(error, 1);
    if (!nb::gpu::writePng(*image, out, &error)) return fail(error, 1);
    // The summary goes to stderr, like the errors, so nothing here writes to stdout.
    std::fprintf(stderr, "wrote %s (%s, %dx%d, t = %g s)\n", qPrintable(out),
                 qPrintable(nb::SceneLibrary::scenes()[request.sceneIndex].name), request.width, request.height,
                 double(request.uniforms.time));
    return 0;
}
