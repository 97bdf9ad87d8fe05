#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Scripts/ComponentTypes.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Cutscenes/CutsceneSystem.h"
#include "Scripts/Game/Cutscenes/FirstCutscene.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Loading/MainLoadingScreenSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Base64.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/localization/Localization.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/World.h"
#include "engine/services/DeviceInfo.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/UiTree.h"
#include "tests/support/AllocationCounter.h"

namespace {

namespace fs = std::filesystem;

const fs::path kContent = fs::path(UNDERSEA_SOURCE_DIR) / "content";

// Points the references inside a copied object (component fields naming a path under the original) at the copy,
// so a copied fish flock steers its own target and listens to its own trigger, not the original's.
void Rewire(nlohmann::json& value, const std::string& from, const std::string& to) {
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        if (text == from || (text.size() > from.size() && text.compare(0, from.size(), from) == 0 &&
                             text[from.size()] == '/'))
            value = to + text.substr(from.size());
    } else if (value.is_structured()) {
        for (auto& item : value) Rewire(item, from, to);
    }
}

// The game scene with the sea-floor objects (the rocks and everything under World/Sea but the hatch and the fish
// flocks) repeated on a grid, `scale` copies in all; written to a content folder of its own beside the boot scene.
// The flocks stay single: their system keeps them around the player, and a copy it does not know parks its
// target trigger at the origin, beside every other copy's, a pile of contacts no real scene has.
fs::path ScaledContent(int scale) {
    // One folder per source tree, since its links point into it.
    const fs::path dir = fs::temp_directory_path() /
                         ("undersea-bench-content-" + std::to_string(std::hash<std::string>{}(UNDERSEA_SOURCE_DIR) % 100000) +
                          "-x" + std::to_string(scale));
    fs::create_directories(dir / "scenes");
    // The rest of the content (the fish's baked meshes, textures, tables) is the real one, linked: without it
    // the copies would skip work the 1x scene does.
    for (const auto& entry : fs::directory_iterator(kContent)) {
        const fs::path name = entry.path().filename();
        if (!entry.is_directory() || name == "scenes") continue;
        std::error_code ignored;
        fs::remove(dir / name, ignored);
        fs::create_directory_symlink(entry.path(), dir / name);
    }
    fs::copy_file(kContent / "build.json", dir / "build.json", fs::copy_options::overwrite_existing);
    fs::copy_file(kContent / "scenes" / "Boot.json", dir / "scenes" / "Boot.json",
                  fs::copy_options::overwrite_existing);
    std::ifstream in(kContent / "scenes" / "Game.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (auto& root : scene["objects"]) {
        if (root["name"] != "World") continue;
        for (auto& group : root["children"]) {
            if (group["name"] != "Biomes" && group["name"] != "Sea") continue;
            nlohmann::json originals = group["children"];
            for (int copy = 1; copy < scale; ++copy) {
                const float dx = static_cast<float>(copy % 6) * 80.0f;
                const float dz = static_cast<float>(copy / 6) * 80.0f;
                for (nlohmann::json object : originals) {
                    if (object["name"] == "HomeRoomHatch" || object["name"] == "FishFlocks") continue;
                    const std::string name = object["name"].get<std::string>();
                    const std::string path = "World/" + group["name"].get<std::string>() + "/";
                    object["name"] = name + "_" + std::to_string(copy);
                    Rewire(object, path + name, path + object["name"].get<std::string>());
                    nlohmann::json position = object.value("position", nlohmann::json::array({0, 0, 0}));
                    position[0] = position[0].get<float>() + dx;
                    position[2] = position[2].get<float>() + dz;
                    object["position"] = position;
                    group["children"].push_back(object);
                }
            }
        }
    }
    std::ofstream(dir / "scenes" / "Game.json") << scene.dump(1);
    return dir;
}

// The booted game as a player has it: the boot scene loads the game scene with its item database, recipes and
// localization; a stored save passes the start gates and picks the mode (surface or under water).
struct BootedGame {
    eng::SeededRandom random{1};
    eng::MemoryStore store;
    std::unique_ptr<eng::World> world;
    std::unique_ptr<eng::FrameDriver> driver;
    eng::ComponentRegistry types;

    bool Boot(const fs::path& sceneContent, int gameplayType, std::string& error) {
        store.SetString("save", eng::Base64Encode(R"({"PP":1,"MT":1,"CS":{"FCS":1},"PL":{"Created":1},"GA":{"ActiveType":)" +
                                                  std::to_string(gameplayType) + "}}"));
        world = std::make_unique<eng::World>(random, store);
        driver = std::make_unique<eng::FrameDriver>(*world);
        world->Service<eng::DeviceInfo>().SetSystemMemorySize(4096);
        world->Service<eng::DeviceInfo>().SetDeviceModel("Bench");
        game::RegisterComponents(types);
        world->Service<eng::Localization>().SetContentRoot(kContent);
        auto& scenes = world->Service<eng::SceneManager>();
        if (!scenes.ConfigureFromBuildFile(types, sceneContent) || !scenes.LoadScene(0)) {
            error = "the boot scene did not load";
            return false;
        }
        for (int i = 0; i < 2000 && !(game::Game::Instance() && game::Game::Instance()->IsPostStartGameCompleted());
             ++i)
            driver->Frame(1.0f / 60.0f);
        game::Game* game = game::Game::Instance();
        if (!game || !game->IsPostStartGameCompleted()) {
            error = "the start-up did not end";
            return false;
        }
        if (static_cast<int>(game->GetGameplaySwitchingSystem()->ActiveGameplayType()) != gameplayType) {
            error = "the game did not start in the asked mode";
            return false;
        }
        // The loading screen fades, the first toasts and every lazily grown buffer settle first.
        for (int i = 0; i < 600; ++i) driver->Frame(1.0f / 60.0f);
        return true;
    }
    ~BootedGame() {
        driver.reset();
        world.reset();
    }
};

// Swallows the log without keeping its lines (a capture would allocate for each), noting the auto-save's start
// so that the frames it runs in are counted apart.
class QuietLog final : public eng::LogSink {
public:
    QuietLog() { eng::Log::AddSink(this); }
    ~QuietLog() override { eng::Log::RemoveSink(this); }
    QuietLog(const QuietLog&) = delete;
    QuietLog& operator=(const QuietLog&) = delete;
    void Write(eng::LogLevel, std::string_view text) override {
        if (text == "Start SaveGame to string") ++saves;
    }
    int saves = 0;
};

// One steady frame of the booted game: the baseline every system added later has to keep low. Arguments: the
// mode (1 surface, 2 under water) and how many copies of the sea-floor objects the scene has. The run covers
// minutes of play: the experience rewards (every 90 seconds), the ad offers and the auto-saves (every 30
// seconds) fall inside it. allocations/op counts every frame but the auto-save's, whose allocations (the
// document encoded) are given per save; allocating frames counts the other frames that allocated. The
// experience reward lands in an auto-save's frame (both count whole seconds of play, and 90 is a multiple of 30):
// test_steady_frame, which tells the two apart by their call stacks, is what shows that the reward allocates
// nothing.
void BM_SteadyFrame(benchmark::State& state) {
    const int gameplayType = static_cast<int>(state.range(0));
    const int scale = static_cast<int>(state.range(1));
    const fs::path content = scale == 1 ? kContent : ScaledContent(scale);
    QuietLog quiet;
    BootedGame booted;
    std::string error;
    if (!booted.Boot(content, gameplayType, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::int64_t steady = 0;
    std::int64_t allocatingFrames = 0;
    std::int64_t saving = 0;
    const int savesBefore = quiet.saves;
    const std::uint64_t layoutsBefore = booted.world->Service<eng::UiTree>().LayoutPasses();
    for (auto _ : state) {
        const int saves = quiet.saves;
        const std::int64_t before = testing_support::AllocationCount();
        booted.driver->Frame(1.0f / 60.0f);
        const std::int64_t made = testing_support::AllocationCount() - before;
        if (quiet.saves != saves) {
            saving += made;
        } else if (made > 0) {
            steady += made;
            ++allocatingFrames;
        }
    }
    const int saves = quiet.saves - savesBefore;
    // The UI lays out only when something it shows moved or changed: a steady frame has none.
    state.counters["ui layouts/op"] = benchmark::Counter(
        static_cast<double>(booted.world->Service<eng::UiTree>().LayoutPasses() - layoutsBefore),
        benchmark::Counter::kAvgIterations);
    state.counters["allocations/op"] =
        benchmark::Counter(static_cast<double>(steady), benchmark::Counter::kAvgIterations);
    state.counters["allocating frames"] = static_cast<double>(allocatingFrames);
    state.counters["saves"] = saves;
    state.counters["allocations/save"] = saves > 0 ? static_cast<double>(saving) / saves : 0.0;
    state.counters["objects"] = static_cast<double>(booted.world->ObjectCount());
    state.SetLabel(gameplayType == 1 ? "surface" : "under water");
}
BENCHMARK(BM_SteadyFrame)
    ->ArgNames({"mode", "scale"})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({1, 10})
    ->Args({2, 10})
    ->Args({1, 30})
    ->Args({2, 30})
    // The same stretch of play for every scene (about four minutes of game time): the game moves on as
    // frames pass (fish wander, air runs low), so a count picked by time would compare different moments.
    ->Iterations(15000)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

// The booted game's world going away (quitting, or a test's teardown): every object's hooks and its memory.
// Arguments as above; each iteration boots a game first, untimed.
void BM_WorldTeardown(benchmark::State& state) {
    const int gameplayType = static_cast<int>(state.range(0));
    const int scale = static_cast<int>(state.range(1));
    const fs::path content = scale == 1 ? kContent : ScaledContent(scale);
    eng::LogCapture quiet;
    double objects = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto booted = std::make_unique<BootedGame>();
        std::string error;
        if (!booted->Boot(content, gameplayType, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        objects = static_cast<double>(booted->world->ObjectCount());
        state.ResumeTiming();
        booted.reset();
    }
    state.counters["objects"] = objects;
}
BENCHMARK(BM_WorldTeardown)
    ->ArgNames({"mode", "scale"})
    ->Args({2, 1})
    ->Args({2, 10})
    ->Args({2, 30})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
