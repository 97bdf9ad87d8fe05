#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/inventory/ItemStack.h"

namespace eng {

class Inventory;
class ItemDefinition;
class ShapeGrid;

// Where a forced add put its stack: the collection (this one, or an overflow collection further on) and the
// new stack; both null when no collection on the way would take it.
struct ForcedAddResult {
    ItemCollection* collection = nullptr;
    const ItemStack* stack = nullptr;
    bool overflowed = false;

    bool Placed() const { return stack != nullptr; }
};

// A named, ordered list of stacks. New units first fill the stacks of the same item in order, up to the
// item's stack size, then open new stacks at the end; with a shape grid bound, every new stack needs a
// place on it, so the grid limits what the collection takes.
//
// Notifications: each call that changes the collection raises ItemAddedEvent or ItemRemovedEvent once
// (the info carries the total amount and the last stack it touched; RemoveAll raises one per stack), then
// CollectionChangedEvent once. Inside a BulkChangeScope nothing is raised until the scope closes, which
// raises CollectionChangedEvent once if anything changed.
class ItemCollection {
public:
    explicit ItemCollection(std::string name);
    virtual ~ItemCollection();
    ItemCollection(const ItemCollection&) = delete;
    ItemCollection& operator=(const ItemCollection&) = delete;

    // The identity a save finds it by; unique within its inventory.
    const std::string& Name() const { return _name; }
    Inventory* Owner() const { return _owner; }
    ShapeGrid* Grid() const { return _grid; }

    // In collection order; the pointers stay valid while the stacks are live.
    std::span<ItemStack* const> Stacks() const { return _stacks; }
    std::size_t StackCount() const { return _stacks.size(); }
    bool IsEmpty() const { return _stacks.empty(); }
    bool Contains(const ItemDefinition& item) const;
    // This exact, still live stack.
    bool ContainsStack(const ItemStack& stack) const { return stack._collection == this && stack._live; }
    bool ContainsStack(const ItemInfo& info) const;
    int GetAmount(const ItemDefinition& item) const;
    const ItemStack* FindStack(const ItemDefinition& item) const;

    // How many of `amount` units Add would take now (0 to amount).
    virtual int CanAdd(const ItemDefinition& item, int amount) const;
    int CanAdd(const ItemInfo& info) const { return info.item ? CanAdd(*info.item, info.amount) : 0; }
    // Adds as much of `amount` as fits and answers how much that was.
    virtual int Add(const ItemDefinition& item, int amount);
    int Add(const ItemInfo& info) { return info.item ? Add(*info.item, info.amount) : 0; }

    // Up to info.amount from the info's own stack; 0 when that stack is not live here.
    int RemoveFromStack(const ItemInfo& info);
    // Up to `amount` units of the item, taken from the last stacks first.
    int Remove(const ItemDefinition& item, int amount);
    // From the info's stack when it lies here, otherwise by its item.
    int Remove(const ItemInfo& info);
    void RemoveAll();

    // For loading: a separate new stack of exactly `amount` (the stack size and the stack limit do not
    // apply). On a grid it goes to `placement` when that is free, else to the first free place; inside an
    // ItemLoadScope it waits for the saved layout instead. What finds no place goes to the overflow
    // collection (and on along its overflow), never nowhere while one of them has room.
    ForcedAddResult ForceAdd(const ItemDefinition& item, int amount,
                             const ItemPlacement* placement = nullptr) {
        return ForceAddAt(item, amount, placement, 0);
    }
    // Where forced adds and layout changes send stacks that find no place here (the trash, a holding area).
    void SetOverflowCollection(ItemCollection* overflow) {
        _overflow = overflow == this ? nullptr : overflow;
    }
    ItemCollection* OverflowCollection() const { return _overflow; }

    // At most this many stacks; 0 means no limit.
    void SetStackLimit(int limit) { _stackLimit = limit < 0 ? 0 : limit; }
    int StackLimit() const { return _stackLimit; }

    // Writes up to buffer.size() item infos in collection order and answers the number of stacks.
    std::size_t GetItemInfos(std::span<ItemInfo> buffer) const;
    // Appends one item info per stack; a buffer that is kept and cleared by its owner stops allocating.
    void GetItemInfos(std::vector<ItemInfo>& buffer) const;

    Event<const ItemInfo&> ItemAddedEvent;
    Event<const ItemInfo&> ItemRemovedEvent;
    Event<> CollectionChangedEvent;

protected:
    // A stack taken from the pool and put at `position` of the stack order (clamped to the end).
    ItemStack* CreateStack(const ItemDefinition& item, int amount, std::size_t position);
    // Takes the stack off the grid and out of the order; its object goes back to the pool.
    void ReleaseStack(ItemStack& stack);
    ItemStack* MutableStack(const ItemStack* stack) const;
    // The stack order itself, for a subclass that keeps its own order (same stacks, other positions).
    std::span<ItemStack*> StackOrder() { return _stacks; }
    virtual void OnStackReleased(ItemStack& stack) {}
    virtual bool SupportsGrid() const { return true; }
    virtual ForcedAddResult ForceAddAt(const ItemDefinition& item, int amount, const ItemPlacement* placement,
                                       int depth);
    ForcedAddResult SendToOverflow(const ItemDefinition& item, int amount, int depth);
    void NotifyAdded(const ItemInfo& info);
    void NotifyRemoved(const ItemInfo& info);
    void NotifyChanged();
    bool IsHoldingBack() const { return _bulkDepth > 0; }

private:
    friend class BulkChangeScope;
    friend class Inventory;
    friend class ItemLoadScope;
    friend class ShapeGrid;

    // Stacks that a load or a layout change left without a cell take the first free place, or overflow.
    void SettleUnplaced();
    void BeginBulk() { ++_bulkDepth; }
    void EndBulk();
    void BeginLoad() { ++_loadDepth; }
    void EndLoad();

    std::string _name;
    Inventory* _owner = nullptr;
    ShapeGrid* _grid = nullptr;
    ItemCollection* _overflow = nullptr;
    int _stackLimit = 0;
    std::vector<ItemStack*> _stacks;
    std::vector<std::unique_ptr<ItemStack>> _pool;
    std::vector<ItemStack*> _free;
    std::uint64_t _lastSerial = 0;
    int _bulkDepth = 0;
    bool _heldChange = false;
    bool _heldLayoutChange = false;
    int _loadDepth = 0;
    bool _hasUnplaced = false;
};

// Holds back the notifications of a collection, or of every collection of an inventory, until it closes;
// then each collection that changed raises CollectionChangedEvent once. Scopes nest.
class BulkChangeScope {
public:
    explicit BulkChangeScope(ItemCollection& collection);
    explicit BulkChangeScope(Inventory& inventory);
    ~BulkChangeScope();
    BulkChangeScope(const BulkChangeScope&) = delete;
    BulkChangeScope& operator=(const BulkChangeScope&) = delete;

private:
    ItemCollection* _collection = nullptr;
    Inventory* _inventory = nullptr;
    std::size_t _count = 0;
};

// A load in progress: forced adds without a free saved placement wait for ShapeGrid::SetCells instead of
// taking the first free cells, so a tight saved layout is not lost to first-fit order. When the scope
// closes, whatever still has no cell takes the first free place or goes to overflow. Open it inside the
// BulkChangeScope of the same load, so that closing it belongs to the one change.
class ItemLoadScope {
public:
    explicit ItemLoadScope(ItemCollection& collection);
    explicit ItemLoadScope(Inventory& inventory);
    ~ItemLoadScope();
    ItemLoadScope(const ItemLoadScope&) = delete;
    ItemLoadScope& operator=(const ItemLoadScope&) = delete;

private:
    ItemCollection* _collection = nullptr;
    Inventory* _inventory = nullptr;
    std::size_t _count = 0;
};

}  // namespace eng
