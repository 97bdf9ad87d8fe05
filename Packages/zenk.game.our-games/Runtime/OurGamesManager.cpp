#include "Packages/zenk.game.our-games/Runtime/OurGamesManager.h"

#include "engine/core/Log.h"

namespace zenk::game::our_games {

void OurGamesManager::PostStartGame() {}

zenk::game::dictionary_json::SaveMap OurGamesManager::SaveToDictionary() const {
    return _keptSection.Save();
}

void OurGamesManager::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _keptSection.Load(map);
}

void OurGamesManager::Init(zenk::game::core::IGameLogger* logger, bool checkingRewardTaskProgress,
                           zenk::game::core::IUserSystem* userSystem) {
    eng::Log::Info("OurGamesManager is a placeholder");
}

}  // namespace zenk::game::our_games
