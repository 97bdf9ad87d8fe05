#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Random.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"

namespace app {

struct SessionOptions {
    std::filesystem::path contentDir;
    std::filesystem::path dataDir;
    std::uint64_t seed = 1;
};

// Everything one run of the game needs, whichever driver runs its frames: the store in the data folder,
// the world, the component types and the game scene.
class GameSession {
public:
    explicit GameSession(SessionOptions options);
    ~GameSession();

    // False (with the reasons in the log) when the game scene does not load.
    bool Boot();

    eng::World& World() { return *_world; }
    eng::FrameDriver& Driver() { return *_driver; }
    eng::KeyValueStore& Store() { return *_store; }
    const SessionOptions& Options() const { return _options; }

private:
    SessionOptions _options;
    eng::SeededRandom _random;
    std::unique_ptr<eng::KeyValueStore> _store;
    eng::ComponentRegistry _registry;
    std::unique_ptr<eng::World> _world;
    std::unique_ptr<eng::FrameDriver> _driver;
};

// The content folder: $UNDERSEA_CONTENT_DIR, else content/ beside the executable's tree, else the source
// tree.
std::filesystem::path DefaultContentDir(const char* argv0);
// $XDG_DATA_HOME/undersea, else ~/.local/share/undersea.
std::filesystem::path DefaultDataDir();

}  // namespace app
