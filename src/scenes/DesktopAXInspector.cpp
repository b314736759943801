/*
 * Turns the callbacks and screen frames of a Desktop into a text report that leaves line by line
 * through print. run() reads the icons first and goes on only with a trusted reading. The file
 * manager named there selects the application whose windows printWindows() lists and walk()
 * descends. The icon lines come from that same reading, not from the tree walk, so the two
 * sections can differ if the desktop changes in between.
 */
#include "scenes/DesktopAXInspector.h"

#include <iomanip>
#include <sstream>

namespace nb::DesktopAXInspector {
namespace {

// Depth 0 is the window itself, so levels 0 to 4 are printed. A node on the last level still shows
// its child count.
constexpr int maxWalkDepth = 4;
constexpr int maxChildrenShown = 8;

using Print = std::function<void(const std::string&)>;

std::string boolText(bool b) { return b ? "true" : "false"; }

std::string pair(int a, int b) { return "(" + std::to_string(a) + ", " + std::to_string(b) + ")"; }

// A double in its shortest round-trip form with at least one digit after the point.
std::string decimal(double v) {
    std::ostringstream s;
    s << std::setprecision(15) << v;
    std::string text = s.str();
    // A whole number prints without a point, so 960 becomes "960.0"; 12.5 and 1e+20 already hold a
    // '.' or an 'e' and stay as they are.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

// Prints a node before its children and adds each child's index to the path: "W0.2.1" is the
// second child of the third child of window 0.
void walk(atspi::Tree& tree, const atspi::Node& node, int depth, const std::string& path, const Print& print) {
    if (depth > maxWalkDepth) return;
    const std::string indent(std::size_t(depth) * 2, ' ');
    std::string position;
    // A node without extents is still printed, just without pos and size.
    if (auto e = tree.extents(node)) position = " pos=" + pair(e->x, e->y) + " size=" + pair(e->width, e->height);
    const std::vector<atspi::Node> children = tree.children(node);
    print(indent + path + " " + tree.role(node) + "[] title='" + tree.name(node) + "' desc='" +
          tree.description(node) + "'" + position + " children=" + std::to_string(children.size()));
    for (int k = 0; k < int(children.size()) && k < maxChildrenShown; ++k)
        walk(tree, children[std::size_t(k)], depth + 1, path + "." + std::to_string(k), print);
    // With 11 children, eight are walked and this line reports 3 more.
    if (int(children.size()) > maxChildrenShown)
        print(std::string(std::size_t(depth + 1) * 2, ' ') + "...(" +
              std::to_string(children.size() - maxChildrenShown) + " more, truncated)");
}

void printWindows(const Desktop& desktop, const std::string& fileManager, const Print& print) {
    std::unique_ptr<atspi::Tree> tree = desktop.openTree ? desktop.openTree() : nullptr;
    // nemo registers as its desktop process; the others under their own names.
    const std::string registered = fileManager == "nemo" ? "nemo-desktop" : fileManager;
    std::optional<atspi::Application> app = tree ? atspi::findApplication(*tree, registered) : std::nullopt;
    std::vector<atspi::Node> windows = app ? tree->children(app->root) : std::vector<atspi::Node>{};
    // No tree, no registered application and no windows all arrive here as an empty list. Past
    // this check both tree and app are set, which the dereferences below rely on.
    if (windows.empty()) {
        print("No AXWindows on the file manager");
        return;
    }
    print("the file manager pid: " + std::to_string(app->pid));
    print("the file manager window count: " + std::to_string(windows.size()));
    for (std::size_t i = 0; i < windows.size(); ++i)
        print("Window[" + std::to_string(i) + "] role=" + tree->role(windows[i]) + " subrole= title=" +
              tree->name(windows[i]));
    for (std::size_t i = 0; i < windows.size(); ++i) {
        print("\n--- Window " + std::to_string(i) + " subtree ---");
        walk(*tree, windows[i], 0, "W" + std::to_string(i), print);
    }
}

}  // namespace

void run(const Desktop& desktop, const Print& print) {
    DesktopIconReading reading = desktop.read();
    print("AXIsProcessTrusted (prompting if needed): " + boolText(reading.trusted));
    // An empty name means no desktop window was found, and the report ends. A name without trust
    // is a file manager that cannot be read yet, and only that case is waited for.
    if (!reading.trusted && reading.fileManager.isEmpty()) {
        print("the file manager not running");
        return;
    }
    if (!reading.trusted) {
        print("Not trusted yet — waiting up to 45s for permission grant in the accessibility settings…");
        // Each sleep is followed by a fresh read, so the wait lasts 45 s plus the time of the
        // reads. It ends at the first trusted reading, which replaces the earlier one for
        // everything below.
        for (int i = 0; i < trustWaitSeconds && !reading.trusted; ++i) {
            desktop.sleepOneSecond();
            reading = desktop.read();
        }
    }
    print("Trusted now: " + boolText(reading.trusted));
    if (!reading.trusted) {
        print("Still not trusted — aborting.");
        return;
    }
    const std::string fileManager = reading.fileManager.toStdString();
    print("the file manager: " + fileManager);
    printWindows(desktop, fileManager, print);

    print("\n--- Icons the source reads (centres, root window) ---");
    for (const DesktopIcon& icon : reading.icons)
        print("icon '" + icon.title.toStdString() + "' center=(" + decimal(icon.point.x()) + ", " +
              decimal(icon.point.y()) + ")");

    print("\n--- QScreen frames (Qt, bottom-left origin) ---");
    for (std::size_t i = 0; i < desktop.screens.size(); ++i) {
        const QRectF& f = desktop.screens[i].frame;
        print("Screen[" + std::to_string(i) + "] frame=(" + decimal(f.x()) + ", " + decimal(f.y()) + ", " +
              decimal(f.width()) + ", " + decimal(f.height()) + ")");
    }
}

}  // namespace nb::DesktopAXInspector
