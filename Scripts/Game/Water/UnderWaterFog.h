/*
 * Declares the component that links one fog material to three day-night parameters, one for each
 * property it changes. The scene supplies the material and the parameters, and Init completes the
 * parameters from the material.
 */
#pragma once

#include "Scripts/Game/DayNight/DayNightParameter.h"
#include "engine/scene/Component.h"

namespace eng {
class Material;
}

namespace game {

// The under-water fog material: its start colour and its start and end distances follow the day factor.
class UnderWaterFog : public eng::Component {
    ENG_COMPONENT("UnderWaterFog")
    eng::Material* _fogMaterial = nullptr;
    ColorDayNightParameter _fogStartColorParameter;
    FloatDayNightParameter _fogStartDistanceParameter;
    FloatDayNightParameter _fogEndDistanceParameter;

public:
    // The same names are used to read the material in Init and to write it in the setters, so they
    // must match the shader's property names.
    static constexpr const char* FogColorStartName = "_FogColorStart";
    static constexpr const char* FogDistanceStartName = "_FogDistanceStart";
    static constexpr const char* FogDistanceEndName = "_FogDistanceEnd";

    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init();
    void ApplyUnderWaterDayNightProgress(float progress);
    void ApplyDefaultDayNightValues();
    void ChangeFogStartColor(eng::Vector4 color);
    void ChangeFogStartDistance(float distance);
    void ChangeFogEndDistance(float distance);

    eng::Material* FogMaterial() const { return _fogMaterial; }
};

}  // namespace game
