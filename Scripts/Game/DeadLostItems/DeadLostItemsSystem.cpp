/*
 * Stores what the player carried at past deaths in a fixed set of slots and hands it back on
 * request. _inventories, _inventoryCollections and _deathTimes share one index, and the times are
 * kept at least as long as the other two. CopyAllItemsAtPlayerDeath overwrites the slot with the
 * smallest time, and RestoreLostItems empties the slot whose time equals the target, so the target
 * has to be set before it is called. The slots are built by Init or by a load, whichever comes
 * first.
 */
#include "Scripts/Game/DeadLostItems/DeadLostItemsSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Inventory/InventoryItemsSaver.h"
#include "Scripts/Game/Inventory/PlayerEquipment.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Game/UntakenItems/UnTakenItemsSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/inventory/EquipmentSlotCollection.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/World.h"

namespace game {

namespace dj = zenk::game::dictionary_json;
using DE = dj::DictionaryExtensions;

namespace {

// These keys and the ones InventoryKey builds are the save format; a renamed key reads as missing
// in an existing save.
constexpr std::string_view TargetKey = "Target";
constexpr std::string_view TimesKey = "Times";

// Slot 2 becomes "Inv_2", so a slot's index must stay the same between save and load.
std::string InventoryKey(std::size_t slot) {
    return fmt::format("Inv_{}", slot);
}

// A saved time of either integer width, or its text; anything else is no time.
std::optional<std::int64_t> TimeFromValue(const dj::SaveValue& value) {
    if (const auto* integer = value.TryGet<std::int32_t>()) return *integer;
    if (const auto* integer = value.TryGet<std::int64_t>()) return *integer;
    if (const auto* real = value.TryGet<double>()) {
        // Takes whole numbers only: 1700000000.0 passes, while 1.5, infinity and NaN do not. The
        // bound lies below the 64-bit maximum of about 9.22e18, so the cast cannot overflow.
        if (std::isfinite(*real) && *real == std::trunc(*real) && std::abs(*real) < 9.0e18)
            return static_cast<std::int64_t>(*real);
        return std::nullopt;
    }
    return eng::ParseInt64(value.TextForm());
}

// Negative times are damage: a death never happened before 1970.
std::int64_t CheckedTime(std::optional<std::int64_t> time, std::string_view what) {
    // Zero passes without an error, because it marks an empty slot.
    if (time && *time >= 0) return *time;
    eng::Log::Error(fmt::format("DeadLostItemsSystem. Load. {} is not a death time; 0 is used", what));
    return 0;
}

// The position in the list is the slot index, so a damaged entry becomes 0 instead of being
// dropped: 100, "x", 300 reads as 100, 0, 300, and the third time stays with the third slot.
std::vector<std::int64_t> ReadTimes(const dj::SaveMap* map) {
    std::vector<std::int64_t> times;
    const dj::SaveValue* value = map ? map->Find(TimesKey) : nullptr;
    // A save without times is not an error; the caller pads the empty list with zeros.
    if (!value || value->IsNull()) return times;
    if (const auto* array = value->TryGet<dj::IntArray>()) {
        for (std::int32_t time : *array)
            times.push_back(CheckedTime(time, fmt::format("\"Times\" {}", time)));
    } else if (const auto* list = value->TryGet<dj::SaveList>()) {
        times.reserve(list->size());
        for (const dj::SaveValue& element : *list)
            times.push_back(
                CheckedTime(TimeFromValue(element), fmt::format("\"Times\" {}", element.TextForm())));
    } else {
        eng::Log::Error(fmt::format(
            "DeadLostItemsSystem. Load. \"Times\" {} is not a list; no slot is filled", value->TextForm()));
    }
    return times;
}

}  // namespace

// Real time is the default; CopyAllItemsAtPlayerDeath also falls back to it if SetClock was given
// an empty function.
DeadLostItemsSystem::DeadLostItemsSystem() : _clock(eng::UnixTimeSeconds) {}
DeadLostItemsSystem::~DeadLostItemsSystem() = default;

void DeadLostItemsSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_slotsCount", _slotsCount);
}

void DeadLostItemsSystem::Init(Game& game) {
    _game = &game;
    Build();
}

void DeadLostItemsSystem::Build() {
    // Init and LoadFromDictionary both call this in either order; the check keeps a later Init
    // from adding slots to those a load has already filled.
    if (!_inventories.empty()) return;
    // A count of 0 becomes 1 and 100 becomes 64. At least one slot is needed, because the copy and
    // the restore both start from slot 0.
    const int count = std::clamp(_slotsCount, 1, MaxSlotsCount);
    if (count != _slotsCount)
        eng::Log::Error(fmt::format("DeadLostItemsSystem. _slotsCount {} is out of 1..{}; {} slots are made",
                                    _slotsCount, MaxSlotsCount, count));
    for (int i = 0; i < count; ++i) {
        auto inventory = std::make_unique<eng::Inventory>(fmt::format("Lost items {}", i));
        // The stored pointer outlives the move below, since moving a unique_ptr leaves the
        // inventory itself where it is.
        _inventoryCollections.push_back(inventory->AddCollection(std::string(InventoryCollectionMame)));
        _inventories.push_back(std::move(inventory));
    }
    // Only ever grows the list, so times beyond the last slot are kept.
    if (_deathTimes.size() < _inventories.size()) _deathTimes.resize(_inventories.size(), 0);
}

int DeadLostItemsSystem::GetActiveSlotsCount() const {
    int active = 0;
    // Stops at the shorter list, so saved times with no slot behind them are not counted: 0, 500,
    // 700, 900 with three slots gives 2.
    for (std::size_t i = 0; i < _inventories.size() && i < _deathTimes.size(); ++i)
        if (_deathTimes[i] > 0) ++active;
    return active;
}

const eng::ItemCollection* DeadLostItemsSystem::GetItemsCollection(std::int64_t deathTime) const {
    // The first match wins when two slots share a time.
    for (std::size_t i = 0; i < _inventoryCollections.size() && i < _deathTimes.size(); ++i)
        if (_deathTimes[i] == deathTime) return _inventoryCollections[i];
    eng::Log::Error(fmt::format("Wrong deathTime: {}", deathTime));
    return nullptr;
}

dj::SaveMap DeadLostItemsSystem::SaveToDictionary() const {
    dj::SaveMap map;
    // Before Init and without a load there are no slots, and nothing is known to write.
    if (_inventories.empty()) return map;
    // Left out when no target is set; a missing key loads as 0, which means the same.
    if (_targetDeathTimeToRestore != 0) map.Set(TargetKey, dj::SaveValue(_targetDeathTimeToRestore));
    dj::SaveList times;
    times.reserve(_deathTimes.size());
    for (std::int64_t time : _deathTimes) times.emplace_back(time);
    map.Set(TimesKey, dj::SaveValue(std::move(times)));
    for (std::size_t i = 0; i < _inventories.size(); ++i)
        DE::SetDictionary(map, InventoryKey(i), InventoryItemsSaver::SaveToDictionary(*_inventories[i]));
    return map;
}

void DeadLostItemsSystem::LoadFromDictionary(const dj::SaveMap* map) {
    Build();
    _targetDeathTimeToRestore = CheckedTime(DE::GetLong(map, TargetKey, 0), "\"Target\"");
    _deathTimes = ReadTimes(map);
    // The copy and the restore index the times by slot without a size check, so a short or missing
    // list has to be padded here.
    if (_deathTimes.size() < _inventories.size()) _deathTimes.resize(_inventories.size(), 0);
    const eng::ItemRegistry& registry = GetWorld().Service<eng::ItemRegistry>();
    for (std::size_t i = 0; i < _inventories.size(); ++i)
        InventoryItemsSaver::LoadFromDictionary(DE::GetDictionary(map, InventoryKey(i)), *_inventories[i],
                                                registry);
}

void DeadLostItemsSystem::CopyAllItemsAtPlayerDeath() {
    Player* player = _game ? _game->GetPlayer() : nullptr;
    PlayerInventory* inventory = player ? player->Inventory() : nullptr;
    if (!inventory || _inventories.empty()) {
        eng::Log::Error("DeadLostItemsSystem. CopyAllItemsAtPlayerDeath: the system is not initialised");
        return;
    }
    std::vector<const eng::ItemCollection*> collections;
    collections.push_back(inventory->EquipmentCollection());
    collections.push_back(inventory->InventoryCollection());
    for (const eng::ItemCollection* collection : inventory->AdditionalInventoryCollections())
        if (inventory->IsCarriedCollection(collection)) collections.push_back(collection);
    std::vector<eng::ItemInfo> items;
    for (const eng::ItemCollection* collection : collections)
        if (collection) collection->GetItemInfos(items);
    // Filtered before the empty check, so a player holding nothing but empty entries does not push
    // out an older death.
    std::erase_if(items, [](const eng::ItemInfo& info) { return !info.item || info.amount <= 0; });
    if (items.empty()) return;

    // The oldest death gives way; empty slots (time 0) come first, and among equal times the first slot.
    std::size_t slot = 0;
    // Times 500, 300, 700 pick slot 1. So do 500, 0, 0, because the strict comparison does not
    // move on to an equal time.
    for (std::size_t i = 1; i < _inventories.size(); ++i)
        if (_deathTimes[i] < _deathTimes[slot]) slot = i;
    eng::ItemCollection& collection = *_inventoryCollections[slot];
    {
        eng::BulkChangeScope bulk(collection);
        // The older death's items are discarded here. The new ones were gathered beforehand, so a
        // death with nothing to keep never gets this far.
        collection.RemoveAll();
        for (const eng::ItemInfo& info : items) collection.ForceAdd(*info.item, info.amount);
    }
    // A clock before 1970 would mark the slot empty while it holds the items.
    _deathTimes[slot] = std::max<std::int64_t>(1, _clock ? _clock() : eng::UnixTimeSeconds());
    // Raised once the items and the time of the slot agree, so listeners can read both.
    LostItemsChangedEvent.Raise();
}

void DeadLostItemsSystem::RestoreLostItems() {
    Player* player = _game ? _game->GetPlayer() : nullptr;
    PlayerInventory* inventory = player ? player->Inventory() : nullptr;
    if (!inventory || _inventories.empty()) {
        eng::Log::Error("DeadLostItemsSystem. RestoreLostItems: the system is not initialised");
        return;
    }
    std::size_t slot = 0;
    // Takes the first match, as GetItemsCollection does, so both pick the same slot for a shared
    // time.
    for (std::size_t i = 0; i < _inventories.size(); ++i)
        if (_deathTimes[i] == _targetDeathTimeToRestore) {
            slot = i;
            break;
        }
    eng::ItemCollection& collection = *_inventoryCollections[slot];
    // The loop below removes from the collection, so it walks a copy of the stacks taken up front.
    std::vector<eng::ItemInfo> stacks;
    collection.GetItemInfos(stacks);
    PlayerEquipment* equipment = player->Equipment();
    UnTakenItemsSystem* holding = _game->GetUnTakenItemsSystem();
    int leftStacks = 0;
    {
        eng::BulkChangeScope bulk(collection);
        for (const eng::ItemInfo& info : stacks) {
            if (!info.item || info.amount <= 0) continue;
            // Counts down what still needs a place. Of a stack of 5, one may be equipped, leaving
            // 4; if the inventory refuses those and the holding inventory takes 3, then 1 is left,
            // 4 were given, and only those 4 leave the slot.
            int left = info.amount;
            if (equipment && equipment->TryAddToEmptySlot({info.item, 1})) --left;
            if (left > 0 && inventory->TryAddItemToInventory({info.item, left}, false)) left = 0;
            if (left > 0 && holding) left -= holding->AddItem(*info.item, left);
            const int given = info.amount - left;
            // The collection, stack and serial are passed along so that the removal hits the stack
            // that was read, not another one of the same item.
            if (given > 0)
                collection.RemoveFromStack(
                    eng::ItemInfo{info.item, given, info.collection, info.stack, info.stackSerial});
            if (left > 0) {
                ++leftStacks;
                eng::Log::Error(fmt::format(
                    "DeadLostItemsSystem. RestoreLostItems: {} x{} found no room; it stays in the slot",
                    info.item->Name(), left));
            }
        }
    }
    // A slot that still holds something keeps its time, so it goes on counting as an active death.
    if (collection.IsEmpty()) _deathTimes[slot] = 0;
    // While stacks are left the target stays set, so another call goes on with the same slot.
    if (leftStacks == 0) _targetDeathTimeToRestore = 0;
    LostItemsChangedEvent.Raise();

    UISystem* ui = _game->GetUI();
    WindowsSystem* windows = ui ? ui->GetWindowsSystem() : nullptr;
    // The items have been handed over by this point; without windows only the display is skipped.
    if (!windows) return;
    // The lost-items window follows the change itself: it closes when no slot is left and otherwise stays,
    // on the remaining deaths, under the inventory window.
    if (InventoryWindow* window = windows->GetInventoryWindow()) {
        if (!window->IsShowing()) window->Show();
        // Also true for items that were in the holding inventory before this restore.
        if (holding && holding->HasItems()) window->SwitchToUnTakenItems();
    }
}

}  // namespace game
