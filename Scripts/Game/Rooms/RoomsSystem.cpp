#include "Scripts/Game/Rooms/RoomsSystem.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void RoomsSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("RoomsSystem is a placeholder");
}

void RoomsSystem::PostStartGame() {}

void RoomsSystem::ShowMainHomeRoom() {
    SafeSetActive(_mainHomeRoom, true);
}
void RoomsSystem::HideMainHomeRoom() {
    SafeSetActive(_mainHomeRoom, false);
}
void RoomsSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_mainHomeRoom", _mainHomeRoom);
}

}  // namespace game
