#pragma once

#include <algorithm>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class UiTree;

// The root of a UI tree, drawn over the 3D view. Its size in canvas units follows the screen scaled against
// the reference resolution: the scale blends the width and height ratios (geometrically) by
// _matchWidthOrHeight, 0 matching the width and 1 the height. Canvases draw in _sortingOrder, then in the
// order they were switched on. A Canvas below another canvas is an ordinary node of it, laid out and scaled
// by the root; with _overrideSorting its part of the tree draws (and takes pointers) at its own
// _sortingOrder among the root canvases instead, so that one window can sit above a canvas that covers the
// rest of its root's tree.
class Canvas : public Component {
    ENG_COMPONENT("Canvas")
    ENG_COMPONENT_SLOT(Canvas)
    Vector2 _referenceResolution = DefaultReferenceResolution;
    float _matchWidthOrHeight = 0.5f;
    int _sortingOrder = 0;
    bool _overrideSorting = false;

public:
    ~Canvas() override;
    void VisitFields(FieldVisitor& visitor) override;

    Vector2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vector2 value) { Change(_referenceResolution, value); }
    float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float value) { Change(_matchWidthOrHeight, value); }
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int value) { Change(_sortingOrder, value); }
    bool OverrideSorting() const { return _overrideSorting; }
    void SetOverrideSorting(bool value) { Change(_overrideSorting, value); }

    // Screen pixels per canvas unit for a screen of the given size.
    float ScaleFactorFor(Vector2 screenSize) const;
    // Screen pixels per canvas unit for the UI tree's current screen.
    float ScaleFactor() const;
    // The canvas rectangle in canvas units: (0, 0) to the screen size over the scale factor.
    UiRect Rect() const;
    // Screen pixels (x right, y down) to canvas units (x right, y up), and back.
    Vector2 ScreenToCanvas(Vector2 screenPixels) const;
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;

    bool IsRootCanvas() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 ScreenSize() const;
    // The tree lays out again only after a change.
    template <class T>
    static void Change(T& field, const T& value) {
        if (field == value) return;
        field = value;
        SceneObject::NoteHierarchyChange();
    }

    UiTree* _tree = nullptr;
};

}  // namespace eng
