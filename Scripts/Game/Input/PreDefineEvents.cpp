/*
 * Holds the hub's events as function-local statics, so each is built on first use and every caller
 * shares the same instance. A control or a reader may therefore come first, with no start-up order
 * to keep.
 */
#include "Scripts/Game/Input/PreDefineEvents.h"

namespace game {

eng::Event<eng::Vector2>& PreDefineEvents::LookPadValueChangeEvent() {
    static eng::Event<eng::Vector2> event;
    return event;
}
eng::Event<eng::Vector2>& PreDefineEvents::MovementJoystickValueChangeEvent() {
    static eng::Event<eng::Vector2> event;
    return event;
}
eng::Event<>& PreDefineEvents::GoUnderWaterUIControlEvent() {
    static eng::Event<> event;
    return event;
}
eng::Event<>& PreDefineEvents::StartMovingUpUIControlHoldingEvent() {
    static eng::Event<> event;
    return event;
}
eng::Event<>& PreDefineEvents::StopMovingUpUIControlHoldingEvent() {
    static eng::Event<> event;
    return event;
}
eng::Event<>& PreDefineEvents::SkipMovingUpEvent() {
    static eng::Event<> event;
    return event;
}
// Carries the wanted run state, not a toggle: true starts the run and false ends it.
eng::Event<bool>& PreDefineEvents::RunJoystickValueChangeEvent() {
    static eng::Event<bool> event;
    return event;
}

}  // namespace game
