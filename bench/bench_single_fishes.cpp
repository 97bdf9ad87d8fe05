// 200 solitary fish all hunting a diver who circles among them: one game frame of the fish system per
// iteration (goal: under 0.1 ms), with the allocations counted (goal: none in steady state).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Scripts/Game/SingleFishes/FishStates.h"
#include "Scripts/Game/SingleFishes/SingleFish.h"
#include "Scripts/Game/SingleFishes/SingleFishBehaviourParameters.h"
#include "Scripts/Game/SingleFishes/SingleFishesArea.h"
#include "Scripts/Game/SingleFishes/SingleFishesSystem.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/inventory/ItemStack.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"
#include "tests/support/AllocationCounter.h"

namespace {

// A complete scene around one fish system. The world is built from `random` and `store`, so both
// must be declared before it; they are then also destroyed after it. The callbacks capture `this`,
// so an instance must stay where it was constructed.
struct HuntingSea {
    eng::SeededRandom random{7};
    eng::MemoryStore store;
    eng::World world{random, store};
    // Read through a callback, so assigning to it is enough to move the diver.
    eng::Vector3 player{0.0f, -20.0f, 0.0f};
    int bites = 0;
    game::SingleFishesSystem* system = nullptr;
    std::vector<game::SingleFish*> fishes;

    // The fish are split over ten areas by integer division: 200 gives 20 per area, and 205 would
    // still give 200 in total.
    explicit HuntingSea(int count) {
        auto& kind = world.CreateObject("Kind").AddComponent<game::SingleFishBehaviourParameters>();
        kind.BehaviourType = game::FishBehaviourType::Aggressive;
        // Far larger than the scene: area centres stand 40 units from the middle and the diver
        // circles at 20, so the two are at most 60 apart.
        kind.HuntRange = 1000.0f;
        kind.MaxDistanceFromHome = 1000.0f;
        kind.AttackRange = 3.0f;
        kind.AfterAttackSailAwayDistance = 10.0f;
        kind.MinMoveSpeed = 1.5f;
        kind.MaxMoveSpeed = 3.5f;
        kind.HuntMoveSpeed = 7.0f;
        kind.HuntRotationSpeed = 150.0f;
        auto& group = world.CreateObject("Group").AddComponent<game::SingleFishesAreasGroup>();
        std::vector<game::SingleFishesArea*> areas;
        for (int a = 0; a < 10; ++a) {
            eng::SceneObject& areaObject = world.CreateObject("Area");
            // Ten steps of 0.63 radians come to 6.3, about one full turn, which spreads the areas
            // evenly on a circle at the diver's depth.
            areaObject.GetTransform().SetPosition({std::cos(a * 0.63f) * 40.0f, -20.0f, std::sin(a * 0.63f) * 40.0f});
            auto& area = areaObject.AddComponent<game::SingleFishesArea>();
            auto& volume = areaObject.AddComponent<game::FishesAreaVolume>();
            std::vector<game::SingleFish*> own;
            for (int f = 0; f < count / 10; ++f) {
                eng::SceneObject& object = world.CreateObject("Fish", &areaObject);
                auto& fish = object.AddComponent<game::SingleFish>();
                auto& logic = object.AddComponent<game::SingleFishLogic>();
                auto& idle = world.CreateObject("Idle", &object).AddComponent<game::IdleSwimFishState>();
                auto& hunt = world.CreateObject("Hunt", &object).AddComponent<game::HuntFishState>();
                auto& runAway = world.CreateObject("RunAway", &object).AddComponent<game::RunAwayFishState>();
                auto& animator = object.AddComponent<eng::Animator>();
                // The states refer to one another by pointer, so all three must exist before any
                // is wired.
                logic.SetStates({&idle, &hunt, &runAway});
                idle.SetOtherStates(&hunt, &runAway);
                hunt.SetOtherStates(&idle, &runAway);
                runAway.SetIdleState(&idle);
                fish.SetParts(&object, &kind, &logic, &animator, 40.0f);
                own.push_back(&fish);
                fishes.push_back(&fish);
            }
            area.SetParts(&volume, own);
            areas.push_back(&area);
        }
        group.SetAreas(areas);
        system = &world.CreateObject("System").AddComponent<game::SingleFishesSystem>();
        system->SetGroups({&group});
        game::SingleFishWorld sea;
        sea.enemyPosition = [this] { return player; };
        // Only counts the bite and ignores the damage, so the diver survives however long the run
        // lasts.
        sea.doDamageToEnemy = [this](float) { ++bites; };
        sea.stealth = [] { return 0.0f; };
        sea.isUnderWaterGameplay = [] { return true; };
        sea.terrainHeight = [](eng::Vector3) { return -40.0f; };
        sea.waterSurfaceHeight = [] { return 0.0f; };
        sea.random = &random;
        system->InitWith(std::move(sea), [](const eng::ItemInfo&) { return true; }, nullptr);
        // One frame and one second tick run here, after InitWith has supplied the callbacks, so
        // first-use work stays out of the measurement.
        system->PerFrameProcess(1.0f / 60.0f);
        system->PerSecondProcess();
    }
};

void BM_TwoHundredHuntingFish(benchmark::State& state) {
    HuntingSea sea(200);
    float time = 0.0f;
    int frame = 0;
    // Past the start, so every fish is in its hunt and the buffers have their size.
    for (int i = 0; i < 120; ++i) sea.system->PerFrameProcess(1.0f / 60.0f);
    // Taken after the warm-up, so allocations made by setup and the first frames are not counted.
    const std::int64_t before = testing_support::AllocationCount();
    for (auto _ : state) {
        time += 1.0f / 60.0f;
        // At 0.2 radians per second on a radius of 20 the diver moves at 4 units per second,
        // slower than the hunt speed of 7. A full circle takes about 31 seconds, or 1885 frames.
        sea.player = {std::cos(time * 0.2f) * 20.0f, -20.0f, std::sin(time * 0.2f) * 20.0f};
        sea.system->PerFrameProcess(1.0f / 60.0f);
        // The once-a-second work runs on every 60th frame, so its cost is averaged into the frame
        // time.
        if (++frame % 60 == 0) sea.system->PerSecondProcess();
    }
    // kAvgIterations divides the difference by the iteration count, so a single late allocation
    // appears as a small fraction.
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(testing_support::AllocationCount() - before), benchmark::Counter::kAvgIterations);
    // Shows whether the run really measured hunting: a count well below 200 means many fish were
    // in another state at the end.
    int hunting = 0;
    for (game::SingleFish* fish : sea.fishes)
        if (dynamic_cast<game::HuntFishState*>(fish->Logic()->ActiveState())) ++hunting;
    state.counters["hunting"] = hunting;
    // A plain total that includes bites from the warm-up, so it grows with the number of
    // iterations.
    state.counters["bites"] = sea.bites;
}
BENCHMARK(BM_TwoHundredHuntingFish);

}  // namespace

BENCHMARK_MAIN();
