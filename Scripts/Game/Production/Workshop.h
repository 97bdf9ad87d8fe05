/*
 * Declares the layer between a factory and its slots: it gives its slots the same output item and
 * reduction callback, and raises their events again with itself as the first argument.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/Production/ProductionSlot.h"
#include "engine/core/Event.h"

namespace game {

// A row of production slots of one factory; owns its slots.
class Workshop {
    int _defaultSlotsCount = 1;
    // Held by pointer so that a slot keeps its address when the vector grows, even if a handler
    // adds one while another slot's method is running.
    std::vector<std::unique_ptr<ProductionSlot>> _slots;
    std::function<float()> _reduceTime;
    const eng::ItemDefinition* _outputItem = nullptr;

public:
    Workshop(std::function<float()> reduceTime, const eng::ItemDefinition* outputItem)
        : _reduceTime(std::move(reduceTime)), _outputItem(outputItem) {}
    // Slot handlers hold this object's address, which a copy would not share; deleting the copy
    // also rules out implicit moves.
    Workshop(const Workshop&) = delete;
    Workshop& operator=(const Workshop&) = delete;

    int DefaultSlotsCount() const { return _defaultSlotsCount; }
    int SlotsCount() const { return static_cast<int>(_slots.size()); }
    // The index is not checked and must lie between 0 and SlotsCount() - 1.
    ProductionSlot& Slot(int index) const { return *_slots[static_cast<std::size_t>(index)]; }
    const std::vector<std::unique_ptr<ProductionSlot>>& Slots() const { return _slots; }

    void AddSlot();
    void CorrectSlotsCount();
    void PerSecondProcess();

    zenk::game::dictionary_json::SaveMap SaveToDictionary() const;
    void LoadFromDictionary(const zenk::game::dictionary_json::SaveValue& value);

    eng::Event<Workshop&, ProductionSlot&> SlotStartedEvent;
    eng::Event<Workshop&, ProductionSlot&> SlotFinishedEvent;

private:
    ProductionSlot& CreateSlot();
};

}  // namespace game
