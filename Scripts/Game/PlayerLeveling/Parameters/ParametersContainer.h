#pragma once

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "Scripts/Game/PlayerLeveling/Parameters/ParameterEntity.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParameterType.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

class Game;
class IPlayerLevels;
class ParametersCollection;
class PlayerLevelingDatabase;
class PlayerLevelingSystem;
class PlayerParameterData;

// The player's parameter values: default + what attributes and skills give + a bonus other systems set.
// Queries come many times a frame, so they are answered from lookups built once at Init.
class ParametersContainer : public eng::Component {
    ENG_COMPONENT("ParametersContainer")
    std::vector<ParameterEntity> _parameters;
    std::vector<ParameterEntity> _parameterBonuses;
    std::unordered_map<const PlayerParameterData*, std::size_t> _parametersByData;
    std::array<int, ParameterTypeCount> _parametersByType{};  // positions in _parameters, -1 for none
    std::unordered_map<const PlayerParameterData*, std::size_t> _bonusesByData;
    std::array<int, ParameterTypeCount> _bonusesByType{};
    const ParametersCollection* _parametersDatabase = nullptr;
    PlayerLevelingSystem* _playerLevelingSystem = nullptr;
    const IPlayerLevels* _levels = nullptr;

public:
    ParametersContainer();

    // Takes the levels from the game's leveling system once that gives them; until then only defaults count.
    void Init(Game& game, PlayerLevelingDatabase& database);
    // One entry, valued 0 until the first recalculation, per authored parameter in collection order.
    // Without levels, attributes and skills give nothing.
    void Init(PlayerLevelingDatabase& database, const IPlayerLevels* levels);

    // Computed value plus bonus; a parameter the container does not hold logs and gives 0.
    float GetParameterValue(ParameterType type) const;
    float GetParameterValue(const PlayerParameterData& parameter) const;
    // The bonus is set whole by its one owner, never added up here.
    void SetBonus(ParameterType type, float value, bool fireEvent);
    // Raises ParameterChangedEvent after each parameter, in collection order.
    void RecalculateParametersValues(bool isChangedByLeveling);

    const std::vector<ParameterEntity>& Parameters() const { return _parameters; }

    eng::Event<const PlayerParameterData&, bool> ParameterChangedEvent;

private:
    float BonusOf(ParameterType type) const;
    float BonusOf(const PlayerParameterData& parameter) const;
};

}  // namespace game
