#include "Scripts/Game/Scan/ScanSystem.h"

#include "engine/core/Log.h"

namespace game {

void ScanSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("ScanSystem is a placeholder");
}

void ScanSystem::PostStartGame() {}

zenk::game::dictionary_json::SaveMap ScanSystem::SaveToDictionary() const {
    return {};
}

void ScanSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {}

}  // namespace game
