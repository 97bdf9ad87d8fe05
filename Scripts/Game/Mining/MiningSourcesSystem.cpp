/*
 * Collects the scene's mining sources and saves which ones are gone. Init gives each source its
 * list index as id and a callback, so an interaction comes back here as an index, is checked, and
 * goes to the collect function. Only when that function accepts the item is the source marked as
 * collected and hidden. The index is also the save key, so reordering the list would assign saved
 * states to other sources.
 */
#include "Scripts/Game/Mining/MiningSourcesSystem.h"

#include <string>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Mining/MiningSource.h"
#include "Scripts/Game/Player/Player.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

namespace DJ = zenk::game::dictionary_json;
using DE = DJ::DictionaryExtensions;

void MiningSourcesSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_miningSources", _miningSources);
}

void MiningSourcesSystem::Init(Game& game) {
    _player = game.GetPlayer();
    Player* player = _player;
    // Init replaces a collect function set earlier, so a custom one has to be set after it. With
    // no player the function returns false and the source stays uncollected.
    _collectItem = [player](const eng::ItemDefinition& item, int amount) {
        return player && player->TryCollectItem(item, amount);
    };
    InitSources();
}

void MiningSourcesSystem::InitSources() {
    for (std::size_t i = 0; i < _miningSources.size(); ++i) {
        // A null entry is skipped but keeps its place, so the sources after it keep their numbers.
        if (!_miningSources[i]) continue;
        _miningSources[i]->Init(static_cast<int>(i), [this](int index) { CollectMiningSource(index); });
    }
}

void MiningSourcesSystem::PostStartGame() {
    for (MiningSource* source : _miningSources) RefreshMiningSourceVisibility(source);
}

void MiningSourcesSystem::RefreshMiningSourceVisibility(MiningSource* miningSource) {
    if (!miningSource) return;
    // The state alone decides visibility, so this can be called again at any time with the same
    // result.
    SafeSetActive(&miningSource->Object(), miningSource->State() == MiningSourceState::NotCollected);
}

void MiningSourcesSystem::CollectMiningSource(int sourceIndex) {
    if (sourceIndex < 0 || sourceIndex >= static_cast<int>(_miningSources.size())) {
        eng::Log::Error(fmt::format("CollectMiningSource. Wrong miningSource index: '{}'", sourceIndex));
        return;
    }
    MiningSource* source = _miningSources[sourceIndex];
    if (!source) {
        eng::Log::Error(
            fmt::format("CollectMiningSource. miningSource with index '{}' is null", sourceIndex));
        return;
    }
    // A second press in the frame the source was hidden must not give its item twice.
    if (source->State() != MiningSourceState::NotCollected) {
        eng::Log::Error(fmt::format("CollectMiningSource. miningSource with index '{}' is already collected",
                                    sourceIndex));
        return;
    }
    const eng::ItemDefinition* item = source->Item();
    if (!item) {
        eng::Log::Error(fmt::format("CollectMiningSource. miningSource with index '{}' has no item '{}'",
                                    sourceIndex, source->ItemName()));
        return;
    }
    // A refused item leaves the source visible and uncollected, so the player can try again later.
    if (!TryCollectItem(*item, source->ItemAmount())) return;
    source->SetState(MiningSourceState::Collected);
    RefreshMiningSourceVisibility(source);
}

bool MiningSourcesSystem::TryCollectItem(const eng::ItemDefinition& item, int amount) {
    if (!_collectItem) {
        eng::Log::Error("CollectMiningSource. There is no inventory to collect into");
        return false;
    }
    return _collectItem(item, amount);
}

DJ::SaveMap MiningSourcesSystem::SaveToDictionary() const {
    DJ::SaveMap map;
    for (std::size_t i = 0; i < _miningSources.size(); ++i) {
        const MiningSource* source = _miningSources[i];
        // Uncollected sources are left out, as loading falls back to that state. With sources 1
        // and 3 of five collected, the map holds the keys "1" and "3", each with the value 1.
        if (!source || source->State() == MiningSourceState::NotCollected) continue;
        map.Set(std::to_string(i), static_cast<std::int32_t>(source->State()));
    }
    return map;
}

void MiningSourcesSystem::LoadFromDictionary(const DJ::SaveMap* map) {
    // Walks the sources, not the saved keys, so a key beyond the end of the list is ignored, and a
    // source without a key returns to uncollected even if it was collected before loading.
    for (std::size_t i = 0; i < _miningSources.size(); ++i) {
        MiningSource* source = _miningSources[i];
        if (!source) continue;
        const std::int32_t state = DE::GetInt(map, std::to_string(i), 0);
        // Checked before the cast, so that a number outside the enum, such as 2, never becomes a
        // state.
        if (state != static_cast<int>(MiningSourceState::NotCollected) &&
            state != static_cast<int>(MiningSourceState::Collected)) {
            eng::Log::Error(
                fmt::format("MiningSourcesSystem.LoadFromDictionary. Source '{}' has the unknown "
                            "state {}; it is not collected",
                            i, state));
            source->SetState(MiningSourceState::NotCollected);
        } else {
            source->SetState(static_cast<MiningSourceState>(state));
        }
        // Brings the object in line with the loaded state, which may show a source that was
        // hidden.
        RefreshMiningSourceVisibility(source);
    }
}

}  // namespace game
