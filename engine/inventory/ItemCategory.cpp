/*
 * Links categories into a tree by parent pointers and answers ancestry by walking upward;
 * SetParent refuses rings, which is what lets that walk end.
 */
#include "engine/inventory/ItemCategory.h"

#include <utility>

namespace eng {

ItemCategory::ItemCategory(std::string name, const ItemCategory* parent) : _name(std::move(name)) {
    SetParent(parent);
}

bool ItemCategory::SetParent(const ItemCategory* parent) {
    if (parent && parent->IsSameOrDescendantOf(*this)) return false;
    _parent = parent;
    return true;
}

bool ItemCategory::IsAncestorOf(const ItemCategory& other) const {
    // Starts at the parent, so a category is not its own ancestor.
    for (const ItemCategory* category = other._parent; category; category = category->_parent)
        if (category == this) return true;
    return false;
}

}  // namespace eng
