#include "scenes/DesktopIconSources.h"

#include "support/TempDir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace nb;
using atspi::Extents;
using atspi::FakeTree;

namespace {

const QString fixtures = QStringLiteral(NB_SCENES_FIXTURES);

void touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

// app → frame → panel → … → the given leaves, `depth` levels below the application.
FakeTree treeOf(const std::string& appName, int depth, std::vector<FakeTree::Element> leaves) {
    FakeTree tree;
    tree.apps = {{"other", 7, {":1.9", "/other"}}, {appName, 42, {":1.5", "/root"}}};
    std::string parent = "/root";
    tree.elements[parent] = {"application", appName, "", std::nullopt, std::nullopt, {}};
    for (int level = 1; level < depth; ++level) {
        const std::string path = "/n" + std::to_string(level);
        tree.elements[parent].children.push_back(path);
        tree.elements[path] = {level == 1 ? "frame" : "filler", level == 1 ? "Desktop" : "", "",
                               Extents{0, 0, 1280, 800}, std::nullopt, {}};
        parent = path;
    }
    for (std::size_t i = 0; i < leaves.size(); ++i) {
        const std::string path = "/leaf" + std::to_string(i);
        tree.elements[parent].children.push_back(path);
        tree.elements[path] = leaves[i];
    }
    return tree;
}

}  // namespace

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
    FakeTree tree = treeOf("pcmanfm-qt", 4, {{"list item", "a.txt", "", Extents{10, 20, 30, 40}, std::nullopt, {}},
                                              {"table cell", "b.txt", "", Extents{10, 20, 30, 40}, std::nullopt, {}}});
    DesktopIconReading r = pcmanfmQtIconsFromTree(tree);
    ASSERT_EQ(r.icons.size(), 1u);
    EXPECT_EQ(r.icons[0], (DesktopIcon{"a.txt", {25, 40}}));
}

TEST(DesktopIconSources, AFileManagerNotOnTheBusIsNotTrusted) {
    FakeTree tree = treeOf("caja", 3, {{"icon", "a.txt", "", Extents{0, 0, 10, 10}, std::nullopt, {}}});
    DesktopIconReading r = pcmanfmIconsFromTree(tree);
    EXPECT_FALSE(r.trusted);
    EXPECT_TRUE(r.icons.empty());
}

TEST(DesktopIconSources, CajaFilesGiveImageCentresAndItsOwnIconsFromItsMetadataFile) {
    TempDir home;
    const QString desktop = home.file("Desktop");
    ASSERT_TRUE(QDir().mkpath(desktop));
    for (const char* name : {"alpha.txt", "beta.txt", ".hidden"}) touch(desktop + "/" + name);
    InMemoryFileMetadata metadata;
    metadata.set(desktop + "/alpha.txt", "caja-icon-position", "64,182");
    metadata.set(desktop + "/.hidden", "caja-icon-position", "64,262");
    metadata.set(desktop + "/beta.txt", "caja-icon-position", "64");  // unreadable: left out
    auto icons = cajaIconsFromFiles(desktop, metadata, fixtures + "/caja-desktop-metadata");
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_TRUE(icons[0].title.endsWith("'s Home"));
    EXPECT_EQ(icons[0].point, QPointF(88, 126));
    EXPECT_EQ(icons[1], (DesktopIcon{"Trash", {88, 606}}));
    EXPECT_EQ(icons[2], (DesktopIcon{"alpha.txt", {88, 206}}));
}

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

TEST(DesktopIconSources, XfdesktopGridCellsGiveImageCentresAndNames) {
    // 784 pixels high at 48: seven 104-pixel rows, the 56 left over shared as spacing of 56/9.
    auto icons = xfdesktopIconsFromGrid(fixtures + "/icons.screen0-1264x784.rc", 48);
    const double spacing = 56.0 / 9, firstRow = 8 + spacing + 6 + 24;
    const std::vector<DesktopIcon> expected = {{"beta.txt", {72, firstRow + 6 * (104 + spacing)}},
                                               {"notes, draft.txt", {176, firstRow}},
                                               {"Trash", {72, firstRow}},
                                               {"File System", {72, firstRow + 104 + spacing}}};
    ASSERT_EQ(icons.size(), expected.size());
    for (std::size_t i = 0; i < icons.size(); ++i) {
        EXPECT_EQ(icons[i].title, expected[i].title);
        EXPECT_NEAR(icons[i].point.x(), expected[i].point.x(), 1e-9) << i;
        EXPECT_NEAR(icons[i].point.y(), expected[i].point.y(), 1e-9) << i;
    }
    // At 64 the cells are 120: six rows, 64 left over, spacing 8.
    EXPECT_EQ(xfdesktopIconsFromGrid(fixtures + "/icons.screen0-1264x784.rc", 64)[0].point, QPointF(80, 54 + 6 * 128));
    EXPECT_TRUE(xfdesktopIconsFromGrid(fixtures + "/missing.rc", 48).empty());
}

TEST(DesktopIconSources, XfdesktopGridFileIsNamedAfterTheScreenLessSixteen) {
    EXPECT_EQ(xfdesktopGridFile("/c", QSize(1280, 800)), "/c/xfce4/desktop/icons.screen0-1264x784.rc");
}
