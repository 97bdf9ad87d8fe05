#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "engine/core/Event.h"
#include "engine/inventory/Inventory.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// The items of deaths restarted with the items lost: a fixed number of slots, each an inventory with one
// "Main" collection and the Unix time of its death (0 for an empty slot). The lost-items window gives a
// slot's items back.
class DeadLostItemsSystem : public eng::Component {
    ENG_COMPONENT("DeadLostItemsSystem")
    int _slotsCount = DefaultSlotsCount;

    Game* _game = nullptr;
    std::vector<std::unique_ptr<eng::Inventory>> _inventories;
    std::vector<eng::ItemCollection*> _inventoryCollections;
    // 64 bits, so that times after 2038 fit; a time saved in 32 bits reads back unchanged.
    std::vector<std::int64_t> _deathTimes;
    std::int64_t _targetDeathTimeToRestore = 0;
    std::function<std::int64_t()> _clock;

public:
    static constexpr int DefaultSlotsCount = 3;
    static constexpr int MaxSlotsCount = 64;
    static constexpr std::string_view InventoryCollectionMame = "Main";

    DeadLostItemsSystem();
    ~DeadLostItemsSystem() override;

    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    // Copies the equipment, then the main and every owned additional collection, into the slot of the
    // oldest death (an empty slot first); the player's own collections are not changed. Nothing carried or
    // worn fills no slot.
    void CopyAllItemsAtPlayerDeath();

    // Gives the target slot's stacks back: a free equipment slot first (one item of the stack), then the
    // carried collections all or nothing, then the holding inventory. What fits nowhere stays in the slot,
    // which keeps its death time until it is empty. Then the inventory window opens.
    void RestoreLostItems();
    void SetTargetDeathTimeToRestore(std::int64_t deathTime) { _targetDeathTimeToRestore = deathTime; }

    // One entry per slot at least; a save may hold more, which have no slot behind them and are kept.
    std::span<const std::int64_t> DeathTimes() const { return _deathTimes; }
    int SlotsCount() const { return static_cast<int>(_inventories.size()); }
    int GetActiveSlotsCount() const;
    // The collection of the slot with that death time; none, with an error line, for another time.
    const eng::ItemCollection* GetItemsCollection(std::int64_t deathTime) const;
    std::int64_t TargetDeathTimeToRestore() const { return _targetDeathTimeToRestore; }

    // Unix seconds; tests set their own so that times are known.
    void SetClock(std::function<std::int64_t()> clock) { _clock = std::move(clock); }

    eng::Event<> LostItemsChangedEvent;

private:
    void Build();
};

}  // namespace game
