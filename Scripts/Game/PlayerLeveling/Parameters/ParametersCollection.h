#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "Scripts/Game/PlayerLeveling/Parameters/ParameterType.h"
#include "Scripts/Game/PlayerLeveling/Parameters/PlayerParameterData.h"

namespace game {

// The authored parameters. Read-only once loaded: influences and the container point into the list.
class ParametersCollection {
    std::vector<PlayerParameterData> _parameters;
    // Positions by type, -1 for none; built on the first lookup.
    mutable std::array<int, ParameterTypeCount> _indexByType{};
    mutable bool _isIndexBuilt = false;

public:
    void VisitFields(eng::FieldVisitor& visitor);

    const std::vector<PlayerParameterData>& Parameters() const { return _parameters; }
    void Add(PlayerParameterData parameter);

    // Null, with a log line, when no parameter of that type is authored.
    const PlayerParameterData* GetParameterData(ParameterType type) const;
    const PlayerParameterData* FindByName(std::string_view name) const;

private:
    void BuildIndex() const;
};

}  // namespace game
