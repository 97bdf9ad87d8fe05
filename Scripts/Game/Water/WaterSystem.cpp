/*
 * Passes each call on to the caustics, the surface and the fog, and handles the god rays, the
 * specks and the sky colour itself. PreInit hides things, Init reads starting values and
 * PostStartGame shows the surface, so they are meant to run in that order before a state is
 * applied. The state and the day-night progress are separate: switching state leaves the day-night
 * colours alone, and a new progress leaves the state alone. Parts absent from the scene are
 * skipped.
 */
#include "Scripts/Game/Water/WaterSystem.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Caustic/CausticSystem.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/Water/UnderWaterFog.h"
#include "Scripts/Game/Water/WaterDepthFactorSystem.h"
#include "Scripts/Game/Water/WaterSurfaceSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleField.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void WaterSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_causticSystem", _causticSystem);
    visitor.Field("_waterDepthFactorSystem", _waterDepthFactorSystem);
    visitor.Field("_waterSurface", _waterSurface);
    visitor.Field("_underWaterFog", _underWaterFog);
    visitor.Field("_underWaterGodRays", _underWaterGodRays);
    visitor.Field("_godRaysParticleSystem", _godRaysParticleSystem);
    visitor.Field("_godRaysColorParameter", _godRaysColorParameter);
    visitor.Field("_underWaterSpecks", _underWaterSpecks);
    visitor.Field("_underWaterSpecksColorParameter", _underWaterSpecksColorParameter);
    visitor.Field("_distanceToGodRays", _distanceToGodRays);
    visitor.Field("_overWaterSkyColor", _overWaterSkyColor);
    visitor.Field("_underWaterSkyColor", _underWaterSkyColor);
}

void WaterSystem::PreInit() {
    if (_causticSystem) _causticSystem->HideCaustic();
    SafeSetActive(_underWaterGodRays, false);
    if (_waterSurface) _waterSurface->PreInit();
}

void WaterSystem::Init(Game& game) {
    _qualitySystem = game.GetQualitySystem();
    // A missing part is only reported. Each use checks its own pointer, so the remaining parts
    // still work.
    if (!_causticSystem || !_waterDepthFactorSystem || !_waterSurface || !_underWaterFog)
        eng::Log::Error("WaterSystem. A part of the water is not set; it stays as the scene made it");
    if (_causticSystem) _causticSystem->Init(game);
    if (_waterSurface) _waterSurface->Init(_qualitySystem);
    if (_underWaterFog) _underWaterFog->Init();
    // The colours the particle fields have now are handed over as starting values, so this must
    // come before the first colour change. Without a field, opaque white is used.
    _godRaysColorParameter.Init(_godRaysParticleSystem ? _godRaysParticleSystem->Color() : eng::Vector4(1.0f));
    _underWaterSpecksColorParameter.Init(_underWaterSpecks ? _underWaterSpecks->Color() : eng::Vector4(1.0f));
}

void WaterSystem::PostStartGame() {
    if (_causticSystem) _causticSystem->PostStartGame();
    if (_waterSurface) _waterSurface->PostStartGame();
}

// Whatever state the game was in, the materials and particle colours are left with their defaults
// and the over-water look.
void WaterSystem::ProcessApplicationQuit() {
    ApplyDefaultDayNightValues();
    ApplyOverWaterState();
}

// The fog and the specks are not touched here. They keep their last day-night values until
// ApplyDefaultDayNightValues or a new progress arrives.
void WaterSystem::ApplyOverWaterState() {
    if (_causticSystem) _causticSystem->HideCaustic();
    SafeSetActive(_underWaterGodRays, false);
    if (_waterSurface) _waterSurface->ApplyOverWaterState();
    GetWorld().Service<eng::RenderSettings>().SetSkyColor(_overWaterSkyColor);
}

void WaterSystem::ApplyUnderWaterState() {
    if (_causticSystem) _causticSystem->ShowCaustic();
    SafeSetActive(_underWaterGodRays, true);
    if (_waterSurface) _waterSurface->ApplyUnderWaterState();
    GetWorld().Service<eng::RenderSettings>().SetSkyColor(_underWaterSkyColor);
}

// The caller works out the progress; the depth factor system is not asked here. All four effects
// get the same number, which keeps their colours in step.
void WaterSystem::ApplyUnderWaterDayNightProgress(float progress) {
    if (_causticSystem) _causticSystem->ApplyUnderWaterDayNightProgress(progress);
    if (_underWaterFog) _underWaterFog->ApplyUnderWaterDayNightProgress(progress);
    ChangeUnderWaterGodRaysColor(_godRaysColorParameter.GetValue(progress));
    ChangeUnderWaterSpecksColor(_underWaterSpecksColorParameter.GetValue(progress));
}

void WaterSystem::ApplyDefaultDayNightValues() {
    if (_causticSystem) _causticSystem->ApplyDefaultDayNightValues();
    if (_underWaterFog) _underWaterFog->ApplyDefaultDayNightValues();
    ChangeUnderWaterGodRaysColor(_godRaysColorParameter.DefaultValue());
    ChangeUnderWaterSpecksColor(_underWaterSpecksColorParameter.DefaultValue());
}

void WaterSystem::ChangeUnderWaterGodRaysColor(eng::Vector4 color) {
    if (_godRaysParticleSystem) _godRaysParticleSystem->SetColor(color);
}

void WaterSystem::ChangeUnderWaterSpecksColor(eng::Vector4 color) {
    if (_underWaterSpecks) _underWaterSpecks->SetColor(color);
}

void WaterSystem::SyncUnderWaterGodRaysPosition(const PlayerCharacter* playerCharacter) {
    if (!playerCharacter) return;
    const eng::SceneObject* camera = playerCharacter->CachedCameraTransform();
    if (!camera) return;
    // The forward vector is not flattened, so the rays come closer as the view tilts. At a
    // distance of 50, a level view puts them 50 ahead, a view 60 degrees down puts them 25 ahead,
    // and a view straight down puts them at the camera's own x and z.
    const eng::Vector3 c = camera->GetTransform().Position();
    const eng::Vector3 f = camera->GetTransform().Forward();
    // The rays hang from the water object; turning it would swing them round the diver.
    Object().GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (!_underWaterGodRays) return;
    // The position is set after the water object's rotation is reset; the other way round, the
    // reset could move the rays off the spot chosen here. Their own height is kept.
    eng::Transform& rays = _underWaterGodRays->GetTransform();
    rays.SetPosition({c.x + f.x * _distanceToGodRays, rays.Position().y, c.z + f.z * _distanceToGodRays});
}

// Before the surface's Init has run this is 0 as well, the starting value of its height.
float WaterSystem::WaterSurfaceHeight() const {
    return _waterSurface ? _waterSurface->Height() : 0.0f;
}

}  // namespace game
