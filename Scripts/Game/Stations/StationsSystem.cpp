#include "Scripts/Game/Stations/StationsSystem.h"

#include "engine/core/Log.h"

namespace game {

void StationsSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("StationsSystem is a placeholder");
}

void StationsSystem::PostStartGame() {}

zenk::game::dictionary_json::SaveMap StationsSystem::SaveToDictionary() const {
    return _keptSection.Save();
}

void StationsSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _keptSection.Load(map);
}

}  // namespace game
