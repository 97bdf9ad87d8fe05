/*
 * Presents one reward, either an item or an amount of keys, and plays the congratulation sound.
 * Show and ShowKeys each set the item, the amount and the kind before opening, so nothing stays
 * from the previous reward, and OnShow fills the views from those three fields.
 */
#include "Scripts/Game/UI/Windows/ItemRewardWindow.h"

#include <string>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "Scripts/Game/UI/Widgets/FullItemDescription.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"

namespace game {

void ItemRewardWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_itemIcon", _itemIcon);
    visitor.Field("_itemAmount", _itemAmount);
    visitor.Field("_itemDescription", _itemDescription);
    visitor.Field("_keysRewardRoot", _keysRewardRoot);
    visitor.Field("_keysIcon", _keysIcon);
}

void ItemRewardWindow::Show(const eng::ItemDefinition& itemDefinition, int amount) {
    // Only the address is kept, so the definition must outlive its use by the window.
    _itemDefinition = &itemDefinition;
    _amount = amount;
    _isKeys = false;
    Show();
}

void ItemRewardWindow::ShowKeys(int amount) {
    _itemDefinition = nullptr;
    _amount = amount;
    _isKeys = true;
    Show();
}

void ItemRewardWindow::OnShow() {
    // Keys take their own icon, an item takes its own, and with neither the sprite name is empty.
    if (_itemIcon)
        _itemIcon->SetSprite(_isKeys           ? _keysIcon
                             : _itemDefinition ? std::string(ItemsHelper::GetItemIcon(*_itemDefinition))
                                               : std::string());
    if (_itemDescription) {
        SafeSetActive(&_itemDescription->Object(), !_isKeys);
        // Given null for keys, so the hidden description does not hold on to an earlier item.
        _itemDescription->SetItem(_isKeys ? nullptr : _itemDefinition);
    }
    SafeSetActive(_keysRewardRoot, _isKeys);
    if (_itemAmount) {
        // A single piece shows no number: an amount of 1 hides the label, while 5 shows it with
        // the text 5.
        SafeSetActive(&_itemAmount->Object(), _amount > 1);
        _itemAmount->SetText(std::to_string(_amount));
    }
    eng::Log::Info(_isKeys ? "ItemRewardWindow. Keys x" + std::to_string(_amount)
                           : "ItemRewardWindow. " + (_itemDefinition ? _itemDefinition->Name() : std::string("none")) +
                                 " x" + std::to_string(_amount));
    if (_audioSystem) _audioSystem->PlayCongratsSound();
}

}  // namespace game
