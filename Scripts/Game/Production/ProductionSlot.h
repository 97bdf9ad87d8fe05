#pragma once

#include <functional>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/Production/ProductionSlotState.h"
#include "engine/core/Event.h"

namespace eng {
class ItemDefinition;
}

namespace game {

// Makes one item at a time and holds it, once finished, until it is collected.
class ProductionSlot {
    ProductionSlotState _state = ProductionSlotState::Free;
    int _productionTime = 600;
    float _adSpeedUpCoefficient = 0.5f;
    int _leftTime = 0;
    // The player's ReduceDrillingTime, asked afresh at each start and speed-up.
    std::function<float()> _reduceTime;
    const eng::ItemDefinition* _outputItem = nullptr;

public:
    ProductionSlot(std::function<float()> reduceTime, const eng::ItemDefinition* outputItem)
        : _reduceTime(std::move(reduceTime)), _outputItem(outputItem) {}

    ProductionSlotState State() const { return _state; }
    int ProductionTime() const { return _productionTime; }
    int LeftTime() const { return _leftTime; }
    const eng::ItemDefinition* OutputItem() const { return _outputItem; }

    void StartProduction();
    int GetProductionTime() const;
    void PerSecondProcess();
    void AdSpeedUp();

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    // Not a map, or a state out of range: a free slot with no time, with a line saying so.
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveValue& value);

    eng::Event<ProductionSlot&> StartedEvent;
    eng::Event<ProductionSlot&> FinishedEvent;
};

}  // namespace game
