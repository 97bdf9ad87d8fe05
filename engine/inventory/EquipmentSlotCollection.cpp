/*
 * Keeps equipped items in a fixed row of slots, each of which may demand an item category.
 * _slotStacks maps a slot to its stack or null, each stack's _slot points back, and the base
 * class's stack order follows the slots; every change here has to keep the three in step.
 * PutIntoSlot fills a slot and OnStackReleased empties it. The ordinary adds place a single item,
 * while the forced ones place the whole amount and send it to overflow when no slot fits.
 */
#include "engine/inventory/EquipmentSlotCollection.h"

#include <algorithm>
#include <utility>

#include "engine/inventory/ItemDefinition.h"

namespace eng {

// The size comes from the _slots member because the parameter has already been moved from, so
// _slots must be declared before _slotStacks.
EquipmentSlotCollection::EquipmentSlotCollection(std::string name, std::vector<EquipmentSlot> slots)
    : ItemCollection(std::move(name)), _slots(std::move(slots)), _slotStacks(_slots.size(), nullptr) {}

const ItemStack* EquipmentSlotCollection::StackInSlot(std::size_t slot) const {
    return slot < _slotStacks.size() ? _slotStacks[slot] : nullptr;
}

// A slot without a category takes any item. An index out of range is refused, which lets callers
// index _slotStacks after this test.
bool EquipmentSlotCollection::Accepts(std::size_t slot, const ItemDefinition& item) const {
    if (slot >= _slots.size()) return false;
    const ItemCategory* category = _slots[slot].category;
    return !category || item.IsInCategory(*category);
}

int EquipmentSlotCollection::FirstEmptySlotFor(const ItemDefinition& item) const {
    for (std::size_t slot = 0; slot < _slots.size(); ++slot)
        if (!_slotStacks[slot] && Accepts(slot, item)) return static_cast<int>(slot);
    return -1;
}

// Prefers an empty slot and otherwise gives the first occupied one that accepts the item, so a
// result of 0 or more doesn't mean the slot is free.
int EquipmentSlotCollection::FindSlotFor(const ItemDefinition& item) const {
    if (const int empty = FirstEmptySlotFor(item); empty >= 0) return empty;
    for (std::size_t slot = 0; slot < _slots.size(); ++slot)
        if (Accepts(slot, item)) return static_cast<int>(slot);
    return -1;
}

bool EquipmentSlotCollection::HasItemAtSlotFor(const ItemDefinition& item) const {
    const int slot = FindSlotFor(item);
    return slot >= 0 && _slotStacks[static_cast<std::size_t>(slot)] != nullptr;
}

// One slot takes one item here, so asking for 5 still gives 1.
int EquipmentSlotCollection::CanAdd(const ItemDefinition& item, int amount) const {
    return amount > 0 && FirstEmptySlotFor(item) >= 0 ? 1 : 0;
}

int EquipmentSlotCollection::Add(const ItemDefinition& item, int amount) {
    if (CanAdd(item, amount) == 0) return 0;
    return AddToSlot(static_cast<std::size_t>(FirstEmptySlotFor(item)), item);
}

int EquipmentSlotCollection::AddToSlot(std::size_t slot, const ItemDefinition& item) {
    if (!Accepts(slot, item) || _slotStacks[slot]) return 0;
    NotifyAdded(ItemInfo::FromStack(*PutIntoSlot(slot, item, 1)));
    return 1;
}

// On failure nothing has changed and replaced is empty; it is also empty after a success in a free
// slot.
bool EquipmentSlotCollection::Replace(std::size_t slot, const ItemDefinition& item, ItemInfo& replaced) {
    replaced = {};
    if (!Accepts(slot, item)) return false;
    if (ItemStack* old = _slotStacks[slot]) {
        // The details are copied out before the stack is released, as they are needed for the
        // event afterwards.
        replaced = ItemInfo::FromStack(*old);
        ReleaseStack(*old);
    }
    const ItemInfo added = ItemInfo::FromStack(*PutIntoSlot(slot, item, 1));
    // Both events wait until the new stack is in place, so handlers find the finished exchange,
    // with the removal told first.
    if (!IsHoldingBack()) {
        if (replaced.item) ItemRemovedEvent.Raise(replaced);
        ItemAddedEvent.Raise(added);
    }
    NotifyChanged();
    return true;
}

bool EquipmentSlotCollection::SwapSlots(std::size_t first, std::size_t second) {
    if (first >= _slots.size() || second >= _slots.size()) return false;
    if (first == second) return true;
    ItemStack* a = _slotStacks[first];
    ItemStack* b = _slotStacks[second];
    // Each item must suit the slot it would move to, and this is settled before anything changes,
    // so a refused swap leaves both slots as they were.
    if ((a && !Accepts(second, *a->Item())) || (b && !Accepts(first, *b->Item()))) return false;
    if (!a && !b) return true;
    std::swap(_slotStacks[first], _slotStacks[second]);
    if (a) a->_slot = static_cast<int>(second);
    if (b) b->_slot = static_cast<int>(first);
    SortStacksBySlot();
    NotifyChanged();
    return true;
}

// When the wanted slot is taken or unsuitable, the item goes to the first empty slot that accepts
// it, or to overflow.
ForcedAddResult EquipmentSlotCollection::ForceIntoSlot(std::size_t slot, const ItemDefinition& item,
                                                       int amount) {
    if (amount <= 0) return {};
    if (!Accepts(slot, item) || _slotStacks[slot]) return ForceAddAt(item, amount, nullptr, 0);
    ItemStack* stack = PutIntoSlot(slot, item, amount);
    NotifyAdded(ItemInfo::FromStack(*stack));
    return {this, stack, false};
}

ForcedAddResult EquipmentSlotCollection::ForceAddAt(const ItemDefinition& item, int amount,
                                                    const ItemPlacement*, int depth) {
    if (amount <= 0) return {};
    const int slot = FirstEmptySlotFor(item);
    if (slot < 0) return SendToOverflow(item, amount, depth);
    ItemStack* stack = PutIntoSlot(static_cast<std::size_t>(slot), item, amount);
    NotifyAdded(ItemInfo::FromStack(*stack));
    return {this, stack, depth > 0};
}

void EquipmentSlotCollection::OnStackReleased(ItemStack& stack) {
    // The slot is cleared only if it still holds this very stack, so releasing one stack can't
    // empty a slot that now belongs to another.
    if (stack._slot >= 0 && static_cast<std::size_t>(stack._slot) < _slotStacks.size() &&
        _slotStacks[static_cast<std::size_t>(stack._slot)] == &stack)
        _slotStacks[static_cast<std::size_t>(stack._slot)] = nullptr;
    stack._slot = -1;
}

// The caller must have checked that the slot is empty and accepts the item. The stack's place in
// the order is the number of filled slots before it: with slots 0 and 2 filled, slot 3 gets
// position 2.
ItemStack* EquipmentSlotCollection::PutIntoSlot(std::size_t slot, const ItemDefinition& item, int amount) {
    std::size_t position = 0;
    for (std::size_t before = 0; before < slot; ++before)
        if (_slotStacks[before]) ++position;
    ItemStack* stack = CreateStack(item, amount, position);
    stack->_slot = static_cast<int>(slot);
    _slotStacks[slot] = stack;
    return stack;
}

// Overwrites the order in place, so it must already hold exactly the stacks that are in slots.
void EquipmentSlotCollection::SortStacksBySlot() {
    std::size_t position = 0;
    for (ItemStack* stack : _slotStacks)
        if (stack) StackOrder()[position++] = stack;
}

}  // namespace eng
