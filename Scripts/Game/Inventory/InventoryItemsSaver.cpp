#include "Scripts/Game/Inventory/InventoryItemsSaver.h"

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

namespace game {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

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

void InventoryItemsSaver::LoadFromDictionary(const dj::SaveMap* map, eng::Inventory& inventory,
                                             const eng::ItemRegistry& registry) {
    inventory.RemoveAll();
    const int rows = DE::GetInt(map, "Rows", 0);
    struct Entry {
        int slot;
        const eng::ItemDefinition* item;
        int amount;
    };
    std::vector<Entry> entries;
    for (int c = 0; c < rows; ++c) {
        const int count = DE::GetInt(map, fmt::format("{}_L", c), 0);
        entries.clear();
        for (int e = 0; e < count; ++e) {
            const std::uint32_t id = ItemIdFromSaved(DE::GetInt(map, fmt::format("{}_{}_ID", c, e), 0));
            const int amount = DE::GetInt(map, fmt::format("{}_{}_AM", c, e), 0);
            if (id == 0) continue;
            const eng::ItemDefinition* item = registry.FindItem(id);
            if (!item) {
                eng::Log::Warning(fmt::format(
                    "Saved Item ID {} could not be retrieved from the Inventory System Manager.", id));
                continue;
            }
            if (amount <= 0) continue;
            entries.push_back({e, item, amount});
        }
        if (c >= static_cast<int>(inventory.CollectionCount())) {
            eng::Log::Warning("Item Collection from save data is missing in the scene.");
            continue;
        }
        eng::ItemCollection& collection = inventory.CollectionAt(static_cast<std::size_t>(c));
        if (auto* slots = dynamic_cast<eng::EquipmentSlotCollection*>(&collection)) {
            for (const Entry& entry : entries)
                slots->ForceIntoSlot(static_cast<std::size_t>(entry.slot), *entry.item, entry.amount);
        } else {
            for (const Entry& entry : entries) collection.ForceAdd(*entry.item, entry.amount);
        }
    }
}

}  // namespace game
