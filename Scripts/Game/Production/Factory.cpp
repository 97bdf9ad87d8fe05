/*
 * Runs the life of a factory's workshops: creation, ticking, purchases, collection and saves. Init
 * comes first, because a workshop takes the output item when it is created; loading a save comes
 * before PostStartGame, which fills in what is lacking. Requests to the player, UI and analytics
 * go through _services, and slot events travel from slot to workshop to factory. Prices, limits
 * and whether the factory works at all come from the derived class.
 */
#include "Scripts/Game/Production/Factory.h"

#include <fmt/format.h>

#include "Scripts/Game.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersContainer.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/World.h"

namespace game {

namespace DJ = zenk::game::dictionary_json;

void Factory::VisitFields(eng::FieldVisitor& visitor) {
    // The visitor knows this field as _outputItem, though it holds the item's name; Init looks up
    // the pointer.
    visitor.Field("_outputItem", _outputItemName);
}

void Factory::Init(Game& game) {
    // An item already given through SetOutputItem is kept. A failed lookup leaves the pointer
    // null, and the name still serves for logs and analytics.
    if (!_outputItem && !_outputItemName.empty()) {
        _outputItem = GetWorld().Service<eng::ItemRegistry>().FindItem(std::string_view(_outputItemName));
        if (!_outputItem) {
            eng::Log::Error(fmt::format("Factory.Init. '{}' has no item '{}'; it produces nothing",
                                        Object().Name(), _outputItemName));
        }
    }
    Player* player = game.GetPlayer();
    UISystem* ui = game.GetUI();
    AnalyticsSystem* analytics = game.GetAnalyticsSystem();
    // The lambdas keep the player pointer but ask for its parameters and inventory on each call,
    // so those may change after Init. Where they are null the answers are neutral: no reduction, 0
    // items, and false for adding one.
    _services.reduceTime = [player] {
        ParametersContainer* parameters = player ? player->GetParametersContainer() : nullptr;
        return parameters ? parameters->GetParameterValue(ParameterType::ReduceDrillingTime) : 0.0f;
    };
    _services.itemAmount = [player](const eng::ItemDefinition& item) {
        return player && player->Inventory() ? player->Inventory()->GetItemAmount(item) : 0;
    };
    _services.removeItem = [player](const eng::ItemDefinition& item, int amount) {
        if (player && player->Inventory()) player->Inventory()->RemoveItemFromInventory(item, amount);
    };
    _services.tryAddItem = [player](const eng::ItemDefinition& item) {
        if (!player || !player->Inventory()) return false;
        return player->Inventory()->TryAddItemToInventory(eng::ItemInfo{&item, 1}, true);
    };
    _services.keys = [player] { return player ? player->Keys() : 0; };
    _services.consumeKeys = [player](int count, std::string_view placement) {
        if (player) player->ConsumeKeys(count, placement);
    };
    _services.openBuyKeysWindow = [ui](int count, const std::string& placement) {
        if (ui) ui->OpenBuyKeysWindow(count, placement);
    };
    _services.logGameEvent = [analytics](std::string_view action, std::string_view value) {
        if (analytics) analytics->LogGameEvent(action, value);
    };
}

void Factory::PostStartGame() {
    // Workshops from a save stay; otherwise the factory gets its first one here. A loaded workshop
    // without slots is topped up too, and the added slots start at once.
    if (_workshop.empty()) CreateWorkshop();
    for (const auto& workshop : _workshop) workshop->CorrectSlotsCount();
}

void Factory::PerSecondProcess() {
    if (!IsWorking()) return;
    // By index, since an event handler may buy a workshop during the walk, and growing the vector
    // would break iterators. A workshop added this way is ticked in the same pass.
    for (std::size_t i = 0; i < _workshop.size(); ++i) _workshop[i]->PerSecondProcess();
}

Workshop& Factory::CreateWorkshop() {
    // The callback goes through this instead of copying _services.reduceTime, so a later
    // SetServices also reaches workshops that already exist.
    auto workshop = std::make_unique<Workshop>(
        [this] { return _services.reduceTime ? _services.reduceTime() : 0.0f; }, _outputItem);
    // Subscribed before the workshop has slots, so even its first slot's start reaches the
    // factory's listeners.
    workshop->SlotStartedEvent.Add([this](Workshop& w, ProductionSlot& s) { SlotStartedEvent.Raise(w, s); });
    workshop->SlotFinishedEvent.Add(
        [this](Workshop& w, ProductionSlot& s) { SlotFinishedEvent.Raise(w, s); });
    _workshop.push_back(std::move(workshop));
    return *_workshop.back();
}

std::string Factory::OutputName() const {
    return _outputItem ? _outputItem->Name() : _outputItemName;
}

bool Factory::IsEnoughItems(const std::vector<AmountItem>& items) const {
    for (const AmountItem& entry : items) {
        // An entry whose item is missing from the database cannot be paid.
        if (!entry.ItemDefinition()) return false;
        const int held = _services.itemAmount ? _services.itemAmount(*entry.ItemDefinition()) : 0;
        if (held < entry.Amount()) return false;
    }
    return true;
}

void Factory::BuyWorkshop() {
    if (!HasNextWorkshopToBuy()) {
        eng::Log::Error("BuyWorkshop. There is no next workshop to buy");
        return;
    }
    const std::vector<AmountItem> cost = GetNextWorkshopCost();
    if (!IsEnoughItems(cost)) return;
    // IsEnoughItems has passed, so each entry has an item to dereference, and nothing is taken
    // until the whole price has been checked.
    for (const AmountItem& entry : cost) {
        if (_services.removeItem) _services.removeItem(*entry.ItemDefinition(), entry.Amount());
    }
    // The default slots start at once, so SlotStartedEvent comes before WorkshopBoughtEvent. The
    // count logged below includes the new workshop: buying the second one logs a value ending in
    // _2.
    CreateWorkshop().CorrectSlotsCount();
    if (_services.logGameEvent) {
        _services.logGameEvent("Factory Buy Workshop", fmt::format("{}_{}", OutputName(), WorkshopsCount()));
    }
    WorkshopBoughtEvent.Raise();
}

void Factory::BuySlot(Workshop& workshop) {
    if (!HasNextSlotToBuy(workshop)) {
        eng::Log::Error("BuySlot. There is no next slot to buy");
        return;
    }
    const int price = GetNextSlotCostInKeys(workshop);
    const int keys = _services.keys ? _services.keys() : 0;
    if (keys < price) {
        // The window gets the full price, not the shortfall: with 4 keys and a price of 10 it gets
        // 10.
        if (_services.openBuyKeysWindow) _services.openBuyKeysWindow(price, "Buy Factory Slot");
        return;
    }
    if (_services.consumeKeys) _services.consumeKeys(price, "Factory Buy Slot");
    workshop.AddSlot();
    if (_services.logGameEvent) {
        _services.logGameEvent("Factory Buy Slot", fmt::format("{}_{}", OutputName(), workshop.SlotsCount()));
    }
    SlotBoughtEvent.Raise(workshop);
}

void Factory::CollectItemFromSlot(Workshop& workshop, ProductionSlot& slot) {
    if (slot.State() != ProductionSlotState::Finished) {
        eng::Log::Error(fmt::format("Incorrect state: {}", ToString(slot.State())));
        return;
    }
    if (!_outputItem) {
        eng::Log::Error(fmt::format("CollectItemFromSlot. '{}' has no output item", _outputItemName));
        return;
    }
    // The item is added first: if it does not fit, the slot stays Finished and can be collected
    // later. Once it is in, StartProduction takes the slot out of Finished, so a second collection
    // is refused.
    if (!_services.tryAddItem || !_services.tryAddItem(*_outputItem)) return;
    slot.StartProduction();
    ItemCollectedEvent.Raise(workshop, slot);
}

DJ::SaveMap Factory::SaveToDictionary() const {
    DJ::SaveList workshops;
    for (const auto& workshop : _workshop) workshops.emplace_back(workshop->SaveToDictionary());
    DJ::SaveMap map;
    map.Set("Workshop", DJ::SaveValue(std::move(workshops)));
    return map;
}

// Replaces all workshops, so references to the old ones become invalid. Without a usable list the
// factory stays empty until PostStartGame creates a workshop.
void Factory::LoadFromDictionary(const DJ::SaveMap* map) {
    _workshop.clear();
    const DJ::SaveValue* value = map ? map->Find("Workshop") : nullptr;
    const DJ::SaveList* list = value ? value->TryGet<DJ::SaveList>() : nullptr;
    if (!list) return;
    for (const DJ::SaveValue& entry : *list) CreateWorkshop().LoadFromDictionary(entry);
}

}  // namespace game
