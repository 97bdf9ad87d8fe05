/*
 * Counts one item's production down, one second per PerSecondProcess call, from Free through
 * Working to Finished; StartProduction then begins the next item. A speed-up only shortens the
 * time left, and the move to Finished is made by a tick. The save holds the time left, not an end
 * time, so the count resumes where it stopped.
 */
#include "Scripts/Game/Production/ProductionSlot.h"

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "engine/core/Log.h"

namespace game {

namespace DJ = zenk::game::dictionary_json;
using DE = DJ::DictionaryExtensions;

// Accepts Free and Finished; a Working slot is refused so its countdown is not reset. Time and
// state are set before the event, so handlers see the new run.
void ProductionSlot::StartProduction() {
    if (_state == ProductionSlotState::Working) {
        eng::Log::Error(fmt::format("StartProduction. Wrong state. Already working. Current state is {}",
                                    ToString(_state)));
        return;
    }
    _leftTime = GetProductionTime();
    _state = ProductionSlotState::Working;
    StartedEvent.Raise(*this);
}

int ProductionSlot::GetProductionTime() const {
    const float reduce = _reduceTime ? _reduceTime() : 0.0f;
    // The cut is truncated, so a fraction lengthens the time: 600 with a reduction of 0.3333 cuts
    // 199.98, taken as 199, and leaves 401.
    const float cut = static_cast<float>(_productionTime) * reduce;
    return _productionTime - static_cast<int>(cut);
}

void ProductionSlot::PerSecondProcess() {
    // A free slot starts and loses its first second in the same call, for example 600 to 599.
    if (_state == ProductionSlotState::Free) StartProduction();
    if (_state != ProductionSlotState::Working) return;
    --_leftTime;
    if (_leftTime > 0) return;
    _state = ProductionSlotState::Finished;
    FinishedEvent.Raise(*this);
}

void ProductionSlot::AdSpeedUp() {
    if (_state != ProductionSlotState::Working) {
        eng::Log::Error(fmt::format("AdSpeedUp. Wrong state: {}", ToString(_state)));
        return;
    }
    // The cut is a share of the full production time, not of what is left: at 600 and 0.5, 400
    // left becomes 100 and 200 left becomes 0. At 0 the slot is still Working, and the next tick
    // finishes it.
    const float cut = _adSpeedUpCoefficient * static_cast<float>(GetProductionTime());
    _leftTime -= static_cast<int>(cut);
    if (_leftTime < 0) _leftTime = 0;
}

DJ::SaveMap ProductionSlot::SaveToDictionary() const {
    DJ::SaveMap map;
    DE::SetInt(map, "State", static_cast<std::int32_t>(_state), 0);
    DE::SetInt(map, "LeftTime", _leftTime, 0);
    return map;
}

void ProductionSlot::LoadFromDictionary(const DJ::SaveValue& value) {
    // Reset first, so each early return leaves a free slot, which the next tick starts. Restoring
    // a state raises no event.
    _state = ProductionSlotState::Free;
    _leftTime = 0;
    const DJ::SaveMap* map = value.TryGet<DJ::SaveMap>();
    if (!map) {
        eng::Log::Error("ProductionSlot.LoadFromDictionary. A slot entry is not a map; the slot is free");
        return;
    }
    const std::int32_t state = DE::GetInt(map, "State", 0);
    if (state < 0 || state > static_cast<int>(ProductionSlotState::Finished)) {
        eng::Log::Error(fmt::format(
            "ProductionSlot.LoadFromDictionary. Unknown state {}; the slot is free", state));
        return;
    }
    _state = static_cast<ProductionSlotState>(state);
    _leftTime = DE::GetInt(map, "LeftTime", 0);
}

}  // namespace game
