/*
 * Fills the item and recipe entries of the crafting UI and passes their clicks to callbacks.
 * SetContent and SetRecipe write the icon and texts and remember what is shown, and the click
 * handlers later hand that remembered item or recipe to the callback given to Init. Init must
 * therefore run before a press can do anything, since it both stores the callback and subscribes
 * to the button. Child widgets that are not assigned are skipped.
 */
#include "Scripts/Game/UI/Craft/CraftViews.h"

#include <string>

#include <fmt/format.h>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Craft/CraftRecipe.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "engine/content/FieldVisitor.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace game {

void ShowIngredientViews(const std::vector<CraftIngredientView*>& views, const std::vector<AmountItem>& items,
                         const std::function<int(const eng::ItemDefinition&)>& held) {
    // Walks the views rather than the items, so leftovers from a longer list get hidden. With 4
    // views and 2 items, views 0 and 1 are filled and views 2 and 3 are switched off.
    for (std::size_t i = 0; i < views.size(); ++i) {
        CraftIngredientView* view = views[i];
        if (!view) continue;
        const bool shown = i < items.size();
        SafeSetActive(&view->Object(), shown);
        if (!shown) continue;
        const eng::ItemDefinition* item = items[i].ItemDefinition();
        // The held callback takes a reference, so it can't be asked about an item without a
        // definition; such an entry counts as 0 held.
        view->SetContent(items[i], item ? held(*item) : 0);
    }
}

void IngredientItemView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_icon", _icon);
    visitor.Field("_amount", _amount);
    visitor.Field("_enoughColor", _enoughColor);
    visitor.Field("_notEnoughColor", _notEnoughColor);
}

void IngredientItemView::SetContent(const AmountItem& item, int haveAmount) {
    if (_amount) {
        _amount->SetText(fmt::format("{} / {}", haveAmount, item.Amount()));
        // Holding exactly the needed amount is enough: 2 of 3 shows "2 / 3" in the not-enough
        // colour, 3 of 3 in the enough colour.
        _amount->SetColor(haveAmount < item.Amount() ? _notEnoughColor : _enoughColor);
    }
    if (_icon)
        _icon->SetSprite(item.ItemDefinition() ? std::string(ItemsHelper::GetItemIcon(*item.ItemDefinition()))
                                               : std::string());
}

void CraftIngredientView::VisitFields(eng::FieldVisitor& visitor) {
    // The icon, amount and colours belong to the base class and are visited only through this
    // call.
    IngredientItemView::VisitFields(visitor);
    visitor.Field("_nameText", _nameText);
    visitor.Field("_button", _button);
}

void CraftIngredientView::Init(Game& game, std::function<void(const eng::ItemDefinition*)> onClickAction) {
    Init(game.GetAudioSystem(), std::move(onClickAction));
}

// Keeps the audio system for the click sound and takes over the callback. The callback may be
// empty, in which case a press only plays the sound.
void CraftIngredientView::Init(AudioSystem* audioSystem,
                               std::function<void(const eng::ItemDefinition*)> onClickAction) {
    _audioSystem = audioSystem;
    _onClickAction = std::move(onClickAction);
    if (_button) _button->ClickEvent.Add(this, &CraftIngredientView::OnButtonClicked);
}

void CraftIngredientView::SetContent(const AmountItem& item, int haveAmount) {
    IngredientItemView::SetContent(item, haveAmount);
    // The view keeps its own copy, so a later press doesn't depend on the caller's list still
    // existing.
    _item = item;
    if (_nameText && item.ItemDefinition())
        _nameText->SetText(
            ItemsHelper::GetItemName(GetWorld().Service<eng::Localization>(), *item.ItemDefinition(), true));
}

void CraftIngredientView::OnButtonClicked() {
    if (_onClickAction) _onClickAction(_item.ItemDefinition());
    if (_audioSystem) _audioSystem->PlayClickSound();
}

void CraftRecipeView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_icon", _icon);
    visitor.Field("_nameText", _nameText);
    visitor.Field("_selectedBackground", _selectedBackground);
    visitor.Field("_button", _button);
    visitor.Field("_tutorialHighlighting", _tutorialHighlighting);
}

// There is no separate selected flag: the background's active state is the selection. A view
// without a background therefore reports false even after SetSelected(true).
bool CraftRecipeView::IsSelected() const {
    return _selectedBackground && _selectedBackground->ActiveSelf();
}

void CraftRecipeView::Init(Game& game, std::function<void(const CraftRecipe*)> onClickAction) {
    Init(game.GetAudioSystem(), std::move(onClickAction));
}

void CraftRecipeView::Init(AudioSystem* audioSystem, std::function<void(const CraftRecipe*)> onClickAction) {
    _audioSystem = audioSystem;
    _onClickAction = std::move(onClickAction);
    // The highlight starts hidden whatever state the scene left it in, until
    // ShowTutorialHighlighting turns it on.
    SafeSetActive(_tutorialHighlighting, false);
    if (_button) _button->ClickEvent.Add(this, &CraftRecipeView::OnClicked);
}

// Accepts null, as well as a recipe whose output has no definition; both blank the icon and the
// name instead of leaving the previous entry's.
void CraftRecipeView::SetRecipe(const CraftRecipe* recipe) {
    _recipe = recipe;
    const eng::ItemDefinition* output = recipe ? recipe->OutputItem().ItemDefinition() : nullptr;
    if (_icon) _icon->SetSprite(output ? std::string(ItemsHelper::GetItemIcon(*output)) : std::string());
    if (!_nameText) return;
    if (!output) {
        _nameText->SetText({});
        return;
    }
    std::string name = ItemsHelper::GetItemName(GetWorld().Service<eng::Localization>(), *output, true);
    // Only a batch shows its size: an output of 3 adds " (x3)" to the name, an output of 1 adds
    // nothing.
    if (recipe->OutputItem().Amount() >= 2) name += fmt::format(" (x{})", recipe->OutputItem().Amount());
    _nameText->SetText(std::move(name));
}

void CraftRecipeView::SetSelected(bool isSelected) {
    SafeSetActive(_selectedBackground, isSelected);
}

// Returns the object it lit, or null if none is assigned. Passing that object to
// HideTutorialHighlighting keeps it lit while others go out.
eng::SceneObject* CraftRecipeView::ShowTutorialHighlighting() {
    SafeSetActive(_tutorialHighlighting, true);
    return _tutorialHighlighting;
}

void CraftRecipeView::HideTutorialHighlighting(const eng::SceneObject* exceptObject) {
    // With a null exceptObject nothing is spared, so an assigned highlight is hidden.
    if (_tutorialHighlighting != exceptObject) SafeSetActive(_tutorialHighlighting, false);
}

void CraftRecipeView::OnClicked() {
    // Passes the recipe last given to SetRecipe, which is null if none was set, so the callback
    // has to cope with null.
    if (_onClickAction) _onClickAction(_recipe);
    if (_audioSystem) _audioSystem->PlayClickSound();
}

}  // namespace game
