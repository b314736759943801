// The note edit overlay on a private store: labels, drags, ticks, the in-place editor, the context
// menu and Escape, with every save reloading the overlay inside the store call as the app does.
#include "notes/NotesTestSupport.h"
#include "notes/views/DesktopFiles.h"
#include "notes/views/NoteEditOverlayView.h"
#include "notes/views/NoteTextEditor.h"

#include "support/ScreenRig.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>

namespace nb {
namespace {

// Drives the note edit overlay with hand-made mouse, key and focus events and checks what reaches
// the note store, its saved copy and the count of saves. OverlayRig fills the store, switches the
// edit mode on, builds the view and then reloads it on each change notice, so the view's handlers
// must cope with being reloaded while they are still saving. Note positions are fractions of the
// screen with y counted from the bottom, while events and label frames use view points with y
// counted from the top. A tick shows only after the double-click interval has passed, and a menu
// choice only after the menu has closed and events have settled.
WallNote textNote(const QString& text, double x, double y) {
    WallNote n;
    n.text = text;
    n.posX = x;
    n.posY = y;
    return n;
}

// The title goes into text, the field that holds a plain note's whole body, which is why the
// editor tests read it there. The items start not done.
WallNote checklist(const QString& title, std::vector<QString> items, double x, double y) {
    WallNote n = textNote(title, x, y);
    n.isChecklist = true;
    for (QString& t : items) n.items.push_back(ChecklistItem(std::move(t), false));
    return n;
}

// The order of the members matters: rig.make() hands out the stores the references below it point
// to, and the view is built from the store and files declared before it.
struct OverlayRig {
    test::StoreRig rig;
    CustomizationStores& stores = rig.make();
    NoteStore& store = stores.notes;
    DesktopFiles files{{QString(), QString()}};
    std::unique_ptr<NoteEditOverlayView> view;
    QObject context;
    int studioRoutes = 0;

    explicit OverlayRig(std::vector<WallNote> notes) {
        // Notes and mode are set before the view exists, and the change observer is added after
        // it, because the observer calls through view, which is null until then.
        store.setNotes(std::move(notes));
        stores.modes.setNoteEditModeOn(true);
        view = std::make_unique<NoteEditOverlayView>(store, stores.modes, files, rig.hub);
        // As the application does: every save reloads the overlay inside the store call.
        rig.hub.observe(notify::customizationChanged, &context, [this] { view->reload(); });
        rig.hub.observe(notify::openNotesStudio, &context, [this] { ++studioRoutes; });
        test::showAt(*view, {1000, 800});
        // Drops what the setup itself saved, so saves() and writtenKeys count from the first
        // action of the test.
        rig.clearRecords();
    }

    // Indexes the store's order, blank notes included, whereas frame() counts the labels shown.
    // The two differ once a note without a label comes before another.
    const WallNote& note(std::size_t i) const { return store.notes().at(i); }
    QRectF frame(std::size_t shown) const { return view->labelFrames().at(shown); }
    // The editor remains a child of the view after an edit ends, merely hidden, so tests can still
    // ask for its visibility. Before the first edit the result may be null.
    NoteTextEditor* editor() const { return view->findChild<NoteTextEditor*>(); }

    void mouse(QEvent::Type type, QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        // Qt reports the buttons still down after the event, so a release carries none and a press
        // carries its own.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
        // The event goes straight to the view and is handled before this returns. A click at a
        // point covered by the editor therefore reaches the view too, not the editor.
        QApplication::sendEvent(view.get(), &e);
    }
    void press(QPointF at, Qt::MouseButton button = Qt::LeftButton) {
        mouse(QEvent::MouseButtonPress, at, button);
        mouse(QEvent::MouseButtonRelease, at, button);
    }
    // Qt sends the second press of a double-click as a double-click event in place of a press, so
    // the view first sees one complete single click.
    void doubleClick(QPointF at) {
        press(at);
        mouse(QEvent::MouseButtonDblClick, at);
        mouse(QEvent::MouseButtonRelease, at);
    }
    void drag(QPointF from, QPointF to) {
        mouse(QEvent::MouseButtonPress, from);
        mouse(QEvent::MouseMove, (from + to) / 2);
        mouse(QEvent::MouseMove, to);
        mouse(QEvent::MouseButtonRelease, to);
    }
    // The menu a right-click opened: its item texts, separators as "---".
    QMenu* menu() {
        // The menu opens only once pending events have run, so settling comes before the search.
        test::settle();
        return view->findChild<QMenu*>();
    }
    std::vector<QString> menuTexts() {
        std::vector<QString> texts;
        for (QAction* a : menu()->actions()) texts.push_back(a->isSeparator() ? QStringLiteral("---") : a->text());
        return texts;
    }
    void choose(const QString& text) {
        // The match is exact, including a doubled ampersand as menus write it. A text that is not
        // found triggers nothing, and the menu just closes.
        for (QAction* a : menu()->actions())
            if (a->text() == text) a->trigger();
        // Triggering an action from code leaves its menu open, so the close has to be asked for.
        menu()->close();
        test::settle();  // the actions run once the menu has closed
    }
};

TEST(NoteEditOverlayView, LabelsEveryNoteWithContentHiddenOnesIncluded) {
    WallNote hidden = textNote("Hidden", 0.2, 0.2);
    hidden.hiddenOnDesktop = true;
    OverlayRig o({textNote("Shown", 0.5, 0.5), textNote("", 0.3, 0.3), checklist("", {"", ""}, 0.7, 0.7), hidden,
                  checklist("", {"", "eggs"}, 0.8, 0.2)});
    // Notes 1 and 2 get no label: one has no text, the other neither a title nor an item with
    // text. Note 4 has one, since a single filled item is enough.
    EXPECT_EQ(o.view->shownNotes(), (std::vector<QUuid>{o.note(0).id, o.note(3).id, o.note(4).id}));
    const QRectF f = o.frame(0);
    EXPECT_NEAR(f.center().x(), 500, 1);
    EXPECT_NEAR(f.center().y(), 400, 1);
}

TEST(NoteEditOverlayView, ADragStoresTheClampedCentreAndAClickStoresNothing) {
    OverlayRig o({textNote("Move me", 0.5, 0.5)});
    const QRectF f = o.frame(0);
    o.press(f.center());
    EXPECT_EQ(o.rig.saves(), 0) << "a press and release without moving stores nothing";

    // Far past the bottom-left corner: held 4 points from the edges. The position is stored as
    // two saves, each reloading the overlay; the second must still be the dropped label's.
    o.drag(f.center(), QPointF(-500, 2000));
    EXPECT_EQ(o.rig.saves(), 2);
    // The label's near edge is held at 4, so its centre is 4 plus half its size: a label 100 wide
    // would store (4 + 50) / 1000 = 0.054. The same sum for posY at the bottom edge shows that y
    // is counted upwards.
    EXPECT_NEAR(*o.note(0).posX, (4 + f.width() / 2) / 1000, 1e-9);
    EXPECT_NEAR(*o.note(0).posY, (4 + f.height() / 2) / 800, 1e-9);
    EXPECT_EQ(o.rig.storedNotes().at(0).posY, o.note(0).posY);
}

TEST(NoteEditOverlayView, AClickOnAChecklistLineTicksItOnceNoSecondClickCame) {
    OverlayRig o({checklist("", {"first", "second"}, 0.5, 0.5)});
    const QRectF f = o.frame(0);
    // With no title the label holds just the two lines, so three quarters of the way down lies on
    // the second.
    const QPointF lower(f.center().x(), f.top() + f.height() * 0.75);
    o.press(lower);
    EXPECT_FALSE(o.note(0).items[1].done) << "a second click may still come";
    test::passDoubleClickInterval();
    EXPECT_FALSE(o.note(0).items[0].done);
    EXPECT_TRUE(o.note(0).items[1].done);
    // A move would have shown up as two more saves.
    EXPECT_EQ(o.rig.saves(), 1) << "a tick starts no move";
}

TEST(NoteEditOverlayView, ADoubleClickOnAChecklistLineEditsAndTicksNothing) {
    OverlayRig o({checklist("", {"first", "second"}, 0.5, 0.5)});
    const QRectF f = o.frame(0);
    const QPointF lower(f.center().x(), f.top() + f.height() * 0.75);
    o.doubleClick(lower);
    EXPECT_EQ(o.view->editingNote(), o.note(0).id);
    // Waits out the time in which a tick left pending by the first click would have taken effect.
    test::passDoubleClickInterval();
    EXPECT_FALSE(o.note(0).items[1].done);
    EXPECT_EQ(o.rig.saves(), 0);
}

TEST(NoteEditOverlayView, AClickOnAnotherLineFirstTicksTheWaitingOne) {
    OverlayRig o({checklist("", {"first", "second"}, 0.5, 0.5)});
    const QRectF f = o.frame(0);
    o.press({f.center().x(), f.top() + f.height() * 0.75});
    // Slightly above the middle, which is still the first line.
    o.press({f.center().x(), f.top() + f.height() * 0.45});
    // Checked before any waiting: the second click itself has to settle the tick that was pending,
    // or it would be lost when the new one takes its place.
    EXPECT_TRUE(o.note(0).items[1].done);
    // The second click is now the one held back, and it needs the interval like any other.
    test::passDoubleClickInterval();
    EXPECT_TRUE(o.note(0).items[0].done);
}

TEST(NoteEditOverlayView, TheEditorOpensOnTheLabelWithAllItsTextSelected) {
    OverlayRig o({textNote("Old text", 0.5, 0.5)});
    const QRectF f = o.frame(0);
    o.doubleClick(f.center());
    NoteTextEditor* editor = o.editor();
    ASSERT_TRUE(editor && editor->isVisible());
    EXPECT_EQ(editor->toPlainText(), "Old text");
    // Qt returns line breaks in a selection as paragraph separators, so the comparison works
    // directly because this text has one line.
    EXPECT_EQ(editor->textCursor().selectedText(), "Old text");
    // A widget's geometry has whole numbers, so the editor covers the smallest whole rectangle
    // that contains the label.
    EXPECT_EQ(QRectF(editor->geometry()), f.toAlignedRect());
    EXPECT_TRUE(editor->hasFocus());
}

TEST(NoteEditOverlayView, EveryWayOutOfTheEditorSavesTheTrimmedText) {
    using Way = std::function<void(OverlayRig&)>;
    // Each way gets its own rig and must end in the same state. Escape belongs here as well:
    // inside the editor it saves the text and ends the edit, and the mode stays on.
    const std::vector<std::pair<const char*, Way>> ways{
        {"Return", [](OverlayRig& o) { test::pressKey(o.editor(), Qt::Key_Return); }},
        {"Enter", [](OverlayRig& o) { test::pressKey(o.editor(), Qt::Key_Enter); }},
        {"Tab", [](OverlayRig& o) { test::pressKey(o.editor(), Qt::Key_Tab); }},
        {"focus lost",
         [](OverlayRig& o) {
             // Losing the focus is simulated by sending the event, so the test does not depend on
             // a second window taking it.
             QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
             QApplication::sendEvent(o.editor(), &out);
         }},
        {"click on empty space", [](OverlayRig& o) { o.press({20, 700}); }},
        {"right-click", [](OverlayRig& o) { o.press({20, 700}, Qt::RightButton); }},
        {"Escape", [](OverlayRig& o) { test::pressKey(o.editor(), Qt::Key_Escape); }},
    };
    for (const auto& [name, leave] : ways) {
        OverlayRig o({textNote("Old text", 0.5, 0.5), textNote("Other", 0.2, 0.2)});
        o.doubleClick(o.frame(0).center());
        ASSERT_TRUE(o.view->editingNote()) << name;
        // White space at both ends goes, and the line break between the words stays.
        o.editor()->setPlainText(QStringLiteral("  New line\nand more \n"));
        o.press(o.frame(0).center());  // a click inside the edited label leaves the edit open
        ASSERT_TRUE(o.view->editingNote()) << name;
        leave(o);
        EXPECT_FALSE(o.view->editingNote()) << name;
        EXPECT_FALSE(o.editor()->isVisible()) << name;
        EXPECT_EQ(o.note(0).text, "New line\nand more") << name;
        EXPECT_EQ(o.rig.storedNotes().at(0).text, "New line\nand more") << name;
        EXPECT_EQ(o.rig.saves(), 1) << name << ": one save, the second end finds no edit";
        EXPECT_TRUE(o.stores.modes.noteEditModeOn()) << name;
        EXPECT_EQ(o.view->shownNotes().size(), 2u) << name << ": the commit reloads";
    }
}

TEST(NoteEditOverlayView, AnEmptiedNoteIsDeletedButAnEmptiedChecklistKeepsItsItems) {
    OverlayRig o({textNote("Gone soon", 0.5, 0.5), checklist("Title", {"keep"}, 0.2, 0.2)});
    o.doubleClick(o.frame(0).center());
    // Blanks and a line break are trimmed to nothing, so this counts as emptied.
    o.editor()->setPlainText(QStringLiteral("  \n "));
    test::pressKey(o.editor(), Qt::Key_Return);
    ASSERT_EQ(o.store.notes().size(), 1u);
    EXPECT_EQ(o.view->shownNotes(), (std::vector<QUuid>{o.note(0).id}));

    // With the first note deleted, index 0 now means the checklist, in the store and among the
    // labels alike.
    o.doubleClick(o.frame(0).center());
    EXPECT_EQ(o.editor()->toPlainText(), "Title") << "only the title is edited";
    o.editor()->setPlainText(QString());
    test::pressKey(o.editor(), Qt::Key_Return);
    EXPECT_EQ(o.note(0).text, "");
    ASSERT_EQ(o.note(0).items.size(), 1u);
    EXPECT_EQ(o.note(0).items[0].text, "keep");
    EXPECT_EQ(o.view->shownNotes().size(), 1u) << "its item still has text";
}

TEST(NoteEditOverlayView, ChangesMadeElsewhereShowOnlyAfterTheEditEnds) {
    OverlayRig o({textNote("Editing", 0.5, 0.5)});
    o.doubleClick(o.frame(0).center());
    const QRectF before = o.frame(0);
    // Both calls save, and each save calls reload() through the rig while the editor is open. The
    // view has to put the reload off, not lose it, because both changes must show after Return.
    o.store.addNote(0.1, 0.1);
    o.store.moveNote(o.note(0).id, 0.9, 0.9);
    EXPECT_EQ(o.view->shownNotes().size(), 1u);
    EXPECT_EQ(o.frame(0), before) << "nothing moves under the typing";
    EXPECT_TRUE(o.editor()->isVisible());
    test::pressKey(o.editor(), Qt::Key_Return);
    EXPECT_EQ(o.view->shownNotes().size(), 2u);
    // The note appears at its new place, so committing the text did not write back the position
    // from before the edit.
    EXPECT_NE(o.frame(0), before);
}

// The view comes from openNoteEditOverlay(), which is told the screen rectangle, so that window
// and screen can differ in size.
TEST(NoteEditOverlayView, NotesKeepTheirScreenPlacesInAWindowKeptBelowAPanel) {
    test::StoreRig rig;
    CustomizationStores& stores = rig.make();
    stores.notes.setNotes({textNote("Middle", 0.5, 0.5)});
    DesktopFiles files{{QString(), QString()}};
    std::unique_ptr<NoteEditOverlayView> view =
        openNoteEditOverlay(QRect(0, 0, 1000, 800), stores.notes, stores.modes, files, rig.hub);
    test::settle();
    // The window manager keeps the window out of a 29-pixel panel along the top of the screen.
    view->setGeometry(0, 29, 1000, 771);
    test::settle();
    const QPointF centre = view->labelFrames().at(0).center();
    EXPECT_NEAR(view->mapToGlobal(centre).x(), 500, 1);
    // The window starts at 29, so the note belongs at 400 − 29 = 371 inside it. Half of the
    // window's own 771 points would put it at 385.5, which is 414.5 on the screen.
    EXPECT_NEAR(view->mapToGlobal(centre).y(), 400, 1) << "where the wallpaper draws it";

    // A drag 100 points down stores the centre as a fraction of the screen, not of the window.
    auto send = [&](QEvent::Type type, QPointF at) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, at, view->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
        QApplication::sendEvent(view.get(), &e);
    };
    send(QEvent::MouseButtonPress, centre);
    send(QEvent::MouseMove, centre + QPointF(0, 100));
    send(QEvent::MouseButtonRelease, centre + QPointF(0, 100));
    // The centre ends 500 points below the top of the screen: (800 − 500) / 800 = 0.375. Measured
    // against the window it would be (771 − 471) / 771, about 0.389, well outside the tolerance.
    EXPECT_NEAR(*stores.notes.notes().at(0).posY, 0.375, 1e-3);
}

TEST(NoteEditOverlayView, EscapeWithoutAnEditLeavesTheMode) {
    OverlayRig o({textNote("Note", 0.5, 0.5)});
    // The key goes to the view with no edit open; in an open editor the same key would end just
    // the edit.
    test::pressKey(o.view.get(), Qt::Key_Escape);
    EXPECT_FALSE(o.stores.modes.noteEditModeOn());
}

TEST(NoteEditOverlayView, TheEmptySpaceMenuAddsANoteWhereItWasOpened) {
    OverlayRig o({});
    o.press({500, 400}, Qt::RightButton);
    // A doubled ampersand is how Qt menus write a plain one; a single one would mark a shortcut
    // letter.
    EXPECT_EQ(o.menuTexts(), (std::vector<QString>{"Add Note Here", "Notes && Fonts in Settings\u2026", "---",
                                                   "Done Editing Notes"}));
    o.choose("Add Note Here");
    ASSERT_EQ(o.store.notes().size(), 1u);
    // The view is 1000 × 800, so the click at (500, 400) is one half both ways.
    EXPECT_EQ(o.note(0).posX, 0.5);
    EXPECT_EQ(o.note(0).posY, 0.5);
    EXPECT_EQ(o.view->shownNotes().size(), 1u);

    // Away from the note just added in the middle; a right-click on its label would open the
    // note's menu instead.
    o.press({900, 100}, Qt::RightButton);
    o.choose("Notes && Fonts in Settings\u2026");
    EXPECT_EQ(o.studioRoutes, 1);
    o.press({900, 100}, Qt::RightButton);
    o.choose("Done Editing Notes");
    EXPECT_FALSE(o.stores.modes.noteEditModeOn());
}

TEST(NoteEditOverlayView, OnAFullWallAddNoteHereAddsNothingAndTheBannerChangesToSayWhy) {
    // As many notes as the store may hold, so that one more has to be refused.
    std::vector<WallNote> blank(CustomizationWriter::notesBound.items);
    for (WallNote& n : blank) n.text.clear();  // no labels: the banner alone is drawn
    OverlayRig o(std::move(blank));
    const QImage before = o.view->grab().toImage();
    o.press({900, 100}, Qt::RightButton);
    o.choose("Add Note Here");
    EXPECT_EQ(o.store.notes().size(), CustomizationWriter::notesBound.items);
    // Nothing may be written at all, not even the same list again.
    EXPECT_TRUE(o.rig.writtenKeys.empty());
    EXPECT_NE(o.view->grab().toImage(), before) << "the banner shows the notice";
}

TEST(NoteEditOverlayView, TheNoteMenuEditsDismissesAndDeletesItsNote) {
    WallNote due = checklist("Due", {"item"}, 0.3, 0.3);
    due.reminderDue = true;
    OverlayRig o({due, textNote("Plain", 0.7, 0.7)});
    o.press(o.frame(0).center(), Qt::RightButton);
    // Two entries depend on the note: Dismiss Reminder is there because its reminder is due, and
    // Edit Title because it is a checklist. The plain note below has neither and offers Edit Text.
    EXPECT_EQ(o.menuTexts(), (std::vector<QString>{"Fonts, Checklist && Reminder\u2026", "Dismiss Reminder",
                                                   "Edit Title", "Delete Note", "---", "Done Editing Notes"}));
    o.choose("Dismiss Reminder");
    EXPECT_FALSE(o.note(0).reminderDue);

    o.press(o.frame(1).center(), Qt::RightButton);
    EXPECT_EQ(o.menuTexts(), (std::vector<QString>{"Fonts, Checklist && Reminder\u2026", "Edit Text", "Delete Note",
                                                   "---", "Done Editing Notes"}));
    o.choose("Edit Text");
    EXPECT_EQ(o.view->editingNote(), o.note(1).id);
    EXPECT_EQ(o.editor()->toPlainText(), "Plain");

    // A right-click on the other note commits the edit first, then opens that note's menu.
    o.editor()->setPlainText(QStringLiteral("Rewritten"));
    o.press(o.frame(0).center(), Qt::RightButton);
    // Checked before an entry is chosen, so the press alone must have saved the edit.
    EXPECT_EQ(o.note(1).text, "Rewritten");
    o.choose("Delete Note");
    ASSERT_EQ(o.store.notes().size(), 1u);
    // The deleted note is the one under the right-click, not the one edited before it, which now
    // moves up to index 0.
    EXPECT_EQ(o.note(0).text, "Rewritten");
}

}  // namespace
}  // namespace nb
