// The desktop-icon commands on the real executable.
#include <QProcess>

#include <gtest/gtest.h>

// Checks the icon and light-network commands in three ways. The report functions get handmade maps
// from screen number to icons, so their figures can be worked out by hand. The executable is
// started without DISPLAY to show what the commands print when there is no desktop to read.
// runLnPreview is called directly with stderr captured, and the still it writes goes to a
// temporary folder.
TEST(IconCommands, InspectDesktopAxWithoutAFileManagerSaysSoAndEndsWithZero) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));  // no desktop windows at all
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NB_AGENT_EXECUTABLE), {QStringLiteral("--inspect-desktop-ax")});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()),
              "AXIsProcessTrusted (prompting if needed): false\nthe file manager not running\n");
}

// The light-network reports from a given desktop, and the still's command.
#include "app/commands/IconCommands.h"

#include "support/TempDir.h"

#include <QFile>

namespace {

using nb::DesktopIcon;
using IconMap = std::map<int, std::vector<DesktopIcon>>;

DesktopIcon icon(const char* title, double x, double y) { return {QString::fromUtf8(title), QPointF(x, y)}; }
std::string lines(const QStringList& report) { return report.join('\n').toStdString(); }

TEST(LightNetworkReport, EachScreenItsFirstFiveIconsAndWebEdges) {
    IconMap map;
    // Screen 2 goes in first, yet screen 0 is reported first, since std::map iterates by ascending
    // key.
    map[2] = {icon("solo.txt", 10, 20)};
    map[0] = {icon("a", 812, 340.5), icon("b", 900, 340.5), icon("c", 812, 400), icon("d", 1, 1),
              icon("e", 2, 2), icon("f", 3, 3)};
    // Edges name icons by index, so 5 is f, which the list of five leaves out. They are those of a
    // tree grown from icon 0 to the nearest icon not yet linked: 59.5 to c, 88 to b, about 877 to
    // f, then about 1.4 each to e and d. Six icons give five edges, a single icon none.
    const QStringList expected = {
        "isTrusted: true",
        "screens with icons: [0, 2]",
        R"(screen[0] nodeCount=6 first5=["a"@(812.0, 340.5), "b"@(900.0, 340.5), "c"@(812.0, 400.0), "d"@(1.0, 1.0), "e"@(2.0, 2.0)])",
        "screen[0] edgeCount=5 first5=[(0, 2), (0, 1), (0, 5), (5, 4), (4, 3)]",
        R"(screen[2] nodeCount=1 first5=["solo.txt"@(10.0, 20.0)])",
        "screen[2] edgeCount=0 first5=[]",
    };
    EXPECT_EQ(lines(nb::lightNetworkReport(true, map)), lines(expected));
    EXPECT_EQ(lines(nb::lightNetworkReport(false, {})), "isTrusted: false\nscreens with icons: []");
}

TEST(SeedPreviewReport, CountsEveryLinkListsSixAndCountsTitles) {
    IconMap map;
    // Icons f0 to f7 stand 10 apart in a row, which gives 7 edges. The temporary byte array lives
    // until the end of the statement, long enough for icon to decode its characters.
    for (int i = 0; i < 8; ++i) map[0].push_back(icon(QByteArray::number(i).prepend("f").constData(), 10 * i, 0));
    map[1] = {icon("f1", 0, 0), icon("f0", 5, 0)};  // the pair f0-f1 again, the other way round
    map[2] = {icon("alone", 0, 0)};
    // The 7 edges of screen 0 and the one of screen 1 make 8, of which six are listed. f0 and f1
    // are linked on both screens, so the pairs are not unique. Titles count only when they are on
    // an edge: "alone" has none, which leaves 8 instead of 9.
    const QStringList expected = {
        "would seed 8 manual edge(s) from the auto web",
        "  f0  —  f1", "  f1  —  f2", "  f2  —  f3", "  f3  —  f4", "  f4  —  f5", "  f5  —  f6",
        "all pairs unique: false",
        "distinct titles: 8 (edge titles must be real filenames, not indices)",
    };
    EXPECT_EQ(lines(nb::seedPreviewReport(map)), lines(expected));
    map.erase(1);
    EXPECT_TRUE(nb::seedPreviewReport(map).contains("all pairs unique: true"));
}

TEST(LightNetworkCommands, WithoutADesktopTheReportsAreEmptyAndEndWithZero) {
    struct Case {
        const char* command;
        const char* output;
    };
    // With no edges there is no repeated pair, so uniqueness is reported as true.
    const Case cases[] = {
        {"--inspect-light-network", "isTrusted: false\nscreens with icons: []\n"},
        {"--ln-seed-preview",
         "would seed 0 manual edge(s) from the auto web\nall pairs unique: true\n"
         "distinct titles: 0 (edge titles must be real filenames, not indices)\n"},
    };
    for (const Case& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(NB_AGENT_EXECUTABLE), {QString::fromLatin1(c.command)});
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 0) << c.command;
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(c.output)) << c.command;
    }
}

struct PreviewRun {
    int code;
    std::string err;
};

PreviewRun preview(const QStringList& options) {
    ::testing::internal::CaptureStderr();
    const int code = nb::runLnPreview(QStringList{"nimbrelune", "--ln-preview"} + options);
    return {code, ::testing::internal::GetCapturedStderr()};
}

TEST(LnPreviewCommand, OptionsUsageErrorsAndTheWrittenFile) {
    const std::string usage = "usage: --ln-preview <out.png> [--design 1|2] [--time N]\n";
    EXPECT_EQ(preview({}).code, 2);
    EXPECT_EQ(preview({"--design", "2"}).code, 2) << "a path that looks like an option";
    const PreviewRun endless = preview({"x.png", "--time", "inf"});
    EXPECT_EQ(endless.code, 2);
    EXPECT_TRUE(endless.err.ends_with(usage)) << endless.err;
    // The name is relative, so a file written in spite of the refusal would appear in the working
    // directory.
    EXPECT_FALSE(QFile::exists("x.png"));

    TempDir tmp;
    const QString path = tmp.file("look.png");
    // --portals is not in the usage line and does not stop the command.
    const PreviewRun run = preview({path, "--design", "six", "--time", "2.5", "--portals"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "ln-preview design 1 → " + path.toStdString() + "\n") << "an unreadable design is 1";
    EXPECT_TRUE(QFile::exists(path));

    // The arguments are usable here and only the writing fails, hence 1 and not 2.
    const PreviewRun folder = preview({tmp.dir.path()});
    EXPECT_EQ(folder.code, 1) << "nothing written";
    EXPECT_TRUE(folder.err.starts_with("PNG write failed: ")) << folder.err;
}

}  // namespace
