/*
 * Passes the start, post-start and once-a-second calls on to the home room set through its field.
 * Without a room, Init logs an error and the later calls do nothing.
 */
#include "Scripts/Game/Rooms/RoomsSystem.h"

#include "Scripts/Game/Rooms/MainHomeRoom.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void RoomsSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_mainHomeRoom", _mainHomeRoom);
}

void RoomsSystem::Init(Game& game) {
    if (!_mainHomeRoom) {
        eng::Log::Error("RoomsSystem. No home room is set");
        return;
    }
    _mainHomeRoom->Init(game);
}

void RoomsSystem::PostStartGame() {
    if (_mainHomeRoom) _mainHomeRoom->ApplyQualitySettings();
}

void RoomsSystem::PerSecondProcess() {
    if (_mainHomeRoom) _mainHomeRoom->PerSecProcess();
}

}  // namespace game
