/*
 * Fills an item panel from one definition, or empties it when given null. The definition is kept
 * by pointer, not copied, so it has to outlive its stay in the panel.
 */
#include "Scripts/Game/UI/Widgets/FullItemDescription.h"

#include <string>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "engine/content/FieldVisitor.h"
#include "engine/localization/Localization.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/TextLabel.h"

namespace game {

void FullItemDescription::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_nameText", _nameText);
    visitor.Field("_descriptionText", _descriptionText);
    visitor.Field("_icon", _icon);
    visitor.Field("_emptyContent", _emptyContent);
}

void FullItemDescription::SetItem(const eng::ItemDefinition* item) {
    _item = item;
    eng::Localization& localization = GetWorld().Service<eng::Localization>();
    // Each widget is optional, and a null item writes empty text so nothing of the previous item
    // stays.
    if (_nameText)
        _nameText->SetText(item ? ItemsHelper::GetItemName(localization, *item, true) : std::string());
    if (_descriptionText)
        _descriptionText->SetText(item ? ItemsHelper::GetItemDescription(localization, *item)
                                       : std::string());
    if (_icon) {
        _icon->SetSprite(item ? std::string(ItemsHelper::GetItemIcon(*item)) : std::string());
        _icon->SetEnabled(item != nullptr);
    }
    // The hint is the exact opposite of the icon: it is on only while there is no item.
    SafeSetActive(_emptyContent, item == nullptr);
}

}  // namespace game
