#include "Packages/zenk.game.network/Runtime/NetworkSystem.h"

#include "engine/core/Log.h"

namespace zenk::game::network {

void NetworkSystem::Awake() {
    eng::Log::Info("NetworkSystem is a placeholder");
}

}  // namespace zenk::game::network
