/*
 * Keeps items in a collection bound to a cell grid and puts whatever the grid cannot take on a
 * waiting list, so that both count as held and both are saved. Init builds the collection and
 * grid, and PostStartGame then subscribes to the collection's events. Items arrive through
 * AddItem, which may take only part, or through Keep, which queues the rest. A removal retries the
 * waiting list, and a load refills grid and list from one saved set of stacks.
 */
#include "Scripts/Game/UntakenItems/UnTakenItemsSystem.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Chests/ChestsSystem.h"
#include "Scripts/Game/Chests/MainStorageChest.h"
#include "Scripts/Game/Inventory/InventoryItemsSaver.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/World.h"

namespace game {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

namespace {

// Lets this system put items on the holding grid for one call, and only for it.
class AllowAdding {
public:
    // The permission is a plain switch, not a count: when an inner scope ends, adding is off for
    // an outer one too.
    explicit AllowAdding(UnTakenItemsInventoryItemShapeGridData* grid) : _grid(grid) {
        if (_grid) _grid->SetAllowAddingItem(true);
    }
    ~AllowAdding() {
        if (_grid) _grid->SetAllowAddingItem(false);
    }
    // A copy would switch adding off a second time when it is destroyed, so exactly one object
    // owns the scope.
    AllowAdding(const AllowAdding&) = delete;
    AllowAdding& operator=(const AllowAdding&) = delete;

private:
    UnTakenItemsInventoryItemShapeGridData* _grid;
};

}  // namespace

UnTakenItemsSystem::UnTakenItemsSystem() = default;
UnTakenItemsSystem::~UnTakenItemsSystem() {
    // The handlers capture this object, so they are taken off before its members are destroyed.
    if (_inventoryCollection && _isSubscribed) {
        _inventoryCollection->ItemAddedEvent.Remove(&_addedHandle);
        _inventoryCollection->ItemRemovedEvent.Remove(&_removedHandle);
        _inventoryCollection->CollectionChangedEvent.Remove(&_changedHandle);
    }
    if (_itemShapeGridData) _itemShapeGridData->Bind(nullptr);
}

void UnTakenItemsSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_gridSize", _gridSize);
}

void UnTakenItemsSystem::Init(Game& game) {
    _game = &game;
    Build();
}

void UnTakenItemsSystem::Build() {
    // A second Init replaces the game pointer but keeps the collection and its items.
    if (_inventoryCollection) return;
    _registry = &GetWorld().Service<eng::ItemRegistry>();
    // Each side is raised to at least one cell: a 0x6 setting gives a 1x6 grid.
    const int width = std::max(1, _gridSize._width);
    const int height = std::max(1, _gridSize._height);
    if (width != _gridSize._width || height != _gridSize._height)
        eng::Log::Error(fmt::format("UnTakenItemsSystem. Grid {}x{} is empty; {}x{} is used",
                                    _gridSize._width, _gridSize._height, width, height));
    _inventoryCollection = _inventory.AddCollection(std::string(InventoryCollectionMame));
    _itemShapeGridData = std::make_unique<UnTakenItemsInventoryItemShapeGridData>(width, height);
    _itemShapeGridData->Bind(_inventoryCollection);
}

void UnTakenItemsSystem::PostStartGame() {
    // A second call would subscribe twice and raise each change twice; before Init there is no
    // collection to listen to.
    if (_isSubscribed || !_inventoryCollection) return;
    _isSubscribed = true;
    _addedHandle = _inventoryCollection->ItemAddedEvent.Add([this](const eng::ItemInfo&) { OnChanged(); });
    _removedHandle = _inventoryCollection->ItemRemovedEvent.Add([this](const eng::ItemInfo&) {
        // The freed cells are offered to the waiting items first, so the notice that follows
        // describes the refilled grid.
        PlaceWaitingItems();
        OnChanged();
    });
    // A load changes the collection in one bulk, which raises only this.
    _changedHandle = _inventoryCollection->CollectionChangedEvent.Add([this] { OnChanged(); });
}

void UnTakenItemsSystem::OnChanged() {
    UnTakenItemsChangedEvent.Raise(HasItems());
}

int UnTakenItemsSystem::AddItem(const eng::ItemDefinition& item, int amount) {
    return AddItem(eng::ItemInfo{&item, amount});
}

int UnTakenItemsSystem::AddItem(const eng::ItemInfo& info) {
    // A null item, an amount of zero or less, or a call before Init adds nothing and returns 0.
    if (!_inventoryCollection || !info.item || info.amount <= 0) return 0;
    // Lives until the return, so it covers the whole Add call below.
    AllowAdding allow(_itemShapeGridData.get());
    return _inventoryCollection->Add(eng::ItemInfo{info.item, info.amount});
}

void UnTakenItemsSystem::SettleCellLessStacks() {
    if (!_inventoryCollection || !_game) return;
    ChestsSystem* chests = _game->GetChestsSystem();
    MainStorageChest* chest = chests ? chests->GetMainStorageChest() : nullptr;
    if (!chest) return;
    for (const eng::ItemInfo& info : chest->TakeCellLessItems()) {
        eng::Log::Info(fmt::format("UnTakenItemsSystem. '{}' x{} has no cell in the chest; it waits here",
                                   info.item->Name(), info.amount));
        Keep(*info.item, info.amount);
    }
}

void UnTakenItemsSystem::Keep(const eng::ItemDefinition& item, int amount) {
    if (amount <= 0) return;
    // If 10 are kept and the grid takes 6, the other 4 go on the waiting list.
    const int left = amount - AddItem(item, amount);
    if (left <= 0) return;
    _waiting.push_back({&item, left});
    // Queuing leaves the collection untouched, so none of its events fires and the change is
    // announced here.
    OnChanged();
}

void UnTakenItemsSystem::PlaceWaitingItems() {
    if (_waiting.empty()) return;
    // Entries are tried in the order they came, each as far as it fits: 4 waiting with room for 1
    // leaves 3.
    for (eng::ItemInfo& info : _waiting) info.amount -= AddItem(*info.item, info.amount);
    // Emptied entries are erased only after the loop, because erasing inside it would invalidate
    // the iteration.
    std::erase_if(_waiting, [](const eng::ItemInfo& info) { return info.amount <= 0; });
}

dj::SaveMap UnTakenItemsSystem::SaveToDictionary() const {
    dj::SaveMap map;
    if (!_inventoryCollection) return map;
    // With nothing waiting, the collection already holds everything and is saved directly.
    if (_waiting.empty()) {
        DE::SetDictionary(map, "Inv", InventoryItemsSaver::SaveToDictionary(_inventory));
        return map;
    }
    // The waiting items are saved as stacks after the placed ones, in the same one collection.
    eng::Inventory all("Untaken items");
    eng::ItemCollection* collection = all.AddCollection(std::string(InventoryCollectionMame));
    // ForceAdd into a temporary inventory without a grid takes the waiting stacks as well,
    // although the real grid has no room for them.
    for (const eng::ItemStack* stack : _inventoryCollection->Stacks())
        collection->ForceAdd(*stack->Item(), stack->Amount());
    for (const eng::ItemInfo& info : _waiting) collection->ForceAdd(*info.item, info.amount);
    DE::SetDictionary(map, "Inv", InventoryItemsSaver::SaveToDictionary(all));
    return map;
}

void UnTakenItemsSystem::LoadFromDictionary(const dj::SaveMap* map) {
    if (!_inventoryCollection || !_registry) {
        if (map) eng::Log::Error("UnTakenItemsSystem. LoadFromDictionary before Init");
        return;
    }
    // Read without a grid, so that nothing is dropped for want of a cell, then placed as far as it goes.
    eng::Inventory all("Untaken items");
    eng::ItemCollection* collection = all.AddCollection(std::string(InventoryCollectionMame));
    InventoryItemsSaver::LoadFromDictionary(DE::GetDictionary(map, "Inv"), all, *_registry);
    // The saved stacks already include those that were waiting at the time, so an old list left
    // here would be added on top of them.
    _waiting.clear();
    {
        // The scope ends after the waiting list is filled, so listeners get one notice and
        // HasItems is already final. RemoveAll inside it does not set off PlaceWaitingItems for
        // single removals.
        eng::BulkChangeScope bulk(*_inventoryCollection);
        _inventoryCollection->RemoveAll();
        for (const eng::ItemStack* stack : collection->Stacks()) {
            // A saved stack of 5 with room for 3 places 3 and leaves 2 waiting.
            const int left = stack->Amount() - AddItem(*stack->Item(), stack->Amount());
            if (left > 0) _waiting.push_back({stack->Item(), left});
        }
    }
    if (!_waiting.empty())
        eng::Log::Info(
            fmt::format("UnTakenItemsSystem. {} stacks wait for room in the holding grid", _waiting.size()));
}

}  // namespace game
