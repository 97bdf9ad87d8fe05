#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace game {

// The look area: reports each frame's finger movement, scaled by the screen height, and one zero frame
// after the movement stops.
class Lookpad : public eng::Component, public eng::PointerHandler {
    ENG_COMPONENT("Lookpad")
    float _speedX = 500.0f;
    float _speedY = 500.0f;
    eng::Vector2 _prevDragInput{0.0f};
    eng::Vector2 _dragInput{0.0f};
    eng::Vector2 _dragDelta{0.0f};
    eng::Vector2 _result{0.0f};
    eng::Vector2 _prevResult{0.0f};

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    eng::Event<eng::Vector2> LookPadValueChangeEvent;

    // One frame of the pad for a screen of the given height in pixels; Update runs it.
    void Step(float screenHeight);

    void OnPointerDown(const eng::PointerEvent& event) override;
    void OnDrag(const eng::PointerEvent& event) override;
    bool HandlesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }

protected:
    void Update(float deltaTime) override;
};

}  // namespace game
