#pragma once

#include <cstdint>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"

namespace eng {
class ShapeGrid;
}  // namespace eng

namespace game {

// One saved cell of a grid, in the order its keys are written ("_IA", "_SI", "_ID", "_AM", "_CO").
struct GridElementSaveLoadData {
    bool IsAnchor = true;
    int StackId = 0;
    std::uint32_t ItemID = 0;
    int Amount = 0;
    int CollectionHash = -1;
};

// Which stack covers which cell of one grid, and which cell is a stack's anchor ("Length", "{i}_IA",
// "{i}_SI", "{i}_ID", "{i}_AM", "{i}_CO"), and back.
struct InventoryShapeGridSaver {
    static zenk::game::dictionary_json::SaveMap SaveToDictionary(const eng::ShapeGrid& grid);
    // After the items of the grid's inventory are loaded. A map of another size (or none) leaves the grid
    // as the item load placed it.
    static void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map, eng::ShapeGrid& grid);
};

}  // namespace game
