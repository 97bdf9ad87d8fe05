/*
 * Drives the crafting tab from three events: a group toggle, a recipe press and the craft button.
 * Opening a group filters its recipes by availability, refills the recipe views and selects the
 * first one, and selecting a recipe refreshes the output, description, ingredients and craft
 * button. Init must come first because it stores the systems and wires the callbacks, and Prepare
 * then opens a group. The active group and recipe are plain pointers to data reached through the
 * craft system's collection, so that data must stay in place while they are in use.
 */
#include "Scripts/Game/UI/Craft/CraftWidget.h"

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Craft/CraftGroupToggle.h"
#include "Scripts/Game/Craft/CraftRecipe.h"
#include "Scripts/Game/Craft/CraftRecipesCollection.h"
#include "Scripts/Game/Craft/CraftSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/Craft/CraftViews.h"
#include "Scripts/Game/UI/Widgets/FullItemDescription.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"

namespace game {

// Only the assigned widgets and the craft sound are visited; the open tab and the selection are
// runtime state and are left out.
void CraftWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_groupToggles", _groupToggles);
    visitor.Field("_recipeViews", _recipeViews);
    visitor.Field("_ingredientViews", _ingredientViews);
    visitor.Field("_outputItemView", _outputItemView);
    visitor.Field("_itemDescription", _itemDescription);
    visitor.Field("_craftButton", _craftButton);
    visitor.Field("_craftSound", _craftSound);
    visitor.Field("_craftButtonHighlighting", _craftButtonHighlighting);
}

void CraftWidget::Init(Game& game) {
    Player* player = game.GetPlayer();
    // Without a player the inventory is null, and SelectRecipe then shows 0 held for each
    // ingredient.
    Init(game.GetCraftSystem(), player ? player->Inventory() : nullptr, game.GetAudioSystem());
}

void CraftWidget::Init(CraftSystem* craftSystem, PlayerInventory* playerInventory, AudioSystem* audioSystem) {
    _craftSystem = craftSystem;
    _playerInventory = playerInventory;
    _audioSystem = audioSystem;
    // Has to follow the assignment of _craftSystem, because the groups are looked up through it.
    BindGroupToggles();
    for (CraftRecipeView* view : _recipeViews)
        if (view) view->Init(audioSystem, [this](const CraftRecipe* recipe) { SelectRecipe(recipe); });
    // One callback serves the ingredient views and the output view alike. Like the other callbacks
    // here it captures this, so the widget must outlive any view that can still call it.
    auto onIngredient = [this](const eng::ItemDefinition* item) { OnIngredientClicked(item); };
    for (CraftIngredientView* view : _ingredientViews)
        if (view) view->Init(audioSystem, onIngredient);
    if (_outputItemView) _outputItemView->Init(audioSystem, onIngredient);
    if (_craftButton) _craftButton->ClickEvent.Add(this, &CraftWidget::CraftButtonClicked);
}

// Null means there is no craft system or no collection; callers treat that as having no groups.
const std::vector<CraftRecipesGroup>* CraftWidget::Groups() const {
    CraftRecipesCollection* collection = _craftSystem ? _craftSystem->RecipesCollection() : nullptr;
    return collection ? &collection->Groups() : nullptr;
}

// Toggles and groups are matched by index. With 5 toggles and 3 groups, toggles 0 to 2 are bound
// and 3 and 4 are hidden. With too few toggles an error is logged and the groups past the last
// toggle can't be opened from here.
void CraftWidget::BindGroupToggles() {
    const std::vector<CraftRecipesGroup>* groups = Groups();
    const std::size_t groupCount = groups ? groups->size() : 0;
    if (groupCount > _groupToggles.size())
        eng::Log::Error(fmt::format("Not enough group toggles. Toggles count: {}. Groups count: {}",
                                    _groupToggles.size(), groupCount));
    for (std::size_t i = 0; i < _groupToggles.size(); ++i) {
        CraftGroupToggle* toggle = _groupToggles[i];
        if (!toggle) continue;
        if (i < groupCount) {
            // The toggle gets its own index to hand back on a click, which is how
            // OnGroupToggleClicked finds the group.
            toggle->Init(static_cast<int>(i), (*groups)[i],
                         [this](int index) { OnGroupToggleClicked(index); });
        } else {
            SafeSetActive(&toggle->Object(), false);
        }
    }
}

void CraftWidget::Prepare() {
    // Forgetting the group defeats the early return in OnGroupToggleClicked. Otherwise reopening
    // the same tab would skip the refresh and show old availability and amounts.
    _activeGroup = nullptr;
    _activeGroupRecipes.clear();
    OnGroupToggleClicked(_activeTabIndex);
}

// An index outside the groups is logged and changes nothing. For a valid one the order matters:
// the active group is set before RefreshToggles compares against it, and the recipe list is filled
// before the views and the selection read it.
void CraftWidget::OnGroupToggleClicked(int index) {
    const std::vector<CraftRecipesGroup>* groups = Groups();
    if (!groups || index < 0 || index >= static_cast<int>(groups->size())) {
        eng::Log::Error(fmt::format("CraftWidget. There is no recipe group {}", index));
        return;
    }
    const CraftRecipesGroup& group = (*groups)[static_cast<std::size_t>(index)];
    // Pressing the toggle of the open group keeps the current selection and makes no sound here.
    if (&group == _activeGroup) return;
    _activeTabIndex = index;
    _activeGroup = &group;
    _activeGroupRecipes.clear();
    // Keeps the group's own order, so the recipe selected by default is its first available one.
    for (const CraftRecipe* recipe : group.Recipes())
        if (recipe && _craftSystem && _craftSystem->IsRecipeAvailable(*recipe))
            _activeGroupRecipes.push_back(recipe);
    RefreshToggles();
    RefreshRecipeViews();
    if (_activeGroupRecipes.empty())
        ShowNoRecipe();
    else
        SelectRecipe(_activeGroupRecipes.front());
    PlayClickSound();
}

void CraftWidget::RefreshToggles() {
    const std::vector<CraftRecipesGroup>* groups = Groups();
    const std::size_t groupCount = groups ? groups->size() : 0;
    // Stops at the shorter of the two lists; toggles without a group were already hidden by
    // BindGroupToggles.
    for (std::size_t i = 0; i < _groupToggles.size() && i < groupCount; ++i) {
        CraftGroupToggle* toggle = _groupToggles[i];
        if (!toggle) continue;
        const CraftRecipesGroup& group = (*groups)[i];
        // Looks at all of the group's recipes, not just the available ones. A group with recipes
        // that are all unavailable can still be opened and ends up in ShowNoRecipe.
        toggle->SetInteractable(!group.Recipes().empty());
        toggle->SetSelected(&group == _activeGroup);
    }
}

// Reuses the same views for each group. With 10 views and 4 available recipes, views 4 to 9 are
// hidden; with more recipes than views an error is logged and the rest get no entry.
void CraftWidget::RefreshRecipeViews() {
    if (_recipeViews.size() < _activeGroupRecipes.size())
        eng::Log::Error(fmt::format("Not enough recipe views. Views count: {}. Recipes count: {}",
                                    _recipeViews.size(), _activeGroupRecipes.size()));
    for (std::size_t i = 0; i < _recipeViews.size(); ++i) {
        CraftRecipeView* view = _recipeViews[i];
        if (!view) continue;
        const bool shown = i < _activeGroupRecipes.size();
        SafeSetActive(&view->Object(), shown);
        if (!shown) continue;
        view->SetRecipe(_activeGroupRecipes[i]);
        // A reused view may still be marked from the previous group, so the mark is cleared until
        // SelectRecipe sets the new one.
        view->SetSelected(false);
    }
}

// A group whose recipes all wait for research has nothing to select: nothing is shown as craftable.
void CraftWidget::ShowNoRecipe() {
    // With no active recipe CraftButtonClicked returns at once, so nothing can be crafted even if
    // the handler is called directly.
    _activeRecipe = nullptr;
    if (_outputItemView) SafeSetActive(&_outputItemView->Object(), false);
    if (_itemDescription) _itemDescription->Clear();
    for (CraftIngredientView* view : _ingredientViews)
        if (view) SafeSetActive(&view->Object(), false);
    if (_craftButton) _craftButton->SetInteractable(false);
}

// Serves both a new choice and a refresh of the current one after crafting, so it rewrites the
// whole panel without checking whether the recipe changed.
void CraftWidget::SelectRecipe(const CraftRecipe* recipe) {
    if (!recipe) return ShowNoRecipe();
    _activeRecipe = recipe;
    // Hidden views keep the recipe they last showed, so only active ones are compared.
    for (CraftRecipeView* view : _recipeViews)
        if (view && view->Object().ActiveSelf()) view->SetSelected(view->Recipe() == recipe);

    if (_outputItemView) {
        // ShowNoRecipe may have hidden the output earlier; ShowIngredientViews does the same for
        // the ingredient views below.
        SafeSetActive(&_outputItemView->Object(), true);
        _outputItemView->SetContent(recipe->OutputItem(), 1);
    }
    if (_itemDescription) _itemDescription->SetItem(recipe->OutputItem().ItemDefinition());

    const std::vector<AmountItem>& ingredients = recipe->IngredientItems();
    if (_ingredientViews.size() < ingredients.size())
        eng::Log::Error(fmt::format("Not enough ingredient views. Views count: {}. IngredientS count: {}",
                                    _ingredientViews.size(), ingredients.size()));
    ShowIngredientViews(_ingredientViews, ingredients, [this](const eng::ItemDefinition& item) {
        return _playerInventory ? _playerInventory->GetItemAmount(item) : 0;
    });
    // The button follows the craft system's own check rather than the amounts displayed, and stays
    // disabled without a craft system.
    if (_craftButton)
        _craftButton->SetInteractable(_craftSystem && _craftSystem->HasIngredientsToCraft(*recipe));
}

void CraftWidget::OnIngredientClicked(const eng::ItemDefinition* item) {
    if (_itemDescription) _itemDescription->SetItem(item);
    PlayClickSound();
}

// A refused craft leaves the panel as it is and plays no sound.
void CraftWidget::CraftButtonClicked() {
    if (!_activeRecipe || !_craftSystem) return;
    if (!_craftSystem->TryCraftItem(*_activeRecipe)) return;
    // Selecting the same recipe again re-reads the inventory. If a craft uses 3 of 5 held, the
    // text goes from "5 / 3" to "2 / 3", and the button is checked again.
    SelectRecipe(_activeRecipe);
    PlayClickSound();
    if (_audioSystem && _craftSound) _audioSystem->PlaySound(_craftSound);
}

// Searches just the open group, since active views are the ones filled from it. The result is null
// when the item's recipe is in another group, unavailable or without a view.
CraftRecipeView* CraftWidget::GetRecipeViewForItem(const eng::ItemDefinition* item) const {
    for (CraftRecipeView* view : _recipeViews)
        if (view && view->Object().ActiveSelf() && view->Recipe() &&
            view->Recipe()->OutputItem().ItemDefinition() == item)
            return view;
    return nullptr;
}

// Lights the toggle of the first group that has a recipe for the item and returns the lit object.
// It asks the group itself, not the filtered list, so the group need not be open. Null means no
// toggle with a matching group was found.
eng::SceneObject* CraftWidget::ShowTutorialHighlightingForRecipeGroupToggle(
    const eng::ItemDefinition* item) const {
    const std::vector<CraftRecipesGroup>* groups = Groups();
    if (!groups) return nullptr;
    for (std::size_t i = 0; i < _groupToggles.size() && i < groups->size(); ++i)
        if (_groupToggles[i] && (*groups)[i].HasRecipeForItem(item))
            return _groupToggles[i]->ShowTutorialHighlighting();
    return nullptr;
}

eng::SceneObject* CraftWidget::ShowCraftButtonHighlighting() {
    SafeSetActive(_craftButtonHighlighting, true);
    return _craftButtonHighlighting;
}

// Clears the highlights on recipes, toggles and the craft button, sparing the one passed in. That
// lets a caller move to the next highlight without switching it off; null spares none.
void CraftWidget::HideTutorialHighlightings(const eng::SceneObject* exceptObject) {
    for (CraftRecipeView* view : _recipeViews)
        if (view) view->HideTutorialHighlighting(exceptObject);
    for (CraftGroupToggle* toggle : _groupToggles)
        if (toggle) toggle->HideTutorialHighlighting(exceptObject);
    if (_craftButtonHighlighting != exceptObject) SafeSetActive(_craftButtonHighlighting, false);
}

void CraftWidget::PlayClickSound() {
    if (_audioSystem) _audioSystem->PlayClickSound();
}

}  // namespace game
