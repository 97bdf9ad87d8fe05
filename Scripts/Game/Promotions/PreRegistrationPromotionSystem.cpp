#include "Scripts/Game/Promotions/PreRegistrationPromotionSystem.h"

#include "engine/core/Log.h"

namespace game {

void PreRegistrationPromotionSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("PreRegistrationPromotionSystem is a placeholder");
}

zenk::game::dictionary_json::SaveMap PreRegistrationPromotionSystem::SaveToDictionary() const {
    return _keptSection.Save();
}

void PreRegistrationPromotionSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _keptSection.Load(map);
}

}  // namespace game
