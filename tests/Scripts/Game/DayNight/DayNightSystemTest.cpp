/*
 * Runs the day and night cycle in the game's scene and checks it from progress to picture.
 * Progress goes from 0 to 1 and wraps; a curve and the depth of the active body turn it into a day
 * factor, which blends night and day values of the sky, fog, terrain and water effects that the
 * current gameplay mode lets it touch. Several tests compare snapshots of the look taken before
 * and after a change. Saving, the intro's fixed hour and the first frame after a loaded start are
 * covered too, and the blending values are checked without a scene.
 */
#include "Scripts/Game/DayNight/DayNightSystem.h"

#include <gtest/gtest.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game/DayNight/DayNightParameter.h"
#include "engine/core/Base64.h"
#include "tests/support/WorldLookFixture.h"

namespace {

using game::GameplayType;
namespace DE = zenk::game::dictionary_json;
using DX = zenk::game::dictionary_json::DictionaryExtensions;

struct DayNightFixture : testing_support::WorldLookFixture {};

TEST_F(DayNightFixture, TheDayFactorFollowsTheCurveAndDarkensWithDepth) {
    PassStartGates();
    // The scene's curve: night until 0.2, full day from 0.32 to 0.68; the depth curve gives 0.75 at -125.
    struct Case {
        float progress;
        float y;
        float factor;
    };
    // At 0.26 the curve is halfway up its ramp, (0.26 - 0.2) / (0.32 - 0.2) = 0.5. At -125 the
    // depth curve takes away 0.75, so 0.5 * (1 - 0.75) = 0.125 is left; at -10 there is no
    // darkening yet and the 0.5 stays.
    const Case cases[] = {
        {0.5f, 0.0f, 1.0f},      {0.5f, -49.9f, 1.0f},   {0.5f, -50.0f, 1.0f},     {0.5f, -125.0f, 0.25f},
        {0.26f, -125.0f, 0.125f}, {0.26f, -10.0f, 0.5f}, {0.5f, -200.0f, 0.0f},    {0.5f, -200.01f, 0.0f},
        {0.1f, 0.0f, 0.0f},      {0.9f, -5.0f, 0.0f},    {1.5f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.progress << " at " << c.y);
        PlaceActiveBody({0.0f, c.y, 0.0f});
        dayNight->SetProgress(c.progress);
        EXPECT_NEAR(dayNight->GetParametersProgress(), c.factor, 1e-4f);
    }
    // Reads what the last row of the table left behind, 1.5 - 1 = 0.5, so a row added after it
    // would change this value.
    EXPECT_NEAR(dayNight->Progress(), 0.5f, 1e-6f) << "a progress past 1 wraps by one subtraction";
    EXPECT_NEAR(dayNight->CalculateCustomFinalProgress(0.26f), 0.5f, 1e-4f) << "no depth in the room's factor";
}

TEST_F(DayNightFixture, ADayLastsSixHundredSecondsAndWrapsToTheRest) {
    dayNight->ChangeCurrentDayProgress(0.25f);
    // 300 of the 600 seconds are half a day: 0.25 + 0.5 = 0.75. The next 450 seconds add 0.75
    // more, and 1.5 wraps to 0.5.
    for (int second = 0; second < 300; ++second) dayNight->PerFrameProcess(1.0f);
    EXPECT_NEAR(dayNight->Progress(), 0.75f, 1e-4f);
    for (int second = 0; second < 450; ++second) dayNight->PerFrameProcess(1.0f);
    EXPECT_NEAR(dayNight->Progress(), 0.5f, 1e-4f);
    dayNight->SetPausedByGameplay(true);
    // 100 seconds would move a running cycle by a sixth of a day, far outside the tolerance.
    dayNight->PerFrameProcess(100.0f);
    EXPECT_NEAR(dayNight->Progress(), 0.5f, 1e-4f) << "paused by the room's quests";
}

TEST_F(DayNightFixture, EachModeHandsTheFactorToItsOwnParts) {
    struct Case {
        const char* name;
        GameplayType mode;  // Unknown: before the start gates
        bool sky;           // ambient and sun
        bool skyOnly;       // fog colour and exposure
        bool underWater;    // terrain, fog material, caustics, god rays
    };
    // The row without a mode has to come first: it relies on no switch having happened yet, and
    // the loop never switches back to Unknown.
    const Case cases[] = {
        {"before gameplay", GameplayType::Unknown, false, false, false},
        {"over water", GameplayType::OverWater, true, true, false},
        {"under water", GameplayType::UnderWater, true, false, true},
        {"home room", GameplayType::Room, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode != GameplayType::Unknown) game->GetGameplaySwitchingSystem()->SwitchTo(c.mode, true);
        ASSERT_EQ(game->GetGameplaySwitchingSystem()->ActiveGameplayType(), c.mode);
        // The two extreme factors are applied directly, so a part that differs between the
        // snapshots is one the factor drives in this mode.
        dayNight->ApplyProgressChanges(1.0f);
        const testing_support::LookSnapshot day = Snapshot();
        dayNight->ApplyProgressChanges(0.0f);
        const testing_support::LookSnapshot night = Snapshot();
        // Comparing two booleans checks both directions: a flagged part must change, and an
        // unflagged part must stay as it was.
        EXPECT_EQ(day.ambient != night.ambient, c.sky);
        EXPECT_EQ(day.sun != night.sun, c.sky);
        EXPECT_EQ(day.fog != night.fog, c.skyOnly);
        EXPECT_EQ(day.exposure != night.exposure, c.skyOnly);
        EXPECT_EQ(day.terrainLight != night.terrainLight, c.underWater);
        EXPECT_EQ(day.terrainMinLighting != night.terrainMinLighting, c.underWater);
        EXPECT_EQ(day.fogStart != night.fogStart, c.underWater);
        EXPECT_EQ(day.fogEnd != night.fogEnd, c.underWater);
        EXPECT_EQ(day.caustic != night.caustic, c.underWater);
        EXPECT_EQ(day.godRays != night.godRays, c.underWater);
        // The comparison above shows just that the exposure does not vary with the factor; this
        // one pins the value it rests at.
        if (c.mode == GameplayType::UnderWater)
            EXPECT_EQ(night.exposure, sky->SkyboxExposureParameter().DefaultValue())
                << "under water the sky keeps its exposure";
    }
}

TEST_F(DayNightFixture, DisabledApplyingMovesTheFactorAndWritesNothing) {
    PassStartGates();
    dayNight->ChangeCurrentDayProgress(0.25f);
    // A frame of zero seconds applies the current progress without moving it, so the snapshot
    // belongs to 0.25.
    dayNight->PerFrameProcess(0.0f);
    const testing_support::LookSnapshot before = Snapshot();
    const float factor = dayNight->GetParametersProgress();
    dayNight->SetDisableApplying(true);
    // 60 seconds are a tenth of a day: progress goes from 0.25, still on the morning ramp, to
    // 0.35, which is full day on the curve.
    for (int i = 0; i < 60; ++i) dayNight->PerFrameProcess(1.0f);
    EXPECT_GT(dayNight->GetParametersProgress(), factor + 0.1f);
    EXPECT_EQ(Snapshot(), before);
    dayNight->SetDisableApplying(false);
    // Again no time passes, so the new look comes from the applying being switched back on.
    dayNight->PerFrameProcess(0.0f);
    EXPECT_NE(Snapshot(), before);
}

// Round trip of the save section. A progress of zero writes no key, and loading a map without the
// key must give zero back.
TEST_F(DayNightFixture, SectionDaHoldsTheRawProgressAndLeavesZeroOut) {
    struct Case {
        float progress;
        bool written;
    };
    // Negative zero compares equal to zero and is left out as well, while 1e-9 is written, so the
    // check for zero has no tolerance.
    for (const Case c : {Case{0.0f, false}, Case{-0.0f, false}, Case{1e-9f, true}, Case{0.38f, true}, Case{0.999f, true}}) {
        SCOPED_TRACE(c.progress);
        dayNight->ChangeCurrentDayProgress(c.progress);
        const DE::SaveMap map = dayNight->SaveToDictionary();
        EXPECT_EQ(map.Contains("Progress"), c.written);
        // Moves the progress away first. Otherwise a load that ignored the missing key would still
        // appear to restore 0.
        dayNight->ChangeCurrentDayProgress(0.7f);
        dayNight->LoadFromDictionary(&map);
        EXPECT_NEAR(dayNight->Progress(), c.progress, 1e-6f);
    }
    dayNight->ChangeCurrentDayProgress(0.7f);
    dayNight->LoadFromDictionary(nullptr);
    EXPECT_EQ(dayNight->Progress(), 0.0f) << "no section: progress 0";
}

TEST_F(DayNightFixture, ANewGameStartsInTheMorningAndTheIntroAtMidDay) {
    // The start-up prepared a new game: 0.38 over the random draw of Init.
    EXPECT_NEAR(dayNight->Progress(), 0.38f, 1e-6f);
    game->SetPrivacyPolicyAccepted();
    game->GetUI()->ForceCloseAllWindows();
    game->FinishMiniTutor();
    game->ActivateGameplay(true);
    // The new diver is made before the intro.
    FinishCharacterCreation();
    ASSERT_TRUE(game->GetCutsceneSystem()->IsPlaying());
    EXPECT_EQ(dayNight->Progress(), 0.5f);
    EXPECT_FLOAT_EQ(sky->SkyboxRotationSpeed(), -5.0f);
    EXPECT_FLOAT_EQ(SkyMaterial()->GetFloat("_Rotation"), 290.0f);
    // Over these 64 frames the rotation falls from 290 to 285, which is the speed of -5 applied
    // for one unit of time.
    Frames(64);
    EXPECT_EQ(dayNight->Progress(), 0.5f) << "the cycle stands while the intro plays";
    EXPECT_NEAR(SkyMaterial()->GetFloat("_Rotation"), 285.0f, 0.01f) << "the sky turns backwards";
    // Skipping has to end the intro's own sky speed as well, or the sky would go on turning
    // backwards in play.
    game->GetCutsceneSystem()->GetFirstCutscene()->Skip();
    EXPECT_FLOAT_EQ(sky->SkyboxRotationSpeed(), 0.25f);
}

// The day value is the first argument of SetValues and the night value the second. A factor of
// 0.25 gives 2 + (10 - 2) * 0.25 = 4 and a green of 0.5 + 0.5 * 0.25 = 0.625; -1 and 3 are clamped
// to the night and day ends.
TEST(DayNightParameterTest, ValuesBlendByTheClampedFactor) {
    game::FloatDayNightParameter value;
    value.SetValues(10.0f, 2.0f);
    game::ColorDayNightParameter color;
    color.SetValues({1, 1, 1, 1}, {0, 0.5f, 0, 1});
    struct Case {
        float factor;
        float value;
        float green;
    };
    for (const Case c : {Case{-1.0f, 2.0f, 0.5f}, Case{0.0f, 2.0f, 0.5f}, Case{0.25f, 4.0f, 0.625f},
                         Case{1.0f, 10.0f, 1.0f}, Case{3.0f, 10.0f, 1.0f}}) {
        SCOPED_TRACE(c.factor);
        EXPECT_FLOAT_EQ(value.GetValue(c.factor), c.value);
        EXPECT_FLOAT_EQ(color.GetValue(c.factor).g, c.green);
    }
}

}  // namespace

namespace {

// Kept as the game has it: after a loaded start the factor is computed on the first frame of play, so the
// switch that starts the gameplay shows night for that one frame.
struct LoadedDayFixture : testing_support::GameFixture {};

TEST_F(LoadedDayFixture, TheFirstSwitchAfterALoadedStartShowsFactorZeroForOneFrame) {
    // The save must be in the store before the scene loads and the start-up runs. Its progress is
    // the text "0.5", which has to read back as a number.
    tw.store.SetString("save", eng::Base64Encode(R"({"PP":1,"CS":{"FCS":1},"DA":{"Progress":"0.5"},"PL":{"Created":1},"MT":1})"));
    LoadScene();
    RunStartUp();
    game::DayNightSystem* dayNight = game->GetDayNightSystem();
    EXPECT_EQ(dayNight->Progress(), 0.5f);
    // 0.5 lies in the middle of the full day, so a factor of 0 here is the one not computed yet,
    // not a result of the curve.
    EXPECT_EQ(dayNight->GetParametersProgress(), 0.0f);
    eng::Material* sky = tw.world.Service<eng::RenderSettings>().Skybox();
    // The expected exposures are read from the scene's own parameter, so changing its values does
    // not break the test.
    const float night = game->GetSkySystem()->SkyboxExposureParameter().NightValue();
    const float day = game->GetSkySystem()->SkyboxExposureParameter().DayValue();
    ASSERT_EQ(game->GetGameplaySwitchingSystem()->ActiveGameplayType(), game::GameplayType::OverWater);
    EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), night);
    Frames(1);
    EXPECT_FLOAT_EQ(sky->GetFloat("_Exposure"), day);
}

}  // namespace
