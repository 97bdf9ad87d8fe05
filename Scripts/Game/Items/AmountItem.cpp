/*
 * Ties an item name and amount from content to the item's definition in the registry.
 */
#include "Scripts/Game/Items/AmountItem.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"

namespace game {

// Already resolved; the name is kept too, so Resolve can look it up again.
AmountItem::AmountItem(const eng::ItemDefinition& item, int amount)
    : _itemDefinition(item.Name()), _amount(amount), _resolved(&item) {}

const eng::ItemDefinition* AmountItem::Resolve(const eng::ItemRegistry& registry) {
    // Overwrites the earlier result even when the lookup fails.
    _resolved = registry.FindItem(_itemDefinition);
    if (!_resolved) eng::Log::Error(fmt::format("AmountItem. Unknown item '{}'", _itemDefinition));
    return _resolved;
}

}  // namespace game
