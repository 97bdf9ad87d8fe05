#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>

#include "Scripts/ComponentTypes.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Cutscenes/CutsceneSystem.h"
#include "Scripts/Game/Cutscenes/FirstCutscene.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"
#include "tests/support/AllocationCounter.h"

namespace {

// One idle frame of the booted game, past its start-up and its gates: the baseline every system added later
// has to keep low. allocations/op stays near 0.03: the auto-save every 30 seconds encodes the document (about
// 50 allocations); every other frame allocates nothing.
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
    if (game->GetCutsceneSystem()->IsPlaying()) game->GetCutsceneSystem()->GetFirstCutscene()->Skip();
    if (auto* loading = game::MainLoadingScreenSystem::Instance()) loading->HideLoadingScreen();
    // The new-game sounds, the first toasts and every lazily grown buffer settle first.
    for (int i = 0; i < 600; ++i) driver.Frame(1.0f / 60.0f);
    const std::int64_t before = testing_support::AllocationCount();
    for (auto _ : state) driver.Frame(1.0f / 60.0f);
    const std::int64_t made = testing_support::AllocationCount() - before;
    state.counters["allocations/op"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_IdleFrameOfTheBootedGame);

}  // namespace

BENCHMARK_MAIN();
