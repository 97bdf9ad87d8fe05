#pragma once

#include <vector>

#include "Scripts/Game/Items/AmountItem.h"
#include "engine/content/FieldVisitor.h"

namespace game {

// A price paid in items.
class EntityCost {
    std::vector<AmountItem> _cost;

public:
    EntityCost() = default;
    explicit EntityCost(std::vector<AmountItem> cost) : _cost(std::move(cost)) {}
    void VisitFields(eng::FieldVisitor& visitor) { visitor.Field("_cost", _cost); }
    const std::vector<AmountItem>& Cost() const { return _cost; }
    std::vector<AmountItem>& Cost() { return _cost; }
};

// What a factory's next workshop and next slot cost. Entry i of the workshops follows the first i + 1
// workshops; entry i of the slots follows the default slots and the i already bought in that workshop.
class ProductionDatabase {
    std::vector<EntityCost> _workshopsCosts;
    std::vector<int> _slotsCostsInKeys;

public:
    ProductionDatabase() = default;
    ProductionDatabase(std::vector<EntityCost> workshops, std::vector<int> slots)
        : _workshopsCosts(std::move(workshops)), _slotsCostsInKeys(std::move(slots)) {}
    void VisitFields(eng::FieldVisitor& visitor) {
        visitor.Field("_workshopsCosts", _workshopsCosts);
        visitor.Field("_slotsCostsInKeys", _slotsCostsInKeys);
    }
    const std::vector<EntityCost>& WorkshopsCosts() const { return _workshopsCosts; }
    std::vector<EntityCost>& WorkshopsCosts() { return _workshopsCosts; }
    const std::vector<int>& SlotsCostsInKeys() const { return _slotsCostsInKeys; }
};

}  // namespace game
