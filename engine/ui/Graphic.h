#pragma once

#include <string>
#include <string_view>

#include "engine/content/EnumRange.h"
#include "engine/scene/Component.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class UiTree;

// Something a UI node shows. A raycast target takes pointers inside its node's rectangle, even where it is
// transparent; the tint is what a selectable (a pressed or disabled button) lays over the colour.
class Graphic : public Component {
    Vector4 _color{1.0f, 1.0f, 1.0f, 1.0f};
    bool _raycastTarget = true;

public:
    ~Graphic() override;
    void VisitFields(FieldVisitor& visitor) override;

    Vector4 Color() const { return _color; }
    void SetColor(Vector4 color) { _color = color; }
    float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) { _color.a = alpha; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool value) { _raycastTarget = value; }

    Vector4 Tint() const { return _tint; }
    void SetTint(Vector4 tint) { _tint = tint; }
    // The colour drawn: colour times tint.
    Vector4 DrawColor() const { return _color * _tint; }

protected:
    explicit Graphic(bool raycastTarget) : _raycastTarget(raycastTarget) {}

private:
    friend class UiTree;
    Vector4 _tint{1.0f};
    UiTree* _tree = nullptr;
};

// Simple stretches the sprite over the rectangle; Sliced keeps its nine-slice border at its size and
// stretches the middle; Filled shows the fill amount's part.
enum class ImageType { Simple = 0, Filled = 1, Sliced = 2 };
// Filled images: how the fill amount uncovers the rectangle.
enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 2 };

// A rectangle in a colour, optionally showing a named sprite of the UI atlases tinted by the colour (the
// desktop draws sprites it knows, else the colour; headless keeps the name). With _preserveAspect a simple or
// filled sprite keeps its shape, centred in the rectangle. A filled image shows only the fill amount's part
// of its rectangle: horizontal fills from the left (origin 0) or the right (1); vertical from the bottom (0)
// or the top (1); radial from the top, clockwise unless _fillClockwise is false.
class Image : public Graphic {
    ENG_COMPONENT("Image")
    std::string _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    float _fillAmount = 1.0f;
    bool _fillClockwise = true;
    bool _preserveAspect = false;

public:
    Image() : Graphic(true) {}
    void VisitFields(FieldVisitor& visitor) override;

    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string sprite) { _sprite = std::move(sprite); }
    // Copied into the buffer the image keeps: a name no longer than the ones before allocates nothing.
    void AssignSprite(std::string_view sprite) { _sprite.assign(sprite); }
    // Room for names up to this length, so that the later ones are assigned without allocating.
    void ReserveSprite(std::size_t length) { _sprite.reserve(length); }
    ImageType Type() const { return _type; }
    void SetType(ImageType type) { _type = type; }
    FillMethod Method() const { return _fillMethod; }
    void SetFillMethod(FillMethod method) { _fillMethod = method; }
    int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int origin) { _fillOrigin = origin; }
    bool FillClockwise() const { return _fillClockwise; }
    bool PreserveAspect() const { return _preserveAspect; }
    void SetPreserveAspect(bool value) { _preserveAspect = value; }
    // Clamped to 0..1.
    float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float amount);
    // The part of `rect` a horizontal or vertical fill uncovers (the whole rectangle when not filled).
    UiRect FilledRect(const UiRect& rect) const;
};

}  // namespace eng

ENG_ENUM_RANGE(eng::ImageType, Simple, Sliced);
ENG_ENUM_RANGE(eng::FillMethod, Horizontal, Radial360);
