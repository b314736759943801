// The sheet as drawn, driven by real key events and clicks offscreen: rows kept by id (a focused
// field keeps its text, cursor and focus while the store saves every keystroke), only the rows in
// view built for thousands of notes, the Return rules, the quest line following the quest store, and
// the settings screen presenting a new sheet each time.
#include "scenes/catalogue/SceneLibrary.h"
#include "studio/NotesSheetRig.h"
#include "studio/SettingsRig.h"
#include "studio/views/NotesSheetView.h"
#include "studio/views/SettingsView.h"
#include "support/ScreenRig.h"
#include "ui/InputRules.h"
#include "ui/Surfaces.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

using nb::ChecklistItem;
using nb::NoteRowView;
using nb::NotesSheetView;
using nb::test::NotesSheetRig;

// Each test adds its notes to the rig first and then calls open(), which builds the sheet over
// that store, shows it and forgets the posts made so far. From there the test drives real widgets
// and checks the store, the widgets and the number of posts against each other.
class NotesSheetViewTest : public ::testing::Test {
protected:
    NotesSheetRig rig;
    // Records each customizationChanged post on the rig's hub; saves() takes its length as the
    // number of store writes.
    nb::test::HubRecorder posts{rig.services.hub, nb::notify::customizationChanged};
    QWidget host;
    // Null until open() runs. The host is its Qt parent and deletes it, so tests must not.
    NotesSheetView* sheet = nullptr;
    bool closed = false;

    // The posts are cleared last, so neither the notes added beforehand nor the opening itself
    // counts in saves(). The closed signal is connected before the sheet opens, so no closing is
    // missed.
    void open() {
        sheet = new NotesSheetView(&host, rig.sheet());
        QObject::connect(sheet, &nb::ui::Sheet::closed, [this] { closed = true; });
        nb::test::showAt(host, {720, 700});
        sheet->open();
        nb::test::settle();
        posts.clear();
    }
    // Finds a note's row by id and passes over hidden rows. Null means that the note has no
    // visible row widget, which is normal for a note far from the view. Calling it again and
    // comparing pointers shows whether a redraw kept the widget.
    NoteRowView* rowOf(QUuid id) const {
        for (NoteRowView* row : sheet->findChildren<NoteRowView*>())
            if (row->state().id == id && row->isVisible()) return row;
        return nullptr;
    }
    // The same object names occur in every row, so a search for a row's part must start at that
    // row, not at the sheet. A missing child is recorded as a failure and null comes back; EXPECT
    // does not end the test.
    template <class W>
    W* in(QWidget* parent, const char* name) const {
        W* w = parent->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The cursor is placed only after the focus events have run, so whatever they did to the
    // cursor is overridden. Setting it also drops any selection, so typed text is inserted and
    // replaces nothing.
    QLineEdit* focus(QLineEdit* edit, int cursor) {
        edit->activateWindow();
        edit->setFocus();
        nb::test::settle();
        edit->setCursorPosition(cursor);
        return edit;
    }
    int saves() const { return int(posts.names().size()); }
};

// Every keystroke goes to the store, and the store's change comes back to the sheet as a redraw.
// With the cursor at 2 in "abcd", typing "XY" gives "abXYcd" and cursor 4; a redraw that set the
// text again would leave the cursor at the end, at 6.
TEST_F(NotesSheetViewTest, AFocusedNoteFieldKeepsItsTextCursorAndFocusWhileEveryKeystrokeSaves) {
    const QUuid id = rig.add(NotesSheetRig::text(QStringLiteral("abcd")));
    const QUuid other = rig.add(NotesSheetRig::text(QStringLiteral("other")));
    open();
    NoteRowView* row = rowOf(id);
    ASSERT_NE(row, nullptr);
    QLineEdit* edit = focus(in<QLineEdit>(row, "noteText"), 2);

    nb::test::typeText(edit, QStringLiteral("XY"));
    EXPECT_EQ(rig.first().text, QStringLiteral("abXYcd"));
    EXPECT_EQ(saves(), 2) << "one save a keystroke";
    // The pointers are compared: a row rebuilt with equal contents would still have lost the
    // user's focus.
    EXPECT_EQ(rowOf(id), row) << "the row is the same widget";
    EXPECT_EQ(edit->text(), QStringLiteral("abXYcd"));
    EXPECT_EQ(edit->cursorPosition(), 4);
    EXPECT_TRUE(edit->hasFocus());

    // Another note changed meanwhile redraws only its own row; the field typed in is left alone.
    rig.notes.setNoteText(other, QStringLiteral("changed elsewhere"));
    // Read without settling first, so the other row has to follow the store within the setter's
    // call.
    EXPECT_EQ(in<QLineEdit>(rowOf(other), "noteText")->text(), QStringLiteral("changed elsewhere"));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->cursorPosition(), 4);
    nb::test::typeText(edit, QStringLiteral(" "));
    EXPECT_EQ(rig.first().text, QStringLiteral("abXY cd")) << "a space typed is kept, never trimmed";
}

// Lines must be matched to their fields by id, not by position. Here "eggs" moves from index 1 to
// index 0 while it is being typed in, and a match by position would hand its field to another
// line.
TEST_F(NotesSheetViewTest, AFocusedItemFieldKeepsItsPlaceWhileItemsComeAndGo) {
    const QUuid id = rig.add(NotesSheetRig::checklist({ChecklistItem(QStringLiteral("milk"), false),
                                                     ChecklistItem(QStringLiteral("eggs"), false)}));
    open();
    NoteRowView* row = rowOf(id);
    QList<QLineEdit*> items = row->findChildren<QLineEdit*>(QStringLiteral("itemText"));
    ASSERT_EQ(items.size(), 2);
    // The order of findChildren is the order of the child widgets, which need not be the order of
    // the lines, so the field is picked by its text.
    QLineEdit* eggs = items[1]->text() == QStringLiteral("eggs") ? items[1] : items[0];
    focus(eggs, 4);
    nb::test::typeText(eggs, QStringLiteral("!"));
    EXPECT_EQ(rig.first().items[1].text, QStringLiteral("eggs!"));

    // "milk" goes and a new line comes in after "eggs", so the count is two again but both
    // positions hold other lines than before. That is why the last check reads items[0].
    rig.notes.removeChecklistItem(id, rig.first().items[0].id);
    rig.notes.addChecklistItem(id);
    nb::test::settle();
    EXPECT_TRUE(eggs->hasFocus()) << "the same field, still focused";
    EXPECT_EQ(eggs->cursorPosition(), 5);
    nb::test::typeText(eggs, QStringLiteral("?"));
    EXPECT_EQ(rig.first().items[0].text, QStringLiteral("eggs!?"));
}

// Qt reports the main Return key and the keypad's Enter as two different keys, so both are pressed
// in both kinds of field. Neither may reach the sheet as Done while the user is typing.
TEST_F(NotesSheetViewTest, ReturnClosesTheSheetOnlyWhileNoTextFieldHasTheFocus) {
    const QUuid id = rig.add(NotesSheetRig::checklist({ChecklistItem(QStringLiteral("milk"), false)}, "List"));
    open();
    NoteRowView* row = rowOf(id);
    for (const char* field : {"noteText", "itemText"}) {
        QLineEdit* edit = focus(in<QLineEdit>(row, field), 0);
        nb::test::pressKey(edit, Qt::Key_Return);
        nb::test::pressKey(edit, Qt::Key_Enter);
        EXPECT_FALSE(closed) << field;
        EXPECT_TRUE(sheet->isOpen()) << field;
    }
    // Moves the focus off the text fields to the sheet itself; the same key that did nothing above
    // now closes it.
    sheet->setFocus();
    nb::test::pressKey(sheet, Qt::Key_Return);
    EXPECT_TRUE(closed) << "Return with no text field focused is Done";
}

TEST_F(NotesSheetViewTest, AddNoteScrollsToTheNewNoteAndPutsTheKeyboardInItsText) {
    for (int i = 0; i < 8; ++i) rig.add(NotesSheetRig::text(QStringLiteral("note %1").arg(i)));
    open();
    nb::test::click(in<QWidget>(sheet, "addNote"));
    nb::test::settle();
    ASSERT_EQ(rig.notes.notes().size(), 9u);
    // A new note is appended, so the last one in the store is the one the click made.
    NoteRowView* added = rowOf(rig.notes.notes().back().id);
    ASSERT_NE(added, nullptr);
    QLineEdit* text = in<QLineEdit>(added, "noteText");
    EXPECT_TRUE(text->hasFocus());
    QWidget* viewport = in<QScrollArea>(sheet, "notesScroll")->viewport();
    // The field's rectangle in the viewport's coordinates. The contains() check below asks for the
    // whole field, so one cut off by the view's edge fails.
    const QRect shown(text->mapTo(viewport, QPoint(0, 0)), text->size());
    EXPECT_TRUE(viewport->rect().contains(shown)) << "the new note's text field is scrolled into view";

    // No cursor or selection is set here. The store ends up with exactly "Call mum", so the
    // default text has to be selected when the field gets the focus.
    nb::test::typeText(text, QStringLiteral("Call mum"));
    EXPECT_EQ(rig.notes.notes().back().text, QStringLiteral("Call mum")) << "typing replaces the default text";
}

// The text goes to whichever widget holds the focus, not to a field the test looked up, so it
// lands in the new line only if the focus moved there. If the focus had stayed on the add button,
// the spaces in "eggs and jam" would press it and add more lines; the size check catches that.
TEST_F(NotesSheetViewTest, AddItemPutsTheKeyboardInTheNewLine) {
    const QUuid id = rig.add(NotesSheetRig::checklist({ChecklistItem(QStringLiteral("milk"), false)}));
    open();
    nb::test::click(in<QWidget>(rowOf(id), "addItem"));
    nb::test::settle();
    nb::test::typeText(QApplication::focusWidget(), QStringLiteral("eggs and jam"));
    ASSERT_EQ(rig.first().items.size(), 2u) << "a space presses nothing";
    EXPECT_EQ(rig.first().items[1].text, QStringLiteral("eggs and jam"));
}

// One note is bound straight through the quest store and the other by its button. The checks
// follow without settling, so the row has to hear the quest store and redraw within the call.
TEST_F(NotesSheetViewTest, TheQuestLineShowsTheBoundStateAsSoonAsTheQuestStoreChanges) {
    const QUuid id = rig.add(NotesSheetRig::checklist({ChecklistItem(QStringLiteral("walk"), false)}));
    const QUuid second = rig.add(NotesSheetRig::checklist({ChecklistItem(QStringLiteral("run"), false)}));
    open();
    NoteRowView* row = rowOf(id);
    EXPECT_TRUE(in<QWidget>(row, "makeQuest")->isVisible());
    EXPECT_FALSE(in<QWidget>(row, "questBound")->isVisible());

    ASSERT_TRUE(rig.quests.bind(id));  // bound from elsewhere: the notes store did not change
    EXPECT_FALSE(in<QWidget>(row, "makeQuest")->isVisible());
    EXPECT_TRUE(in<QWidget>(row, "questBound")->isVisible());
    const nb::Quest quest = *rig.quests.questForNote(id);
    EXPECT_EQ(in<QLabel>(row, "questPlace")->text(),
              nb::Wakelands::maps()[std::size_t(quest.mapIndex)].name);

    nb::test::click(in<QWidget>(rowOf(second), "makeQuest"));
    EXPECT_TRUE(in<QWidget>(rowOf(second), "questBound")->isVisible()) << "the click's own bind shows at once";
    // Both counts cover the whole test: the two binds together show the ledger once and speak
    // once.
    EXPECT_EQ(rig.ledgerShown, 1);
    EXPECT_EQ(rig.spoken.size(), 1);
}

TEST_F(NotesSheetViewTest, AddNoteAppendsARowAndDeleteRemovesIt) {
    rig.add(NotesSheetRig::text(QStringLiteral("first")));
    open();
    EXPECT_FALSE(in<QWidget>(sheet, "emptyText")->isVisible());
    nb::test::click(in<QWidget>(sheet, "addNote"));
    nb::test::settle();  // a row added to a shown list shows on the next turn of the loop
    ASSERT_EQ(rig.notes.notes().size(), 2u);
    // Looked up by the id from the store, since the click gives no handle to the row it made.
    NoteRowView* added = rowOf(rig.notes.notes().back().id);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(in<QLineEdit>(added, "noteText")->text(), QStringLiteral("New note"));
    nb::test::click(in<QWidget>(added, "deleteNote"));
    nb::test::settle();
    EXPECT_EQ(rig.notes.notes().size(), 1u);
    // The row left must be the older note's, which shows that the delete button acts on its own
    // note and not on a position.
    EXPECT_EQ(rowOf(rig.notes.notes().back().id)->state().text, QStringLiteral("first"));
}

// Thousands of notes, text notes with a checklist of one to three lines now and then, so that the
// rows differ in height.
class ManyNotesSheetTest : public NotesSheetViewTest {
protected:
    static constexpr int count = 2000;
    // The ceiling for row widgets alive at any one time, against 2000 notes; a list that built a
    // row for each note would go far past it.
    static constexpr int mostRowsBuilt = 40;

    // Hands the whole list to the store in one call before the sheet exists, so the sheet meets
    // all the notes at its first layout.
    void SetUp() override {
        std::vector<nb::WallNote> all;
        for (int i = 0; i < count; ++i) {
            nb::WallNote n = NotesSheetRig::text(QStringLiteral("note %1").arg(i));
            // Picks notes 3, 10, 17 and so on. The inner loop gives them i % 3 + 1 lines: note 3
            // gets one, note 10 two, note 17 three.
            if (i % 7 == 3) {
                n.isChecklist = true;
                for (int line = 0; line <= i % 3; ++line) n.items.push_back(ChecklistItem(QStringLiteral("line"), false));
            }
            all.push_back(n);
        }
        rig.notes.setNotes(std::move(all));
        open();
    }
    QScrollArea* scroll() const { return in<QScrollArea>(sheet, "notesScroll"); }
    // The settling lets the sheet build and place the rows for the new position; geometry read
    // before it may be that of the old one.
    void scrollTo(int value) {
        scroll()->verticalScrollBar()->setValue(value);
        nb::test::settle();
    }
    // Counts hidden rows and rows scrolled out of view too, because it is the number of widgets
    // that has to stay small.
    int builtRows() const { return int(sheet->findChildren<NoteRowView*>().size()); }
    // The rows in view, top to bottom, with their tops and bottoms in the view.
    struct Shown {
        NoteRowView* row;
        int top, bottom;
    };
    // A row counts as shown when at least one pixel of it lies in the viewport, so the first and
    // last may be cut off. Rows that only touch an edge are left out.
    std::vector<Shown> shownRows() const {
        QWidget* viewport = scroll()->viewport();
        std::vector<Shown> shown;
        for (NoteRowView* row : sheet->findChildren<NoteRowView*>()) {
            if (!row->isVisible()) continue;
            const int top = row->mapTo(viewport, QPoint(0, 0)).y();
            if (top < viewport->height() && top + row->height() > 0) shown.push_back({row, top, top + row->height()});
        }
        // Child order says nothing about where a row stands on screen, so the rows are sorted by
        // their tops.
        std::sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) { return a.top < b.top; });
        return shown;
    }
    // The note's place in the store, found by id; -1 when the row's note is no longer there.
    int indexOf(const NoteRowView* row) const {
        const std::vector<nb::WallNote>& notes = rig.notes.notes();
        for (std::size_t i = 0; i < notes.size(); ++i)
            if (notes[i].id == row->state().id) return int(i);
        return -1;
    }
    // The notes shown lie one after another in store order, each row below the last one spacing
    // apart, and they fill the view; the index of the first.
    int expectTheViewFilledInOrder() const {
        // Compares what is on screen with the store: the first row shown fixes the index, and each
        // row after it must be the next note. It holds only while the notes keep the texts that
        // SetUp gave them. Returns -1 when no row is shown.
        const std::vector<Shown> shown = shownRows();
        EXPECT_FALSE(shown.empty());
        if (shown.empty()) return -1;
        const int first = indexOf(shown.front().row);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(indexOf(shown[i].row), first + int(i)) << "store order";
            // The row's id alone is not enough: a row reused for another note could still show the
            // old text.
            EXPECT_EQ(in<QLineEdit>(shown[i].row, "noteText")->text(), QStringLiteral("note %1").arg(first + int(i)));
            if (i > 0) {
                // Rows lie 12 pixels apart, so a row ending at 100 puts the next one's top at 112.
                EXPECT_EQ(shown[i].top, shown[i - 1].bottom + 12) << "no gap or overlap above note " << first + i;
            }
        }
        const int viewHeight = scroll()->viewport()->height();
        // Note 0 may start up to 14 pixels down, below the list's margin. Any other first row must
        // reach the top edge or pass it, or there would be a blank where earlier notes belong.
        EXPECT_LE(shown.front().top, first == 0 ? 14 : 0);
        // Once the last note is shown, nothing follows to fill the rest, so the check for a blank
        // below is left out.
        if (indexOf(shown.back().row) < count - 1) {
            EXPECT_GE(shown.back().bottom, viewHeight) << "no blank below";
        }
        return first;
    }
};

TEST_F(ManyNotesSheetTest, OnlyTheRowsAroundTheViewAreBuiltAndScrollingShowsTheNotesThere) {
    EXPECT_LE(builtRows(), mostRowsBuilt);
    EXPECT_EQ(expectTheViewFilledInOrder(), 0);
    QScrollBar* bar = scroll()->verticalScrollBar();
    // 2000 notes at more than 50 pixels each: a bar that covered only the built rows would stay
    // far below 100000.
    EXPECT_GT(bar->maximum(), count * 50) << "the scroll bar spans the whole list";

    scrollTo(bar->maximum() / 2);
    const int middle = expectTheViewFilledInOrder();
    // The rows differ in height, so half of the bar need not be note 1000; any first note from 801
    // to 1199 passes.
    EXPECT_GT(middle, count * 2 / 5);
    EXPECT_LT(middle, count * 3 / 5);
    EXPECT_LE(builtRows(), mostRowsBuilt);

    scrollTo(bar->maximum());
    expectTheViewFilledInOrder();
    ASSERT_FALSE(shownRows().empty());
    EXPECT_EQ(indexOf(shownRows().back().row), count - 1) << "the last note at the end";
    EXPECT_LE(builtRows(), mostRowsBuilt);

    scrollTo(0);
    EXPECT_EQ(expectTheViewFilledInOrder(), 0);
}

// Rows coming into view are built as the list moves, and their real heights become known only
// then. That must not shift the rows already on screen: each step of 40 pixels has to move them by
// exactly 40.
TEST_F(ManyNotesSheetTest, SmallStepsMoveTheRowsByTheStepEvenWhereRowsAreNewlyBuilt) {
    QScrollBar* bar = scroll()->verticalScrollBar();
    // Starts a third of the way down, far from the rows built when the sheet opened.
    scrollTo(bar->maximum() / 3);
    for (int step = 0; step < 60; ++step) {
        // The lowest row shown, next to where a scroll down brings in new ones. The struct is
        // copied, so its old top survives the scroll.
        const Shown before = shownRows().back();
        scrollTo(bar->value() + 40);
        const std::vector<Shown> after = shownRows();
        // Searched by widget and not by note, so a row that was thrown away and built again fails
        // as well.
        const auto same = std::find_if(after.begin(), after.end(), [&](const Shown& s) { return s.row == before.row; });
        ASSERT_NE(same, after.end()) << "step " << step;
        EXPECT_EQ(same->top, before.top - 40) << "step " << step;
    }
    expectTheViewFilledInOrder();
}

// The new note has index 2000 while the view is at the top, so its row does not exist yet when the
// button is clicked. It has to be built and scrolled to before it can take the focus.
TEST_F(ManyNotesSheetTest, AddNoteBuildsScrollsToAndFocusesTheNewRow) {
    nb::test::click(in<QWidget>(sheet, "addNote"));
    nb::test::settle();
    ASSERT_EQ(rig.notes.notes().size(), std::size_t(count) + 1);
    NoteRowView* added = rowOf(rig.notes.notes().back().id);
    ASSERT_NE(added, nullptr);
    QLineEdit* text = in<QLineEdit>(added, "noteText");
    EXPECT_TRUE(text->hasFocus());
    QWidget* viewport = scroll()->viewport();
    EXPECT_TRUE(viewport->rect().contains(QRect(text->mapTo(viewport, QPoint(0, 0)), text->size())));
    EXPECT_LE(builtRows(), mostRowsBuilt);
    nb::test::typeText(text, QStringLiteral("Call mum"));
    EXPECT_EQ(rig.notes.notes().back().text, QStringLiteral("Call mum"));
}

// Scrolling normally drops rows far from the view, but dropping the focused one would lose the
// keyboard. Typing at 2 in "note 1" gives "noXYte 1" and cursor 4, and both must hold wherever the
// list is scrolled.
TEST_F(ManyNotesSheetTest, AFocusedRowOutlivesAScrollThatMovesTheWindowAway) {
    const QUuid id = rig.notes.notes()[1].id;
    NoteRowView* row = rowOf(id);
    ASSERT_NE(row, nullptr);
    QLineEdit* edit = focus(in<QLineEdit>(row, "noteText"), 2);
    nb::test::typeText(edit, QStringLiteral("XY"));

    QScrollBar* bar = scroll()->verticalScrollBar();
    for (const int value : {bar->maximum() / 2, bar->maximum()}) {
        scrollTo(value);
        // rowOf() skips hidden rows, so the row must also stay visible to Qt, though it lies
        // outside the viewport.
        EXPECT_EQ(rowOf(id), row) << "the same widget, still built";
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->cursorPosition(), 4);
        EXPECT_EQ(edit->text(), QStringLiteral("noXYte 1"));
        EXPECT_LE(builtRows(), mostRowsBuilt);
    }
    // The note is still far out of view here, and the typed key must reach the store all the same.
    nb::test::typeText(edit, QStringLiteral("!"));
    EXPECT_EQ(rig.notes.notes()[1].text, QStringLiteral("noXY!te 1"));

    scrollTo(0);
    const std::vector<Shown> shown = shownRows();
    ASSERT_GE(shown.size(), 3u);
    // The kept widget has to be taken back into the list's order; a second row built for note 1
    // would show up here.
    EXPECT_EQ(shown[1].row, row) << "back in its place, between the first and third notes";
    EXPECT_EQ(indexOf(shown[2].row), 2);
    EXPECT_TRUE(edit->hasFocus());
}

// The scene is chosen while the view is being constructed; the sheet is never opened here.
TEST_F(NotesSheetViewTest, TheSceneStudioOpensOnTheSceneOnScreen) {
    for (const int onScreen : {37, 0, 124}) {
        nb::NotesSheetServices services = rig.sheet();
        // Overrides the rig's answer with a fixed scene number for this pass.
        services.sceneOnScreen = [onScreen] { return onScreen; };
        // A local with a parent: it is destroyed at the end of each pass and so leaves the host's
        // children before the host goes.
        NotesSheetView shown(&host, services);
        EXPECT_EQ(shown.sceneStudio().selectedScene(), onScreen);
        // The pack must follow the scene, or the selected scene would not be among those listed.
        // The dereference needs a scene that belongs to a pack, as these three must.
        EXPECT_EQ(shown.sceneStudio().state().current().packIndex, *nb::SceneLibrary::packOf(onScreen));
    }
    nb::NotesSheetServices none = rig.sheet();
    none.sceneOnScreen = [] { return -1; };  // no wallpaper: the first scene
    EXPECT_EQ(NotesSheetView(&host, none).sceneStudio().selectedScene(), 0);
}

// When a focused widget is hidden, Qt passes the focus along the tab order, which could end in the
// next note's title. A title that takes the focus with its text selected would lose that text to
// the next key, so the test checks focus, selection and the result of a typed key.
TEST_F(NotesSheetViewTest, AReminderFiringUnderTheKeyboardKeepsItOnItsOwnRow) {
    nb::ui::installInputRules();  // as the program runs
    nb::WallNote rent = NotesSheetRig::text(QStringLiteral("Pay rent"));
    rent.reminder = rig.services.at(2026, 3, 14, 10, 0);
    const QUuid id = rig.add(rent);
    const QUuid next = rig.add(NotesSheetRig::text(QStringLiteral("Run a half marathon")));
    open();
    NoteRowView* row = rowOf(id);
    ASSERT_NE(row, nullptr);
    auto* time = in<QWidget>(row, "reminderDate")->findChild<QDateTimeEdit*>();
    ASSERT_NE(time, nullptr);
    time->activateWindow();
    // Gives the focus for the reason a click would, not as tabbing does.
    time->setFocus(Qt::MouseFocusReason);
    nb::test::settle();
    ASSERT_TRUE(time->hasFocus());

    // Fires at the very minute of the reminder, so a time equal to now already counts as due.
    ASSERT_EQ(rig.notes.fireDueReminders(rig.services.at(2026, 3, 14, 10, 0)).size(), 1u);
    nb::test::settle();
    EXPECT_TRUE(in<QWidget>(row, "reminderDue")->isVisible());
    QWidget* focus = QApplication::focusWidget();
    // Which part of the row takes over is left open; anything inside the row will do.
    EXPECT_TRUE(focus && row->isAncestorOf(focus)) << "the keyboard stays on the row that changed";
    QLineEdit* nextTitle = in<QLineEdit>(rowOf(next), "noteText");
    EXPECT_FALSE(nextTitle->hasFocus());
    EXPECT_FALSE(nextTitle->hasSelectedText());
    nb::test::typeText(focus, QStringLiteral("x"));
    EXPECT_EQ(rig.notes.notes()[1].text, QStringLiteral("Run a half marathon")) << "a key typed next changes no note";
    EXPECT_EQ(rig.first().text, QStringLiteral("Pay rent"));
}

// Uses the real sheet maker, wrapped to count its calls, inside a real settings screen. The sheet
// is asked for once through the screen's model and once through the router, and closed once by its
// Done button and once by Escape.
TEST(NotesSheetPresenting, TheSettingsScreenPresentsANewSheetEachTimeAndHearsItClose) {
    NotesSheetRig rig;
    nb::test::ScriptedTrust trust;
    int made = 0;
    nb::NotesSheetMaker maker = nb::notesSheetMaker(rig.sheet());
    nb::StudioRouter router{rig.services.queue};
    nb::SettingsView view(
        rig.customization.sceneSettings, rig.customization.modes, router, trust, rig.services.hub, rig.services.queue, [] {},
        [&](QWidget* host) {
            ++made;
            return maker(host);
        });
    nb::test::showAt(view, {720, 700});

    view.model().openNotesStudio();
    auto* first = view.findChild<NotesSheetView*>();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    // Leaves the first sheet on its other tab, so the check that the second starts on Notes would
    // catch state carried over.
    first->model().setTab(1);
    nb::test::click(first->findChild<QWidget*>(QStringLiteral("notesStudioDone")));
    EXPECT_FALSE(view.model().state().current().showNotesStudio);
    // The model's flag has to fall within the click; the widget itself is looked for only after
    // the event loop has run.
    nb::test::settle();
    EXPECT_EQ(view.findChild<NotesSheetView*>(), nullptr) << "the closed sheet is gone";

    router.openNotesStudio();
    auto* second = view.findChild<NotesSheetView*>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(made, 2);
    EXPECT_FALSE(second->model().state().current().showsSceneStudio()) << "each presentation starts on Notes";
    nb::test::pressKey(second, Qt::Key_Escape);
    EXPECT_FALSE(view.model().state().current().showNotesStudio);
}

}  // namespace
