/*
 * Keeps a table from type name to factory and builds a new component on request; registering fills
 * the table, and Create looks a name up in it.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"

namespace eng {

// Content files name component types; this maps the names to constructors.
class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void Register() {
        Register(std::string(T::kTypeName), [] { return std::make_unique<T>(); });
    }
    void Register(std::string typeName, Factory factory) {
        // A name registered twice keeps the later factory.
        _factories[std::move(typeName)] = std::move(factory);
    }

    std::unique_ptr<Component> Create(std::string_view typeName) const {
        auto it = _factories.find(typeName);
        return it == _factories.end() ? nullptr : it->second();
    }
    bool Contains(std::string_view typeName) const { return _factories.find(typeName) != _factories.end(); }

private:
    // The transparent std::less<> lets find take a string_view without building a std::string.
    std::map<std::string, Factory, std::less<>> _factories;
};

}  // namespace eng
