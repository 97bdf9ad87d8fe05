#include "Scripts/Game/SingleFishes/SingleFishesSystem.h"

#include "engine/core/Log.h"

namespace game {

void SingleFishesSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("SingleFishesSystem is a placeholder");
}

zenk::game::dictionary_json::SaveMap SingleFishesSystem::SaveToDictionary() const {
    return _keptSection.Save();
}

void SingleFishesSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _keptSection.Load(map);
}

}  // namespace game
