#pragma once

#include "engine/core/Math.h"

namespace eng {

class SceneObject;
class UiTree;

// One pointer event as a handler gets it.
struct PointerEvent {
    int pointerId = 0;
    // Canvas units of the handler's root canvas (x right, y up).
    Vector2 position{0.0f};
    // Movement since the last event of this pointer, canvas units.
    Vector2 delta{0.0f};
    // Screen pixels, x right, y up from the bottom-left (the phone's convention).
    Vector2 screenPosition{0.0f};
    Vector2 pressPosition{0.0f};
    // The top-most raycast target under the pointer when the event was made (null over nothing).
    SceneObject* hit = nullptr;
};

// What a component implements to take pointers; the component on a UI node that also derives from this gets
// the events. A press goes to the first handler from the hit node up to the canvas that takes presses; a
// drag to the first that takes drags. Each pointer id is captured by the handlers it pressed until it goes
// up, so two fingers (a joystick and a look pad) never steal from each other. A click is a press and a
// release over the same handler; a drag that begins on another handler (a scroll view behind buttons)
// releases the press with no click.
class PointerHandler {
public:
    PointerHandler() = default;
    virtual ~PointerHandler();
    PointerHandler(const PointerHandler&) = delete;
    PointerHandler& operator=(const PointerHandler&) = delete;

    virtual void OnPointerDown(const PointerEvent& event) {}
    virtual void OnPointerUp(const PointerEvent& event) {}
    virtual void OnPointerClick(const PointerEvent& event) {}
    virtual void OnBeginDrag(const PointerEvent& event) {}
    virtual void OnDrag(const PointerEvent& event) {}
    virtual void OnEndDrag(const PointerEvent& event) {}
    // Wheel movement over the handler, in lines: y up away from the player.
    virtual void OnScroll(Vector2 delta) {}

    virtual bool HandlesPress() const { return true; }
    virtual bool HandlesDrag() const { return false; }
    virtual bool HandlesScroll() const { return false; }
    // False: drag events start with the first movement instead of after DragThresholdPixels.
    virtual bool UsesDragThreshold() const { return true; }
    // Whether it would act on a press now (a button that is not interactable would not); scenarios refuse
    // to press one that would not.
    virtual bool IsInteractable() const { return true; }

private:
    friend class UiTree;
    UiTree* _tree = nullptr;
};

}  // namespace eng
