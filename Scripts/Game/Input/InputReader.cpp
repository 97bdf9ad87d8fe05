/*
 * Turns two kinds of input into one set of values per frame. Hub handlers run whenever a control
 * raises its event and only leave a value or flag behind; PerFrameProcess then consumes these,
 * falling back on the keyboard and mouse where no control has spoken. One-shot flags are cleared
 * as they are read, while the move-up hold and the skip flag last across frames. Shortcuts fire
 * within the same step, and look is smoothed at its end. OnEnable and OnDisable tie the
 * subscriptions to the time the component is enabled.
 */
#include "Scripts/Game/Input/InputReader.h"

#include "Scripts/Game/Input/PreDefineEvents.h"
#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace game {

eng::Input& InputReader::Keyboard() const {
    return GetWorld().Service<eng::Input>();
}

void InputReader::OnEnable() {
    // The slot number of each handle must match the one OnDisable passes to the same event.
    _handles[0] = PreDefineEvents::LookPadValueChangeEvent().Add(this, &InputReader::OnLockPadValueChanged);
    _handles[1] = PreDefineEvents::MovementJoystickValueChangeEvent().Add(
        this, &InputReader::OnMovementJoystickValueChanged);
    _handles[2] =
        PreDefineEvents::GoUnderWaterUIControlEvent().Add(this, &InputReader::OnGoUnderWaterUIControlEvent);
    _handles[3] = PreDefineEvents::StartMovingUpUIControlHoldingEvent().Add(
        this, &InputReader::OnStartMovingUpUIControlHoldingEvent);
    _handles[4] = PreDefineEvents::StopMovingUpUIControlHoldingEvent().Add(
        this, &InputReader::OnStopMovingUpUIControlHoldingEvent);
    _handles[5] = PreDefineEvents::SkipMovingUpEvent().Add(this, &InputReader::OnSkipMovingUpEvent);
    _handles[6] =
        PreDefineEvents::RunJoystickValueChangeEvent().Add(this, &InputReader::OnRunJoystickValueChanged);
}

void InputReader::OnDisable() {
    // The hub's events are static and outlive this component, so a handler left behind could be
    // called on a destroyed reader.
    PreDefineEvents::LookPadValueChangeEvent().Remove(&_handles[0]);
    PreDefineEvents::MovementJoystickValueChangeEvent().Remove(&_handles[1]);
    PreDefineEvents::GoUnderWaterUIControlEvent().Remove(&_handles[2]);
    PreDefineEvents::StartMovingUpUIControlHoldingEvent().Remove(&_handles[3]);
    PreDefineEvents::StopMovingUpUIControlHoldingEvent().Remove(&_handles[4]);
    PreDefineEvents::SkipMovingUpEvent().Remove(&_handles[5]);
    PreDefineEvents::RunJoystickValueChangeEvent().Remove(&_handles[6]);
}

void InputReader::OnLockPadValueChanged(eng::Vector2 value) {
    // Several raises between two frame steps overwrite each other, and only the last value counts.
    _lookpadValue = value;
    _lookpadValueChanged = true;
}

void InputReader::OnMovementJoystickValueChanged(eng::Vector2 value) {
    _movementJoystickValue = value;
    _movementJoystickValueChanged = true;
}

void InputReader::OnGoUnderWaterUIControlEvent() {
    _goUnderWaterUIControlTriggered = true;
}
void InputReader::OnStartMovingUpUIControlHoldingEvent() {
    _movingUpUIControlHolding = true;
}
void InputReader::OnStopMovingUpUIControlHoldingEvent() {
    _movingUpUIControlHolding = false;
}

void InputReader::OnSkipMovingUpEvent() {
    _isSkippingMovingUp = true;
    // Cleared right away as well, so a query made before the next frame step no longer sees the
    // upward movement.
    _movingUp = false;
}

void InputReader::OnRunJoystickValueChanged(bool value) {
    _runJoystickValue = value;
    _runJoystickValueChanged = true;
}

void InputReader::PerFrameProcess() {
    eng::Input& input = Keyboard();
    // 1. Look.
    if (_lookpadValueChanged) {
        _lookpadValueChanged = false;
        // A pad value lasts for one step. Without a new event the next step takes the mouse or
        // zero, so a finger at rest does not keep turning the view.
        _lookValue = _lookpadValue;
    } else if (_isFullMouseLook) {
        _lookValue = {input.GetAxis(MouseLookXInputName), input.GetAxis(MouseLookYInputName)};
    } else {
        _lookValue = eng::Vector2(0.0f);
    }
    // 2. Movement.
    if (_movementJoystickValueChanged) {
        _movementJoystickValueChanged = false;
        // The joystick too must raise anew for each frame it is held, or the keyboard axes take
        // over.
        _movementValue = _movementJoystickValue;
    } else {
        _movementValue = {input.GetAxis(HorizontalMovementInputName),
                          input.GetAxis(VerticalMovementInputName)};
    }
    // 3. Dive: one frame per request.
    if (_goUnderWaterUIControlTriggered) {
        _goUnderWaterUIControlTriggered = false;
        _goUnderWater = true;
    } else {
        _goUnderWater = input.GetButtonDown(GoUnderWaterInputName);
    }
    // 4. Move-up, suppressed after a dive until the key is let go.
    if (_movingUpUIControlHolding) {
        // The skip flag is not cleared in this branch, so it lasts at least until the on-screen
        // hold has ended.
        _movingUp = !_isSkippingMovingUp;
    } else {
        const bool held = input.GetButton(MoveUpInputName);
        _movingUp = held;
        // Example: the key is held when a skip arrives. Each step with the key still down gives
        // false, the step that finds it up clears the flag, and the next press moves up again.
        if (_isSkippingMovingUp) {
            if (held) {
                _movingUp = false;
            } else {
                _isSkippingMovingUp = false;
            }
        }
    }
    // 5. Run: hold to run, from the button or the key.
    if (_runJoystickValueChanged) {
        _runJoystickValueChanged = false;
        _run = _runJoystickValue;
    } else if (_run) {
        // A run begun by the on-screen button also gets here, and lasts until that button sends
        // false or the run key is released.
        if (input.GetButtonUp(RunInputName)) _run = false;
    } else if (input.GetButtonDown(RunInputName)) {
        _run = true;
    }
    // 6. Shortcut keys, in their fixed order.
    struct Shortcut {
        eng::Key key;
        eng::Event<> InputReader::*event;
    };
    // Pointers to members let one shared table serve every reader; a new shortcut needs a row here
    // and a relay in GameInput.
    static constexpr Shortcut kShortcuts[] = {
        {eng::Key::F, &InputReader::FlashlightToggleFiredEvent},
        {eng::Key::V, &InputReader::GliderToggleFiredEvent},
        {eng::Key::Q, &InputReader::StunGunFiredEvent},
        {eng::Key::E, &InputReader::InteractableFiredEvent},
        {eng::Key::C, &InputReader::ScanFiredEvent},
        {eng::Key::G, &InputReader::OurGamesWindowFiredEvent},
        {eng::Key::I, &InputReader::InventoryWindowFiredEvent},
        {eng::Key::T, &InputReader::CharacterWindowFiredEvent},
        {eng::Key::R, &InputReader::WikiWindowFiredEvent},
        {eng::Key::Tab, &InputReader::SettingsWindowFiredEvent},
        {eng::Key::B, &InputReader::MiniBoosterWindowFiredEvent},
        {eng::Key::H, &InputReader::AdsOfferFiredEvent},
        {eng::Key::Z, &InputReader::DeadLostItemsWindowFiredEvent},
    };
    // When two keys go down in the same frame, the earlier row is raised first. Handlers run with
    // this frame's movement, dive and run values, but look is still unsmoothed at this point.
    for (const Shortcut& shortcut : kShortcuts)
        if (input.GetKeyDown(shortcut.key)) (this->*shortcut.event).Raise();
    // 7. Smoothing: the mean of the new raw value and the previous exposed one.
    _lookValue = _previousLookValue + (_lookValue - _previousLookValue) * 0.5f;
    // Keeps the smoothed value, so older input fades by half each step: from 0, raw values of 8,
    // 8, 0 and 0 give 4, 6, 3 and 1.5.
    _previousLookValue = _lookValue;
}

}  // namespace game
