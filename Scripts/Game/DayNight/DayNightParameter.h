#pragma once

#include <algorithm>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Math.h"

namespace game {

template <class T>
struct DayNightParameterSettings {
    T DayValue{};
    T NightValue{};

    void VisitFields(eng::FieldVisitor& visitor) {
        visitor.Field("DayValue", DayValue);
        visitor.Field("NightValue", NightValue);
    }
};

// A scene value that follows the day factor: the night value at 0, the day value at 1. The default is what
// the scene or material held before the cycle touched it, put back at quit.
template <class T>
class DayNightParameter {
public:
    virtual ~DayNightParameter() = default;

    const T& DefaultValue() const { return _defaultValue; }
    const T& DayValue() const { return _dayNightParameterSettings.DayValue; }
    const T& NightValue() const { return _dayNightParameterSettings.NightValue; }
    void Init(const T& defaultValue) { _defaultValue = defaultValue; }
    virtual T GetValue(float progress) const = 0;

    void VisitFields(eng::FieldVisitor& visitor) {
        visitor.Field("_dayNightParameterSettings", _dayNightParameterSettings);
    }
    void SetValues(const T& dayValue, const T& nightValue) {
        _dayNightParameterSettings.DayValue = dayValue;
        _dayNightParameterSettings.NightValue = nightValue;
    }

protected:
    static float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

    DayNightParameterSettings<T> _dayNightParameterSettings;
    T _defaultValue{};
};

class ColorDayNightParameter final : public DayNightParameter<eng::Vector4> {
public:
    eng::Vector4 GetValue(float progress) const override {
        return NightValue() + Clamp01(progress) * (DayValue() - NightValue());
    }
};

class FloatDayNightParameter final : public DayNightParameter<float> {
public:
    float GetValue(float progress) const override {
        return NightValue() + Clamp01(progress) * (DayValue() - NightValue());
    }
};

}  // namespace game
