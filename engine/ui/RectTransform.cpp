/*
 * Computes UI rectangles by walking an object's parents and composing, one level at a time, a
 * local rectangle with the origin and scale that map it to canvas units. SpaceOf climbs to the
 * root canvas, or to the screen when there is none, and ChildSpace adds each level on the way back
 * down. Layout, Position and SetPosition build on these two, so they work from the present fields
 * and not from the stored _canvasRect, which Layout refreshes.
 */
#include "engine/ui/RectTransform.h"

#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTree.h"

namespace eng {

namespace {

// Serves only the division in FromCanvas; ToCanvas keeps the true scale, so a collapsed node still
// lays out at zero size. Tiny negative scales become positive too.
Vector2 SafeScale(Vector2 scale) {
    // A zero scale collapses the node; its children keep a usable inverse.
    constexpr float kTiny = 1e-6f;
    if (std::abs(scale.x) < kTiny) scale.x = kTiny;
    if (std::abs(scale.y) < kTiny) scale.y = kTiny;
    return scale;
}

}  // namespace

Vector2 UiSpace::FromCanvas(Vector2 canvas) const {
    return (canvas - origin) / SafeScale(scale);
}

UiRect UiSpace::CanvasRect() const {
    // A negative scale swaps the corners, so min and max are sorted again: local 0..10 at origin 0
    // and scale -1 maps to 0 and -10 and comes back as -10..0.
    const Vector2 a = ToCanvas(local.min);
    const Vector2 b = ToCanvas(local.max);
    return {glm::min(a, b), glm::max(a, b)};
}

RectTransform::~RectTransform() {
    if (_tree) _tree->Forget(this);
}

void RectTransform::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_anchorMin", _anchorMin);
    visitor.Field("_anchorMax", _anchorMax);
    visitor.Field("_pivot", _pivot);
    visitor.Field("_anchoredPosition", _anchoredPosition);
    visitor.Field("_sizeDelta", _sizeDelta);
    visitor.Field("_layer", _layer);
    visitor.Field("_toFrontWhenShown", _toFrontWhenShown);
}

// On one axis, a parent of 0..200 with both anchors and the pivot at 0.5, anchored position 10 and
// size delta 100 gives a pivot point of 110 and a rectangle of 60..160. With anchors 0 and 1,
// position 0 and size delta -20 the node stretches to 10..190.
UiRect RectTransform::LocalRectIn(const UiRect& parentRect) const {
    const Vector2 parentSize = parentRect.Size();
    const Vector2 anchorLow = parentRect.min + parentSize * _anchorMin;
    const Vector2 anchorHigh = parentRect.min + parentSize * _anchorMax;
    const Vector2 size = (anchorHigh - anchorLow) + _sizeDelta;
    const Vector2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * _pivot + _anchoredPosition;
    UiRect rect;
    rect.min = pivotPoint - size * _pivot;
    rect.max = rect.min + size;
    return rect;
}

UiSpace RectTransform::ChildSpace(const UiSpace& parent, const SceneObject& child) {
    const auto* rect = child.GetComponent<RectTransform>();
    // Without a RectTransform the parent's space passes through whole, and the object's own
    // transform scale is ignored.
    if (!rect) return parent;
    UiSpace space;
    space.local = rect->LocalRectIn(parent.local);
    const Vector3 scale3 = child.GetTransform().LocalScale();
    const Vector2 scale(scale3.x, scale3.y);
    // Scaling about the pivot: local x maps to pivot + scale * (x - pivot) in the parent's units.
    const Vector2 pivot = space.local.min + space.local.Size() * rect->_pivot;
    // The constant part of that map goes into the origin. Under an unscaled parent, pivot 50 and
    // scale 2 give origin -50, so local 50 stays at 50 and local 60 lands at 70.
    space.origin = parent.origin + parent.scale * pivot * (Vector2(1.0f) - scale);
    space.scale = parent.scale * scale;
    return space;
}

Canvas* RectTransform::RootCanvasOf(const SceneObject& object) {
    Canvas* found = nullptr;
    // The walk goes on to the top and each Canvas found replaces the one before, so the outermost
    // wins when canvases are nested.
    for (const SceneObject* node = &object; node; node = node->Parent())
        if (auto* canvas = node->GetComponent<Canvas>()) found = canvas;
    return found;
}

UiSpace RectTransform::SpaceOf(const SceneObject& object) {
    // Ends the recursion with origin 0 and scale 1: a root canvas's own anchors and transform
    // scale play no part in the layout below it.
    if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) {
        UiSpace space;
        space.local = canvas->Rect();
        return space;
    }
    if (!object.Parent()) {
        // Outside any canvas: the screen, one unit a pixel, y up.
        UiSpace space;
        const UiTree* tree = object.GetWorld().FindService<UiTree>();
        space.local = {Vector2(0.0f), tree ? tree->ScreenSize() : UiTree::DefaultScreenSize};
        return ChildSpace(space, object);
    }
    return ChildSpace(SpaceOf(*object.Parent()), object);
}

UiRect RectTransform::Layout() {
    _canvasRect = SpaceOf(Object()).CanvasRect();
    return _canvasRect;
}

Vector2 RectTransform::Position() {
    const UiSpace space = SpaceOf(Object());
    return space.ToCanvas(space.local.min + space.local.Size() * _pivot);
}

void RectTransform::SetPosition(Vector2 canvasPoint) {
    const SceneObject* parent = Object().Parent();
    // A root canvas takes its rectangle from Canvas::Rect, so an anchored position would not move
    // it.
    if (Object().GetComponent<Canvas>() && RootCanvasOf(Object()) == Object().GetComponent<Canvas>()) return;
    UiSpace parentSpace;
    if (parent) {
        parentSpace = SpaceOf(*parent);
    } else {
        const UiTree* tree = GetWorld().FindService<UiTree>();
        parentSpace.local = {Vector2(0.0f), tree ? tree->ScreenSize() : UiTree::DefaultScreenSize};
    }
    // The anchored position changes by the distance from the present pivot to the wanted one, in
    // the parent's units. With a parent at origin 0 and scale 2, canvas point 100 is 50 there; a
    // pivot now at 30 adds 20.
    const UiRect local = LocalRectIn(parentSpace.local);
    const Vector2 pivot = local.min + local.Size() * _pivot;
    // The pivot stays put under the node's own scale, so only the parent's map matters.
    SetAnchoredPosition(_anchoredPosition + parentSpace.FromCanvas(canvasPoint) - pivot);
}

void RectTransform::SetAsLastSibling() {
    // The sibling key does not go through Change, so the hierarchy change has to be noted here for
    // the tree to lay out again.
    SceneObject::NoteHierarchyChange();
    _siblingKey = GetWorld().Service<UiTree>().NextSiblingKey();
}

void RectTransform::SetAsFirstSibling() {
    SceneObject::NoteHierarchyChange();
    _siblingKey = GetWorld().Service<UiTree>().PreviousSiblingKey();
}

Canvas* RectTransform::RootCanvas() const {
    return RootCanvasOf(Object());
}

void RectTransform::OnEnable() {
    if (_toFrontWhenShown) SetAsLastSibling();
}

}  // namespace eng
