/*
 * Checks the readers that turn a file manager's state into a DesktopIconReading or a list of
 * DesktopIcon, each a title with the centre of its picture in screen coordinates. One route walks
 * a fake accessibility tree built by treeOf. The other reads files: per-file metadata, a saved
 * grid and an XML settings channel, taken from fixtures or written into a TempDir. Each expected
 * centre is spelled out as a number or taken from XfdesktopGrid, so a change to an offset or
 * rounding rule in a reader shows up here.
 */
#include "scenes/DesktopIconSources.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace nb;
using atspi::Extents;
using atspi::FakeTree;

namespace {

// The directory comes from a macro that the build must define as a string literal, since
// QStringLiteral accepts nothing else.
const QString fixtures = QStringLiteral(NB_SCENES_FIXTURES);

// Creates an empty file, or empties an existing one. A failed ASSERT here leaves only this helper
// and the calling test runs on, so later failures in that test may stem from this one.
void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// app → frame → panel → … → the given leaves, `depth` levels below the application.
FakeTree treeOf(const std::string& appName, int depth, std::vector<FakeTree::Element> leaves) {
    // The application named "other" comes first and has no elements, so a reader that takes the
    // first application instead of matching the name finds nothing.
    FakeTree tree;
    tree.apps = {{"other", 7, {":1.9", "/other"}}, {appName, 42, {":1.5", "/root"}}};
    std::string parent = "/root";
    tree.elements[parent] = {"application", appName, "", std::nullopt, std::nullopt, {}};
    // Makes depth - 1 nested containers, the first of them the "Desktop" frame. With depth 2 there
    // is only /n1 and the leaves hang from it; with depth 8 they hang from /n7.
    for (int level = 1; level < depth; ++level) {
        const std::string path = "/n" + std::to_string(level);
        tree.elements[parent].children.push_back(path);
        tree.elements[path] = {level == 1 ? "frame" : "filler", level == 1 ? "Desktop" : "", "",
                               Extents{0, 0, 1280, 800}, std::nullopt, {}};
        parent = path;
    }
    // Leaves join the innermost container in the order given, and the tests rely on that order
    // when they index the icons.
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        const std::string path = "/leaf" + std::to_string(i);
        tree.elements[parent].children.push_back(path);
        tree.elements[path] = leaves[i];
    }
    return tree;
}

}  // namespace

// The class decides the file manager, and the answer is a lower-case name. Caja shows why the
// instance is not enough: its desktop window calls itself "desktop_window". An unknown or empty
// class gives an empty string.
TEST(DesktopIconSources, DesktopWindowsAreKnownByTheirClass) {
    struct Case { const char* instance; const char* className; const char* fileManager; };
    const Case cases[] = {
        {"desktop_window", "Caja", "caja"},      {"nemo-desktop", "Nemo-desktop", "nemo"},
        {"pcmanfm", "Pcmanfm", "pcmanfm"},       {"pcmanfm-qt", "pcmanfm-qt", "pcmanfm-qt"},
        {"xfdesktop", "Xfdesktop", "xfdesktop"}, {"nimbrelune", "nimbrelune", ""},
        {"", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fileManagerOfWindowClass(c.instance, c.className), QString::fromLatin1(c.fileManager)) << c.instance;
}

TEST(DesktopIconSources, CajaIconsAreItsIconElementsAtAnyDepthCentredOnTheirExtents) {
    // Of the five leaves only alpha.txt passes. Its centre is 48 + 81/2 = 88.5 and 184 + 65/2 =
    // 216.5, so halves must survive and integer division would break the result.
    FakeTree tree = treeOf("caja", 8, {
        {"icon", "alpha.txt", "", Extents{48, 184, 81, 65}, std::nullopt, {}},
        {"icon", "", "", Extents{48, 264, 81, 65}, std::nullopt, {}},                     // no name
        {"icon", "zero.txt", "", Extents{48, 344, 0, 65}, std::nullopt, {}},              // no size
        {"icon", "hidden.txt", "", Extents{atspi::offscreen, atspi::offscreen, 1, 1}, std::nullopt, {}},
        {"label", "beta.txt", "", Extents{48, 424, 81, 65}, std::nullopt, {}},            // not an icon
    });
    DesktopIconReading r = cajaIconsFromTree(tree);
    EXPECT_TRUE(r.trusted);
    EXPECT_EQ(r.fileManager, "caja");
    ASSERT_EQ(r.icons.size(), 1u);
    EXPECT_EQ(r.icons[0], (DesktopIcon{"alpha.txt", {88.5, 216.5}}));
}

TEST(DesktopIconSources, PcmanfmIconsAreCentredOnTheirImageWithinTheCell) {
    // The second Extents is the image's place relative to its cell. For a.txt the centre is 10 +
    // 26 + 48/2 = 60 across and 100 + 4 + 48/2 = 128 down. Without an image b.txt falls back to 0
    // + 100/2 = 50 and 90 + 90/2 = 135.
    FakeTree tree = treeOf("pcmanfm", 2, {
        {"unknown", "a.txt", "", Extents{10, 100, 100, 90}, Extents{26, 4, 48, 48}, {}},
        {"unknown", "b.txt", "", Extents{0, 90, 100, 90}, std::nullopt, {}},  // no image: the cell's centre
    });
    DesktopIconReading r = pcmanfmIconsFromTree(tree);
    ASSERT_EQ(r.icons.size(), 2u);
    EXPECT_EQ(r.icons[0].point, QPointF(60, 128));
    EXPECT_EQ(r.icons[1].point, QPointF(50, 135));
}

TEST(DesktopIconSources, PcmanfmQtIconsAreListItems) {
    // Both leaves have the same extents and differ in role, so only the role can exclude b.txt.
    // The centre of a.txt is 10 + 30/2 = 25 and 20 + 40/2 = 40.
    FakeTree tree = treeOf("pcmanfm-qt", 4, {{"list item", "a.txt", "", Extents{10, 20, 30, 40}, std::nullopt, {}},
                                              {"table cell", "b.txt", "", Extents{10, 20, 30, 40}, std::nullopt, {}}});
    DesktopIconReading r = pcmanfmQtIconsFromTree(tree);
    ASSERT_EQ(r.icons.size(), 1u);
    EXPECT_EQ(r.icons[0], (DesktopIcon{"a.txt", {25, 40}}));
}

TEST(DesktopIconSources, AFileManagerNotOnTheBusIsNotTrusted) {
    // The tree holds a usable icon, but under "caja", while the reader asked for is pcmanfm's. The
    // flag lets a caller tell a missing file manager from a desktop without icons.
    FakeTree tree = treeOf("caja", 3, {{"icon", "a.txt", "", Extents{0, 0, 10, 10}, std::nullopt, {}}});
    DesktopIconReading r = pcmanfmIconsFromTree(tree);
    EXPECT_FALSE(r.trusted);
    EXPECT_TRUE(r.icons.empty());
}

TEST(DesktopIconSources, CajaFilesGiveImageCentresAndItsOwnIconsFromItsMetadataFile) {
    TempDir home;
    const QString desktop = home.file("Desktop");
    ASSERT_TRUE(QDir().mkpath(desktop));
    // The hidden file gets a valid position below, so only its leading dot can keep it out of the
    // result.
    for (const char* name : {"alpha.txt", "beta.txt", ".hidden"}) touch(desktop + "/" + name);
    InMemoryFileMetadata metadata;
    metadata.set(desktop + "/alpha.txt", "caja-icon-position", "64,182");
    metadata.set(desktop + "/.hidden", "caja-icon-position", "64,262");
    metadata.set(desktop + "/beta.txt", "caja-icon-position", "64");  // unreadable: left out
    // Caja's own icons come first, from the metadata file in the fixtures, followed by the files
    // of the directory that have a readable position.
    auto icons = cajaIconsFromFiles(desktop, metadata, fixtures + "/caja-desktop-metadata");
    ASSERT_EQ(icons.size(), 3u);
    // The title starts with a user's name, which differs between machines, so only its ending is
    // compared.
    EXPECT_TRUE(icons[0].title.endsWith("'s Home"));
    EXPECT_EQ(icons[0].point, QPointF(88, 126));
    EXPECT_EQ(icons[1], (DesktopIcon{"Trash", {88, 606}}));
    // The stored position is 24 short of the image's centre on both axes: 64 + 24 = 88 and 182 +
    // 24 = 206.
    EXPECT_EQ(icons[2], (DesktopIcon{"alpha.txt", {88, 206}}));
}

// A centre is the stored position plus 24 plus the monitor's top left corner. For a.txt that is 10
// + 24 + 1920 = 1954 and 20 + 24 + 100 = 144. Monitor numbers count from zero, c.txt has none and
// uses the first, and d.txt has no position and is left out.
TEST(DesktopIconSources, NemoPositionsAreRelativeToTheirMonitor) {
    TempDir home;
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) touch(home.file(name));
    InMemoryFileMetadata metadata;
    metadata.set(home.file("a.txt"), "nemo-icon-position", "10,20");
    metadata.set(home.file("a.txt"), "monitor", "1");
    metadata.set(home.file("b.txt"), "nemo-icon-position", "10,20");
    metadata.set(home.file("b.txt"), "monitor", "5");  // no such monitor: the first
    metadata.set(home.file("c.txt"), "nemo-icon-position", "30,40");
    const std::vector<QRect> monitors = {QRect(0, 0, 1920, 1080), QRect(1920, 100, 1280, 1024)};
    auto icons = nemoIconsFromFiles(home.dir.path(), metadata, monitors);
    const std::vector<DesktopIcon> expected = {
        {"a.txt", {1954, 144}}, {"b.txt", {34, 44}}, {"c.txt", {54, 64}}};
    EXPECT_EQ(icons, expected);
}

// Where xfdesktop 4.18 drew its icons on a 1920 × 1080 screen under xfwm4 and xfce4-panel, read
// from screenshots (the centre of each icon's image), with the grid file it saved for each layout.
TEST(DesktopIconSources, XfdesktopSlotsAreWhereXfdesktopDrawsThemUnderEveryPanelAndIconSize) {
    struct Slot { int row, col; QPointF drawn; };
    struct Layout {
        const char* name;
        QRect workArea;
        int iconPixels;
        const char* gridFile;
        std::vector<Slot> measured;
    };
    const Layout layouts[] = {
        {"27-pixel panel at the top, icons of 48", {0, 27, 1920, 1053}, 48, "icons.screen0-1904x1037.rc",
         {{0, 0, {73, 74.5}}, {1, 0, {73, 188.5}}, {2, 0, {73, 302.5}}, {7, 0, {73, 873.5}}, {8, 0, {73, 987.5}},
          {0, 1, {177, 74.5}}, {2, 1, {177, 302.5}}}},
        {"27-pixel panel at the top, icons of 64", {0, 27, 1920, 1053}, 64, "icons.screen0-1904x1037.rc",
         {{0, 0, {84, 80.5}}, {1, 0, {84, 227.5}}, {5, 0, {84, 818.5}}, {0, 1, {217.5, 80.5}}, {4, 1, {217.5, 670.5}}}},
        {"41-pixel panel at the bottom, icons of 32", {0, 0, 1920, 1039}, 32, "icons.screen0-1904x1023.rc",
         {{0, 0, {62, 37.5}}, {1, 0, {62, 114.5}}, {4, 0, {62, 348.5}}, {0, 1, {135.5, 37.5}}, {4, 1, {135.5, 348.5}}}},
        {"49-pixel panel on the left, icons of 48", {49, 0, 1871, 1080}, 48, "icons.screen0-1855x1064.rc",
         {{0, 0, {118, 48.5}}, {1, 0, {118, 152.5}}, {5, 0, {118, 569.5}}, {0, 1, {226, 48.5}}, {4, 1, {226, 464.5}}}},
    };
    for (const Layout& layout : layouts) {
        // The work area and the icon size are all the geometry needs. Spacing follows the work
        // area too: with icons of 48 the columns stand 104 apart in the first layout and 108 in
        // the last.
        const XfdesktopGrid grid{layout.workArea, layout.iconPixels};
        // The file name carries the work area less 16 in each direction, such as 1920 - 16 = 1904
        // and 1053 - 16 = 1037, so a panel that changes size leads to another file.
        EXPECT_EQ(xfdesktopGridFile("/c", grid), QStringLiteral("/c/xfce4/desktop/") + layout.gridFile) << layout.name;
        for (const Slot& slot : layout.measured) {
            const QPointF centre = grid.imageCentre(slot.row, slot.col);
            // Measured from the images' drawn pixels, which may miss half a pixel at an edge.
            EXPECT_NEAR(centre.x(), slot.drawn.x(), 1) << layout.name << " row " << slot.row << " col " << slot.col;
            EXPECT_NEAR(centre.y(), slot.drawn.y(), 1) << layout.name << " row " << slot.row << " col " << slot.col;
        }
    }
}

TEST(DesktopIconSources, XfdesktopGridFileNamesItsIconsAtTheirSlots) {
    // Slots come from the file and pixel positions from this grid, so the two need not describe
    // the same screen size. The comma in "notes, draft.txt" must stay part of the title.
    const XfdesktopGrid grid{{0, 27, 1920, 1053}, 48};
    const std::vector<DesktopIcon> expected = {{"beta.txt", grid.imageCentre(6, 0)},
                                               {"notes, draft.txt", grid.imageCentre(0, 1)},
                                               {"Trash", grid.imageCentre(0, 0)},
                                               {"File System", grid.imageCentre(1, 0)}};
    EXPECT_EQ(xfdesktopIconsFromGrid(fixtures + "/icons.screen0-1264x784.rc", grid), expected);
    EXPECT_TRUE(xfdesktopIconsFromGrid(fixtures + "/missing.rc", grid).empty());
}

TEST(DesktopIconSources, XfdesktopIconSizeIsReadFromItsXfconfChannel) {
    TempDir home;
    // Writes one channel file and returns its path. EXPECT is used because ASSERT cannot return
    // from a function with a result. The file is closed, and so flushed, when the lambda ends,
    // before the reader opens it.
    auto channel = [&](const char* name, const QByteArray& properties) {
        const QString path = home.file(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<channel name=\"xfce4-desktop\" version=\"1.0\">\n" +
                properties + "</channel>\n");
        return path;
    };
    // The icon-size of 99 under "backdrop" comes first, so a search by property name alone would
    // return the wrong number.
    const QString set = channel("set.xml",
                                "  <property name=\"backdrop\" type=\"empty\">\n"
                                "    <property name=\"icon-size\" type=\"uint\" value=\"99\"/>\n"
                                "  </property>\n"
                                "  <property name=\"desktop-icons\" type=\"empty\">\n"
                                "    <property name=\"font-size\" type=\"double\" value=\"12\"/>\n"
                                "    <property name=\"icon-size\" type=\"uint\" value=\"64\"/>\n"
                                "  </property>\n");
    EXPECT_EQ(xfdesktopIconPixels(set), 64) << "only desktop-icons/icon-size counts";
    EXPECT_EQ(xfdesktopIconPixels(channel("unset.xml", "  <property name=\"desktop-icons\" type=\"empty\"/>\n")),
              std::nullopt);
    // An implausibly large size counts as no setting at all and is not clamped, which leaves the
    // choice of a default to the caller.
    EXPECT_EQ(xfdesktopIconPixels(channel("huge.xml", "  <property name=\"desktop-icons\" type=\"empty\">\n"
                                                      "    <property name=\"icon-size\" type=\"uint\" value=\"90000\"/>\n"
                                                      "  </property>\n")),
              std::nullopt);
    EXPECT_EQ(xfdesktopIconPixels(home.file("missing.xml")), std::nullopt);
}
