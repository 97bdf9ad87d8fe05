#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemShape.h"
#include "engine/inventory/ItemStack.h"

namespace eng {

class ItemCollection;

// One cell of a grid: the stack covering it (or none) and whether it is that stack's anchor cell.
struct GridCell {
    const ItemStack* stack = nullptr;
    bool isAnchor = false;

    bool operator==(const GridCell&) const = default;
};

// A width x height grid of cells bound to one collection: every stack of the collection covers the cells of
// its item's shape (the shape attribute the grid names), and no two stacks share a cell. A stack's anchor
// cell is the first cell its turned shape covers in row order. Cells are numbered row by row from the top
// left (index = row * width + column).
//
// Placement asks IsSingularPositionAvailable for every cell a shape would cover; a subclass narrows it
// (locked cells, a grid that takes nothing for now) and every placement, first-fit search and "how much would
// this take" of the collection obeys it.
class ShapeGrid {
public:
    ShapeGrid() = default;
    ShapeGrid(int width, int height);
    virtual ~ShapeGrid();
    ShapeGrid(const ShapeGrid&) = delete;
    ShapeGrid& operator=(const ShapeGrid&) = delete;

    int Width() const { return _width; }
    int Height() const { return _height; }
    int CellCount() const { return _width * _height; }
    bool IsInside(GridPosition cell) const {
        return cell.column >= 0 && cell.row >= 0 && cell.column < _width && cell.row < _height;
    }
    // -1 outside the grid.
    int ToIndex(GridPosition cell) const { return IsInside(cell) ? cell.row * _width + cell.column : -1; }
    GridPosition ToPosition(int index) const;

    // A bound collection's stacks take the new grid in stack order, first free place first; overflow takes
    // what no longer fits.
    void Resize(int width, int height);
    void SetShapeAttributeName(std::string name);
    const std::string& ShapeAttributeName() const { return _shapeAttributeName; }
    ItemShape ShapeOf(const ItemDefinition& item) const;
    // With rotation, first fit tries every place with the item upright before it tries a quarter turn.
    void SetRotationAllowed(bool allowed) { _rotationAllowed = allowed; }
    bool RotationAllowed() const { return _rotationAllowed; }

    // The collection's stacks take the first free places (those that find none go to its overflow). An
    // equipment slot collection, or one bound to another grid, is refused. Null unbinds.
    bool Bind(ItemCollection* collection);
    ItemCollection* Collection() const { return _collection; }

    std::span<const GridCell> Cells() const { return _cells; }
    const ItemStack* StackAt(GridPosition cell) const;
    bool IsAnchorCell(GridPosition cell) const;
    std::optional<ItemPlacement> PlacementOf(const ItemStack& stack) const;
    std::optional<GridPosition> AnchorOf(const ItemStack& stack) const;
    // The placement that puts the item's anchor cell on `anchor`, as saves record it.
    ItemPlacement PlacementForAnchor(const ItemDefinition& item, GridPosition anchor, int rotation = 0) const;

    // Whether the info's item could lie at `placement`; cells of `ignoredStack` count as free (for moving
    // it).
    bool CanPlace(const ItemInfo& info, ItemPlacement placement,
                  const ItemStack* ignoredStack = nullptr) const;
    std::optional<ItemPlacement> FindFirstFit(const ItemInfo& info,
                                              const ItemStack* ignoredStack = nullptr) const;
    // How many new stacks of the item, up to `wanted`, would find a place one after the other.
    int CountFreePlacements(const ItemDefinition& item, int wanted) const;

    // Moves the info's whole stack when it lies in the bound collection; otherwise puts a new stack of the
    // info's item and amount (at most a full stack) there and leaves the source to the caller; a reference to
    // a stack of the bound collection that is gone is refused. Rules of the
    // collection beyond the grid (its stack limit aside) are the caller's. False changes nothing.
    virtual bool TryPlaceItemToPosition(const ItemInfo& info, GridPosition origin, int rotation = 0);
    // Inside the grid and free, or covered by `ignoredStack`.
    virtual bool IsSingularPositionAvailable(const ItemInfo& info, GridPosition cell,
                                             const ItemStack* ignoredStack) const;

    // Restores a saved layout in one call: `cells` has one entry per cell of this grid. Every stack of the
    // bound collection whose cells match its shape at its anchor (in any turn) lies there; the others, and
    // stacks the cells do not name, take the first free place or overflow. False, changing nothing, when
    // the size differs or no collection is bound.
    bool SetCells(std::span<const GridCell> cells);

    // Raised for each stack that takes or leaves cells; held back with the collection's notifications.
    Event<> LayoutChangedEvent;

private:
    friend class ItemCollection;

    bool FitsAt(const ItemInfo& info, const ItemShape& shape, GridPosition origin,
                const ItemStack* ignoredStack, const std::uint8_t* marks) const;
    std::optional<ItemPlacement> FirstFit(const ItemInfo& info, const ItemStack* ignoredStack,
                                          const std::uint8_t* marks) const;
    bool PlaceAt(ItemStack& stack, ItemPlacement placement);
    bool PlaceFirstFit(ItemStack& stack);
    bool PlaceFromCells(ItemStack& stack, std::span<const GridCell> cells);
    void Occupy(ItemStack& stack, ItemPlacement placement);
    void Relayout();
    void Unplace(ItemStack& stack);
    void ClearCells();
    void DetachCollection();
    void NotifyLayoutChanged();

    int _width = 0;
    int _height = 0;
    std::string _shapeAttributeName{ItemDefinition::ShapeAttributeName};
    bool _rotationAllowed = false;
    ItemCollection* _collection = nullptr;
    std::vector<GridCell> _cells;
    // Cells taken by placements a "how much" question only imagines.
    mutable std::vector<std::uint8_t> _marks;
};

}  // namespace eng
