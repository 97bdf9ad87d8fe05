/*
 * Writes an inventory's collections into a flat map of integers and rebuilds them from it. Saving
 * stores a count for each collection and an id and amount for each entry, with id 0 for an empty
 * one. Loading empties the inventory, then treats the map as possibly damaged: counts, item ids,
 * amounts and the number of stacks are checked before anything is added. What fails a check is
 * skipped, cut or dropped, and the rest still loads.
 */
#include "Scripts/Game/Inventory/InventoryItemsSaver.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/inventory/EquipmentSlotCollection.h"
#include "engine/inventory/Inventory.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/inventory/ShapeGrid.h"

namespace game {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

// Units at even positions feed the first half and those at odd positions the second, and a zero
// unit ends the name. For "A" only the first half moves: 5381 * 33 is 177573, xor 65 gives 177636,
// while the second stays 5381. The arithmetic is unsigned so that it wraps, and the result keeps
// its bits as a signed int.
std::int32_t CollectionNameHash(std::string_view utf8Name) {
    const std::u16string units = eng::Utf8ToUtf16(utf8Name);
    std::uint32_t a = 5381;
    std::uint32_t b = 5381;
    for (std::size_t i = 0; i < units.size(); i += 2) {
        if (units[i] == 0) break;
        a = (a * 33u) ^ units[i];
        if (i + 1 >= units.size() || units[i + 1] == 0) break;
        b = (b * 33u) ^ units[i + 1];
    }
    return static_cast<std::int32_t>(a + b * 1566083941u);
}

dj::SaveMap InventoryItemsSaver::SaveToDictionary(const eng::Inventory& inventory) {
    dj::SaveMap map;
    const int rows = static_cast<int>(inventory.CollectionCount());
    DE::SetInt(map, "Rows", rows, 0);
    for (int c = 0; c < rows; ++c) {
        const eng::ItemCollection& collection = inventory.CollectionAt(static_cast<std::size_t>(c));
        auto writeEntry = [&](int e, const eng::ItemStack* stack) {
            const std::uint32_t id = stack && stack->Item() ? stack->Item()->Id() : 0;
            DE::SetInt(map, fmt::format("{}_{}_ID", c, e), ItemIdToSaved(id), 0);
            DE::SetInt(map, fmt::format("{}_{}_AM", c, e), stack ? stack->Amount() : 0, 0);
        };
        // Equipment is written slot by slot, empty ones included, so the entry number is the slot
        // number; an item in slot 2 of collection 1 goes under "1_2_ID" and "1_2_AM". Other
        // collections are numbered by their place in the stack list.
        if (const auto* slots = dynamic_cast<const eng::EquipmentSlotCollection*>(&collection)) {
            const int count = static_cast<int>(slots->SlotCount());
            DE::SetInt(map, fmt::format("{}_L", c), count, 0);
            for (int e = 0; e < count; ++e) writeEntry(e, slots->StackInSlot(static_cast<std::size_t>(e)));
        } else {
            const int count = static_cast<int>(collection.StackCount());
            DE::SetInt(map, fmt::format("{}_L", c), count, 0);
            for (int e = 0; e < count; ++e) writeEntry(e, collection.Stacks()[static_cast<std::size_t>(e)]);
        }
    }
    return map;
}

namespace {

// How many stacks a forced add into this collection can leave somewhere: every stack takes at least one
// cell of a grid or one slot, and what finds no room here goes along the overflow chain. A plain list
// holds any number, so only the map's own size bounds it.
std::size_t StackCapacity(const eng::ItemCollection& collection) {
    constexpr std::size_t Unbounded = std::numeric_limits<std::size_t>::max();
    constexpr int MaxHops = 8;
    std::vector<const eng::ItemCollection*> seen;
    std::size_t capacity = 0;
    for (const eng::ItemCollection* at = &collection; at && seen.size() <= MaxHops;
         at = at->OverflowCollection()) {
        // A chain that leads back to a collection already counted stops here, so no room is
        // counted twice and the loop ends.
        if (std::find(seen.begin(), seen.end(), at) != seen.end()) break;
        seen.push_back(at);
        if (const auto* slots = dynamic_cast<const eng::EquipmentSlotCollection*>(at))
            capacity += slots->SlotCount();
        else if (at->Grid())
            capacity += static_cast<std::size_t>(std::max(0, at->Grid()->CellCount()));
        else if (at->StackLimit() > 0)
            capacity += static_cast<std::size_t>(at->StackLimit());
        else
            return Unbounded;
    }
    return capacity;
}

}  // namespace

void InventoryItemsSaver::LoadFromDictionary(const dj::SaveMap* map, eng::Inventory& inventory,
                                             const eng::ItemRegistry& registry) {
    inventory.RemoveAll();
    // Every collection or stack that holds anything has keys of its own, so a count read from the map
    // honestly stays within the map's size (plus the collections, and the slots, that are saved empty). A
    // larger one is damage and would only spin through absent keys, on every start.
    const int keys = map ? static_cast<int>(std::min<std::size_t>(map->Count(), 1u << 30)) : 0;
    const int savedRows = DE::GetInt(map, "Rows", 0);
    // With 12 keys and 2 collections, a saved count of 1000000 is read as 14.
    const int rows = std::clamp(savedRows, 0, keys + static_cast<int>(inventory.CollectionCount()));
    if (rows != savedRows)
        eng::Log::Error(
            fmt::format("InventoryItemsSaver. Inventory '{}': \"Rows\" {} is out of range; {} is read",
                        inventory.Name(), savedRows, rows));
    struct Entry {
        int slot;
        const eng::ItemDefinition* item;
        int amount;
    };
    // One buffer serves all collections; it is cleared for each, and adding starts only after the
    // collection's entries are read.
    std::vector<Entry> entries;
    for (int c = 0; c < rows; ++c) {
        if (c >= static_cast<int>(inventory.CollectionCount())) {
            eng::Log::Warning("Item Collection from save data is missing in the scene.");
            continue;
        }
        eng::ItemCollection& collection = inventory.CollectionAt(static_cast<std::size_t>(c));
        const std::string countKey = fmt::format("{}_L", c);
        const int savedCount = DE::GetInt(map, countKey, 0);
        auto* slots = dynamic_cast<eng::EquipmentSlotCollection*>(&collection);
        const int emptySlots =
            slots ? static_cast<int>(std::min<std::size_t>(slots->SlotCount(), 1u << 30)) : 0;
        const int count = std::clamp(savedCount, 0, keys + emptySlots);
        if (count != savedCount)
            eng::Log::Error(
                fmt::format("InventoryItemsSaver. Inventory '{}': \"{}\" {} is out of range; {} is read",
                            inventory.Name(), countKey, savedCount, count));
        const std::size_t capacity = StackCapacity(collection);
        entries.clear();
        for (int e = 0; e < count; ++e) {
            const std::uint32_t id = ItemIdFromSaved(DE::GetInt(map, fmt::format("{}_{}_ID", c, e), 0));
            const int amount = DE::GetInt(map, fmt::format("{}_{}_AM", c, e), 0);
            // An empty entry is skipped before the registry is asked, so it gives no warning and
            // takes up no capacity.
            if (id == 0) continue;
            const eng::ItemDefinition* item = registry.FindItem(id);
            if (!item) {
                eng::Log::Warning(fmt::format(
                    "Saved Item ID {} could not be retrieved from the Inventory System Manager.", id));
                continue;
            }
            if (amount <= 0) continue;
            // The limit counts accepted entries, not the entry number. With room for 4 stacks,
            // gaps between them do not matter, but the fifth valid one ends the reading of this
            // collection.
            if (entries.size() >= capacity) {
                eng::Log::Error(
                    fmt::format("InventoryItemsSaver. Collection '{}' of inventory '{}' has room for {} "
                                "stacks; the saved stacks from entry {} on are dropped",
                                collection.Name(), inventory.Name(), capacity, e));
                break;
            }
            // Play never makes a stack above its item's size; a bigger one would overflow the sums over
            // stacks.
            int kept = amount;
            // A saved 150 of an item that stacks to 99 loads as 99; the other 51 are not put into
            // a second stack.
            if (amount > item->MaxStackSize()) {
                kept = item->MaxStackSize();
                eng::Log::Error(fmt::format(
                    "InventoryItemsSaver. Inventory '{}': {} x{} is more than a stack of {}; {} is kept",
                    inventory.Name(), item->Name(), amount, kept, kept));
            }
            // The entry number is kept because skipped entries leave gaps: items saved in slots 0
            // and 3 must go back to 0 and 3, not to 0 and 1.
            entries.push_back({e, item, kept});
        }
        if (slots) {
            for (const Entry& entry : entries)
                slots->ForceIntoSlot(static_cast<std::size_t>(entry.slot), *entry.item, entry.amount);
        } else {
            // Outside equipment the entry number is not used; the saved order alone decides the
            // order in which stacks are added.
            for (const Entry& entry : entries) collection.ForceAdd(*entry.item, entry.amount);
        }
    }
}

}  // namespace game
