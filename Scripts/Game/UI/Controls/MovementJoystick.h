#pragma once

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace eng {
class RectTransform;
}

namespace game {

// The touch stick: a knob that follows the finger within a radius and glides back to the centre when let
// go. While held it reports its tilt every frame, a vector of length at most 1.
class MovementJoystick : public eng::Component, public eng::PointerHandler {
    ENG_COMPONENT("MovementJoystick")
    eng::RectTransform* _canvasTransform = nullptr;
    eng::RectTransform* _transform = nullptr;
    eng::RectTransform* _stick = nullptr;
    float _returnRate = 15.0f;
    float _dragRadius = 65.0f;
    bool _returnStickToCenter = false;
    bool _hasValue = false;
    eng::Vector3 _globalStickPos{0.0f};
    eng::Vector2 _stickOffset{0.0f};

public:
    // Below this offset, in canvas units, the returning knob counts as centred.
    static constexpr float CenterSnapDistance = 0.001f;

    void VisitFields(eng::FieldVisitor& visitor) override;

    eng::Event<eng::Vector2> MovementJoystickValueChangeEvent;

    eng::Vector2 Coordinates() const;
    bool HasValue() const { return _hasValue; }
    bool IsReturningToCenter() const { return _returnStickToCenter; }
    // The knob's step back toward the centre for one frame; Update runs it.
    void ReturnStep(float deltaTime);

    void OnPointerDown(const eng::PointerEvent& event) override;
    void OnPointerUp(const eng::PointerEvent& event) override;
    void OnDrag(const eng::PointerEvent& event) override;
    bool HandlesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }

protected:
    void Start() override;
    void Update(float deltaTime) override;
    void OnDisable() override;

private:
    eng::Vector2 GetJoystickOffset(const eng::PointerEvent& event);
    eng::Vector2 KnobPosition() const;
};

}  // namespace game
