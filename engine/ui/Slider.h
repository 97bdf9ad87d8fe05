#pragma once

#include "engine/content/EnumRange.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace eng {

class RectTransform;

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

// A value between a minimum and a maximum, set by pressing or dragging along its rectangle. The fill
// rectangle's anchors span from the start to the value; the handle's anchors sit at the value.
class Slider : public Selectable {
    ENG_COMPONENT("Slider")
    float _minValue = 0.0f;
    float _maxValue = 1.0f;
    float _value = 0.0f;
    bool _wholeNumbers = false;
    SliderDirection _direction = SliderDirection::LeftToRight;
    RectTransform* _fillRect = nullptr;
    RectTransform* _handleRect = nullptr;

public:
    void VisitFields(FieldVisitor& visitor) override;

    float MinValue() const { return _minValue; }
    float MaxValue() const { return _maxValue; }
    void SetRange(float minValue, float maxValue);
    bool WholeNumbers() const { return _wholeNumbers; }
    void SetWholeNumbers(bool whole);
    float Value() const { return _value; }
    // Clamped to the range (and rounded for whole numbers); raises ValueChangedEvent when it changes.
    void SetValue(float value);
    void SetValueWithoutNotify(float value);
    // 0 at the start of the direction, 1 at its end.
    float NormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    bool HandlesDrag() const override { return true; }
    bool UsesDragThreshold() const override { return false; }

    Event<float> ValueChangedEvent;

protected:
    void Awake() override;

private:
    void Apply(float value, bool notify);
    void SetFromPointer(Vector2 canvasPoint);
    void RefreshVisuals();
};

}  // namespace eng

ENG_ENUM_RANGE(eng::SliderDirection, LeftToRight, TopToBottom);
