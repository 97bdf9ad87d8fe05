#include "Scripts/Game/Craft/CraftSystem.h"

#include "engine/core/Log.h"

namespace game {

void CraftSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("CraftSystem is a placeholder");
}

void CraftSystem::PostStartGame() {}

zenk::game::dictionary_json::SaveMap CraftSystem::SaveToDictionary() const {
    return {};
}

void CraftSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {}

}  // namespace game
