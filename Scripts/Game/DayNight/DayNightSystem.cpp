#include "Scripts/Game/DayNight/DayNightSystem.h"

#include "engine/core/Log.h"

namespace game {

void DayNightSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("DayNightSystem is a placeholder");
}

void DayNightSystem::PostStartGame() {}

zenk::game::dictionary_json::SaveMap DayNightSystem::SaveToDictionary() const {
    return _keptSection.Save();
}

void DayNightSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _keptSection.Load(map);
}

}  // namespace game
