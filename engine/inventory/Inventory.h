#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/inventory/EquipmentSlotCollection.h"
#include "engine/inventory/ItemCollection.h"

namespace eng {

// A named set of collections ("Main", "Equipped", ...) in a fixed order; saves find them by name or by
// index. Collections live as long as their inventory and keep their addresses.
class Inventory {
public:
    explicit Inventory(std::string name = {});
    ~Inventory();
    Inventory(const Inventory&) = delete;
    Inventory& operator=(const Inventory&) = delete;

    const std::string& Name() const { return _name; }

    // Null, with an error line, when the name is taken.
    ItemCollection* AddCollection(std::string name);
    EquipmentSlotCollection* AddEquipmentCollection(std::string name, std::vector<EquipmentSlot> slots);
    // For collections of the game's own kinds.
    ItemCollection* AddCollection(std::unique_ptr<ItemCollection> collection);

    ItemCollection* FindCollection(std::string_view name) const;
    // Null when the collection of that name is missing or holds no equipment slots.
    EquipmentSlotCollection* FindEquipmentCollection(std::string_view name) const;
    std::size_t CollectionCount() const { return _collections.size(); }
    ItemCollection& CollectionAt(std::size_t index) const { return *_collections[index]; }
    // -1 when the collection is not one of these.
    int IndexOf(const ItemCollection& collection) const;

    // Appends one item info per stack, collection by collection.
    void GetItemInfos(std::vector<ItemInfo>& buffer) const;
    void RemoveAll();

private:
    std::string _name;
    std::vector<std::unique_ptr<ItemCollection>> _collections;
};

}  // namespace eng
