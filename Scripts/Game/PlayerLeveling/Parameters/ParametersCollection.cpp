/*
 * Owns the parameter records and answers lookups by type through a lazily built index and by name
 * through a scan. Both methods that can change the list mark the index stale, and the next lookup
 * by type rebuilds it.
 */
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersCollection.h"

#include <utility>

#include <fmt/format.h>

#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void ParametersCollection::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_parameters", _parameters);
    // The visitor may have replaced the list, so positions found before may no longer match.
    _isIndexBuilt = false;
}

void ParametersCollection::Add(PlayerParameterData parameter) {
    _parameters.push_back(std::move(parameter));
    _isIndexBuilt = false;
}

const PlayerParameterData* ParametersCollection::GetParameterData(ParameterType type) const {
    if (!_isIndexBuilt) BuildIndex();
    // An unknown type takes the -1 path too, so the array is not read out of range.
    const int index = IsKnownParameterType(type) ? _indexByType[static_cast<int>(type)] : -1;
    if (index < 0) {
        eng::Log::Error(
            fmt::format("Parameter '{}' is not at present at collection.", ParameterTypeName(type)));
        return nullptr;
    }
    return &_parameters[index];
}

const PlayerParameterData* ParametersCollection::FindByName(std::string_view name) const {
    for (const auto& parameter : _parameters)
        if (parameter.Name() == name) return &parameter;
    return nullptr;
}

void ParametersCollection::BuildIndex() const {
    _indexByType.fill(-1);
    // The first of a duplicated type wins; the database reports the duplicate when it binds.
    for (int i = 0; i < static_cast<int>(_parameters.size()); ++i) {
        const ParameterType type = _parameters[i].Type();
        // With SwimSpeed at positions 2 and 5, the entry stays 2.
        if (IsKnownParameterType(type) && _indexByType[static_cast<int>(type)] < 0)
            _indexByType[static_cast<int>(type)] = i;
    }
    _isIndexBuilt = true;
}

}  // namespace game
