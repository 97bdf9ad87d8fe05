#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Scripts/Game/Craft/CraftRecipe.h"

namespace eng {
class ItemDefinition;
}

namespace game {

// One upgrade: the held origin item plus the ingredients become the output, its next level.
class UpgradeRecipe : public CraftRecipe {
    const eng::ItemDefinition* _originItem = nullptr;

public:
    UpgradeRecipe() = default;
    UpgradeRecipe(std::string name, const eng::ItemDefinition& originItem, AmountItem outputItem,
                  std::vector<AmountItem> ingredientItems)
        : CraftRecipe(std::move(name), std::move(outputItem), std::move(ingredientItems)),
          _originItem(&originItem) {}

    const eng::ItemDefinition* OriginItem() const { return _originItem; }
};

// The upgrades of one kind of gear, in order.
class UpgradeRecipesGroup {
    std::string _name;
    std::vector<const UpgradeRecipe*> _recipes;

public:
    UpgradeRecipesGroup() = default;
    UpgradeRecipesGroup(std::string name, std::vector<const UpgradeRecipe*> recipes)
        : _name(std::move(name)), _recipes(std::move(recipes)) {}

    const std::string& Name() const { return _name; }
    const std::vector<const UpgradeRecipe*>& Recipes() const { return _recipes; }
};

}  // namespace game
