#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "engine/core/Log.h"

namespace game {

using DE = zenk::game::dictionary_json::DictionaryExtensions;

void GameplaySwitchingSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("GameplaySwitchingSystem is a placeholder");
}

void GameplaySwitchingSystem::PostInit() {}

zenk::game::dictionary_json::SaveMap GameplaySwitchingSystem::SaveToDictionary() const {
    zenk::game::dictionary_json::SaveMap map;
    DE::SetInt(map, "ActiveType", static_cast<int>(_activeGameplayType), 0, true);
    return map;
}

void GameplaySwitchingSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    // Kept for the continue-game switch; the active mode changes only when gameplay starts.
    _loadedGameplayType = static_cast<GameplayType>(DE::GetInt(map, "ActiveType", 0));
}

void GameplaySwitchingSystem::SwitchFromNewGame() {
    SwitchTo(GameplayType::OverWater);
}

void GameplaySwitchingSystem::SwitchFromContinueGame() {
    const bool keepsSaved =
        _loadedGameplayType == GameplayType::UnderWater || _loadedGameplayType == GameplayType::Room;
    SwitchTo(keepsSaved ? _loadedGameplayType : GameplayType::OverWater);
}

void GameplaySwitchingSystem::SwitchTo(GameplayType type) {
    if (type == _activeGameplayType) {
        eng::Log::Warning(
            fmt::format("GameplaySwitchingSystem. {} is already active", GameplayTypeName(type)));
        return;
    }
    const GameplayType previous = _activeGameplayType;
    _activeGameplayType = type;
    GameplaySwitchedEvent.Raise(type);
    GameplaySwitchedEvent2.Raise(previous, type);
}

}  // namespace game
