/*
 * Owns a set of item collections and finds them by name, position or address. The other ways of
 * adding one end in the AddCollection overload that takes a pointer, which refuses unusable
 * collections and records the owner. Lookups are linear scans over the same vector, and the calls
 * on the whole inventory visit it in the order of adding.
 */
#include "engine/inventory/Inventory.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace eng {

Inventory::Inventory(std::string name) : _name(std::move(name)) {}

Inventory::~Inventory() = default;

ItemCollection* Inventory::AddCollection(std::string name) {
    return AddCollection(std::make_unique<ItemCollection>(std::move(name)));
}

EquipmentSlotCollection* Inventory::AddEquipmentCollection(std::string name,
                                                           std::vector<EquipmentSlot> slots) {
    // The object behind the pointer was just built as an EquipmentSlotCollection, so the static
    // cast holds; a refusal gives null, which stays null.
    return static_cast<EquipmentSlotCollection*>(
        AddCollection(std::make_unique<EquipmentSlotCollection>(std::move(name), std::move(slots))));
}

ItemCollection* Inventory::AddCollection(std::unique_ptr<ItemCollection> collection) {
    if (!collection) return nullptr;
    if (FindCollection(collection->Name())) {
        Log::Error(fmt::format("Inventory. '{}' has a collection '{}' already.", _name, collection->Name()));
        return nullptr;
    }
    if (collection->_owner) {
        Log::Error(
            fmt::format("Inventory. Collection '{}' belongs to another inventory.", collection->Name()));
        return nullptr;
    }
    // Set only after both refusals. A refused collection is still owned by the parameter and is
    // destroyed with it, so the caller does not get it back.
    collection->_owner = this;
    return _collections.emplace_back(std::move(collection)).get();
}

ItemCollection* Inventory::FindCollection(std::string_view name) const {
    for (const auto& collection : _collections)
        if (collection->Name() == name) return collection.get();
    return nullptr;
}

EquipmentSlotCollection* Inventory::FindEquipmentCollection(std::string_view name) const {
    // A dynamic_cast of null gives null, so a missing name needs no check of its own.
    return dynamic_cast<EquipmentSlotCollection*>(FindCollection(name));
}

int Inventory::IndexOf(const ItemCollection& collection) const {
    for (std::size_t i = 0; i < _collections.size(); ++i)
        if (_collections[i].get() == &collection) return static_cast<int>(i);
    return -1;
}

void Inventory::GetItemInfos(std::vector<ItemInfo>& buffer) const {
    for (const auto& collection : _collections) collection->GetItemInfos(buffer);
}

void Inventory::RemoveAll() {
    for (const auto& collection : _collections) collection->RemoveAll();
}

}  // namespace eng
