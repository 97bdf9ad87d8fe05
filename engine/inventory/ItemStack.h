#pragma once

#include <cstdint>

#include "engine/inventory/ItemShape.h"

namespace eng {

class ItemCollection;
class ItemDefinition;

// One entry of a collection: an item and how many of it. A collection reuses the objects of removed stacks,
// so the serial number (new for every stack a collection creates) tells a live stack from an old reference.
class ItemStack {
public:
    ItemStack(const ItemStack&) = delete;
    ItemStack& operator=(const ItemStack&) = delete;

    const ItemDefinition* Item() const { return _item; }
    int Amount() const { return _amount; }
    ItemCollection* Collection() const { return _collection; }
    std::uint64_t Serial() const { return _serial; }

    // Where the stack lies on its collection's grid: the top-left cell of its turned shape's box.
    bool IsPlaced() const { return _placed; }
    GridPosition Origin() const { return _origin; }
    // Clockwise quarter turns, 0 to 3.
    int Rotation() const { return _rotation; }
    // The equipment slot that holds it, or -1.
    int Slot() const { return _slot; }

private:
    friend class ItemCollection;
    friend class EquipmentSlotCollection;
    friend class ShapeGrid;

    ItemStack() = default;

    const ItemDefinition* _item = nullptr;
    int _amount = 0;
    ItemCollection* _collection = nullptr;
    std::uint64_t _serial = 0;
    bool _live = false;
    bool _placed = false;
    GridPosition _origin;
    int _rotation = 0;
    int _slot = -1;
};

// Where a stack lies on a grid: the top-left cell of its turned shape's box and the clockwise quarter turns.
struct ItemPlacement {
    GridPosition origin;
    int rotation = 0;

    bool operator==(const ItemPlacement&) const = default;
};

// The framework's reference to items: an item and an amount, and optionally the collection and the stack
// they lie in. The stack is named by address and serial, so a reference to a removed stack stays harmless.
struct ItemInfo {
    const ItemDefinition* item = nullptr;
    int amount = 0;
    ItemCollection* collection = nullptr;
    const ItemStack* stack = nullptr;
    std::uint64_t stackSerial = 0;

    // The whole stack, with its collection.
    static ItemInfo FromStack(const ItemStack& stack) {
        return {stack.Item(), stack.Amount(), stack.Collection(), &stack, stack.Serial()};
    }
    // The same stack, another amount.
    static ItemInfo FromStack(const ItemStack& stack, int amount) {
        return {stack.Item(), amount, stack.Collection(), &stack, stack.Serial()};
    }
    bool HasItem() const { return item != nullptr; }
};

}  // namespace eng
