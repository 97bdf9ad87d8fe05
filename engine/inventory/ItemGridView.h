#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/inventory/ShapeGrid.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiTypes.h"

namespace eng {

class Image;
class RectTransform;
class SceneObject;
class TextLabel;

// The nodes that draw one stack on a grid view: its box over the covered cells, the selection background,
// the icon, the amount and a value bar (a powered item's energy) that the game fills or hides.
struct ItemViewNodes {
    SceneObject* root = nullptr;
    RectTransform* rect = nullptr;
    Image* selectedBackground = nullptr;
    Image* icon = nullptr;
    TextLabel* amount = nullptr;
    SceneObject* barRoot = nullptr;
    Image* bar = nullptr;
    const ItemStack* stack = nullptr;
    std::uint64_t serial = 0;
};

// Draws a shape grid on a UI node: the grid's top-left cell at the node's top-left corner, cells of
// _cellSize with _spacing between them, one item view per placed stack over the cells its shape covers
// (the cells themselves are the scene's own nodes under this one). A press and release over a stack selects
// it; a drag carries the stack's view with the pointer (mouse or finger) and drops it on the cell under the
// pointer, of this grid or of another grid view: the grid data decides (locked cells, a grid that takes
// nothing), and a refused drop puts the view back. Between two grids the stack moves whole when the target
// takes all of it.
class ItemGridView : public Component, public PointerHandler {
    ENG_COMPONENT("ItemGridView")
    Vector2 _cellSize{100.0f, 100.0f};
    float _spacing = 6.0f;
    // A name the log and the scenarios know the grid by.
    std::string _gridName;

public:
    void VisitFields(FieldVisitor& visitor) override;

    // Null shows nothing. The view follows the grid's changes by itself, at the next frame (it holds no
    // listener on the grid, so either may go first).
    void SetGrid(ShapeGrid* grid);
    ShapeGrid* Grid() const { return _grid; }
    const std::string& GridName() const { return _gridName; }
    Vector2 CellSize() const { return _cellSize; }
    float Spacing() const { return _spacing; }

    // Brings the item views in line with the grid now.
    void Redraw();
    const std::vector<ItemViewNodes>& ItemViews() const { return _views; }
    // The view drawing the stack whose anchor lies on that cell, or null.
    const ItemViewNodes* ViewAtAnchor(GridPosition anchor) const;

    // Canvas units: the centre of a cell (from the last layout), and the cell under a point (none outside).
    Vector2 CellCenter(GridPosition cell) const;
    std::optional<GridPosition> CellAt(Vector2 canvasPoint) const;

    // Selecting a cell without a stack clears the selection.
    void Select(GridPosition cell);
    void ClearSelection();
    const ItemStack* SelectedStack() const;
    std::optional<GridPosition> SelectedAnchor() const { return _selectedAnchor; }

    // Moves the info's stack (of this grid's collection or another) to `origin` of `target`'s grid as a drop
    // does; false, changing nothing, when the target refuses.
    static bool MoveStack(const ItemInfo& info, ItemGridView& target, GridPosition origin);

    // A stack was selected (the whole stack, with the cell it was picked at), or the selection was cleared.
    Event<ItemGridView&, const ItemInfo&> ItemSelectedEvent;
    Event<ItemGridView&> SelectionClearedEvent;
    // Each item view after it was drawn: the game adds what it shows beyond icon and amount.
    Event<ItemViewNodes&, const ItemInfo&> ItemViewDrawnEvent;
    // Names the icon sprite of an item; without it the item's "Icon" attribute.
    std::function<std::string(const ItemDefinition&)> IconOf;

    void OnPointerClick(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;
    bool HandlesDrag() const override { return true; }

protected:
    void Update(float deltaTime) override;
    void OnDisable() override;

private:
    ItemViewNodes& ViewFor(std::size_t index);
    // Changes with every stack that comes, goes, moves or changes its amount.
    std::uint64_t Signature() const;
    void Place(ItemViewNodes& view, const ItemStack& stack, ItemPlacement placement);
    void EndDragVisual();
    UiRect GridRect() const;

    ShapeGrid* _grid = nullptr;
    ItemCollection* _collection = nullptr;
    std::uint64_t _drawnSignature = 0;
    SceneObject* _itemsRoot = nullptr;
    std::vector<ItemViewNodes> _views;
    std::optional<GridPosition> _selectedAnchor;
    // The drag in progress: the stack, the cell of its shape it was taken by, the view and where it was.
    const ItemStack* _dragStack = nullptr;
    std::uint64_t _dragSerial = 0;
    GridPosition _dragGrab;
    RectTransform* _dragRect = nullptr;
    Vector2 _dragStartPosition{0.0f};
    int _dragLayer = 0;
};

}  // namespace eng
