/*
 * Builds small worlds of cameras, meshes, lights, terrain and settings, renders them through the
 * view into a recording backend, and checks the frame that comes out. A test changes the world,
 * asks the fixture for a frame, and compares the drawn names, the chosen camera or the frame's
 * values with what it expects. Frames are produced on demand: each call of a fixture helper that
 * reads the view renders again, so a change shows up in the next call. World time moves
 * separately, when a test runs frames or ends one, and some checks need that to come first. The
 * later tests fill the same components from scene text and check how bad values are refused or
 * replaced.
 */
#include "engine/render/RenderView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/render/AdditionalLight.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleField.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenPass.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/TerrainRenderer.h"
#include "tests/support/TestWorld.h"

namespace {

using Names = std::vector<std::string>;

// Each TEST_F gets its own fixture object, so world, view and backend start fresh and nothing
// carries over between tests. Within one test they are shared by all renders.
struct RenderFixture : ::testing::Test {
    testing_support::TestWorld tw;
    eng::RenderView view;
    eng::RecordingRenderBackend backend;

    // Gives the object its position and rotation before the camera is added. The depth is set
    // last, so the camera exists for a moment with its default depth; no frame is rendered in
    // between.
    eng::Camera& AddCamera(const std::string& name, float depth, eng::Vector3 position = {0, 0, 0},
                           eng::Vector3 euler = {0, 0, 0}) {
        eng::SceneObject& object = tw.world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(euler);
        eng::Camera& camera = object.AddComponent<eng::Camera>();
        camera.SetDepth(depth);
        return camera;
    }
    eng::MeshRenderer& AddMesh(const std::string& name, eng::Vector3 position,
                               eng::Vector4 color = {1, 1, 1, 1}) {
        eng::SceneObject& object = tw.world.CreateObject(name);
        object.GetTransform().SetPosition(position);
        eng::MeshRenderer& mesh = object.AddComponent<eng::MeshRenderer>();
        mesh.SetColor(color);
        return mesh;
    }
    // Hands out the backend's frame by reference and copies nothing. The 16:9 aspect used here has
    // to match the one passed to WorldToViewportPoint in the matrix test, or the two would
    // describe different views.
    const eng::RenderFrame& Render() {
        view.Render(tw.world, 16.0f / 9.0f, backend);
        return backend.LastFrame();
    }
    // Renders first and then reads, so the name reflects the world as it stands at the call. The
    // camera pointer is followed after hasCamera is checked, and a frame without one gives
    // "(none)".
    std::string CameraName() {
        const eng::RenderFrame& frame = Render();
        return frame.hasCamera ? frame.camera.camera->Object().Name() : "(none)";
    }
    // Renders once and lists the items in the frame's order, so comparing the result checks draw
    // order as well as which renderers survived.
    Names DrawnNames() {
        Names names;
        for (const eng::RenderItem& item : Render().items) names.push_back(item.renderer->Object().Name());
        return names;
    }
};

// The steps build on one another, so their order matters. Low has depth 0, High and AlsoHigh have
// 2, and the nested camera has 5.
TEST_F(RenderFixture, TheHighestDepthAmongLiveCamerasLooksAndTiesGoToTheFirst) {
    eng::Camera& low = AddCamera("Low", 0.0f);
    eng::Camera& high = AddCamera("High", 2.0f);
    eng::Camera& alsoHigh = AddCamera("AlsoHigh", 2.0f);
    eng::SceneObject& holder = tw.world.CreateObject("Holder");
    eng::SceneObject& child = tw.world.CreateObject("Child", &holder);
    eng::Camera& nested = child.AddComponent<eng::Camera>();
    nested.SetDepth(5.0f);
    // Put to sleep after the nested camera was added. That camera stays enabled with the highest
    // depth, 5, so an inactive parent is the sole reason it loses at the start.
    holder.SetActive(false);

    struct Step {
        const char* what;
        std::function<void()> change;
        const char* expected;
    };
    const Step steps[] = {
        {"start: the nested one sleeps under an inactive parent", [] {}, "High"},
        {"the first of two equal depths is disabled", [&] { high.SetEnabled(false); }, "AlsoHigh"},
        {"the parent wakes", [&] { holder.SetActive(true); }, "Child"},
        {"the parent sleeps again", [&] { holder.SetActive(false); }, "AlsoHigh"},
        {"its object goes inactive", [&] { alsoHigh.Object().SetActive(false); }, "Low"},
        {"the first one comes back", [&] { high.SetEnabled(true); }, "High"},
        {"depth raised past the others", [&] { low.SetDepth(3.0f); }, "Low"},
        {"every camera off",
         [&] {
             // Two calls are enough to leave no live camera: AlsoHigh's object has been inactive
             // since the fifth step, and the nested camera's parent has been asleep since the
             // fourth.
             low.SetEnabled(false);
             high.SetEnabled(false);
         },
         "(none)"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(CameraName(), step.expected);
    }
}

TEST_F(RenderFixture, WithoutACameraNothingOfTheWorldIsDrawn) {
    AddMesh("Box", {0, 0, 5});
    const eng::RenderFrame& frame = Render();
    EXPECT_FALSE(frame.hasCamera);
    EXPECT_TRUE(frame.items.empty());
    // A frame is still handed to the backend when there is no camera. It is an empty one, not a
    // skipped submission.
    EXPECT_EQ(backend.SubmittedCount(), 1);
}

TEST_F(RenderFixture, ADestroyedCameraLeavesTheView) {
    AddCamera("Main", 0.0f);
    eng::Camera& top = AddCamera("Top", 1.0f);
    EXPECT_EQ(CameraName(), "Top");
    // The check waits until EndOfFrame has run, so this test says nothing about what the view
    // shows between the request to destroy and the end of the frame.
    tw.world.Destroy(&top.Object());
    tw.world.EndOfFrame();
    EXPECT_EQ(CameraName(), "Main");
}

// Left-handed, Y up, +Z forward: what is to the camera's right shows on the right of the view, what is above
// it at the top, and only what is ahead and between the clip planes is in the view volume.
TEST_F(RenderFixture, MatricesPutWhatIsAheadInsideTheViewVolumeAndTheRestOutside) {
    struct Case {
        const char* what;
        eng::Vector3 position;
        eng::Vector3 euler;
    };
    const Case cases[] = {
        {"at the origin", {0, 0, 0}, {0, 0, 0}},
        {"turned right", {3, 1, -4}, {0, 90, 0}},
        {"turned round and looking down", {-2, 5, 7}, {30, 180, 0}},
        {"rolled", {0, -3, 2}, {0, 45, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Camera& camera = AddCamera("Camera", 0.0f, c.position, c.euler);
        // With the planes at 0.5 and 100, the probes below fall on known sides: 10 is inside, 0.25
        // is too near, 150 is too far, and minus 10 is behind.
        camera.SetNearClip(0.5f);
        camera.SetFarClip(100.0f);
        const eng::RenderFrame& frame = Render();
        ASSERT_TRUE(frame.hasCamera);
        const eng::Transform& transform = camera.Object().GetTransform();
        const auto clip = [&](eng::Vector3 world) {
            return frame.camera.viewProjection * glm::vec4(world, 1.0f);
        };
        // The test is made before the division by w: a point is inside when x, y and z each lie
        // between -w and w. A point behind the camera gets a negative w and fails at once.
        const auto inside = [&](eng::Vector3 world) {
            const glm::vec4 p = clip(world);
            return p.w > 0.0f && std::abs(p.x) <= p.w && std::abs(p.y) <= p.w && std::abs(p.z) <= p.w;
        };
        const eng::Vector3 ahead = c.position + transform.Forward() * 10.0f;
        EXPECT_TRUE(inside(ahead));
        EXPECT_FALSE(inside(c.position - transform.Forward() * 10.0f)) << "behind";
        EXPECT_FALSE(inside(c.position + transform.Forward() * 0.25f)) << "before the near plane";
        EXPECT_FALSE(inside(c.position + transform.Forward() * 150.0f)) << "past the far plane";
        // Nearer is smaller in depth.
        EXPECT_LT(clip(ahead).z / clip(ahead).w,
                  clip(ahead + transform.Forward() * 20.0f).z / clip(ahead + transform.Forward() * 20.0f).w);

        // At 10 m the half height is tan(30) * 10 = 5.77 and the half width 5.77 * 16 / 9 = 10.26.
        // Two units to the right therefore land at 0.5 + 2 / 20.5 = 0.60, and two units up at 0.5
        // + 2 / 11.5 = 0.67, both past the 0.55 asked for below.
        const eng::Vector3 right =
            camera.WorldToViewportPoint(ahead + transform.Right() * 2.0f, 16.0f / 9.0f);
        const eng::Vector3 up = camera.WorldToViewportPoint(ahead + transform.Up() * 2.0f, 16.0f / 9.0f);
        const eng::Vector3 centre = camera.WorldToViewportPoint(ahead, 16.0f / 9.0f);
        EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
        EXPECT_NEAR(centre.y, 0.5f, 1e-4f);
        // The z of a viewport point is the distance ahead of the camera in world units, not a
        // depth between 0 and 1.
        EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
        EXPECT_GT(right.x, 0.55f);
        EXPECT_NEAR(right.y, 0.5f, 1e-4f);
        EXPECT_GT(up.y, 0.55f);
        EXPECT_NEAR(up.x, 0.5f, 1e-4f);
        // 60 degrees vertically: the top edge of the view at 10 m is tan(30) * 10 above the centre.
        const eng::Vector3 topEdge = camera.WorldToViewportPoint(
            ahead + transform.Up() * (std::tan(glm::radians(30.0f)) * 10.0f), 16.0f / 9.0f);
        EXPECT_NEAR(topEdge.y, 1.0f, 1e-3f);
        EXPECT_NEAR(frame.camera.position.x, c.position.x, 1e-4f);
        // The camera has to be gone before the next case. All cases use depth 0 and a tie goes to
        // the first camera, so a leftover one would keep the view and the next case would be
        // measured against the wrong matrices.
        tw.world.DestroyImmediate(&camera.Object());
    }
}

// The view's half width at z = 10 is about 10, so an object centred at x = -40 needs a large
// extent to reach in. A size of 70 spans -75 to -5, which does.
TEST_F(RenderFixture, CullsRenderersWhoseBoundsMissTheView) {
    AddCamera("Camera", 0.0f, {0, 0, 0});
    AddMesh("Ahead", {0, 0, 10});
    AddMesh("Behind", {0, 0, -10});
    AddMesh("FarLeft", {-40, 0, 10});
    // Its centre is outside, but it is big enough to reach into the view.
    AddMesh("BigLeft", {-40, 0, 10}).SetSize({70, 1, 1});
    // Reaches the same extent through the transform's scale instead of the mesh size, so the
    // bounds must take both into account.
    eng::MeshRenderer& scaled = AddMesh("ScaledLeft", {-40, 0, 10});
    scaled.Object().GetTransform().SetLocalScale({70, 1, 1});
    AddMesh("PastFar", {0, 0, 1100});
    AddMesh("Off", {0, 0, 5}).SetEnabled(false);
    eng::SceneObject& parent = tw.world.CreateObject("Parent");
    parent.GetTransform().SetPosition({0, 0, 20});
    eng::SceneObject& child = tw.world.CreateObject("Child", &parent);
    // The world position is 20 - 40 = -20, behind the camera, although the parent itself is in
    // front. Bounds taken from the local position or from the parent alone would give a different
    // answer once the parent moves.
    child.GetTransform().SetLocalPosition({0, 0, -40});
    child.AddComponent<eng::MeshRenderer>();

    EXPECT_EQ(DrawnNames(), (Names{"Ahead", "BigLeft", "ScaledLeft"}));
    // The four are Behind, FarLeft, PastFar and Child. The disabled mesh is missing from the drawn
    // names too, but it is not counted as culled.
    EXPECT_EQ(backend.LastFrame().culledCount, 4);
    // The child follows its parent into view.
    parent.GetTransform().SetPosition({0, 0, 50});
    // The child is now at 50 - 40 = 10. It was created last and comes last among these solid
    // meshes.
    EXPECT_EQ(DrawnNames(), (Names{"Ahead", "BigLeft", "ScaledLeft", "Child"}));
}

TEST_F(RenderFixture, TheSeaSurfaceStaysInTheFrameWhenItsPlaneIsOutOfView) {
    // From x = 500 looking along +Z, the water, which spans -50 to 50 in x and z, is well outside
    // the view.
    AddCamera("Camera", 0.0f, {500, -150, 0});
    eng::MeshRenderer& water = AddMesh("Water", {0, 0, 0});
    // The surface flag is what exempts the mesh from culling. FarBox sits at the same point
    // without the flag and is the one counted as culled.
    water.SetSurface(true);
    water.SetSize({100, 1, 100});
    AddMesh("FarBox", {0, 0, 0});
    EXPECT_EQ(DrawnNames(), (Names{"Water"}));
    EXPECT_EQ(backend.LastFrame().culledCount, 1);
    water.SetEnabled(false);
    // The exemption covers culling alone: a disabled surface is not drawn.
    EXPECT_EQ(DrawnNames(), (Names{}));
}

// Covers two ways to become translucent without a material: a colour with alpha below 1, and the
// surface flag, which does it for the water even at alpha 1.
TEST_F(RenderFixture, SeeThroughRenderersComeAfterSolidOnesFarthestFirst) {
    AddCamera("Camera", 0.0f);
    AddMesh("GlassNear", {0, 0, 5}, {1, 1, 1, 0.5f});
    AddMesh("SolidFar", {0, 0, 30});
    AddMesh("Water", {0, 0, 20}).SetSurface(true);
    AddMesh("SolidNear", {0, 0, 3});
    AddMesh("GlassFar", {0, 0, 40}, {1, 1, 1, 0.2f});
    // The translucent three are sorted by view depth, 40, 20, 5, so that nearer ones blend over
    // farther ones. The solid pair keeps the order of creation here, with the nearer one second.
    EXPECT_EQ(DrawnNames(), (Names{"SolidFar", "SolidNear", "GlassFar", "Water", "GlassNear"}));
    const eng::RenderFrame& frame = backend.LastFrame();
    EXPECT_FALSE(frame.items[0].translucent);
    EXPECT_TRUE(frame.items[3].surface);
    EXPECT_TRUE(frame.items[3].translucent);
    EXPECT_NEAR(frame.items[2].viewDepth, 40.0f, 1e-4f);
}

// Rock is created last yet drawn first, so the queue outranks creation order. Rock and Glass have
// no material: alpha 1 puts Rock with the solids and alpha 0.5 puts Glass with the see-through
// ones.
TEST_F(RenderFixture, MaterialQueuesOrderTheDrawsAndTheWaterMovesWithItsQueue) {
    AddCamera("Camera", 0.0f);
    eng::Material& waterMaterial = tw.world.CreateObject("WaterMaterial").AddComponent<eng::Material>();
    eng::Material& cutout = tw.world.CreateObject("Cutout").AddComponent<eng::Material>();
    cutout.SetRenderQueue(eng::RenderQueue::AlphaTest);
    waterMaterial.SetRenderQueue(eng::RenderQueue::Transparent);
    // The surface flag is not set on this water, so its place and its translucency come from the
    // material's queue alone.
    AddMesh("Water", {0, 0, 20}).SetMaterial(&waterMaterial);
    AddMesh("Plant", {0, 0, 10}).SetMaterial(&cutout);
    AddMesh("Glass", {0, 0, 5}, {1, 1, 1, 0.5f});
    AddMesh("Rock", {0, 0, 30});
    EXPECT_EQ(DrawnNames(), (Names{"Rock", "Plant", "Water", "Glass"}));
    EXPECT_EQ(backend.LastFrame().items[2].material, &waterMaterial);
    EXPECT_TRUE(backend.LastFrame().items[2].translucent);

    // Under water the surface goes to the end of the solid queues.
    waterMaterial.SetRenderQueue(eng::RenderQueue::GeometryLast);
    // The names come out the same as before, but for another reason: the water is now the last of
    // the solids instead of the farther of two translucent items. The translucent flag on the next
    // line tells the two apart.
    EXPECT_EQ(DrawnNames(), (Names{"Rock", "Plant", "Water", "Glass"}));
    EXPECT_FALSE(backend.LastFrame().items[2].translucent);
    // One step below AlphaTest moves the water ahead of the plant while it still follows the rock.
    // The material is changed after it was assigned, so the queue has to be looked up again for
    // each frame.
    waterMaterial.SetRenderQueue(eng::RenderQueue::AlphaTest - 1);
    EXPECT_EQ(DrawnNames(), (Names{"Rock", "Water", "Plant", "Glass"}));
}

TEST_F(RenderFixture, FrameCarriesSkyboxSunExtraLightsParticleFieldsAndGlobals) {
    AddCamera("Camera", 0.0f);
    eng::RenderSettings& settings = tw.world.Service<eng::RenderSettings>();
    eng::Material& sky = tw.world.CreateObject("Sky").AddComponent<eng::Material>();
    settings.SetSkybox(&sky);
    eng::DirectionalLight& sun = tw.world.CreateObject("Sun").AddComponent<eng::DirectionalLight>();
    tw.world.CreateObject("Moon").AddComponent<eng::DirectionalLight>();
    // Which light is the sun is decided by this setting. Moon is a directional light as well, and
    // it reaches the frame with isSun false.
    settings.SetSun(&sun);
    settings.SetDepthCopyMode(eng::DepthCopyMode::AfterOpaques);
    eng::SceneObject& lamp = tw.world.CreateObject("Lamp");
    lamp.GetTransform().SetPosition({1, 2, 3});
    eng::AdditionalLight& spot = lamp.AddComponent<eng::AdditionalLight>();
    spot.SetType(eng::AdditionalLightType::Spot);
    spot.SetRange(7.0f);
    eng::SceneObject& rays = tw.world.CreateObject("GodRays");
    rays.GetTransform().SetPosition({0, 0, 50});
    eng::ParticleField& field = rays.AddComponent<eng::ParticleField>();
    field.SetColor({0.2f, 0.4f, 0.6f, 0.5f});
    eng::ParticleField& behind = tw.world.CreateObject("Behind").AddComponent<eng::ParticleField>();
    behind.Object().GetTransform().SetPosition({0, 0, -500});
    // Three frames of 1/60 s give the 0.05 expected in _Time.y further down. Rendering does not
    // advance that clock.
    tw.Frames(3);

    const eng::RenderFrame& frame = Render();
    EXPECT_EQ(frame.skybox, &sky);
    EXPECT_EQ(frame.depthCopyMode, static_cast<int>(eng::DepthCopyMode::AfterOpaques));
    ASSERT_EQ(frame.lights.size(), 2u);
    EXPECT_TRUE(frame.lights[0].isSun);
    EXPECT_FALSE(frame.lights[1].isSun);
    ASSERT_EQ(frame.additionalLights.size(), 1u);
    EXPECT_EQ(frame.additionalLights[0].type, static_cast<int>(eng::AdditionalLightType::Spot));
    EXPECT_EQ(frame.additionalLights[0].position, eng::Vector3(1, 2, 3));
    EXPECT_EQ(frame.additionalLights[0].range, 7.0f);
    ASSERT_EQ(frame.particleFields.size(), 1u) << "the field behind the camera is culled";
    EXPECT_EQ(frame.particleFields[0].field, &field);
    EXPECT_EQ(frame.particleFields[0].centre, eng::Vector3(0, 0, 50));
    EXPECT_EQ(frame.particleFields[0].color, eng::Vector4(0.2f, 0.4f, 0.6f, 0.5f));
    ASSERT_NE(frame.globals, nullptr);
    EXPECT_NEAR(frame.globals->GetVector("_Time").y, 3.0f / 60.0f, 1e-5f);

    // Switching off the object is enough to drop its light from the next frame; the component
    // itself stays enabled.
    lamp.SetActive(false);
    EXPECT_TRUE(Render().additionalLights.empty());

    eng::SceneObject& fogObject = tw.world.CreateObject("Fog");
    eng::Material& fog = fogObject.AddComponent<eng::Material>();
    eng::ScreenPass& pass = fogObject.AddComponent<eng::ScreenPass>();
    pass.SetMaterial(&fog);
    // The comparison is strict. The camera is at y = 0, so a limit of 0 leaves the pass out and a
    // limit of 0.5 lets it in. The second limit takes effect at the next render without another
    // world frame.
    pass.SetCameraBelowY(0.0f);
    tw.Frames(1);
    EXPECT_TRUE(Render().screenPasses.empty()) << "the camera is at the surface, not below it";
    pass.SetCameraBelowY(0.5f);
    ASSERT_EQ(Render().screenPasses.size(), 1u);
    EXPECT_EQ(Render().screenPasses[0], &fog);
}

TEST_F(RenderFixture, FrameCarriesTheSceneLookAndTheLiveLights) {
    AddCamera("Camera", 0.0f);
    eng::RenderSettings& settings = tw.world.Service<eng::RenderSettings>();
    eng::SceneObject& sun = tw.world.CreateObject("Sun");
    // Pitching by 90 degrees turns forward from (0, 0, 1) to (0, -1, 0), which is the direction
    // the frame should carry.
    sun.GetTransform().SetEulerAngles({90, 0, 0});
    eng::DirectionalLight& light = sun.AddComponent<eng::DirectionalLight>();
    light.SetIntensity(0.8f);

    EXPECT_FALSE(Render().fogEnabled);
    EXPECT_EQ(Render().additionalLightsCount, eng::RenderSettings::DefaultAdditionalLightsCount);
    ASSERT_EQ(Render().lights.size(), 1u);
    EXPECT_NEAR(Render().lights[0].direction.y, -1.0f, 1e-5f) << "pitched 90 degrees: straight down";
    EXPECT_FLOAT_EQ(Render().lights[0].intensity, 0.8f);

    settings.SetFogEnabled(true);
    settings.SetFogColor({0.1f, 0.2f, 0.3f, 1.0f});
    settings.SetFogDensity(0.05f);
    settings.SetAdditionalLightsCount(2);
    settings.SetSkyColor({0.4f, 0.5f, 0.6f, 1.0f});
    // Turns the scene's one directional light off, so the light list must be empty while the fog
    // and sky settings still come through.
    sun.SetActive(false);
    const eng::RenderFrame& room = Render();
    EXPECT_TRUE(room.fogEnabled);
    EXPECT_EQ(room.fogColor, eng::Vector4(0.1f, 0.2f, 0.3f, 1.0f));
    EXPECT_FLOAT_EQ(room.fogDensity, 0.05f);
    EXPECT_EQ(room.additionalLightsCount, 2);
    EXPECT_TRUE(room.lights.empty());
    EXPECT_EQ(room.clearColor, eng::Vector4(0.4f, 0.5f, 0.6f, 1.0f)) << "the sky clears the view";

    settings.SetFogEnabled(false);
    sun.SetActive(true);
    // Depth 1 beats the first camera's 0, so the clear colour must now come from this camera's
    // background even though the sky colour is still set.
    eng::Camera& solid = AddCamera("Solid", 1.0f);
    solid.SetClearFlags(eng::CameraClearFlags::SolidColor);
    solid.SetBackgroundColor({1, 0, 0, 1});
    EXPECT_FALSE(Render().fogEnabled);
    EXPECT_EQ(Render().lights.size(), 1u);
    EXPECT_EQ(Render().clearColor, eng::Vector4(1, 0, 0, 1));
}

// Uses a bare world because no frame is needed. Negative values are stored as 0, not refused and
// not kept: -3 lights become 0 and a density of -1 becomes 0.
TEST(RenderSettingsTest, ClampsCountsAndDensitiesThatCannotBe) {
    testing_support::TestWorld tw;
    eng::RenderSettings& settings = tw.world.Service<eng::RenderSettings>();
    settings.SetAdditionalLightsCount(-3);
    EXPECT_EQ(settings.AdditionalLightsCount(), 0);
    settings.SetFogDensity(-1.0f);
    EXPECT_EQ(settings.FogDensity(), 0.0f);
}

TEST_F(RenderFixture, SceneContentFillsTheRenderComponents) {
    eng::ComponentRegistry registry;
    eng::RegisterRenderComponents(registry);
    eng::SceneLoader loader(tw.world, registry);
    // Capturing starts before the load, so that messages logged while loading can be printed if it
    // fails and checked for errors at the end.
    eng::LogCapture log;
    // The terrain's four heights match its resolution of 2 by 2, and one cell of 8 from origin -4
    // covers -4 to 4. The camera at z = -10 looks along +Z, so rock, water and seabed are all
    // ahead of it.
    const char* text = R"({"format": 1, "objects": [
      {"name": "Diver", "position": [0, -2, -10], "components": [
        {"type": "Camera", "fields": {"_fieldOfView": 70, "_farClip": 300, "_depth": 1}}]},
      {"name": "Sun", "rotation": [50, 0, 0], "components": [
        {"type": "DirectionalLight", "fields": {"_color": [1, 0.9, 0.8, 1], "_intensity": 1.2}}]},
      {"name": "Rock", "components": [
        {"type": "MeshRenderer", "fields": {"_shape": 1, "_color": [0.5, 0.5, 0.5, 1], "_size": [2, 2, 2]}}]},
      {"name": "Water", "components": [
        {"type": "MeshRenderer", "fields": {"_shape": 3, "_size": [500, 0, 500], "_surface": true,
                                            "_color": [0.2, 0.5, 0.7, 0.6]}}]},
      {"name": "Seabed", "components": [
        {"type": "TerrainRenderer", "fields": {"_heights": [-3, -3, -4, -5], "_resolution": 2,
                                              "_cellSize": 8, "_origin": [-4, 0, -4]}}]}
    ]})";
    ASSERT_TRUE(loader.LoadText(text, "render.json")) << ::testing::PrintToString(log.Texts());
    const eng::RenderFrame& frame = Render();
    ASSERT_TRUE(frame.hasCamera);
    // Read from the component itself, while the far clip on the next line is read from the frame,
    // so both the loaded field and its way into the frame are covered.
    EXPECT_EQ(frame.camera.camera->FieldOfView(), 70.0f);
    EXPECT_EQ(frame.camera.farClip, 300.0f);
    ASSERT_EQ(frame.lights.size(), 1u);
    EXPECT_FLOAT_EQ(frame.lights[0].intensity, 1.2f);
    // Rock is solid and Water is a surface with alpha 0.6, so Water comes second. The shape
    // numbers 1 and 3 in the text turn into Sphere and Plane.
    EXPECT_EQ(DrawnNames(), (Names{"Rock", "Water"}));
    EXPECT_EQ(frame.items[0].shape, eng::PrimitiveShape::Sphere);
    EXPECT_EQ(frame.items[1].shape, eng::PrimitiveShape::Plane);
    ASSERT_EQ(frame.terrains.size(), 1u);
    EXPECT_EQ(frame.terrains[0].terrain->Object().Name(), "Seabed");
    EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty());
}

TEST_F(RenderFixture, AShapeThatDoesNotExistDrawsABoxAndSaysSo) {
    eng::ComponentRegistry registry;
    eng::RegisterRenderComponents(registry);
    eng::SceneLoader loader(tw.world, registry);
    eng::LogCapture log;
    // Content cannot name it: the scene file is refused.
    EXPECT_FALSE(loader.LoadText(R"({"format": 1, "objects": [{"name": "Odd", "components": [
        {"type": "MeshRenderer", "fields": {"_shape": 9}}]}]})",
                                 "odd.json"));
    EXPECT_EQ(loader.Errors(), Names{"odd.json: objects[0].components[0].fields._shape: expected a value of "
                                     "eng::PrimitiveShape from 0 "
                                     "to 3"});
    // The refusal covers the object too: no half-filled "Odd" is left in the world, which also
    // keeps the name free for the second half of the test.
    EXPECT_EQ(tw.world.Find("Odd"), nullptr);
    // Code that sets one before the renderer wakes still gets a box.
    tw.world.SuspendActivation();
    // With activation suspended, the bad shape is already in place when the component wakes.
    // Waking then replaces it with a box and logs the warning checked below.
    tw.world.CreateObject("Odd").AddComponent<eng::MeshRenderer>().SetShape(
        static_cast<eng::PrimitiveShape>(9));
    tw.world.ResumeActivation();
    EXPECT_EQ(tw.world.Find("Odd")->GetComponent<eng::MeshRenderer>()->Shape(), eng::PrimitiveShape::Box);
    EXPECT_EQ(log.Texts(eng::LogLevel::Warning),
              Names{"MeshRenderer on 'Odd' has no shape 9; it draws a box"});
}

TEST_F(RenderFixture, TerrainIsDrawnWhileValidAndInViewAndRevisesOnEveryChange) {
    AddCamera("Camera", 0.0f, {0, 10, -20}, {20, 0, 0});
    eng::LogCapture log;
    eng::SceneObject& object = tw.world.CreateObject("Seabed");
    eng::TerrainRenderer& terrain = object.AddComponent<eng::TerrainRenderer>();
    EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty()) << "not filled yet is no fault";
    EXPECT_TRUE(Render().terrains.empty());

    // The exact revision numbers are not fixed; the test asks that they grow with changes and that
    // the frame carries the current one.
    const std::uint64_t before = terrain.Revision();
    // A resolution of 3 means 3 * 3 = 9 heights and 2 cells per side. With cells of 10 the square
    // is 20 wide, and its flat half diagonal is the 10 * sqrt(2) = 14.14 expected as radius.
    terrain.SetHeights(std::vector<float>(9, -5.0f), 3);
    terrain.SetOrigin({-10, 0, -10});
    terrain.SetCellSize(10.0f);
    EXPECT_GT(terrain.Revision(), before);
    ASSERT_EQ(Render().terrains.size(), 1u);
    EXPECT_EQ(Render().terrains[0].revision, terrain.Revision());
    EXPECT_NEAR(terrain.LocalBoundsRadius(), 10.0f * std::sqrt(2.0f), 1e-4f);

    // A second renderer with the same shape is still another mesh.
    eng::TerrainRenderer& other = tw.world.CreateObject("Other").AddComponent<eng::TerrainRenderer>();
    other.SetHeights(std::vector<float>(9, -5.0f), 3);
    EXPECT_NE(other.Revision(), terrain.Revision());

    // Drops earlier messages, so the count of 1 below belongs to this one bad change.
    log.Clear();
    terrain.SetHeights(std::vector<float>(8, -5.0f), 3);
    EXPECT_EQ(
        log.Count("TerrainRenderer on 'Seabed' is not drawn: 8 heights for resolution 3 (needs 9 and at "
                  "least 2), cell size 10"),
        1);
    EXPECT_EQ(Render().terrains.size(), 1u) << "only the other one";

    // Valid heights come back first, so the position behind the camera is what keeps this terrain
    // out of the frame. Otherwise the check would pass because of the bad heights.
    terrain.SetHeights(std::vector<float>(9, -5.0f), 3);
    object.GetTransform().SetPosition({0, 0, -500});
    EXPECT_EQ(Render().terrains.size(), 1u);
    EXPECT_EQ(Render().terrains[0].terrain, &other);
}

}  // namespace
