#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

class Game;
class GameplaySwitchingSystem;
class Player;
class PlayerCharacterSystem;
class PlayerInventory;
class ShortMessagesSystem;

// The glider of both bodies at once: while active it adds its item's move speed to the player's swim speed
// and drains the glider energy once a gameplay second over and under water.
class GliderSystem : public eng::Component {
    ENG_COMPONENT("GliderSystem")
    bool _isGliderActive = false;
    GameplaySwitchingSystem* _gameplaySwitchingSystem = nullptr;
    PlayerCharacterSystem* _playerCharacterSystem = nullptr;
    Player* _player = nullptr;
    PlayerInventory* _playerInventory = nullptr;
    ShortMessagesSystem* _shortMessagesSystem = nullptr;

public:
    void Init(Game& game);
    void PerSecondProcess();

    bool IsGliderActive() const { return _isGliderActive; }
    // Refused, with its toast, without a glider or energy for a second.
    void ActivateGlider();
    void DeactivateGlider();
    // The first held glider's "MoveSpeed" while active; a missing item or attribute deactivates it.
    float GetGliderBonusSpeed();

    eng::Event<> GliderActivityChangedEvent;

private:
    bool HasEnergyForOneSecond() const;
    void SetGlidersShowing(bool isShowing);
};

}  // namespace game
