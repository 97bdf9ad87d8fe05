/*
 * Decouples the on-screen controls from the reader through static events, so neither needs a
 * pointer to the other. The accessors return the shared event for subscribing, and the Fire
 * functions raise that same event. Nothing is stored here: the reader keeps the value until its
 * next frame step.
 */
#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace game {

// The hub between the on-screen controls and the input reader: the controls raise, only the reader listens.
class PreDefineEvents {
public:
    static eng::Event<eng::Vector2>& LookPadValueChangeEvent();
    static eng::Event<eng::Vector2>& MovementJoystickValueChangeEvent();
    static eng::Event<>& GoUnderWaterUIControlEvent();
    static eng::Event<>& StartMovingUpUIControlHoldingEvent();
    static eng::Event<>& StopMovingUpUIControlHoldingEvent();
    static eng::Event<>& SkipMovingUpEvent();
    static eng::Event<bool>& RunJoystickValueChangeEvent();

    static void FireLookPadValueChangeEvent(eng::Vector2 value) { LookPadValueChangeEvent().Raise(value); }
    static void FireMovementJoystickValueChangeEvent(eng::Vector2 value) {
        MovementJoystickValueChangeEvent().Raise(value);
    }
    static void FireGoUnderWaterUIControlEvent() { GoUnderWaterUIControlEvent().Raise(); }
    // Must be paired with the stop call below, because the reader treats the control as held until
    // that arrives.
    static void FireStartMovingUpUIControlHoldingEvent() { StartMovingUpUIControlHoldingEvent().Raise(); }
    static void FireStopMovingUpUIControlHoldingEvent() { StopMovingUpUIControlHoldingEvent().Raise(); }
    static void FireSkipMovingUpEvent() { SkipMovingUpEvent().Raise(); }
    static void FireRunJoystickValueChangeEvent(bool value) { RunJoystickValueChangeEvent().Raise(value); }
};

}  // namespace game
