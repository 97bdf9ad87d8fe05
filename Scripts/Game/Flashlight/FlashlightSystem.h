#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
}

namespace game {

class AudioSystem;
class Flashlight;
class Game;
class GameplaySwitchingSystem;
class Player;
class PlayerCharacterSystem;
class PlayerInventory;
class ShortMessagesSystem;

// The flashlight of both bodies at once: switched on only with a flashlight held and energy for a second
// of light, it drains the flashlight energy once a gameplay second over and under water and goes out when
// the energy or the item is gone. In the home room it keeps its state and its energy.
class FlashlightSystem : public eng::Component {
    ENG_COMPONENT("FlashlightSystem")
    eng::AudioClip* _noFlashlightSound = nullptr;
    float _noFlashlightSoundDelay = 4.0f;
    bool _isFlashlightShowing = false;
    double _noFlashlightSoundLastPlayTime = 0.0;
    AudioSystem* _audioSystem = nullptr;
    GameplaySwitchingSystem* _gameplaySwitchingSystem = nullptr;
    PlayerCharacterSystem* _playerCharacterSystem = nullptr;
    Player* _player = nullptr;
    PlayerInventory* _playerInventory = nullptr;
    ShortMessagesSystem* _shortMessagesSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void PerSecondProcess();

    bool IsFlashlightShowing() const { return _isFlashlightShowing; }
    // Refused, with a sound and a toast or the not-enough-energy toast, when it cannot light.
    void ShowFlashlight();
    void HideFlashlight();
    // At most once per _noFlashlightSoundDelay seconds of game time.
    void PlayNoFlashlightSound();

    eng::Event<> FlashlightActivityChangedEvent;

private:
    bool HasEnergyForOneSecond() const;
    void SetFlashlightsShowing(bool isShowing);
};

}  // namespace game
