#pragma once

#include "engine/scene/Component.h"

namespace game {

class AudioSystem;
class Game;
class GameplaySwitchingSystem;
class Player;
class PlayerCharacterSystem;
class PlayerInventory;
class ShortMessagesSystem;

// The stun gun's shots: each pays its item's energy cost and fires the gun of the body in the water.
class WeaponSystem : public eng::Component {
    ENG_COMPONENT("WeaponSystem")
    AudioSystem* _audioSystem = nullptr;
    GameplaySwitchingSystem* _gameplaySwitchingSystem = nullptr;
    PlayerCharacterSystem* _playerCharacterSystem = nullptr;
    Player* _player = nullptr;
    PlayerInventory* _playerInventory = nullptr;
    ShortMessagesSystem* _shortMessagesSystem = nullptr;

public:
    void Init(Game& game);

    // The heads-up display calls it only while a stun gun is held. In the home room it neither pays nor
    // fires: no gun is drawn there.
    void ShotStunGun();
    bool HasEnergyForStunGun(float energyAmount) const;
};

}  // namespace game
