#include "Scripts/Game/Upgrade/UpgradeSystem.h"

#include "engine/core/Log.h"

namespace game {

void UpgradeSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("UpgradeSystem is a placeholder");
}

zenk::game::dictionary_json::SaveMap UpgradeSystem::SaveToDictionary() const {
    return _keptSection.Save();
}

void UpgradeSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _keptSection.Load(map);
}

}  // namespace game
