#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "Scripts/Game/Upgrade/UpgradeRecipe.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemRegistry;
}

namespace game {

// Every upgrade of the game, in groups, read from an upgrade file under content/:
//
//   { "format": 1,
//     "recipes": [ { "name": "FinsMk2", "origin": "Fins", "output": { "item": "FinsMk2", "amount": 1 },
//                    "ingredients": [ { "item": "CopperOre", "amount": 2 } ] } ],
//     "groups": [ { "name": "Fins", "recipes": [ "FinsMk2" ] } ] }
//
// An origin item has at most one upgrade and a recipe stands in one group: a file that breaks either, names
// an item the registry lacks or a recipe that is not there, or makes an item its own upgrade, is rejected
// whole with one line per fault, and the collection stays as it was. Nothing of it is saved, so recipes may
// be renamed or reordered freely.
class UpgradeRecipesCollection : public eng::Component {
    ENG_COMPONENT("UpgradeRecipesCollection")
    std::string _recipesFile = "craft/Upgrades.json";
    std::vector<std::unique_ptr<UpgradeRecipe>> _recipes;
    std::vector<UpgradeRecipesGroup> _groups;
    std::unordered_map<const eng::ItemDefinition*, const UpgradeRecipe*> _recipesByOriginItems;
    bool _isInitialized = false;
    bool _isLoaded = false;
    std::vector<std::string> _errors;

public:
    UpgradeRecipesCollection();
    ~UpgradeRecipesCollection() override;

    void VisitFields(eng::FieldVisitor& visitor) override;

    // Reads the upgrade file from the content folder once; the item database must be loaded first.
    bool Load();
    bool LoadText(std::string_view text, std::string_view sourceName, const eng::ItemRegistry& registry);
    bool IsLoaded() const { return _isLoaded; }
    const std::vector<std::string>& Errors() const { return _errors; }
    const std::vector<UpgradeRecipesGroup>& Groups() const { return _groups; }

    bool TryGetUpgradeRecipeForItem(const eng::ItemDefinition* item, const UpgradeRecipe*& recipe);
    bool TryGetNextUpgradeRecipeForItem(const eng::ItemDefinition* item, const UpgradeRecipe*& recipe) const;
    const UpgradeRecipe* FindRecipe(std::string_view name) const;

private:
    void InitializeIfNeed();
};

}  // namespace game
