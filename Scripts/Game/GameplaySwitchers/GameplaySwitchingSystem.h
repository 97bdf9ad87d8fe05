/*
 * Declares the component other systems ask for the current gameplay mode: the glider drains energy
 * only while it reports over or under water, and running is refused while it reports Room. A
 * switch enters through one of the three public switch calls, and both private steps carry the
 * target switcher together with the new and the previous type. The loaded mode has a field of its
 * own, apart from the current one.
 */
#pragma once

#include <map>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/GameplaySwitchers/GameplayType.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace game {

class Game;
class GameplaySwitcher;
class RandomAdsSystem;

// Owns the three switchers, performs every switch between the gameplay modes, keeps the mode for the save
// and tells the game when the mode changed.
class GameplaySwitchingSystem : public eng::Component {
    ENG_COMPONENT("GameplaySwitchingSystem")
    std::vector<GameplaySwitcher*> _switchers;
    std::map<GameplayType, GameplaySwitcher*> _switchersCache;
    GameplaySwitcher* _currentSwitcher = nullptr;
    GameplayType _currentGameplay = GameplayType::Unknown;
    // Starts as Unknown, so whoever reads it through LoadedGameplayType must be ready for that
    // value.
    GameplayType _loadedGameplayType = GameplayType::Unknown;
    RandomAdsSystem* _randomAdsSystem = nullptr;
    bool _isShowingAdsAtEnterLeavingBase = false;
    bool _isDelayedSwitchPending = false;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void PostInit();

    GameplayType ActiveGameplayType() const;
    GameplayType LoadedGameplayType() const { return _loadedGameplayType; }

    void SwitchFromNewGame();
    void SwitchFromContinueGame();
    void SwitchTo(GameplayType gameplayType, bool initialState);

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    eng::Event<> GameplaySwitchedEvent;
    eng::Event<GameplayType, GameplayType> GameplaySwitchedEvent2;

private:
    void FinishSwitch(GameplaySwitcher* switcher, GameplayType type, GameplayType previous,
                      bool initialState);
    eng::Routine DelayedSwitchRoutine(GameplaySwitcher* switcher, GameplayType type, GameplayType previous);
};

}  // namespace game
