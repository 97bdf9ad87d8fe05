/*
 * Works out the size and scale of a canvas from the screen size its world's UiTree reports, and
 * converts points between screen pixels and canvas units. Rect and both conversions go through the
 * one scale of ScaleFactorFor, so they agree with each other. OnEnable joins the tree, and
 * OnDisable and the destructor leave it.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/content/FieldVisitor.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTree.h"

namespace eng {

Canvas::~Canvas() {
    if (auto* tree = _tree) tree->RemoveCanvas(*this);
}

void Canvas::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_referenceResolution", _referenceResolution);
    visitor.Field("_matchWidthOrHeight", _matchWidthOrHeight);
    visitor.Field("_sortingOrder", _sortingOrder);
    visitor.Field("_overrideSorting", _overrideSorting);
}

float Canvas::ScaleFactorFor(Vector2 screenSize) const {
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f || screenSize.x <= 0.0f ||
        screenSize.y <= 0.0f)
        return 1.0f;
    // A geometric blend, so that a screen twice as wide and half as high keeps the scale at 1 when matching
    // both halfway.
    const float widthLog = std::log2(screenSize.x / _referenceResolution.x);
    const float heightLog = std::log2(screenSize.y / _referenceResolution.y);
    const float match = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    // With a 1920x1080 reference, a 3840x1080 screen and a match of 0.5, the logs are 1 and 0 and
    // the scale is 2^0.5, about 1.41.
    return std::exp2(widthLog + (heightLog - widthLog) * match);
}

float Canvas::ScaleFactor() const {
    return ScaleFactorFor(ScreenSize());
}

UiRect Canvas::Rect() const {
    return {Vector2(0.0f), ScreenSize() / ScaleFactor()};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screenPixels) const {
    const float scale = ScaleFactor();
    // The flip uses the height in pixels, so it comes before the division: on a 1080 high screen
    // at scale 2, pixel y 80 becomes (1080 - 80) / 2 = 500.
    return Vector2(screenPixels.x, ScreenSize().y - screenPixels.y) / scale;
}

Vector2 Canvas::CanvasToScreen(Vector2 canvasPoint) const {
    const Vector2 pixels = canvasPoint * ScaleFactor();
    return {pixels.x, ScreenSize().y - pixels.y};
}

bool Canvas::IsRootCanvas() const {
    for (const SceneObject* node = Object().Parent(); node; node = node->Parent())
        if (node->GetComponent<Canvas>()) return false;
    return true;
}

Vector2 Canvas::ScreenSize() const {
    const UiTree* tree = GetWorld().FindService<UiTree>();
    return tree ? tree->ScreenSize() : UiTree::DefaultScreenSize;
}

void Canvas::OnEnable() {
    _tree = &GetWorld().Service<UiTree>();
    _tree->AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (_tree) _tree->RemoveCanvas(*this);
}

}  // namespace eng
