/*
 * Shows one upgrade recipe as an icon and a name, and passes clicks on it to whoever supplied the
 * callback. Init stores that callback and hooks the button, so clicks do nothing before it runs;
 * SetRecipe decides what is drawn and what the next click reports. The selection has no field of
 * its own: SetSelected toggles the background object and IsSelected reads it back.
 */
#include "Scripts/Game/UI/Craft/UpgradeRecipeView.h"

#include <string>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "Scripts/Game/Upgrade/UpgradeRecipe.h"
#include "engine/content/FieldVisitor.h"
#include "engine/localization/Localization.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace game {

void UpgradeRecipeView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_icon", _icon);
    visitor.Field("_nameText", _nameText);
    visitor.Field("_selectedBackground", _selectedBackground);
    visitor.Field("_button", _button);
}

bool UpgradeRecipeView::IsSelected() const {
    return _selectedBackground && _selectedBackground->ActiveSelf();
}

void UpgradeRecipeView::Init(Game& game, std::function<void(const UpgradeRecipe*)> onClickAction) {
    Init(game.GetAudioSystem(), std::move(onClickAction));
}

void UpgradeRecipeView::Init(AudioSystem* audioSystem, std::function<void(const UpgradeRecipe*)> onClickAction) {
    _audioSystem = audioSystem;
    _onClickAction = std::move(onClickAction);
    if (_button) _button->ClickEvent.Add(this, &UpgradeRecipeView::OnClicked);
}

void UpgradeRecipeView::SetRecipe(const UpgradeRecipe* recipe) {
    _recipe = recipe;
    // A null recipe, or one without an origin item, empties both icon and text, so a reused view
    // keeps nothing of its former entry.
    const eng::ItemDefinition* origin = recipe ? recipe->OriginItem() : nullptr;
    if (_icon) _icon->SetSprite(origin ? std::string(ItemsHelper::GetItemIcon(*origin)) : std::string());
    if (_nameText)
        _nameText->SetText(origin ? ItemsHelper::GetItemName(GetWorld().Service<eng::Localization>(), *origin, true)
                                  : std::string());
}

void UpgradeRecipeView::SetSelected(bool isSelected) {
    SafeSetActive(_selectedBackground, isSelected);
}

void UpgradeRecipeView::OnClicked() {
    // The recipe is read at click time, so the one callback given to Init serves whatever recipe
    // the view holds later.
    if (_onClickAction) _onClickAction(_recipe);
    if (_audioSystem) _audioSystem->PlayClickSound();
}

}  // namespace game
