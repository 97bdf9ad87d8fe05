#include "Scripts/Game/Biomes/BiomesSystem.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void BiomesSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_biomesRoot", _biomesRoot);
}

void BiomesSystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("BiomesSystem is a placeholder");
}

void BiomesSystem::PostStartGame() {}

void BiomesSystem::SetBiomesVisibility(bool isVisible) {
    SafeSetActive(_biomesRoot, isVisible);
}

}  // namespace game
