/*
 * Places, sizes and tints the caustic object, each through its own call. Init reads the material's
 * colour before the day-night methods start writing to that material, so it must come first.
 * PostStartGame then applies the starting size, and later quality changes reach the same method
 * through the event.
 */
#include "Scripts/Game/Caustic/CausticSystem.h"

#include <algorithm>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"

namespace game {

void CausticSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_causticRoot", _causticRoot);
    visitor.Field("_causticMinPositionY", _causticMinPositionY);
    visitor.Field("_causticMaterial", _causticMaterial);
    visitor.Field("_causticColorParameter", _causticColorParameter);
}

void CausticSystem::Init(Game& game) {
    _qualitySystem = game.GetQualitySystem();
    if (!_causticMaterial) eng::Log::Error("CausticSystem. No caustic material is set");
    // White stands in when no material is set, so the parameter is still initialised; the colour
    // setters then do nothing.
    _causticColorParameter.Init(_causticMaterial ? _causticMaterial->GetColor(ColorName) : eng::Vector4(1.0f));
    if (_qualitySystem) _qualitySystem->GeneralQualityChangedEvent.Add([this] { OnGeneralQualityChanged(); });
}

void CausticSystem::OnGeneralQualityChanged() {
    if (!_causticRoot || !_qualitySystem) return;
    const float diameter = _qualitySystem->CausticVisibilityDiameter();
    // One diameter is used on all three axes, so the root scales evenly and its height grows with
    // its width.
    _causticRoot->GetTransform().SetLocalScale(eng::Vector3(diameter));
}

void CausticSystem::ShowCaustic() {
    SafeSetActive(_causticRoot, true);
}

void CausticSystem::HideCaustic() {
    SafeSetActive(_causticRoot, false);
}

void CausticSystem::ApplyUnderWaterDayNightProgress(float progress) {
    if (_causticMaterial) _causticMaterial->SetColor(ColorName, _causticColorParameter.GetValue(progress));
}

void CausticSystem::ApplyDefaultDayNightValues() {
    // Writes to the same material colour as the progress method, so whichever ran last decides the
    // tint.
    if (_causticMaterial) _causticMaterial->SetColor(ColorName, _causticColorParameter.DefaultValue());
}

void CausticSystem::SyncUnderWaterCausticPosition(const PlayerCharacter* playerCharacter) {
    if (!_causticRoot || !playerCharacter) return;
    const eng::SceneObject* camera = playerCharacter->CachedCameraTransform();
    if (!camera) return;
    const eng::Vector3 c = camera->GetTransform().Position();
    // The camera's x and z are copied, but y has a floor: with a minimum of -150, a camera at -200
    // gives -150, and one at -40 gives -40.
    _causticRoot->GetTransform().SetPosition({c.x, std::max(c.y, _causticMinPositionY), c.z});
}

}  // namespace game
