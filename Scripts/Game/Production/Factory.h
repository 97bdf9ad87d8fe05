#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/Items/AmountItem.h"
#include "Scripts/Game/Production/Workshop.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemDefinition;
}

namespace game {

class Game;

// What a factory asks of the player and the interface. Init points these at the game's player, inventory,
// UI and analytics; a test gives its own.
struct FactoryServices {
    std::function<float()> reduceTime;
    std::function<int(const eng::ItemDefinition&)> itemAmount;
    std::function<void(const eng::ItemDefinition&, int)> removeItem;
    // One item, with the flying animation; false when it does not fit.
    std::function<bool(const eng::ItemDefinition&)> tryAddItem;
    std::function<int()> keys;
    std::function<void(int, std::string_view)> consumeKeys;
    std::function<void(int, const std::string&)> openBuyKeysWindow;
    std::function<void(std::string_view, std::string_view)> logGameEvent;
};

// Produces one kind of item over time in workshops of production slots; owns its workshops.
class Factory : public eng::Component {
    // The item's name in the item database.
    std::string _outputItemName;
    const eng::ItemDefinition* _outputItem = nullptr;
    std::vector<std::unique_ptr<Workshop>> _workshop;

protected:
    FactoryServices _services;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    virtual bool IsWorking() const = 0;
    virtual bool HasNextWorkshopToBuy() const = 0;
    virtual std::vector<AmountItem> GetNextWorkshopCost() const = 0;
    virtual bool HasNextSlotToBuy(const Workshop& workshop) const = 0;
    virtual int GetNextSlotCostInKeys(const Workshop& workshop) const = 0;
    virtual void Init(Game& game);
    virtual void PostStartGame();
    virtual zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    virtual void LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map);

    void PerSecondProcess();
    void BuyWorkshop();
    void BuySlot(Workshop& workshop);
    void CollectItemFromSlot(Workshop& workshop, ProductionSlot& slot);
    bool IsEnoughItems(const std::vector<AmountItem>& items) const;

    const eng::ItemDefinition* OutputItem() const { return _outputItem; }
    const std::string& OutputItemName() const { return _outputItemName; }
    int WorkshopsCount() const { return static_cast<int>(_workshop.size()); }
    Workshop& GetWorkshop(int index) const { return *_workshop[static_cast<std::size_t>(index)]; }
    const std::vector<std::unique_ptr<Workshop>>& Workshops() const { return _workshop; }

    // For tools and tests: what Init would take from the game.
    void SetOutputItem(const eng::ItemDefinition* item) { _outputItem = item; }
    void SetServices(FactoryServices services) { _services = std::move(services); }

    eng::Event<Workshop&, ProductionSlot&> SlotStartedEvent;
    eng::Event<Workshop&, ProductionSlot&> SlotFinishedEvent;
    eng::Event<Workshop&, ProductionSlot&> ItemCollectedEvent;
    eng::Event<Workshop&> SlotBoughtEvent;
    eng::Event<> WorkshopBoughtEvent;

private:
    Workshop& CreateWorkshop();
    std::string OutputName() const;
};

}  // namespace game
