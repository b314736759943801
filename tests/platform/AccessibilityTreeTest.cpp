/*
 * Checks the search over a desktop's accessibility tree on a small tree held in memory, where
 * elements are listed by path and name their children. Each test builds or copies a tree, runs
 * findByRole or findApplication on it and looks at which elements come back. Together they show
 * that an element can be left out of the results while its children are still searched.
 */
#include "platform/AccessibilityTree.h"

#include <gtest/gtest.h>

using namespace nb::atspi;

namespace {

// root → a (skipped: no name) → b (found), and root → c (off-screen, found nothing) → d (found).
FakeTree sample() {
    FakeTree t;
    // Two applications share a name and differ in process id, so the lookup can show that it takes
    // the first.
    t.apps = {{"caja", 5, {":1.2", "/root"}}, {"caja", 6, {":1.3", "/root"}}};
    t.elements["/root"] = {"application", "caja", "", std::nullopt, std::nullopt, {"/a", "/c"}};
    t.elements["/a"] = {"icon", "", "", Extents{0, 0, 10, 10}, std::nullopt, {"/b"}};
    // This image rectangle has no size, so the search must report no image even when asked for
    // one.
    t.elements["/b"] = {"icon", "b", "", Extents{1, 2, 3, 4}, Extents{0, 0, 0, 0}, {}};
    t.elements["/c"] = {"icon", "c", "", Extents{offscreen, 5, 1, 1}, std::nullopt, {"/d", "/e"}};
    t.elements["/d"] = {"icon", "d", "", Extents{5, 6, 7, 8}, Extents{6, 7, 2, 2}, {}};
    t.elements["/e"] = {"icon", "e", "", std::nullopt, std::nullopt, {}};  // no Component
    return t;
}

}  // namespace

TEST(AccessibilityTree, SearchByRoleSkipsUnnamedSizelessAndOffscreenElementsButLooksBelowThem) {
    FakeTree t = sample();
    // The last argument asks for image rectangles; the test after this one leaves it out.
    auto found = findByRole(t, {":1.2", "/root"}, {"icon"}, true);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].name, "b");
    EXPECT_EQ(found[0].extents, (Extents{1, 2, 3, 4}));
    EXPECT_FALSE(found[0].image.has_value());  // an empty image does not count
    EXPECT_EQ(found[1].name, "d");
    EXPECT_EQ(found[1].image, (Extents{6, 7, 2, 2}));
    EXPECT_TRUE(findByRole(t, {":1.2", "/root"}, {"label"}).empty());
}

TEST(AccessibilityTree, ImagesAreReadOnlyWhenAskedFor) {
    FakeTree t = sample();
    auto found = findByRole(t, {":1.2", "/root"}, {"icon"});
    ASSERT_EQ(found.size(), 2u);
    EXPECT_FALSE(found[1].image.has_value());
}

TEST(AccessibilityTree, TheFirstApplicationOfThatNameIsFound) {
    FakeTree t = sample();
    EXPECT_EQ(findApplication(t, "caja")->pid, 5u);
    EXPECT_FALSE(findApplication(t, "nemo").has_value());
}

TEST(AccessibilityTree, ACycleInABrokenTreeEnds) {
    FakeTree t;
    t.elements["/root"] = {"panel", "", "", std::nullopt, std::nullopt, {"/loop"}};
    // The child points back to the root, so a walk that did not notice the repeat would never
    // return.
    t.elements["/loop"] = {"icon", "x", "", Extents{0, 0, 1, 1}, std::nullopt, {"/root"}};
    EXPECT_FALSE(findByRole(t, {":1.2", "/root"}, {"icon"}).empty());
}

TEST(AccessibilityTree, MenusAreNotSearched) {
    FakeTree t;
    t.elements["/root"] = {"frame", "", "", std::nullopt, std::nullopt, {"/bar", "/pane"}};
    t.elements["/bar"] = {"menu bar", "", "", std::nullopt, std::nullopt, {"/inMenu"}};
    // This icon has the right role, a name and a size, so its menu bar is the one thing that keeps
    // it out.
    t.elements["/inMenu"] = {"icon", "menu icon", "", Extents{0, 0, 16, 16}, std::nullopt, {}};
    t.elements["/pane"] = {"layered pane", "Icon View", "", Extents{0, 0, 800, 600}, std::nullopt, {"/icon"}};
    t.elements["/icon"] = {"icon", "a.txt", "", Extents{10, 10, 80, 60}, std::nullopt, {}};
    auto found = findByRole(t, {":1.2", "/root"}, {"icon"});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].name, "a.txt");
}
