/*
 * Scrolls by shifting the content's pivot in canvas units. Drags, the wheel and
 * SetNormalizedPosition all go through MoveContent, which drops the axes that are switched off,
 * limits the move against the viewport and raises ValueChangedEvent only when the content really
 * moves. Both rectangles are laid out anew for each calculation, so earlier moves and size changes
 * are counted.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace eng {

void ScrollView::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_content", _content);
    visitor.Field("_viewport", _viewport);
    visitor.Field("_horizontal", _horizontal);
    visitor.Field("_vertical", _vertical);
    visitor.Field("_scrollSensitivity", _scrollSensitivity);
}

RectTransform* ScrollView::Viewport() const {
    // Falls back to the object's own RectTransform, which may be missing, so callers check for
    // null.
    return _viewport ? _viewport : Object().GetComponent<RectTransform>();
}

Vector2 ScrollView::NormalizedPosition() {
    RectTransform* viewport = Viewport();
    if (!_content || !viewport) return Vector2(1.0f);
    const UiRect view = viewport->Layout();
    const UiRect content = _content->Layout();
    Vector2 result(1.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float overflow = content.Size()[axis] - view.Size()[axis];
        // A view of 0..100 over content at -50..250 has an overflow of 200, and 50 / 200 gives
        // 0.25.
        if (overflow > 0.0f)
            result[axis] = std::clamp((view.min[axis] - content.min[axis]) / overflow, 0.0f, 1.0f);
    }
    return result;
}

void ScrollView::SetNormalizedPosition(Vector2 normalized) {
    RectTransform* viewport = Viewport();
    if (!_content || !viewport) return;
    const UiRect view = viewport->Layout();
    const UiRect content = _content->Layout();
    Vector2 delta(0.0f);
    for (int axis = 0; axis < 2; ++axis) {
        const float overflow = content.Size()[axis] - view.Size()[axis];
        if (overflow <= 0.0f) continue;
        // The inverse of NormalizedPosition: 0.25 with an overflow of 200 and a view starting at 0
        // wants the content's min at -50. MoveContent still ignores an axis that is switched off.
        const float wantedMin = view.min[axis] - std::clamp(normalized[axis], 0.0f, 1.0f) * overflow;
        delta[axis] = wantedMin - content.min[axis];
    }
    MoveContent(delta);
}

void ScrollView::OnBeginDrag(const PointerEvent&) {}

void ScrollView::OnDrag(const PointerEvent& event) {
    MoveContent(event.delta);
}

void ScrollView::OnScroll(Vector2 delta) {
    // The wheel moves the view, so content moves the other way.
    MoveContent(Vector2(-delta.x, -delta.y) * _scrollSensitivity);
}

void ScrollView::MoveContent(Vector2 canvasDelta) {
    RectTransform* viewport = Viewport();
    if (!_content || !viewport) return;
    if (!_horizontal) canvasDelta.x = 0.0f;
    if (!_vertical) canvasDelta.y = 0.0f;
    const UiRect view = viewport->Layout();
    const UiRect before = _content->Layout();
    UiRect moved{before.min + canvasDelta, before.max + canvasDelta};
    // Larger content never shows a gap; smaller content keeps to the top-left.
    for (int axis = 0; axis < 2; ++axis) {
        float shift = 0.0f;
        // For larger content at most one of the two edges can show a gap. A view of 0..100 and
        // content dragged to 20..320 gives a shift of -20, so it ends at 0..300. Smaller content
        // is aligned by min on x but by max on y, because y points up.
        if (moved.Size()[axis] > view.Size()[axis]) {
            if (moved.min[axis] > view.min[axis]) shift = view.min[axis] - moved.min[axis];
            if (moved.max[axis] < view.max[axis]) shift = view.max[axis] - moved.max[axis];
        } else {
            shift = axis == 0 ? view.min[axis] - moved.min[axis] : view.max[axis] - moved.max[axis];
        }
        moved.min[axis] += shift;
        moved.max[axis] += shift;
    }
    // This is the move left after the limits, so dragging further at an end gives zero and raises
    // no event.
    const Vector2 applied = moved.min - before.min;
    if (applied == Vector2(0.0f)) return;
    // The size does not change, so the pivot moves by the same amount as the corner.
    _content->SetPosition(_content->Position() + applied);
    ValueChangedEvent.Raise(NormalizedPosition());
}

}  // namespace eng
