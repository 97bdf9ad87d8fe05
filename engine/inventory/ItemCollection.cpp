/*
 * Keeps an ordered list of pooled stacks and moves amounts in and out of it. Add asks CanAdd how
 * much may come in, tops up started stacks and then opens new ones through CreateStack; emptied
 * stacks leave through ReleaseStack, which makes their objects reusable. Notify calls follow the
 * change and either raise events or, inside a bulk scope, only mark that something is held. Forced
 * adds skip the limits and may travel along the overflow chain. The scope classes keep the depth
 * counters balanced.
 */
#include "engine/inventory/ItemCollection.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/inventory/Inventory.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ShapeGrid.h"

namespace eng {

namespace {

// Overflow collections may point on to others; a ring of them must not loop for ever.
constexpr int MaxOverflowHops = 8;

}  // namespace

ItemCollection::ItemCollection(std::string name) : _name(std::move(name)) {}

ItemCollection::~ItemCollection() {
    if (_grid) _grid->DetachCollection();
}

bool ItemCollection::Contains(const ItemDefinition& item) const {
    return FindStack(item) != nullptr;
}

bool ItemCollection::ContainsStack(const ItemInfo& info) const {
    // Stack objects are reused, so a matching pointer may already mean another stack. CreateStack
    // gives out a new serial each time, and comparing it exposes an outdated info.
    return info.stack && ContainsStack(*info.stack) && info.stack->_serial == info.stackSerial;
}

int ItemCollection::GetAmount(const ItemDefinition& item) const {
    int amount = 0;
    for (const ItemStack* stack : _stacks)
        if (stack->_item == &item) amount += stack->_amount;
    return amount;
}

const ItemStack* ItemCollection::FindStack(const ItemDefinition& item) const {
    for (const ItemStack* stack : _stacks)
        if (stack->_item == &item) return stack;
    return nullptr;
}

// Counts room in started stacks first, then in stacks that may still be opened. With stack size
// 10, stacks of 7 and 10, a limit of 4 and no grid, asking for 25 finds room 3, misses 22 and
// wants 3 new stacks; the limit allows 2, so the answer is 3 + min(22, 20) = 23.
int ItemCollection::CanAdd(const ItemDefinition& item, int amount) const {
    if (amount <= 0) return 0;
    // The sums run in 64 bits because rounding up and multiplying by the stack size could overflow
    // an int when either number is large.
    const std::int64_t stackSize = item.MaxStackSize();
    std::int64_t room = 0;
    for (const ItemStack* stack : _stacks)
        if (stack->_item == &item && stack->_amount < stackSize) room += stackSize - stack->_amount;
    if (room >= amount) return amount;

    const std::int64_t missing = amount - room;
    std::int64_t newStacks = (missing + stackSize - 1) / stackSize;
    if (_stackLimit > 0)
        newStacks =
            std::min(newStacks, std::max<std::int64_t>(0, _stackLimit - std::int64_t(_stacks.size())));
    if (_grid && newStacks > 0) newStacks = _grid->CountFreePlacements(item, static_cast<int>(newStacks));
    return static_cast<int>(room + std::min(missing, newStacks * stackSize));
}

int ItemCollection::Add(const ItemDefinition& item, int amount) {
    if (amount <= 0) return 0;
    // Stacks still waiting for a cell get theirs first; otherwise CanAdd would count places that
    // they are about to take.
    SettleUnplaced();
    // CanAdd can be overridden, so its answer is capped at the amount asked for.
    const int taking = std::min(CanAdd(item, amount), amount);
    if (taking <= 0) return 0;

    const int stackSize = item.MaxStackSize();
    int left = taking;
    ItemStack* last = nullptr;
    for (ItemStack* stack : _stacks) {
        if (left == 0) break;
        if (stack->_item != &item || stack->_amount >= stackSize) continue;
        const int put = std::min(left, stackSize - stack->_amount);
        stack->_amount += put;
        left -= put;
        last = stack;
    }
    while (left > 0) {
        const int put = std::min(left, stackSize);
        ItemStack* stack = CreateStack(item, put, _stacks.size());
        // Only an override of CanAdd that promises more than the grid holds gets here without a place.
        if (_grid && !_grid->PlaceFirstFit(*stack)) {
            ReleaseStack(*stack);
            break;
        }
        left -= put;
        last = stack;
    }
    const int added = taking - left;
    if (added > 0) NotifyAdded(ItemInfo::FromStack(*last, added));
    return added;
}

int ItemCollection::RemoveFromStack(const ItemInfo& info) {
    if (info.amount <= 0 || !ContainsStack(info)) return 0;
    ItemStack* stack = MutableStack(info.stack);
    const int taken = std::min(info.amount, stack->_amount);
    // Taken before the amount changes and before a release, while the stack still describes what
    // is being removed.
    const ItemInfo removed = ItemInfo::FromStack(*stack, taken);
    stack->_amount -= taken;
    if (stack->_amount <= 0) ReleaseStack(*stack);
    if (taken > 0) NotifyRemoved(removed);
    return taken;
}

int ItemCollection::Remove(const ItemDefinition& item, int amount) {
    if (amount <= 0) return 0;
    int removed = 0;
    const ItemStack* last = nullptr;
    // Going backwards keeps the remaining indexes valid when ReleaseStack erases entry i. Removing
    // 12 from stacks of 10, 5 and 10 empties the last one and takes 2 from the middle one.
    for (std::size_t i = _stacks.size(); i-- > 0 && removed < amount;) {
        ItemStack* stack = _stacks[i];
        if (stack->_item != &item) continue;
        const int taken = std::min(amount - removed, stack->_amount);
        stack->_amount -= taken;
        removed += taken;
        last = stack;
        if (stack->_amount <= 0) ReleaseStack(*stack);
    }
    // The last stack may have been released by now, but its object keeps its item until
    // CreateStack reuses it, so the info can still be built.
    if (removed > 0) NotifyRemoved(ItemInfo::FromStack(*last, removed));
    return removed;
}

int ItemCollection::Remove(const ItemInfo& info) {
    if (!info.item || info.amount <= 0) return 0;
    if (ContainsStack(info)) return RemoveFromStack(info);
    return Remove(*info.item, info.amount);
}

void ItemCollection::RemoveAll() {
    if (_stacks.empty()) return;
    // Bounded by the count at the start, so a listener that adds while we empty cannot keep us here.
    for (std::size_t n = _stacks.size(); n > 0 && !_stacks.empty(); --n) {
        ItemStack* stack = _stacks.front();
        const ItemInfo removed = ItemInfo::FromStack(*stack);
        ReleaseStack(*stack);
        // Raised directly because NotifyRemoved would also raise CollectionChangedEvent for each
        // stack; NotifyChanged does that once after the loop.
        if (IsHoldingBack())
            _heldChange = true;
        else
            ItemRemovedEvent.Raise(removed);
    }
    NotifyChanged();
}

ForcedAddResult ItemCollection::ForceAddAt(const ItemDefinition& item, int amount,
                                           const ItemPlacement* placement, int depth) {
    if (amount <= 0) return {};
    ItemStack* stack = CreateStack(item, amount, _stacks.size());
    if (_grid) {
        bool placed = placement && _grid->PlaceAt(*stack, *placement);
        // During a load a stack without its saved place stays in the list with no cell, counted as
        // placed for now; the flag makes SettleUnplaced deal with it later.
        if (!placed && _loadDepth > 0) {
            _hasUnplaced = true;
            placed = true;
        }
        if (!placed) placed = _grid->PlaceFirstFit(*stack);
        if (!placed) {
            // Released before the units move on, so they never lie in two collections at once. No
            // event has been raised here yet, so listeners see nothing of the attempt.
            ReleaseStack(*stack);
            return SendToOverflow(item, amount, depth);
        }
    }
    NotifyAdded(ItemInfo::FromStack(*stack));
    return {this, stack, depth > 0};
}

ForcedAddResult ItemCollection::SendToOverflow(const ItemDefinition& item, int amount, int depth) {
    // The depth starts at 0 and grows with each hop, so two collections that overflow into each
    // other end in the error below after 8 hops instead of recursing for ever.
    if (_overflow && depth < MaxOverflowHops) {
        Log::Warning(fmt::format("Inventory. '{}' x{} does not fit into '{}' and goes to '{}'.", item.Name(),
                                 amount, _name, _overflow->_name));
        // The placement is not handed on, because it names a place on this collection's grid.
        return _overflow->ForceAddAt(item, amount, nullptr, depth + 1);
    }
    Log::Error(fmt::format("Inventory. '{}' x{} does not fit into '{}' and has nowhere to go.", item.Name(),
                           amount, _name));
    return {};
}

void ItemCollection::SettleUnplaced() {
    if (!_hasUnplaced) return;
    // Cleared before the loop, so an Add made by a listener of the removal does not start settling
    // again from inside it.
    _hasUnplaced = false;
    if (!_grid) return;
    for (std::size_t i = 0; i < _stacks.size();) {
        ItemStack* stack = _stacks[i];
        // The index moves on only when the stack stays; after a release the next stack slides into
        // position i.
        if (stack->_placed || _grid->PlaceFirstFit(*stack)) {
            ++i;
            continue;
        }
        // Item and amount are read before the release, because a listener may add something and so
        // reuse the stack object.
        const ItemDefinition& item = *stack->_item;
        const int amount = stack->_amount;
        const ItemInfo removed = ItemInfo::FromStack(*stack);
        ReleaseStack(*stack);
        NotifyRemoved(removed);
        SendToOverflow(item, amount, 0);
    }
}

std::size_t ItemCollection::GetItemInfos(std::span<ItemInfo> buffer) const {
    const std::size_t count = std::min(buffer.size(), _stacks.size());
    for (std::size_t i = 0; i < count; ++i) buffer[i] = ItemInfo::FromStack(*_stacks[i]);
    // The full count is returned even when the buffer is smaller: with 6 stacks and room for 4,
    // four infos are written and the answer is 6.
    return _stacks.size();
}

void ItemCollection::GetItemInfos(std::vector<ItemInfo>& buffer) const {
    for (const ItemStack* stack : _stacks) buffer.push_back(ItemInfo::FromStack(*stack));
}

ItemStack* ItemCollection::CreateStack(const ItemDefinition& item, int amount, std::size_t position) {
    ItemStack* stack = nullptr;
    if (!_free.empty()) {
        stack = _free.back();
        _free.pop_back();
    } else {
        stack = _pool.emplace_back(new ItemStack()).get();
        // Releasing never allocates: the free list can always hold the whole pool.
        _free.reserve(_pool.size());
    }
    // Every field is set anew, since a reused object still carries the values of its former stack.
    stack->_item = &item;
    stack->_amount = amount;
    stack->_collection = this;
    stack->_serial = ++_lastSerial;
    stack->_live = true;
    stack->_placed = false;
    stack->_origin = {};
    stack->_rotation = 0;
    stack->_slot = -1;
    _stacks.insert(_stacks.begin() + static_cast<std::ptrdiff_t>(std::min(position, _stacks.size())), stack);
    return stack;
}

void ItemCollection::ReleaseStack(ItemStack& stack) {
    // The grid and the subclass hook run while the stack is still live and in the order, so both
    // can read where it was.
    if (_grid && stack._placed) _grid->Unplace(stack);
    OnStackReleased(stack);
    std::erase(_stacks, &stack);
    stack._live = false;
    stack._placed = false;
    _free.push_back(&stack);
}

ItemStack* ItemCollection::MutableStack(const ItemStack* stack) const {
    // The pool holds every stack of this collection as a mutable object; the pointer came from it.
    return stack && ContainsStack(*stack) ? const_cast<ItemStack*>(stack) : nullptr;
}

void ItemCollection::NotifyAdded(const ItemInfo& info) {
    if (IsHoldingBack()) {
        _heldChange = true;
        return;
    }
    ItemAddedEvent.Raise(info);
    CollectionChangedEvent.Raise();
}

void ItemCollection::NotifyRemoved(const ItemInfo& info) {
    if (IsHoldingBack()) {
        _heldChange = true;
        return;
    }
    ItemRemovedEvent.Raise(info);
    CollectionChangedEvent.Raise();
}

void ItemCollection::NotifyChanged() {
    if (IsHoldingBack()) {
        _heldChange = true;
        return;
    }
    CollectionChangedEvent.Raise();
}

void ItemCollection::EndBulk() {
    // Only the outermost scope gets past this line; an end without a matching begin is ignored.
    if (_bulkDepth == 0 || --_bulkDepth > 0) return;
    // Each flag is cleared before its event is raised, so a listener that opens and closes a bulk
    // scope of its own does not raise the same change again.
    if (std::exchange(_heldLayoutChange, false) && _grid) _grid->LayoutChangedEvent.Raise();
    if (std::exchange(_heldChange, false)) CollectionChangedEvent.Raise();
}

void ItemCollection::EndLoad() {
    if (_loadDepth == 0 || --_loadDepth > 0) return;
    SettleUnplaced();
}

BulkChangeScope::BulkChangeScope(ItemCollection& collection) : _collection(&collection) {
    collection.BeginBulk();
}

// The count is fixed here, so a collection added while the scope is open does not get an EndBulk
// without its BeginBulk.
BulkChangeScope::BulkChangeScope(Inventory& inventory)
    : _inventory(&inventory), _count(inventory.CollectionCount()) {
    for (std::size_t i = 0; i < _count; ++i) inventory.CollectionAt(i).BeginBulk();
}

BulkChangeScope::~BulkChangeScope() {
    if (_collection) _collection->EndBulk();
    if (_inventory)
        for (std::size_t i = 0; i < _count; ++i) _inventory->CollectionAt(i).EndBulk();
}

ItemLoadScope::ItemLoadScope(ItemCollection& collection) : _collection(&collection) {
    collection.BeginLoad();
}

// Remembers the count for the same reason as the bulk scope: begins and ends must pair up for each
// collection.
ItemLoadScope::ItemLoadScope(Inventory& inventory)
    : _inventory(&inventory), _count(inventory.CollectionCount()) {
    for (std::size_t i = 0; i < _count; ++i) inventory.CollectionAt(i).BeginLoad();
}

ItemLoadScope::~ItemLoadScope() {
    if (_collection) _collection->EndLoad();
    if (_inventory)
        for (std::size_t i = 0; i < _count; ++i) _inventory->CollectionAt(i).EndLoad();
}

}  // namespace eng
