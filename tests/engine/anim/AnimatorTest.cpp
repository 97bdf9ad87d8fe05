/*
 * Drives one animator by hand through triggers, speed, time and disabling, and checks its swim
 * phase, trigger progress and record of fired triggers after each stage.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace animator_test {
namespace {

TEST(Animator, RecordsTriggersByNameAndHoldsItsPoseWhileDisabled) {
    testing_support::TestWorld tw;
    eng::Animator& animator = tw.world.CreateObject("Fish").AddComponent<eng::Animator>();
    EXPECT_EQ(eng::Animator::StringToHash("Attacking"), eng::Animator::StringToHash("Attacking"));
    EXPECT_NE(eng::Animator::StringToHash("Attacking"), eng::Animator::StringToHash("Swim"));
    animator.SetTrigger("Attacking");
    // A trigger set by hash counts under its name as well, hence 2 below.
    animator.SetTrigger(eng::Animator::StringToHash("Attacking"));
    EXPECT_EQ(animator.CountFired("Attacking"), 2);
    EXPECT_EQ(animator.CountFired("Swim"), 0);

    animator.SetSpeed(2.0f);
    animator.Advance(0.5f);
    // The phase grows by speed times time: 2 * 0.5 = 1.
    EXPECT_FLOAT_EQ(animator.SwimPhase(), 1.0f);
    EXPECT_FLOAT_EQ(animator.TriggerProgress(), 0.5f);
    animator.SetEnabled(false);
    animator.Advance(0.5f);
    EXPECT_FLOAT_EQ(animator.SwimPhase(), 1.0f) << "a disabled animator holds its pose";
    animator.SetEnabled(true);
    // The one-shot stood at 0.5, since the disabled half second did not count; this second takes
    // it past its end and the progress returns to 0.
    animator.Advance(1.0f);
    EXPECT_FLOAT_EQ(animator.TriggerProgress(), 0.0f) << "the one-shot motion ended";

    for (int i = 0; i < 1000; ++i) animator.SetTrigger("Attacking");
    EXPECT_LE(animator.FiredTriggers().size(), 256u) << "the record stays bounded";
}

}  // namespace
}  // namespace animator_test
