#include "Scripts/Game/RandomAdsSystem/RandomAdsSystem.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace game {

void RandomAdsSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("RandomAdsSystem is a placeholder");
}

void RandomAdsSystem::PostStartGame() {}

zenk::game::dictionary_json::SaveMap RandomAdsSystem::SaveToDictionary() const {
    return _keptSection.Save();
}

void RandomAdsSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _keptSection.Load(map);
}

void RandomAdsSystem::ShowRandomAdsAtGameplaySwitched(GameplayType previous, GameplayType next) {
    eng::Log::Info(fmt::format(
        "RandomAdsSystem. ShowRandomAdsAtGameplaySwitched {} -> {}: advertisements are not built yet",
        GameplayTypeName(previous), GameplayTypeName(next)));
}

}  // namespace game
