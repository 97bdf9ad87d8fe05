#include "Scripts/Game/UntakenItems/UnTakenItemsSystem.h"

#include "engine/core/Log.h"

namespace game {

void UnTakenItemsSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("UnTakenItemsSystem is a placeholder");
}

void UnTakenItemsSystem::PostStartGame() {}

zenk::game::dictionary_json::SaveMap UnTakenItemsSystem::SaveToDictionary() const {
    return _keptSection.Save();
}

void UnTakenItemsSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _keptSection.Load(map);
}

}  // namespace game
