/*
 * Keeps one water object level with its starting height under or over the player and switches its
 * material between two looks. PreInit hides the object and PostStartGame shows it; Init looks up
 * the keywords and records the height that later calls rely on. Each of the two Apply methods
 * writes the same floats, the queue and the same five keywords, so the states can follow each
 * other in either order without leftovers.
 */
#include "Scripts/Game/Water/WaterSurfaceSystem.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

void WaterSurfaceSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_waterTransform", _waterTransform);
    visitor.Field("_waterMaterial", _waterMaterial);
}

void WaterSurfaceSystem::PreInit() {
    SafeSetActive(_waterTransform, false);
}

// A null quality system is accepted: the quality then stays null and the Apply methods use
// default-constructed flags.
void WaterSurfaceSystem::Init(QualitySystem* qualitySystem) {
    _qualitySystem = qualitySystem;
    _waterSurfaceQuality = qualitySystem ? qualitySystem->WaterSurfaceQuality() : nullptr;
    if (_waterMaterial) {
        // The keywords are looked up by name once, so the setters can pass a stored handle at each
        // switch.
        _environmentReflectionsOffKeyword = _waterMaterial->FindKeyword(EnvironmentReflectionsOffKeyword);
        _foamKeyword = _waterMaterial->FindKeyword(FoamKeyword);
        _normalMapKeyword = _waterMaterial->FindKeyword(NormalMapKeyword);
        _translucencyKeyword = _waterMaterial->FindKeyword(TranslucencyKeyword);
        _wavesKeyword = _waterMaterial->FindKeyword(WavesKeyword);
    } else {
        eng::Log::Error("WaterSurfaceSystem. No water material is set");
    }
    // The surface never moves up or down after this.
    _waterSurfaceHeight = _waterTransform ? _waterTransform->GetTransform().Position().y : 0.0f;
}

void WaterSurfaceSystem::PostStartGame() {
    SafeSetActive(_waterTransform, true);
}

void WaterSurfaceSystem::ApplyOverWaterState() {
    if (_waterMaterial) {
        _waterMaterial->SetFloat(NormalTilingName, 0.12f);
        _waterMaterial->SetFloat(NormalSpeedName, 0.12f);
        _waterMaterial->SetFloat(FoamSubTilingName, 0.5f);
        _waterMaterial->SetRenderQueue(OverWaterRenderQueue);
    }
    // The flags are read again at each switch and not stored, so values changed in the quality
    // object take effect with the next Apply call.
    const OverWaterSurfaceQuality over =
        _waterSurfaceQuality ? _waterSurfaceQuality->OverWaterSurfaceQuality() : OverWaterSurfaceQuality{};
    SetEnableEnvironmentReflection(over.EnableEnvironmentReflection);
    SetEnableFoam(over.EnableFoam);
    SetEnableTranslucency(over.EnableTranslucency);
    // From above, the normal map and the waves are on whatever the quality says; only reflection,
    // foam and translucency follow it.
    SetEnableNormalMap(true);
    SetEnableWaves(true);
}

void WaterSurfaceSystem::ApplyUnderWaterState() {
    if (_waterMaterial) {
        _waterMaterial->SetFloat(NormalTilingName, 0.02f);
        _waterMaterial->SetFloat(NormalSpeedName, 0.03f);
        _waterMaterial->SetFloat(FoamSubTilingName, 0.1f);
        _waterMaterial->SetRenderQueue(UnderWaterRenderQueue);
    }
    const OverWaterSurfaceQuality over =
        _waterSurfaceQuality ? _waterSurfaceQuality->OverWaterSurfaceQuality() : OverWaterSurfaceQuality{};
    const UnderWaterSurfaceQuality under =
        _waterSurfaceQuality ? _waterSurfaceQuality->UnderWaterSurfaceQuality() : UnderWaterSurfaceQuality{};
    // The under-water flags have no reflection of their own.
    SetEnableEnvironmentReflection(over.EnableEnvironmentReflection);
    // From below it is the foam that ignores the quality, while the normal map, translucency and
    // waves follow the under-water flags.
    SetEnableFoam(true);
    SetEnableNormalMap(under.EnableNormal);
    SetEnableTranslucency(under.EnableTranslucency);
    SetEnableWaves(under.EnableWaves);
}

// The keyword switches reflections off, so the flag is inverted: true clears the keyword and false
// sets it.
void WaterSurfaceSystem::SetEnableEnvironmentReflection(bool isEnabled) {
    if (_waterMaterial) _waterMaterial->SetKeyword(_environmentReflectionsOffKeyword, !isEnabled);
}
void WaterSurfaceSystem::SetEnableFoam(bool isEnabled) {
    if (_waterMaterial) _waterMaterial->SetKeyword(_foamKeyword, isEnabled);
}
void WaterSurfaceSystem::SetEnableNormalMap(bool isEnabled) {
    if (_waterMaterial) _waterMaterial->SetKeyword(_normalMapKeyword, isEnabled);
}
void WaterSurfaceSystem::SetEnableTranslucency(bool isEnabled) {
    if (_waterMaterial) _waterMaterial->SetKeyword(_translucencyKeyword, isEnabled);
}
void WaterSurfaceSystem::SetEnableWaves(bool isEnabled) {
    if (_waterMaterial) _waterMaterial->SetKeyword(_wavesKeyword, isEnabled);
}

// Only x and z come from the player. With a recorded height of 0, a player at (120, -35, 40) puts
// the surface at (120, 0, 40).
void WaterSurfaceSystem::SyncWaterSurfacePosition(const PlayerCharacter* playerCharacter) {
    if (!_waterTransform || !playerCharacter) return;
    const eng::Vector3 p = playerCharacter->CachedTransform()->GetTransform().Position();
    _waterTransform->GetTransform().SetPosition({p.x, _waterSurfaceHeight, p.z});
}

}  // namespace game
