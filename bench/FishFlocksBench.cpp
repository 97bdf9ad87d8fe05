// Fish flocks: the steering of every fish, its clip player and the packing of the per-instance vectors of
// the instanced draw, one game frame per iteration, every flock in view. Goals (one core): 10 flocks of 300
// fish (VeryHigh) at most 2 ms a frame, one flock of 300 at most 0.2 ms, no allocations in a steady frame,
// one draw a visible flock, a count change from 20 to 300 at most 1 ms. Counters: ns per fish per frame,
// mean and p99 of the iterations.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "Scripts/Game/FishFlocks/FishFlock.h"
#include "Scripts/Game/FishFlocks/FishFlocksSystem.h"
#include "Scripts/Game/FishFlocks/FishSwimSettings.h"
#include "Scripts/Game/FishFlocks/InstancedFlockingFish.h"
#include "engine/core/Random.h"
#include "engine/render/BakedMesh.h"
#include "engine/render/RenderView.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The sea of the game's flocks with clips of the baker's size: three clips of three 64x64 textures.
struct Sea {
    eng::SeededRandom random{3};
    eng::MemoryStore store;
    eng::World world{random, store};
    eng::FrameDriver driver{world};
    std::vector<eng::Texture2D> textures;
    std::vector<eng::BakedMeshAnimation*> clips;
    eng::BakedMesh mesh;
    game::FishSwimSettings* settings = nullptr;
    game::FishFlocksSystem* system = nullptr;
    std::vector<game::FishFlock*> flocks;
    eng::Vector3 player{0.0f, -20.0f, 0.0f};
    float multiplier = 3.0f;

    Sea(int flockCount, int fishPerFlock) {
        textures.reserve(9);
        for (const char* name : {"swim", "turn_left", "turn_right"}) {
            auto& clip = world.CreateObject(name).AddComponent<eng::BakedMeshAnimation>();
            clip.animationName = name;
            clip.length = 1.0f;
            clip.vertexCount = 429;
            clip.totalFrames = 24;
            clip.textureCount = 3;
            clip.textureWidth = clip.textureHeight = 64;
            for (int t = 0; t < 3; ++t) {
                eng::Texture2D& texture = textures.emplace_back();
                texture.width = texture.height = 64;
                texture.texels.assign(64 * 64 * 4, 32768);
                clip.textures.push_back(&texture);
            }
            clips.push_back(&clip);
        }
        mesh.positions.assign(429, eng::Vector3(0.0f));
        mesh.colors.assign(429, eng::Vector4(1.0f));
        settings = &world.CreateObject("Swim").AddComponent<game::FishSwimSettings>();
        settings->TargetPositionPrecision = 4.5f;
        for (int i = 0; i < flockCount; ++i) {
            auto& object = world.CreateObject("Flock" + std::to_string(i));
            object.GetTransform().SetPosition(
                {static_cast<float>(i % 5) * 30.0f - 60.0f, -15.0f, 40.0f + 20.0f * (i / 5)});
            auto& flock = object.AddComponent<game::FishFlock>();
            auto& container = object.AddComponent<game::InstancedFishesContainer>();
            container.SetClips(clips[0], clips);
            container.SetMeshes(&mesh, &mesh);
            container.SetDefaultFishesCount(100);
            auto& target = world.CreateObject("Target", &object);
            auto& end = world.CreateObject("End", &object);
            flock.SetParts(&target, &end, settings, &container, nullptr);
            flocks.push_back(&flock);
        }
        multiplier = static_cast<float>(fishPerFlock) / 100.0f;
        system = &world.CreateObject("System").AddComponent<game::FishFlocksSystem>();
        system->SetFlocks(flocks);
        game::FishFlockWorld sea;
        sea.playerPosition = [this] { return player; };
        sea.underWaterDistanceView = [] { return 250.0f; };
        sea.heightLimits = [](eng::Vector3, float margin, float& low, float& high) {
            low = -60.0f + margin;
            high = -margin;
        };
        sea.fishesCountMultiplier = [this] { return multiplier; };
        system->InitWith(
            std::move(sea), [] { return nullptr; }, nullptr);
        system->PostInit();
        for (game::FishFlock* flock : flocks) flock->PostStartGame();
        system->SetActivity(true);
    }

    // A frame as the game runs it: every flock on screen (a frustum that holds everything).
    void Frame(double time, int frame) {
        driver.Frame(kDt);
        const eng::Frustum everything(glm::scale(glm::mat4(1.0f), eng::Vector3(0.001f)));
        int index = 0;
        for (game::FishFlock* flock : flocks) flock->PerFrameProcess(time, kDt, everything, index++);
        if (frame % 60 == 0) system->PerSecondProcess();
    }
};

void BM_FlockFrame(benchmark::State& state) {
    const int flockCount = static_cast<int>(state.range(0));
    const int fish = static_cast<int>(state.range(1));
    Sea sea(flockCount, fish);
    double time = 0.0;
    int frame = 0;
    // Past the first re-targets and turns, so every buffer has its size.
    for (int i = 0; i < 240; ++i) sea.Frame(time += kDt, ++frame);
    std::vector<double> samples;
    samples.reserve(1 << 16);
    const std::int64_t before = testing_support::AllocationCount();
    std::int64_t measured = 0;
    for (auto _ : state) {
        // The driver's own frame is not the flocks' work: it runs outside the clock.
        state.PauseTiming();
        sea.driver.Frame(kDt);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        const eng::Frustum everything(glm::scale(glm::mat4(1.0f), eng::Vector3(0.001f)));
        int index = 0;
        time += kDt;
        ++frame;
        for (game::FishFlock* flock : sea.flocks) flock->PerFrameProcess(time, kDt, everything, index++);
        if (frame % 60 == 0) sea.system->PerSecondProcess();
        const auto end = std::chrono::steady_clock::now();
        if (samples.size() < samples.capacity())
            samples.push_back(std::chrono::duration<double, std::nano>(end - start).count());
        ++measured;
    }
    const std::int64_t allocations = testing_support::AllocationCount() - before;
    std::sort(samples.begin(), samples.end());
    double sum = 0.0;
    for (double s : samples) sum += s;
    const double totalFish = static_cast<double>(flockCount) * fish;
    const double mean = samples.empty() ? 0.0 : sum / static_cast<double>(samples.size());
    const double p99 =
        samples.empty() ? 0.0 : samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    state.counters["ns/fish mean"] = mean / totalFish;
    state.counters["ns/fish p99"] = p99 / totalFish;
    state.counters["ms/frame mean"] = mean / 1e6;
    state.counters["ms/frame p99"] = p99 / 1e6;
    state.counters["allocs/frame"] =
        static_cast<double>(allocations) / static_cast<double>(std::max<std::int64_t>(measured, 1));
    state.counters["draws/flock"] =
        static_cast<double>(sea.world.Service<eng::InstancedDrawQueue>().DrawsThisFrame()) / flockCount;
}
BENCHMARK(BM_FlockFrame)
    ->ArgsProduct({{1, 5, 10}, {20, 140, 300}})
    ->ArgNames({"flocks", "fish"})
    ->Unit(benchmark::kMicrosecond);

// The quality going from Low to VeryHigh: one flock grows from 20 to 300 fish, each with its animator.
void BM_CountChange20To300(benchmark::State& state) {
    Sea sea(1, 20);
    game::InstancedFishesContainer& container = *sea.flocks[0]->Container();
    for (auto _ : state) {
        state.PauseTiming();
        container.ChangeEntitiesCount(20);
        state.ResumeTiming();
        container.ChangeEntitiesCount(300);
        benchmark::DoNotOptimize(container.FishCount());
    }
}
BENCHMARK(BM_CountChange20To300)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
