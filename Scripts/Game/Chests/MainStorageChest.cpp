/*
 * Keeps stored items in one collection bound to a shape grid, and opens cells of that grid
 * according to the level. Build creates both once, and Prepare must follow each level change
 * because it copies the level's cell count into the grid. Saving writes level, items and layout;
 * loading restores them in that order and keeps aside what finds no open cell until
 * TakeCellLessItems collects it.
 */
#include "Scripts/Game/Chests/MainStorageChest.h"

#include <algorithm>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Inventory/InventoryItemsSaver.h"
#include "Scripts/Game/Inventory/InventoryShapeGridSaver.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/World.h"

namespace game {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

MainStorageChest::MainStorageChest() = default;
MainStorageChest::~MainStorageChest() {
    // The destructor body runs before the members are destroyed, so the grid lets go of the
    // collection while both still exist.
    if (_itemShapeGridData) _itemShapeGridData->Bind(nullptr);
}

void MainStorageChest::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_gridSize", _gridSize);
    visitor.Field("_chestData", _chestData);
}

void MainStorageChest::Init(Game& game) {
    _analyticsSystem = game.GetAnalyticsSystem();
    Build(GetWorld().Service<eng::ItemRegistry>());
}

void MainStorageChest::Build(const eng::ItemRegistry& registry) {
    // The collection doubles as the "already built" mark, so a second Build or Init leaves items
    // and grid as they are.
    if (_collection) return;
    _registry = &registry;
    _chestData.Resolve(registry);
    if (_chestData._upgrades.empty()) {
        eng::Log::Error("MainStorageChest. The level table is empty; one level with every cell open is used");
        _chestData._upgrades.push_back({_gridSize._width * _gridSize._height, {}, 0});
    }
    // A side of zero or less becomes 1, so the grid has at least one cell.
    const int width = std::max(1, _gridSize._width);
    const int height = std::max(1, _gridSize._height);
    if (width != _gridSize._width || height != _gridSize._height)
        eng::Log::Error(fmt::format("MainStorageChest. Grid {}x{} is empty; {}x{} is used", _gridSize._width,
                                    _gridSize._height, width, height));
    _collection = _inventory.AddCollection("Main");
    _itemShapeGridData = std::make_unique<ChestItemShapeGridData>(width, height);
    _itemShapeGridData->Bind(_collection);
    Prepare();
}

void MainStorageChest::SetLevelIndex(int levelIndex) {
    // std::clamp needs an upper bound no lower than the lower one, so a negative MaxLevelIndex is
    // raised to 0 first. With a maximum of 3, a request for 7 gives level 3 and a log line.
    _levelIndex = std::clamp(levelIndex, 0, std::max(0, MaxLevelIndex()));
    if (_levelIndex != levelIndex)
        eng::Log::Error(fmt::format("MainStorageChest. Level {} is out of 0..{}; {} is used", levelIndex,
                                    MaxLevelIndex(), _levelIndex));
    Prepare();
}

int MainStorageChest::UnlockedSlotsCount() const {
    const ChestUpgradeData* level = _chestData.GetUpgrade(_levelIndex);
    return level ? level->_unlockedSlotsCount : 0;
}

std::vector<AmountItem> MainStorageChest::NextUpgradeIngredientItems() const {
    // A level's entry holds the price of reaching it, so at level 0 the price comes from entry 1.
    // At the last level there is no next entry, and the list is empty.
    const ChestUpgradeData* next = _chestData.GetUpgrade(_levelIndex + 1);
    return next ? next->_ingredientItems : std::vector<AmountItem>{};
}

int MainStorageChest::NextUpgradeKeysPrice() const {
    const ChestUpgradeData* next = _chestData.GetUpgrade(_levelIndex + 1);
    return next ? next->_keysPrice : 0;
}

void MainStorageChest::Upgrade() {
    if (!IsUpgradeAvailable()) {
        eng::Log::Error(fmt::format("Can't upgrade chest. Already max level. level: {}. maxLevel: {}",
                                    _levelIndex, MaxLevelIndex()));
        return;
    }
    // The level goes up before Prepare, which reads the cell count for the current level.
    // Analytics then gets the level reached: the first upgrade from 0 sends "1".
    ++_levelIndex;
    Prepare();
    if (_analyticsSystem) _analyticsSystem->LogGameEvent("MainChestUpgrade", std::to_string(_levelIndex));
}

void MainStorageChest::Prepare() {
    // The grid does not exist until Build has made it, so an earlier level change only stores the
    // index.
    if (_itemShapeGridData) _itemShapeGridData->SetUnlockedSlotsCount(UnlockedSlotsCount());
}

bool MainStorageChest::HasItem(const eng::ItemDefinition& item) const {
    return _collection && _collection->Contains(item);
}

int MainStorageChest::AddItem(const eng::ItemInfo& info) {
    // Returns 0 before Build, for a null item and for an amount of zero or less. Otherwise a
    // partial add stands: if 6 of 10 fit, 6 stay in the chest, the shortfall is logged and 6 is
    // returned.
    if (!_collection || !info.item || info.amount <= 0) return 0;
    const int added = _collection->Add(info);
    if (added < info.amount)
        eng::Log::Error(fmt::format("MainStorageChest. AddItem {} x{}: only {} fit", info.item->Name(),
                                    info.amount, added));
    return added;
}

void MainStorageChest::RemoveAllItems() {
    if (_collection) _collection->RemoveAll();
}

dj::SaveMap MainStorageChest::SaveToDictionary() const {
    dj::SaveMap map;
    DE::SetInt(map, "Level", _levelIndex, 0);
    DE::SetDictionary(map, "Inventory", InventoryItemsSaver::SaveToDictionary(_inventory));
    if (_itemShapeGridData)
        DE::SetDictionary(map, "InventoryShape",
                          InventoryShapeGridSaver::SaveToDictionary(*_itemShapeGridData));
    return map;
}

void MainStorageChest::LoadFromDictionary(const dj::SaveMap* map) {
    if (!_collection || !_registry) {
        if (map) eng::Log::Error("MainStorageChest. LoadFromDictionary before Init");
        return;
    }
    // The level comes first because it decides how many cells are open when the items below look
    // for a place.
    SetLevelIndex(DE::GetInt(map, "Level", 0));
    // Leftovers of an earlier load that nobody took are dropped here, so they cannot mix with this
    // save's.
    _cellLessItems.clear();
    eng::BulkChangeScope bulk(_inventory);
    {
        // Read without a grid first: a save holding more stacks than the grid has cells keeps them all.
        eng::Inventory read("Main storage chest");
        eng::ItemCollection* readCollection = read.AddCollection("Main");
        InventoryItemsSaver::LoadFromDictionary(DE::GetDictionary(map, "Inventory"), read, *_registry);
        eng::ItemLoadScope load(_inventory);
        // The old contents go before the saved stacks come in, so loading replaces the chest's
        // items instead of adding to them.
        _collection->RemoveAll();
        for (const eng::ItemStack* stack : readCollection->Stacks())
            _collection->ForceAdd(*stack->Item(), stack->Amount());
        InventoryShapeGridSaver::LoadFromDictionary(DE::GetDictionary(map, "InventoryShape"),
                                                    *_itemShapeGridData);
        // The end of the load would drop what finds no cell; it is taken out first and given another go.
        std::vector<eng::ItemInfo> infos;
        // The infos are collected into a separate list, so removing stacks does not disturb the
        // loop over them.
        _collection->GetItemInfos(infos);
        for (const eng::ItemInfo& info : infos)
            if (info.stack && !info.stack->IsPlaced()) {
                // Only item and amount are kept, not the stack pointer, because the stack is
                // removed on the next line.
                _cellLessItems.push_back({info.item, info.amount});
                _collection->RemoveFromStack(info);
            }
    }
    // This retry runs after the load scope has closed. If 4 of 10 now fit, the entry keeps 6; an
    // entry brought down to 0 is erased below.
    for (eng::ItemInfo& info : _cellLessItems) info.amount -= _collection->Add(*info.item, info.amount);
    std::erase_if(_cellLessItems, [](const eng::ItemInfo& info) { return info.amount <= 0; });
}

std::vector<eng::ItemInfo> MainStorageChest::TakeCellLessItems() {
    // The exchange leaves an empty list behind, so a second call cannot hand out the same items
    // again.
    return std::exchange(_cellLessItems, {});
}

}  // namespace game
