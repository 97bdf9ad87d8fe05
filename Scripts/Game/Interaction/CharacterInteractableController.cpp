/*
 * Looks along the camera's forward direction each frame and reports the interactables it meets to
 * the interactable system. PerFrameProcess chains the two halves: FindInteractables casts the ray
 * and collects from the hit object, and SetInteraction passes the result on, null included. The
 * layer names are turned into a bit mask on first use and kept until the names change.
 */
#include "Scripts/Game/Interaction/CharacterInteractableController.h"

#include <fmt/format.h>

#include "Scripts/Game.h"
#include "Scripts/Game/Interaction/IInteractable.h"
#include "Scripts/Game/Interaction/InteractableSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/physics/Layers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace game {

void CharacterInteractableController::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_cameraTransform", _cameraTransform);
    visitor.Field("_raycastDistance", _raycastDistance);
    visitor.Field("_raycastMask", _raycastMask);
    // The names may have just been replaced, so the cached mask has to be built again.
    _isMaskRead = false;
}

void CharacterInteractableController::SetRaycastMask(std::vector<std::string> layerNames) {
    _raycastMask = std::move(layerNames);
    _isMaskRead = false;
}

std::uint32_t CharacterInteractableController::LayerMask() {
    if (_isMaskRead) return _layerMask;
    std::vector<std::string> unknown;
    _layerMask = eng::Layers::MaskFromNames(_raycastMask, &unknown);
    // Unknown names are reported once per rebuild and not on every ray, because the result is
    // cached below.
    for (const std::string& name : unknown)
        eng::Log::Error(fmt::format("CharacterInteractableController. {}: unknown layer '{}' in the ray mask",
                                    Object().Path(), name));
    _isMaskRead = true;
    return _layerMask;
}

void CharacterInteractableController::PerFrameProcess() {
    SetInteraction(FindInteractables());
}

void CharacterInteractableController::SetInteraction(const std::vector<IInteractable*>* interactableObjects) {
    InteractableSystem* system = _interactableSystem;
    // The lookup through the game is repeated on each call while no system is set, and its result
    // is not stored.
    if (!system) {
        Game* game = Game::Instance();
        system = game ? game->GetInteractableSystem() : nullptr;
    }
    if (system) system->SetInteractable(interactableObjects);
}

// Returns null without a camera or a hit. Otherwise it returns this object's own list, which the
// next hit reuses, so callers must not keep the pointer. The optional hit is written only on
// success.
const std::vector<IInteractable*>* CharacterInteractableController::FindInteractables(eng::RaycastHit* hit) {
    if (!_cameraTransform) return nullptr;
    eng::RaycastHit found;
    const eng::PhysicsWorld& physics = GetWorld().Service<eng::PhysicsWorld>();
    if (!physics.RaycastForward(_cameraTransform->GetTransform(), _raycastDistance, LayerMask(), found))
        return nullptr;
    if (hit) *hit = found;
    found.collider->Object().GetComponentsOnSelfOrParent(_interactables);
    return &_interactables;
}

}  // namespace game
