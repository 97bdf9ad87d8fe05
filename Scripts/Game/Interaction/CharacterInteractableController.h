#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {
struct RaycastHit;
class SceneObject;
}  // namespace eng

namespace game {

class IInteractable;
class InteractableSystem;

// The interaction ray of one player body: straight ahead from its camera, every frame the body is active.
class CharacterInteractableController : public eng::Component {
    ENG_COMPONENT("CharacterInteractableController")
    eng::SceneObject* _cameraTransform = nullptr;
    float _raycastDistance = 10.0f;
    // Layer names; the scene lists what the ray sees and what blocks it.
    std::vector<std::string> _raycastMask{"Interactable"};
    std::uint32_t _layerMask = 0;
    bool _isMaskRead = false;
    std::vector<IInteractable*> _interactables;
    InteractableSystem* _interactableSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void PerFrameProcess();
    // Null for none.
    void SetInteraction(const std::vector<IInteractable*>* interactableObjects);
    // The targets under the ray as it stands now, or null when it hits nothing; the list is this
    // controller's own buffer, valid until its next query. `hit` receives the hit when given.
    const std::vector<IInteractable*>* FindInteractables(eng::RaycastHit* hit = nullptr);

    float RaycastDistance() const { return _raycastDistance; }
    eng::SceneObject* CameraTransform() const { return _cameraTransform; }
    void SetCameraTransform(eng::SceneObject* cameraTransform) { _cameraTransform = cameraTransform; }
    void SetRaycastDistance(float distance) { _raycastDistance = distance; }
    void SetRaycastMask(std::vector<std::string> layerNames);
    // Where the targets go; Game's interaction system when none is set.
    void SetInteractableSystem(InteractableSystem* system) { _interactableSystem = system; }

private:
    std::uint32_t LayerMask();
};

}  // namespace game
