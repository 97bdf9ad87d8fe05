#pragma once

#include <cstdint>
#include <string_view>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"

namespace eng {
class Inventory;
class ItemRegistry;
}  // namespace eng

namespace game {

// Every collection of one inventory as a flat map ("Rows", "{c}_L", "{c}_{e}_ID", "{c}_{e}_AM") and back.
// The player, the chest, the lost items and the untaken items all keep their inventories this way.
struct InventoryItemsSaver {
    static zenk::game::dictionary_json::SaveMap SaveToDictionary(const eng::Inventory& inventory);
    // Empties every collection first, so a missing map leaves the inventory empty. Load the items before
    // the grid: the grid's load matches its cells to the stacks made here.
    static void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map, eng::Inventory& inventory,
                                   const eng::ItemRegistry& registry);
};

// Saves hold item ids as the signed int with the same bits.
inline std::int32_t ItemIdToSaved(std::uint32_t id) {
    return static_cast<std::int32_t>(id);
}
inline std::uint32_t ItemIdFromSaved(std::int32_t saved) {
    return static_cast<std::uint32_t>(saved);
}

// The hash stored saves keep for a collection name: two interleaved djb2-style halves over the UTF-16
// code units. It must never change, or saved grids stop finding their stacks.
std::int32_t CollectionNameHash(std::string_view utf8Name);

}  // namespace game
