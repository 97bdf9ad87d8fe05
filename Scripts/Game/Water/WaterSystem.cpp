#include "Scripts/Game/Water/WaterSystem.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void WaterSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_waterSurfaceHeight", _waterSurfaceHeight);
}

void WaterSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("WaterSystem is a placeholder");
}

void WaterSystem::PreInit() {}

void WaterSystem::PostStartGame() {}

}  // namespace game
