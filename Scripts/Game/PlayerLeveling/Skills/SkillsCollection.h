#pragma once

#include <string_view>
#include <vector>

#include "Scripts/Game/PlayerLeveling/Skills/PlayerSkillData.h"

namespace game {

// The authored skills; their order is the order the leveling save keeps skill levels in.
class SkillsCollection {
    std::vector<PlayerSkillData> _skills;

public:
    void VisitFields(eng::FieldVisitor& visitor);

    const std::vector<PlayerSkillData>& Skills() const { return _skills; }
    std::vector<PlayerSkillData>& Skills() { return _skills; }
    void Add(PlayerSkillData skill);
    const PlayerSkillData* FindByName(std::string_view name) const;
};

}  // namespace game
