/*
 * Turns command-line arguments into options, then draws one state of a registered screen to a PNG,
 * a text tree of its widgets, or both. parseShotOptions checks the arguments and runShot builds on
 * those checks. runShot gives the screen a private settings folder, a fixed clock and a hub, has
 * the registry entry build the shot, shows it, lets the event loop settle and writes the results.
 * These surroundings are locals declared before the shot, so they outlive it. A failure prints one
 * line to stderr and returns 1; a shot that is not ready in time is still drawn.
 */
#include "ShotRun.h"

#include "platform/GpuTarget.h"
#include "platform/OutputFile.h"
#include "ui/ScreenRegistry.h"
#include "ui/Snapshot.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstdio>

namespace {

// 2026-03-14 09:30 UTC: runs without --now all see the same moment.
const char* const defaultNow = "2026-03-14T09:30:00Z";
constexpr int largestSide = 8192;
constexpr double largestSettle = 10;

// Milliseconds become fractional seconds, so 1500 gives 1.5. Qt reads a text without an offset as
// local time, so the Z in the default is what makes it the same moment on every machine.
std::optional<nb::Date> parseNow(const QString& text) {
    const QDateTime at = QDateTime::fromString(text, Qt::ISODate);
    if (!at.isValid()) return std::nullopt;
    return nb::Date::fromUnix(double(at.toMSecsSinceEpoch()) / 1000.0);
}

// Accepts exactly two whole numbers around one x. 800x600 passes; 800x fails on its empty second
// part, 1x2x3 on its three parts, and 0x600 on the lower bound.
std::optional<QSize> parseSize(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('x'));
    if (parts.size() != 2) return std::nullopt;
    bool okW = false, okH = false;
    const int w = parts[0].toInt(&okW), h = parts[1].toInt(&okH);
    if (!okW || !okH || w < 1 || h < 1 || w > largestSide || h > largestSide) return std::nullopt;
    return QSize(w, h);
}

int fail(const QString& message) {
    std::fprintf(stderr, "screen-shot: %s\n", qPrintable(message));
    return 1;
}

// Copies the seeded settings folder, so a screen that writes its settings leaves the seed as it was.
bool copyFolder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + QLatin1Char('/') + source.relativeFilePath(path);
        const QFileInfo info = it.fileInfo();
        // isDir and isFile look through a link to its target, so this test has to come before
        // them.
        if (info.isSymLink()) continue;  // regular files only
        if (info.isDir()) {
            if (!QDir().mkpath(target)) return false;
        } else if (info.isFile()) {
            // The parent is made here too, so the copy does not depend on the iterator giving a
            // folder before its files. QFile::copy does not overwrite, so an existing target fails
            // the whole copy.
            if (!QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(path, target)) return false;
        }
    }
    return true;
}

bool writeText(const QString& path, const QString& text, QString& error) {
    auto file = nb::OutputFile::create(path, error);
    if (!file) return false;
    file->write(text.toUtf8());
    if (file->commit()) return true;
    error = file->failure();
    return false;
}

// Runs the event loop for the shot's settle time, or until it says it is ready; false when a
// shot with a ready test was still not ready at the end.
bool settle(const nb::ui::Shot& shot) {
    QCoreApplication::processEvents();
    QElapsedTimer clock;
    clock.start();
    // The cap applies to the shot's own wish: 3 seconds gives 3000 ms, 60 seconds gives 10000.
    const qint64 limit = qint64(std::lround(std::min(shot.settleSeconds, largestSettle) * 1000));
    // Without a ready test the loop runs for the full time; with one it ends at the first check
    // that passes, about every 10 ms. The nested event loop lets timers and queued work run
    // between checks.
    while (clock.elapsed() < limit && !(shot.ready && shot.ready())) {
        QEventLoop loop;
        QTimer::singleShot(10, &loop, &QEventLoop::quit);
        loop.exec();
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // Asked again because the events just delivered may have made the shot ready after the time
    // ran out.
    return !shot.ready || shot.ready();
}

}  // namespace

std::optional<ShotOptions> parseShotOptions(const QStringList& args, QString& error) {
    ShotOptions o;
    o.now = *parseNow(QString::fromLatin1(defaultNow));
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--list")) {
            o.list = true;
            continue;
        }
        if (!arg.startsWith(QLatin1String("--"))) {
            if (!o.screen.isEmpty()) return error = QStringLiteral("more than one screen named"), std::nullopt;
            o.screen = arg;
            continue;
        }
        // Every option but --list takes the next argument as its value, before its name is
        // checked. So --out --list writes to a file called --list, and an unknown option at the
        // very end is reported as missing its value.
        if (i + 1 >= args.size()) return error = QStringLiteral("missing value for ") + arg, std::nullopt;
        const QString value = args[++i];
        if (arg == QLatin1String("--config")) o.configDir = value;
        else if (arg == QLatin1String("--out")) o.out = value;
        else if (arg == QLatin1String("--tree")) o.tree = value;
        else if (arg == QLatin1String("--now")) {
            const auto now = parseNow(value);
            if (!now) return error = QStringLiteral("--now wants an ISO date-time such as ") + QLatin1String(defaultNow), std::nullopt;
            o.now = *now;
        } else if (arg == QLatin1String("--size")) {
            const auto size = parseSize(value);
            if (!size) return error = QStringLiteral("--size wants WxH, each 1 to %1").arg(largestSide), std::nullopt;
            o.size = *size;
        } else if (arg == QLatin1String("--dpr")) {
            // Compared as text, so 2.0 is refused.
            if (value != QLatin1String("1") && value != QLatin1String("2"))
                return error = QStringLiteral("--dpr wants 1 or 2"), std::nullopt;
            o.dpr = value.toDouble();
        } else {
            return error = QStringLiteral("unknown option ") + arg, std::nullopt;
        }
    }
    // Checked after the loop, since options may come in any order; --list needs neither a screen
    // nor an output.
    if (!o.list && o.screen.isEmpty()) return error = QStringLiteral("name a screen (name@state) or ask for --list"), std::nullopt;
    if (!o.list && o.out.isEmpty() && o.tree.isEmpty()) return error = QStringLiteral("give --out, --tree or both"), std::nullopt;
    if (!o.configDir.isEmpty() && !QFileInfo(o.configDir).isDir())
        return error = QStringLiteral("--config is not a folder: ") + o.configDir, std::nullopt;
    return o;
}

int runShot(const ShotOptions& options) {
    const nb::ui::ScreenRegistry& registry = nb::ui::ScreenRegistry::instance();
    if (options.list) {
        for (const QString& name : registry.names()) std::printf("%s\n", qPrintable(name));
        return 0;
    }
    // planner.keystone@confirmed splits into the name planner.keystone and the state confirmed.
    // The state is everything after the first @, so a second @ stays in it and the check below
    // refuses it.
    const QString name = options.screen.section(QLatin1Char('@'), 0, 0);
    const nb::ui::ScreenEntry* entry = registry.find(name);
    if (!entry) return fail(QStringLiteral("no screen named ") + name + QStringLiteral(" (see --list)"));
    QString state = options.screen.section(QLatin1Char('@'), 1);
    if (state.isEmpty() && !entry->states.isEmpty()) state = entry->states.first();
    if (!entry->states.contains(state)) return fail(QStringLiteral("screen %1 has no state %2").arg(name, state));

    // The settings the screen reads: a private copy of the seeded folder, as XDG_CONFIG_HOME.
    QTemporaryDir config;
    if (!config.isValid()) return fail(QStringLiteral("cannot make a settings folder"));
    if (!options.configDir.isEmpty() && !copyFolder(options.configDir, config.path()))
        return fail(QStringLiteral("cannot copy the settings folder ") + options.configDir);
    // Set before the screen is built, so code that looks up the settings folder through the
    // environment lands in the copy too; defaults is opened by its path.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    auto defaults = nb::Defaults::atFile(config.path() + QStringLiteral("/nimbrelune/defaults.json"));

    nb::FixedClock clock(options.now);
    nb::NotificationHub hub;
    nb::ui::ShotContext context{*defaults, clock, nb::DateContext::system(), hub, nb::MainQueue::shared(), options.size};
    nb::ui::Shot shot = entry->build(state, context);
    if (!shot.widget) return fail(QStringLiteral("%1@%2 built nothing").arg(name, state));
    if (!shot.naturalSize) shot.widget->resize(options.size);
    shot.widget->show();
    if (!settle(shot))
        std::fprintf(stderr, "screen-shot: %s@%s was not ready after %.1f s; drawn as it stands\n", qPrintable(name),
                     qPrintable(state), std::min(shot.settleSeconds, largestSettle));
    // A widget does not shrink below its minimum size, so the result can be larger than asked: a
    // minimum width of 400 turns 300x600 into 400x600.
    if (!shot.naturalSize && shot.widget->size() != options.size)
        std::fprintf(stderr, "screen-shot: %s@%s needs at least %dx%d; drawn at that size\n", qPrintable(name),
                     qPrintable(state), shot.widget->width(), shot.widget->height());

    QString error;
    // A failed PNG ends the run before the tree is written.
    if (!options.out.isEmpty() && !nb::gpu::writePng(nb::ui::renderWidget(shot.widget, options.dpr), options.out, &error))
        return fail(error);
    if (!options.tree.isEmpty() && !writeText(options.tree, nb::ui::widgetTree(shot.widget), error)) return fail(error);
    return 0;
}
