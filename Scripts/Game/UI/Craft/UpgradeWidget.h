/*
 * Declares the widget that lists item upgrades and shows the chosen one in detail. Its view
 * pointers are filled through VisitFields, its systems through Init, and its recipe list with the
 * active entry through Prepare, so Init has to run before Prepare can find any recipes.
 */
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace eng {
class Button;
class ItemDefinition;
class SceneObject;
}  // namespace eng

namespace game {

class AudioSystem;
class CraftIngredientView;
class FullItemDescription;
class Game;
class PlayerInventory;
class UpgradeRecipe;
class UpgradeRecipeView;
class UpgradeSystem;

// The upgrade tab: the upgrades of the items the player holds, the chosen one's price, what it turns into
// and the upgrade button.
class UpgradeWidget : public eng::Component {
    ENG_COMPONENT("UpgradeWidget")
    std::vector<UpgradeRecipeView*> _recipeViews;
    std::vector<CraftIngredientView*> _ingredientViews;
    // Follows the last choice: the origin item once a recipe is selected, then an ingredient when
    // one is clicked.
    FullItemDescription* _itemDescription = nullptr;
    FullItemDescription* _originItemDescription = nullptr;
    FullItemDescription* _upgradeItemDescription = nullptr;
    eng::Button* _upgradeButton = nullptr;
    eng::SceneObject* _noItemToUpgradeCaption = nullptr;
    // Active only while _recipes has entries, the reverse of _noItemToUpgradeCaption.
    std::vector<eng::SceneObject*> _hasItemsToUpgradeContents;
    // Sorted by the output item's name; after Prepare, entry i is shown by recipe view i, and the
    // list may be longer than the views.
    std::vector<const UpgradeRecipe*> _recipes;
    // The recipe the upgrade button acts on; null when Prepare finds nothing to upgrade.
    const UpgradeRecipe* _activeRecipe = nullptr;
    AudioSystem* _audioSystem = nullptr;
    PlayerInventory* _playerInventory = nullptr;
    UpgradeSystem* _upgradeSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    void Init(UpgradeSystem* upgradeSystem, PlayerInventory* playerInventory, AudioSystem* audioSystem);
    void Prepare();
    void SelectRecipe(const UpgradeRecipe* recipe);
    void OnIngredientClicked(const eng::ItemDefinition* item);
    void UpgradeButtonClicked();

    const UpgradeRecipe* ActiveRecipe() const { return _activeRecipe; }
    const std::vector<const UpgradeRecipe*>& Recipes() const { return _recipes; }
    const std::vector<UpgradeRecipeView*>& RecipeViews() const { return _recipeViews; }
    const std::vector<CraftIngredientView*>& IngredientViews() const { return _ingredientViews; }
    FullItemDescription* ItemDescription() const { return _itemDescription; }
    FullItemDescription* OriginItemDescription() const { return _originItemDescription; }
    FullItemDescription* UpgradeItemDescription() const { return _upgradeItemDescription; }
    eng::Button* UpgradeButton() const { return _upgradeButton; }
    eng::SceneObject* NoItemToUpgradeCaption() const { return _noItemToUpgradeCaption; }
};

}  // namespace game
