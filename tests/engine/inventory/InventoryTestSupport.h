/*
 * Helpers that turn grids, collections and shapes into plain text or numbers, and text into
 * shapes, so that a test can state what it expects as a short literal. Shapes are written as rows
 * of 'X' and '.', both when an item is set up and when a result is compared.
 */
#pragma once

#include "tests/support/AllocationCounter.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/inventory/ItemCollection.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/inventory/ShapeGrid.h"

namespace inventory_test {

using AllocationCounter = testing_support::AllocationCounter;

// The grid as text, one row per line: a letter per stack in collection order (capital on the anchor cell),
// '.' for an empty cell.
inline std::string Layout(const eng::ShapeGrid& grid) {
    // Rows are joined by '/'. In a grid 3 wide and 1 high, a first stack two cells wide with its
    // anchor on the left reads "Aa.". A grid bound to no collection reads as dots, and the letters
    // suit up to 26 stacks.
    std::string text;
    const eng::ItemCollection* collection = grid.Collection();
    for (int row = 0; row < grid.Height(); ++row) {
        if (row > 0) text += '/';
        for (int column = 0; column < grid.Width(); ++column) {
            const eng::ItemStack* stack = grid.StackAt({column, row});
            if (!stack || !collection) {
                text += '.';
                continue;
            }
            std::size_t index = 0;
            while (index < collection->StackCount() && collection->Stacks()[index] != stack) ++index;
            const char letter = static_cast<char>('a' + index);
            text += grid.IsAnchorCell({column, row}) ? static_cast<char>(letter - 'a' + 'A') : letter;
        }
    }
    return text;
}

inline std::vector<int> Amounts(const eng::ItemCollection& collection) {
    std::vector<int> amounts;
    for (const eng::ItemStack* stack : collection.Stacks()) amounts.push_back(stack->Amount());
    return amounts;
}

// A shape from rows of 'X' and '.'.
inline eng::ItemShape ShapeOf(const std::vector<std::string>& rows) {
    // The width comes from the first row, so the rows should be equally long. {"XX", "X."} sets
    // the bits for (0,0), (1,0) and (0,1) in a shape of 2 by 2.
    std::uint64_t mask = 0;
    for (std::size_t row = 0; row < rows.size(); ++row)
        for (std::size_t column = 0; column < rows[row].size(); ++column)
            if (rows[row][column] == 'X') mask |= eng::ItemShape::Bit(int(column), int(row));
    return eng::ItemShape::FromMask(rows.empty() ? 1 : int(rows[0].size()), int(rows.size()), mask);
}

inline std::vector<std::string> Rows(const eng::ItemShape& shape) {
    std::vector<std::string> rows;
    for (int row = 0; row < shape.Height(); ++row) {
        std::string line;
        for (int column = 0; column < shape.Width(); ++column) line += shape.Covers(column, row) ? 'X' : '.';
        rows.push_back(line);
    }
    return rows;
}

inline eng::ItemDefinition* AddShaped(eng::ItemRegistry& registry, eng::ItemId id, std::string name,
                                      const std::vector<std::string>& rows, int maxStack = 1,
                                      const eng::ItemCategory* category = nullptr) {
    // The item must be accepted by the registry, because the pointer is used at once. The shape is
    // then attached as an ordinary attribute under the name kept in ItemDefinition.
    eng::ItemDefinition* item = registry.AddItem(id, std::move(name), category, maxStack);
    item->SetAttribute(
        eng::ItemAttribute::Shape(std::string(eng::ItemDefinition::ShapeAttributeName), ShapeOf(rows)));
    return item;
}

}  // namespace inventory_test
