#include "Scripts/Game/UntakenItems/UnTakenItemsSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game/Inventory/InventoryItemsSaver.h"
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
    explicit AllowAdding(UnTakenItemsInventoryItemShapeGridData* grid) : _grid(grid) {
        if (_grid) _grid->SetAllowAddingItem(true);
    }
    ~AllowAdding() {
        if (_grid) _grid->SetAllowAddingItem(false);
    }
    AllowAdding(const AllowAdding&) = delete;
    AllowAdding& operator=(const AllowAdding&) = delete;

private:
    UnTakenItemsInventoryItemShapeGridData* _grid;
};

}  // namespace

UnTakenItemsSystem::UnTakenItemsSystem() = default;
UnTakenItemsSystem::~UnTakenItemsSystem() {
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
    if (_inventoryCollection) return;
    _registry = &GetWorld().Service<eng::ItemRegistry>();
    const int width = std::max(1, _gridSize._width);
    const int height = std::max(1, _gridSize._height);
    if (width != _gridSize._width || height != _gridSize._height)
        eng::Log::Error(fmt::format("UnTakenItemsSystem. Grid {}x{} is empty; {}x{} is used", _gridSize._width,
                                    _gridSize._height, width, height));
    _inventoryCollection = _inventory.AddCollection(std::string(InventoryCollectionMame));
    _itemShapeGridData = std::make_unique<UnTakenItemsInventoryItemShapeGridData>(width, height);
    _itemShapeGridData->Bind(_inventoryCollection);
}

void UnTakenItemsSystem::PostStartGame() {
    if (_isSubscribed || !_inventoryCollection) return;
    _isSubscribed = true;
    _addedHandle = _inventoryCollection->ItemAddedEvent.Add([this](const eng::ItemInfo&) { OnChanged(); });
    _removedHandle = _inventoryCollection->ItemRemovedEvent.Add([this](const eng::ItemInfo&) { OnChanged(); });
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
    if (!_inventoryCollection || !info.item || info.amount <= 0) return 0;
    AllowAdding allow(_itemShapeGridData.get());
    return _inventoryCollection->Add(eng::ItemInfo{info.item, info.amount});
}

dj::SaveMap UnTakenItemsSystem::SaveToDictionary() const {
    dj::SaveMap map;
    if (_inventoryCollection) DE::SetDictionary(map, "Inv", InventoryItemsSaver::SaveToDictionary(_inventory));
    return map;
}

void UnTakenItemsSystem::LoadFromDictionary(const dj::SaveMap* map) {
    if (!_inventoryCollection || !_registry) {
        if (map) eng::Log::Error("UnTakenItemsSystem. LoadFromDictionary before Init");
        return;
    }
    AllowAdding allow(_itemShapeGridData.get());
    InventoryItemsSaver::LoadFromDictionary(DE::GetDictionary(map, "Inv"), _inventory, *_registry);
}

}  // namespace game
