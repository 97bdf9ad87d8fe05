#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class Canvas;
class SceneObject;
class UiTree;

// A node's own coordinate space during layout: its rectangle in local units and the map from local units to
// canvas units (canvas = origin + scale * local), which carries the scales of its ancestors.
struct UiSpace {
    UiRect local;
    Vector2 origin{0.0f};
    Vector2 scale{1.0f};

    Vector2 ToCanvas(Vector2 local) const { return origin + scale * local; }
    Vector2 FromCanvas(Vector2 canvas) const;
    UiRect CanvasRect() const;
};

// Where a UI node sits inside its parent's rectangle. The anchors are fractions of the parent's rectangle
// (a corner pair); the pivot is a fraction of the node's own rectangle; the anchored position is the pivot's
// offset from the anchor point (the pivot-weighted point between the anchors); the size delta is the size
// beyond the anchors' span. The object's transform scale (x, y) scales the node around its pivot.
// Rotation is not taken into account. A node without a RectTransform takes its parent's rectangle.
class RectTransform : public Component {
    ENG_COMPONENT("RectTransform")
    ENG_COMPONENT_SLOT(RectTransform)
    Vector2 _anchorMin{0.5f, 0.5f};
    Vector2 _anchorMax{0.5f, 0.5f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0.0f};
    Vector2 _sizeDelta{100.0f, 100.0f};
    // UiLayer: 0 takes the parent's layer.
    int _layer = UiLayer::Inherit;
    // Brought in front of its siblings each time it is switched on (a window shown later covers the ones
    // shown before it).
    bool _toFrontWhenShown = false;

public:
    ~RectTransform() override;
    void VisitFields(FieldVisitor& visitor) override;

    Vector2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(Vector2 value) { Change(_anchorMin, value); }
    Vector2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(Vector2 value) { Change(_anchorMax, value); }
    void SetAnchors(Vector2 min, Vector2 max) {
        Change(_anchorMin, min);
        Change(_anchorMax, max);
    }
    // Pins the node's anchor point to a point of its parent given as fractions (a viewport point of a
    // camera when the parent spans the screen): both anchors there, the node keeps its size and offset.
    void PlaceAtViewportPoint(Vector2 viewport) { SetAnchors(viewport, viewport); }
    Vector2 Pivot() const { return _pivot; }
    void SetPivot(Vector2 value) { Change(_pivot, value); }
    Vector2 AnchoredPosition() const { return _anchoredPosition; }
    void SetAnchoredPosition(Vector2 value) { Change(_anchoredPosition, value); }
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(Vector2 value) { Change(_sizeDelta, value); }
    int Layer() const { return _layer; }
    void SetLayer(int layer) { Change(_layer, layer); }

    // The rectangle in its parent's space, before scale: parent rectangle given in canvas units.
    UiRect LocalRectIn(const UiRect& parentRect) const;
    // The node's rectangle in canvas units as the last layout pass left it (each UI tick and each draw list
    // lays the tree out); Layout() lays this node out now from its parents.
    const UiRect& CanvasRect() const { return _canvasRect; }
    UiRect Layout();
    // The pivot point in canvas units: the node's world position as tweens and the game move it.
    Vector2 Position();
    void SetPosition(Vector2 canvasPoint);

    // Sibling order among the children of the same parent: later siblings draw on top and take pointers
    // first. The scene's order holds until one of these is called.
    void SetAsLastSibling();
    void SetAsFirstSibling();
    std::int64_t SiblingKey() const { return _siblingKey; }

    // The root canvas this node belongs to, or null outside any canvas.
    Canvas* RootCanvas() const;

    // The space of an object (with or without a RectTransform) from its ancestors, laid out now; a root
    // canvas's object spans its canvas; outside any canvas the screen in pixels counts as the canvas.
    static UiSpace SpaceOf(const SceneObject& object);
    // The space of `child` inside its parent's space.
    static UiSpace ChildSpace(const UiSpace& parent, const SceneObject& child);
    // The nearest root canvas above or on the object, or null.
    static Canvas* RootCanvasOf(const SceneObject& object);

protected:
    void OnEnable() override;

private:
    friend class UiTree;
    UiRect ParentRect() const;
    // The tree lays out again only after a change.
    template <class T>
    static void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SceneObject::NoteHierarchyChange();
    }

    UiRect _canvasRect;
    std::int64_t _siblingKey = 0;
    UiTree* _tree = nullptr;
};

}  // namespace eng
