#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/TypeName.h"

namespace game {

// Entities keyed by their own concrete type, built once from an array (mode logics, screens).
template <class T>
class EntitiesCollection {
public:
    void Init(const std::vector<T*>& entities) {
        if (_isCached) return;
        _isCached = true;
        for (std::size_t i = 0; i < entities.size(); ++i) {
            T* entity = entities[i];
            if (!entity) {
                eng::Log::Error(
                    fmt::format("Entity with index '{}' is null at {}", i, eng::TypeName(typeid(T))));
                continue;
            }
            // The data holds one entity per type; a second one keeps the first.
            _cachedEntities.try_emplace(std::type_index(typeid(*entity)), entity);
        }
    }

    template <class TConcrete>
    TConcrete* GetCachedEntity(const std::vector<T*>& originEntities) {
        Init(originEntities);
        auto it = _cachedEntities.find(std::type_index(typeid(TConcrete)));
        if (it == _cachedEntities.end()) {
            eng::Log::Error(
                fmt::format("Entity with type '{}' is not found", eng::TypeName(typeid(TConcrete))));
            return nullptr;
        }
        return static_cast<TConcrete*>(it->second);
    }

private:
    std::unordered_map<std::type_index, T*> _cachedEntities;
    bool _isCached = false;
};

}  // namespace game
