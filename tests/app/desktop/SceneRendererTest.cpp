/*
 * Draws small scenes with the real OpenGL renderer and checks pixels read back from the window,
 * along with the renderer's own counters. The fixture opens a hidden SDL window and context, makes
 * the renderer once the context is current, and skips the test where that is not possible. A test
 * fills the world with the Add helpers, calls Draw, and reads colours through At or Centre, which
 * show the latest Draw. Changes to the world appear only after another Draw.
 */
#include "engine/render/gl/SceneRenderer.h"

#include <SDL.h>
// Must be defined before the GL header is included, otherwise the header declares the function
// types but not the functions called below.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ScreenPass.h"
#include "engine/render/TerrainRenderer.h"
#include "tests/support/TestWorld.h"

// Mesa keeps allocations to the end of the process; those are not ours to fix.
extern "C" const char* __asan_default_options() {
    // The address sanitizer looks this function up by name when the process starts; a build
    // without the sanitizer does not call it.
    return "detect_leaks=0";
}

namespace {

// A small 16:9 picture: enough to sample, and quick to draw and read back.
constexpr int kWidth = 160;
constexpr int kHeight = 90;

struct Rgb {
    int r, g, b;
};

// An offscreen window with a GL 3.3 core context, drawn into and read back within the test process.
class SceneRendererTest : public ::testing::Test {
protected:
    // A skip or failed assertion here keeps the test body from running, but TearDown still runs,
    // so the handles start as null and are checked there.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
        // SDL reads these attributes when it creates the window and the context, so they have to
        // be set before both.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        _window = SDL_CreateWindow("test", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
        if (!_window) GTEST_SKIP() << "no window: " << SDL_GetError();
        _context = SDL_GL_CreateContext(_window);
        if (!_context) GTEST_SKIP() << "no GL 3.3 core context: " << SDL_GetError();
        SDL_GL_MakeCurrent(_window, _context);
        glViewport(0, 0, kWidth, kHeight);
        // Made only now, because creating GL objects needs a current context.
        _renderer.emplace();
        ASSERT_TRUE(_renderer->Create());
        // The sky is set explicitly so that its pixels can be predicted: 0.2, 0.4 and 0.8 of 255
        // are 51, 102 and 204.
        _settings.SetSkyColor({0.2f, 0.4f, 0.8f, 1.0f});
        _settings.SetAmbientColor({0.5f, 0.5f, 0.5f, 1.0f});
    }
    void TearDown() override {
        // The renderer gives its GL objects back while the context is still there.
        _renderer.reset();
        // Undoes SetUp in reverse: context, window, then SDL itself. Either handle is null if
        // SetUp stopped early.
        if (_context) SDL_GL_DeleteContext(_context);
        if (_window) SDL_DestroyWindow(_window);
        SDL_Quit();
    }

    // Angles are in degrees: zero looks along +Z, a pitch of 90 looks straight down and -90
    // straight up.
    eng::Camera& AddCamera(eng::Vector3 position, eng::Vector3 euler) {
        eng::SceneObject& object = tw.world.CreateObject("Camera");
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetEulerAngles(euler);
        return object.AddComponent<eng::Camera>();
    }
    eng::MeshRenderer& AddMesh(eng::PrimitiveShape shape, eng::Vector3 position, eng::Vector4 color) {
        eng::SceneObject& object = tw.world.CreateObject("Mesh");
        object.GetTransform().SetPosition(position);
        eng::MeshRenderer& mesh = object.AddComponent<eng::MeshRenderer>();
        mesh.SetShape(shape);
        mesh.SetColor(color);
        return mesh;
    }
    // Builds the view from the world as it is now, draws it and copies the picture into _pixels,
    // replacing the earlier one. The window is not swapped, so the back buffer still holds the
    // frame when it is read.
    void Draw() {
        _renderer->Submit(_view.Build(tw.world, static_cast<float>(kWidth) / kHeight));
        glFinish();
        _pixels.assign(static_cast<std::size_t>(kWidth) * kHeight * 3, 0);
        // Rows are read without padding, which the offset in At relies on. At 160 pixels a row is
        // 480 bytes and would fit the default alignment of 4 anyway; other widths might not.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadBuffer(GL_BACK);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, _pixels.data());
    }
    // x from the left, y from the bottom.
    Rgb At(int x, int y) const {
        // OpenGL returns the bottom row first, so y grows upwards here, and the top of the picture
        // is at kHeight - 1.
        const unsigned char* p = _pixels.data() + (static_cast<std::size_t>(y) * kWidth + x) * 3;
        return {p[0], p[1], p[2]};
    }
    Rgb Centre() const { return At(kWidth / 2, kHeight / 2); }

    // Must stay ahead of _settings, which is a reference to a service this world holds.
    testing_support::TestWorld tw;
    eng::RenderSettings& _settings = tw.world.Service<eng::RenderSettings>();
    eng::RenderView _view;
    // Optional, so that it can be made after the context and destroyed before it.
    std::optional<eng::gl::SceneRenderer> _renderer;
    SDL_Window* _window = nullptr;
    SDL_GLContext _context = nullptr;
    std::vector<unsigned char> _pixels;
};

TEST_F(SceneRendererTest, ShapesAreLitInFrontOfTheSkyAndFogSwallowsThemInTheDistance) {
    AddCamera({0, 0, 0}, {0, 0, 0});
    eng::SceneObject& sun = tw.world.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({0, 0, 0});  // shining along +Z, onto the faces that look back
    sun.AddComponent<eng::DirectionalLight>().SetColor({1, 1, 1, 1});
    const eng::PrimitiveShape shapes[] = {eng::PrimitiveShape::Box, eng::PrimitiveShape::Sphere,
                                          eng::PrimitiveShape::Capsule};
    for (eng::PrimitiveShape shape : shapes) {
        SCOPED_TRACE(static_cast<int>(shape));
        eng::MeshRenderer& mesh = AddMesh(shape, {0, 0, 5}, {1, 0, 0, 1});
        Draw();
        // A corner pixel, clear of the shape in the middle.
        const Rgb sky = At(2, 2);
        EXPECT_NEAR(sky.r, 51, 2);
        EXPECT_NEAR(sky.g, 102, 2);
        EXPECT_NEAR(sky.b, 204, 2);
        const Rgb lit = Centre();
        EXPECT_GT(lit.r, 200) << "ambient and the sun light the red face";
        EXPECT_LT(lit.g, 60);
        EXPECT_LT(lit.b, 60);
        // Removes the shape at once; otherwise the next one would be drawn in the same place
        // together with it.
        tw.world.DestroyImmediate(&mesh.Object());
    }

    // A wall 60 units ahead. With dense green fog its red must vanish; with the fog off again the
    // same wall must be red, which shows that the fog hid it and not the distance.
    AddMesh(eng::PrimitiveShape::Box, {0, 0, 60}, {1, 0, 0, 1}).SetSize({30, 30, 1});
    _settings.SetFogEnabled(true);
    _settings.SetFogColor({0, 1, 0, 1});
    _settings.SetFogDensity(0.2f);
    Draw();
    const Rgb fogged = Centre();
    EXPECT_LT(fogged.r, 10);
    EXPECT_GT(fogged.g, 245);
    _settings.SetFogEnabled(false);
    Draw();
    EXPECT_GT(Centre().r, 200);
    EXPECT_LT(Centre().g, 60);
}

TEST_F(SceneRendererTest, TheSurfaceTintsWhatLiesBeyondItSeenFromAboveAndFromBelow) {
    // Starts 5 above the surface looking down, with the seabed 5 below the surface. The white roof
    // at 10 is behind the camera until the view turns upwards.
    eng::Camera& camera = AddCamera({0, 5, 0}, {90, 0, 0});
    eng::MeshRenderer& water = AddMesh(eng::PrimitiveShape::Plane, {0, 0, 0}, {0, 0.3f, 0.6f, 0.5f});
    water.SetSurface(true);
    water.SetSize({100, 0, 100});
    AddMesh(eng::PrimitiveShape::Box, {0, -5, 0}, {1, 1, 0, 1}).SetSize({40, 1, 40});
    AddMesh(eng::PrimitiveShape::Box, {0, 10, 0}, {1, 1, 1, 1}).SetSize({40, 1, 40});
    // Draws the same view without and then with the surface and returns the centre pixel of each.
    // The first pixel is copied before the second Draw overwrites the picture, and the surface is
    // left enabled.
    const auto drawWithAndWithout = [&] {
        water.SetEnabled(false);
        Draw();
        const Rgb bare = Centre();
        water.SetEnabled(true);
        Draw();
        return std::make_pair(bare, Centre());
    };

    const auto [seabed, seabedThroughWater] = drawWithAndWithout();
    EXPECT_GT(seabed.r, 100);
    // Yellow has next to no blue, so blue in the second picture must come from the water.
    EXPECT_LT(seabed.b, 10) << "yellow seabed";
    EXPECT_GT(seabedThroughWater.r, 30) << "the seabed still shows through";
    EXPECT_GT(seabedThroughWater.b, seabed.b + 30) << "tinted by the water";

    // From under the water, looking up at a white roof beyond the surface.
    camera.Object().GetTransform().SetPosition({0, -2, 0});
    // From 2 below the surface, the centre ray now passes through the water to the roof's
    // underside.
    camera.Object().GetTransform().SetEulerAngles({-90, 0, 0});
    const auto [roof, roofThroughWater] = drawWithAndWithout();
    EXPECT_NEAR(roof.r, roof.b, 3) << "grey-white roof";
    EXPECT_GT(std::abs(roofThroughWater.r - roof.r) + std::abs(roofThroughWater.b - roof.b), 30)
        << "the surface is drawn from below too";
}

TEST_F(SceneRendererTest, TerrainMeshIsBuiltOnceAndAgainOnlyWhenItsHeightsChange) {
    // 17 heights a side at a cell size of 1 span 16 units, so 8, 8 is the middle of the terrain
    // and the camera looks straight down on it.
    AddCamera({8, 20, 8}, {90, 0, 0});
    eng::TerrainRenderer& terrain = tw.world.CreateObject("Seabed").AddComponent<eng::TerrainRenderer>();
    terrain.SetColor({0.8f, 0.7f, 0.5f, 1.0f});
    terrain.SetCellSize(1.0f);
    terrain.SetHeights(std::vector<float>(17 * 17, 0.0f), 17);
    Draw();
    const Rgb sand = Centre();
    EXPECT_GT(sand.r, sand.b + 30) << "sand, not sky";
    Draw();
    Draw();
    // Three draws of unchanged heights, one build.
    EXPECT_EQ(_renderer->TerrainBuildCount(), 1);
    std::vector<float> dune(17 * 17, 0.0f);
    // A ramp from 0 to 8 along each row of 17 samples, well below the camera at 20.
    for (int i = 0; i < 17 * 17; ++i) dune[i] = static_cast<float>(i % 17) * 0.5f;
    terrain.SetHeights(dune, 17);
    Draw();
    EXPECT_EQ(_renderer->TerrainBuildCount(), 2);
}

TEST_F(SceneRendererTest, TheFogPassUnderWaterFadesWhatIsFar) {
    AddCamera({0, -5, 0}, {0, 0, 0});
    eng::MeshRenderer& water = AddMesh(eng::PrimitiveShape::Plane, {0, 0, 0}, {0, 0.3f, 0.6f, 0.5f});
    water.SetSurface(true);
    // The wall's near face is at 29.5, between the two fog ranges tried below. It reaches from -35
    // to 25 in height, so it also fills the centre when the camera rises to 5.
    AddMesh(eng::PrimitiveShape::Box, {0, -5, 30}, {1, 0, 0, 1}).SetSize({60, 60, 1});
    eng::SceneObject& fogObject = tw.world.CreateObject("Fog");
    eng::Material& fog = fogObject.AddComponent<eng::Material>();
    fog.SetColor("_FogColorStart", {0, 1, 0, 1});
    eng::ScreenPass& pass = fogObject.AddComponent<eng::ScreenPass>();
    pass.SetMaterial(&fog);
    // The pass applies while the camera is below height 0, the level of the water.
    pass.SetCameraBelowY(0.0f);
    struct Case {
        const char* what;
        float start;
        float end;
        bool fogged;
    };
    const Case cases[] = {
        {"the wall lies past the fog's end", 2.0f, 20.0f, true},
        {"the fog starts past the wall", 40.0f, 80.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fog.SetFloat("_FogDistanceStart", c.start);
        fog.SetFloat("_FogDistanceEnd", c.end);
        Draw();
        const Rgb seen = Centre();
        if (c.fogged) {
            EXPECT_LT(seen.r, 10);
            EXPECT_GT(seen.g, 245);
        } else {
            EXPECT_GT(seen.r, 100);
            EXPECT_LT(seen.g, 30);
        }
    }
    // Above the surface the fog pass is not drawn.
    tw.world.Find("Camera")->GetTransform().SetPosition({0, 5, 0});
    // Fog this short would turn the wall green if the pass were still drawn, so the red that
    // remains shows that it was left out.
    fog.SetFloat("_FogDistanceStart", 0.0f);
    fog.SetFloat("_FogDistanceEnd", 1.0f);
    Draw();
    EXPECT_GT(Centre().r, 100);
}

TEST_F(SceneRendererTest, CausticsLightTheFloorInsideTheProjectorsBoxOnly) {
    const char* source = std::getenv("UNDERSEA_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    // Replaces the fixture's renderer with one that is given the texture folder. The context is
    // still current, so the old one can release its GL objects.
    _renderer.emplace();
    ASSERT_TRUE(_renderer->Create(std::filesystem::path(source) / "content" / "textures"));
    AddCamera({8, -2, 8}, {90, 0, 0});
    eng::SceneObject& sun = tw.world.CreateObject("Sun");
    sun.GetTransform().SetEulerAngles({90, 0, 0});
    sun.AddComponent<eng::DirectionalLight>().SetColor({1, 1, 1, 1});
    AddMesh(eng::PrimitiveShape::Plane, {8, 0, 8}, {0, 0.3f, 0.6f, 0.5f}).SetSurface(true);
    eng::TerrainRenderer& floor = tw.world.CreateObject("Floor").AddComponent<eng::TerrainRenderer>();
    floor.SetColor({0.5f, 0.45f, 0.35f, 1.0f});
    floor.SetOrigin({0, -6, 0});
    floor.SetHeights(std::vector<float>(17 * 17, 0.0f), 17);
    // The largest sum of the three channels anywhere in the picture. The bright lines may fall on
    // any pixel, so a fixed sample point could miss them.
    const auto brightest = [this] {
        int best = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) best = std::max(best, At(x, y).r + At(x, y).g + At(x, y).b);
        return best;
    };
    Draw();
    const int plain = brightest();
    eng::Material& caustic = tw.world.CreateObject("CausticMaterial").AddComponent<eng::Material>();
    caustic.SetShader("Caustic");
    caustic.SetColor("_Color", {1, 1, 1, 1});
    // The box reaches from -8 to -4, so it holds the floor at -6 but not the camera at -2. Its
    // strong green would show at once if it were drawn as an ordinary mesh.
    eng::MeshRenderer& projector = AddMesh(eng::PrimitiveShape::Box, {8, -6, 8}, {0, 1, 0, 0.25f});
    projector.SetMaterial(&caustic);
    projector.SetSize({40, 4, 40});
    Draw();
    const int lit = brightest();
    EXPECT_GT(lit, plain + 60) << "bright lines on the floor";
    EXPECT_LT(Centre().g, Centre().r + 15) << "the projector's green box itself is not drawn";
    // Moved away, its box no longer holds the floor.
    projector.Object().GetTransform().SetPosition({200, -6, 200});
    Draw();
    EXPECT_LT(brightest(), plain + 20);
}

}  // namespace

TEST_F(SceneRendererTest, UnderWaterTheSurfaceBeyondTheFogIsNotDrawnAndTheViewUpIsFog) {
    eng::Camera& camera = AddCamera({0, -50, 0}, {-30, 0, 0});
    eng::MeshRenderer& water = AddMesh(eng::PrimitiveShape::Plane, {0, 0, 0}, {0, 0.3f, 0.6f, 0.5f});
    water.SetSurface(true);
    eng::SceneObject& fogObject = tw.world.CreateObject("Fog");
    eng::Material& fog = fogObject.AddComponent<eng::Material>();
    fog.SetColor("_FogColorStart", {0, 1, 0, 1});
    fog.SetFloat("_FogDistanceStart", 2.0f);
    fog.SetFloat("_FogDistanceEnd", 20.0f);
    eng::ScreenPass& pass = fogObject.AddComponent<eng::ScreenPass>();
    pass.SetMaterial(&fog);
    pass.SetCameraBelowY(0.0f);
    struct Case {
        const char* what;
        float depth;
        eng::Vector3 euler;
        bool surfaceDrawn;
    };
    // What counts is whether the surface can be met within the fog's 20 m. At 50 m down no ray
    // reaches it in less than 50. At 5 m down and 30 degrees up, the centre ray meets it after 5 /
    // sin 30 = 10 m. Straight up from 10 m down, it is 10 m away.
    const Case cases[] = {
        {"50 m down looking up, the fog ends at 20 m", 50.0f, {-30, 0, 0}, false},
        {"5 m down looking up", 5.0f, {-30, 0, 0}, true},
        // The highest ray of this view climbs gently: it meets the surface 10 m up about 30 m away.
        {"10 m down looking along the floor", 10.0f, {10, 0, 0}, false},
        {"10 m down looking straight up", 10.0f, {-90, 0, 0}, true},
    };
    // Later cases overwrite earlier ones, so the final comparison is between the two views from 10
    // m down, whose scenes are otherwise the same.
    int drawsSealed = -1;
    int drawsOpen = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera.Object().GetTransform().SetPosition({0, -c.depth, 0});
        camera.Object().GetTransform().SetEulerAngles(c.euler);
        Draw();
        (c.surfaceDrawn ? drawsOpen : drawsSealed) = _renderer->Stats().drawCalls;
        // One row below the upper edge, where the tilted views look highest and come nearest to
        // the surface.
        const Rgb top = At(kWidth / 2, kHeight - 2);
        if (c.surfaceDrawn) {
            // The fog colour has no red at all, so red in this pixel comes from what lies behind
            // the fog.
            EXPECT_GT(top.r, 20) << "the bright ceiling shows through the fog";
        } else {
            EXPECT_LT(top.r, 6) << "all fog";
            EXPECT_GT(top.g, 245);
            EXPECT_LT(top.b, 6);
        }
    }
    EXPECT_EQ(drawsOpen, drawsSealed + 1) << "the surface is one draw, left out when it cannot show";
}

TEST_F(SceneRendererTest, FromAboveTheWaterDrawsOnlyThePartInViewAndLeavesNoGap) {
    eng::Camera& camera = AddCamera({3.7f, 2, -5.2f}, {20, 0, 0});
    // A black background makes a hole in the water recognisable: the water is blue, so a pixel
    // with almost no blue was not covered.
    camera.SetClearFlags(eng::CameraClearFlags::SolidColor);
    camera.SetBackgroundColor({0, 0, 0, 1});
    AddMesh(eng::PrimitiveShape::Plane, {0, 0, 0}, {0, 0.3f, 0.6f, 0.5f}).SetSurface(true);
    // The whole ring grid: the centre fan and two triangles a segment between rings.
    constexpr int kWholeGrid = 96 + 71 * 96 * 2;
    // One viewing direction, and the highest row from the bottom in which water must fill the
    // whole width.
    struct Case {
        const char* what;
        eng::Vector3 euler;
        int highestRow;
    };
    // 20 degrees down the horizon sits near row 73: rows up to 72 meet the water within about 160 m.
    const Case cases[] = {
        {"looking north", {20, 0, 0}, 72},      {"looking north-east", {20, 45, 0}, 72},
        {"looking east of south", {20, 100, 0}, 72}, {"looking south-west", {20, 215, 0}, 72},
        {"looking north-west", {20, 300, 0}, 72},    {"looking straight down", {89, 30, 0}, kHeight - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera.Object().GetTransform().SetEulerAngles(c.euler);
        Draw();
        // The whole grid is 96 + 13632 = 13728 triangles, so a view must stay below 10296. The
        // turned views matter because pieces left out wrongly would show up in some directions and
        // not in others.
        EXPECT_LT(_renderer->Stats().triangles, kWholeGrid * 3 / 4) << "the pieces out of view are left out";
        int gaps = 0;
        // Every fourth row is read, across all columns. Up to row 72 that is 19 rows of 160
        // pixels, 3040 samples for a view.
        for (int y = 0; y <= c.highestRow; y += 4)
            for (int x = 0; x < kWidth; ++x) gaps += At(x, y).b < 10 ? 1 : 0;
        EXPECT_EQ(gaps, 0) << "every pixel under the horizon is water";
    }
}
