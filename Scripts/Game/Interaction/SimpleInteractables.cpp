#include "Scripts/Game/Interaction/SimpleInteractables.h"

#include <string_view>

#include <fmt/format.h>

#include "Scripts/Game.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

namespace {

// The windows and machines these targets open come with their own systems; until then a press says so.
void NotBuiltYet(std::string_view target, std::string_view what) {
    eng::Log::Info(fmt::format("{}.Interact. {} is not built yet", target, what));
}

void SwitchTo(GameplayType type) {
    Game* game = Game::Instance();
    if (!game || !game->GetGameplaySwitchingSystem()) return;
    game->GetGameplaySwitchingSystem()->SwitchTo(type, false);
}

}  // namespace

void BeaconInteractable::VisitFields(eng::FieldVisitor& visitor) {
    InteractableObject::VisitFields(visitor);
    visitor.Field("_beaconView", _beaconView);
}

void BeaconInteractable::Interact() {
    NotBuiltYet(kTypeName, "The beacon window");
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
    NotBuiltYet(kTypeName, "The drilling rig");
}

void DrillingRigsControlStationInteractable::Interact() {
    NotBuiltYet(kTypeName, "The drilling rigs control station");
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
    NotBuiltYet(kTypeName, "The med-kit station");
}

}  // namespace game
