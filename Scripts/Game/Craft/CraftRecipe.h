#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Scripts/Game/Items/AmountItem.h"

namespace eng {
class ItemDefinition;
}

namespace game {

// One recipe: what a craft yields and what it consumes, and whether it must be researched first. The name
// is the recipe's asset name, used in log lines and analytics.
class CraftRecipe {
    std::string _name;
    AmountItem _outputItem;
    std::vector<AmountItem> _ingredientItems;
    bool _isResearchable = false;
    int _researchStages = 0;

public:
    CraftRecipe() = default;
    CraftRecipe(std::string name, AmountItem outputItem, std::vector<AmountItem> ingredientItems,
                bool isResearchable = false, int researchStages = 0)
        : _name(std::move(name)),
          _outputItem(std::move(outputItem)),
          _ingredientItems(std::move(ingredientItems)),
          _isResearchable(isResearchable),
          _researchStages(researchStages) {}
    virtual ~CraftRecipe() = default;

    const std::string& Name() const { return _name; }
    const AmountItem& OutputItem() const { return _outputItem; }
    const std::vector<AmountItem>& IngredientItems() const { return _ingredientItems; }
    bool IsResearchable() const { return _isResearchable; }
    int ResearchStages() const { return _researchStages; }
};

// The recipes behind one toggle of the craft window, in display order.
class CraftRecipesGroup {
    std::string _name;
    std::string _icon;
    std::vector<const CraftRecipe*> _recipes;

public:
    CraftRecipesGroup() = default;
    CraftRecipesGroup(std::string name, std::string icon, std::vector<const CraftRecipe*> recipes)
        : _name(std::move(name)), _icon(std::move(icon)), _recipes(std::move(recipes)) {}

    const std::string& Name() const { return _name; }
    const std::string& Icon() const { return _icon; }
    const std::vector<const CraftRecipe*>& Recipes() const { return _recipes; }
    bool HasRecipeForItem(const eng::ItemDefinition* itemDefinition) const;
};

// One researched recipe: the stages gained so far (1 or more, possibly beyond the recipe's number).
struct RecipeStagesDataRecord {
    int RecipeId = -1;
    const CraftRecipe* Recipe = nullptr;
    int Stages = 0;

    bool IsResearched() const { return Recipe && Stages >= Recipe->ResearchStages(); }
};

}  // namespace game
