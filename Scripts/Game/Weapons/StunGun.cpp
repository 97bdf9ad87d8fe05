/*
 * Fires a single shot: it plays the sound, restarts the burst, then asks the physics world what
 * lies in the hit box and stuns the fish behind each collider found. The layer mask is built from
 * the layer names on first use and kept until the fields are visited again. A routine hides the
 * burst later, so Shot returns without waiting.
 */
#include "Scripts/Game/Weapons/StunGun.h"

#include <fmt/format.h>

#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/SingleFishes/SingleFish.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

namespace {

// A collider may sit on a child object, so the search climbs towards the root and takes the
// nearest fish. A null object gives null.
SingleFish* FishOnSelfOrParents(eng::SceneObject* object) {
    for (; object; object = object->Parent())
        if (SingleFish* fish = object->GetComponent<SingleFish>()) return fish;
    return nullptr;
}

}  // namespace

void StunGun::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_effect", _effect);
    visitor.Field("_shotSound", _shotSound);
    visitor.Field("_targetLayers", _targetLayers);
    visitor.Field("_colliderBox", _colliderBox);
    visitor.Field("_effectTime", _effectTime);
    // The visit may have changed the layer names, so the next shot builds the mask again.
    _isMaskRead = false;
}

std::uint32_t StunGun::TargetMask() {
    if (_isMaskRead) return _targetMask;
    std::vector<std::string> unknown;
    _targetMask = eng::Layers::MaskFromNames(_targetLayers, &unknown);
    // Unknown names are reported once per reading, not at each shot, because the flag below is set
    // even when some failed.
    for (const std::string& name : unknown)
        eng::Log::Error(
            fmt::format("StunGun. {}: unknown layer '{}' in the target layers", Object().Path(), name));
    _isMaskRead = true;
    return _targetMask;
}

int StunGun::Shot(AudioSystem* audioSystem) {
    if (audioSystem) audioSystem->PlaySound(_shotSound);
    if (_effect) {
        // A shot during the burst starts it again.
        _effect->SetActive(false);
        _effect->SetActive(true);
        // The hide still waiting belongs to the previous shot. With 0.6 seconds and a second shot
        // at 0.4, it would end the new burst after 0.2.
        StopRoutine(_hideHandle);
        _hideHandle = StartRoutine(HideEffectLater(_effectTime));
    }
    if (!_colliderBox) {
        eng::Log::Error(fmt::format("StunGun. {}: no hit box", Object().Path()));
        return 0;
    }
    const eng::Transform& box = _colliderBox->GetTransform();
    eng::PhysicsWorld& physics = GetWorld().Service<eng::PhysicsWorld>();
    // Brings physics up to date with the transforms, so the query sees objects where they are now.
    physics.SyncTransforms();
    // The query takes half sizes: a local scale of 2 reaches 1 to each side of the centre.
    physics.OverlapBox(box.Position(), box.LocalScale() * 0.5f, box.Rotation(), TargetMask(), _hits);
    int stuns = 0;
    for (eng::Collider* collider : _hits) {
        SingleFish* fish = collider ? FishOnSelfOrParents(&collider->Object()) : nullptr;
        if (!fish) continue;
        fish->Stun();
        // This counts hits and not fish: one fish with two colliders in the box adds 2.
        ++stuns;
        eng::Log::Info(fmt::format("StunGun. Stunned {}", fish->Object().Name()));
    }
    return stuns;
}

eng::Routine StunGun::HideEffectLater(float seconds) {
    co_await eng::WaitSeconds{seconds};
    if (_effect) _effect->SetActive(false);
}

}  // namespace game
