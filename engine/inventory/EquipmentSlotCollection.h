#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/inventory/ItemCategory.h"
#include "engine/inventory/ItemCollection.h"

namespace eng {

struct EquipmentSlot {
    std::string name;
    // The slot takes items of this category or one below it; null takes every item.
    const ItemCategory* category = nullptr;
};

// A collection of fixed slots, each holding at most one item of the slot's category. Its stacks are the
// filled slots in slot order; it never lies on a shape grid.
//
// Swap rules: Add and AddToSlot only fill empty slots and never push an item out. Replace is the one
// explicit swap: it puts the item into the slot and hands back what was there (already removed, with its
// notification), so the caller decides where that goes. SwapSlots exchanges two slots only when each item
// is accepted by the other slot.
class EquipmentSlotCollection : public ItemCollection {
public:
    EquipmentSlotCollection(std::string name, std::vector<EquipmentSlot> slots);

    std::size_t SlotCount() const { return _slots.size(); }
    const EquipmentSlot& SlotAt(std::size_t slot) const { return _slots[slot]; }
    // Null for an empty slot or one out of range.
    const ItemStack* StackInSlot(std::size_t slot) const;
    bool Accepts(std::size_t slot, const ItemDefinition& item) const;
    // The slot the item would go to: the first empty slot that accepts it, else the first one that accepts
    // it; -1 when none does.
    int FindSlotFor(const ItemDefinition& item) const;
    // Whether that slot is taken already.
    bool HasItemAtSlotFor(const ItemDefinition& item) const;

    using ItemCollection::Add;
    using ItemCollection::CanAdd;
    // 1 when an empty slot accepts the item, otherwise 0.
    int CanAdd(const ItemDefinition& item, int amount) const override;
    int Add(const ItemDefinition& item, int amount) override;
    // 1 when the slot was empty and accepts the item.
    int AddToSlot(std::size_t slot, const ItemDefinition& item);
    // True when the item now lies in the slot; `replaced` gets what was there (no item when it was empty).
    bool Replace(std::size_t slot, const ItemDefinition& item, ItemInfo& replaced);
    bool SwapSlots(std::size_t first, std::size_t second);

    // For loading: the saved amount into that slot when it is empty and accepts the item, else into the
    // first empty slot that accepts it, else to overflow.
    ForcedAddResult ForceIntoSlot(std::size_t slot, const ItemDefinition& item, int amount);

protected:
    void OnStackReleased(ItemStack& stack) override;
    bool SupportsGrid() const override { return false; }
    ForcedAddResult ForceAddAt(const ItemDefinition& item, int amount, const ItemPlacement* placement,
                               int depth) override;

private:
    int FirstEmptySlotFor(const ItemDefinition& item) const;
    ItemStack* PutIntoSlot(std::size_t slot, const ItemDefinition& item, int amount);
    void SortStacksBySlot();

    std::vector<EquipmentSlot> _slots;
    std::vector<ItemStack*> _slotStacks;
};

}  // namespace eng
