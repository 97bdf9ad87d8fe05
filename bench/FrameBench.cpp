#include <benchmark/benchmark.h>

#include <filesystem>

#include "Scripts/ComponentTypes.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"

namespace {

// One idle frame of the booted game, past its start-up and its gates: the baseline every system added later
// has to keep low.
void BM_IdleFrameOfTheBootedGame(benchmark::State& state) {
    eng::SeededRandom random(1);
    eng::MemoryStore store;
    eng::World world(random, store);
    eng::FrameDriver driver(world);
    eng::ComponentRegistry types;
    game::RegisterComponents(types);
    world.BeginScene("Game");
    if (!eng::SceneLoader(world, types)
             .LoadFile(std::filesystem::path(UNDERSEA_SOURCE_DIR) / "content" / "scenes" / "Game.json")) {
        state.SkipWithError("the game scene did not load");
        return;
    }
    game::Game* game = game::Game::Instance();
    for (int i = 0; i < 2000 && !game->IsPostStartGameCompleted(); ++i) driver.Frame(1.0f / 60.0f);
    game->SetPrivacyPolicyAccepted();
    game->FinishMiniTutor();
    game->ActivateGameplay(true);
    if (auto* loading = game::MainLoadingScreenSystem::Instance()) loading->HideLoadingScreen();
    for (auto _ : state) driver.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_IdleFrameOfTheBootedGame);

}  // namespace

BENCHMARK_MAIN();
