/*
 * Draws the placed stacks of a ShapeGrid as UI nodes and turns clicks and drags into selection and
 * moves. Update compares a hash of the stacks with the one last drawn and calls Redraw when they
 * differ; Redraw hands pooled views to the stacks in turn and hides the rest. Selection is held as
 * an anchor cell and looked up again when needed. A drag moves only the picture until OnEndDrag
 * asks MoveStack to change the grid, then both views are redrawn.
 */
#include "engine/inventory/ItemGridView.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemCollection.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"

namespace eng {

namespace {

// With anchors and pivot in the top left corner, the anchored position is an offset from the
// parent's top left, and going down is negative y. Place relies on this.
RectTransform& TopLeftRect(SceneObject& object) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(Vector2(0.0f, 1.0f), Vector2(0.0f, 1.0f));
    rect.SetPivot(Vector2(0.0f, 1.0f));
    return rect;
}

RectTransform& StretchRect(SceneObject& object, Vector2 inset = Vector2(0.0f)) {
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetAnchors(Vector2(0.0f), Vector2(1.0f));
    // The size delta is added to the parent's size, so an inset on both sides counts twice: an
    // inset of 8 in a parent 100 wide leaves 84.
    rect.SetSizeDelta(-2.0f * inset);
    return rect;
}

// Climbs from the node that was hit to the nearest active view; a disabled one is passed over and
// the climb goes on.
ItemGridView* GridViewOf(SceneObject* node) {
    for (; node; node = node->Parent())
        if (auto* view = node->GetComponent<ItemGridView>(); view && view->IsActiveAndEnabled()) return view;
    return nullptr;
}

}  // namespace

void ItemGridView::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_cellSize", _cellSize);
    visitor.Field("_spacing", _spacing);
    visitor.Field("_gridName", _gridName);
}

// The grid is read on each Update through a bare pointer, so it must stay alive until another, or
// null, is set here. The collection is compared too, because the same grid may have been given a
// new one; either change drops the selection.
void ItemGridView::SetGrid(ShapeGrid* grid) {
    if (grid != _grid || (grid && grid->Collection() != _collection)) {
        _grid = grid;
        _collection = grid ? grid->Collection() : nullptr;
        _selectedAnchor.reset();
    }
    Redraw();
}

// Depends on the order of the stacks as well as their contents. Cell size, spacing, icons and
// selection are not mixed in, so a change to those needs its own Redraw.
std::uint64_t ItemGridView::Signature() const {
    std::uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](std::uint64_t value) { hash = (hash ^ value) * 1099511628211ull; };
    mix(reinterpret_cast<std::uintptr_t>(_grid));
    if (!_grid || !_grid->Collection()) return hash;
    for (const ItemStack* stack : _grid->Collection()->Stacks()) {
        mix(stack->Serial());
        mix(static_cast<std::uint64_t>(stack->Amount()));
        mix(stack->IsPlaced() ? 1u : 0u);
        // Packs the placement into one number: column 2, row 3, rotation 1 gives 8192 + 12 + 1 =
        // 8205. Placements stay distinct while rotation is 0 to 3 and row is below 1024.
        mix(static_cast<std::uint64_t>(stack->Origin().column * 4096 + stack->Origin().row * 4 + stack->Rotation()));
    }
    return hash;
}

void ItemGridView::Update(float) {
    // Cheap next to a redraw: a few numbers per stack, no allocation.
    if (Signature() != _drawnSignature) Redraw();
}

UiRect ItemGridView::GridRect() const {
    const auto* rect = Object().GetComponent<RectTransform>();
    return rect ? rect->CanvasRect() : UiRect{};
}

// Rows count down from the top edge while canvas y grows upwards. With cells 100 wide and spacing
// 4, column 2 has its centre at 208 + 50 = 258 from the left edge.
Vector2 ItemGridView::CellCenter(GridPosition cell) const {
    const UiRect rect = GridRect();
    return Vector2(rect.min.x + cell.column * (_cellSize.x + _spacing) + _cellSize.x * 0.5f,
                   rect.max.y - cell.row * (_cellSize.y + _spacing) - _cellSize.y * 0.5f);
}

std::optional<GridPosition> ItemGridView::CellAt(Vector2 canvasPoint) const {
    if (!_grid) return std::nullopt;
    const UiRect rect = GridRect();
    const float x = canvasPoint.x - rect.min.x;
    const float y = rect.max.y - canvasPoint.y;
    if (x < 0.0f || y < 0.0f) return std::nullopt;
    // The gap after a cell belongs to that cell: with size 100 and spacing 4, x = 102 is still
    // column 0 and x = 104 is column 1.
    const GridPosition cell{static_cast<int>(std::floor(x / (_cellSize.x + _spacing))),
                            static_cast<int>(std::floor(y / (_cellSize.y + _spacing)))};
    if (!_grid->IsInside(cell)) return std::nullopt;
    return cell;
}

// Grows the pool until `index` exists. Nodes are built once and then reused for whichever stack
// Redraw gives them, so anything specific to a stack has to be set on every draw.
ItemViewNodes& ItemGridView::ViewFor(std::size_t index) {
    if (!_itemsRoot) {
        _itemsRoot = &GetWorld().CreateObject("items", &Object());
        StretchRect(*_itemsRoot);
    }
    while (_views.size() <= index) {
        World& world = GetWorld();
        ItemViewNodes view;
        view.root = &world.CreateObject(fmt::format("item{}", _views.size()), _itemsRoot);
        view.rect = &TopLeftRect(*view.root);
        SceneObject& background = world.CreateObject("selectedBackground", view.root);
        StretchRect(background);
        view.selectedBackground = &background.AddComponent<Image>();
        view.selectedBackground->SetColor(Vector4(1.0f, 0.85f, 0.3f, 0.35f));
        view.selectedBackground->SetRaycastTarget(false);
        background.SetActive(false);
        SceneObject& icon = world.CreateObject("icon", view.root);
        StretchRect(icon, Vector2(8.0f));
        view.icon = &icon.AddComponent<Image>();
        view.icon->SetRaycastTarget(false);
        view.icon->SetPreserveAspect(true);
        SceneObject& amount = world.CreateObject("amount", view.root);
        auto& amountRect = amount.AddComponent<RectTransform>();
        amountRect.SetAnchors(Vector2(1.0f, 0.0f), Vector2(1.0f, 0.0f));
        amountRect.SetPivot(Vector2(1.0f, 0.0f));
        amountRect.SetAnchoredPosition(Vector2(-6.0f, 4.0f));
        amountRect.SetSizeDelta(Vector2(60.0f, 34.0f));
        view.amount = &amount.AddComponent<TextLabel>();
        view.amount->SetFontSize(28.0f);
        view.amount->SetAlignment(TextAlignment::LowerRight);
        view.amount->SetRaycastTarget(false);
        SceneObject& barRoot = world.CreateObject("bar", view.root);
        view.barRoot = &barRoot;
        auto& barRect = barRoot.AddComponent<RectTransform>();
        barRect.SetAnchors(Vector2(0.0f, 0.0f), Vector2(1.0f, 0.0f));
        barRect.SetPivot(Vector2(0.5f, 0.0f));
        barRect.SetAnchoredPosition(Vector2(0.0f, 6.0f));
        // The bar spans the item's width less 16: on an item 204 wide it is 188 wide and 8 high.
        barRect.SetSizeDelta(Vector2(-16.0f, 8.0f));
        auto& track = barRoot.AddComponent<Image>();
        track.SetColor(Vector4(0.0f, 0.0f, 0.0f, 0.5f));
        track.SetRaycastTarget(false);
        SceneObject& fill = world.CreateObject("fill", &barRoot);
        StretchRect(fill);
        view.bar = &fill.AddComponent<Image>();
        view.bar->SetType(ImageType::Filled);
        view.bar->SetColor(Vector4(1.0f, 0.85f, 0.3f, 1.0f));
        view.bar->SetRaycastTarget(false);
        barRoot.SetActive(false);
        _views.push_back(view);
    }
    return _views[index];
}

void ItemGridView::Place(ItemViewNodes& view, const ItemStack& stack, ItemPlacement placement) {
    const ItemShape shape = _grid->ShapeOf(*stack.Item()).Rotated(placement.rotation);
    view.rect->SetAnchoredPosition(Vector2(placement.origin.column * (_cellSize.x + _spacing),
                                           -placement.origin.row * (_cellSize.y + _spacing)));
    // The spacing between covered cells is part of the item: a shape 2 cells wide, with size 100
    // and spacing 4, is 204 wide.
    view.rect->SetSizeDelta(Vector2(shape.Width() * _cellSize.x + (shape.Width() - 1) * _spacing,
                                    shape.Height() * _cellSize.y + (shape.Height() - 1) * _spacing));
}

void ItemGridView::Redraw() {
    // A dragged view may be given to another stack below, so its position and layer are restored
    // first.
    if (_dragRect) EndDragVisual();
    // Stored before drawing, so a change to the stacks made while drawing still shows up as a
    // difference in the next Update.
    _drawnSignature = Signature();
    std::size_t used = 0;
    const ItemStack* selected = SelectedStack();
    if (_grid && _grid->Collection()) {
        for (const ItemStack* stack : _grid->Collection()->Stacks()) {
            const auto placement = _grid->PlacementOf(*stack);
            // Skipped stacks use up no view, so `used` ends as the number of views drawn.
            if (!placement || !stack->Item()) continue;
            ItemViewNodes& view = ViewFor(used++);
            view.stack = stack;
            view.serial = stack->Serial();
            view.root->SetActive(true);
            Place(view, *stack, *placement);
            std::string_view sprite;
            // IconOf, when set, decides alone; the "Icon" attribute is read only without it.
            view.icon->SetSprite(IconOf ? IconOf(*stack->Item())
                                        : (stack->Item()->TryGetIcon("Icon", sprite) ? std::string(sprite)
                                                                                      : std::string()));
            view.amount->SetText(stack->Amount() > 1 ? std::to_string(stack->Amount()) : std::string());
            // Only the view whose anchor is the selected stack's shows the selection, however many cells
            // the shape covers.
            view.selectedBackground->Object().SetActive(stack == selected);
            // The view may have shown a bar for another stack. Nothing here turns it on, so a
            // handler of the event below has to do so on each draw.
            view.barRoot->SetActive(false);
            ItemViewDrawnEvent.Raise(view, ItemInfo::FromStack(*stack));
        }
    }
    // The selected stack has gone or moved. The selection is dropped without raising
    // SelectionClearedEvent.
    if (_selectedAnchor && !selected) _selectedAnchor.reset();
    for (std::size_t i = used; i < _views.size(); ++i) {
        // A null stack keeps spare views out of ViewAtAnchor and OnBeginDrag.
        _views[i].stack = nullptr;
        _views[i].root->SetActive(false);
    }
}

// Only the anchor matches; another cell covered by the same shape finds nothing.
const ItemViewNodes* ItemGridView::ViewAtAnchor(GridPosition anchor) const {
    if (!_grid) return nullptr;
    for (const ItemViewNodes& view : _views) {
        if (!view.stack || !view.root->ActiveSelf()) continue;
        const auto at = _grid->AnchorOf(*view.stack);
        if (at && *at == anchor) return &view;
    }
    return nullptr;
}

// The cell must still be the anchor of the stack lying on it. A stack that merely covers the cell
// does not count, but one whose anchor is now there takes the selection over.
const ItemStack* ItemGridView::SelectedStack() const {
    if (!_grid || !_selectedAnchor) return nullptr;
    const ItemStack* stack = _grid->StackAt(*_selectedAnchor);
    if (!stack) return nullptr;
    const auto anchor = _grid->AnchorOf(*stack);
    return anchor && *anchor == *_selectedAnchor ? stack : nullptr;
}

void ItemGridView::Select(GridPosition cell) {
    const ItemStack* stack = _grid ? _grid->StackAt(cell) : nullptr;
    if (!stack) {
        ClearSelection();
        return;
    }
    // Any covered cell selects the whole stack, because the cell is exchanged for the anchor.
    _selectedAnchor = _grid->AnchorOf(*stack);
    Redraw();
    ItemSelectedEvent.Raise(*this, ItemInfo::FromStack(*stack));
}

// The event is raised even when nothing was selected; only the redraw depends on that.
void ItemGridView::ClearSelection() {
    const bool had = _selectedAnchor.has_value();
    _selectedAnchor.reset();
    if (had) Redraw();
    SelectionClearedEvent.Raise(*this);
}

bool ItemGridView::MoveStack(const ItemInfo& info, ItemGridView& target, GridPosition origin) {
    ShapeGrid* grid = target.Grid();
    if (!grid || !grid->Collection() || !info.item || !info.collection || !info.collection->ContainsStack(info))
        return false;
    const int rotation = info.stack ? info.stack->Rotation() : 0;
    // Within one collection the grid call is the whole move, so nothing is removed afterwards.
    if (info.collection == grid->Collection()) return grid->TryPlaceItemToPosition(info, origin, rotation);
    // Whole stacks only: the new stack is placed first, so a refusal leaves the source as it was.
    if (!grid->TryPlaceItemToPosition(info, origin, rotation)) return false;
    info.collection->RemoveFromStack(info);
    return true;
}

void ItemGridView::OnPointerClick(const PointerEvent& event) {
    const auto cell = CellAt(event.position);
    if (cell)
        Select(*cell);
    else
        ClearSelection();
}

void ItemGridView::OnBeginDrag(const PointerEvent& event) {
    _dragStack = nullptr;
    // The press point picks the stack, since the pointer may have left that cell by the time the
    // drag begins.
    const auto cell = CellAt(event.pressPosition);
    if (!cell || !_grid) return;
    const ItemStack* stack = _grid->StackAt(*cell);
    const auto placement = stack ? _grid->PlacementOf(*stack) : std::nullopt;
    if (!placement) return;
    _dragStack = stack;
    _dragSerial = stack->Serial();
    // Remembers which cell of the shape was grabbed. Origin (2, 1) pressed at (3, 2) gives (1, 1);
    // dropped on (5, 4), the new origin is (4, 3).
    _dragGrab = *cell - placement->origin;
    for (ItemViewNodes& view : _views) {
        if (view.stack != stack || !view.root->ActiveSelf()) continue;
        _dragRect = view.rect;
        _dragStartPosition = view.rect->AnchoredPosition();
        _dragLayer = view.rect->Layer();
        // Above every panel, so that it shows over the grid it is dropped on.
        view.rect->SetLayer(UiLayer::Popup);
    }
}

// A Redraw during the drag clears `_dragRect`: the picture stops following, but the drop is still
// handled.
void ItemGridView::OnDrag(const PointerEvent& event) {
    if (_dragRect) _dragRect->SetAnchoredPosition(_dragRect->AnchoredPosition() + event.delta);
}

// Does nothing without a dragged rect. After a successful drop the old position is restored as
// well, and the Redraw that follows sets the new one.
void ItemGridView::EndDragVisual() {
    RectTransform* rect = _dragRect;
    _dragRect = nullptr;
    if (!rect) return;
    rect->SetAnchoredPosition(_dragStartPosition);
    rect->SetLayer(_dragLayer);
}

void ItemGridView::OnEndDrag(const PointerEvent& event) {
    const ItemStack* stack = _dragStack;
    _dragStack = nullptr;
    EndDragVisual();
    // The stack may have been removed during the drag. Membership is tested before the serial is
    // read, and the serial tells the dragged stack from a later one at the same address.
    if (!stack || !_collection || !_collection->ContainsStack(*stack) || stack->Serial() != _dragSerial) return;
    const ItemInfo info = ItemInfo::FromStack(*stack);
    ItemGridView* target = GridViewOf(event.hit);
    const auto cell = target ? target->CellAt(event.position) : std::nullopt;
    if (!target || !cell) {
        Log::Info(fmt::format("ItemGridView. '{}' dropped outside a grid; it stays.", stack->Item()->Name()));
        return;
    }
    const GridPosition origin = *cell - _dragGrab;
    // Copied before the move, which may remove the source stack; after it only `name` and
    // `info.amount` are used.
    const std::string name = stack->Item()->Name();
    if (!MoveStack(info, *target, origin)) {
        Log::Info(fmt::format("ItemGridView. '{}' x{} cannot go to {} ({}, {}); it stays.", name, info.amount,
                              target->GridName(), cell->column, cell->row));
        return;
    }
    Log::Info(fmt::format("ItemGridView. '{}' x{} moved from {} to {} ({}, {}).", name, info.amount, GridName(),
                          target->GridName(), cell->column, cell->row));
    if (target != this) {
        ClearSelection();
        Redraw();
    }
    target->Redraw();
}

// Cancels the drag, so an OnEndDrag that still arrives finds no stack and moves nothing.
void ItemGridView::OnDisable() {
    _dragStack = nullptr;
    EndDragVisual();
}

}  // namespace eng
