#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class RectTransform;

// Clips what its descendants draw, and the pointers they take, to its node's rectangle.
class RectMask : public Component {
    ENG_COMPONENT("RectMask")
    ENG_COMPONENT_SLOT(RectMask)
};

// Moves its content rectangle inside its viewport by drags and the wheel, kept so that the content never
// leaves a gap while it is larger than the viewport. The viewport usually carries a RectMask.
class ScrollView : public Component, public PointerHandler {
    ENG_COMPONENT("ScrollView")
    RectTransform* _content = nullptr;
    RectTransform* _viewport = nullptr;
    bool _horizontal = false;
    bool _vertical = true;
    // Canvas units per wheel line.
    float _scrollSensitivity = 60.0f;

public:
    void VisitFields(FieldVisitor& visitor) override;

    RectTransform* Content() const { return _content; }
    // 0 at the left/bottom end, 1 at the right/top end; 1 for an axis the content does not overflow.
    Vector2 NormalizedPosition();
    void SetNormalizedPosition(Vector2 normalized);

    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnScroll(Vector2 delta) override;
    bool HandlesPress() const override { return false; }
    bool HandlesDrag() const override { return true; }
    bool HandlesScroll() const override { return true; }

    Event<Vector2> ValueChangedEvent;

private:
    void MoveContent(Vector2 canvasDelta);
    RectTransform* Viewport() const;
};

}  // namespace eng
