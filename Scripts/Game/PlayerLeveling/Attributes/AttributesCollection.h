#pragma once

#include <string_view>
#include <vector>

#include "Scripts/Game/PlayerLeveling/Attributes/PlayerAttributeData.h"

namespace game {

// The authored attributes; their order is the order the leveling save keeps attribute levels in.
class AttributesCollection {
    std::vector<PlayerAttributeData> _attributes;

public:
    void VisitFields(eng::FieldVisitor& visitor);

    const std::vector<PlayerAttributeData>& Attributes() const { return _attributes; }
    std::vector<PlayerAttributeData>& Attributes() { return _attributes; }
    void Add(PlayerAttributeData attribute);
    const PlayerAttributeData* FindByName(std::string_view name) const;
    const PlayerAttributeData* FindByType(AttributeType type) const;
};

}  // namespace game
