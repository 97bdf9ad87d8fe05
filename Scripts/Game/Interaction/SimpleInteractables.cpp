/*
 * Carries out the action of each placed target when it is interacted with. The beacon and drilling
 * rig targets hold a view and act on what it stands for; the others reach their system through the
 * Game instance at the moment of the call. A missing link on the way ends the action quietly,
 * except for the drilling rig, which logs an error.
 */
#include "Scripts/Game/Interaction/SimpleInteractables.h"

#include <string_view>

#include <fmt/format.h>

#include "Scripts/Game.h"
#include "Scripts/Game/Beacons/Beacon.h"
#include "Scripts/Game/Beacons/BeaconView.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Stations/DrillingRig.h"
#include "Scripts/Game/Stations/MedKitStation.h"
#include "Scripts/Game/Stations/StationsSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

namespace {

void SwitchTo(GameplayType type) {
    Game* game = Game::Instance();
    if (!game || !game->GetGameplaySwitchingSystem()) return;
    game->GetGameplaySwitchingSystem()->SwitchTo(type, false);
}

}  // namespace

void BeaconInteractable::VisitFields(eng::FieldVisitor& visitor) {
    // The base call keeps the UI type among the visited fields; a subclass with fields of its own
    // has to make it.
    InteractableObject::VisitFields(visitor);
    visitor.Field("_beaconView", _beaconView);
}

void BeaconInteractable::Interact() {
    // The beacon is asked of the view on every call and not kept, so a view that has none at the
    // moment makes this do nothing.
    Beacon* beacon = _beaconView ? _beaconView->GetBeacon() : nullptr;
    if (beacon) beacon->Interact();
}

void CraftStationInteractable::Interact() {
    Game* game = Game::Instance();
    if (game && game->GetUI()) game->GetUI()->OpenCraftStation();
}

void DrillingRigInteractable::VisitFields(eng::FieldVisitor& visitor) {
    InteractableObject::VisitFields(visitor);
    visitor.Field("_drillingRigView", _drillingRigView);
}

void DrillingRigInteractable::Interact() {
    // The field is a plain scene object, so the view component is looked up on it at each
    // interaction; an object without that component ends in the same error as an unset field.
    DrillingRigView* view = _drillingRigView ? _drillingRigView->GetComponent<DrillingRigView>() : nullptr;
    if (!view || !view->GetDrillingRig()) {
        eng::Log::Error(fmt::format("{}.Interact. There is no drilling rig view with its rig", kTypeName));
        return;
    }
    view->GetDrillingRig()->Interact();
}

void DrillingRigsControlStationInteractable::Interact() {
    Game* game = Game::Instance();
    StationsSystem* stations = game ? game->GetStationsSystem() : nullptr;
    if (stations && stations->GetDrillingRigsControlStation()) stations->GetDrillingRigsControlStation()->Interact();
}

void EnterToMainRoomInteractable::Interact() {
    SwitchTo(GameplayType::Room);
}

void ExitFromMainRoomInteractable::Interact() {
    SwitchTo(GameplayType::OverWater);
}

void MainStorageInteractable::Interact() {
    Game* game = Game::Instance();
    if (game && game->GetUI()) game->GetUI()->OpenMainStorageChest();
}

void MedKitStationInteractable::Interact() {
    Game* game = Game::Instance();
    StationsSystem* stations = game ? game->GetStationsSystem() : nullptr;
    if (stations && stations->GetMedKitStation()) stations->GetMedKitStation()->CollectMedKit();
}

}  // namespace game
