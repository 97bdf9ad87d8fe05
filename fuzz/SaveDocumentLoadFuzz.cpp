#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/ComponentTypes.h"
#include "Scripts/Game.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/GameSaveLoader.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Random.h"
#include "engine/localization/Localization.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/World.h"
#include "engine/services/DeviceInfo.h"
#include "engine/store/MemoryStore.h"
#include "fuzz/FuzzCheck.h"

namespace {

namespace dj = zenk::game::dictionary_json;

// The real game scene, booted once and past its start-up: every save section's reader runs against the live
// systems it fills.
struct BootedGame {
    eng::SeededRandom random{1};
    eng::MemoryStore store;
    eng::World world{random, store};
    eng::FrameDriver driver{world};
    eng::ComponentRegistry registry;
    game::Game* game = nullptr;

    BootedGame() {
        world.Service<eng::DeviceInfo>().SetSystemMemorySize(4096);
        world.Service<eng::DeviceInfo>().SetDeviceModel("Fuzz");
        game::RegisterComponents(registry);
        world.Service<eng::Localization>().SetContentRoot(UNDERSEA_CONTENT_DIR);
        auto& scenes = world.Service<eng::SceneManager>();
        FUZZ_CHECK(scenes.ConfigureFromBuildFile(registry, UNDERSEA_CONTENT_DIR));
        FUZZ_CHECK(scenes.LoadScene(0));
        for (int i = 0; i < 2000 && !(game && game->IsPostStartGameCompleted()); ++i) {
            driver.Frame(1.0f / 64.0f);
            game = game::Game::Instance();
        }
        FUZZ_CHECK(game && game->IsPostStartGameCompleted());
    }
};

// 64 frames of 1/64 s: one gameplay second, plus one frame for its tick to land.
constexpr int FramesAfterLoad = 65;

std::string Encode(const game::Game& game) {
    return game::GameSaveLoader::EncodeSaveDocument(game.SaveToDictionary());
}

}  // namespace

// A save document (its JSON text, as a stored or cloud save decodes to) loaded into the running game: no
// section of it may crash a reader, the state it leaves saves again, and loading that save settles.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static BootedGame* booted = new BootedGame();
    game::Game& game = *booted->game;
    auto value = dj::ReadJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value) return 0;
    const auto* map = value->TryGet<dj::SaveMap>();
    if (!map) return 0;
    game.LoadFromDictionary(map);
    const std::string first = Encode(game);
    FUZZ_CHECK(!first.empty());
    const auto json = game::GameSaveLoader::DecodeSaveDocumentText(first);
    FUZZ_CHECK(json.has_value());
    auto reread = dj::ReadJson(*json);
    FUZZ_CHECK(reread.has_value());
    const auto* document = reread->TryGet<dj::SaveMap>();
    FUZZ_CHECK(document != nullptr);
    game.LoadFromDictionary(document);
    const std::string second = Encode(game);
    game.LoadFromDictionary(document);
    FUZZ_CHECK(Encode(game) == second);
    // Continue in the saved mode, as a start on this save would, so that the underwater and room code also
    // runs on what was read.
    if (auto* switching = game.GetGameplaySwitchingSystem()) switching->SwitchFromContinueGame();
    // Play on the loaded state past a whole gameplay second, so that the per-second code (play time, need
    // damage, timers) also counts on from what was read.
    for (int i = 0; i < FramesAfterLoad; ++i) booted->driver.Frame(1.0f / 64.0f);
    return 0;
}
