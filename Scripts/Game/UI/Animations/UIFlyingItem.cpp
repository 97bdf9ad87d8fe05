/*
 * Shows an item's icon on a flying view by handing the sprite found by ItemsHelper to the image.
 */
#include "Scripts/Game/UI/Animations/UIFlyingItem.h"

#include <string>

#include "Scripts/Game/Items/ItemsHelper.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/ui/Graphic.h"

namespace game {

void UIFlyingItem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_icon", _icon);
}

void UIFlyingItem::SetItem(const eng::ItemDefinition& itemDefinition) {
    if (!_icon) {
        eng::Log::Error("UIFlyingItem. SetItem. The icon is not set");
        return;
    }
    _icon->AssignSprite(ItemsHelper::GetItemIcon(itemDefinition));
}

// Returns a view rather than a copy, so use it before the next SetItem changes the sprite.
std::string_view UIFlyingItem::Icon() const {
    return _icon ? std::string_view(_icon->Sprite()) : std::string_view();
}

}  // namespace game
