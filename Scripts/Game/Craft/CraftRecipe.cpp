/*
 * Tells whether a recipe group can produce an item, comparing definitions by address; a null item
 * matches nothing, and null recipes are skipped.
 */
#include "Scripts/Game/Craft/CraftRecipe.h"

namespace game {

bool CraftRecipesGroup::HasRecipeForItem(const eng::ItemDefinition* itemDefinition) const {
    if (!itemDefinition) return false;
    for (const CraftRecipe* recipe : _recipes)
        if (recipe && recipe->OutputItem().ItemDefinition() == itemDefinition) return true;
    return false;
}

}  // namespace game
