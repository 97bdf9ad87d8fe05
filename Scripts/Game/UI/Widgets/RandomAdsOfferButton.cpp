/*
 * Connects the offer button to its action and its widgets. Init comes first: it stores the action
 * and the audio system that a click uses. SetContent and RefreshProgress then pass the item's icon
 * and the offer's progress on, and a widget that is not assigned is skipped.
 */
#include "Scripts/Game/UI/Widgets/RandomAdsOfferButton.h"

#include <string>

#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "engine/content/FieldVisitor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace game {

void RandomAdsOfferButton::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_button", _button);
    visitor.Field("_itemIcon", _itemIcon);
    visitor.Field("_progressBar", _progressBar);
}

void RandomAdsOfferButton::Init(Game& game, std::function<void()> onClickAction) {
    _audioSystem = game.GetAudioSystem();
    _onClickAction = std::move(onClickAction);
    // Item icon names are well under this: an offer every few minutes assigns its icon without allocating.
    if (_itemIcon) _itemIcon->ReserveSprite(64);
    if (_button)
        _button->ClickEvent.Add([this] {
            // The sound does not depend on the action, so a click is heard even when no action was
            // given.
            if (_onClickAction) _onClickAction();
            if (_audioSystem) _audioSystem->PlayClickSound();
        });
}

void RandomAdsOfferButton::SetContent(const eng::ItemDefinition& item) {
    if (_itemIcon) _itemIcon->AssignSprite(ItemsHelper::GetItemIcon(item));
}

void RandomAdsOfferButton::RefreshProgress(float value) {
    if (_progressBar) _progressBar->SetValueWithoutNotify(value);
}

}  // namespace game
