/*
 * Checks how the look of the water follows depth, quality level and the switch between over and
 * under water. The depth factor is tested alone in a bare world; the other tests use the loaded
 * look and read the results from the surface material, the caustic projector and the god rays.
 * They drive the water system directly or through the quality and gameplay switching systems. The
 * last test checks that quitting puts the loaded look back.
 */
#include "Scripts/Game/Water/WaterSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Game/Caustic/CausticSystem.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "Scripts/Game/Quality/WaterSurfaceQuality.h"
#include "Scripts/Game/Water/WaterDepthFactorSystem.h"
#include "tests/support/WorldLookFixture.h"

namespace {

using Names = std::vector<std::string>;
using game::WaterSurfaceQualityType;

TEST(WaterDepthFactorTest, FullDayAboveMinusFiftyFullNightBelowMinusTwoHundredTheCurveBetween) {
    testing_support::TestWorld tw;
    auto& depth = tw.world.CreateObject("Depth").AddComponent<game::WaterDepthFactorSystem>();
    // Ends short of 1, so that -200 itself shows the curve and not the full-night rule.
    depth.SetCurve(eng::Curve::Linear(0.0f, 0.0f, 1.0f, 0.9f));
    struct Case {
        float y;
        float factor;
    };
    // The curve runs over the stretch from -50 to -200: -125 lies (125 - 50) / 150 = 0.5 of the
    // way down, and 0.5 * 0.9 gives 0.45. At -200.01 the factor jumps from 0.9 to 1.
    for (const Case c : {Case{10.0f, 0.0f}, Case{-49.9f, 0.0f}, Case{-50.0f, 0.0f}, Case{-125.0f, 0.45f},
                         Case{-200.0f, 0.9f}, Case{-200.01f, 1.0f}, Case{-5000.0f, 1.0f}}) {
        SCOPED_TRACE(c.y);
        EXPECT_NEAR(depth.GetDayNightDepthFactor(c.y), c.factor, 1e-5f);
        // The system also keeps the last factor it worked out, so this is read after the call
        // above.
        EXPECT_NEAR(depth.DayNightWaterDepthFactor(), c.factor, 1e-5f);
    }
}

struct WaterFixture : testing_support::WorldLookFixture {
    eng::Material* surface = nullptr;
    void SetUp() override {
        WorldLookFixture::SetUp();
        // The tests read the material that the water system itself changes, so each state applied
        // shows here at once.
        surface = water->WaterSurface()->WaterMaterial();
        ASSERT_NE(surface, nullptr);
    }
};

// Goes through the four qualities over water, then under water. The cases share one material, so a
// keyword left on by the case before shows up as a mismatch: going from VeryHigh over water to Low
// under water has to switch off three of them.
TEST_F(WaterFixture, EachWaterQualityAndStateGivesItsKeywordsTilingAndQueue) {
    struct Case {
        WaterSurfaceQualityType quality;
        bool underWater;
        // Compared as an ordered list, so the names stand in alphabetical order.
        Names keywords;
    };
    const Case cases[] = {
        {WaterSurfaceQualityType::Low, false, {"_ENVIRONMENTREFLECTIONS_OFF", "_NORMALMAP", "_WAVES"}},
        {WaterSurfaceQualityType::Medium, false, {"_ENVIRONMENTREFLECTIONS_OFF", "_FOAM", "_NORMALMAP", "_WAVES"}},
        {WaterSurfaceQualityType::High, false, {"_FOAM", "_NORMALMAP", "_WAVES"}},
        {WaterSurfaceQualityType::VeryHigh, false, {"_FOAM", "_NORMALMAP", "_TRANSLUCENCY", "_WAVES"}},
        {WaterSurfaceQualityType::Low, true, {"_ENVIRONMENTREFLECTIONS_OFF", "_FOAM"}},
        {WaterSurfaceQualityType::Medium, true, {"_ENVIRONMENTREFLECTIONS_OFF", "_FOAM", "_NORMALMAP"}},
        {WaterSurfaceQualityType::High, true, {"_FOAM", "_NORMALMAP"}},
        {WaterSurfaceQualityType::VeryHigh, true, {"_FOAM", "_NORMALMAP", "_TRANSLUCENCY", "_WAVES"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.quality) << (c.underWater ? " under" : " over"));
        // The quality is set before the state is applied, as the keywords depend on both.
        game->GetQualitySystem()->WaterSurfaceQuality()->ChangeQuality(c.quality);
        if (c.underWater) {
            water->ApplyUnderWaterState();
        } else {
            water->ApplyOverWaterState();
        }
        EXPECT_EQ(surface->EnabledKeywords(), c.keywords);
        // From here on the values depend on the state alone; the quality makes no difference to
        // them.
        EXPECT_FLOAT_EQ(surface->GetFloat("_NormalTiling"), c.underWater ? 0.02f : 0.12f);
        EXPECT_FLOAT_EQ(surface->GetFloat("_NormalSpeed"), c.underWater ? 0.03f : 0.12f);
        EXPECT_FLOAT_EQ(surface->GetFloat("_FoamSubTiling"), c.underWater ? 0.1f : 0.5f);
        EXPECT_EQ(surface->GetRenderQueue(), c.underWater ? 2500 : 3000);
        EXPECT_EQ(water->GetCausticSystem()->CausticRoot()->ActiveSelf(), c.underWater);
        EXPECT_EQ(tw.world.Find("World/Look/GodRays")->ActiveSelf(), c.underWater);
    }
}

TEST_F(WaterFixture, AWaterQualityChangeUnderWaterReappliesTheUnderWaterStateAtOnce) {
    PassStartGates();
    game->GetQualitySystem()->WaterSurfaceQuality()->ChangeQuality(WaterSurfaceQualityType::Low);
    game->GetGameplaySwitchingSystem()->SwitchTo(game::GameplayType::UnderWater, true);
    EXPECT_EQ(surface->EnabledKeywords(), (Names{"_ENVIRONMENTREFLECTIONS_OFF", "_FOAM"}));
    // No state is applied by hand after this: the change itself has to bring the new keywords and
    // keep the under-water queue of 2500.
    game->GetQualitySystem()->WaterSurfaceQuality()->ChangeQuality(WaterSurfaceQualityType::VeryHigh);
    EXPECT_EQ(surface->EnabledKeywords(), (Names{"_FOAM", "_NORMALMAP", "_TRANSLUCENCY", "_WAVES"}));
    EXPECT_EQ(surface->GetRenderQueue(), 2500);
}

// The rays stand 50 units along the camera's forward direction, with its vertical part dropped and
// the rest not stretched back to full length. Looking straight down gives no offset; a pitch of 60
// degrees gives 50 * cos 60 = 25, so z goes from 5 to 30.
TEST_F(WaterFixture, GodRaysKeepTheirHeightAndSlideAheadOfTheCameraHeading) {
    game::PlayerCharacter* body = game->GetPlayerCharacterSystem()->UnderWaterCharacter();
    eng::Transform& camera = body->CachedCameraTransform()->GetTransform();
    eng::Transform& rays = tw.world.Find("World/Look/GodRays")->GetTransform();
    // Read before the first sync, as the height that no camera move may change.
    const float raysHeight = rays.Position().y;
    struct Case {
        const char* name;
        eng::Vector3 euler;
        eng::Vector3 expected;  // y is the rays' own height
    };
    const Case cases[] = {
        {"straight down", {90, 0, 0}, {10, raysHeight, 5}},
        {"ahead along +Z", {0, 0, 0}, {10, raysHeight, 55}},
        {"to the right", {0, 90, 0}, {60, raysHeight, 5}},
        {"half down", {60, 0, 0}, {10, raysHeight, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera.SetPosition({10, -30, 5});
        camera.SetEulerAngles(c.euler);
        // Turned away on purpose in each case, so that the last check shows the sync sets the
        // water's own heading back to 0.
        water->Object().GetTransform().SetEulerAngles({0, 45, 0});
        water->SyncUnderWaterGodRaysPosition(body);
        EXPECT_NEAR(rays.Position().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(rays.Position().y, c.expected.y, 1e-3f);
        EXPECT_NEAR(rays.Position().z, c.expected.z, 1e-3f);
        EXPECT_NEAR(water->Object().GetTransform().EulerAngles().y, 0.0f, 1e-3f);
    }
}

TEST_F(WaterFixture, TheCausticProjectorFollowsTheCameraButNotBelowMinusOneFifty) {
    game::PlayerCharacter* body = game->GetPlayerCharacterSystem()->UnderWaterCharacter();
    eng::Transform& camera = body->CachedCameraTransform()->GetTransform();
    game::CausticSystem* caustic = water->GetCausticSystem();
    struct Case {
        eng::Vector3 camera;
        eng::Vector3 projector;
    };
    // Down to -150 the projector sits exactly at the camera. From -300 its height is held at -150,
    // while x and z still follow.
    for (const Case c : {Case{{3, -20, 4}, {3, -20, 4}}, Case{{-7, -150, 2}, {-7, -150, 2}},
                         Case{{5, -300, -9}, {5, -150, -9}}}) {
        SCOPED_TRACE(c.camera.y);
        camera.SetPosition(c.camera);
        caustic->SyncUnderWaterCausticPosition(body);
        EXPECT_EQ(caustic->CausticRoot()->GetTransform().Position(), c.projector);
    }
}

TEST_F(WaterFixture, TheCausticProjectorIsAsWideAsTheQualityAllows) {
    struct Case {
        game::GeneralGraphicsQualityType quality;
        float diameter;
    };
    // Goes from Low up to VeryHigh and back down to Medium, so the projector has to shrink as well
    // as grow.
    for (const Case c : {Case{game::GeneralGraphicsQualityType::Low, 200.0f},
                         Case{game::GeneralGraphicsQualityType::VeryHigh, 310.0f},
                         Case{game::GeneralGraphicsQualityType::Medium, 250.0f}}) {
        SCOPED_TRACE(c.diameter);
        game->GetQualitySystem()->ChangeQuality(c.quality);
        EXPECT_EQ(water->GetCausticSystem()->CausticRoot()->GetTransform().LocalScale(), eng::Vector3(c.diameter));
    }
}

TEST_F(WaterFixture, QuitPutsBackTheDayNightDefaultsThenTheOverWaterState) {
    const testing_support::LookSnapshot loaded = Snapshot();
    game->GetGameplaySwitchingSystem()->SwitchTo(game::GameplayType::UnderWater, true);
    water->ApplyUnderWaterDayNightProgress(0.0f);
    // Makes sure the under-water look really moved the fog; otherwise the comparisons after
    // quitting would prove nothing.
    ASSERT_NE(Snapshot().fogStart, loaded.fogStart);
    water->ProcessApplicationQuit();
    const testing_support::LookSnapshot quit = Snapshot();
    EXPECT_EQ(quit.fogStart, loaded.fogStart);
    EXPECT_EQ(quit.fogEnd, loaded.fogEnd);
    EXPECT_EQ(quit.caustic, loaded.caustic);
    EXPECT_EQ(quit.godRays, loaded.godRays);
    // 3000 and a hidden caustic root are the marks of the over-water state, reached here by
    // quitting alone, without a switch back.
    EXPECT_EQ(surface->GetRenderQueue(), 3000);
    EXPECT_FALSE(water->GetCausticSystem()->CausticRoot()->ActiveSelf());
}

}  // namespace
