/*
 * Builds slots, ticks them and passes their events on with the workshop added. Both new and loaded
 * slots go through CreateSlot, which wires the events; AddSlot then starts production, while
 * loading takes the state from the save.
 */
#include "Scripts/Game/Production/Workshop.h"

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "engine/core/Log.h"

namespace game {

namespace DJ = zenk::game::dictionary_json;

ProductionSlot& Workshop::CreateSlot() {
    auto slot = std::make_unique<ProductionSlot>(_reduceTime, _outputItem);
    // The handlers hold this, so the workshop must stay at one address while its slots live.
    slot->StartedEvent.Add([this](ProductionSlot& s) { SlotStartedEvent.Raise(*this, s); });
    slot->FinishedEvent.Add([this](ProductionSlot& s) { SlotFinishedEvent.Raise(*this, s); });
    _slots.push_back(std::move(slot));
    return *_slots.back();
}

void Workshop::AddSlot() {
    CreateSlot().StartProduction();
}

// Only adds: a row already longer than the default is left alone.
void Workshop::CorrectSlotsCount() {
    while (SlotsCount() < _defaultSlotsCount) AddSlot();
}

void Workshop::PerSecondProcess() {
    // By index: a finished handler may buy a slot while the row is being walked.
    for (std::size_t i = 0; i < _slots.size(); ++i) _slots[i]->PerSecondProcess();
}

DJ::SaveMap Workshop::SaveToDictionary() const {
    DJ::SaveList slots;
    for (const auto& slot : _slots) slots.emplace_back(slot->SaveToDictionary());
    DJ::SaveMap map;
    map.Set("Slots", DJ::SaveValue(std::move(slots)));
    return map;
}

void Workshop::LoadFromDictionary(const DJ::SaveValue& value) {
    // The old slots are destroyed, so references to them become invalid. If no slots are loaded,
    // CorrectSlotsCount can add the default ones later.
    _slots.clear();
    const DJ::SaveMap* map = value.TryGet<DJ::SaveMap>();
    if (!map) {
        eng::Log::Error("Workshop.LoadFromDictionary. A workshop entry is not a map; it has no slots");
        return;
    }
    const DJ::SaveValue* slots = map->Find("Slots");
    const DJ::SaveList* list = slots ? slots->TryGet<DJ::SaveList>() : nullptr;
    if (!list) return;
    for (const DJ::SaveValue& entry : *list) CreateSlot().LoadFromDictionary(entry);
}

}  // namespace game
