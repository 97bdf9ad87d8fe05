#pragma once

#include "Scripts/Game/Interaction/InteractableObject.h"

namespace eng {
class SceneObject;
}

namespace game {

class BeaconView;

// The beacon a beacon view stands for: opens the beacon window for it, with the pick-up button.
class BeaconInteractable : public InteractableObject {
    ENG_COMPONENT("BeaconInteractable")
    BeaconView* _beaconView = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    InteractableUIType DefaultUIType() const override { return InteractableUIType::Use; }
    void Interact() override;
};

class CraftStationInteractable : public InteractableObject {
    ENG_COMPONENT("CraftStationInteractable")

public:
    InteractableUIType DefaultUIType() const override { return InteractableUIType::Use; }
    void Interact() override;
};

class DrillingRigInteractable : public InteractableObject {
    ENG_COMPONENT("DrillingRigInteractable")
    eng::SceneObject* _drillingRigView = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    InteractableUIType DefaultUIType() const override { return InteractableUIType::DrillingRig; }
    void Interact() override;
};

class DrillingRigsControlStationInteractable : public InteractableObject {
    ENG_COMPONENT("DrillingRigsControlStationInteractable")

public:
    InteractableUIType DefaultUIType() const override { return InteractableUIType::Use; }
    void Interact() override;
};

// The home room's door from outside.
class EnterToMainRoomInteractable : public InteractableObject {
    ENG_COMPONENT("EnterToMainRoomInteractable")

public:
    InteractableUIType DefaultUIType() const override { return InteractableUIType::Enter; }
    void Interact() override;
};

// The home room's door from inside: back to the surface at the room's exit point.
class ExitFromMainRoomInteractable : public InteractableObject {
    ENG_COMPONENT("ExitFromMainRoomInteractable")

public:
    InteractableUIType DefaultUIType() const override { return InteractableUIType::Enter; }
    void Interact() override;
};

// Marks a way into an area that is not open yet; the buttons show the warning.
class LockedAreaInteractable : public InteractableObject {
    ENG_COMPONENT("LockedAreaInteractable")

public:
    InteractableUIType DefaultUIType() const override { return InteractableUIType::LockedArea; }
    void Interact() override {}
};

class MainStorageInteractable : public InteractableObject {
    ENG_COMPONENT("MainStorageInteractable")

public:
    InteractableUIType DefaultUIType() const override { return InteractableUIType::Use; }
    void Interact() override;
};

class MedKitStationInteractable : public InteractableObject {
    ENG_COMPONENT("MedKitStationInteractable")

public:
    InteractableUIType DefaultUIType() const override { return InteractableUIType::Mining; }
    void Interact() override;
};

// Something that cannot be used; the buttons show the marker only.
class NotAvailableInteractable : public InteractableObject {
    ENG_COMPONENT("NotAvailableInteractable")

public:
    InteractableUIType DefaultUIType() const override { return InteractableUIType::NotAvailable; }
    void Interact() override {}
};

}  // namespace game
