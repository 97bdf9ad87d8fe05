/*
 * Keeps the player's parameter values and serves them by type or by record. Init has the database
 * bound, creates one entry per record and builds the lookups; RecalculateParametersValues then
 * fills the entries from defaults and levels and raises the change event. Bonuses live in a
 * separate list that recalculation does not touch, and are added only when a value is read.
 */
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersContainer.h"

#include <fmt/format.h>

#include "Scripts/Game.h"
#include "Scripts/Game/PlayerLeveling/Parameters/IPlayerLevels.h"
#include "Scripts/Game/PlayerLeveling/Parameters/PlayerLevelingDatabase.h"
#include "Scripts/Game/PlayerLeveling/PlayerLevelingSystem.h"
#include "engine/core/Log.h"

namespace game {

// Zero is a valid position, so the zero-initialised tables must be set to -1 before a lookup.
ParametersContainer::ParametersContainer() {
    _parametersByType.fill(-1);
    _bonusesByType.fill(-1);
}

void ParametersContainer::Init(Game& game, PlayerLevelingDatabase& database) {
    PlayerLevelingSystem* levelingSystem = game.GetPlayerLevelingSystem();
    Init(database, dynamic_cast<const IPlayerLevels*>(levelingSystem));
    // Set after the other Init, which clears this pointer.
    _playerLevelingSystem = levelingSystem;
}

void ParametersContainer::Init(PlayerLevelingDatabase& database, const IPlayerLevels* levels) {
    // Influences match by bound record pointer, so unbound names would add nothing in a
    // recalculation.
    database.EnsureBound();
    _playerLevelingSystem = nullptr;
    _levels = levels;
    _parametersDatabase = &database.Parameters();
    _parameters.clear();
    _parametersByData.clear();
    _parametersByType.fill(-1);
    // Bonuses point at the records of the collection in use, so a new collection starts them afresh.
    _parameterBonuses.clear();
    _bonusesByData.clear();
    _bonusesByType.fill(-1);
    const auto& parameters = _parametersDatabase->Parameters();
    _parameters.reserve(parameters.size());
    _parameterBonuses.reserve(parameters.size());
    for (const auto& parameter : parameters) {
        const std::size_t index = _parameters.size();
        _parameters.emplace_back(parameter);
        // The key is the record's address inside the collection, so records must not move while
        // the container uses them.
        _parametersByData.emplace(&parameter, index);
        const ParameterType type = parameter.Type();
        // The first record of a duplicated type answers lookups by type; later ones can still be
        // read by record.
        if (IsKnownParameterType(type) && _parametersByType[static_cast<int>(type)] < 0)
            _parametersByType[static_cast<int>(type)] = static_cast<int>(index);
    }
}

float ParametersContainer::GetParameterValue(ParameterType type) const {
    const int index = IsKnownParameterType(type) ? _parametersByType[static_cast<int>(type)] : -1;
    if (index < 0) {
        eng::Log::Error(
            fmt::format("Parameter '{}' is not at present at container.", ParameterTypeName(type)));
        return 0.0f;
    }
    return _parameters[index].Value() + BonusOf(type);
}

float ParametersContainer::GetParameterValue(const PlayerParameterData& parameter) const {
    const auto it = _parametersByData.find(&parameter);
    if (it == _parametersByData.end()) {
        eng::Log::Error("Parameter '" + parameter.Name() + "' is not at present at container.");
        return 0.0f;
    }
    return _parameters[it->second].Value() + BonusOf(parameter);
}

void ParametersContainer::SetBonus(ParameterType type, float value, bool fireEvent) {
    const int known = IsKnownParameterType(type) ? _bonusesByType[static_cast<int>(type)] : -1;
    std::size_t index = 0;
    if (known >= 0) {
        index = static_cast<std::size_t>(known);
    } else {
        // The first bonus for a type creates its entry; later calls overwrite its value.
        const PlayerParameterData* parameter = nullptr;
        if (_parametersDatabase)
            parameter = _parametersDatabase->GetParameterData(type);
        else
            eng::Log::Error(
                fmt::format("Parameter '{}' is not at present at collection.", ParameterTypeName(type)));
        if (!parameter) return;
        index = _parameterBonuses.size();
        _parameterBonuses.emplace_back(*parameter);
        _bonusesByData.emplace(parameter, index);
        // GetParameterData gives null for types outside the list, so the index is in range here.
        _bonusesByType[static_cast<int>(type)] = static_cast<int>(index);
    }
    ParameterEntity& bonus = _parameterBonuses[index];
    bonus.SetValue(value);
    // False tells listeners that leveling did not cause the change; without fireEvent the new
    // bonus still counts in the next read.
    if (fireEvent) ParameterChangedEvent.Raise(*bonus.Data(), false);
}

void ParametersContainer::RecalculateParametersValues(bool isChangedByLeveling) {
    for (auto& entity : _parameters) {
        const PlayerParameterData& parameter = *entity.Data();
        float fromAttributes = 0.0f;
        float fromSkills = 0.0f;
        if (_levels) {
            for (const auto& attribute : _levels->Attributes())
                if (attribute.Data())
                    fromAttributes +=
                        attribute.Data()->GetParameterInfluenceValue(parameter, attribute.Level());
            for (const auto& skill : _levels->Skills())
                if (skill.Data())
                    fromSkills += skill.Data()->GetParameterInfluenceValue(parameter, skill.Level());
        }
        // Default 100, 25 from attributes and 5 from skills give 130; with a bonus of 10,
        // GetParameterValue returns 140.
        entity.SetValue(parameter.DefaultValue() + fromAttributes + fromSkills);
        // Listeners run in mid-loop, while parameters later in the list still hold their previous
        // values.
        ParameterChangedEvent.Raise(parameter, isChangedByLeveling);
    }
}

float ParametersContainer::BonusOf(ParameterType type) const {
    // A type without a bonus entry is a normal case, so it gives 0 without a log line.
    const int index = IsKnownParameterType(type) ? _bonusesByType[static_cast<int>(type)] : -1;
    return index < 0 ? 0.0f : _parameterBonuses[index].Value();
}

float ParametersContainer::BonusOf(const PlayerParameterData& parameter) const {
    const auto it = _bonusesByData.find(&parameter);
    return it == _bonusesByData.end() ? 0.0f : _parameterBonuses[it->second].Value();
}

}  // namespace game
