// The edit overlay's rules without a widget: which press starts a drag, where the drag snaps, what a
// release links, and the manual list that the first edit seeds.
#include "scenes/LightNetworkEditor.h"

#include <gtest/gtest.h>

namespace nb {
namespace {

DesktopIcon icon(const char* title, double x, double y) { return {QString::fromUtf8(title), QPointF(x, y)}; }

LightNetworkEditor editorWith(std::vector<DesktopIcon> icons) {
    // Each case builds a fresh editor, so no drag carries over from the case before.
    LightNetworkEditor editor;
    editor.setNodes(std::move(icons));
    return editor;
}

TEST(LightNetworkEditor, APressStartsADragFromTheNearestNodeWithinThirtyPoints) {
    const std::vector<DesktopIcon> nodes = {icon("A", 100, 100), icon("B", 140, 100), icon("C", 300, 300)};
    struct Case {
        const char* what;
        QPointF press;
        const char* start;  // nullptr: no drag
    };
    // The reach is exclusive: 29.9 starts a drag, 30 does not. At (120, 100) A and B are both 20
    // away and the earlier in the list wins; at (121, 100) B is nearer, 19 against 21.
    const Case cases[] = {
        {"on the node", {100, 100}, "A"},
        {"29.9 points away", {100, 129.9}, "A"},
        {"exactly 30 points away", {100, 130}, nullptr},
        {"far from every node", {500, 20}, nullptr},
        {"halfway between two: the earlier one", {120, 100}, "A"},
        {"nearer the later one", {121, 100}, "B"},
    };
    for (const Case& c : cases) {
        LightNetworkEditor editor = editorWith(nodes);
        editor.press(c.press);
        // A press that misses leaves the editor idle, so there is no current point either.
        if (!c.start) {
            EXPECT_FALSE(editor.dragStart()) << c.what;
            EXPECT_FALSE(editor.dragCurrent()) << c.what;
            continue;
        }
        ASSERT_TRUE(editor.dragStart()) << c.what;
        EXPECT_EQ(editor.dragStart()->title, c.start) << c.what;
        // The drag begins at the press itself and not at the node's centre, and nothing is snapped
        // to until the pointer moves.
        EXPECT_EQ(editor.dragCurrent(), c.press) << c.what;
        EXPECT_FALSE(editor.snapTarget()) << c.what;
    }
}

TEST(LightNetworkEditor, TheDragSnapsToTheNearestNodeOfAnotherTitle) {
    // Two nodes share the title "A". Links are stored by title, so the second "A" cannot be a
    // target for a drag from the first, however near it is.
    const std::vector<DesktopIcon> nodes = {icon("A", 0, 0), icon("A", 50, 0), icon("B", 100, 0),
                                            icon("C", 130, 0)};
    struct Case {
        const char* what;
        QPointF to;
        const char* snap;  // nullptr: no snap target
    };
    // At (116, 0) B is 16 away and C 14, so C wins. The limit of 30 is exclusive here too, as the
    // point exactly 30 below B shows.
    const Case cases[] = {
        {"over another node with the start's title", {50, 0}, nullptr},
        {"near B", {110, 10}, "B"},
        {"between B and C, nearer C", {116, 0}, "C"},
        {"30 points from B", {100, 30}, nullptr},
        {"in the open", {300, 300}, nullptr},
    };
    for (const Case& c : cases) {
        LightNetworkEditor editor = editorWith(nodes);
        editor.press({1, 1});
        editor.drag(c.to);
        EXPECT_EQ(editor.dragCurrent(), c.to) << c.what;
        // A null snap becomes a null QString, which equals the QString used when there is no
        // target, so one comparison covers both outcomes.
        EXPECT_EQ(editor.snapTarget() ? editor.snapTarget()->title : QString(), QString::fromUtf8(c.snap))
            << c.what;
        // The drag goes on whether or not it has a target; only a release ends it.
        EXPECT_TRUE(editor.dragging()) << c.what;
    }
}

TEST(LightNetworkEditor, AReleaseLinksTheStartToTheSnapTargetOrTheNodeUnderIt) {
    const std::vector<DesktopIcon> nodes = {icon("A", 0, 0), icon("B", 100, 0), icon("C", 0, 100)};
    using Link = LightNetworkEditor::Link;
    struct Case {
        const char* what;
        QPointF press;
        std::vector<QPointF> moves;
        QPointF release;
        std::optional<Link> link;
    };
    // The second case never moves, so no snap target exists and the release must look for the node
    // itself: (10, 90) is about 14 from C. The last case ends on B, but without a start there is
    // nothing to link.
    const Case cases[] = {
        {"dragged onto B", {2, 2}, {{50, 0}, {98, 3}}, {98, 3}, Link{"A", "B"}},
        {"released near C without a move", {2, 2}, {}, {10, 90}, Link{"A", "C"}},
        {"snapped to B, released a little off it", {0, 0}, {{95, 0}}, {95, 0}, Link{"A", "B"}},
        {"released back on the start", {0, 0}, {{40, 0}}, {1, 1}, std::nullopt},
        {"released in the open", {0, 0}, {{50, 50}}, {50, 50}, std::nullopt},
        {"a press that found no node", {50, 50}, {{99, 0}}, {100, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        LightNetworkEditor editor = editorWith(nodes);
        editor.press(c.press);
        for (QPointF p : c.moves) editor.drag(p);
        EXPECT_EQ(editor.release(c.release), c.link) << c.what;
        // A release returns the editor to idle whether or not it made a link, so the next press
        // starts afresh.
        EXPECT_FALSE(editor.dragStart()) << c.what << ": idle again";
        EXPECT_FALSE(editor.dragCurrent()) << c.what;
        EXPECT_FALSE(editor.snapTarget()) << c.what;
    }
}

TEST(LightNetworkEditor, TheFirstEditSeedsTheAutomaticWebAndTogglesTheDraggedPair) {
    // Screen 0: a row A - B - C; screen 1: D - E.
    const std::map<int, std::vector<DesktopIcon>> icons = {
        {0, {icon("A", 0, 0), icon("B", 100, 0), icon("C", 200, 0)}},
        {1, {icon("D", 0, 0), icon("E", 50, 0)}},
    };
    using Link = LightNetworkEditor::Link;
    struct Case {
        const char* what;
        Link dragged;
        std::vector<std::pair<const char*, const char*>> stored;
    };
    // The seed is A-B, B-C, D-E, in screen order. A dragged pair found there in either direction
    // is removed, and any other is appended last with its ends in the order dragged. A link across
    // screens can only arise this way.
    const Case cases[] = {
        {"a pair of the web, dragged backwards", {"B", "A"}, {{"B", "C"}, {"D", "E"}}},
        {"a pair of the web", {"D", "E"}, {{"A", "B"}, {"B", "C"}}},
        {"a pair the web does not join", {"A", "C"}, {{"A", "B"}, {"B", "C"}, {"D", "E"}, {"A", "C"}}},
        {"across two screens", {"C", "D"}, {{"A", "B"}, {"B", "C"}, {"D", "E"}, {"C", "D"}}},
    };
    for (const Case& c : cases) {
        const std::vector<ManualEdge> edges = seededWithLink(icons, c.dragged);
        // The sizes must agree before the loop indexes both lists.
        ASSERT_EQ(edges.size(), c.stored.size()) << c.what;
        for (size_t i = 0; i < edges.size(); ++i) {
            EXPECT_EQ(edges[i].a, c.stored[i].first) << c.what << ", link " << i;
            EXPECT_EQ(edges[i].b, c.stored[i].second) << c.what << ", link " << i;
        }
    }
    // "Z" is not among the icons, and the pair is stored all the same: the dragged titles are not
    // checked against the nodes.
    const std::vector<ManualEdge> alone = seededWithLink({{0, {icon("A", 0, 0)}}}, Link{"A", "Z"});
    ASSERT_EQ(alone.size(), 1u) << "a screen of one icon seeds nothing; the dragged pair is appended";
    EXPECT_EQ(alone[0].a, "A");
    EXPECT_EQ(alone[0].b, "Z");
}

}  // namespace
}  // namespace nb
