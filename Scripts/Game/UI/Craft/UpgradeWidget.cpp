#include "Scripts/Game/UI/Craft/UpgradeWidget.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game/UI/Widgets/FullItemDescription.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Selectable.h"

namespace game {

void UpgradeWidget::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_itemDescription", _itemDescription);
    visitor.Field("_originItemDescription", _originItemDescription);
    visitor.Field("_upgradeItemDescription", _upgradeItemDescription);
    visitor.Field("_upgradeButton", _upgradeButton);
    visitor.Field("_noItemToUpgradeCaption", _noItemToUpgradeCaption);
    visitor.Field("_hasItemsToUpgradeContents", _hasItemsToUpgradeContents);
}

void UpgradeWidget::Init(Game&) {
    if (_upgradeButton) _upgradeButton->SetInteractable(false);
}

void UpgradeWidget::Prepare() {
    if (!_saidNotBuilt) {
        _saidNotBuilt = true;
        eng::Log::Info("UpgradeWidget. Item upgrades are not built yet");
    }
    SafeSetActive(_noItemToUpgradeCaption, true);
    for (eng::SceneObject* content : _hasItemsToUpgradeContents) SafeSetActive(content, false);
    for (FullItemDescription* description :
         {_itemDescription, _originItemDescription, _upgradeItemDescription})
        if (description) description->Clear();
    if (_upgradeButton) _upgradeButton->SetInteractable(false);
}

}  // namespace game
