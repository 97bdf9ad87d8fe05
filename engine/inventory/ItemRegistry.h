#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/inventory/ItemCategory.h"
#include "engine/inventory/ItemDefinition.h"

namespace eng {

class World;

// Every item and category the game knows, found by id (what saves hold) or by name. Definitions and
// categories keep their addresses until Clear. A world keeps one as a service:
// World::Service<ItemRegistry>().
class ItemRegistry {
public:
    ItemRegistry() = default;
    explicit ItemRegistry(World&) {}
    ItemRegistry(const ItemRegistry&) = delete;
    ItemRegistry& operator=(const ItemRegistry&) = delete;

    // Null, with an error line, for an empty or taken name.
    ItemCategory* AddCategory(std::string name, const ItemCategory* parent = nullptr);
    // Null, with an error line, for the id 0, a taken id or a taken name.
    ItemDefinition* AddItem(ItemId id, std::string name, const ItemCategory* category, int maxStackSize = 1);

    const ItemDefinition* FindItem(ItemId id) const;
    const ItemDefinition* FindItem(std::string_view name) const;
    const ItemCategory* FindCategory(std::string_view name) const;
    ItemCategory* FindCategory(std::string_view name);

    // In the order they were added.
    std::size_t ItemCount() const { return _items.size(); }
    const ItemDefinition& ItemAt(std::size_t index) const { return *_items[index]; }
    std::size_t CategoryCount() const { return _categories.size(); }
    const ItemCategory& CategoryAt(std::size_t index) const { return *_categories[index]; }

    void Clear();

private:
    std::vector<std::unique_ptr<ItemCategory>> _categories;
    std::vector<std::unique_ptr<ItemDefinition>> _items;
    std::unordered_map<ItemId, ItemDefinition*> _itemsById;
    std::map<std::string, ItemDefinition*, std::less<>> _itemsByName;
    std::map<std::string, ItemCategory*, std::less<>> _categoriesByName;
};

}  // namespace eng
