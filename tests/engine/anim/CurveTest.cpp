/*
 * Checks how a curve is evaluated between, on and outside its keys, including empty, single-key,
 * stepped and unsorted ones.
 */
#include "engine/anim/Curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(CurveTest, EvaluatesHermitePiecesAndHoldsTheEndValuesOutside) {
    // Flat tangents: the smoothstep between 0 and 1; a sloped pair on [1, 3] follows the straight line.
    eng::Curve curve;
    // A key holds time, value, incoming slope and outgoing slope. At 0.25 the flat pair gives 3 *
    // 0.0625 - 2 * 0.015625 = 0.15625. The second pair rises 1 over 2 seconds, exactly its slope
    // of 0.5, so 2.5 gives 1.75.
    curve._keys = {{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.5f}, {3.0f, 2.0f, 0.5f, 0.0f}};
    struct Case {
        float time;
        float expected;
    };
    const Case cases[] = {
        {-5.0f, 0.0f}, {0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f},
        {1.0f, 1.0f},  {2.0f, 1.5f}, {2.5f, 1.75f},     {3.0f, 2.0f}, {99.0f, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        EXPECT_NEAR(curve.Evaluate(c.time), c.expected, 1e-5f);
    }
}

TEST(CurveTest, EmptySingleAndSteppedCurvesAnswerPlainly) {
    EXPECT_EQ(eng::Curve{}.Evaluate(0.3f), 0.0f);
    EXPECT_EQ(eng::Curve::Constant(0.7f).Evaluate(-1.0f), 0.7f);
    EXPECT_EQ(eng::Curve::Constant(0.7f).Evaluate(5.0f), 0.7f);
    const float inf = std::numeric_limits<float>::infinity();
    eng::Curve step;
    // An infinite slope holds the left value until the next key's time, where the new value
    // applies at once.
    step._keys = {{0.0f, 0.2f, 0.0f, inf}, {1.0f, 0.9f, inf, 0.0f}};
    EXPECT_EQ(step.Evaluate(0.99f), 0.2f);
    EXPECT_EQ(step.Evaluate(1.0f), 0.9f);
    EXPECT_NEAR(eng::Curve::Linear(0.0f, 1.0f, 2.0f, 0.0f).Evaluate(0.5f), 0.75f, 1e-6f);
}

TEST(CurveTest, KeysOutOfOrderAreSortedBeforeUse) {
    eng::Curve curve = eng::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // Evaluation relies on ascending times, so the pair is swapped to give SortKeys something to
    // repair.
    std::swap(curve._keys[0], curve._keys[1]);
    curve.SortKeys("test");
    EXPECT_NEAR(curve.Evaluate(0.25f), 0.25f, 1e-6f);
}

}  // namespace
