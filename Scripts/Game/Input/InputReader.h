/*
 * Declares the reader's three layers of state: mailboxes filled by the on-screen controls, the
 * merged values the getters return, and the flags that carry over between frames. The getters only
 * return what the last PerFrameProcess left, so they give the same answer until the next step or
 * an explicit write. The owner must call PerFrameProcess once per frame, since the one-frame
 * signals and the smoothing count calls and not time.
 */
#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace eng {
class Input;
}

namespace game {

// Merges, once a frame, what the on-screen controls delivered through the hub with the keyboard's named
// axes, buttons and shortcut keys.
class InputReader : public eng::Component {
    ENG_COMPONENT("InputReader")
    eng::Vector2 _lookValue{0.0f};
    // The smoothed look of the last step, which the next one averages with.
    eng::Vector2 _previousLookValue{0.0f};
    eng::Vector2 _movementValue{0.0f};
    bool _goUnderWater = false;
    bool _movingUp = false;
    bool _run = false;
    // Lets the mouse axes drive look when the pad has sent nothing.
    bool _isFullMouseLook = false;
    // A separate flag is needed because a zero vector is a valid pad value and cannot stand for no
    // news.
    bool _lookpadValueChanged = false;
    eng::Vector2 _lookpadValue{0.0f};
    bool _movementJoystickValueChanged = false;
    eng::Vector2 _movementJoystickValue{0.0f};
    bool _runJoystickValueChanged = false;
    bool _runJoystickValue = false;
    bool _goUnderWaterUIControlTriggered = false;
    bool _movingUpUIControlHolding = false;
    // Set by a skip request and cleared by the first frame step in which neither the on-screen
    // hold nor the move-up key is down.
    bool _isSkippingMovingUp = false;

public:
    static constexpr std::string_view HorizontalMovementInputName = "Horizontal";
    static constexpr std::string_view VerticalMovementInputName = "Vertical";
    static constexpr std::string_view MouseLookXInputName = "Mouse X";
    static constexpr std::string_view MouseLookYInputName = "Mouse Y";
    static constexpr std::string_view GoUnderWaterInputName = "Jump";
    // Shares its button with the dive, which reacts to the press while this reacts to the hold;
    // the skip flag keeps one long press from doing both.
    static constexpr std::string_view MoveUpInputName = "Jump";
    static constexpr std::string_view RunInputName = "Run";

    bool IsFullMouseLook() const { return _isFullMouseLook; }
    void SetFullMouseLook(bool value) { _isFullMouseLook = value; }
    eng::Vector2 LookValue() const { return _lookValue; }
    eng::Vector2 MovementValue() const { return _movementValue; }
    // Overrides the merged value only until the next frame step computes it again.
    void SetMovementValue(eng::Vector2 value) { _movementValue = value; }
    bool GoUnderWater() const { return _goUnderWater; }
    bool MovingUp() const { return _movingUp; }
    bool Run() const { return _run; }

    void PerFrameProcess();

    // The hub's handlers: each only fills its mailbox for the next frame step.
    void OnLockPadValueChanged(eng::Vector2 value);
    void OnMovementJoystickValueChanged(eng::Vector2 value);
    void OnGoUnderWaterUIControlEvent();
    void OnStartMovingUpUIControlHoldingEvent();
    void OnStopMovingUpUIControlHoldingEvent();
    void OnSkipMovingUpEvent();
    void OnRunJoystickValueChanged(bool value);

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

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    eng::Input& Keyboard() const;

    // One handle per hub subscription, in the order OnEnable fills them.
    eng::EventHandle _handles[7] = {};
};

}  // namespace game
