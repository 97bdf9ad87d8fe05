/*
 * Drives the sky through the running game and reads the results back from the render settings and
 * the skybox material, which the tests share with the day cycle and the light system. Quality is
 * set before the depth mode is applied or the room is entered, because the mode used in the room
 * depends on it. Switching to the room puts a fixed look in place and suspends the day cycle's
 * writes; switching out or quitting has to undo that.
 */
#include "Scripts/Game/Sky/SkySystem.h"

#include <gtest/gtest.h>

#include "Scripts/Game/Lights/LightSystem.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "tests/support/WorldLookFixture.h"

namespace {

using game::GeneralGraphicsQualityType;

struct SkyFixture : testing_support::WorldLookFixture {};

TEST_F(SkyFixture, TheSkyTurnsOnFromTheRestPastThreeSixty) {
    struct Case {
        float from;
        float seconds;
        float to;
    };
    // The sky turns 0.25 degrees a second and wraps only when strictly past 360: 359.9 + 0.25 =
    // 360.15 becomes 0.15, while 359.75 + 0.25 lands on 360 and stays there instead of becoming 0.
    for (const Case c : {Case{359.9f, 1.0f, 0.15f}, Case{10.0f, 4.0f, 11.0f}, Case{359.75f, 1.0f, 360.0f}}) {
        SCOPED_TRACE(c.from);
        sky->SetSkyboxRotationAngle(c.from);
        sky->RotateSky(c.seconds);
        EXPECT_NEAR(SkyMaterial()->GetFloat("_Rotation"), c.to, 1e-3f);
    }
}

TEST_F(SkyFixture, TheDepthCopyModeIsWrittenOnlyWhenItChanges) {
    struct Case {
        GeneralGraphicsQualityType quality;
        eng::DepthCopyMode inRoom;
    };
    for (const Case c : {Case{GeneralGraphicsQualityType::Medium, eng::DepthCopyMode::AfterOpaques},
                         Case{GeneralGraphicsQualityType::Low, eng::DepthCopyMode::AfterTransparents}}) {
        SCOPED_TRACE(static_cast<int>(c.quality));
        game->GetQualitySystem()->ChangeQuality(c.quality);
        // Read after the quality change, so that only revisions caused by the depth mode calls are
        // counted.
        const auto before = render->PipelineRevision();
        const bool changes = render->GetDepthCopyMode() != c.inRoom;
        sky->ApplyDepthModeForAmbientOcclusion();
        // The repeated call must leave the revision alone. At Low the room mode equals the
        // default, so neither pair of calls adds a revision; a real change adds one on the way in
        // and one on the way back.
        sky->ApplyDepthModeForAmbientOcclusion();
        EXPECT_EQ(render->GetDepthCopyMode(), c.inRoom);
        EXPECT_EQ(render->PipelineRevision(), before + (changes ? 1 : 0));
        sky->ApplyDefaultDepthMode();
        sky->ApplyDefaultDepthMode();
        EXPECT_EQ(render->GetDepthCopyMode(), eng::DepthCopyMode::AfterTransparents);
        EXPECT_EQ(render->PipelineRevision(), before + (changes ? 2 : 0));
    }
}

TEST_F(SkyFixture, TheHomeRoomShowsMidDayItsOwnAmbientTwoLightsAndNoSun) {
    PassStartGates();
    game->GetQualitySystem()->ChangeQuality(GeneralGraphicsQualityType::High);
    dayNight->ChangeCurrentDayProgress(0.0f);
    Frames(1);
    game->GetGameplaySwitchingSystem()->SwitchTo(game::GameplayType::Room, true);
    EXPECT_TRUE(dayNight->IsApplyingDisabled());
    EXPECT_FLOAT_EQ(SkyMaterial()->GetFloat("_Exposure"), sky->SkyboxExposureParameter().DayValue())
        << "the room shows the curve at mid-day";
    EXPECT_EQ(render->AmbientColor(), eng::Vector4(0.45f, 0.42f, 0.39f, 1.0f)) << "the room's own ambient";
    EXPECT_EQ(render->AdditionalLightsCount(), 2);
    EXPECT_FALSE(game->GetLightSystem()->IsDirectionalLightVisible());
    EXPECT_EQ(render->GetDepthCopyMode(), eng::DepthCopyMode::AfterOpaques);
    EXPECT_TRUE(tw.world.Find("World/HomeRoom")->ActiveSelf());
    // With applying still enabled, these frames would let the day cycle overwrite the room's
    // ambient.
    Frames(30);
    EXPECT_EQ(render->AmbientColor(), eng::Vector4(0.45f, 0.42f, 0.39f, 1.0f)) << "applying stays off inside";

    game->GetGameplaySwitchingSystem()->SwitchTo(game::GameplayType::OverWater, true);
    EXPECT_FALSE(dayNight->IsApplyingDisabled());
    EXPECT_EQ(render->AdditionalLightsCount(), game::LightSystem::DefaultAdditionalLightCount);
    EXPECT_TRUE(game->GetLightSystem()->IsDirectionalLightVisible());
    EXPECT_EQ(render->GetDepthCopyMode(), eng::DepthCopyMode::AfterTransparents);
    EXPECT_FALSE(tw.world.Find("World/HomeRoom")->ActiveSelf());
}

TEST_F(SkyFixture, QuitPutsBackTheRecordedSkyPipelineAndLightLimit) {
    // These values must be taken before the gates are passed and the day progress is changed,
    // since they are what quitting has to bring back.
    const eng::Vector4 ambient = render->AmbientColor();
    const eng::Vector4 fog = render->FogColor();
    const float exposure = SkyMaterial()->GetFloat("_Exposure");
    const float sun = render->Sun()->Intensity();
    const int lights = render->AdditionalLightsCount();
    PassStartGates();
    game->GetQualitySystem()->ChangeQuality(GeneralGraphicsQualityType::High);
    dayNight->ChangeCurrentDayProgress(0.0f);
    Frames(10);
    game->GetGameplaySwitchingSystem()->SwitchTo(game::GameplayType::Room, true);
    // Without a changed ambient, the comparison after quitting would pass even if nothing were
    // restored.
    ASSERT_NE(render->AmbientColor(), ambient);

    sky->ProcessApplicationQuit();
    game->GetLightSystem()->ProcessApplicationQuit();
    EXPECT_EQ(render->AmbientColor(), ambient);
    EXPECT_EQ(render->FogColor(), fog);
    EXPECT_FLOAT_EQ(SkyMaterial()->GetFloat("_Exposure"), exposure);
    EXPECT_FLOAT_EQ(render->Sun()->Intensity(), sun);
    EXPECT_FLOAT_EQ(SkyMaterial()->GetFloat("_Rotation"), 0.0f) << "the rotation the material was loaded with";
    EXPECT_EQ(render->GetDepthCopyMode(), eng::DepthCopyMode::AfterTransparents);
    EXPECT_EQ(render->AdditionalLightsCount(), lights);
    // The recorded limit differs from the game's default, so the check above cannot be met by
    // resetting to that default, as leaving the room does.
    EXPECT_NE(lights, game::LightSystem::DefaultAdditionalLightCount);
}

}  // namespace
