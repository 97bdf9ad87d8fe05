/*
 * Holds the saved fields of graphics and images and cuts an image's rectangle down to its filled
 * part. A graphic the UI tree has recorded takes itself out of it on destruction.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>

#include "engine/content/FieldVisitor.h"
#include "engine/ui/UiTree.h"

namespace eng {

Graphic::~Graphic() {
    if (_tree) _tree->Forget(this);
}

void Graphic::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_color", _color);
    visitor.Field("_raycastTarget", _raycastTarget);
}

void Image::VisitFields(FieldVisitor& visitor) {
    Graphic::VisitFields(visitor);
    visitor.Field("_sprite", _sprite);
    visitor.Field("_type", _type);
    visitor.Field("_fillMethod", _fillMethod);
    visitor.Field("_fillOrigin", _fillOrigin);
    visitor.Field("_fillAmount", _fillAmount);
    visitor.Field("_fillClockwise", _fillClockwise);
    visitor.Field("_preserveAspect", _preserveAspect);
    // A visitor writes the field directly, past the clamp in SetFillAmount, and FilledRect relies
    // on 0..1 to stay inside the rectangle.
    _fillAmount = std::clamp(_fillAmount, 0.0f, 1.0f);
}

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

// For x from 100 to 300 and an amount of 0.25, origin 0 leaves 100 to 150 and origin 1 leaves 250
// to 300. An origin other than 1 counts as 0.
UiRect Image::FilledRect(const UiRect& rect) const {
    if (_type != ImageType::Filled) return rect;
    UiRect filled = rect;
    const Vector2 size = rect.Size();
    switch (_fillMethod) {
        case FillMethod::Horizontal:
            if (_fillOrigin == 1)
                filled.min.x = rect.max.x - size.x * _fillAmount;
            else
                filled.max.x = rect.min.x + size.x * _fillAmount;
            break;
        case FillMethod::Vertical:
            if (_fillOrigin == 1)
                filled.min.y = rect.max.y - size.y * _fillAmount;
            else
                filled.max.y = rect.min.y + size.y * _fillAmount;
            break;
        // A sector is not a rectangle, so the whole one is returned.
        case FillMethod::Radial360:
            break;
    }
    return filled;
}

}  // namespace eng
