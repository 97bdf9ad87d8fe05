/*
 * Declares the single place where game code reads player input, so callers need not know whether a
 * value came from touch or from the keyboard. The queries hold no input of their own and answer
 * from the reader, while the look flag, the sensitivity and the control switch live here. The
 * events mirror the reader's by name, and subscribers attach to these.
 */
#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

class Game;
class GameplaySwitchingSystem;
class InputReader;

// The input facade the game talks to: movement, look, dive, move-up, run, the shortcut events, the look
// sensitivity and the player-control switch.
class GameInput : public eng::Component {
    ENG_COMPONENT("GameInput")
    InputReader* _inputReader = nullptr;
    // Multiplies the look value, so 1 leaves it as it is; PostStartGame may replace it with the
    // stored number.
    float _lookSense = 1.0f;
    Game* _game = nullptr;
    // May be null, in which case Run skips its room check.
    GameplaySwitchingSystem* _gameplaySwitchingSystem = nullptr;
    // Makes LookVector return zero while set; MovementVector does not consult it.
    bool _isLookDisabled = false;
    bool _isUsingMobileControls = false;
    bool _isPlayerControlActive = true;

public:
    // Used for both reading and writing the store, so changing it would orphan sensitivities
    // already saved.
    static constexpr std::string_view LookSenseKey = "Sense";

    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void PostStartGame();
    void PerFrameProcess();

    InputReader* GetInputReader() const { return _inputReader; }
    eng::Vector2 LookVector() const;
    eng::Vector2 MovementVector() const;
    bool GoUnderWater() const;
    bool MovingUp() const;
    bool Run() const;
    float LookSense() const { return _lookSense; }
    void SetLookSense(float value);
    bool IsUsingMobileControls() const { return true; }
    bool IsLookDisabled() const { return _isLookDisabled; }

    void ChangePlayerControlActivity(bool isActive);
    // What the last switch asked for; with touch controls it changes nothing the player can do.
    bool IsPlayerControlActive() const { return _isPlayerControlActive; }
    void ActivatePlayerControlInput() {}
    void DeactivatePlayerControlInput();
    void ShowCursorAndDisableLook();
    void HideCursorAndEnableLook();

    eng::Event<> FlashlightToggleFiredEvent;
    eng::Event<> GliderToggleFiredEvent;
    eng::Event<> StunGunFiredEvent;
    eng::Event<> InteractableFiredEvent;
    eng::Event<> ScanFiredEvent;
    eng::Event<> OurGamesWindowFiredEvent;
    eng::Event<> InventoryWindowFiredEvent;
    eng::Event<> CharacterWindowFiredEvent;
    eng::Event<> WikiWindowFiredEvent;
    eng::Event<> SettingsWindowFiredEvent;
    eng::Event<> MiniBoosterWindowFiredEvent;
    eng::Event<> AdsOfferFiredEvent;
    eng::Event<> DeadLostItemsWindowFiredEvent;
};

}  // namespace game
