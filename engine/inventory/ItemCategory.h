#pragma once

#include <string>

namespace eng {

// A kind of item. Categories are compared by identity (the same object), never by name; the parent link
// makes a tree, so "is this food?" can include every kind of food.
class ItemCategory {
public:
    explicit ItemCategory(std::string name, const ItemCategory* parent = nullptr);
    ItemCategory(const ItemCategory&) = delete;
    ItemCategory& operator=(const ItemCategory&) = delete;

    const std::string& Name() const { return _name; }
    const ItemCategory* Parent() const { return _parent; }
    // Refuses (false, parent unchanged) a parent that is this category or one of its descendants.
    bool SetParent(const ItemCategory* parent);

    // True when this category lies strictly above `other` in the tree.
    bool IsAncestorOf(const ItemCategory& other) const;
    // True for the category itself and for every category below `ancestor`.
    bool IsSameOrDescendantOf(const ItemCategory& ancestor) const {
        return this == &ancestor || ancestor.IsAncestorOf(*this);
    }

private:
    std::string _name;
    const ItemCategory* _parent = nullptr;
};

}  // namespace eng
