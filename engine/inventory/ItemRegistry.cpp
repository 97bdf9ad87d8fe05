/*
 * Creates items and categories, refuses keys that are empty, zero or taken, and answers lookups by
 * id or name. The vectors own the objects and keep the order of adding, while the maps hold plain
 * pointers to the same objects, so both must change together. Each object has its own allocation,
 * so its address survives when a vector grows.
 */
#include "engine/inventory/ItemRegistry.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace eng {

ItemCategory* ItemRegistry::AddCategory(std::string name, const ItemCategory* parent) {
    if (name.empty()) {
        Log::Error("Inventory. A category needs a name.");
        return nullptr;
    }
    if (_categoriesByName.contains(name)) {
        Log::Error(fmt::format("Inventory. Category '{}' exists already.", name));
        return nullptr;
    }
    // The name is copied into the category here because the next line moves it into the map key.
    // Swapping the two would build the category from a moved-from string.
    auto& category = _categories.emplace_back(std::make_unique<ItemCategory>(name, parent));
    _categoriesByName.emplace(std::move(name), category.get());
    return category.get();
}

ItemDefinition* ItemRegistry::AddItem(ItemId id, std::string name, const ItemCategory* category,
                                      int maxStackSize) {
    if (id == 0) {
        Log::Error(fmt::format("Inventory. Item '{}' cannot have the id 0.", name));
        return nullptr;
    }
    if (auto it = _itemsById.find(id); it != _itemsById.end()) {
        Log::Error(
            fmt::format("Inventory. Item id {} of '{}' is taken by '{}'.", id, name, it->second->Name()));
        return nullptr;
    }
    if (_itemsByName.contains(name)) {
        Log::Error(fmt::format("Inventory. Item '{}' exists already.", name));
        return nullptr;
    }
    // All three refusals come before this first insert, so a refused item leaves the vector and
    // both maps as they were.
    auto& item = _items.emplace_back(std::make_unique<ItemDefinition>(id, name, category, maxStackSize));
    _itemsById.emplace(id, item.get());
    _itemsByName.emplace(std::move(name), item.get());
    return item.get();
}

const ItemDefinition* ItemRegistry::FindItem(ItemId id) const {
    auto it = _itemsById.find(id);
    return it == _itemsById.end() ? nullptr : it->second;
}

// The map's std::less<> compares a string_view with the stored keys directly, so no temporary
// std::string is built.
const ItemDefinition* ItemRegistry::FindItem(std::string_view name) const {
    auto it = _itemsByName.find(name);
    return it == _itemsByName.end() ? nullptr : it->second;
}

const ItemCategory* ItemRegistry::FindCategory(std::string_view name) const {
    auto it = _categoriesByName.find(name);
    return it == _categoriesByName.end() ? nullptr : it->second;
}

ItemCategory* ItemRegistry::FindCategory(std::string_view name) {
    auto it = _categoriesByName.find(name);
    return it == _categoriesByName.end() ? nullptr : it->second;
}

// The maps go first, so none of them points at a destroyed object in between. Pointers that
// callers kept from earlier calls dangle afterwards.
void ItemRegistry::Clear() {
    _itemsById.clear();
    _itemsByName.clear();
    _categoriesByName.clear();
    _items.clear();
    _categories.clear();
}

}  // namespace eng
