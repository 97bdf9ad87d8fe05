#include "app/GameSession.h"

#include <cstdlib>

#include "Scripts/ComponentTypes.h"
#include "engine/content/SceneManager.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/store/DataFolderService.h"
#include "engine/store/DurableFileStore.h"
#include "engine/store/PersistentDataFolder.h"
#include "engine/ui/UiTree.h"

namespace app {

GameSession::GameSession(SessionOptions options) : _options(std::move(options)), _random(_options.seed) {
    eng::PersistentDataFolder folder(_options.dataDir);
    folder.Create();
    _store = std::make_unique<eng::DurableFileStore>(_options.dataDir);
    game::RegisterComponents(_registry);
    _world = std::make_unique<eng::World>(_random, *_store);
    _driver = std::make_unique<eng::FrameDriver>(*_world);
    // The UI ticks from the first frame on, whatever the scenes hold; a front end sets its screen size.
    _world->Service<eng::UiTree>();
    _world->Service<eng::DataFolderService>().root = _options.dataDir;
}

GameSession::~GameSession() {
    // Components go before the store they may still hold on to.
    _driver.reset();
    _world.reset();
    // Settings written outside a save (volumes, sensitivity) are kept when the run ends.
    _store->Flush();
}

bool GameSession::Boot() {
    // The boot scene holds the loader and the loading screen; the loader brings in the game scene.
    _world->Service<eng::Localization>().SetContentRoot(_options.contentDir);
    auto& scenes = _world->Service<eng::SceneManager>();
    return scenes.ConfigureFromBuildFile(_registry, _options.contentDir) && scenes.LoadScene(0);
}

std::filesystem::path DefaultContentDir(const char* argv0) {
    if (const char* env = std::getenv("UNDERSEA_CONTENT_DIR"); env && *env) return env;
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::canonical("/proc/self/exe", error);
    if (!error) {
        // An installed tree keeps content/ next to bin/; a build tree finds the sources it was built from.
        for (auto dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (std::filesystem::exists(dir / "content" / "build.json")) return dir / "content";
        }
    }
    return std::filesystem::path(UNDERSEA_SOURCE_CONTENT_DIR);
}

std::filesystem::path DefaultDataDir() {
    return eng::PersistentDataFolder::DefaultPath();
}

}  // namespace app
