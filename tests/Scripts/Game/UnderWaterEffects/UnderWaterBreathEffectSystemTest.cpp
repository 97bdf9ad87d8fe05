/*
 * Checks when a diver breathes and what a breath brings: the range of the drawn interval, the
 * sound and the bubbles. The fixture takes the breath system and the bubbles object from the game,
 * and the tests call PerSecondProcess by hand in place of passing seconds. Whether a breath
 * sounded is read from the voices in the audio recorder.
 */
#include "Scripts/Game/UnderWaterEffects/UnderWaterBreathEffectSystem.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "engine/audio/Audio.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/GearFixture.h"

namespace {

struct BreathTest : testing_support::GearFixture {
    game::UnderWaterBreathEffectSystem* breath = nullptr;
    eng::SceneObject* bubbles = nullptr;
    void SetUp() override {
        GearFixture::SetUp();
        breath = game->GetUnderWaterBreathEffectSystem();
        bubbles = game->GetPlayerCharacterSystem()->UnderWaterCharacter()->BubblesEffectObject();
        ASSERT_NE(bubbles, nullptr);
    }
    // Tests compare this with an earlier count, so voices recorded before the moment of interest
    // don't matter.
    int Breaths() {
        int count = 0;
        for (const auto& voice : tw.world.Service<eng::Audio>().Recorder().Voices())
            if (voice.source == "UnderWaterSource") ++count;
        return count;
    }
};

TEST_F(BreathTest, TheIntervalIsAWholeNumberFromFiveToFortyBothIncluded) {
    int lowest = 1000;
    int highest = -1;
    // The range holds 36 values, so 4000 even draws practically can't miss either end.
    for (int i = 0; i < 4000; ++i) {
        breath->SetActivity(true);
        lowest = std::min(lowest, breath->BreathEffectTimer());
        highest = std::max(highest, breath->BreathEffectTimer());
    }
    EXPECT_EQ(lowest, 5);
    EXPECT_EQ(highest, 40);
}

TEST_F(BreathTest, ADiveShowsNoBubblesUntilTheFirstBreathThenBreathesUntilItLeaves) {
    SwitchTo(game::GameplayType::UnderWater);
    ASSERT_TRUE(breath->IsActive());
    EXPECT_FALSE(bubbles->ActiveSelf());
    const int first = breath->BreathEffectTimer();
    ASSERT_GE(first, 5);
    const int heard = Breaths();
    // Makes first - 1 calls: with an interval of 5, four stay silent and the fifth, below,
    // breathes.
    for (int i = 1; i < first; ++i) breath->PerSecondProcess();
    EXPECT_EQ(Breaths(), heard);
    EXPECT_FALSE(bubbles->ActiveSelf());
    breath->PerSecondProcess();
    EXPECT_EQ(Breaths(), heard + 1);
    EXPECT_TRUE(bubbles->ActiveSelf());
    EXPECT_GE(breath->BreathEffectTimer(), 5);  // the next one is drawn

    SwitchTo(game::GameplayType::OverWater);
    EXPECT_FALSE(breath->IsActive());
    // 45 calls outlast the longest interval of 40, so a timer that still ran would have breathed
    // by now.
    for (int i = 0; i < 45; ++i) breath->PerSecondProcess();
    EXPECT_EQ(Breaths(), heard + 1);
}

}  // namespace
