/*
 * Counts down calls while active and, when the count runs out, plays the breath sound, restarts
 * the bubbles and draws the next random wait. Init supplies the sound system and the diver's
 * bubbles, and SetActivity switches the countdown on and off. PerSecondProcess has to be called
 * once a second for the waits to be in seconds.
 */
#include "Scripts/Game/UnderWaterEffects/UnderWaterBreathEffectSystem.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game/Audio/UnderWaterAudioSystem.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void UnderWaterBreathEffectSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_minBreathEffectCooldown", _minBreathEffectCooldown);
    visitor.Field("_maxBreathEffectCooldown", _maxBreathEffectCooldown);
}

void UnderWaterBreathEffectSystem::Init(UnderWaterAudioSystem* underWaterAudioSystem,
                                        PlayerCharacterSystem* playerCharacterSystem) {
    _underWaterAudioSystem = underWaterAudioSystem;
    _isActive = false;
    // Without a character system or a diver the bubbles pointer is null.
    UnderWaterPlayerCharacter* diver =
        playerCharacterSystem ? playerCharacterSystem->UnderWaterCharacter() : nullptr;
    _bubblesEffectObject = diver ? diver->BubblesEffectObject() : nullptr;
}

void UnderWaterBreathEffectSystem::DrawTimer() {
    // The longest interval can come: the upper bound is included.
    _breathEffectTimer = GetWorld().GetRandom().Range(_minBreathEffectCooldown, _maxBreathEffectCooldown + 1);
}

void UnderWaterBreathEffectSystem::SetActivity(bool isActive) {
    _isActive = isActive;
    // Turning on draws a fresh wait even when already active; turning off leaves the timer where
    // it stood.
    if (isActive) DrawTimer();
}

void UnderWaterBreathEffectSystem::HideEffect() {
    SafeSetActive(_bubblesEffectObject, false);
}

void UnderWaterBreathEffectSystem::PerSecondProcess() {
    if (!_isActive) return;
    --_breathEffectTimer;
    // A drawn 5 counts 4, 3, 2, 1, 0, so the breath comes on the fifth call.
    if (_breathEffectTimer > 0) return;
    DrawTimer();
    if (_underWaterAudioSystem) _underWaterAudioSystem->PlayUnderWaterBreathEffectSound();
    // Off and on again restarts the bubbles.
    SafeSetActive(_bubblesEffectObject, false);
    SafeSetActive(_bubblesEffectObject, true);
}

}  // namespace game
