/*
 * Turns ingredients into crafted items and counts research stages per recipe as research points
 * are scanned. Init binds the collection, inventory, audio and analytics, and resolves each
 * point's recipe name to a recipe. A finished scan then reaches FinishResearching, which collects
 * the point, raises the recipe's stage record and marks that record unwatched. IsRecipeAvailable
 * reads the same records to decide whether a recipe is open. Saving stores recipe ids and point
 * indices rather than pointers, so loading needs the collection and the point list in place first.
 */
#include "Scripts/Game/Craft/CraftSystem.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Extentions/ArrayExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Craft/CraftRecipesCollection.h"
#include "Scripts/Game/Craft/ResearchCraftInteractable.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/LoadedValues.h"
#include "Scripts/Game/Player/Player.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/scene/SceneObject.h"

namespace game {

namespace DJ = zenk::game::dictionary_json;
using DE = DJ::DictionaryExtensions;

using ArrayExtentions::Contains;

void CraftSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_recipesCollection", _recipesCollection);
    visitor.Field("_scannableInteractables", _scannableInteractables);
}

void CraftSystem::Init(Game& game) {
    // The recipes have to be loaded before the other Init runs, because it ends by looking up the
    // recipe of each point in this collection.
    if (_recipesCollection)
        _recipesCollection->Load();
    else
        eng::Log::Error("CraftSystem.Init. There is no recipes collection");
    Player* player = game.GetPlayer();
    AnalyticsSystem* analytics = game.GetAnalyticsSystem();
    // The callback holds a copy of the analytics pointer, so the analytics system must outlive
    // this component's use of it. A null pointer turns the logging into a no-op.
    Init(player ? player->Inventory() : nullptr, game.GetAudioSystem(),
         [analytics](std::string_view action, std::string_view value) {
             if (analytics) analytics->LogGameEvent(action, value);
         });
}

// Null arguments are tolerated: without an inventory HasIngredientsToCraft reports false and
// nothing can be crafted, without audio the research sound is skipped, and an empty callback drops
// the analytics events.
void CraftSystem::Init(PlayerInventory* playerInventory, AudioSystem* audioSystem,
                       std::function<void(std::string_view, std::string_view)> logAnalyticsGameEvent) {
    _playerInventory = playerInventory;
    _audioSystem = audioSystem;
    _logAnalyticsGameEvent = std::move(logAnalyticsGameEvent);
    ResolvePointRecipes();
}

void CraftSystem::ResolvePointRecipes() {
    if (!_recipesCollection) return;
    // A point that already has its recipe, for example through SetScannableRecipe, is left alone,
    // so running Init again does not look it up twice. Empty slots in the list are skipped.
    for (ResearchCraftInteractable* point : _scannableInteractables)
        if (point && !point->ScannableRecipe()) point->ResolveRecipe(*_recipesCollection);
}

void CraftSystem::PostStartGame() {
    // LoadFromDictionary replaces the watched ids without raising this event, so it is raised here
    // even though nothing changes at this moment.
    WatchedRecordResearchedRecipeChangedEvent.Raise();
}

// A recipe with no ingredients passes as soon as there is an inventory. An ingredient whose item
// is null fails the whole check.
bool CraftSystem::HasIngredientsToCraft(const CraftRecipe& recipe) const {
    if (!_playerInventory) return false;
    for (const AmountItem& ingredient : recipe.IngredientItems()) {
        const eng::ItemDefinition* item = ingredient.ItemDefinition();
        if (!item || _playerInventory->GetItemAmount(*item) < ingredient.Amount()) return false;
    }
    return true;
}

bool CraftSystem::TryCraftItem(const CraftRecipe& recipe) {
    // This check also covers a null inventory, which is why the calls on _playerInventory further
    // down need no test of their own.
    if (!HasIngredientsToCraft(recipe)) {
        eng::Log::Error("Not enough items for craft");
        return false;
    }
    const eng::ItemDefinition* output = recipe.OutputItem().ItemDefinition();
    if (!output) {
        eng::Log::Error(
            fmt::format("CraftSystem.TryCraftItem. Recipe '{}' has no output item", recipe.Name()));
        return false;
    }
    eng::ItemInfo info;
    info.item = output;
    info.amount = recipe.OutputItem().Amount();
    // Adding the output is the step that can be refused, so it comes before the ingredients are
    // taken; in the reverse order a full inventory would cost the player the ingredients. The
    // ingredients are still held while the output is being added.
    if (!_playerInventory->TryAddItemToInventory(info, true)) return false;
    _playerInventory->RemoveItemsFromInventory(recipe.IngredientItems());
    ++_craftsCount;
    ItemCraftedEvent.Raise(*output);
    LogAnalyticsGameEvent("CraftsCount", std::to_string(_craftsCount));
    LogAnalyticsGameEvent("CraftedItem", output->Name());
    return true;
}

// Compares the recipe's record with the stages it needs: with ResearchStages of 2, a record at 1
// gives false and a record at 2 gives true. No record means no stage was done yet. A recipe that
// needs no research counts as researched but logs an error, so callers who don't know the kind
// should use IsRecipeAvailable.
bool CraftSystem::IsRecipeResearched(const CraftRecipe& recipe) {
    if (!recipe.IsResearchable()) {
        eng::Log::Error(fmt::format("recipe '{}' is not researchable. Not need to check", recipe.Name()));
        return true;
    }
    if (!_recipesCollection) return false;
    const int recipeId = _recipesCollection->GetRecipeId(&recipe);
    for (const RecipeStagesDataRecord& record : _researchedStagesRecords)
        if (record.RecipeId == recipeId) return record.Stages >= recipe.ResearchStages();
    return false;
}

bool CraftSystem::IsRecipeAvailable(const CraftRecipe& recipe) {
    // The order matters: testing IsResearchable first keeps IsRecipeResearched from logging its
    // error for ordinary recipes.
    return !recipe.IsResearchable() || IsRecipeResearched(recipe);
}

void CraftSystem::FinishResearching(ResearchCraftInteractable* point) {
    // Saves refer to a point by its index in the list, so a point outside the list has no way to
    // be stored as collected and is refused before anything changes.
    if (!point || !Contains(_scannableInteractables, point)) {
        eng::Log::Error(fmt::format("CraftSystem. FinishResearching. Interactable '{}' not in list. ",
                                    point ? point->Object().Name() : std::string("null")));
        return;
    }
    point->SetState(MiningSourceState::Collected);
    const CraftRecipe* recipe = point->ScannableRecipe();
    // The id is -1 for a point without a recipe, for a missing collection and for a recipe the
    // collection doesn't know, so the one test below covers all three.
    const int recipeId = recipe && _recipesCollection ? _recipesCollection->GetRecipeId(recipe) : -1;
    if (recipeId < 0) {
        // A stage without a recipe could never be saved nor shown; the point stays collected.
        eng::Log::Error(fmt::format("CraftSystem. FinishResearching. Interactable '{}' has no known recipe",
                                    point->Object().Name()));
        return;
    }
    int stages = 0;
    IncreaseResearchRecipeStages(recipeId, stages);
    if (stages >= recipe->ResearchStages() && _audioSystem) _audioSystem->PlayRecipeResearchedSound();
    IncreaseRecipeResearchStageEvent.Raise(*recipe, stages);
    // A new stage makes the record unwatched again. The id has to go before the event is raised,
    // so that listeners calling IsRecordWatched see the new state.
    std::erase(_watchedRecordResearchedRecipeIds, recipeId);
    WatchedRecordResearchedRecipeChangedEvent.Raise();
    LogAnalyticsGameEvent("Research Recipe", fmt::format("{}_{}", recipe->Name(), stages));
}

// Adds one stage and hands the new total back through currentStages. The first call for an id
// creates its record at 1, the next one returns 2.
void CraftSystem::IncreaseResearchRecipeStages(int recipeId, int& currentStages) {
    for (RecipeStagesDataRecord& record : _researchedStagesRecords) {
        if (record.RecipeId != recipeId) continue;
        currentStages = ++record.Stages;
        return;
    }
    const CraftRecipe* recipe = _recipesCollection ? _recipesCollection->GetRecipeById(recipeId) : nullptr;
    _researchedStagesRecords.push_back({recipeId, recipe, 1});
    currentStages = 1;
}

void CraftSystem::MarkAsWatchedRecord(const CraftRecipe& recipe) {
    if (!_recipesCollection) return;
    const int recipeId = _recipesCollection->GetRecipeId(&recipe);
    // A record that is already watched returns early, which keeps the ids unique and raises no
    // event when nothing changed.
    if (Contains(_watchedRecordResearchedRecipeIds, recipeId)) return;
    _watchedRecordResearchedRecipeIds.push_back(recipeId);
    WatchedRecordResearchedRecipeChangedEvent.Raise();
}

bool CraftSystem::IsRecordWatched(int recipeId) const {
    return Contains(_watchedRecordResearchedRecipeIds, recipeId);
}

// True when there are no research records at all, since nothing is left to open.
bool CraftSystem::IsAllRecordsWatched() const {
    for (const RecipeStagesDataRecord& record : _researchedStagesRecords)
        if (!IsRecordWatched(record.RecipeId)) return false;
    return true;
}

void CraftSystem::ResetProgress() {
    _researchedStagesRecords.clear();
    _watchedRecordResearchedRecipeIds.clear();
}

DJ::SaveMap CraftSystem::SaveToDictionary() const {
    DJ::SaveMap map;
    DE::SetInt(map, CraftsCountKey, _craftsCount, 0);
    DJ::IntArray keys;
    DJ::IntArray values;
    // Records are split into two parallel arrays matched by position: recipe 0 at 2 stages and
    // recipe 4 at 1 stage become keys [0, 4] and values [2, 1]. Both arrays must be filled in the
    // same order.
    for (const RecipeStagesDataRecord& record : _researchedStagesRecords) {
        keys.push_back(record.RecipeId);
        values.push_back(record.Stages);
    }
    map.Set(ResearchedKeysKey, std::move(keys));
    map.Set(ResearchedValuesKey, std::move(values));
    DJ::IntArray scanned;
    // Null slots are passed over but still use up their index, so the indices of the later points
    // stay valid.
    for (std::size_t i = 0; i < _scannableInteractables.size(); ++i) {
        const ResearchCraftInteractable* point = _scannableInteractables[i];
        if (point && point->State() == MiningSourceState::Collected) scanned.push_back(static_cast<int>(i));
    }
    map.Set(ScannedKey, std::move(scanned));
    map.Set(WatchedKey,
            DJ::IntArray(_watchedRecordResearchedRecipeIds.begin(), _watchedRecordResearchedRecipeIds.end()));
    return map;
}

void CraftSystem::LoadFromDictionary(const DJ::SaveMap* map) {
    _craftsCount =
        ClampLoaded("CraftSystem", CraftsCountKey, DE::GetInt(map, CraftsCountKey, 0), 0, MaxLoadedCounter);

    const std::vector<std::int32_t> keys = DE::GetIntList(map, ResearchedKeysKey);
    const std::vector<std::int32_t> values = DE::GetIntList(map, ResearchedValuesKey);
    if (keys.size() != values.size())
        eng::Log::Error(fmt::format("CraftSystem. Load. Wrong researches count. Keys: {}. Values: {}",
                                    keys.size(), values.size()));
    _researchedStagesRecords.clear();
    // When the arrays differ in length, only the pairs present in both are read: 3 keys and 2
    // values give 2 records.
    const std::size_t pairs = std::min(keys.size(), values.size());
    for (std::size_t i = 0; i < pairs; ++i) {
        const CraftRecipe* recipe = _recipesCollection ? _recipesCollection->GetRecipeById(keys[i]) : nullptr;
        // A skipped record is not kept anywhere, so the next save no longer contains it.
        if (!recipe) {
            eng::Log::Error(
                fmt::format("CraftSystem. Load. Research of the unknown recipe {} is skipped", keys[i]));
            continue;
        }
        if (values[i] < 1) {
            eng::Log::Error(fmt::format("CraftSystem. Load. Research of recipe {} with {} stages is skipped",
                                        keys[i], values[i]));
            continue;
        }
        _researchedStagesRecords.push_back(
            {keys[i], recipe,
             ClampLoaded("CraftSystem", ResearchedValuesKey, values[i], 1, MaxLoadedCounter)});
    }

    // Every point takes its state from the list, so a load over a live scene brings back the points the
    // loaded game has not scanned yet.
    std::vector<bool> collected(_scannableInteractables.size(), false);
    for (std::int32_t index : DE::GetIntList(map, ScannedKey)) {
        // With 3 points the valid indices are 0 to 2. The check must come before the cast to
        // size_t, which would turn a negative index into a huge one.
        if (index < 0 || index >= static_cast<std::int32_t>(collected.size())) {
            eng::Log::Error(fmt::format("CraftSystem. Load. Wrong scanned research point index: {}", index));
            continue;
        }
        collected[static_cast<std::size_t>(index)] = true;
    }
    // States are applied in a second pass, after all saved indices are marked, so each point is
    // set once to its final state.
    for (std::size_t i = 0; i < _scannableInteractables.size(); ++i)
        if (ResearchCraftInteractable* point = _scannableInteractables[i])
            point->SetState(collected[i] ? MiningSourceState::Collected : MiningSourceState::NotCollected);

    const std::vector<std::int32_t> watched = DE::GetIntList(map, WatchedKey);
    _watchedRecordResearchedRecipeIds.assign(watched.begin(), watched.end());
}

void CraftSystem::LogAnalyticsGameEvent(std::string_view action, std::string_view value) {
    // Calling an empty std::function throws, hence the test.
    if (_logAnalyticsGameEvent) _logAnalyticsGameEvent(action, value);
}

}  // namespace game
