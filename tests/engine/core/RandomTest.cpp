/*
 * Checks that seeded random numbers repeat and stay in range, and that the scripted source returns
 * what was queued.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
    eng::SeededRandom a(42), b(42), c(43);
    bool differs = false;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.Range(0, 5);
        EXPECT_EQ(x, b.Range(0, 5));
        differs |= x != c.Range(0, 5);
        ASSERT_GE(x, 0);
        ASSERT_LT(x, 5);
        seen.insert(x);
        const float f = a.Range(-2.0f, 3.0f);
        // The result is dropped, but the draw keeps b in step with a for the next pass.
        b.Range(-2.0f, 3.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 3.0f);
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(a.Range(7, 7), 7);
    // An empty or reversed range returns its lower bound.
    EXPECT_EQ(a.Range(7, 3), 7);
}

TEST(RandomTest, ScriptedSourceHandsOutQueuedValues) {
    eng::ScriptedRandom random;
    random.PushInt(3);
    random.PushFloat(0.25f);
    EXPECT_EQ(random.Range(0, 10), 3);
    // The queue is empty by now: the draw gives 0 and still counts in IntDraws.
    EXPECT_EQ(random.Range(0, 10), 0);
    EXPECT_FLOAT_EQ(random.Value(), 0.25f);
    EXPECT_EQ(random.IntDraws(), 2);
}

}  // namespace
