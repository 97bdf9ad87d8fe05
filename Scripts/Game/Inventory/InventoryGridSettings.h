#pragma once

#include <string>

#include "engine/content/FieldVisitor.h"

namespace game {

// The size of one inventory grid as the scene sets it.
struct InventoryGridSettings {
    int _width = 6;
    int _height = 5;

    void VisitFields(eng::FieldVisitor& visitor) {
        visitor.Field("_width", _width);
        visitor.Field("_height", _height);
    }
};

// One equipment slot: its name and the category (by name) of the items it takes; no category takes all.
struct EquipmentSlotSettings {
    std::string _name;
    std::string _category;

    void VisitFields(eng::FieldVisitor& visitor) {
        visitor.Field("_name", _name);
        visitor.Field("_category", _category);
    }
};

}  // namespace game
