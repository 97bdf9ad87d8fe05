/*
 * Checks the state that drawing reads: material properties and keywords, render queue ranges,
 * shader globals, pipeline settings and terrain samples. Several of these carry a revision number
 * that rises when something is written, and the cases pin down which calls raise it. Bad input is
 * expected to leave the state as it was and write a log line, so a LogCapture is opened just
 * before such calls.
 */
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/TerrainRenderer.h"
#include "tests/support/TestWorld.h"

namespace {

using Names = std::vector<std::string>;

// The world comes first because the material's initialiser creates an object in it.
struct MaterialFixture : ::testing::Test {
    testing_support::TestWorld tw;
    eng::Material& material = tw.world.CreateObject("Water").AddComponent<eng::Material>();
};

TEST_F(MaterialFixture, PropertiesReadBackAndMissingOnesAreNeutral) {
    // A missing float reads as 0, the same as one set to 0, so HasFloat is the way to tell them
    // apart.
    EXPECT_FALSE(material.HasFloat("_NormalTiling"));
    EXPECT_EQ(material.GetFloat("_NormalTiling"), 0.0f);
    EXPECT_EQ(material.GetColor("_Color"), eng::Vector4(0.0f));
    EXPECT_EQ(material.GetTexture("_MainTex"), "");

    const auto before = material.Revision();
    material.SetFloat("_NormalTiling", 0.12f);
    material.SetColor("_Color", {0.1f, 0.2f, 0.3f, 1.0f});
    material.SetInt("_Cull", 2);
    material.SetTexture("_MainTex", "caustics.png");
    material.SetFloat("_NormalTiling", 0.02f);
    EXPECT_EQ(material.GetFloat("_NormalTiling"), 0.02f);
    // The second write to the name replaced the first, and the value set through SetInt is not
    // listed among the floats.
    EXPECT_EQ(material.Floats().size(), 1u);
    EXPECT_EQ(material.GetColor("_Color"), eng::Vector4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_EQ(material.GetInt("_Cull"), 2);
    EXPECT_EQ(material.GetTexture("_MainTex"), "caustics.png");
    EXPECT_GT(material.Revision(), before);
}

TEST_F(MaterialFixture, KeywordsResolveAgainstTheShaderAndUnknownOnesSwitchNothing) {
    material.SetShaderKeywords({"_FOAM", "_WAVES", "_NORMALMAP"});
    const eng::LocalKeyword waves = material.FindKeyword("_WAVES");
    const eng::LocalKeyword foam = material.FindKeyword("_FOAM");
    material.EnableKeyword(waves);
    material.EnableKeyword(foam);
    material.EnableKeyword(waves);
    EXPECT_EQ(material.EnabledKeywords(), (Names{"_FOAM", "_WAVES"}));
    // Bits follow the order in which the shader's keywords were declared: _FOAM is bit 0, _WAVES
    // bit 1 and _NORMALMAP bit 2. The order of enabling, and enabling _WAVES twice, make no
    // difference.
    EXPECT_EQ(material.KeywordMask(), 0b011u);

    eng::LogCapture capture;
    const eng::LocalKeyword missing = material.FindKeyword("_GLITTER");
    EXPECT_FALSE(missing.IsValid());
    EXPECT_FALSE(capture.Lines().empty());
    const auto revision = material.Revision();
    material.EnableKeyword(missing);
    material.DisableKeyword(foam);
    material.DisableKeyword(foam);
    EXPECT_EQ(material.EnabledKeywords(), (Names{"_WAVES"}));
    // Three calls raise the revision by one: the invalid keyword changes nothing, the first
    // disable switches _FOAM off, and the second finds it off already.
    EXPECT_EQ(material.Revision(), revision + 1);
}

TEST(RenderQueueTest, QueuesFallIntoTheirKinds) {
    struct Case {
        int queue;
        eng::RenderQueueKind kind;
    };
    // The pairs 2449 and 2450, and 2500 and 2501, sit on either side of the two borders.
    const Case cases[] = {
        {1000, eng::RenderQueueKind::Opaque},      {2000, eng::RenderQueueKind::Opaque},
        {2449, eng::RenderQueueKind::Opaque},      {2450, eng::RenderQueueKind::AlphaTested},
        {2500, eng::RenderQueueKind::AlphaTested}, {2501, eng::RenderQueueKind::Transparent},
        {3000, eng::RenderQueueKind::Transparent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        EXPECT_EQ(eng::QueueKind(c.queue), c.kind);
    }
}

TEST(ShaderGlobalsTest, TimeVectorAndNamedValues) {
    testing_support::TestWorld tw;
    auto& globals = tw.world.Service<eng::ShaderGlobals>();
    globals.SetTime(10.0);
    // The vector holds t/20, t, 2t and 3t, so 10 seconds give 0.5, 10, 20 and 30.
    EXPECT_EQ(globals.GetVector("_Time"), eng::Vector4(0.5f, 10.0f, 20.0f, 30.0f));
    EXPECT_EQ(globals.GetFloat("_TerrainMinLighting"), 0.0f);
    globals.SetFloat("_TerrainMinLighting", 0.3f);
    globals.SetColor("_TerrainGIColor", {1, 0, 0, 1});
    EXPECT_EQ(globals.GetFloat("_TerrainMinLighting"), 0.3f);
    EXPECT_EQ(globals.GetColor("_TerrainGIColor"), eng::Vector4(1, 0, 0, 1));
}

TEST(RenderSettingsTest, EveryDepthModeWriteCountsAndADestroyedSkyboxIsForgotten) {
    testing_support::TestWorld tw;
    auto& settings = tw.world.Service<eng::RenderSettings>();
    const auto revision = settings.PipelineRevision();
    settings.SetDepthCopyMode(eng::DepthCopyMode::AfterOpaques);
    settings.SetDepthCopyMode(eng::DepthCopyMode::AfterOpaques);
    // Writing the same mode again still counts, unlike disabling a material keyword twice.
    EXPECT_EQ(settings.PipelineRevision(), revision + 2);

    eng::SceneObject& sky = tw.world.CreateObject("Sky");
    // The settings are given a bare pointer, so they must let go of it once the object is
    // destroyed, or Skybox would hand out a dangling one.
    settings.SetSkybox(&sky.AddComponent<eng::Material>());
    tw.Frames(1);
    tw.world.Destroy(&sky);
    tw.Frames(1);
    EXPECT_EQ(settings.Skybox(), nullptr);
}

// The terrain's corner is the object's position plus the origin: x = 100 - 10 = 90 and z = 0 - 10
// = -10. Heights take the origin's -5 but not the object's -40.
struct TerrainFixture : ::testing::Test {
    testing_support::TestWorld tw;
    eng::SceneObject& object = tw.world.CreateObject("Terrain");
    eng::TerrainRenderer& terrain = object.AddComponent<eng::TerrainRenderer>();

    void SetUp() override {
        // 3 x 3 samples 10 m apart: heights rise along +X by 1 per sample and along +Z by 10.
        terrain.SetHeights({0, 1, 2, 10, 11, 12, 20, 21, 22}, 3);
        terrain.SetCellSize(10.0f);
        terrain.SetOrigin({-10.0f, -5.0f, -10.0f});
        object.GetTransform().SetPosition({100.0f, -40.0f, 0.0f});
    }
};

TEST_F(TerrainFixture, SampleHeightIsBilinearRelativeToTheObjectAndIgnoresY) {
    struct Case {
        eng::Vector3 position;
        float expected;
    };
    // Last case: x is held at the first column, and z = 5 lies 15 m past the first row, half way
    // between rows 1 and 2. That gives (10 + 20) / 2 - 5 = 10.
    const Case cases[] = {
        {{90.0f, 0.0f, -10.0f}, -5.0f},      // first sample
        {{90.0f, 500.0f, -10.0f}, -5.0f},    // y plays no part
        {{95.0f, -500.0f, -5.0f}, 0.5f},     // middle of the first cell: (0 + 1 + 10 + 11) / 4 - 5
        {{110.0f, 0.0f, 10.0f}, 17.0f},      // last sample
        {{500.0f, 0.0f, 500.0f}, 17.0f},     // outside: the edge
        {{-500.0f, 0.0f, 5.0f}, 10.0f},      // outside in x, between rows in z
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position.x);
        EXPECT_NEAR(terrain.SampleHeight(c.position), c.expected, 1e-4f);
    }
}

TEST_F(TerrainFixture, DetailResolutionClearsLayersAsTheEngineDoes) {
    terrain.SetDetailPrototypes({eng::DetailPrototype{"kelp"}, eng::DetailPrototype{"grass"}});
    terrain.SetDetailResolution(4, 16);
    ASSERT_EQ(terrain.DetailLayerCount(), 2);
    // A layer has resolution squared cells, so a resolution of 4 needs 16 counts.
    std::vector<int> counts(16, 0);
    counts[5] = 3;
    terrain.SetDetailLayer(1, counts);
    EXPECT_EQ(terrain.GetDetailLayer(1), counts);

    eng::LogCapture capture;
    // Three counts do not fit 16 cells, so the layer keeps its old contents. This and the ask for
    // layer 7 log one line each, which makes the two lines counted below.
    terrain.SetDetailLayer(1, std::vector<int>(3, 1));
    EXPECT_EQ(terrain.GetDetailLayer(1), counts);
    EXPECT_TRUE(terrain.GetDetailLayer(7).empty());
    EXPECT_EQ(capture.Lines().size(), 2u);

    // The resolution stays at 4 and just the patch size changes, yet the layers are cleared all
    // the same. Code that sets the resolution must do so before it fills the layers.
    terrain.SetDetailResolution(4, 32);
    EXPECT_EQ(terrain.DetailResolutionPerPatch(), 32);
    EXPECT_EQ(terrain.GetDetailLayer(1), std::vector<int>(16, 0));
}

}  // namespace
