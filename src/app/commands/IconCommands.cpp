/*
 * Reports on the desktop's icons and the web of links drawn between them, and renders a preview of
 * that web to an image file. The reports first make sure that a GUI application exists, then read
 * the icons on a worker thread, group them by screen and print text lines on standard output. The
 * report builders take plain data and return lines, so they need no desktop themselves. The
 * preview reads no icons here and only passes its checked options to the renderer.
 */
#include "app/commands/IconCommands.h"

#include "platform/Screens.h"
#include "platform/X11Desktop.h"
#include "scenes/DesktopAXInspector.h"
#include "scenes/DesktopIconSources.h"
#include "scenes/DesktopIconTracker.h"
#include "scenes/LightNetwork.h"
#include "scenes/LightNetworkStill.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <memory>
#include <set>
#include <thread>

namespace nb {
namespace {

// The screens and the desktop windows need a GUI application: on the X display when it opens,
// else on the offscreen platform (no desktop windows there, so no file manager).
std::unique_ptr<QGuiApplication> ensureGuiApplication() {
    // An empty result means that an application already exists and belongs to someone else.
    // Otherwise the caller owns the new one and must hold it for as long as it uses screens or
    // windows.
    if (QCoreApplication::instance()) return nullptr;
    // Qt picks its platform while the application is constructed, so the variable has to be set
    // before that.
    if (!x11::displayOpens()) qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps referring to argc and argv for its whole life, so they are static
    // rather than locals of this function.
    static int argc = 1;
    static char name[] = "nimbrelune";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

// One reading of the system's desktop, taken off the main thread as every accessibility read is.
DesktopIconReading readDesktop() {
    std::unique_ptr<DesktopIconSource> source = systemDesktopIconSource();
    DesktopIconReading reading;
    // Joined at once: the thread only moves the read off the main thread. The wait also keeps the
    // captured locals alive and ensures that the reading is complete before it is returned.
    std::thread([&] { reading = source->read(); }).join();
    return reading;
}

// A source that gives one reading again, so a report's trust answer and its icons come from one read.
class ReadingOnce : public DesktopIconSource {
public:
    explicit ReadingOnce(DesktopIconReading reading) : reading_(std::move(reading)) {}
    // Hands out a copy, so a second read gives the same icons again.
    DesktopIconReading read() override { return reading_; }

private:
    DesktopIconReading reading_;
};

std::map<int, std::vector<DesktopIcon>> iconsByScreen(const DesktopIconReading& reading) {
    // The tracker expects a source, not a reading, so the finished reading is wrapped instead of
    // querying the desktop a second time.
    ReadingOnce once(reading);
    return DesktopIconTracker::iconCentersByScreen(once, Screens::shared().list());
}

void printLines(const QStringList& lines) {
    for (const QString& line : lines) std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stdout);
    std::fflush(stdout);
}

template <typename T, typename Form>
QString listOf(const std::vector<T>& items, size_t most, Form form) {
    QStringList parts;
    // Stops at the smaller of the two limits: seven items with a limit of 5 show the first five,
    // and an empty list prints as "[]".
    for (size_t i = 0; i < items.size() && i < most; ++i) parts << form(items[i]);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString pointText(QPointF p) {
    return QLatin1Char('(') + announcedDecimal(p.x()) + QStringLiteral(", ") + announcedDecimal(p.y()) +
           QLatin1Char(')');
}

QString edgeText(const std::pair<int, int>& e) { return QStringLiteral("(%1, %2)").arg(e.first).arg(e.second); }

std::vector<QPointF> pointsOf(const std::vector<DesktopIcon>& icons) {
    std::vector<QPointF> points;
    for (const DesktopIcon& icon : icons) points.push_back(icon.point);
    return points;
}

}  // namespace

QStringList lightNetworkReport(bool trusted, const std::map<int, std::vector<DesktopIcon>>& iconsByScreen) {
    QStringList lines{QStringLiteral("isTrusted: ") + (trusted ? QStringLiteral("true") : QStringLiteral("false"))};
    std::vector<int> screens;
    // The map is ordered by key, so the screens appear in ascending index here and in the loop
    // below. The report has two lines plus two for each screen.
    for (const auto& [index, icons] : iconsByScreen) screens.push_back(index);
    lines << QStringLiteral("screens with icons: ") + listOf(screens, screens.size(), [](int i) { return QString::number(i); });
    for (const auto& [index, icons] : iconsByScreen) {
        const auto iconText = [](const DesktopIcon& icon) {
            return QLatin1Char('"') + icon.title + QStringLiteral("\"@") + pointText(icon.point);
        };
        const std::vector<std::pair<int, int>> web = DesktopIconTracker::mstEdges(pointsOf(icons));
        // The list is appended after the placeholders are filled, so a percent sign in an icon
        // title is left alone. The count covers all icons even though only five are shown.
        lines << QStringLiteral("screen[%1] nodeCount=%2 first5=").arg(index).arg(icons.size()) + listOf(icons, 5, iconText);
        lines << QStringLiteral("screen[%1] edgeCount=%2 first5=").arg(index).arg(web.size()) + listOf(web, 5, edgeText);
    }
    return lines;
}

QStringList seedPreviewReport(const std::map<int, std::vector<DesktopIcon>>& iconsByScreen) {
    // Every link of the webs, repeats kept: the report says whether two of them join the same titles.
    const std::vector<ManualEdge> links = LightNetwork::spanningLinks(iconsByScreen);
    QStringList lines{QStringLiteral("would seed %1 manual edge(s) from the auto web").arg(links.size())};
    std::set<QString> keys, titles;
    for (size_t i = 0; i < links.size(); ++i) {
        const ManualEdge& link = links[i];
        // Only the first six links are printed, but the loop runs on so that the totals below
        // cover all of them.
        if (i < 6) lines << QStringLiteral("  ") + link.a + QStringLiteral("  —  ") + link.b;
        // The smaller title goes first, so a link and its reverse share a key: "a" to "b" and "b"
        // to "a" both give "a|b". Two links with one key then make the report say "false". With no
        // links at all both sizes are 0 and it says "true".
        keys.insert(std::min(link.a, link.b) + QLatin1Char('|') + std::max(link.a, link.b));
        titles.insert(link.a);
        titles.insert(link.b);
    }
    lines << QStringLiteral("all pairs unique: ") + (keys.size() == links.size() ? QStringLiteral("true") : QStringLiteral("false"));
    lines << QStringLiteral("distinct titles: %1 (edge titles must be real filenames, not indices)").arg(titles.size());
    return lines;
}

int runInspectLightNetwork(const QStringList&) {
    // Held until the function returns, because the screen list is read further down.
    auto app = ensureGuiApplication();
    const DesktopIconReading reading = readDesktop();
    // The trust answer and the icons come from the same reading, so they cannot describe two
    // different moments.
    printLines(lightNetworkReport(reading.trusted, iconsByScreen(reading)));
    return 0;
}

int runLnSeedPreview(const QStringList&) {
    auto app = ensureGuiApplication();
    // Needs the application created above, since grouping the icons asks for the screens.
    printLines(seedPreviewReport(iconsByScreen(readDesktop())));
    return 0;
}

QString lnPreviewUsage() { return QStringLiteral("usage: --ln-preview <out.png> [--design 1|2] [--time N]"); }

int runLnPreview(const QStringList& args) {
    QString problem;
    const auto path = outputPath(args, QStringLiteral("--ln-preview"), &problem);
    if (!path) return usageError(lnPreviewUsage(), problem);
    const auto time = decimalOption(args, "--time", 8, finiteTime(), &problem);
    if (!time) return usageError(lnPreviewUsage(), problem);
    const auto designText = optVal(args, QStringLiteral("--design"));
    // An absent or unreadable design becomes 1. Other integers are passed on unchanged, without a
    // range test here.
    const std::int64_t design = (designText ? integerValue(*designText) : std::nullopt).value_or(1);
    // The cast to float cannot overflow, as finiteTime bounds the value. The renderer's result
    // becomes the exit code.
    return Thumbnailer::renderLightNetwork(design, float(*time), *path, hasFlag(args, QStringLiteral("--portals")));
}

int runInspectDesktopAx(const QStringList&) {
    auto app = ensureGuiApplication();
    std::unique_ptr<DesktopIconSource> source = systemDesktopIconSource();
    DesktopAXInspector::Desktop desktop;
    // Captures the source by reference and is called from the worker, so the source must outlive
    // that thread; the join below guarantees it.
    desktop.read = [&] { return source->read(); };
    desktop.openTree = [] {
        // The five seconds count from each call, not from the start of the report, so a later
        // attempt gets a full allowance again.
        return std::unique_ptr<atspi::Tree>(
            atspi::AccessibilityBus::open(std::chrono::steady_clock::now() + std::chrono::seconds(5)));
    };
    desktop.sleepOneSecond = [] { std::this_thread::sleep_for(std::chrono::seconds(1)); };
    // Read on the main thread before the worker starts, so the worker only sees a finished list.
    desktop.screens = Screens::shared().list();
    // The accessibility calls stay off the main thread, as everywhere.
    std::thread worker([&] {
        DesktopAXInspector::run(desktop, [](const std::string& line) {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);  // the report may wait: show each line as it comes
        });
    });
    // The worker uses locals of this function, and destroying a thread that was not joined would
    // terminate the process.
    worker.join();
    return 0;
}

}  // namespace nb
