/*
 * Checks the studio's screen stack, which has the generator at the bottom and the screen on
 * display at the top. Showing a screen cuts back to its highest place in the stack or puts it on
 * top if absent; pushing adds another copy unless it is already on display; popping keeps the last
 * screen. Each table case builds its own router, stacks screens, runs one step, then compares the
 * stack and the number of change signals. A step that leaves the stack as it was must send none.
 */
#include "StudioTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace nb::test {
namespace {

using S = StudioScreen;
constexpr S gen = S::binaural, video = S::videoExport, planner = S::planner, settings = S::settings,
            keys = S::quickKeys;

TEST(StudioRouter, StartsOnTheGeneratorAlone) {
    VirtualMainQueue queue;
    StudioRouter router{queue};
    EXPECT_EQ(router.stack(), Stack{gen});
    EXPECT_EQ(router.current(), gen);
}

struct StackCase {
    const char* what;
    std::initializer_list<S> above;  // pushed above the generator first
    std::function<void(StudioRouter&)> step;
    Stack expected;
    // True when the step must send the change signal exactly once, false when it must send none.
    bool published;
};

TEST(StudioRouter, StackRules) {
    // With planner, settings, planner and quick keys above the generator, showing the planner
    // removes only the quick keys, since the search stops at the upper planner.
    const StackCase cases[] = {
        {"show puts a new screen on top", {}, [](StudioRouter& r) { r.show(settings); }, {gen, settings}, true},
        {"show goes further", {settings}, [](StudioRouter& r) { r.show(keys); }, {gen, settings, keys}, true},
        {"show cuts back to a stacked screen", {settings, keys}, [](StudioRouter& r) { r.show(settings); },
         {gen, settings}, true},
        {"show of the generator leaves it alone", {video, settings}, [](StudioRouter& r) { r.show(gen); }, {gen}, true},
        {"show cuts back to the highest of two", {planner, settings, planner, keys},
         [](StudioRouter& r) { r.show(planner); }, {gen, planner, settings, planner}, true},
        {"show of the screen on display writes nothing", {video}, [](StudioRouter& r) { r.show(video); },
         {gen, video}, false},
        {"show of the generator on display writes nothing", {}, [](StudioRouter& r) { r.show(gen); }, {gen}, false},
        {"push appends", {settings}, [](StudioRouter& r) { r.push(video); }, {gen, settings, video}, true},
        {"push never cuts back", {planner, settings}, [](StudioRouter& r) { r.push(planner); },
         {gen, planner, settings, planner}, true},
        {"push of the screen on display does nothing", {video}, [](StudioRouter& r) { r.push(video); },
         {gen, video}, false},
        {"pop removes the top", {settings, keys}, [](StudioRouter& r) { r.pop(); }, {gen, settings}, true},
        {"pop back to the generator", {settings}, [](StudioRouter& r) { r.pop(); }, {gen}, true},
        {"pop keeps the last screen", {}, [](StudioRouter& r) { r.pop(); }, {gen}, false},
    };
    for (const StackCase& c : cases) {
        SCOPED_TRACE(c.what);
        VirtualMainQueue queue;
        StudioRouter router{queue};
        // Pushed, not shown: showing the planner a second time would cut back to the first, and
        // the case with two of them could not be set up.
        for (S s : c.above) router.push(s);
        int published = 0;
        // Connected after the set-up pushes, so only the step's own signals are counted.
        QObject::connect(&router, &StudioRouter::stackChanged, [&] { ++published; });
        c.step(router);
        EXPECT_EQ(router.stack(), c.expected);
        EXPECT_EQ(router.current(), c.expected.back());
        EXPECT_EQ(published, c.published ? 1 : 0);
    }
}

TEST(StudioRouter, TheWalkThroughSettingsAndQuickKeys) {
    VirtualMainQueue queue;
    StudioRouter router{queue};
    router.show(settings);
    router.show(keys);
    EXPECT_EQ(router.stack(), (Stack{gen, settings, keys}));
    // The way back is the same call as the way in: the settings are already stacked, so showing
    // them removes the quick keys.
    router.show(settings);
    EXPECT_EQ(router.stack(), (Stack{gen, settings}));
    router.pop();
    EXPECT_EQ(router.stack(), Stack{gen});
}

}  // namespace
}  // namespace nb::test
