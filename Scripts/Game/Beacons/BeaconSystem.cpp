#include "Scripts/Game/Beacons/BeaconSystem.h"

#include "engine/core/Log.h"

namespace game {

void BeaconSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("BeaconSystem is a placeholder");
}

void BeaconSystem::PostStartGame() {}

zenk::game::dictionary_json::SaveMap BeaconSystem::SaveToDictionary() const {
    return _keptSection.Save();
}

void BeaconSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _keptSection.Load(map);
}

}  // namespace game
