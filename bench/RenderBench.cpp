// Frames per second of the full scene in a 1280x720 GL window at each quality level, seen from the surface,
// 10 m down and 40 m down: ms per frame (the frame finished on the GPU), the process's CPU time per frame,
// and the draw calls and triangles the renderer sent. Run it under Xvfb:
//   xvfb-run -a -s "-screen 0 1280x720x24 -nolisten tcp" build/default/bench/bench_render [frames [level [folder]]]
#include <SDL.h>
// Has to come before the GL header, which declares the functions themselves only when this is
// defined.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <algorithm>

#include <fmt/format.h>

#include "Scripts/ComponentTypes.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Cutscenes/CutsceneSystem.h"
#include "Scripts/Game/Cutscenes/FirstCutscene.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "Scripts/Game/Quality/GeneralGraphicsQualityType.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "app/desktop/RenderQuality.h"
#include "app/desktop/Screenshot.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Base64.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderView.h"
#include "engine/render/gl/SceneRenderer.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

// User plus system time of the whole process, all threads together, so the difference of two calls
// can exceed the time that passed. Seconds and microseconds are summed apart: 1 s + 700000 and 0 s
// + 600000 give 1 + 1.3 = 2.3.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// A camera pose to measure from. The name is both a table column and part of the picture's file
// name.
struct Spot {
    const char* name;
    eng::Vector3 position;
    eng::Vector3 euler;
};

}  // namespace

// Brings the game into play without a window, then opens one and measures each quality level from
// each spot. Exit codes: 1 when the scene or the camera is missing, 2 when there is no video or GL
// window, 3 when the renderer cannot be created.
int main(int argc, char** argv) {
    // At least 10 frames, so the averages rest on more than a frame or two. Text that is not a
    // number reads as 0 and becomes 10 as well.
    const int frames = argc > 1 ? std::max(10, std::atoi(argv[1])) : 240;
    // A second argument measures one quality level alone (0 Low to 3 VeryHigh; -1 all of them).
    const int onlyLevel = argc > 2 && std::atoi(argv[2]) >= 0 ? std::clamp(std::atoi(argv[2]), 0, 3) : -1;
    // A third argument names a folder for a picture of each level and view, to compare looks across changes.
    const std::filesystem::path shots = argc > 3 ? std::filesystem::path(argv[3]) : std::filesystem::path();
    eng::SeededRandom random(1);
    eng::MemoryStore store;
    // A created diver at noon past the start gates: the game goes straight into play.
    store.SetString("save", eng::Base64Encode(R"({"PP":1,"MT":1,"CS":{"FCS":1},"PL":{"Created":1},"DA":{"Progress":"0.5"}})"));
    eng::World world(random, store);
    eng::FrameDriver driver(world);
    eng::ComponentRegistry types;
    game::RegisterComponents(types);
    world.BeginScene("Game");
    const std::filesystem::path content = std::filesystem::path(UNDERSEA_SOURCE_DIR) / "content";
    if (!eng::SceneLoader(world, types).LoadFile(content / "scenes" / "Game.json")) {
        std::fprintf(stderr, "bench_render: the game scene did not load\n");
        return 1;
    }
    game::Game* game = game::Game::Instance();
    // Bounded at 2000 frames, about 33 simulated seconds. The calls below then clear what could
    // still stand before play: policy, tutorial, cutscene and loading screen.
    for (int i = 0; i < 2000 && !game->IsPostStartGameCompleted(); ++i) driver.Frame(1.0f / 60.0f);
    game->SetPrivacyPolicyAccepted();
    game->FinishMiniTutor();
    game->ActivateGameplay(true);
    if (game->GetCutsceneSystem()->IsPlaying()) game->GetCutsceneSystem()->GetFirstCutscene()->Skip();
    if (auto* loading = game::MainLoadingScreenSystem::Instance()) loading->HideLoadingScreen();
    // Ten simulated seconds for the world to settle. The game is not stepped again apart from one
    // frame per quality level.
    for (int i = 0; i < 600; ++i) driver.Frame(1.0f / 60.0f);
    // On the surface the game hides the sea floor and what grows on it; the benchmark draws everything at once.
    for (const char* path : {"World/Terrain", "World/Biomes"})
        if (eng::SceneObject* object = world.Find(path)) object->SetActive(true);

    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "bench_render: no SDL video: %s\n", SDL_GetError());
        return 2;
    }
    // These attributes apply to windows and contexts created later, so they must be set before
    // SDL_CreateWindow().
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
    // Stays null when the window failed, so the one check below covers both steps.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bench_render: no GL 3.3 window: %s\n", SDL_GetError());
        return 2;
    }
    SDL_GL_MakeCurrent(window, context);
    // Turns off the wait for the display's refresh, which would otherwise cap the frame rate and
    // hide the difference between levels.
    SDL_GL_SetSwapInterval(0);
    glViewport(0, 0, kWidth, kHeight);
    {
        // Lives in a block of its own so that it is destroyed while the GL context still exists;
        // the context is deleted right after the block.
        eng::gl::SceneRenderer renderer;
        if (!renderer.Create(content / "textures")) return 3;
        eng::RenderView view;
        eng::Camera* camera = eng::RenderView::ActiveCamera(world);
        if (!camera) {
            std::fprintf(stderr, "bench_render: no camera looks at the world\n");
            return 1;
        }
        const Spot spots[] = {{"surface", {0, 0.3f, 0}, {4, -14, 0}},
                              {"10 m", {3, -10, 7}, {8, 30, 0}},
                              {"40 m", {180, -40, -200}, {10, 140, 0}}};
        std::printf("%-9s %-8s %8s %9s %9s %7s %10s\n", "quality", "view", "fps", "ms/frame", "cpu ms", "draws",
                    "triangles");
        float time = 0.0f;
        for (int level = 0; level < 4; ++level) {
            if (onlyLevel >= 0 && level != onlyLevel) continue;
            game->GetQualitySystem()->ChangeQuality(static_cast<game::GeneralGraphicsQualityType>(level));
            // One game frame lets the new level take effect before the renderer's detail is
            // derived from it.
            driver.Frame(1.0f / 60.0f);
            renderer.SetDetail(app::RenderDetailFor(game->GetQualitySystem()));
            for (const Spot& spot : spots) {
                // The pose is set directly and no game frame runs until the next level, so game
                // code does not move the camera during a measurement.
                eng::Transform& transform = camera->Object().GetTransform();
                transform.SetPosition(spot.position);
                transform.SetEulerAngles(spot.euler);
                // Warm up: shaders, meshes and models are built on first sight.
                for (int i = 0; i < 5; ++i) {
                    // The cast makes the aspect ratio 1.78; whole numbers would give 1280 / 720 =
                    // 1.
                    renderer.Submit(view.Build(world, static_cast<float>(kWidth) / kHeight));
                    SDL_GL_SwapWindow(window);
                }
                // Waits for the warm-up's work on the GPU, so that it is not charged to the
                // measured frames.
                glFinish();
                if (!shots.empty()) {
                    std::filesystem::create_directories(shots);
                    // Draws the view again because the back buffer's content is undefined after a
                    // swap; the picture is taken before the next one. Level 0 at "10 m" becomes
                    // 0_10_m.png.
                    renderer.Submit(view.Build(world, static_cast<float>(kWidth) / kHeight));
                    std::string file = fmt::format("{}_{}.png", level, spot.name);
                    std::replace(file.begin(), file.end(), ' ', '_');
                    app::WriteBackBufferPng(shots / file, kWidth, kHeight);
                    SDL_GL_SwapWindow(window);
                }
                const auto start = std::chrono::steady_clock::now();
                const double cpuStart = CpuSeconds();
                long long draws = 0;
                long long triangles = 0;
                // Only the renderer's clock advances here, so the CPU time is that of building,
                // submitting and swapping a still world, not of game logic.
                for (int i = 0; i < frames; ++i) {
                    time += 1.0f / 60.0f;
                    renderer.SetTime(time);
                    renderer.Submit(view.Build(world, static_cast<float>(kWidth) / kHeight));
                    // Read after each Submit() and added up, since the counts are averaged over
                    // the frames below.
                    draws += renderer.Stats().drawCalls;
                    triangles += renderer.Stats().triangles;
                    SDL_GL_SwapWindow(window);
                }
                // Commands may still be queued after the last swap; without this wait the clock
                // would stop before the GPU has finished them.
                glFinish();
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                const double cpu = CpuSeconds() - cpuStart;
                // 240 frames in 2 seconds print as 120.0 fps and 8.33 ms. Draws and triangles are
                // divided as whole numbers, so a fraction is dropped.
                std::printf("%-9s %-8s %8.1f %9.2f %9.2f %7lld %10lld\n",
                            std::string(game::GeneralGraphicsQualityTypeName(
                                            static_cast<game::GeneralGraphicsQualityType>(level)))
                                .c_str(),
                            spot.name, frames / seconds, seconds * 1000.0 / frames, cpu * 1000.0 / frames,
                            draws / frames, triangles / frames);
                // Shows each row as soon as it is measured, even when the output goes to a file or
                // a pipe.
                std::fflush(stdout);
            }
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
