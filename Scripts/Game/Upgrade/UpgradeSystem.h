#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemDefinition;
}

namespace game {

class CraftRecipe;
class Game;
class PlayerInventory;
class UpgradeRecipe;
class UpgradeRecipesCollection;

// Turns a held item and a price of items into its next level, counts the upgrades and keeps the count in
// section "UP".
class UpgradeSystem : public eng::Component {
    ENG_COMPONENT("UpgradeSystem")
    UpgradeRecipesCollection* _recipesCollection = nullptr;
    int _upgradesCount = 0;
    PlayerInventory* _playerInventory = nullptr;
    std::function<void(const eng::ItemDefinition&, int)> _showReward;
    std::function<void(std::string_view, std::string_view)> _logAnalyticsGameEvent;

public:
    static constexpr std::string_view UpgradesCountKey = "UpgradesCount";

    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    // What Init takes from the game, handed in directly; the collection must be loaded.
    void Init(PlayerInventory* playerInventory, std::function<void(const eng::ItemDefinition&, int)> showReward,
              std::function<void(std::string_view, std::string_view)> logAnalyticsGameEvent);

    // One entry per held stack whose item has an upgrade, carried collections first, then the equipment.
    std::vector<const UpgradeRecipe*> GetUpgradeRecipesForItemsAtInventory() const;
    // The ingredients held in the carried collections; the equipment and the origin item do not count.
    bool HasIngredientsToCraft(const CraftRecipe& recipe) const;
    // All or nothing: without the ingredients, or without room for the output, nothing changes.
    bool TryUpgradeItem(const UpgradeRecipe& recipe);
    bool TryGetNextUpgradeRecipeForItem(const eng::ItemDefinition* item, const UpgradeRecipe*& recipe) const;

    int UpgradesCount() const { return _upgradesCount; }
    UpgradeRecipesCollection* RecipesCollection() const { return _recipesCollection; }
    void SetRecipesCollection(UpgradeRecipesCollection* collection) { _recipesCollection = collection; }

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);
};

}  // namespace game
