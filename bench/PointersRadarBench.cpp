// The screen-edge pointers and the radar after a frame under water: 20 pointers round the diver and 50
// trackables on the disk, placed once per iteration as the after-frame step does (goal: under 0.1 ms), with
// the allocations counted (goal: none).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "Scripts/ComponentTypes.h"
#include "Scripts/Game.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/LocationPointers/LocationPointerSystem.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/Radar/RadarSystem.h"
#include "Scripts/Game/Radar/RadarTrackable.h"
#include "Scripts/Game/Radar/RadarView.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/localization/Localization.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/World.h"
#include "engine/services/DeviceInfo.h"
#include "engine/store/MemoryStore.h"
#include "tests/support/AllocationCounter.h"

namespace {

namespace fs = std::filesystem;
// UNDERSEA_SOURCE_DIR is a macro the build has to define as a string; the content is read from the
// source tree, whatever the working directory is.
const fs::path kContent = fs::path(UNDERSEA_SOURCE_DIR) / "content";

// Under water from a save with a radar in the bag.
struct DiverWithRadar {
    eng::SeededRandom random{1};
    eng::MemoryStore store;
    std::unique_ptr<eng::World> world;
    std::unique_ptr<eng::FrameDriver> driver;
    eng::ComponentRegistry types;

    // Starts the whole game from the save and steps it until play has begun. Returns false with a
    // reason in error when the scene does not load or the start-up ends in another state; the
    // caller then skips the benchmark. The save is written before the world is created, so it is
    // there for whatever reads it during start-up.
    bool Boot(std::string& error) {
        store.SetString("save",
                        eng::Base64Encode(
                            R"({"PP":1,"MT":1,"CS":{"FCS":1},"PL":{"Created":1},"GA":{"ActiveType":2},)"
                            R"("P":{"Inventory":{"Inventory":{"Rows":1,"0_L":1,"0_0_ID":15,"0_0_AM":1}}}})"));
        world = std::make_unique<eng::World>(random, store);
        driver = std::make_unique<eng::FrameDriver>(*world);
        world->Service<eng::DeviceInfo>().SetSystemMemorySize(4096);
        world->Service<eng::DeviceInfo>().SetDeviceModel("Bench");
        game::RegisterComponents(types);
        world->Service<eng::Localization>().SetContentRoot(kContent);
        auto& scenes = world->Service<eng::SceneManager>();
        if (!scenes.ConfigureFromBuildFile(types, kContent) || !scenes.LoadScene(0)) {
            error = "the boot scene did not load";
            return false;
        }
        // Gives the start-up at most 2000 frames, about 33 simulated seconds, so a stuck start
        // ends in an error and not in an endless loop. The instance is tested first because it may
        // not exist in the early frames.
        for (int i = 0;
             i < 2000 && !(game::Game::Instance() && game::Game::Instance()->IsPostStartGameCompleted()); ++i)
            driver->Frame(1.0f / 60.0f);
        game::Game* game = game::Game::Instance();
        if (!game || !game->IsPostStartGameCompleted() || !game->GetRadarSystem()->IsRadarActive()) {
            error = "the start-up did not end under water with the radar on";
            return false;
        }
        // Two more simulated seconds, to let the scene settle before anything is measured.
        for (int i = 0; i < 120; ++i) driver->Frame(1.0f / 60.0f);
        return true;
    }
    // The driver refers to the world, so it goes first. Resetting both here also ends them while
    // types still exists: it is declared last, so plain member destruction would remove it before
    // the world that was set up with it.
    ~DiverWithRadar() {
        driver.reset();
        world.reset();
    }
};

void BM_PointersAndRadar(benchmark::State& state) {
    // Declared before the diver and so destroyed after it, which makes the capture cover the
    // game's shutdown as well as its start.
    eng::LogCapture quiet;
    DiverWithRadar diver;
    std::string error;
    if (!diver.Boot(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    game::Game& game = *game::Game::Instance();
    game::PlayerCharacterSystem& bodies = *game.GetPlayerCharacterSystem();
    const eng::Vector3 centre = bodies.PlayerPosition();
    eng::World& world = *diver.world;
    // Twenty targets all round the diver: in view, at the edge and behind.
    for (int i = 0; i < 20; ++i) {
        // 20 steps of 0.314 make 6.28, one full circle, so the targets stand about 18 degrees
        // apart at 30 units.
        const float angle = static_cast<float>(i) * 0.314f;
        eng::SceneObject& target = world.CreateObject("BenchTarget");
        target.GetTransform().SetPosition(
            centre + eng::Vector3(std::cos(angle) * 30.0f, 2.0f, std::sin(angle) * 30.0f));
        game.GetLocationPointerSystem()->AddLocationPointer(&target, "Beacons/Icon1");
    }
    // Fifty trackables within the radar's range.
    for (int i = 0; i < 50; ++i) {
        eng::SceneObject& object = world.CreateObject("BenchTrackable");
        // A block of ten columns and five rows: x runs from -5 to 4, z from 2 to 14 in steps of 3.
        // Number 37 lands at x = 2, z = 11. The farthest one is about 15 units from the diver.
        object.GetTransform().SetPosition(centre + eng::Vector3(static_cast<float>(i % 10) - 5.0f, 1.0f,
                                                                static_cast<float>(i / 10) * 3.0f + 2.0f));
        auto& collider = object.AddComponent<eng::SphereCollider>();
        collider.SetLayer(eng::Layers::Radar);
        collider.SetIsTrigger(true);
        object.AddComponent<game::RadarTrackable>();
    }
    // The objects were placed after the last frame, so physics has to read their poses before the
    // radar collects. That happens once, outside the loop: the loop draws a fixed set and does not
    // time the search.
    world.Service<eng::PhysicsWorld>().SyncTransforms();
    game::RadarSystem& radar = *game.GetRadarSystem();
    radar.CollectTrackableObjects();
    const game::UnderWaterPlayerCharacter& body = *bodies.UnderWaterCharacter();
    float yaw = 0.0f;
    // The mark pool grows on the first draw.
    game.GetLocationPointerSystem()->LateUpdateProcess();
    // The radar gets its first draw here too, ahead of the allocation count, so the result shows
    // the steady state.
    radar.View()->LateUpdateProcess(body);
    const std::int64_t before = testing_support::AllocationCount();
    for (auto _ : state) {
        yaw += 1.0f;
        // Turning by 1 per iteration carries the targets through view, edge and back, so the
        // average covers these cases and not one fixed heading.
        bodies.UnderWaterCharacter()->SetRotation(10.0f, yaw);
        game.GetLocationPointerSystem()->LateUpdateProcess();
        radar.View()->LateUpdateProcess(body);
    }
    const std::int64_t made = testing_support::AllocationCount() - before;
    state.counters["allocations/op"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
    // Reported so that a reader can check the load: with fewer pointers or trackables than
    // intended, the time would look better than it is.
    state.counters["pointers"] = static_cast<double>(game.GetLocationPointerSystem()->Pointers().size());
    state.counters["trackables"] = static_cast<double>(radar.CurrentTrackables().size());
}
BENCHMARK(BM_PointersAndRadar);

}  // namespace

BENCHMARK_MAIN();
