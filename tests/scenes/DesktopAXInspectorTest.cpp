/*
 * Runs the desktop inspector against a made-up desktop and checks the text it prints. A fake
 * accessibility tree, a scripted icon reading and a counted sleep are passed in as callbacks, so
 * no real desktop is touched and no time is spent waiting. The inspector first waits until the
 * reading is trusted, then prints the windows, their subtrees, the icons and the screens. Each
 * printed line is collected in a report that the tests search or compare whole.
 */
#include "scenes/DesktopAXInspector.h"

#include <gtest/gtest.h>

using namespace nb;
using atspi::Extents;
using atspi::FakeTree;

namespace {

struct Report {
    std::vector<std::string> lines;
    int sleeps = 0;
    // Matches a whole line, so indentation and leading line breaks in the expected text count too.
    bool has(const std::string& line) const { return std::find(lines.begin(), lines.end(), line) != lines.end(); }
};

// caja with one window; the window has nine children, the first of them a chain five levels deep.
FakeTree cajaTree() {
    FakeTree t;
    t.apps = {{"caja", 321, {":1.4", "/root"}}};
    t.elements["/root"] = {"application", "caja", "", std::nullopt, std::nullopt, {"/w"}};
    t.elements["/w"] = {"frame", "Desktop", "", Extents{0, 25, 1512, 957}, std::nullopt, {}};
    for (int k = 0; k < 9; ++k) {
        t.elements["/w"].children.push_back("/c" + std::to_string(k));
        t.elements["/c" + std::to_string(k)] = {"filler", "", "", std::nullopt, std::nullopt, {}};
    }
    std::string parent = "/c0";
    // /c0 is level 1 below the window, so this adds /deep2 to /deep5 under it. The inspector
    // prints down to level 4, and the fifth level is there to show where it stops.
    for (int level = 2; level <= 5; ++level) {
        const std::string path = "/deep" + std::to_string(level);
        t.elements[parent].children.push_back(path);
        t.elements[path] = {"panel", "", "note", std::nullopt, std::nullopt, {}};
        parent = path;
    }
    return t;
}

Report run(DesktopIconReading reading, int trustedAfterReads = 0) {
    Report r;
    int reads = 0;
    DesktopAXInspector::Desktop d;
    d.read = [&] {
        DesktopIconReading now = reading;
        // Reads are counted just while the given reading is untrusted and a limit is set. With a
        // limit of 3 the first three reads stay untrusted and the fourth is trusted. A limit of 0
        // means that trust never comes.
        now.trusted = reading.trusted || (trustedAfterReads > 0 && ++reads > trustedAfterReads);
        return now;
    };
    d.openTree = [] { return std::make_unique<FakeTree>(cajaTree()); };
    d.sleepOneSecond = [&] { ++r.sleeps; };
    ScreenInfo s;
    s.frame = QRectF(0, 0, 1512, 982);
    d.screens = {s};
    DesktopAXInspector::run(d, [&](const std::string& line) { r.lines.push_back(line); });
    return r;
}

}  // namespace

TEST(DesktopAXInspector, ATrustedDesktopPrintsWindowsTreeIconsAndScreens) {
    Report r = run({true, "caja", {{"a.txt", {88.5, 216}}}});
    EXPECT_EQ(r.lines[0], "AXIsProcessTrusted (prompting if needed): true");
    EXPECT_EQ(r.lines[1], "Trusted now: true");
    EXPECT_EQ(r.sleeps, 0);
    EXPECT_TRUE(r.has("the file manager pid: 321"));
    EXPECT_TRUE(r.has("the file manager window count: 1"));
    EXPECT_TRUE(r.has("Window[0] role=frame subrole= title=Desktop"));
    EXPECT_TRUE(r.has("\n--- Window 0 subtree ---"));
    EXPECT_TRUE(r.has("W0 frame[] title='Desktop' desc='' pos=(0, 25) size=(1512, 957) children=9"));
    // Of the nine children, numbers 0 to 7 are printed and the ninth is replaced by a line that
    // counts what was left out.
    EXPECT_TRUE(r.has("  W0.7 filler[] title='' desc='' children=0"));
    EXPECT_FALSE(r.has("  W0.8 filler[] title='' desc='' children=0"));
    EXPECT_TRUE(r.has("  ...(1 more, truncated)"));
    // Depth 4 is printed with its child count; its child is not.
    EXPECT_TRUE(r.has("        W0.0.0.0.0 panel[] title='' desc='note' children=1"));
    for (const std::string& line : r.lines) EXPECT_EQ(line.find("W0.0.0.0.0.0"), std::string::npos);
    EXPECT_TRUE(r.has("icon 'a.txt' center=(88.5, 216.0)"));
    EXPECT_EQ(r.lines.back(), "Screen[0] frame=(0.0, 0.0, 1512.0, 982.0)");
}

TEST(DesktopAXInspector, WithoutADesktopWindowItSaysSoAndStops) {
    Report r = run({false, "", {}});
    // The whole report is compared, so nothing may be printed after the second line.
    EXPECT_EQ(r.lines, (std::vector<std::string>{"AXIsProcessTrusted (prompting if needed): false",
                                                 "the file manager not running"}));
}

TEST(DesktopAXInspector, AFileManagerNotYetReadableIsWaitedFor) {
    Report r = run({false, "pcmanfm", {}}, 3);
    // One sleep follows each of the three untrusted reads, and the trusted fourth ends the wait
    // without another.
    EXPECT_EQ(r.sleeps, 3);
    EXPECT_TRUE(r.has("Trusted now: true"));
    Report never = run({false, "pcmanfm", {}});
    // When trust never comes, the wait ends after the fixed number of seconds, and the closing
    // message must be the last line printed.
    EXPECT_EQ(never.sleeps, DesktopAXInspector::trustWaitSeconds);
    EXPECT_EQ(never.lines.back(), "Still not trusted — aborting.");
}
