/*
 * Counts down once per PerSecondProcess call and, at zero, turns one collected mining source back
 * to not collected. PostStartGame must load the timer first, or the first call already respawns.
 * The sources' own state decides what can come back, so nothing about it is stored here.
 */
#include "Scripts/Game/Biomes/Biome.h"

#include "Scripts/Extentions/ArrayExtentions.h"
#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Mining/MiningSource.h"
#include "Scripts/Game/Mining/MiningSourcesSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/scene/World.h"

namespace game {

void Biome::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_additionalVisualRoot", _additionalVisualRoot);
    visitor.Field("_isRespawningMiningSources", _isRespawningMiningSources);
    visitor.Field("_respawnCooldown", _respawnCooldown);
    visitor.Field("_miningSourcesToRespawn", _miningSourcesToRespawn);
}

void Biome::Init(Game& game) {
    _miningSourcesSystem = game.GetMiningSourcesSystem();
}

void Biome::PerSecondProcess() {
    if (!_isRespawningMiningSources) return;
    _respawnTimer -= 1;
    if (_respawnTimer > 0) return;
    // Reloads whether or not anything comes back.
    _respawnTimer = _respawnCooldown;
    RespawnOneSource();
}

void Biome::SetAdditionalVisualsVisibility(bool isVisible) {
    SafeSetActive(_additionalVisualRoot, isVisible);
}

void Biome::RespawnOneSource() {
    MiningSource* source = GetRandomCollectedMiningSource();
    // With nothing collected the turn is lost, and the next chance comes a full cooldown later.
    if (!source) return;
    // The state changes before the refresh, so that visibility is worked out for a source that is
    // available again.
    source->SetState(MiningSourceState::NotCollected);
    if (_miningSourcesSystem) _miningSourcesSystem->RefreshMiningSourceVisibility(source);
}

MiningSource* Biome::GetRandomCollectedMiningSource() const {
    if (_miningSourcesToRespawn.empty()) return nullptr;
    // Random draws keep the choice varied, but may miss: with 1 collected source among 100, ten
    // even draws find it about one time in ten. The ordered scan below then guarantees a result
    // whenever one exists.
    for (int i = 0; i < RandomTries; ++i) {
        const auto drawn = ArrayExtentions::RandomItem(_miningSourcesToRespawn, GetWorld().GetRandom());
        if (drawn && *drawn && (*drawn)->State() == MiningSourceState::Collected) return *drawn;
    }
    for (MiningSource* source : _miningSourcesToRespawn)
        if (source && source->State() == MiningSourceState::Collected) return source;
    return nullptr;
}

void BiomesGroup::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_biomes", _biomes);
}

}  // namespace game
