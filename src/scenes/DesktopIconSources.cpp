/*
 * Finds which file managers own the desktop windows and gives the centres of their icons in
 * root-window pixels. read() groups the windows by file manager, has readOne() read each group and
 * merges the results. readOne() takes icons either from the accessibility tree, through
 * readTree(), or from saved positions in GIO metadata, key files and xfdesktop's grid. Saved caja
 * positions are relative to its desktop window and must be shifted afterwards; the other readers
 * give root points directly. Nothing is kept between reads.
 */
#include "scenes/DesktopIconSources.h"

#include "platform/X11Desktop.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QStandardPaths>
#include <QXmlStreamReader>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <map>

namespace nb {
namespace {

// One walk of the accessibility tree may take this long, of the light network's 2 s poll.
constexpr std::chrono::milliseconds walkDeadline{1000};

// The centre is not rounded: x 10 with width 5 gives 12.5.
QPointF centreOf(const atspi::Extents& e) { return {e.x + e.width * 0.5, e.y + e.height * 0.5}; }

// Takes every element of the given role that the search finds below the application's root as one
// icon. The result is trusted once the application is found, even if no icon is.
DesktopIconReading readTree(atspi::Tree& tree, const char* application, const char* role, bool centreOnImage) {
    DesktopIconReading out;
    out.fileManager = QString::fromLatin1(application);
    std::optional<atspi::Application> app = atspi::findApplication(tree, application);
    // The name is already set here, so an untrusted result still tells which file manager could
    // not be read.
    if (!app) return out;
    out.trusted = true;
    // With centreOnImage, a cell at (100, 200) whose 48-pixel image sits at (20, 4) inside it
    // gives the centre (144, 228). An item without an image falls back to the middle of its cell.
    for (const atspi::Found& f : atspi::findByRole(tree, app->root, {role}, centreOnImage)) {
        // pcmanfm gives the cell's extents and the image's within the cell.
        const QPointF centre = centreOnImage && f.image ? QPointF(f.extents.x, f.extents.y) + centreOf(*f.image)
                                                        : centreOf(f.extents);
        out.icons.push_back({QString::fromStdString(f.name), centre});
    }
    return out;
}

// "x,y" as the GTK file managers store an icon image's top-left.
std::optional<QPointF> storedPosition(const QString& text) {
    // Accepts exactly two integers, with blanks around them: "64, 10" gives (64, 10). An empty
    // text, "64", "1,2,3" and "6.5,1" give no position, and the callers then leave the icon out.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 2) return std::nullopt;
    bool okX = false, okY = false;
    const int x = parts[0].trimmed().toInt(&okX);
    const int y = parts[1].trimmed().toInt(&okY);
    if (!okX || !okY) return std::nullopt;
    return QPointF(x, y);
}

QFileInfoList desktopEntries(const QString& folder) {
    // QDir takes an empty path as the working directory, whose entries would otherwise be listed
    // as desktop icons.
    if (folder.isEmpty()) return {};
    return QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

QString userName() {
    // getpwuid returns null when the user has no entry, and otherwise points to storage that later
    // calls may overwrite, so the name is copied at once.
    const passwd* pw = getpwuid(getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : qEnvironmentVariable("USER");
}

// The shown names of caja's own desktop icons, by their group in its desktop-metadata file.
std::vector<std::pair<QString, QString>> cajaSpecialIcons() {
    return {{QStringLiteral("computer"), QStringLiteral("Computer")},
            {QStringLiteral("home"), userName() + QStringLiteral("'s Home")},
            {QStringLiteral("trash"), QStringLiteral("Trash")}};
}

// A key file as GLib writes them: "[group]" lines, then "key=value" lines ("#" starts a comment). Group names are kept
// as written (xfdesktop's are absolute paths), values are plain text (caja's hold commas).
using KeyFile = std::vector<std::pair<QString, std::map<QString, QString>>>;

// Groups keep their order in the file, which becomes the icon order for xfdesktop. A file that
// cannot be opened gives the same empty result as an empty one. A repeated group is stored twice;
// within one group the last value of a repeated key wins.
KeyFile readKeyFile(const QString& path) {
    KeyFile out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return out;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            out.push_back({line.mid(1, line.size() - 2), {}});
        } else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0 && !out.empty()) {
            // Only the first '=' splits the line, so a value may contain more of them. Keys before
            // the first group, or with nothing before the '=', are ignored.
            out.back().second[line.left(eq).trimmed()] = line.mid(eq + 1).trimmed();
        }
    }
    return out;
}

QString valueIn(const KeyFile& file, const QString& group, const QString& key) {
    for (const auto& [name, values] : file)
        if (name == group) {
            // The first group of that name decides, even when it lacks the key. The empty result
            // then counts as no position in storedPosition().
            auto found = values.find(key);
            return found == values.end() ? QString() : found->second;
        }
    return {};
}

// A grid group is a file's path, or one of xfdesktop's own icons.
QString xfdesktopTitle(const QString& group) {
    if (group == QLatin1String("/")) return QStringLiteral("File System");
    // cleanPath drops a trailing slash, so the home folder matches with or without one. Without
    // this case its title would be the folder's own name.
    if (QDir::cleanPath(group) == QDir::homePath()) return QStringLiteral("Home");
    const QString name = QFileInfo(group).fileName();
    // A path ending in a slash has no file name, so the whole group text is shown instead.
    return name.isEmpty() ? group : name;
}

// Added to a stored top-left corner to reach the image's centre: 24 pixels each way for the
// default 48.
constexpr double halfIcon = defaultDesktopIconPixels * 0.5;

// Larger than any icon size xfdesktop offers: a bigger value is no setting of its own.
constexpr int maxXfdesktopIconPixels = 512;

}  // namespace

// Either part of WM_CLASS may match, but only as a whole name, so "pcmanfm-qt" is not taken for
// "pcmanfm". nemo's desktop process is returned as "nemo", the name readOne() compares with. An
// empty result makes read() skip the window.
QString fileManagerOfWindowClass(const QString& instance, const QString& className) {
    static const char* const known[] = {"caja", "nemo-desktop", "pcmanfm", "pcmanfm-qt", "xfdesktop"};
    for (const char* name : known) {
        const QString n = QString::fromLatin1(name);
        if (className.compare(n, Qt::CaseInsensitive) == 0 || instance.compare(n, Qt::CaseInsensitive) == 0)
            return n == QLatin1String("nemo-desktop") ? QStringLiteral("nemo") : n;
    }
    return {};
}

// The three tree readers differ only in the application's registered name, the role that marks an
// icon and whether the image gives the centre.
DesktopIconReading cajaIconsFromTree(atspi::Tree& tree) { return readTree(tree, "caja", "icon", false); }
DesktopIconReading pcmanfmIconsFromTree(atspi::Tree& tree) { return readTree(tree, "pcmanfm", "unknown", true); }
DesktopIconReading pcmanfmQtIconsFromTree(atspi::Tree& tree) {
    return readTree(tree, "pcmanfm-qt", "list item", false);
}

// Caja's own icons come first, then the folder's entries by name. A stored "64,10" becomes (88,
// 34), still relative to caja's desktop window; the caller adds the window's corner.
std::vector<DesktopIcon> cajaIconsFromFiles(const QString& desktopFolder, const FileMetadata& metadata,
                                            const QString& cajaDesktopMetadataFile) {
    std::vector<DesktopIcon> out;
    const QString key = QStringLiteral("caja-icon-position");
    const KeyFile file = readKeyFile(cajaDesktopMetadataFile);
    for (const auto& [group, title] : cajaSpecialIcons())
        if (auto p = storedPosition(valueIn(file, group, key))) out.push_back({title, *p + QPointF(halfIcon, halfIcon)});
    for (const QFileInfo& entry : desktopEntries(desktopFolder))
        if (auto p = storedPosition(metadata.value(entry.filePath(), key)))
            out.push_back({entry.fileName(), *p + QPointF(halfIcon, halfIcon)});
    return out;
}

std::vector<DesktopIcon> nemoIconsFromFiles(const QString& desktopFolder, const FileMetadata& metadata,
                                            const std::vector<QRect>& monitors) {
    std::vector<DesktopIcon> out;
    for (const QFileInfo& entry : desktopEntries(desktopFolder)) {
        auto p = storedPosition(metadata.value(entry.filePath(), QStringLiteral("nemo-icon-position")));
        if (!p) continue;
        bool ok = false;
        const int monitor = metadata.value(entry.filePath(), QStringLiteral("monitor")).toInt(&ok);
        QPointF origin;
        // A missing, unreadable or out-of-range monitor number falls back to the first monitor,
        // and with no monitors the origin stays (0, 0). With monitors at x 0 and x 1920, both at y
        // 0, a stored "10,20" on monitor 1 gives (1954, 44).
        if (ok && monitor >= 0 && monitor < int(monitors.size())) origin = monitors[std::size_t(monitor)].topLeft();
        else if (!monitors.empty()) origin = monitors.front().topLeft();
        out.push_back({entry.fileName(), origin + *p + QPointF(halfIcon, halfIcon)});
    }
    return out;
}

namespace {

// xfdesktop's defaults: the margin around its area and between its slots' ends, a slot's padding,
// and a slot's text width in icons (the slot's width less its padding).
constexpr int xfdesktopMargin = 8;
constexpr int xfdesktopPadding = 6;
// For 48-pixel icons a slot is 1.9 * 48 + 2 * 6 = 103.2 pixels wide and high.
constexpr double xfdesktopTextWidth = 1.9;

// One direction of the grid: how many slots fit, the whole pixels between two, and before the first.
struct GridAxis {
    int count = 0;
    int spacing = 0;
    int margin = 0;
};

// Example: a length of 1904 with slots of 103.2 fits 18 of them, as 1888 / 103.2 is 18.3. 46 whole
// pixels are left; less 16 for the ends, 30 over 17 gaps gives a spacing of 1. The margin is then
// (46 - 17) / 2 = 14.
GridAxis gridAxis(int length, double slot) {
    GridAxis axis;
    axis.count = int((length - 2 * xfdesktopMargin) / slot);
    // When not even one slot fits, spacing and margin stay 0 and slots are counted from the area's
    // edge.
    if (axis.count < 1) return axis;
    const int rest = int(length - axis.count * slot);
    // A single slot has no gaps, so the division by count - 1 must be avoided.
    axis.spacing = axis.count > 1 ? (rest - 2 * xfdesktopMargin) / (axis.count - 1) : 0;
    axis.margin = (rest - (axis.count - 1) * axis.spacing) / 2;
    return axis;
}

}  // namespace

QRect XfdesktopGrid::area() const {
    return workArea.adjusted(xfdesktopMargin, xfdesktopMargin, -xfdesktopMargin, -xfdesktopMargin);
}

// For a work area 1920 wide starting at x 0, column 0 begins at 8 + 14 = 22, its image at int(22 +
// 6 + 21.6) = 49, and the centre is x 73. Row and column are not checked against the slot count: a
// slot past the end is placed by the same formula.
QPointF XfdesktopGrid::imageCentre(int row, int col) const {
    const double slot = xfdesktopTextWidth * iconPixels + 2 * xfdesktopPadding;
    const QRect a = area();
    const GridAxis across = gridAxis(a.width(), slot);
    const GridAxis down = gridAxis(a.height(), slot);
    // xfdesktop places slots and images on whole pixels, dropping the fractions.
    const int left = int(a.x() + across.margin + col * slot + col * across.spacing);
    // Down the slot only the padding comes before the image, so rows need no centring term.
    const int top = int(a.y() + down.margin + row * slot + row * down.spacing);
    const int imageLeft = int(left + xfdesktopPadding + (slot - 2 * xfdesktopPadding - iconPixels) / 2);
    return {imageLeft + iconPixels * 0.5, top + xfdesktopPadding + iconPixels * 0.5};
}

std::vector<DesktopIcon> xfdesktopIconsFromGrid(const QString& gridFile, const XfdesktopGrid& grid) {
    std::vector<DesktopIcon> out;
    for (const auto& [group, values] : readKeyFile(gridFile)) {
        bool okRow = false, okCol = false;
        const int row = values.count(QStringLiteral("row")) ? values.at(QStringLiteral("row")).toInt(&okRow) : 0;
        const int col = values.count(QStringLiteral("col")) ? values.at(QStringLiteral("col")).toInt(&okCol) : 0;
        // The flags stay false when a key is missing, so a group without both numbers is dropped,
        // as is one with a negative number.
        if (!okRow || !okCol || row < 0 || col < 0) continue;
        out.push_back({xfdesktopTitle(group), grid.imageCentre(row, col)});
    }
    return out;
}

// The area's size is part of the name: a 1920x1080 work area leads to icons.screen0-1904x1064.rc.
// If no such file exists, xfdesktopIconsFromGrid() gives no icons.
QString xfdesktopGridFile(const QString& configHome, const XfdesktopGrid& grid) {
    const QRect a = grid.area();
    return QStringLiteral("%1/xfce4/desktop/icons.screen0-%2x%3.rc").arg(configHome).arg(a.width()).arg(a.height());
}

std::optional<int> xfdesktopIconPixels(const QString& channelFile) {
    QFile file(channelFile);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    // Nested <property name="…"> elements: the setting is desktop-icons, then icon-size.
    QXmlStreamReader xml(&file);
    // The names of the property elements open at this point, outermost first. Self-closing
    // elements also report an end, so every name added is removed again.
    QStringList path;
    while (xml.readNext() != QXmlStreamReader::Invalid && !xml.atEnd()) {
        if (xml.isEndElement() && xml.name() == QLatin1String("property") && !path.isEmpty()) path.removeLast();
        if (!xml.isStartElement() || xml.name() != QLatin1String("property")) continue;
        path << xml.attributes().value(QLatin1String("name")).toString();
        // The whole path must match, so an icon-size under any other property is passed over.
        if (path != QStringList{QStringLiteral("desktop-icons"), QStringLiteral("icon-size")}) continue;
        bool ok = false;
        const int pixels = xml.attributes().value(QLatin1String("value")).toInt(&ok);
        // The first match decides. A value that is no number or lies outside 1 to 512 gives none,
        // and xfdesktopIconSize() goes on to the next file.
        if (ok && pixels >= 1 && pixels <= maxXfdesktopIconPixels) return pixels;
        return std::nullopt;
    }
    return std::nullopt;
}

namespace {

void shift(std::vector<DesktopIcon>& icons, QPointF by) {
    for (DesktopIcon& icon : icons) icon.point += by;
}

// The icon size xfconf holds for xfdesktop: the user's setting, else the system's, else xfdesktop's default.
int xfdesktopIconSize() {
    // locateAll lists the user's folder before the system ones, so the first file with a usable
    // size wins.
    const QStringList files = QStandardPaths::locateAll(
        QStandardPaths::GenericConfigLocation, QStringLiteral("xfce4/xfconf/xfce-perchannel-xml/xfce4-desktop.xml"));
    for (const QString& file : files)
        if (const std::optional<int> pixels = xfdesktopIconPixels(file)) return *pixels;
    return defaultDesktopIconPixels;
}

class SystemDesktopIconSource : public DesktopIconSource {
public:
    DesktopIconReading read() override {
        // Each file manager once, with all its desktop windows (nemo has one per monitor).
        std::map<QString, std::vector<QRect>> windows;
        // The map sorts by name, so this list keeps the order in which the file managers were
        // first met. That order decides whose name is reported and whose icons come first.
        std::vector<QString> order;
        for (const x11::DesktopWindow& window : x11::desktopWindows()) {
            const QString fileManager = fileManagerOfWindowClass(window.instance, window.className);
            if (fileManager.isEmpty()) continue;
            if (!windows.count(fileManager)) order.push_back(fileManager);
            windows[fileManager].push_back(window.geometry);
        }
        DesktopIconReading out;
        for (const QString& fileManager : order) {
            DesktopIconReading one = readOne(fileManager, windows[fileManager]);
            if (out.fileManager.isEmpty()) out.fileManager = one.fileManager;
            // One readable file manager is enough to make the whole reading trusted. With no known
            // desktop window the loop does not run, and the reading stays untrusted with an empty
            // name.
            out.trusted = out.trusted || one.trusted;
            out.icons.insert(out.icons.end(), one.icons.begin(), one.icons.end());
        }
        return out;
    }

private:
    // The windows must not be empty, as front() is taken below; read() lists a file manager only
    // together with a window. They are passed by value because the nemo branch sorts its own copy.
    static DesktopIconReading readOne(const QString& fileManager, std::vector<QRect> windows) {
        // Set here rather than in read(), so each file manager gets a time limit of its own.
        const auto deadline = std::chrono::steady_clock::now() + walkDeadline;
        const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        const QRect first = windows.front();
        GioFileMetadata metadata;
        // Starts out trusted because saved positions need no accessibility bus. caja, nemo and
        // xfdesktop therefore count as trusted even when no icon is found.
        DesktopIconReading out{true, fileManager, {}};
        if (fileManager == QLatin1String("caja")) {
            if (auto bus = atspi::AccessibilityBus::open(deadline)) {
                DesktopIconReading fromTree = cajaIconsFromTree(*bus);
                // Tree points are already in root space and must skip the shift below. An empty
                // tree result, whatever its cause, goes on to the saved positions.
                if (!fromTree.icons.empty()) return fromTree;
            }
            // Positions stored relative to its desktop window.
            out.icons = cajaIconsFromFiles(desktop, metadata, config + QStringLiteral("/caja/desktop-metadata"));
            shift(out.icons, first.topLeft());
        } else if (fileManager == QLatin1String("nemo")) {
            // Monitor numbers follow the toolkit's order, taken here as left to right, then top to bottom.
            std::sort(windows.begin(), windows.end(), [](const QRect& a, const QRect& b) {
                return a.x() != b.x() ? a.x() < b.x() : a.y() < b.y();
            });
            // The sorted order is what the stored monitor numbers index, so the sort has to come
            // first.
            out.icons = nemoIconsFromFiles(desktop, metadata, windows);
        } else if (fileManager == QLatin1String("xfdesktop")) {
            // The same grid names the file and places its slots, so both follow one work area.
            // Without one from the window manager, the first desktop window's geometry stands in.
            const XfdesktopGrid grid{x11::workArea().value_or(first), xfdesktopIconSize()};
            out.icons = xfdesktopIconsFromGrid(xfdesktopGridFile(config, grid), grid);
        } else {
            auto bus = atspi::AccessibilityBus::open(deadline);
            // These two have no saved positions to fall back on. The name is still given, so a
            // caller can tell this from a desktop without a known file manager.
            if (!bus) return {false, fileManager, {}};
            return fileManager == QLatin1String("pcmanfm") ? pcmanfmIconsFromTree(*bus) : pcmanfmQtIconsFromTree(*bus);
        }
        return out;
    }
};

}  // namespace

std::unique_ptr<DesktopIconSource> systemDesktopIconSource() { return std::make_unique<SystemDesktopIconSource>(); }

}  // namespace nb
