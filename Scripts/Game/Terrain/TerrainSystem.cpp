#include "Scripts/Game/Terrain/TerrainSystem.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void TerrainSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_terrainRoot", _terrainRoot);
    visitor.Field("_flatHeight", _flatHeight);
}

void TerrainSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("TerrainSystem is a placeholder");
}

void TerrainSystem::PreInit() {}

void TerrainSystem::PostInit() {}

void TerrainSystem::PostStartGame() {}

void TerrainSystem::SetTerrainVisibility(bool isVisible) {
    SafeSetActive(_terrainRoot, isVisible);
}

}  // namespace game
