#pragma once

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/GameplaySwitchers/GameplayType.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class GameplaySwitchingSystem : public eng::Component {
    ENG_COMPONENT("GameplaySwitchingSystem")
    Game* _game = nullptr;
    GameplayType _activeGameplayType = GameplayType::Unknown;
    GameplayType _loadedGameplayType = GameplayType::Unknown;

public:
    void Init(Game& game);
    void PostInit();
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    GameplayType ActiveGameplayType() const { return _activeGameplayType; }
    GameplayType LoadedGameplayType() const { return _loadedGameplayType; }
    void SwitchFromNewGame();
    void SwitchFromContinueGame();

    eng::Event<GameplayType> GameplaySwitchedEvent;
    eng::Event<GameplayType, GameplayType> GameplaySwitchedEvent2;

private:
    void SwitchTo(GameplayType type);
};

}  // namespace game
