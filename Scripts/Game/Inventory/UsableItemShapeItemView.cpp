/*
 * Shows the energy bar on views of flashlights, stun guns and gliders and hides it on others.
 */
#include "Scripts/Game/Inventory/UsableItemShapeItemView.h"

#include "Scripts/Game/Items/ItemsHelper.h"
#include "Scripts/Game/Player/Player.h"
#include "engine/inventory/ItemGridView.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace game {

void UsableItemShapeItemView::SetValue(eng::ItemViewNodes& view, const eng::ItemInfo& info,
                                       const Player* player) {
    ItemUsableType type = ItemUsableType::NotSet;
    const bool powered = info.item && ItemsHelper::TryGetItemUsableType(info.item, type) &&
                         (type == ItemUsableType::Flashlight || type == ItemUsableType::StunGun ||
                          type == ItemUsableType::Glider);
    // Set both ways, so a view that showed a powered item before loses its bar.
    if (view.barRoot) view.barRoot->SetActive(powered);
    if (!powered || !view.bar) return;
    // Energy is looked up by type, not by stack, so two flashlights show the same fill. An energy
    // of 75 fills 0.75; without a player the bar is empty.
    const float energy = player ? player->GetItemEnergyAmount(type) : 0.0f;
    view.bar->SetFillAmount(energy / 100.0f);
}

}  // namespace game
