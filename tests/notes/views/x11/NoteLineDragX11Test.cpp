// A file line dragged out of a note on a real X server without a compositing manager (Xvfb under
// scripts/test): the overlay is cut to what it draws and reaches its empty space through its input
// cover, yet a flick of the mouse ends as a slow drag does. Skipped without a display.
#include "notes/NotesTestSupport.h"
#include "notes/views/DesktopFiles.h"
#include "notes/views/NoteEditOverlayView.h"
#include "platform/X11Desktop.h"

#include "support/MainLoop.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace nb {
namespace {

// Presses at the first point, moves through the others with `pause` seconds after each and
// releases at the last, through the X server as the user's mouse does. False without xdotool.
bool pointerDrag(const std::vector<QPoint>& points, const QString& pause) {
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) return false;
    QStringList args;
    auto moveTo = [&args](QPoint p) {
        args << QStringLiteral("mousemove") << QString::number(p.x()) << QString::number(p.y());
    };
    moveTo(points.front());
    args << QStringLiteral("sleep") << QStringLiteral("0.2") << QStringLiteral("mousedown") << QStringLiteral("1");
    for (std::size_t i = 1; i < points.size(); ++i) {
        moveTo(points[i]);
        args << QStringLiteral("sleep") << pause;
    }
    args << QStringLiteral("mouseup") << QStringLiteral("1");
    return QProcess::execute(QStringLiteral("xdotool"), args) == 0;
}

// `steps` evenly spaced points from a to b, a not included.
std::vector<QPoint> path(QPoint a, QPoint b, int steps) {
    std::vector<QPoint> points{a};
    for (int i = 1; i <= steps; ++i) points.push_back(a + (b - a) * i / steps);
    return points;
}

WallNote noteWith(const QString& text, std::vector<ChecklistItem> items, double x) {
    WallNote n;
    n.text = text;
    n.isChecklist = true;
    n.items = std::move(items);
    n.posX = x;
    n.posY = 0.5;
    return n;
}

// The note edit overlay over the whole screen, as the application opens it, with two checklists:
// "From" (left) holding a file line, and "To" (right).
struct LineDragRig {
    QTemporaryDir root;
    QString desktop = root.filePath(QStringLiteral("Desktop"));
    QString file = desktop + QStringLiteral("/report.pdf");
    test::StoreRig rig;
    NoteStore& store = rig.make().notes;
    DesktopFiles files{{desktop, QString()}};
    QObject context;
    std::unique_ptr<NoteEditOverlayView> view;

    LineDragRig() {
        QDir(root.path()).mkpath(QStringLiteral("Desktop"));
        QFile(file).open(QIODevice::WriteOnly);
        store.setNotes({noteWith(QString(), {ChecklistItem("report.pdf", false, file)}, 0.25),
                        noteWith(QStringLiteral("To"), {ChecklistItem("milk", false)}, 0.75)});
        rig.store->modes.setNoteEditModeOn(true);
        view = openNoteEditOverlay(QGuiApplication::primaryScreen()->geometry(), store, rig.store->modes, files,
                                   rig.hub);
        rig.hub.observe(notify::customizationChanged, &context, [this] { view->reload(); });
        turnLoopFor(500);
    }
    QPoint centreOf(std::size_t shown) const { return view->labelFrames().at(shown).center().toPoint(); }
    std::size_t linesOf(std::size_t note) const { return store.notes().at(note).items.size(); }
};

struct Drag {
    const char* what;
    int steps;
    const char* pause;  // seconds after each motion step
    bool toOtherNote;   // else to empty space
};

class NoteLineDragX11 : public ::testing::TestWithParam<Drag> {};

TEST_P(NoteLineDragX11, ALineLeavesForEmptySpaceOrMovesToAnotherNoteHoweverFastThePointerGoes) {
    if (!x11::available()) GTEST_SKIP() << "no X display";
    if (x11::compositorRunning()) GTEST_SKIP() << "a compositing manager: the overlay is whole";
    const Drag& d = GetParam();
    LineDragRig r;
    ASSERT_TRUE(r.files.icon(r.file)) << "the line has an icon, so it can be dragged";
    const QPoint from = r.centreOf(0);
    const QPoint to = d.toOtherNote ? r.centreOf(1) : QPoint(from.x(), from.y() + 300);
    if (!pointerDrag(path(from, to, d.steps), QString::fromLatin1(d.pause))) GTEST_SKIP() << "no xdotool";
    const bool arrived = turnLoopUntil([&] { return r.linesOf(0) == 0; }, 3000);
    EXPECT_TRUE(arrived) << "the line left its note";
    EXPECT_EQ(r.linesOf(1), d.toOtherNote ? 2u : 1u);
    EXPECT_TRUE(QFileInfo::exists(r.file)) << "the file stays on the Desktop";
}

INSTANTIATE_TEST_SUITE_P(Drags, NoteLineDragX11,
                         ::testing::Values(Drag{"flicked to empty space", 4, "0", false},
                                           Drag{"flicked in five steps", 5, "0.01", false},
                                           Drag{"dragged slowly to empty space", 20, "0.03", false},
                                           Drag{"flicked onto another note", 4, "0", true},
                                           Drag{"dragged slowly onto another note", 20, "0.03", true}),
                         [](const ::testing::TestParamInfo<Drag>& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Released on its own note, the line stays where it was.
TEST(NoteLineDragX11Kept, ALineReleasedOnItsOwnNoteStays) {
    if (!x11::available()) GTEST_SKIP() << "no X display";
    if (x11::compositorRunning()) GTEST_SKIP() << "a compositing manager: the overlay is whole";
    LineDragRig r;
    const QPoint from = r.centreOf(0);
    if (!pointerDrag(path(from, from + QPoint(30, 0), 4), QStringLiteral("0"))) GTEST_SKIP() << "no xdotool";
    turnLoopFor(800);
    EXPECT_EQ(r.linesOf(0), 1u);
    EXPECT_EQ(r.linesOf(1), 1u);
}

}  // namespace
}  // namespace nb

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
