#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"

#include "engine/core/Log.h"

namespace game {

void PlayerLevelingSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("PlayerLevelingSystem is a placeholder");
}

void PlayerLevelingSystem::PostStartGame() {}

zenk::game::dictionary_json::SaveMap PlayerLevelingSystem::SaveToDictionary() const {
    return _keptSection.Save();
}

void PlayerLevelingSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _keptSection.Load(map);
}

}  // namespace game
