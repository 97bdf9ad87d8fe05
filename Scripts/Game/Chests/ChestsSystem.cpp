#include "Scripts/Game/Chests/ChestsSystem.h"

#include "engine/core/Log.h"

namespace game {

void ChestsSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("ChestsSystem is a placeholder");
}

zenk::game::dictionary_json::SaveMap ChestsSystem::SaveToDictionary() const {
    return {};
}

void ChestsSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {}

}  // namespace game
