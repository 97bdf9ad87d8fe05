#pragma once

#include <memory>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/Chests/ChestData.h"
#include "Scripts/Game/Chests/IChest.h"
#include "Scripts/Game/Inventory/InventoryGridSettings.h"
#include "Scripts/Game/Inventory/UnlockingSlotsItemShapeGridData.h"
#include "engine/inventory/Inventory.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemDefinition;
class ItemRegistry;
struct ItemInfo;
}  // namespace eng

namespace game {

class AnalyticsSystem;
class Game;

// The home's storage chest: one "Main" collection on a grid whose open cells grow with the chest's level.
class MainStorageChest : public eng::Component, public IChest {
    ENG_COMPONENT("MainStorageChest")
    InventoryGridSettings _gridSize;
    ChestData _chestData;

    eng::Inventory _inventory{"Main storage chest"};
    eng::ItemCollection* _collection = nullptr;
    std::unique_ptr<ChestItemShapeGridData> _itemShapeGridData;
    int _levelIndex = 0;
    AnalyticsSystem* _analyticsSystem = nullptr;
    const eng::ItemRegistry* _registry = nullptr;
    std::vector<eng::ItemInfo> _cellLessItems;

public:
    MainStorageChest();
    ~MainStorageChest() override;

    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    // Builds the collection and the grid without a game, for tools and tests.
    void Build(const eng::ItemRegistry& registry);

    int LevelIndex() const { return _levelIndex; }
    int MaxLevelIndex() const { return _chestData.MaxLevelIndex(); }
    // The progress reset puts a saved level back; clamped to the table.
    void SetLevelIndex(int levelIndex);
    const ChestData& Data() const { return _chestData; }

    bool IsUpgradeAvailable() const override { return _levelIndex < MaxLevelIndex(); }
    int UnlockedSlotsCount() const override;
    eng::Inventory& Inventory() override { return _inventory; }
    ChestItemShapeGridData* ItemShapeGridData() override { return _itemShapeGridData.get(); }
    std::vector<AmountItem> NextUpgradeIngredientItems() const override;
    int NextUpgradeKeysPrice() const override;
    void Upgrade() override;
    void Prepare() override;

    bool HasItem(const eng::ItemDefinition& item) const;
    // As much as the open cells take; the amount added.
    int AddItem(const eng::ItemInfo& info);
    void RemoveAllItems();
    eng::ItemCollection* Collection() const { return _collection; }
    // What the last load could not place on the open cells, handed over once (to the holding inventory).
    std::vector<eng::ItemInfo> TakeCellLessItems();

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);
};

}  // namespace game
