/*
 * Keeps the stacks of one bound collection on a grid of cells, stored row by row. A placement is
 * recorded twice: covered cells point at the stack, one of them marked as anchor, and the stack
 * holds its origin, turn and placed flag. Occupy and Unplace change both sides together. Requests
 * are tested by FitsAt before Occupy writes anything, and changes are announced through
 * NotifyLayoutChanged, which waits while the collection holds its notices back.
 */
#include "engine/inventory/ShapeGrid.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/inventory/ItemCollection.h"

namespace eng {

namespace {

// Maps any integer to 0 to 3, negative ones too: -1 becomes 3 and 6 becomes 2.
int NormalTurns(int rotation) {
    return ((rotation % 4) + 4) % 4;
}

}  // namespace

ShapeGrid::ShapeGrid(int width, int height) {
    Resize(width, height);
}

ShapeGrid::~ShapeGrid() {
    // Without this the collection would keep a pointer to a destroyed grid.
    if (_collection) DetachCollection();
}

GridPosition ShapeGrid::ToPosition(int index) const {
    // On a grid 4 wide, index 6 is column 2, row 1. A negative index or a grid without width gives
    // {0, 0}, so callers must check the index themselves.
    if (_width <= 0 || index < 0) return {};
    return {index % _width, index / _width};
}

// Negative sides become 0. The marks get the same size as the cells because both are read with the
// same index, and Relayout comes last since it needs the new cells.
void ShapeGrid::Resize(int width, int height) {
    _width = std::max(0, width);
    _height = std::max(0, height);
    _cells.assign(static_cast<std::size_t>(_width * _height), GridCell{});
    _marks.assign(_cells.size(), 0);
    Relayout();
}

void ShapeGrid::SetShapeAttributeName(std::string name) {
    _shapeAttributeName = std::move(name);
    // Another attribute can give every item another shape, so the old placements no longer hold
    // and all stacks are laid out again.
    Relayout();
}

ItemShape ShapeGrid::ShapeOf(const ItemDefinition& item) const {
    return item.GetShape(_shapeAttributeName);
}

bool ShapeGrid::Bind(ItemCollection* collection) {
    // Binding the same collection again succeeds without a new layout or an event. The refusals
    // below also come before the detach, so a failed call keeps the current binding.
    if (collection == _collection) return true;
    if (collection && !collection->SupportsGrid()) {
        Log::Error(fmt::format("Inventory. Collection '{}' cannot lie on a shape grid.", collection->Name()));
        return false;
    }
    if (collection && collection->_grid) {
        Log::Error(fmt::format("Inventory. Collection '{}' lies on another shape grid already.",
                               collection->Name()));
        return false;
    }
    if (_collection) DetachCollection();
    _collection = collection;
    if (collection) {
        collection->_grid = this;
        Relayout();
    } else {
        // Relayout returns early without a collection, so unbinding has to raise the event here.
        LayoutChangedEvent.Raise();
    }
    return true;
}

const ItemStack* ShapeGrid::StackAt(GridPosition cell) const {
    const int index = ToIndex(cell);
    return index < 0 ? nullptr : _cells[static_cast<std::size_t>(index)].stack;
}

bool ShapeGrid::IsAnchorCell(GridPosition cell) const {
    const int index = ToIndex(cell);
    return index >= 0 && _cells[static_cast<std::size_t>(index)].isAnchor;
}

// A stack that lies on another collection's grid gives nothing here, although its own placed flag
// is set.
std::optional<ItemPlacement> ShapeGrid::PlacementOf(const ItemStack& stack) const {
    if (!_collection || !_collection->ContainsStack(stack) || !stack._placed) return std::nullopt;
    return ItemPlacement{stack._origin, stack._rotation};
}

std::optional<GridPosition> ShapeGrid::AnchorOf(const ItemStack& stack) const {
    const std::optional<ItemPlacement> placement = PlacementOf(stack);
    if (!placement) return std::nullopt;
    // The box's origin need not be a covered cell. With origin (2, 1) and an anchor offset of (1,
    // 0) the anchor is (3, 1).
    return placement->origin + ShapeOf(*stack._item).Rotated(placement->rotation).AnchorOffset();
}

// Tests room and the rotation rule only; amounts and the stack limit are checked in
// TryPlaceItemToPosition. Cells of `ignoredStack` count as free, which lets a stack move to a
// place that overlaps its present one.
bool ShapeGrid::CanPlace(const ItemInfo& info, ItemPlacement placement, const ItemStack* ignoredStack) const {
    if (!info.item) return false;
    const int turns = NormalTurns(placement.rotation);
    if (turns != 0 && !_rotationAllowed) return false;
    return FitsAt(info, ShapeOf(*info.item).Rotated(turns), placement.origin, ignoredStack, nullptr);
}

// The reverse of AnchorOf, without a test for room. Anchor (0, 0) with an offset of (1, 0) gives
// origin (-1, 0), which FitsAt then refuses.
ItemPlacement ShapeGrid::PlacementForAnchor(const ItemDefinition& item, GridPosition anchor,
                                            int rotation) const {
    const int turns = NormalTurns(rotation);
    return {anchor - ShapeOf(item).Rotated(turns).AnchorOffset(), turns};
}

std::optional<ItemPlacement> ShapeGrid::FindFirstFit(const ItemInfo& info,
                                                     const ItemStack* ignoredStack) const {
    if (!info.item) return std::nullopt;
    return FirstFit(info, ignoredStack, nullptr);
}

int ShapeGrid::CountFreePlacements(const ItemDefinition& item, int wanted) const {
    if (wanted <= 0 || _cells.empty()) return 0;
    // The marks stand for cells taken by the placements counted so far, so the real cells stay
    // untouched. They are a member reused by each call and must be cleared first.
    std::fill(_marks.begin(), _marks.end(), std::uint8_t{0});
    const ItemInfo info{&item, item.MaxStackSize(), _collection};
    const ItemShape shape = ShapeOf(item);
    int count = 0;
    while (count < wanted) {
        // Each round takes the first fit and marks it, so the next round has to look elsewhere.
        // The count is what this order of filling reaches, and it stops at `wanted`.
        const std::optional<ItemPlacement> placement = FirstFit(info, nullptr, _marks.data());
        if (!placement) break;
        const ItemShape turned = shape.Rotated(placement->rotation);
        for (int row = 0; row < turned.Height(); ++row)
            for (int column = 0; column < turned.Width(); ++column)
                if (turned.Covers(column, row))
                    _marks[static_cast<std::size_t>(ToIndex(placement->origin + GridPosition{column, row}))] =
                        1;
        ++count;
    }
    return count;
}

bool ShapeGrid::TryPlaceItemToPosition(const ItemInfo& info, GridPosition origin, int rotation) {
    if (!_collection || !info.item) return false;
    const ItemPlacement placement{origin, NormalTurns(rotation)};
    // A live stack of this collection is moved whole: the amount in `info` is not looked at and no
    // stack is added.
    if (_collection->ContainsStack(info)) return PlaceAt(*_collection->MutableStack(info.stack), placement);
    // A reference to one of our own stacks that is gone must not bring its items back.
    if (info.stack && info.collection == _collection) return false;

    // From here on a new stack is made, so the amount must lie between 1 and the item's maximum.
    // If `info` names a stack of another collection, nothing is taken from that one here.
    if (info.amount <= 0 || info.amount > info.item->MaxStackSize()) return false;
    const int limit = _collection->StackLimit();
    // A limit of 0 or less means no limit.
    if (limit > 0 && _collection->StackCount() >= static_cast<std::size_t>(limit)) return false;
    if (!CanPlace(info, placement, nullptr)) return false;
    ItemStack* stack = _collection->CreateStack(*info.item, info.amount, _collection->StackCount());
    // The stack is placed before the notice goes out, so whoever handles the addition already
    // finds it on the grid.
    Occupy(*stack, placement);
    _collection->NotifyAdded(ItemInfo::FromStack(*stack));
    return true;
}

bool ShapeGrid::IsSingularPositionAvailable(const ItemInfo& info, GridPosition cell,
                                            const ItemStack* ignoredStack) const {
    const int index = ToIndex(cell);
    if (index < 0) return false;
    const ItemStack* there = _cells[static_cast<std::size_t>(index)].stack;
    return there == nullptr || there == ignoredStack;
}

// Replaces the whole layout. `cells` must have one entry per grid cell in the same row order, and
// must not be a view of this grid's own cells, which are emptied before it is read. The result is
// true even when some stacks could not take the place given.
bool ShapeGrid::SetCells(std::span<const GridCell> cells) {
    if (!_collection || cells.size() != _cells.size()) return false;
    ItemCollection& collection = *_collection;
    for (ItemStack* stack : collection._stacks) stack->_placed = false;
    ClearCells();

    std::vector<const ItemStack*> seen;
    for (const GridCell& cell : cells) {
        // A stack appears once for each cell it covers, but is placed only at its first
        // appearance.
        if (!cell.stack || std::find(seen.begin(), seen.end(), cell.stack) != seen.end()) continue;
        seen.push_back(cell.stack);
        ItemStack* stack = collection.MutableStack(cell.stack);
        if (!stack) {
            Log::Warning(fmt::format("Inventory. The layout given to '{}' names a stack it does not hold.",
                                     collection.Name()));
            continue;
        }
        if (!PlaceFromCells(*stack, cells))
            Log::Warning(fmt::format(
                "Inventory. The cells of '{}' in '{}' do not match its shape; it takes a free place.",
                stack->_item->Name(), collection.Name()));
    }
    // Set without checking, so that stacks the layout left out or that failed to match are settled
    // too.
    collection._hasUnplaced = true;
    collection.SettleUnplaced();
    NotifyLayoutChanged();
    return true;
}

bool ShapeGrid::FitsAt(const ItemInfo& info, const ItemShape& shape, GridPosition origin,
                       const ItemStack* ignoredStack, const std::uint8_t* marks) const {
    // The whole box must lie inside the grid: a shape 2 wide at column 3 of a grid 4 wide fails,
    // as 5 > 4. This also keeps the index into `marks` below within range.
    if (origin.column < 0 || origin.row < 0 || origin.column + shape.Width() > _width ||
        origin.row + shape.Height() > _height)
        return false;
    for (int row = 0; row < shape.Height(); ++row) {
        for (int column = 0; column < shape.Width(); ++column) {
            // Holes in the shape may lie over taken cells, so stacks can interlock.
            if (!shape.Covers(column, row)) continue;
            const GridPosition cell = origin + GridPosition{column, row};
            if (marks && marks[ToIndex(cell)]) return false;
            if (!IsSingularPositionAvailable(info, cell, ignoredStack)) return false;
        }
    }
    return true;
}

std::optional<ItemPlacement> ShapeGrid::FirstFit(const ItemInfo& info, const ItemStack* ignoredStack,
                                                 const std::uint8_t* marks) const {
    // Turns are the outer loop: a turned shape is tried only when the upright one fits nowhere.
    // Within a turn the search goes row by row from the top left. For a 3 x 1 bar turns 0 and 1
    // are searched, while 2 and 3 repeat them and are skipped.
    const ItemShape upright = ShapeOf(*info.item);
    ItemShape tried[4];
    const int turnsToTry = _rotationAllowed ? 4 : 1;
    for (int turns = 0; turns < turnsToTry; ++turns) {
        tried[turns] = upright.Rotated(turns);
        const ItemShape& shape = tried[turns];
        // A square or a bar turned half way covers the same cells: no new place to find.
        if (std::find(tried, tried + turns, shape) != tried + turns) continue;
        for (int row = 0; row + shape.Height() <= _height; ++row)
            for (int column = 0; column + shape.Width() <= _width; ++column)
                if (FitsAt(info, shape, {column, row}, ignoredStack, marks))
                    return ItemPlacement{{column, row}, turns};
    }
    return std::nullopt;
}

bool ShapeGrid::PlaceAt(ItemStack& stack, ItemPlacement placement) {
    // Tested before the stack is taken up, so a refusal leaves it where it was.
    if (!CanPlace(ItemInfo::FromStack(stack), placement, &stack)) return false;
    // Must come before Occupy, as Unplace empties every cell that names the stack, new ones
    // included. Each of the two announces a change, so outside a hold listeners hear of the move
    // twice, the first time with the stack unplaced.
    if (stack._placed) Unplace(stack);
    Occupy(stack, {placement.origin, NormalTurns(placement.rotation)});
    return true;
}

bool ShapeGrid::PlaceFirstFit(ItemStack& stack) {
    // The stack's own cells count as free, so it may land on or over its present place.
    const std::optional<ItemPlacement> placement = FirstFit(ItemInfo::FromStack(stack), &stack, nullptr);
    if (!placement) return false;
    if (stack._placed) Unplace(stack);
    Occupy(stack, *placement);
    return true;
}

// Works out origin and turn from the cells alone, which hold no rotation. It needs exactly one
// anchor cell among those naming the stack.
bool ShapeGrid::PlaceFromCells(ItemStack& stack, std::span<const GridCell> cells) {
    int count = 0;
    int anchor = -1;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (cells[i].stack != &stack) continue;
        ++count;
        if (!cells[i].isAnchor) continue;
        if (anchor >= 0) return false;
        anchor = static_cast<int>(i);
    }
    if (anchor < 0) return false;

    const ItemInfo info = ItemInfo::FromStack(stack);
    const ItemShape upright = ShapeOf(*stack._item);
    for (int turns = 0; turns < 4; ++turns) {
        const ItemShape shape = upright.Rotated(turns);
        // An equal count, together with every covered cell naming the stack below, means that the
        // two sets of cells are the same.
        if (shape.CellCount() != count) continue;
        // On a grid 4 wide, an anchor at index 5 is cell (1, 1); with an offset of (1, 0) the box
        // starts at (0, 1).
        const GridPosition origin = ToPosition(anchor) - shape.AnchorOffset();
        bool matches = true;
        for (int row = 0; row < shape.Height() && matches; ++row)
            for (int column = 0; column < shape.Width() && matches; ++column) {
                if (!shape.Covers(column, row)) continue;
                // The index is negative for a cell off the grid, so it is tested before the
                // lookup.
                const int index = ToIndex(origin + GridPosition{column, row});
                matches = index >= 0 && cells[static_cast<std::size_t>(index)].stack == &stack;
            }
        // A saved turn stays even where rotation is now off: the player put it there.
        if (matches && FitsAt(info, shape, origin, &stack, nullptr)) {
            // The first matching turn wins: a bar that was turned half way comes back with turn 0,
            // over the same cells.
            Occupy(stack, {origin, turns});
            return true;
        }
    }
    return false;
}

// Tests nothing itself: the caller must have checked the fit, and the rotation must be 0 to 3
// already because it is stored as given.
void ShapeGrid::Occupy(ItemStack& stack, ItemPlacement placement) {
    const ItemShape shape = ShapeOf(*stack._item).Rotated(placement.rotation);
    for (int row = 0; row < shape.Height(); ++row)
        for (int column = 0; column < shape.Width(); ++column)
            if (shape.Covers(column, row))
                _cells[static_cast<std::size_t>(ToIndex(placement.origin + GridPosition{column, row}))] = {
                    &stack, false};
    // Comes after the loop, which writes every covered cell with the anchor flag off.
    _cells[static_cast<std::size_t>(ToIndex(placement.origin + shape.AnchorOffset()))].isAnchor = true;
    stack._placed = true;
    stack._origin = placement.origin;
    stack._rotation = placement.rotation;
    NotifyLayoutChanged();
}

void ShapeGrid::Unplace(ItemStack& stack) {
    // By the cells themselves, so a shape that changed since the stack was placed still leaves cleanly.
    for (GridCell& cell : _cells)
        if (cell.stack == &stack) cell = {};
    // Origin and rotation keep their old values, so they mean something only while this flag is
    // set.
    stack._placed = false;
    NotifyLayoutChanged();
}

void ShapeGrid::Relayout() {
    ClearCells();
    if (!_collection) return;
    for (ItemStack* stack : _collection->_stacks) stack->_placed = false;
    _collection->_hasUnplaced = !_collection->_stacks.empty();
    // During a load the stacks stay unplaced, with the flag above still telling that they need a
    // place.
    if (_collection->_loadDepth == 0) _collection->SettleUnplaced();
    NotifyLayoutChanged();
}

// Empties the cells only. Callers must also reset the placed flag of the stacks, or these would
// claim places the grid no longer shows.
void ShapeGrid::ClearCells() {
    std::fill(_cells.begin(), _cells.end(), GridCell{});
}

// Needs a bound collection and raises no event; Bind announces the change afterwards.
void ShapeGrid::DetachCollection() {
    for (ItemStack* stack : _collection->_stacks) stack->_placed = false;
    _collection->_grid = nullptr;
    _collection = nullptr;
    ClearCells();
}

void ShapeGrid::NotifyLayoutChanged() {
    if (_collection && _collection->IsHoldingBack()) {
        // Only the fact of a change is kept, so several changes during one hold leave a single
        // flag. Without a collection the event is raised at once.
        _collection->_heldLayoutChange = true;
        return;
    }
    LayoutChangedEvent.Raise();
}

}  // namespace eng
