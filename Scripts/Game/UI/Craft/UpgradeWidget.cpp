/*
 * Fills the upgrade tab from the recipes the upgrade system offers for the inventory and keeps one
 * of them active. Init wires the child views and the button; Prepare then rebuilds the list and
 * hands its first entry to SelectRecipe, which redraws the descriptions, the ingredients and the
 * button state. A click on a recipe view leads back into SelectRecipe, and a successful upgrade
 * runs Prepare again, so list, selection and button follow the changed inventory.
 */
#include "Scripts/Game/UI/Craft/UpgradeWidget.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/Craft/CraftViews.h"
#include "Scripts/Game/UI/Craft/UpgradeRecipeView.h"
#include "Scripts/Game/UI/Widgets/FullItemDescription.h"
#include "Scripts/Game/Upgrade/UpgradeRecipe.h"
#include "Scripts/Game/Upgrade/UpgradeSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Selectable.h"

namespace game {

void UpgradeWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_recipeViews", _recipeViews);
    visitor.Field("_ingredientViews", _ingredientViews);
    visitor.Field("_itemDescription", _itemDescription);
    visitor.Field("_originItemDescription", _originItemDescription);
    visitor.Field("_upgradeItemDescription", _upgradeItemDescription);
    visitor.Field("_upgradeButton", _upgradeButton);
    visitor.Field("_noItemToUpgradeCaption", _noItemToUpgradeCaption);
    visitor.Field("_hasItemsToUpgradeContents", _hasItemsToUpgradeContents);
}

void UpgradeWidget::Init(Game& game) {
    Player* player = game.GetPlayer();
    Init(game.GetUpgradeSystem(), player ? player->Inventory() : nullptr, game.GetAudioSystem());
}

void UpgradeWidget::Init(UpgradeSystem* upgradeSystem, PlayerInventory* playerInventory, AudioSystem* audioSystem) {
    _upgradeSystem = upgradeSystem;
    _playerInventory = playerInventory;
    _audioSystem = audioSystem;
    // The callbacks capture this widget, so it has to outlive the clicks of its child views.
    for (UpgradeRecipeView* view : _recipeViews)
        if (view) view->Init(audioSystem, [this](const UpgradeRecipe* recipe) { SelectRecipe(recipe); });
    for (CraftIngredientView* view : _ingredientViews)
        if (view) view->Init(audioSystem, [this](const eng::ItemDefinition* item) { OnIngredientClicked(item); });
    if (_upgradeButton) _upgradeButton->ClickEvent.Add(this, &UpgradeWidget::UpgradeButtonClicked);
}

void UpgradeWidget::Prepare() {
    // Without an upgrade system the list is empty, which shows the caption and hides the contents
    // just as when nothing can be upgraded.
    _recipes = _upgradeSystem ? _upgradeSystem->GetUpgradeRecipesForItemsAtInventory()
                              : std::vector<const UpgradeRecipe*>{};
    SafeSetActive(_noItemToUpgradeCaption, _recipes.empty());
    // Too few views is logged and survived: with 5 recipes and 3 views, the loop below shows the
    // first 3 in sorted order and the other 2 stay in _recipes without a row.
    if (_recipeViews.size() < _recipes.size())
        eng::Log::Error(fmt::format("Not enough recipe views. Views count: {}. Recipes count: {}",
                                    _recipeViews.size(), _recipes.size()));
    eng::Localization& localization = GetWorld().Service<eng::Localization>();
    // The sort key is the localized name of the result, while the rows display the origin item. A
    // recipe without an output item gets an empty key and so sorts first.
    auto outputName = [&localization](const UpgradeRecipe* recipe) {
        const eng::ItemDefinition* output = recipe->OutputItem().ItemDefinition();
        return output ? ItemsHelper::GetItemName(localization, *output, true) : std::string();
    };
    // Ordinal, code unit by code unit; stable, so two entries of one item keep their order.
    std::stable_sort(_recipes.begin(), _recipes.end(), [&](const UpgradeRecipe* a, const UpgradeRecipe* b) {
        return outputName(a) < outputName(b);
    });
    for (std::size_t i = 0; i < _recipeViews.size(); ++i) {
        UpgradeRecipeView* view = _recipeViews[i];
        if (!view) continue;
        const bool shown = i < _recipes.size();
        SafeSetActive(&view->Object(), shown);
        // A hidden view keeps its old recipe, which is why SelectRecipe looks only at active
        // views.
        if (!shown) continue;
        view->SetRecipe(_recipes[i]);
        view->SetSelected(false);
    }
    // Has to follow the loop above, because SelectRecipe finds the row to mark by the recipe each
    // view now holds.
    SelectRecipe(_recipes.empty() ? nullptr : _recipes.front());
    for (eng::SceneObject* content : _hasItemsToUpgradeContents) SafeSetActive(content, !_recipes.empty());
}

void UpgradeWidget::SelectRecipe(const UpgradeRecipe* recipe) {
    _activeRecipe = recipe;
    // Rows are matched by pointer; a null recipe marks none of them, even if a view holds null as
    // well.
    for (UpgradeRecipeView* view : _recipeViews)
        if (view && view->Object().ActiveSelf()) view->SetSelected(recipe && view->Recipe() == recipe);
    const eng::ItemDefinition* origin = recipe ? recipe->OriginItem() : nullptr;
    if (_originItemDescription) _originItemDescription->SetItem(origin);
    if (_upgradeItemDescription)
        _upgradeItemDescription->SetItem(recipe ? recipe->OutputItem().ItemDefinition() : nullptr);
    if (_itemDescription) _itemDescription->SetItem(origin);

    // Gives a null recipe an empty price, so it takes the same path through the code below as a
    // real one.
    static const std::vector<AmountItem> none;
    const std::vector<AmountItem>& ingredients = recipe ? recipe->IngredientItems() : none;
    if (_ingredientViews.size() < ingredients.size())
        eng::Log::Error(fmt::format("Not enough ingredient views. Views count: {}. IngredientS count: {}",
                                    _ingredientViews.size(), ingredients.size()));
    ShowIngredientViews(_ingredientViews, ingredients, [this](const eng::ItemDefinition& item) {
        if (!_playerInventory) return 0;
        // An ingredient worn shows what is worn, though only carried ones pay for the upgrade.
        const int held = _playerInventory->GetItemAmount(item);
        // The two counts are not added: 0 carried and 1 worn shows 1, while 2 carried and 1 worn
        // shows 2.
        return held > 0 ? held : _playerInventory->GetEquippedItemAmount(item);
    });
    // The answer comes from the upgrade system and not from the amounts shown above, which may be
    // those of worn items.
    if (_upgradeButton)
        _upgradeButton->SetInteractable(recipe && _upgradeSystem && _upgradeSystem->HasIngredientsToCraft(*recipe));
}

void UpgradeWidget::OnIngredientClicked(const eng::ItemDefinition* item) {
    if (_itemDescription) _itemDescription->SetItem(item);
}

void UpgradeWidget::UpgradeButtonClicked() {
    if (!_activeRecipe || !_upgradeSystem) return;
    // A refused upgrade leaves the tab as it was and makes no sound.
    if (!_upgradeSystem->TryUpgradeItem(*_activeRecipe)) return;
    // This moves the selection to the first entry of the new list, so _activeRecipe may be another
    // recipe, or null, from here on.
    Prepare();
    if (_audioSystem) _audioSystem->PlayClickSound();
}

}  // namespace game
