#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/inventory/ItemAttribute.h"
#include "engine/inventory/ItemCategory.h"
#include "engine/inventory/ItemShape.h"

namespace eng {

// Saves hold this number, so it is explicit in the content and never reused; 0 means "no item".
using ItemId = std::uint32_t;

// One kind of item: a stable id, a name, a category, how many make a full stack, and typed attributes read
// by name. Stacks point at their definition, so a definition keeps its address for the registry's life.
class ItemDefinition {
public:
    // The attribute a grid reads an item's cells from unless it is told another name.
    static constexpr std::string_view ShapeAttributeName = "Shape";

    ItemDefinition(ItemId id, std::string name, const ItemCategory* category, int maxStackSize = 1);
    ItemDefinition(const ItemDefinition&) = delete;
    ItemDefinition& operator=(const ItemDefinition&) = delete;

    ItemId Id() const { return _id; }
    const std::string& Name() const { return _name; }
    const ItemCategory* Category() const { return _category; }
    // At least 1.
    int MaxStackSize() const { return _maxStackSize; }
    // The category itself or one below it.
    bool IsInCategory(const ItemCategory& category) const {
        return _category && _category->IsSameOrDescendantOf(category);
    }

    // Replaces an attribute of the same name.
    void SetAttribute(ItemAttribute attribute);
    const ItemAttribute* FindAttribute(std::string_view name) const;
    bool HasAttribute(std::string_view name) const { return FindAttribute(name) != nullptr; }
    // Sorted by name.
    std::span<const ItemAttribute> Attributes() const { return _attributes; }

    // Each getter answers true and writes `value` only when the attribute exists with exactly that type;
    // otherwise `value` keeps what the caller put there.
    bool TryGetInt(std::string_view name, int& value) const;
    bool TryGetFloat(std::string_view name, float& value) const;
    bool TryGetString(std::string_view name, std::string_view& value) const;
    bool TryGetEnum(std::string_view name, int& value) const;
    template <class E>
    requires std::is_enum_v<E>
    bool TryGetEnum(std::string_view name, E& value) const {
        int raw = 0;
        if (!TryGetEnum(name, raw)) return false;
        value = static_cast<E>(raw);
        return true;
    }
    bool TryGetIcon(std::string_view name, std::string_view& sprite) const;
    bool TryGetShape(std::string_view name, ItemShape& shape) const;

    // The cells the item covers on a grid: the shape attribute of that name, or one cell without it.
    ItemShape GetShape(std::string_view attributeName = ShapeAttributeName) const;

private:
    const ItemAttribute* FindTyped(std::string_view name, ItemAttributeType type) const;

    ItemId _id;
    std::string _name;
    const ItemCategory* _category;
    int _maxStackSize;
    std::vector<ItemAttribute> _attributes;
};

}  // namespace eng
