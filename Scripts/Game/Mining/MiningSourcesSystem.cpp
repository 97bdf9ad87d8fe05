#include "Scripts/Game/Mining/MiningSourcesSystem.h"

#include "engine/core/Log.h"

namespace game {

void MiningSourcesSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("MiningSourcesSystem is a placeholder");
}

void MiningSourcesSystem::PostStartGame() {}

zenk::game::dictionary_json::SaveMap MiningSourcesSystem::SaveToDictionary() const {
    return {};
}

void MiningSourcesSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {}

}  // namespace game
