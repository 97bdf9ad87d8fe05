#include "Scripts/Game/Quests/QuestsSystem.h"

#include "engine/core/Log.h"

namespace game {

void QuestsSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("QuestsSystem is a placeholder");
}

void QuestsSystem::PostStartGame() {}

zenk::game::dictionary_json::SaveMap QuestsSystem::SaveToDictionary() const {
    return _keptSection.Save();
}

void QuestsSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _keptSection.Load(map);
}

}  // namespace game
