// Files in checklist notes on the note edit overlay: Desktop files dropped on a note become its
// lines, file lines dropped on another note move there or leave on empty space, and a file line
// pressed without a drag ticks.
#include "notes/NoteDropRules.h"
#include "notes/NotesTestSupport.h"
#include "notes/views/DesktopFiles.h"
#include "notes/views/NoteEditOverlayView.h"

#include "support/ScreenRig.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nb {
namespace {

// Tests how Desktop files become lines of checklist notes and how those lines move between notes,
// leave them or get ticked. DropRig makes a real Desktop folder, because a drop is accepted or
// refused by what lies on disk, and reloads the view on each save. Drags from outside go through
// drop(), which plays enter, move and drop to the view; icons picked up on the overlay itself and
// plain clicks go through mouse(). Each test then compares the store's notes, and often the saved
// copy or the count of saves, with what the gesture should have done.
WallNote note(const QString& text, bool checklist, std::vector<ChecklistItem> items, double x) {
    WallNote n;
    n.text = text;
    n.isChecklist = checklist;
    n.items = std::move(items);
    n.posX = x;
    n.posY = 0.5;
    return n;
}

// The root folder comes first because the desktop path is derived from it, and files takes that
// path. The path is only a string at that point; the constructor creates the folder itself.
struct DropRig {
    QTemporaryDir root;
    QString desktop = root.filePath(QStringLiteral("Desktop"));
    test::StoreRig rig;
    NoteStore& store = rig.make().notes;
    DesktopFiles files{{desktop, QString()}};
    std::unique_ptr<NoteEditOverlayView> view;
    QObject context;

    explicit DropRig(std::vector<WallNote> notes) {
        // Creates Desktop and the folder inside it in one call. The folder stands for an entry
        // that exists but is not a file.
        QDir(root.path()).mkpath(QStringLiteral("Desktop/folder"));
        // Opening for writing is enough to create an empty file, and the temporary object closes
        // it at the end of the statement.
        QFile(at("report.pdf")).open(QIODevice::WriteOnly);
        store.setNotes(std::move(notes));
        rig.store->modes.setNoteEditModeOn(true);
        view = std::make_unique<NoteEditOverlayView>(store, rig.store->modes, files, rig.hub);
        // As the application does: every save reloads the overlay inside the store call.
        rig.hub.observe(notify::customizationChanged, &context, [this] { view->reload(); });
        test::showAt(*view, {1000, 800});
        // The setup's own saves must not count, since several tests expect exactly 0 or 1.
        rig.clearRecords();
    }

    QString at(const char* name) const { return desktop + QLatin1Char('/') + QLatin1String(name); }
    QPointF centreOf(std::size_t shown) const { return view->labelFrames().at(shown).center(); }
    const WallNote& noteAt(std::size_t i) const { return store.notes().at(i); }

    // Drags the data in at the point and drops it there, as the window system delivers a drag;
    // true when the drop was taken. A drag not entered gets no drop.
    bool drop(const QMimeData& data, QPointF point, Qt::DropActions offered, Qt::DropAction* taken = nullptr) {
        QDragEnterEvent enter(point.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &enter);
        QDragMoveEvent move(point.toPoint(), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &move);
        QDropEvent e(point, offered, &data, Qt::LeftButton, Qt::NoModifier);
        // The event starts out refused and without an action, so a view that leaves it alone
        // reports a refused drop, and taken shows only an action the view has set.
        e.setDropAction(Qt::IgnoreAction);
        e.ignore();
        QApplication::sendEvent(view.get(), &e);
        if (taken) *taken = e.dropAction();
        // Both answers are needed: a view that refuses the enter event counts as refusing,
        // whatever it does with the drop.
        return enter.isAccepted() && e.isAccepted();
    }
    bool dropFile(const QString& path, QPointF point, Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction,
                  Qt::DropAction* taken = nullptr) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        return drop(data, point, offered, taken);
    }
    // A line travels as the ids of its note and its item in a private format, not as a file URL,
    // and a move is the single action offered.
    bool dropLine(const NoteDropRules::ItemRef& line, QPointF point) {
        QMimeData data;
        data.setData(NoteDropRules::itemMimeType, NoteDropRules::encode(line));
        return drop(data, point, Qt::MoveAction);
    }
    void mouse(QEvent::Type type, QPointF point) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, point, view->mapToGlobal(point), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &e);
    }
};

TEST(NoteFileDrop, ADesktopFileDroppedOnAChecklistBecomesItsLastLineAsAReference) {
    DropRig r({note("Todo", true, {ChecklistItem("milk", false)}, 0.5)});
    Qt::DropAction taken = Qt::IgnoreAction;
    EXPECT_TRUE(r.dropFile(r.at("report.pdf"), r.centreOf(0), Qt::CopyAction | Qt::MoveAction, &taken));
    // The source offered copy and move. After an accepted move a source may delete its file, so
    // the view must name another action.
    EXPECT_EQ(taken, Qt::CopyAction) << "the source is never told to move the file";
    ASSERT_EQ(r.noteAt(0).items.size(), 2u);
    // The line's text is the bare file name, while iconPath keeps the full path.
    EXPECT_EQ(r.noteAt(0).items[1].text, "report.pdf");
    EXPECT_EQ(r.noteAt(0).items[1].iconPath, r.at("report.pdf"));
    EXPECT_FALSE(r.noteAt(0).items[1].done);
    EXPECT_EQ(r.rig.storedNotes().at(0).items.size(), 2u);
    EXPECT_TRUE(QFileInfo(r.at("report.pdf")).isFile());

    EXPECT_TRUE(r.dropFile(r.at("report.pdf"), r.centreOf(0), Qt::LinkAction | Qt::CopyAction, &taken));
    // Offered both link and copy, the view takes the link.
    EXPECT_EQ(taken, Qt::LinkAction);
    // The drop still counts as taken, although the note already holds this path and stays as it
    // was.
    EXPECT_EQ(r.noteAt(0).items.size(), 2u) << "the same file twice gives one line";
}

TEST(NoteFileDrop, ADropOnAPlainNewNoteMakesItAChecklistOfThatFile) {
    DropRig r({note(WallNote::newNoteText, false, {}, 0.5)});
    EXPECT_TRUE(r.dropFile(r.at("report.pdf"), r.centreOf(0)));
    EXPECT_TRUE(r.noteAt(0).isChecklist);
    // The note carried just the default text of a new note, which gives way to an empty title.
    EXPECT_EQ(r.noteAt(0).text, "");
    ASSERT_EQ(r.noteAt(0).items.size(), 1u);
    EXPECT_EQ(r.noteAt(0).items[0].iconPath, r.at("report.pdf"));
}

TEST(NoteFileDrop, RefusedDropsChangeNothing) {
    DropRig r({note("Todo", true, {ChecklistItem("milk", false)}, 0.5)});
    const QPointF onNote = r.centreOf(0);
    EXPECT_FALSE(r.dropFile(r.at("folder"), onNote)) << "a folder";
    EXPECT_FALSE(r.dropFile(r.at("gone.pdf"), onNote)) << "a missing file";
    EXPECT_FALSE(r.dropFile(r.root.filePath(QStringLiteral("outside.pdf")), onNote)) << "outside the Desktop";
    // The bottom-left corner, far from the note in the middle at (500, 400).
    EXPECT_FALSE(r.dropFile(r.at("report.pdf"), {5, 790})) << "on empty space";
    // With a move as the sole offer, no action is left that the view is willing to take.
    EXPECT_FALSE(r.dropFile(r.at("report.pdf"), onNote, Qt::MoveAction)) << "a move is all the source offers";
    // A refusal must not save even an unchanged list.
    EXPECT_EQ(r.rig.saves(), 0);
    EXPECT_EQ(r.noteAt(0).items.size(), 1u);
}

// A press on a Desktop file's icon outside every note picks the file up, and a release on a note
// makes it a line there. The overlay is 1000 × 800; report.pdf's icon is at (100, 100) from the
// top-left (y up: 700), and "Trash", at (300, 100), is no Desktop file.
TEST(NoteFileDrop, ADesktopFileIconPickedUpAndReleasedOnANoteBecomesItsLine) {
    struct Case {
        const char* what;
        QPointF press;
        bool releasedOnNote;
        bool moved;
        bool adds;
    };
    // The 36-point case lies 36 off in both directions, about 51 from the centre in a straight
    // line. It still hits, so the area is a square and not a circle; its half side is between 36
    // and 38.
    const Case cases[] = {
        {"dragged from its icon onto the note", {100, 100}, true, true, true},
        {"pressed 36 points off the icon's centre, inside its square", {136, 64}, true, true, true},
        {"pressed 38 points off, outside its square", {138, 100}, true, true, false},
        {"released on empty space", {100, 100}, false, true, false},
        {"released where it was pressed", {100, 100}, false, false, false},
        {"an icon that is no Desktop file", {300, 100}, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DropRig r({note("Todo", true, {ChecklistItem("milk", false)}, 0.5)});
        // Icon positions count y from the bottom, so 700 here is the mouse point 100 of the table.
        r.view->setDesktopIcons({{"report.pdf", {100, 700}}, {"Trash", {300, 700}}});
        // Without a move the release repeats the press point. Otherwise it is the note's centre or
        // (600, 700), a free spot below the note.
        const QPointF release = !c.moved ? c.press : c.releasedOnNote ? r.centreOf(0) : QPointF(600, 700);
        r.mouse(QEvent::MouseButtonPress, c.press);
        if (c.moved) {
            r.mouse(QEvent::MouseMove, (c.press + release) / 2);
            r.mouse(QEvent::MouseMove, release);
        }
        r.mouse(QEvent::MouseButtonRelease, release);
        ASSERT_EQ(r.noteAt(0).items.size(), c.adds ? 2u : 1u);
        if (c.adds) {
            EXPECT_EQ(r.noteAt(0).items[1].text, "report.pdf");
            EXPECT_EQ(r.noteAt(0).items[1].iconPath, r.at("report.pdf"));
            EXPECT_EQ(r.rig.storedNotes().at(0).items.size(), 2u);
        }
        EXPECT_EQ(r.view->labelFrames().at(0).center(), r.centreOf(0)) << "the note did not move";
        EXPECT_TRUE(QFileInfo(r.at("report.pdf")).isFile());
    }
}

TEST(NoteFileDrop, ADesktopIconUnderANoteIsHiddenByIt) {
    DropRig r({note("Plain", false, {}, 0.5)});
    const QPointF onNote = r.centreOf(0);
    // The note's centre is in view points with y down; taking it from 800 turns it over, so the
    // icon lies exactly beneath the label.
    r.view->setDesktopIcons({{"report.pdf", {onNote.x(), 800 - onNote.y()}}});
    const QPointF away(600, 700);
    r.mouse(QEvent::MouseButtonPress, onNote);
    r.mouse(QEvent::MouseMove, away);
    r.mouse(QEvent::MouseButtonRelease, away);
    // Had the icon been picked up, the file would not have ended on this note either, so the check
    // that the label moved is the one that decides.
    EXPECT_FALSE(r.noteAt(0).isChecklist);
    EXPECT_NE(r.view->labelFrames().at(0).center(), onNote) << "the press took the note, not the icon";
}

TEST(NoteFileDrop, AFileLineDroppedOnAnotherNoteMovesAndOnEmptySpaceLeaves) {
    // The line starts done, so that the move can show the tick being cleared. Its path need not
    // exist: moving a line does not depend on the file.
    ChecklistItem line("report.pdf", true, QStringLiteral("/home/u/Desktop/report.pdf"));
    DropRig r({note("From", true, {ChecklistItem("milk", false), line}, 0.25), note("To", true, {}, 0.75)});
    // Copies, not references, because the ids are needed after the store's notes have changed.
    const WallNote from = r.noteAt(0), to = r.noteAt(1);

    // The drop is accepted although nothing changes, and no save follows.
    EXPECT_TRUE(r.dropLine({from.id, line.id}, r.centreOf(0)));
    EXPECT_EQ(r.noteAt(0).items.size(), 2u) << "released on its own note: unchanged";
    EXPECT_EQ(r.rig.saves(), 0);

    EXPECT_TRUE(r.dropLine({from.id, line.id}, r.centreOf(1)));
    ASSERT_EQ(r.noteAt(0).items.size(), 1u);
    ASSERT_EQ(r.noteAt(1).items.size(), 1u);
    // The id for the next step is read from the line as it now stands in the store, so the test
    // does not assume that a moved line keeps its old one.
    const ChecklistItem moved = r.noteAt(1).items[0];
    EXPECT_EQ(moved.iconPath, line.iconPath);
    EXPECT_FALSE(moved.done) << "a moved line arrives not done";

    // The same corner refuses a file from outside but accepts a line: there the drop means
    // removal.
    EXPECT_TRUE(r.dropLine({to.id, moved.id}, {5, 790}));
    EXPECT_TRUE(r.noteAt(1).items.empty()) << "released on empty space: it leaves the note";
}

TEST(NoteFileDrop, AFileLinePressedWithoutADragTicksAtTheRelease) {
    DropRig r({note("", true, {ChecklistItem("report.pdf", false, QString())}, 0.5)});
    // The file's path is known only once the rig exists, so the note is first built without one
    // and then replaced. That saves again, hence the second clearing of the records.
    r.store.setNotes({note("", true, {ChecklistItem("report.pdf", false, r.at("report.pdf"))}, 0.5)});
    r.rig.clearRecords();
    // The note has no title and one item, so its centre is on that line.
    const QPointF onLine = r.centreOf(0);
    r.mouse(QEvent::MouseButtonPress, onLine);
    EXPECT_FALSE(r.noteAt(0).items[0].done) << "not at the press: it may become a drag";
    r.mouse(QEvent::MouseButtonRelease, onLine);
    EXPECT_FALSE(r.noteAt(0).items[0].done) << "nor at the release: it may become a double-click";
    test::passDoubleClickInterval();
    EXPECT_TRUE(r.noteAt(0).items[0].done);
    EXPECT_EQ(r.rig.saves(), 1);

    // A double-click rewrites the note and leaves the line as it was.
    r.mouse(QEvent::MouseButtonPress, onLine);
    r.mouse(QEvent::MouseButtonRelease, onLine);
    r.mouse(QEvent::MouseButtonDblClick, onLine);
    r.mouse(QEvent::MouseButtonRelease, onLine);
    test::passDoubleClickInterval();
    // The line was done before the double-click. Had the tick of the first click gone through, it
    // would now be not done.
    EXPECT_TRUE(r.noteAt(0).items[0].done);
    EXPECT_TRUE(r.view->editingNote());
}

}  // namespace
}  // namespace nb
