#pragma once

#include <string>

#include "Scripts/Game/PlayerLeveling/Influences/BaseInfluence.h"

namespace game {

class PlayerSkillData;

// Content names the skill; the leveling database binds the name to the skill record.
class InfluenceToSkill : public BaseInfluence {
    std::string _skillName;
    const PlayerSkillData* _skill = nullptr;

public:
    InfluenceToSkill() = default;
    InfluenceToSkill(std::string skillName, float valueAtMaxLevel);

    void VisitFields(eng::FieldVisitor& visitor);

    const std::string& SkillName() const { return _skillName; }
    const PlayerSkillData* Skill() const { return _skill; }
    void SetSkill(const PlayerSkillData* skill) { _skill = skill; }
};

}  // namespace game
