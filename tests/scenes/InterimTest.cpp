// How far the scene packs have come: the entries still drawn by the interim file.
#include "SceneHarness.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(SceneLibraryProgress, InterimEntriesRemaining) {
    const int remaining = nb::test::interimEntryCount();
    std::printf("interim entries remaining: %d of 133\n", remaining);
    EXPECT_GE(remaining, 0);
    EXPECT_LE(remaining, 133);
}
