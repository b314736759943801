// Where note labels stand, and which notes are drawn.
#include "NotesTestSupport.h"
#include "notes/NoteLayout.h"

#include <gtest/gtest.h>

#include <deque>

namespace nb {
namespace {

// A note in a slot, or at a free position when both coordinates are given.
struct Placed {
    // Slot 4 is the centre; the table below shows 0 as top left and 8 as bottom right.
    std::int64_t slot = 4;
    // One coordinate alone does not make a position free; the note then stands in its slot.
    std::optional<double> posX, posY;
    QSizeF size{200, 60};
};

// Lays out the given notes in order and returns their origins in the same order. The order
// matters, because a later note in a slot gives way to the earlier ones.
std::vector<QPointF> place(const std::vector<Placed>& placed, QSizeF view = {1440, 900}) {
    // Each label keeps a pointer to its note, so the notes must not move while more are added. A
    // deque leaves its elements in place when it grows at the end; a vector could move them and
    // leave the pointers dangling.
    std::deque<WallNote> notes;
    std::vector<NoteLayout::Label> labels;
    for (const Placed& s : placed) {
        WallNote& n = notes.emplace_back();
        n.slot = s.slot;
        n.posX = s.posX;
        n.posY = s.posY;
        labels.push_back({&n, s.size});
    }
    auto origins = NoteLayout::origins(labels, view);
    // A refused layout is reported here and then becomes an empty list, because the fatal ASSERT
    // form can't be used in a function that returns a value.
    EXPECT_TRUE(origins.has_value());
    return origins.value_or(std::vector<QPointF>{});
}

TEST(NoteLayoutTest, PlacementTable) {
    struct Case {
        const char* name;
        std::vector<Placed> notes;
        QPointF last;  // origin of the last note
    };
    // Origins are bottom-left corners in a 1440 × 900 view with a margin of 12, so a 200 wide
    // label reaches at most x = 1440 - 200 - 12 = 1228. The second label in slot 0 starts at 766 -
    // 60 - 10 = 696. In slot 6 it would start at 30 - 70 = -40, past the margin, so it moves to x
    // = 12 + 200 + 10 = 222. In the left-going case the second column's right edge is 1228 - 10 =
    // 1218, and the 300 wide label starts at 918.
    const Case cases[] = {
        {"centre slot", {{4}}, {620, 398}},
        {"top left clamps x", {{0}}, {12, 766}},
        {"bottom right clamps x", {{8}}, {1228, 30}},
        {"top centre", {{1}}, {620, 766}},
        {"middle right", {{5}}, {1228, 398}},
        {"bottom left", {{6}}, {12, 30}},
        {"equal heights stack by h + 10", {{0}, {0}}, {12, 696}},
        {"third of equal heights", {{0}, {0}, {0}}, {12, 626}},
        {"taller second starts 10 below the first", {{0}, {0, {}, {}, {200, 80}}}, {12, 676}},
        {"shorter after taller keeps the gap", {{0, {}, {}, {200, 80}}, {0}}, {12, 686}},
        {"a stack reaching the bottom margin goes on in a column to its right", {{6}, {6}}, {222, 30}},
        {"a right-hand stack goes on to its left", {{8}, {8}}, {1018, 30}},
        {"each label past the margin starts another column", {{6, {}, {}, {300, 60}}, {6}, {6}}, {532, 30}},
        {"a left-going column lines up on its right edge",
         {{8, {}, {}, {200, 20}}, {8, {}, {}, {200, 20}}, {8, {}, {}, {100, 20}}, {8, {}, {}, {300, 20}}},
         {918, 20}},
        {"free position centre", {{4, 0.5, 0.5}}, {620, 420}},
        {"free position clamps at the right", {{4, 1.0, 0.5}}, {1228, 420}},
        {"free position clamps at the bottom", {{4, 0.5, -0.3}}, {620, 12}},
        {"free position beyond the top", {{4, 0.5, 1.3}}, {620, 828}},
        {"posX alone uses the slot", {{4, 0.1, {}}}, {620, 398}},
        {"posY alone uses the slot", {{0, {}, 0.9}}, {12, 766}},
        {"free notes do not count towards a slot", {{4, 0.2, 0.2}, {4}}, {620, 398}},
        {"slot 12 stands in slot 8", {{12}}, {1228, 30}},
        {"slot -3 stands in slot 0", {{-3}}, {12, 766}},
        {"a clamped slot counts towards it", {{12}, {8}}, {1018, 30}},
        {"other slots do not stack", {{0}, {1}}, {620, 766}},
        {"wider than the view ends 12 from the right", {{4, {}, {}, {1500, 60}}}, {-72, 398}},
    };
    for (const Case& c : cases) {
        std::vector<QPointF> origins = place(c.notes);
        // This check has to be fatal, since back() on an empty list is undefined.
        ASSERT_EQ(origins.size(), c.notes.size()) << c.name;
        EXPECT_DOUBLE_EQ(origins.back().x(), c.last.x()) << c.name;
        EXPECT_DOUBLE_EQ(origins.back().y(), c.last.y()) << c.name;
    }
}

TEST(NoteLayoutTest, StackedNotesNeverOverlap) {
    // Mixed heights in one slot, also when the first is pushed down from the top edge.
    for (QSizeF view : {QSizeF(1440, 900), QSizeF(800, 400)}) {
        // The labels differ in height so that a step taken from the wrong label's height would
        // show up as an overlap or a missing gap.
        const std::vector<Placed> placed = {{1, {}, {}, {200, 240}}, {1, {}, {}, {200, 30}}, {1, {}, {}, {200, 50}}};
        std::vector<QPointF> o = place(placed, view);
        for (std::size_t i = 1; i < o.size(); ++i) {
            // Later notes stand lower, so the top of note i plus the gap may at most touch the
            // bottom of note i - 1. Only notes above the bottom margin are compared this way.
            const double top = o[i].y() + placed[i].size.height();
            if (o[i].y() > NoteLayout::edgeMargin) {
                EXPECT_LE(top + NoteLayout::stackGap, o[i - 1].y()) << i;
            }
        }
    }
}

TEST(NoteLayoutTest, ManyTallNotesInOneSlotNeverOverlap) {
    // Two short notes and four checklists, as the guide and the quest builder leave them in the centre.
    const std::vector<Placed> placed = {{4, {}, {}, {180, 40}},  {4, {}, {}, {220, 40}},  {4, {}, {}, {260, 170}},
                                        {4, {}, {}, {240, 150}}, {4, {}, {}, {200, 190}}, {4, {}, {}, {230, 160}}};
    // The six heights add up to 750, and five gaps of 10 make 800. That is more than the 720 of
    // the last view, so one column can't hold them there and the layout has to go sideways.
    for (QSizeF view : {QSizeF(1920, 1080), QSizeF(1440, 900), QSizeF(1280, 720)}) {
        const std::vector<QPointF> o = place(placed, view);
        ASSERT_EQ(o.size(), placed.size());
        // Each pair is compared once, across all columns, so a new column that runs into an older
        // one is caught too.
        for (std::size_t i = 0; i < o.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                EXPECT_FALSE(QRectF(o[i], placed[i].size).intersects(QRectF(o[j], placed[j].size)))
                    << view.width() << "x" << view.height() << ": note " << i << " over note " << j;
    }
}

TEST(NoteLayoutTest, TinyViewsAreNotLaidOut) {
    WallNote note;
    const std::vector<NoteLayout::Label> labels = {{&note, {200, 60}}};
    // A side of exactly 1 is still refused, while 1.5 is accepted below, so both sides must be
    // greater than 1.
    for (QSizeF view : {QSizeF(1, 900), QSizeF(900, 1), QSizeF(0, 0), QSizeF(-5, 100)})
        EXPECT_FALSE(NoteLayout::origins(labels, view).has_value()) << view.width() << "x" << view.height();
    EXPECT_TRUE(NoteLayout::origins(labels, QSizeF(1.5, 1.5)).has_value());
    // No labels is a valid layout with an empty result, which callers can tell apart from a
    // refused view.
    EXPECT_TRUE(NoteLayout::origins({}, QSizeF(100, 100))->empty());
}

TEST(NoteVisibilityTest, VisibilityTable) {
    const QUuid questNote = QUuid::createUuid();
    const QUuid stageNote = QUuid::createUuid();
    // An entry hides its note only on the quest's own scene. Index 3 without a stage belongs to
    // scene 98. Index 2 would give 97, but its stage moves it to 112, so 97 shows the note. The
    // third entry would hide questNote on scene 100 if it counted; the table expects it shown
    // there, because the first match decides.
    const std::vector<ActiveQuestNote> active = {
        {questNote, 3, std::nullopt},
        {stageNote, 2, 2},
        {questNote, 5, std::nullopt},  // a later quest on the same note does not decide
    };
    auto textNote = [](QString text) {
        WallNote n;
        n.text = std::move(text);
        return n;
    };
    auto checklist = [](std::vector<QString> lines) {
        WallNote n;
        // The title is emptied so that only the lines can decide whether the checklist has
        // content.
        n.text.clear();
        n.isChecklist = true;
        for (auto& l : lines) n.items.emplace_back(l, false);
        return n;
    };
    // The note arrives as a copy, so a case can change one field in place without touching another
    // case.
    auto with = [](WallNote n, auto change) {
        change(n);
        return n;
    };
    // Quests are matched by note id, so a note counts as a quest note only once it carries the id
    // of an active entry.
    auto bound = [](WallNote n, QUuid id) {
        n.id = id;
        return n;
    };
    struct Case {
        const char* name;
        WallNote note;
        int scene;
        bool shown;
    };
    const Case cases[] = {
        {"plain note", textNote("hi"), 4, true},
        {"empty text", textNote(""), 4, false},
        {"checklist of empty lines", checklist({"", ""}), 4, false},
        {"checklist with one line", checklist({"", "milk"}), 4, true},
        {"hidden on desktop", with(textNote("hi"), [](WallNote& n) { n.hiddenOnDesktop = true; }), 4, false},
        {"automated", with(textNote("hi"), [](WallNote& n) { n.systemKind = noteKind::automated; }), 4, false},
        {"today schedule", with(checklist({"9:00"}), [](WallNote& n) { n.systemKind = noteKind::todaySchedule; }), 4, true},
        {"map quest on its scene", bound(checklist({"a"}), questNote), 98, false},
        {"map quest on another scene", bound(checklist({"a"}), questNote), 100, true},
        {"map quest with no scene", bound(checklist({"a"}), questNote), -1, true},
        {"stage quest on its stage", bound(checklist({"a"}), stageNote), 112, false},
        {"stage quest on its map index scene", bound(checklist({"a"}), stageNote), 97, true},
        {"note of no active quest", checklist({"a"}), 98, true},
    };
    for (const Case& c : cases) EXPECT_EQ(NoteVisibility::showsOnDesktop(c.note, c.scene, active), c.shown) << c.name;
    // The same note and scene are hidden in the table above; only the empty list of active quests
    // differs.
    EXPECT_TRUE(NoteVisibility::showsOnDesktop(bound(checklist({"a"}), questNote), 98, {})) << "retired quests are not active";
}

}  // namespace
}  // namespace nb
