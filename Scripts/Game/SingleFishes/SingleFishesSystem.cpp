/*
 * Connects the fish areas to the rest of the game, runs them and counts catches. Init wraps the
 * game's systems in callbacks and hands them to InitWith, which stores them and builds the flat
 * list of areas that both periodic methods walk; before that the list is empty. CatchFish offers
 * the item to the collect callback and raises a count, which the two dictionary methods save and
 * restore.
 */
#include "Scripts/Game/SingleFishes/SingleFishesSystem.h"

#include <string>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/SingleFishes/SingleFish.h"
#include "Scripts/Game/SingleFishes/SingleFishesArea.h"
#include "Scripts/Game/Terrain/TerrainSystem.h"
#include "Scripts/Game/Water/WaterSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemStack.h"
#include "engine/scene/World.h"

namespace game {

namespace DJ = zenk::game::dictionary_json;
using DE = DJ::DictionaryExtensions;

namespace {
// Saving and loading both use this key. If it changes, a count stored under the old one loads as
// 0.
constexpr const char* CatchesCountKey = "CatchesCount";
}

void SingleFishesSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_groups", _groups);
}

void SingleFishesSystem::Init(Game& game) {
    SingleFishWorld world;
    PlayerCharacterSystem* characters = game.GetPlayerCharacterSystem();
    Player* player = game.GetPlayer();
    GameplaySwitchingSystem* switching = game.GetGameplaySwitchingSystem();
    AudioSystem* audio = game.GetAudioSystem();
    TerrainSystem* terrain = game.GetTerrainSystem();
    WaterSystem* water = game.GetWaterSystem();
    AnalyticsSystem* analytics = game.GetAnalyticsSystem();
    // The callbacks keep the pointers fetched above, so those systems must outlive this one's use
    // of them. Each checks its pointer when called, and a missing system gives a neutral answer or
    // no action.
    world.enemyPosition = [characters] { return characters ? characters->PlayerPosition() : eng::Vector3(0.0f); };
    world.doDamageToEnemy = [player](float damage) {
        if (player) player->DoDamage(damage);
    };
    world.stealth = [player] { return player ? player->GetParameterValue(ParameterType::Stealth) : 0.0f; };
    world.isUnderWaterGameplay = [switching] {
        return switching && switching->ActiveGameplayType() == GameplayType::UnderWater;
    };
    world.playNearAudible = [audio](eng::AudioClip* clip, eng::Vector3 point) {
        if (audio) audio->PlayNearAudible3dSound(clip, point);
    };
    world.playFarAudible = [audio](eng::AudioClip* clip, eng::Vector3 point) {
        if (audio) audio->PlayFarAudible3dSound(clip, point);
    };
    // Without terrain the ground lies so far down that it does not limit a fish's height in
    // practice.
    world.terrainHeight = [terrain](eng::Vector3 point) { return terrain ? terrain->GetTerrainHeight(point) : -1.0e6f; };
    world.waterSurfaceHeight = [water] { return water ? water->WaterSurfaceHeight() : 0.0f; };
    world.random = &GetWorld().GetRandom();
    InitWith(
        std::move(world),
        [player](const eng::ItemInfo& info) { return player && player->TryCollectItem(info); },
        [analytics](std::string_view action, std::string_view value) {
            if (analytics) analytics->LogGameEvent(action, value);
        });
}

void SingleFishesSystem::InitWith(SingleFishWorld world, std::function<bool(const eng::ItemInfo&)> tryCollectItem,
                                  std::function<void(std::string_view, std::string_view)> logGameEvent) {
    // Stored before the loop because the groups get the address of this member. Fish may keep that
    // pointer, so the system must stay in place while they run.
    _world = std::move(world);
    _tryCollectItem = std::move(tryCollectItem);
    _logGameEvent = std::move(logGameEvent);
    // A second call rebuilds the list instead of adding the same areas again.
    _allAreas.clear();
    for (SingleFishesAreasGroup* group : _groups) {
        if (!group) continue;
        // Hides the parameter of the same name, which has been moved from and must not be used
        // here.
        const SingleFishWorld* world = group->WorldFor(&_world);
        for (SingleFishesArea* area : group->Areas()) {
            if (!area) continue;
            _allAreas.push_back(area);
            // Catchable fish get their system before the area's Init reaches them. The cast gives
            // null for other kinds of fish and for empty entries, so both are skipped.
            for (SingleFish* fish : area->Fishes())
                if (auto* catchable = dynamic_cast<CatchableFish*>(fish)) catchable->SetSystem(this);
            area->Init(world);
        }
    }
}

// Needs no null check, as InitWith leaves out empty areas.
void SingleFishesSystem::PerFrameProcess(float deltaTime) {
    for (SingleFishesArea* area : _allAreas) area->PerFrameProcess(deltaTime);
}

void SingleFishesSystem::PerSecondProcess() {
    for (SingleFishesArea* area : _allAreas) area->PerSecProcess();
}

void SingleFishesSystem::CatchFish(const eng::ItemInfo& itemInfo, SingleFish* fish) {
    if (!fish || !itemInfo.item) {
        eng::Log::Error("SingleFishesSystem.CatchFish. No fish or no item");
        return;
    }
    // A hidden fish has no target; a press in the frame it was hidden must not give a second item.
    if (fish->LivingState() == FishLivingState::CooldownForRespawn) return;
    // The item is collected first: if it is refused, the fish stays where it is and the count does
    // not change.
    if (!_tryCollectItem || !_tryCollectItem(itemInfo)) return;
    // Hiding the fish is what the state check above relies on to turn down a repeated catch.
    fish->HideForRespawnCooldown();
    ++_catchesCount;
    const std::string count = std::to_string(_catchesCount);
    eng::Log::Info(fmt::format("SingleFishesSystem. Caught {}: FishCatchesCount {}", itemInfo.item->Name(), count));
    // The event carries the running total and not the single catch, so the third catch sends "3".
    if (_logGameEvent) _logGameEvent("FishCatchesCount", count);
}

DJ::SaveMap SingleFishesSystem::SaveToDictionary() const {
    DJ::SaveMap map;
    // A zero count is left out of the map; loading falls back to 0 for a missing key, so the
    // result is the same.
    if (_catchesCount != 0) map.Set(CatchesCountKey, static_cast<std::int32_t>(_catchesCount));
    return map;
}

void SingleFishesSystem::LoadFromDictionary(const DJ::SaveMap* map) {
    const std::int32_t count = DE::GetInt(map, CatchesCountKey, 0);
    // A negative count cannot come from catching, so it is logged and replaced by 0. Otherwise the
    // loaded value replaces the current count and is not added to it.
    if (count < 0) {
        eng::Log::Error(fmt::format("SingleFishesSystem.LoadFromDictionary. CatchesCount {} is below 0; it is 0", count));
        _catchesCount = 0;
        return;
    }
    _catchesCount = count;
}

}  // namespace game
