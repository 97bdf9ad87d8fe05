/*
 * Exercises how the terrain system drives the terrain renderer, the plant material and the global
 * shader values. Most tests start from the fixture's loaded world, change the quality or call the
 * terrain system, then read the renderer, the material keyword or the globals back. The last test
 * instead loads a tiny scene text of its own to check that faulty content is refused.
 */
#include "Scripts/Game/Terrain/TerrainSystem.h"

#include <gtest/gtest.h>

#include <vector>

#include "Scripts/Game/Quality/QualitySystem.h"
#include "engine/render/TerrainRenderer.h"
#include "tests/support/WorldLookFixture.h"

namespace {

using game::GeneralGraphicsQualityType;

// Adds the renderer behind the terrain system to the shared world set-up. The pointer is borrowed
// from that system and is null until SetUp has run.
struct TerrainFixture : testing_support::WorldLookFixture {
    eng::TerrainRenderer* floor = nullptr;
    void SetUp() override {
        // Has to come first, because terrain is used on the next line and comes from the base
        // fixture.
        WorldLookFixture::SetUp();
        floor = terrain->Terrain();
        ASSERT_NE(floor, nullptr);
    }
    // Plants in every layer, so that a lost layer shows.
    std::vector<std::vector<int>> PlantEveryLayer() {
        floor->SetDetailPrototypes({eng::DetailPrototype{"kelp"}, eng::DetailPrototype{"grass"}});
        // Only the resolution changes: 8 by 8 cells, hence the 64 counts per layer. The patch size
        // is passed back as it was.
        floor->SetDetailResolution(8, floor->DetailResolutionPerPatch());
        std::vector<std::vector<int>> layers;
        for (int layer = 0; layer < floor->DetailLayerCount(); ++layer) {
            std::vector<int> counts(64);
            // The factor makes the layers differ: layer 0 begins 0, 3, 1 and layer 1 begins 0, 4,
            // 3. Swapped layers would therefore show as well as lost ones.
            for (int i = 0; i < 64; ++i) counts[static_cast<std::size_t>(i)] = (i * (layer + 3)) % 5;
            floor->SetDetailLayer(layer, counts);
            layers.push_back(counts);
        }
        return layers;
    }
};

TEST_F(TerrainFixture, QualitySetsPixelErrorDensityWindAndTheDetailPatches) {
    eng::Material* plants = Material("World/Look/Materials/Plants");
    struct Case {
        GeneralGraphicsQualityType quality;
        float pixelError;
        float density;
        int perPatch;
        bool wind;
    };
    // The levels are deliberately out of order: wind goes off, on, off, on, so a keyword left over
    // from the previous case fails the next one.
    const Case cases[] = {
        {GeneralGraphicsQualityType::Low, 50.0f, 0.1f, 128, false},
        {GeneralGraphicsQualityType::High, 20.0f, 0.75f, 32, true},
        {GeneralGraphicsQualityType::Medium, 35.0f, 0.35f, 64, false},
        {GeneralGraphicsQualityType::VeryHigh, 10.0f, 1.0f, 32, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.quality));
        game->GetQualitySystem()->ChangeQuality(c.quality);
        EXPECT_FLOAT_EQ(floor->PixelError(), c.pixelError);
        EXPECT_FLOAT_EQ(floor->DetailObjectDensity(), c.density);
        EXPECT_EQ(floor->DetailResolutionPerPatch(), c.perPatch);
        EXPECT_EQ(plants->IsKeywordEnabled("_WIND_ON"), c.wind);
    }
}

TEST_F(TerrainFixture, DetailLayersAreUntouchedWhenThePatchSizeStaysAndCarriedOverWhenItChanges) {
    game->GetQualitySystem()->ChangeQuality(GeneralGraphicsQualityType::High);
    const std::vector<std::vector<int>> layers = PlantEveryLayer();
    // The revision stands still only if the layers are not written again, which equal contents
    // alone could not show.
    const auto revision = floor->DetailRevision();
    game->GetQualitySystem()->ChangeQuality(GeneralGraphicsQualityType::VeryHigh);  // 32 as before
    EXPECT_EQ(floor->DetailRevision(), revision);

    game->GetQualitySystem()->ChangeQuality(GeneralGraphicsQualityType::Low);  // 128
    EXPECT_EQ(floor->DetailResolutionPerPatch(), 128);
    EXPECT_EQ(floor->DetailResolution(), 8);
    // A new patch size must not cost any plants: each layer is compared in full with the counts
    // planted before.
    for (int layer = 0; layer < floor->DetailLayerCount(); ++layer) {
        SCOPED_TRACE(layer);
        EXPECT_EQ(floor->GetDetailLayer(layer), layers[static_cast<std::size_t>(layer)]);
    }
}

TEST_F(TerrainFixture, TheHeightUnderAPointIgnoresItsY) {
    for (const eng::Vector3 point : {eng::Vector3(5, 0, 5), eng::Vector3(-120, 0, 60), eng::Vector3(3000, 0, 0)}) {
        SCOPED_TRACE(point.x);
        const float height = terrain->GetTerrainHeight(point);
        // Compared exactly and not within a tolerance, as the point's own y must not enter the
        // result at all. The same holds for a point far above.
        EXPECT_EQ(terrain->GetTerrainHeight(point + eng::Vector3(0, -500, 0)), height);
        EXPECT_EQ(terrain->GetTerrainHeight(point + eng::Vector3(0, 800, 0)), height);
        // The ground lies below zero even at x = 3000.
        EXPECT_LT(height, 0.0f);
    }
}

TEST_F(TerrainFixture, UnderWaterTheGlobalsFollowTheDayAndQuitPutsBackDayLightAndWind) {
    // Noted before the first change, because quitting puts this value back, while the colour
    // returns to its day value.
    const float minLightingAtLoad = globals->GetFloat("_TerrainMinLighting");
    // Progress 0 is full night, so both globals must move away from their day values before the
    // quit can restore them.
    terrain->ApplyUnderWaterDayNightProgress(0.0f);
    EXPECT_EQ(globals->GetColor("_TerrainGIColor"), terrain->TerrainGIColorParameter().NightValue());
    EXPECT_FLOAT_EQ(globals->GetFloat("_TerrainMinLighting"), terrain->TerrainMinLightingParameter().NightValue());
    // Switched off so that the keyword check at the end sees the quit turn it on again.
    terrain->SetPlantWind(false);
    terrain->ProcessApplicationQuit();
    EXPECT_EQ(globals->GetColor("_TerrainGIColor"), terrain->TerrainGIColorParameter().DayValue());
    EXPECT_FLOAT_EQ(globals->GetFloat("_TerrainMinLighting"), minLightingAtLoad);
    EXPECT_TRUE(Material("World/Look/Materials/Plants")->IsKeywordEnabled("_WIND_ON"));
}

TEST(TerrainContentTest, AnEmptyPlantMaterialListIsRefused) {
    testing_support::TestWorld tw;
    eng::ComponentRegistry registry;
    // The type has to be known to the loader, so that the one error expected below is about the
    // field and not about the component.
    registry.Register<game::TerrainSystem>();
    eng::LogCapture log;
    eng::SceneLoader loader(tw.world, registry);
    EXPECT_FALSE(loader.LoadText(
        R"({"format": 1, "objects": [{"name": "T", "components": [{"type": "TerrainSystem", "fields": {"_withWindPlantMaterials": []}}]}]})",
        "t.json"));
    ASSERT_EQ(loader.Errors().size(), 1u);
    EXPECT_NE(loader.Errors()[0].find("_withWindPlantMaterials"), std::string::npos) << loader.Errors()[0];
    // A refused scene leaves nothing behind, not even the object whose component failed.
    EXPECT_EQ(tw.world.Find("T"), nullptr);
}

}  // namespace
