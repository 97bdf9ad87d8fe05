/*
 * Drives the start colour, start distance and end distance of one fog material from day-night
 * parameters. Init hands the material's current values to the parameters, and later calls read
 * either a value for a progress or the default from them and write it through the three setters.
 * Init has to run before anything changes the material, since it samples whatever the material
 * holds at that moment.
 */
#include "Scripts/Game/Water/UnderWaterFog.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"

namespace game {

void UnderWaterFog::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_fogMaterial", _fogMaterial);
    visitor.Field("_fogStartColorParameter", _fogStartColorParameter);
    visitor.Field("_fogStartDistanceParameter", _fogStartDistanceParameter);
    visitor.Field("_fogEndDistanceParameter", _fogEndDistanceParameter);
}

void UnderWaterFog::Init() {
    // Without a material the parameters are left uninitialised. The later calls may still be made,
    // because each setter checks the pointer and then writes nothing.
    if (!_fogMaterial) {
        eng::Log::Error("UnderWaterFog. No fog material is set");
        return;
    }
    _fogStartColorParameter.Init(_fogMaterial->GetColor(FogColorStartName));
    _fogStartDistanceParameter.Init(_fogMaterial->GetFloat(FogDistanceStartName));
    _fogEndDistanceParameter.Init(_fogMaterial->GetFloat(FogDistanceEndName));
}

// The progress goes to the parameters as given; it is not clamped here.
void UnderWaterFog::ApplyUnderWaterDayNightProgress(float progress) {
    ChangeFogStartColor(_fogStartColorParameter.GetValue(progress));
    ChangeFogStartDistance(_fogStartDistanceParameter.GetValue(progress));
    ChangeFogEndDistance(_fogEndDistanceParameter.GetValue(progress));
}

void UnderWaterFog::ApplyDefaultDayNightValues() {
    ChangeFogStartColor(_fogStartColorParameter.DefaultValue());
    ChangeFogStartDistance(_fogStartDistanceParameter.DefaultValue());
    ChangeFogEndDistance(_fogEndDistanceParameter.DefaultValue());
}

void UnderWaterFog::ChangeFogStartColor(eng::Vector4 color) {
    if (_fogMaterial) _fogMaterial->SetColor(FogColorStartName, color);
}

void UnderWaterFog::ChangeFogStartDistance(float distance) {
    if (_fogMaterial) _fogMaterial->SetFloat(FogDistanceStartName, distance);
}

void UnderWaterFog::ChangeFogEndDistance(float distance) {
    if (_fogMaterial) _fogMaterial->SetFloat(FogDistanceEndName, distance);
}

}  // namespace game
