/*
 * Holds the authored attributes in a list and finds them by a linear scan, giving the first match
 * or null.
 */
#include "Scripts/Game/PlayerLeveling/Attributes/AttributesCollection.h"

#include <utility>

#include "engine/content/FieldVisitor.h"

namespace game {

void AttributesCollection::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_attributes", _attributes);
}

// Growing the list can move its elements, so pointers from earlier lookups must not be kept across
// an Add.
void AttributesCollection::Add(PlayerAttributeData attribute) {
    _attributes.push_back(std::move(attribute));
}

const PlayerAttributeData* AttributesCollection::FindByName(std::string_view name) const {
    for (const auto& attribute : _attributes)
        if (attribute.Name() == name) return &attribute;
    return nullptr;
}

const PlayerAttributeData* AttributesCollection::FindByType(AttributeType type) const {
    for (const auto& attribute : _attributes)
        if (attribute.Type() == type) return &attribute;
    return nullptr;
}

}  // namespace game
