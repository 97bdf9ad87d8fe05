/*
 * Measures the time and allocations of physics queries, character movement and the trigger pass in
 * one fixed underwater scene. Each benchmark builds its own Sea, which fills a world with a wavy
 * floor and a seeded scatter of colliders, and then varies a position or heading a little per
 * iteration, so the queries do not repeat one single case. Allocations are counted from just
 * before the loop, after buffers are reserved and the actors created.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/KinematicBody.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SwimMovement.h"
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"
#include "tests/support/AllocationCounter.h"

namespace {

using eng::Vector3;

// The sea around the player: a floor of 257 x 257 heights and 500 colliders scattered within 100 units.
struct Sea {
    // The fixed seed gives the same scatter in each run, which keeps timings comparable. An extra
    // draw anywhere in the constructor shifts the values of all later ones.
    eng::SeededRandom random{7};
    eng::MemoryStore store;
    eng::World world{random, store};
    eng::PhysicsWorld& physics = world.Service<eng::PhysicsWorld>();

    Sea() {
        auto& floor = world.CreateObject("SeaFloor");
        floor.GetTransform().SetPosition({-256, -30, -256});
        auto& field = floor.AddComponent<eng::HeightfieldCollider>();
        field.SetLayer(eng::Layers::Terrain);
        field.SetCellSize(2.0f);
        std::vector<float> heights;
        // Rows run along z with x innermost, so the height at (x, z) has index z * 257 + x. With
        // 257 heights a side there are 256 cells of 2 units, 512 units across, and half of that is
        // the 256 in the floor's position. The waves reach 3 units up and down, so the floor lies
        // between -33 and -27.
        for (int z = 0; z < 257; ++z)
            for (int x = 0; x < 257; ++x) heights.push_back(3.0f * std::sin(0.05f * x) * std::cos(0.07f * z));
        field.SetHeights(257, std::move(heights));
        for (int i = 0; i < 500; ++i) {
            auto& object = world.CreateObject("Thing");
            // The elements of a braced list are evaluated left to right, so x, y and z take their
            // draws in a fixed order. Arguments of an ordinary function call have no such
            // guarantee.
            object.GetTransform().SetPosition(
                {random.Range(-100.0f, 100.0f), random.Range(-28.0f, -2.0f), random.Range(-100.0f, 100.0f)});
            object.GetTransform().SetEulerAngles({0, random.Range(0.0f, 360.0f), 0});
            eng::Collider* collider;
            // Gives 125 objects of each kind: solid boxes, solid spheres, capsules with a body,
            // and trigger spheres.
            switch (i % 4) {
                case 0:
                    collider = &object.AddComponent<eng::BoxCollider>();
                    static_cast<eng::BoxCollider*>(collider)->SetSize(
                        {random.Range(0.5f, 4.0f), random.Range(0.5f, 4.0f), random.Range(0.5f, 4.0f)});
                    break;
                case 1:
                    collider = &object.AddComponent<eng::SphereCollider>();
                    static_cast<eng::SphereCollider*>(collider)->SetRadius(random.Range(0.3f, 2.0f));
                    break;
                case 2:
                    collider = &object.AddComponent<eng::CapsuleCollider>();
                    object.AddComponent<eng::KinematicBody>();  // a fish
                    break;
                default:
                    collider = &object.AddComponent<eng::SphereCollider>();
                    collider->SetIsTrigger(true);
                    break;
            }
            // Indexed by the same i % 4 as the switch above, so the two must change together.
            // Interactable appears twice and ends up with 250 colliders, half of them triggers.
            const int layers[] = {eng::Layers::Default, eng::Layers::Interactable, eng::Layers::Fish,
                                  eng::Layers::Interactable};
            collider->SetLayer(layers[i % 4]);
        }
    }
};

void CountAllocations(benchmark::State& state, long long before) {
    state.counters["allocs/iter"] = benchmark::Counter(
        static_cast<double>(testing_support::AllocationCount() - before), benchmark::Counter::kAvgIterations);
}

// The interaction ray: 10 units along the camera's forward against the interactable and terrain layers.
void BM_InteractionRay(benchmark::State& state) {
    Sea sea;
    const std::uint32_t mask = eng::LayerMask({eng::Layers::Interactable, eng::Layers::Terrain});
    eng::RaycastHit hit;
    float yaw = 0.0f;
    long long hits = 0;
    const long long before = testing_support::AllocationCount();
    for (auto _ : state) {
        yaw += 0.01f;
        // The camera circles ten times slower than it turns: a full turn takes about 628
        // iterations, a full circle about 6283. Over its 10 units the ray sinks by about 2, from
        // -15 to -17, and the floor's top is at -27, so the hits come from the interactable
        // colliders.
        const Vector3 camera(30.0f * std::sin(yaw * 0.1f), -15.0f, 30.0f * std::cos(yaw * 0.1f));
        const Vector3 forward(std::sin(yaw), -0.2f, std::cos(yaw));
        hits += sea.physics.Raycast(camera, forward, 10.0f, mask, hit);
        benchmark::DoNotOptimize(hit);
    }
    CountAllocations(state, before);
    state.counters["hit%"] = 100.0 * static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_InteractionRay);

// A long camera ray across the floor, as the view distance would use.
void BM_LongRayOverTheFloor(benchmark::State& state) {
    Sea sea;
    eng::RaycastHit hit;
    float yaw = 0.0f;
    const long long before = testing_support::AllocationCount();
    for (auto _ : state) {
        yaw += 0.01f;
        // Sinks by about 12.5 over its length, from -5 to -17.5, which stays above the floor's
        // highest point of -27. The length of 250 also keeps it inside the floor's 256 units to
        // each side.
        sea.physics.Raycast({0, -5, 0}, {std::sin(yaw), -0.05f, std::cos(yaw)}, 250.0f, eng::Layers::AllMask,
                            hit);
        benchmark::DoNotOptimize(hit);
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_LongRayOverTheFloor);

// A walker circling among the colliders, one frame's step per iteration.
void BM_ControllerMove(benchmark::State& state) {
    Sea sea;
    auto& walker = sea.world.CreateObject("Walker");
    walker.GetTransform().SetPosition({0, -10, 0});
    auto& controller = walker.AddComponent<eng::CharacterController>();
    float heading = 0.0f;
    const long long before = testing_support::AllocationCount();
    for (auto _ : state) {
        heading += 0.002f;
        benchmark::DoNotOptimize(
            controller.Move({0.08f * std::sin(heading), -0.01f, 0.08f * std::cos(heading)}));
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_ControllerMove);

// The diver's frame: easing and collide-and-slide through the same sea.
void BM_SwimMovementFrame(benchmark::State& state) {
    Sea sea;
    auto& diver = sea.world.CreateObject("Diver");
    diver.GetTransform().SetPosition({0, -10, 0});
    auto& swim = diver.AddComponent<eng::SwimMovement>();
    // Runs the components' starts here, so that work falls outside both the timing and the
    // allocation count.
    sea.world.RunStarts();
    float heading = 0.0f;
    const long long before = testing_support::AllocationCount();
    for (auto _ : state) {
        heading += 0.002f;
        // Sets the wanted movement first; the update after it carries it out. RunUpdate() steps
        // the whole world, so the time includes whatever else updates there.
        swim.Move({5.0f * std::sin(heading), -1.0f, 5.0f * std::cos(heading)}, 5.0f, false);
        sea.world.RunUpdate(1.0f / 60.0f);
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_SwimMovementFrame);

// The radar's query: everything of a layer within 50 units, triggers included.
void BM_OverlapSphere(benchmark::State& state) {
    Sea sea;
    std::vector<eng::Collider*> results;
    // Larger than the 375 colliders on the two layers of the mask, 250 interactable and 125 fish,
    // so even a sphere around all of them fits without the vector growing.
    results.reserve(512);
    const std::uint32_t mask = eng::LayerMask({eng::Layers::Interactable, eng::Layers::Fish});
    float t = 0.0f;
    long long found = 0;
    const long long before = testing_support::AllocationCount();
    for (auto _ : state) {
        t += 0.01f;
        // The radius comes from Arg() at the registration, so each value is reported as a
        // benchmark of its own. The centre moves on a circle of 40 units.
        found += sea.physics.OverlapSphere({40.0f * std::sin(t), -15.0f, 40.0f * std::cos(t)},
                                           static_cast<float>(state.range(0)), mask, results);
    }
    CountAllocations(state, before);
    state.counters["found"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere)->Arg(5)->Arg(50);

// Reading every collider's pose again, as the first query of each frame does.
void BM_SyncTransforms(benchmark::State& state) {
    Sea sea;
    const long long before = testing_support::AllocationCount();
    // Nothing moves between iterations, so this is the cost for the 500 objects and the floor at
    // rest.
    for (auto _ : state) sea.physics.SyncTransforms();
    CountAllocations(state, before);
}
BENCHMARK(BM_SyncTransforms);

// One fixed step's trigger pass with a diver and the moving fish among the triggers.
void BM_TriggerContactsStep(benchmark::State& state) {
    Sea sea;
    auto& diver = sea.world.CreateObject("Diver");
    diver.AddComponent<eng::SphereCollider>();
    diver.AddComponent<eng::SwimMovement>();
    float t = 0.0f;
    // One pass before the count, so what the first contacts allocate is left out. Raising the
    // event directly runs its listeners without the rest of a fixed step.
    sea.world.FixedStepEndedEvent.Raise();
    const long long before = testing_support::AllocationCount();
    for (auto _ : state) {
        t += 0.01f;
        // Moves the diver 60 * 0.01 = 0.6 units per step, so contacts begin and end along the way.
        diver.GetTransform().SetPosition({60.0f * std::sin(t), -15.0f, 60.0f * std::cos(t)});
        sea.world.FixedStepEndedEvent.Raise();
    }
    CountAllocations(state, before);
}
BENCHMARK(BM_TriggerContactsStep);

}  // namespace

BENCHMARK_MAIN();
