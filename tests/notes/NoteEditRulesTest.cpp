// The note edit overlay's rules: labels, hit test, drag clamp, stored centre and context menus.
#include "notes/NoteEditRules.h"
#include "notes/NotesTestSupport.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

using namespace NoteEditRules;

// Tables of inputs and expected results pin down the rules the note edit overlay follows, as plain
// functions that need no store and no window. A note first passes showsLabel, drawnFrame then
// gives the rectangle it is drawn in, and hit searches those rectangles for a pointer position.
// During a drag dragOrigin turns the pointer into a label origin, and storedCentre turns the
// dropped frame into the fractions a note keeps. The menu tests compare titles and actions by
// position, so the order of items is part of what they fix. The y axis points up throughout.
TEST(NoteEditRules, OnlyNotesWithContentGetALabel) {
    struct Case {
        const char* name;
        WallNote note;
        bool shown;
    };
    auto make = [](QString text, bool checklist, std::vector<QString> items, bool hidden = false) {
        WallNote n;
        n.text = std::move(text);
        n.isChecklist = checklist;
        for (QString& t : items) n.items.push_back(ChecklistItem(std::move(t), false));
        n.hiddenOnDesktop = hidden;
        return n;
    };
    // The form decides what counts as content: a text note is judged by its text alone, a
    // checklist by having at least one line that isn't empty. The hidden note still gets a label
    // here, while NoteVisibility::showsOnDesktop refuses the same note.
    const Case cases[] = {
        {"text", make("Buy milk", false, {}), true},
        {"empty text", make("", false, {}), false},
        {"empty text note keeps items unseen", make("", false, {"x"}), false},
        {"checklist with an item", make("", true, {"", "eggs"}), true},
        {"checklist all empty", make("", true, {"", ""}), false},
        {"hidden on the desktop", make("Secret", false, {}, true), true},
    };
    for (const Case& c : cases) EXPECT_EQ(showsLabel(c.note), c.shown) << c.name;
}

TEST(NoteEditRules, HitTestsTheLabelAsDrawnWithSixPointsToSpare) {
    // Stored at (100.7, 200.9): drawn from (100, 200), 50 × 20.
    const QRectF a = drawnFrame({100.7, 200.9}, {50, 20});
    // Both coordinates lose their fraction and the size stays as given; rounding to the nearest
    // point would give 101 and 201 instead.
    EXPECT_EQ(a, QRectF(100, 200, 50, 20));
    const QRectF b = drawnFrame({130, 210}, {50, 20});  // overlaps a's right part
    struct Case {
        QPointF point;
        std::optional<std::size_t> hit;
    };
    // With 6 points to spare, a takes hits from x 94 to 156 and y 194 to 226, and b from x 124 to
    // 186 and y 204 to 236, limits included. The point (140, 215) lies in both, so it shows which
    // one is preferred.
    const Case cases[] = {
        {{110, 205}, 0u},
        {{94, 210}, 0u},             // 6 left of the drawn edge
        {{93.9, 210}, std::nullopt},  // 6.1 left of it
        {{110, 226}, 0u},            // 6 above the label's own height
        {{110, 226.5}, std::nullopt},  // beyond it: not a hit
        {{110, 194}, 0u},
        {{110, 193.5}, std::nullopt},
        {{140, 215}, 1u},  // the overlap: the later note wins
        {{186, 235}, 1u},
        {{187, 235}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(hit({a, b}, c.point), c.hit) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(hit({}, {0, 0}), std::nullopt);
}

TEST(NoteEditRules, ADraggedLabelStaysFourPointsFromEveryEdge) {
    const QSizeF view(1000, 800);
    struct Case {
        QPointF pointer, grab;
        QSizeF size;
        QPointF origin;
    };
    // The wanted origin is pointer minus grab, held between 4 and view minus size minus 4. For the
    // 200 × 100 label the far bounds are 1000 - 200 - 4 = 796 and 800 - 100 - 4 = 696. For the
    // 1200 × 900 label the far bound of -204 lies below the near bound of 4, so the order in which
    // the two are applied decides the result.
    const Case cases[] = {
        {{500, 400}, {10, 10}, {200, 100}, {490, 390}},   // free
        {{-50, -80}, {10, 10}, {200, 100}, {4, 4}},       // bottom-left corner
        {{2000, 2000}, {0, 0}, {200, 100}, {796, 696}},   // top-right corner
        {{500, 400}, {0, 0}, {1200, 900}, {-204, -104}},  // larger than the screen: the far bound wins
        {{3, 400}, {0, 0}, {992, 100}, {4, 400}},         // exactly as wide as the room
    };
    for (const Case& c : cases)
        EXPECT_EQ(dragOrigin(c.pointer, c.grab, c.size, view), c.origin) << c.pointer.x() << "," << c.pointer.y();
}

TEST(NoteEditRules, ADroppedLabelStoresItsCentreInFractionsOfTheScreen) {
    // The centre is (4 + 100) / 1000 = 0.104 across and (4 + 50) / 800 = 0.0675 up, each axis
    // divided by its own view side.
    const QPointF centre = storedCentre(QRectF(4, 4, 200, 100), QSizeF(1000, 800));
    EXPECT_DOUBLE_EQ(centre.x(), 0.104);
    EXPECT_DOUBLE_EQ(centre.y(), 0.0675);
    EXPECT_EQ(storedCentre(QRectF(400, 350, 200, 100), QSizeF(1000, 800)), QPointF(0.5, 0.5));
}

// Separators become "---", so one comparison covers the titles and also the places where the
// separators stand.
std::vector<QString> titles(const std::vector<MenuItem>& items) {
    std::vector<QString> out;
    for (const MenuItem& i : items) out.push_back(i.action == MenuAction::separator ? QStringLiteral("---") : i.title);
    return out;
}

TEST(NoteEditRules, TheMenusHoldTheirItemsInOrder) {
    EXPECT_EQ(titles(emptySpaceMenu()),
              (std::vector<QString>{"Add Note Here", "Notes & Fonts in Settings\u2026", "---", "Done Editing Notes"}));

    // Two differences from a plain note are tested together: the due mark adds the dismiss item,
    // and the checklist form renames the edit item to speak of the title.
    WallNote checklistDue;
    checklistDue.isChecklist = true;
    checklistDue.reminderDue = true;
    EXPECT_EQ(titles(noteMenu(&checklistDue)),
              (std::vector<QString>{"Fonts, Checklist & Reminder\u2026", "Dismiss Reminder", "Edit Title", "Delete Note",
                                    "---", "Done Editing Notes"}));
    const std::vector<QString> plain{"Fonts, Checklist & Reminder\u2026", "Edit Text", "Delete Note", "---",
                                     "Done Editing Notes"};
    WallNote plainNote;
    plainNote.text = QStringLiteral("Call back");
    EXPECT_EQ(titles(noteMenu(&plainNote)), plain);
    EXPECT_EQ(titles(noteMenu(nullptr)), plain) << "a note gone from the store reads as a plain note";

    const std::vector<MenuItem> menu = noteMenu(&checklistDue);
    // Titles alone would not show an item wired to the wrong action. Index 4 is the separator, so
    // the closing item is at 5.
    EXPECT_EQ(menu[1].action, MenuAction::dismissContextReminder);
    EXPECT_EQ(menu[2].action, MenuAction::editContextNote);
    EXPECT_EQ(menu[3].action, MenuAction::deleteContextNote);
    EXPECT_EQ(menu[5].action, MenuAction::doneEditing);
    EXPECT_EQ(emptySpaceMenu()[1].action, MenuAction::routeToNotesStudio);
}

TEST(NoteEditRules, AnAmpersandIsDoubledForTheMenuSoItShows) {
    EXPECT_EQ(menuText(QStringLiteral("Notes & Fonts in Settings\u2026")), QStringLiteral("Notes && Fonts in Settings\u2026"));
    // Each ampersand is doubled by itself, even one that already has a neighbour: two become four.
    // Qt menus take a single one as the mark of a shortcut letter and do not draw it.
    EXPECT_EQ(menuText(QStringLiteral("A && B &")), QStringLiteral("A &&&& B &&"));
    EXPECT_EQ(menuText(QStringLiteral("Edit Text")), QStringLiteral("Edit Text"));
}

}  // namespace
}  // namespace nb
