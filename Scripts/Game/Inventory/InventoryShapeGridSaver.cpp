/*
 * Turns the layout of a shape grid into a flat key map and back. Saving gives the distinct stacks
 * small numbers and writes five values per cell. Loading reads these into plain records, then
 * pairs the numbers with stacks that already exist in the inventory, so the items must be loaded
 * first. Stacks are recognised by item, amount and collection name hash, since pointers do not
 * survive a save.
 */
#include "Scripts/Game/Inventory/InventoryShapeGridSaver.h"

#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game/Inventory/InventoryItemsSaver.h"
#include "engine/inventory/Inventory.h"
#include "engine/inventory/ItemCollection.h"
#include "engine/inventory/ShapeGrid.h"

namespace game {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

namespace {

int HashOf(const eng::ItemCollection* collection) {
    // A missing or unnamed collection hashes to 0, which differs from the -1 that a cell without a
    // stack keeps.
    return collection && !collection->Name().empty() ? CollectionNameHash(collection->Name()) : 0;
}

}  // namespace

dj::SaveMap InventoryShapeGridSaver::SaveToDictionary(const eng::ShapeGrid& grid) {
    dj::SaveMap map;
    const auto cells = grid.Cells();
    DE::SetInt(map, "Length", static_cast<int>(cells.size()), 0);
    // Numbers stacks in order of first appearance, starting at 1 because 0 marks an empty cell.
    // Cells holding A, A, B are saved with the numbers 1, 1, 2.
    std::unordered_map<const eng::ItemStack*, int> numbers;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        GridElementSaveLoadData data;
        data.IsAnchor = cells[i].isAnchor;
        if (const eng::ItemStack* stack = cells[i].stack) {
            auto [it, added] = numbers.try_emplace(stack, static_cast<int>(numbers.size()) + 1);
            data.StackId = it->second;
            data.ItemID = stack->Item() ? stack->Item()->Id() : 0;
            data.Amount = stack->Amount();
            data.CollectionHash = HashOf(stack->Collection());
        }
        // The last argument is the default for the key. It has to equal the default
        // LoadFromDictionary passes for the same key, or a cell would come back changed.
        DE::SetBool(map, fmt::format("{}_IA", i), data.IsAnchor, true);
        DE::SetInt(map, fmt::format("{}_SI", i), data.StackId, 0);
        DE::SetInt(map, fmt::format("{}_ID", i), ItemIdToSaved(data.ItemID), 0);
        DE::SetInt(map, fmt::format("{}_AM", i), data.Amount, 0);
        DE::SetInt(map, fmt::format("{}_CO", i), data.CollectionHash, -1);
    }
    return map;
}

void InventoryShapeGridSaver::LoadFromDictionary(const dj::SaveMap* map, eng::ShapeGrid& grid) {
    const int length = DE::GetInt(map, "Length", 0);
    if (length != grid.CellCount() || !grid.Collection()) return;
    std::vector<GridElementSaveLoadData> saved(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        GridElementSaveLoadData& data = saved[static_cast<std::size_t>(i)];
        data.IsAnchor = DE::GetBool(map, fmt::format("{}_IA", i), true);
        data.StackId = DE::GetInt(map, fmt::format("{}_SI", i), 0);
        data.ItemID = ItemIdFromSaved(DE::GetInt(map, fmt::format("{}_ID", i), 0));
        data.Amount = DE::GetInt(map, fmt::format("{}_AM", i), 0);
        data.CollectionHash = DE::GetInt(map, fmt::format("{}_CO", i), -1);
    }

    std::vector<eng::ItemInfo> remaining;
    if (const eng::Inventory* owner = grid.Collection()->Owner())
        owner->GetItemInfos(remaining);
    else
        grid.Collection()->GetItemInfos(remaining);
    // Maps a saved stack number to the live stack already chosen for it, so the other cells of a
    // multi-cell item point at the same stack.
    std::unordered_map<int, const eng::ItemStack*> matched;
    std::vector<eng::GridCell> cells(static_cast<std::size_t>(length));
    for (int i = 0; i < length; ++i) {
        const GridElementSaveLoadData& data = saved[static_cast<std::size_t>(i)];
        eng::GridCell& cell = cells[static_cast<std::size_t>(i)];
        cell.isAnchor = data.IsAnchor;
        if (data.StackId == 0 || data.ItemID == 0) continue;
        if (auto found = matched.find(data.StackId); found != matched.end()) {
            cell.stack = found->second;
            continue;
        }
        for (auto it = remaining.begin(); it != remaining.end(); ++it) {
            if (!it->item || !it->stack || it->item->Id() != data.ItemID || it->amount != data.Amount ||
                HashOf(it->collection) != data.CollectionHash)
                continue;
            cell.stack = it->stack;
            matched.emplace(data.StackId, it->stack);
            // A claimed stack leaves the list, so two saved stacks with equal item, amount and
            // collection get two different live ones. Erasing invalidates the iterator, hence the
            // break.
            remaining.erase(it);
            break;
        }
    }
    grid.SetCells(cells);
}

}  // namespace game
