#include "Packages/zenk.game.user/Runtime/UserSystem.h"

#include "engine/core/Log.h"

namespace zenk::game::user {

void UserSystem::Awake() {
    eng::Log::Info("UserSystem is a placeholder");
}

}  // namespace zenk::game::user
