#include "Scripts/Game/Boosters/BoostersSystem.h"

#include "engine/core/Log.h"

namespace game {

void BoostersSystem::Awake() {
    eng::Log::Info("BoostersSystem is a placeholder");
}

zenk::game::dictionary_json::SaveMap BoostersSystem::SaveToDictionary() const {
    return _keptSection.Save();
}

void BoostersSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _keptSection.Load(map);
}

}  // namespace game
