/*
 * Holds what the player carries: a main collection and an equipment collection in one inventory,
 * plus additional inventories that each have their own collection and grid. Build creates them
 * once from the configured settings, PostStartGame forwards their changes as one event, and saving
 * and loading work on the built structure. Queries, additions and removals try the main collection
 * first and then the additional ones currently available, a number kept apart from how many exist.
 * Stacks that find no place overflow into the trash when there is one.
 */
#include "Scripts/Game/Inventory/PlayerInventory.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Inventory/InventoryItemsSaver.h"
#include "Scripts/Game/Inventory/InventoryShapeGridSaver.h"
#include "Scripts/Game/Inventory/PlayerInventoryTrash.h"
#include "Scripts/Game/Items/AmountItem.h"
#include "Scripts/Game/Items/ItemsHelper.h"
#include "Scripts/Game/LoadedValues.h"
#include "Scripts/Game/UI/Animations/UIAnimationsSystem.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessagesSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/World.h"

namespace game {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

PlayerInventory::PlayerInventory() = default;

PlayerInventory::~PlayerInventory() {
    // Grids unbind from collections that are still alive.
    _mainGrid.reset();
    _additionalGrids.clear();
}

void PlayerInventory::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_inventoryShapeGridData", _inventoryShapeGridData);
    visitor.Field("_inventoryShapeGridDatas", _inventoryShapeGridDatas);
    visitor.Field("_equipmentSlots", _equipmentSlots);
    visitor.Field("_trash", _trash);
}

void PlayerInventory::Configure(InventoryGridSettings mainGrid,
                                std::vector<InventoryGridSettings> additionalGrids,
                                std::vector<EquipmentSlotSettings> equipmentSlots,
                                PlayerInventoryTrash* trash) {
    // Build reads these settings only once, so they have to be in place before Init or
    // InitStandalone; later changes do not resize existing grids.
    _inventoryShapeGridData = mainGrid;
    _inventoryShapeGridDatas = std::move(additionalGrids);
    _equipmentSlots = std::move(equipmentSlots);
    _trash = trash;
}

void PlayerInventory::Init(Game& game) {
    // Stored before building. In a standalone inventory it stays null, and messages, item
    // animations and analytics are then skipped.
    _game = &game;
    Build();
}

void PlayerInventory::InitStandalone() {
    Build();
}

void PlayerInventory::Build() {
    // A second call would add the collections again and leave the grids bound to the old ones.
    if (_isBuilt) return;
    _isBuilt = true;
    _registry = &GetWorld().Service<eng::ItemRegistry>();

    _inventoryCollection = _inventory.AddCollection(std::string(InventoryCollectionMame));
    std::vector<eng::EquipmentSlot> slots;
    for (const EquipmentSlotSettings& settings : _equipmentSlots) {
        const eng::ItemCategory* category = nullptr;
        if (!settings._category.empty()) {
            category = _registry->FindCategory(settings._category);
            // An unknown category is only logged. The slot is still created, with a null category
            // just like a slot whose category name is empty, so slot positions stay as configured.
            if (!category)
                eng::Log::Error(
                    fmt::format("PlayerInventory. Equipment slot '{}' names the unknown category '{}'",
                                settings._name, settings._category));
        }
        slots.push_back({settings._name, category});
    }
    _equipmentCollection =
        _inventory.AddEquipmentCollection(std::string(EquipmentCollectionMame), std::move(slots));

    _mainGrid = std::make_unique<PlayerInventoryItemShapeGridData>(_inventoryShapeGridData._width,
                                                                   _inventoryShapeGridData._height);
    _mainGrid->SetPlayerInventory(this);
    _mainGrid->Bind(_inventoryCollection);

    // The three vectors filled here run in parallel: index i names the collection, grid and
    // inventory of the same additional inventory. Saving and loading index the grids by inventory
    // position, so add to or remove from all of them together.
    for (std::size_t i = 0; i < _inventoryShapeGridDatas.size(); ++i) {
        auto inventory = std::make_unique<eng::Inventory>(fmt::format("Additional {}", i));
        eng::ItemCollection* collection = inventory->AddCollection(std::string(InventoryCollectionMame));
        auto grid = std::make_unique<PlayerInventoryItemShapeGridData>(_inventoryShapeGridDatas[i]._width,
                                                                       _inventoryShapeGridDatas[i]._height,
                                                                       true, static_cast<int>(i));
        grid->SetPlayerInventory(this);
        grid->Bind(collection);
        _additionalInventoryCollections.push_back(collection);
        _additionalGrids.push_back(std::move(grid));
        _inventories.push_back(std::move(inventory));
    }
    // One counter per additional inventory, starting at zero. The size of this vector is also what
    // IsValidAdditionalIndex checks against.
    _unlockedSlotsCounts.assign(_inventories.size(), 0);

    if (_trash) {
        // The trash is initialised before its collection is handed out as the overflow target
        // below.
        _trash->Init();
        // Stacks a load or a smaller grid cannot place wait in the trash instead of vanishing.
        _inventoryCollection->SetOverflowCollection(_trash->TrashCollection());
        for (eng::ItemCollection* collection : _additionalInventoryCollections)
            collection->SetOverflowCollection(_trash->TrashCollection());
    }
}

void PlayerInventory::PostStartGame() {
    if (_trash) _trash->PostStartGame();
    // Without a built collection the flag stays unset, so a later call can still subscribe. Once
    // set, it prevents duplicate handlers.
    if (_isSubscribed || !_inventoryCollection) return;
    _isSubscribed = true;
    auto subscribe = [this](eng::ItemCollection& collection) {
        collection.ItemAddedEvent.Add([this](const eng::ItemInfo&) { InventoryItemsChangedEvent.Raise(); });
        collection.ItemRemovedEvent.Add([this](const eng::ItemInfo&) { InventoryItemsChangedEvent.Raise(); });
    };
    subscribe(*_inventoryCollection);
    // Subscribes to all additional collections, including those not available yet, so no further
    // subscription is needed when one becomes available. Equipment is left out and does not raise
    // this event from here.
    for (eng::ItemCollection* collection : _additionalInventoryCollections) subscribe(*collection);
}

int PlayerInventory::CarriedAdditionalCount() const {
    // The available count can grow past the number of collections, because
    // AddAvailableAdditionalInventory does not cap it. Clamping here keeps the loops that index by
    // it in range: 3 available with 2 built gives 2.
    return std::clamp(_availableAdditionalInventoriesCount, 0,
                      static_cast<int>(_additionalInventoryCollections.size()));
}

bool PlayerInventory::IsCarriedCollection(const eng::ItemCollection* collection) const {
    if (!collection) return false;
    // Neither the equipment collection nor an additional one beyond the available count is treated
    // as carried.
    if (collection == _inventoryCollection) return true;
    for (int i = 0; i < CarriedAdditionalCount(); ++i)
        if (_additionalInventoryCollections[static_cast<std::size_t>(i)] == collection) return true;
    return false;
}

bool PlayerInventory::HasItem(const eng::ItemDefinition& item) const {
    // Looks through carried collections only; an item that is just equipped gives false.
    if (_inventoryCollection && _inventoryCollection->Contains(item)) return true;
    for (int i = 0; i < CarriedAdditionalCount(); ++i)
        if (_additionalInventoryCollections[static_cast<std::size_t>(i)]->Contains(item)) return true;
    return false;
}

bool PlayerInventory::ContainsItemStack(const eng::ItemInfo& stack) const {
    if (_inventoryCollection && _inventoryCollection->ContainsStack(stack)) return true;
    for (int i = 0; i < CarriedAdditionalCount(); ++i)
        if (_additionalInventoryCollections[static_cast<std::size_t>(i)]->ContainsStack(stack)) return true;
    return false;
}

int PlayerInventory::GetItemAmount(const eng::ItemDefinition& item) const {
    // Equipped pieces are not part of this sum; GetEquippedItemAmount counts those.
    int amount = _inventoryCollection ? _inventoryCollection->GetAmount(item) : 0;
    for (int i = 0; i < CarriedAdditionalCount(); ++i)
        amount += _additionalInventoryCollections[static_cast<std::size_t>(i)]->GetAmount(item);
    return amount;
}

int PlayerInventory::GetEquippedItemAmount(const eng::ItemDefinition& item) const {
    return _equipmentCollection ? _equipmentCollection->GetAmount(item) : 0;
}

eng::ItemInfo PlayerInventory::GetEquippedItem(const eng::ItemCategory& category) const {
    if (!_equipmentCollection) return {};
    // Returns the first match in stack order, or an empty ItemInfo when nothing equipped belongs
    // to the category.
    for (const eng::ItemStack* stack : _equipmentCollection->Stacks())
        if (stack->Item() && stack->Item()->IsInCategory(category)) return eng::ItemInfo::FromStack(*stack);
    return {};
}

template <class Fn>
bool PlayerInventory::AnyHeldStack(Fn&& fn) const {
    // Calls fn for the stacks of one collection and stops at the first true. Callers that need to
    // see all held stacks return false from fn. The stacks are iterated directly, so fn should not
    // add or remove items.
    auto walk = [&](const eng::ItemCollection* collection) {
        if (!collection) return false;
        for (const eng::ItemStack* stack : collection->Stacks())
            if (fn(*stack)) return true;
        return false;
    };
    if (walk(_inventoryCollection)) return true;
    for (int i = 0; i < CarriedAdditionalCount(); ++i)
        if (walk(_additionalInventoryCollections[static_cast<std::size_t>(i)])) return true;
    // Equipment comes last, and FindUsable depends on that order.
    return walk(_equipmentCollection);
}

bool PlayerInventory::HasItemUsableTypeInInventory(ItemUsableType type) const {
    return AnyHeldStack([type](const eng::ItemStack& stack) {
        ItemUsableType found = ItemUsableType::NotSet;
        return ItemsHelper::TryGetItemUsableType(stack.Item(), found) && found == type;
    });
}

eng::ItemInfo PlayerInventory::FindUsable(ItemUsableType type, bool withEquipment) const {
    eng::ItemInfo result;
    AnyHeldStack([&](const eng::ItemStack& stack) {
        // Returning true ends the walk with an empty result. This is correct only because
        // equipment is visited after the carried collections, so reaching it means they held no
        // match.
        if (!withEquipment && stack.Collection() == _equipmentCollection) return true;
        ItemUsableType found = ItemUsableType::NotSet;
        if (!ItemsHelper::TryGetItemUsableType(stack.Item(), found) || found != type) return false;
        // The first match wins: main collection, then additional ones by index, then equipment if
        // allowed.
        result = eng::ItemInfo::FromStack(stack);
        return true;
    });
    return result;
}

eng::ItemInfo PlayerInventory::GetUsableItemInInventory(ItemUsableType type) const {
    return FindUsable(type, true);
}

eng::ItemInfo PlayerInventory::GetUsableItemInCarriedCollections(ItemUsableType type) const {
    return FindUsable(type, false);
}

float PlayerInventory::GetItemsPassiveEffectValue(ItemPassiveEffectType type) const {
    float sum = 0.0f;
    AnyHeldStack([&](const eng::ItemStack& stack) {
        ItemPassiveEffectType found = ItemPassiveEffectType::None;
        if (!ItemsHelper::TryGetItemWithPassiveEffect(stack.Item(), found) || found != type) return false;
        float value = 0.0f;
        // Counted once per stack, not per piece. A stack of 5 with value 0.1 and another stack
        // with 0.2 give 0.3. An item of the right type without the value is logged and adds
        // nothing.
        if (stack.Item()->TryGetFloat(PassiveEffectValueName, value))
            sum += value;
        else
            eng::Log::Error("Item. Attribute 'PassiveEffectValue' is not exist at item '" +
                            stack.Item()->Name() + "'");
        // Keeps the walk going, since the sum needs all matching stacks.
        return false;
    });
    return sum;
}

std::vector<eng::ItemInfo> PlayerInventory::GetAllItems() const {
    std::vector<eng::ItemInfo> items;
    AnyHeldStack([&](const eng::ItemStack& stack) {
        // Equipped items are included, after the carried ones. Stacks without an item are dropped,
        // so readers of the list can rely on the item being set.
        if (stack.Item()) items.push_back(eng::ItemInfo::FromStack(stack));
        return false;
    });
    return items;
}

bool PlayerInventory::IsValidAdditionalIndex(int index) const {
    return index >= 0 && index < static_cast<int>(_unlockedSlotsCounts.size());
}

int PlayerInventory::UnlockedSlotsCountQuiet(int index) const {
    // Same value as GetUnlockedSlotsCount, but a wrong index gives 0 without an error in the log.
    return IsValidAdditionalIndex(index) ? _unlockedSlotsCounts[static_cast<std::size_t>(index)] : 0;
}

int PlayerInventory::GetUnlockedSlotsCount(int index) const {
    if (!IsValidAdditionalIndex(index)) {
        eng::Log::Error(fmt::format("Wrong additionalInventoryIndex: {}. _unlockedSlotsCounts: {}", index,
                                    _unlockedSlotsCounts.size()));
        return 0;
    }
    return _unlockedSlotsCounts[static_cast<std::size_t>(index)];
}

int PlayerInventory::GetNextUnlockSlotPrice(int index) const {
    if (!IsValidAdditionalIndex(index)) {
        eng::Log::Error(fmt::format("Wrong additionalInventoryIndex: {}. _unlockedSlotsCounts: {}", index,
                                    _unlockedSlotsCounts.size()));
        // A wrong index yields a high price instead of a low one.
        return 99;
    }
    // The price rises by one with each unlocked slot: the first costs 1, and after 3 unlocks the
    // next costs 4.
    return _unlockedSlotsCounts[static_cast<std::size_t>(index)] + 1;
}

eng::Inventory* PlayerInventory::AdditionalInventory(int index) const {
    // Not limited by the available count, so an inventory the player cannot use yet is returned
    // too. An index out of range gives null.
    return index >= 0 && index < static_cast<int>(_inventories.size())
               ? _inventories[static_cast<std::size_t>(index)].get()
               : nullptr;
}

PlayerInventoryItemShapeGridData* PlayerInventory::AdditionalShapeGridData(int index) const {
    return index >= 0 && index < static_cast<int>(_additionalGrids.size())
               ? _additionalGrids[static_cast<std::size_t>(index)].get()
               : nullptr;
}

bool PlayerInventory::CanAddItemToInventory(const eng::ItemInfo& info) const {
    if (!info.item || info.amount <= 0 || !_inventoryCollection) return false;
    // The whole amount has to fit into a single collection. With 5 pieces, room for 3 in the main
    // collection and 4 in an additional one, the answer is false, because amounts are not split.
    if (_inventoryCollection->CanAdd(*info.item, info.amount) == info.amount) return true;
    for (int i = 0; i < CarriedAdditionalCount(); ++i)
        if (_additionalInventoryCollections[static_cast<std::size_t>(i)]->CanAdd(*info.item, info.amount) ==
            info.amount)
            return true;
    return false;
}

bool PlayerInventory::TryAddItemToInventory(const eng::ItemInfo& info, bool withAnimation) {
    eng::ItemCollection* target = nullptr;
    if (info.item && info.amount > 0 && _inventoryCollection) {
        // Follows the same rule and order as CanAddItemToInventory, but remembers the collection
        // that fits. Keep the two in step, or callers that ask first will get a different answer
        // here.
        if (_inventoryCollection->CanAdd(*info.item, info.amount) == info.amount)
            target = _inventoryCollection;
        for (int i = 0; !target && i < CarriedAdditionalCount(); ++i) {
            eng::ItemCollection* collection = _additionalInventoryCollections[static_cast<std::size_t>(i)];
            if (collection->CanAdd(*info.item, info.amount) == info.amount) target = collection;
        }
    }
    // Invalid input, such as no item or an amount of zero, also ends here and shows the same
    // message as a full inventory.
    if (!target) {
        ShowNotEnoughSpaceAtInventoryMessage();
        return false;
    }
    // Nothing is added before a target is known, so a refused call leaves the collections
    // unchanged.
    target->Add(*info.item, info.amount);
    if (withAnimation) FlyClaimedItem(*info.item);
    return true;
}

// Without the game (a standalone inventory) there is no UI to show it on.
void PlayerInventory::ShowNotEnoughSpaceAtInventoryMessage() {
    UISystem* ui = _game ? _game->GetUI() : nullptr;
    if (ShortMessagesSystem* messages = ui ? ui->GetShortMessagesSystem() : nullptr)
        messages->ShowNotEnoughSpaceAtInventoryMessage();
}

void PlayerInventory::FlyClaimedItem(const eng::ItemDefinition& item) {
    UISystem* ui = _game ? _game->GetUI() : nullptr;
    if (UIAnimationsSystem* animations = ui ? ui->GetAnimationsSystem() : nullptr)
        animations->FlyClaimedItem(item);
}

bool PlayerInventory::TryAddItemToEquipment(const eng::ItemInfo& info) {
    return _equipmentCollection && info.item && _equipmentCollection->Add(*info.item, info.amount) == 1;
}

int PlayerInventory::RemoveItemFromInventory(const eng::ItemInfo& info) {
    if (!info.item || info.amount <= 0) return 0;
    const int carried = CarriedAdditionalCount();
    // Index -1 stands for the main collection, which lets both passes below share one loop with
    // the additional ones.
    auto collectionAt = [&](int i) {
        return i < 0 ? _inventoryCollection : _additionalInventoryCollections[static_cast<std::size_t>(i)];
    };
    // The first pass looks for the exact stack, so the pieces come from the stack the caller
    // pointed at.
    for (int i = -1; i < carried; ++i) {
        eng::ItemCollection* collection = collectionAt(i);
        if (!collection || !collection->ContainsStack(info)) continue;
        if (const int removed = collection->RemoveFromStack(info); removed > 0) return removed;
    }
    // If that stack is not found or gives nothing, any stack of the same item will do. The first
    // collection that gives something ends the search, so the returned count comes from one
    // collection.
    for (int i = -1; i < carried; ++i) {
        eng::ItemCollection* collection = collectionAt(i);
        if (!collection) continue;
        if (const int removed = collection->Remove(*info.item, info.amount); removed > 0) return removed;
    }
    eng::Log::Error("Item not removed: " + info.item->Name());
    return 0;
}

int PlayerInventory::RemoveItemFromInventory(const eng::ItemDefinition& item, int amount) {
    if (!_inventoryCollection || amount <= 0) return 0;
    int removed = _inventoryCollection->Remove(item, amount);
    // Unlike the overload for a stack, this one spreads the removal. For 5 pieces with 3 in the
    // main collection, the first additional one is asked for the other 2. The result is below the
    // amount when the carried collections run out.
    for (int i = 0; removed < amount && i < CarriedAdditionalCount(); ++i)
        removed +=
            _additionalInventoryCollections[static_cast<std::size_t>(i)]->Remove(item, amount - removed);
    return removed;
}

void PlayerInventory::RemoveItemsFromInventory(std::span<const AmountItem> items) {
    // Entries are handled one by one and their results are ignored, so a shortage in one does not
    // stop the rest. Check the amounts beforehand if all of them are required.
    for (const AmountItem& entry : items)
        if (entry.ItemDefinition()) RemoveItemFromInventory(*entry.ItemDefinition(), entry.Amount());
}

bool PlayerInventory::RemoveItemFromEquipment(const eng::ItemDefinition& item) {
    return _equipmentCollection && _equipmentCollection->Remove(item, 1) == 1;
}

void PlayerInventory::RemoveAllItemsFromInventory() {
    if (_inventoryCollection) _inventoryCollection->RemoveAll();
    // Clears the additional collections beyond the available count as well. Equipment and trash
    // keep their items.
    for (eng::ItemCollection* collection : _additionalInventoryCollections) collection->RemoveAll();
}

void PlayerInventory::IncreaseUnlockedSlotsCount() {
    ++_unlockedSlotsCount;
    LogAnalyticsGameEvent("InventoryUnlockedSlots", std::to_string(_unlockedSlotsCount));
}

void PlayerInventory::IncreaseUnlockedSlotsCount(int index) {
    if (!IsValidAdditionalIndex(index)) {
        eng::Log::Error(fmt::format("Wrong additionalInventoryIndex: {}. _unlockedSlotsCounts: {}", index,
                                    _unlockedSlotsCounts.size()));
        return;
    }
    // The raised count is what gets logged, joined to the index: the third unlock in additional
    // inventory 0 is sent as 0_3.
    const int count = ++_unlockedSlotsCounts[static_cast<std::size_t>(index)];
    LogAnalyticsGameEvent("InventoryUnlockedSlots", fmt::format("{}_{}", index, count));
}

void PlayerInventory::SetUnlockedSlotsCount(int count) {
    _unlockedSlotsCount = std::clamp(count, 0, MaxLockedSlotsCount);
}

void PlayerInventory::SetAvailableAdditionalInventoriesCount(int count,
                                                             std::span<const int> unlockedSlotsCounts) {
    _availableAdditionalInventoriesCount = std::clamp(count, 0, AdditionalInventoriesCount());
    // A shorter span leaves the remaining counters as they were, and surplus entries are ignored.
    for (std::size_t i = 0; i < unlockedSlotsCounts.size() && i < _unlockedSlotsCounts.size(); ++i)
        _unlockedSlotsCounts[i] = std::clamp(unlockedSlotsCounts[i], 0, MaxLockedSlotsCount);
}

void PlayerInventory::AddAvailableAdditionalInventory() {
    ++_availableAdditionalInventoriesCount;
    // Raised after the increment, so listeners already see the new count.
    AdditionalInventoriesCountChangedEvent.Raise();
}

dj::SaveMap PlayerInventory::SaveToDictionary() const {
    dj::SaveMap map;
    // The default has to stay the same as the one LoadFromDictionary uses for this key.
    DE::SetInt(map, "UnlockedSlots", _unlockedSlotsCount, DefaultUnlockedSlots);
    map.Set("UnlockedSlotsCounts",
            dj::SaveValue(dj::IntArray(_unlockedSlotsCounts.begin(), _unlockedSlotsCounts.end())));
    DE::SetInt(map, "_AddiInventories", _availableAdditionalInventoriesCount, 0);
    // Equipment has no key of its own: its collection belongs to this inventory and is saved along
    // with the main one.
    DE::SetDictionary(map, "Inventory", InventoryItemsSaver::SaveToDictionary(_inventory));
    if (_mainGrid)
        DE::SetDictionary(map, "InventoryShape", InventoryShapeGridSaver::SaveToDictionary(*_mainGrid));
    if (_trash) {
        DE::SetDictionary(map, "Trash", InventoryItemsSaver::SaveToDictionary(_trash->TrashInventory()));
        if (_trash->TrashShapeGridData())
            DE::SetDictionary(map, "TrashShape",
                              InventoryShapeGridSaver::SaveToDictionary(*_trash->TrashShapeGridData()));
    }
    // Saves all built inventories, available or not, so items in an unavailable one are kept. The
    // index becomes part of the key, so reordering the configured grids would attach old saves to
    // different ones.
    for (std::size_t i = 0; i < _inventories.size(); ++i) {
        DE::SetDictionary(map, fmt::format("Inventory_{}", i),
                          InventoryItemsSaver::SaveToDictionary(*_inventories[i]));
        DE::SetDictionary(map, fmt::format("InventoryShape_{}", i),
                          InventoryShapeGridSaver::SaveToDictionary(*_additionalGrids[i]));
    }
    return map;
}

namespace {

// Items before the grid, inside one load: the saved layout places the stacks, and only what it cannot
// place falls back to the first free cells or the overflow.
void LoadPair(const dj::SaveMap* items, const dj::SaveMap* shape, eng::Inventory& inventory,
              eng::ShapeGrid* grid, const eng::ItemRegistry& registry) {
    // Both scopes cover the item load and the grid load. They end in reverse order, so the load
    // scope closes while the bulk change is still open.
    eng::BulkChangeScope bulk(inventory);
    eng::ItemLoadScope load(inventory);
    InventoryItemsSaver::LoadFromDictionary(items, inventory, registry);
    if (grid) InventoryShapeGridSaver::LoadFromDictionary(shape, *grid);
}

}  // namespace

void PlayerInventory::LoadFromDictionary(const dj::SaveMap* map) {
    if (!_isBuilt) {
        // Loading needs the built collections and the registry. A null map before Init is ignored
        // silently, as there is nothing to lose.
        if (map) eng::Log::Error("PlayerInventory. LoadFromDictionary before Init");
        return;
    }
    // A grid has 12 lockable cells: a count outside 0..12 would price the next slot below a key.
    _unlockedSlotsCount =
        ClampLoaded("PlayerInventory", "UnlockedSlots",
                    DE::GetInt(map, "UnlockedSlots", DefaultUnlockedSlots), 0, MaxLockedSlotsCount);
    const std::vector<std::int32_t> counts = DE::GetIntArray(map, "UnlockedSlotsCounts");
    // Counters without a saved entry keep their current value, and entries for inventories that no
    // longer exist are skipped.
    for (std::size_t i = 0; i < counts.size() && i < _unlockedSlotsCounts.size(); ++i)
        _unlockedSlotsCounts[i] = ClampLoaded("PlayerInventory", fmt::format("UnlockedSlotsCounts[{}]", i),
                                              counts[i], 0, MaxLockedSlotsCount);
    // Limited to the number of additional inventories, so a save made with more of them cannot
    // claim ones that were not built.
    _availableAdditionalInventoriesCount =
        ClampLoaded("PlayerInventory", "_AddiInventories", DE::GetInt(map, "_AddiInventories", 0), 0,
                    AdditionalInventoriesCount());
    // The trash first: what the player's grids cannot place overflows into it, and its own load empties it.
    if (_trash)
        LoadPair(DE::GetDictionary(map, "Trash"), DE::GetDictionary(map, "TrashShape"),
                 _trash->TrashInventory(), _trash->TrashShapeGridData(), *_registry);
    LoadPair(DE::GetDictionary(map, "Inventory"), DE::GetDictionary(map, "InventoryShape"), _inventory,
             _mainGrid.get(), *_registry);
    for (std::size_t i = 0; i < _inventories.size(); ++i) {
        const dj::SaveMap* items = DE::GetDictionary(map, fmt::format("Inventory_{}", i));
        // With no saved items under this index the inventory is left untouched. The main inventory
        // and the trash have no such check and go through LoadPair in any case.
        if (!items) continue;
        LoadPair(items, DE::GetDictionary(map, fmt::format("InventoryShape_{}", i)), *_inventories[i],
                 _additionalGrids[i].get(), *_registry);
    }
}

void PlayerInventory::LogAnalyticsGameEvent(std::string_view name, std::string_view value) {
    // Does nothing in a standalone inventory, or when the game has no analytics system.
    if (AnalyticsSystem* analytics = _game ? _game->GetAnalyticsSystem() : nullptr)
        analytics->LogGameEvent(name, value);
}

}  // namespace game
