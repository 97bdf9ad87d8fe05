#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/Craft/CraftRecipe.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemDefinition;
}

namespace game {

class AudioSystem;
class CraftRecipesCollection;
class Game;
class PlayerInventory;
class ResearchCraftInteractable;

// Crafting by recipes and the research of recipes at research points: the research records, the records the
// player has opened in the databank, the count of crafts and the points' states, kept in section "CR".
class CraftSystem : public eng::Component {
    ENG_COMPONENT("CraftSystem")
    CraftRecipesCollection* _recipesCollection = nullptr;
    // A point's place in this list is its id in the save, so the list only grows at its end.
    std::vector<ResearchCraftInteractable*> _scannableInteractables;
    std::vector<RecipeStagesDataRecord> _researchedStagesRecords;
    std::vector<int> _watchedRecordResearchedRecipeIds;
    int _craftsCount = 0;

    AudioSystem* _audioSystem = nullptr;
    PlayerInventory* _playerInventory = nullptr;
    std::function<void(std::string_view, std::string_view)> _logAnalyticsGameEvent;

public:
    static constexpr std::string_view CraftsCountKey = "CraftsCount";
    static constexpr std::string_view ResearchedKeysKey = "ResearchedKeys";
    static constexpr std::string_view ResearchedValuesKey = "ResearchedValues";
    static constexpr std::string_view ScannedKey = "Scanned";
    static constexpr std::string_view WatchedKey = "Watched";

    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    // What Init takes from the game, handed in directly; the collection must be loaded.
    void Init(PlayerInventory* playerInventory, AudioSystem* audioSystem,
              std::function<void(std::string_view, std::string_view)> logAnalyticsGameEvent);
    void PostStartGame();

    bool HasIngredientsToCraft(const CraftRecipe& recipe) const;
    // All or nothing: without the ingredients or without room for the output nothing changes.
    bool TryCraftItem(const CraftRecipe& recipe);
    bool IsRecipeResearched(const CraftRecipe& recipe);
    // Not researchable, or researched.
    bool IsRecipeAvailable(const CraftRecipe& recipe);
    void FinishResearching(ResearchCraftInteractable* point);
    void IncreaseResearchRecipeStages(int recipeId, int& currentStages);
    void MarkAsWatchedRecord(const CraftRecipe& recipe);
    bool IsRecordWatched(int recipeId) const;
    bool IsAllRecordsWatched() const;
    void ResetProgress();

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    CraftRecipesCollection* RecipesCollection() const { return _recipesCollection; }
    void SetRecipesCollection(CraftRecipesCollection* collection) { _recipesCollection = collection; }
    const std::vector<ResearchCraftInteractable*>& ScannableInteractables() const {
        return _scannableInteractables;
    }
    void SetScannableInteractables(std::vector<ResearchCraftInteractable*> points) {
        _scannableInteractables = std::move(points);
    }
    const std::vector<RecipeStagesDataRecord>& ResearchedStagesRecords() const {
        return _researchedStagesRecords;
    }
    const std::vector<int>& WatchedRecordResearchedRecipeIds() const {
        return _watchedRecordResearchedRecipeIds;
    }
    int CraftsCount() const { return _craftsCount; }

    eng::Event<const eng::ItemDefinition&> ItemCraftedEvent;
    eng::Event<const CraftRecipe&, int> IncreaseRecipeResearchStageEvent;
    eng::Event<> WatchedRecordResearchedRecipeChangedEvent;

private:
    void LogAnalyticsGameEvent(std::string_view action, std::string_view value);
    void ResolvePointRecipes();
};

}  // namespace game
