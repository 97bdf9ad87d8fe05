#include "Scripts/Game/Logics/LogicSystem.h"

#include "engine/core/Log.h"

namespace game {

void LogicSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("LogicSystem is a placeholder");
}

}  // namespace game
