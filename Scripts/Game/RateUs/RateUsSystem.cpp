#include "Scripts/Game/RateUs/RateUsSystem.h"

#include "engine/core/Log.h"

namespace game {

void RateUsSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("RateUsSystem is a placeholder");
}

zenk::game::dictionary_json::SaveMap RateUsSystem::SaveToDictionary() const {
    return _keptSection.Save();
}

void RateUsSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _keptSection.Load(map);
}

}  // namespace game
