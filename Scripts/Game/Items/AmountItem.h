#pragma once

#include <string>

#include "engine/content/FieldVisitor.h"

namespace eng {
class ItemDefinition;
class ItemRegistry;
}  // namespace eng

namespace game {

// An item and how many of it: one entry of a recipe, a cost or an upgrade price. Content names the item;
// Resolve finds its definition in the registry once the items are loaded.
class AmountItem {
    std::string _itemDefinition;
    int _amount = 1;
    const eng::ItemDefinition* _resolved = nullptr;

public:
    AmountItem() = default;
    AmountItem(const eng::ItemDefinition& item, int amount);

    void VisitFields(eng::FieldVisitor& visitor) {
        visitor.Field("_itemDefinition", _itemDefinition);
        visitor.Field("_amount", _amount);
    }

    // Null, with an error line, when the registry has no item of that name.
    const eng::ItemDefinition* Resolve(const eng::ItemRegistry& registry);

    const eng::ItemDefinition* ItemDefinition() const { return _resolved; }
    const std::string& ItemDefinitionName() const { return _itemDefinition; }
    int Amount() const { return _amount; }
};

}  // namespace game
