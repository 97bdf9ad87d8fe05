/*
 * Switches the scene's directional light and passes the additional light limit through to the
 * world's render settings, which hold the current value. Init records the limit it finds and the
 * quit handler writes it back, so Init has to run before anything changes the limit.
 */
#include "Scripts/Game/Lights/LightSystem.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void LightSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_directionalLight", _directionalLight);
}

void LightSystem::Init() {
    if (!_directionalLight) eng::Log::Error("LightSystem. No directional light is set");
    _defaultApplicationLightsCount = AdditionalLightsCount();
}

void LightSystem::ProcessApplicationQuit() {
    // Without an earlier Init this would write the field's initial 0.
    SetAdditionalLightsCount(_defaultApplicationLightsCount);
}

void LightSystem::SetAdditionalLightsCount(int count) {
    GetWorld().Service<eng::RenderSettings>().SetAdditionalLightsCount(count);
}

int LightSystem::AdditionalLightsCount() const {
    return GetWorld().Service<eng::RenderSettings>().AdditionalLightsCount();
}

void LightSystem::SetDirectionalLightVisibility(bool isVisible) {
    SafeSetActive(_directionalLight, isVisible);
}

// An unset light counts as not visible.
bool LightSystem::IsDirectionalLightVisible() const {
    return _directionalLight && _directionalLight->ActiveSelf();
}

}  // namespace game
