/*
 * Flattens the biome groups into one list in Init, and every later pass runs over that list.
 * PreInit hides the biomes' root until SetBiomesVisibility shows it. Quality changes arrive
 * through an event and end in ApplyQuality, which remembers the last two switches to skip needless
 * work.
 */
#include "Scripts/Game/Biomes/BiomesSystem.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Biomes/Biome.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "engine/content/FieldVisitor.h"

namespace game {

void BiomesSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_groups", _groups);
    visitor.Field("_biomesRoot", _biomesRoot);
    visitor.Field("_biomesDecorsRoot", _biomesDecorsRoot);
}

void BiomesSystem::PreInit() {
    SafeSetActive(_biomesRoot, false);
}

void BiomesSystem::Init(Game& game) {
    _qualitySystem = game.GetQualitySystem();
    _allBiomes.clear();
    for (const BiomesGroup* group : _groups) {
        if (!group) continue;
        // A biome listed in two groups enters the list twice and would count down twice a second,
        // so each belongs in one group.
        for (Biome* biome : group->Biomes())
            if (biome) _allBiomes.push_back(biome);
    }
    for (Biome* biome : _allBiomes) biome->Init(game);
    if (_qualitySystem) _qualitySystem->GeneralQualityChangedEvent.Add([this] { ApplyQuality(false); });
}

void BiomesSystem::PostStartGame() {
    for (Biome* biome : _allBiomes) biome->PostStartGame();
    // Forced, because the remembered switches start as false without the scene objects having been
    // set to match; an unforced call could return early and leave them as the scene had them.
    ApplyQuality(true);
}

void BiomesSystem::PerSecondProcess() {
    for (Biome* biome : _allBiomes) biome->PerSecondProcess();
}

void BiomesSystem::SetBiomesVisibility(bool isVisible) {
    SafeSetActive(_biomesRoot, isVisible);
}

void BiomesSystem::ApplyQuality(bool force) {
    if (!_qualitySystem) return;
    const bool additionalVisuals = _qualitySystem->IsBiomeAdditionalVisualsOn();
    const bool decor = _qualitySystem->IsBiomeDecorOn();
    if (!force && additionalVisuals == _isAdditionalVisualsOn && decor == _isBiomeDecorOn) return;
    _isAdditionalVisualsOn = additionalVisuals;
    _isBiomeDecorOn = decor;
    for (Biome* biome : _allBiomes) biome->SetAdditionalVisualsVisibility(additionalVisuals);
    SafeSetActive(_biomesDecorsRoot, decor);
}

}  // namespace game
