/*
 * Sums what the player's attributes give a skill and stores the whole number; Level() reads that
 * stored value, so recalculate after attribute levels change.
 */
#include "Scripts/Game/PlayerLeveling/Skills/PlayerSkill.h"

#include "Scripts/Game/PlayerLeveling/Attributes/PlayerAttribute.h"

namespace game {

int PlayerSkill::CalculateLevelFromAttributes(const PlayerSkillData& skill,
                                              const std::vector<PlayerAttribute>& attributes) {
    // Fractions add up before the cut: 1.6 and 1.6 make 3.2, so 3 levels, where cutting each first
    // would give 2.
    float level = 0.0f;
    for (const auto& attribute : attributes)
        if (attribute.Data()) level += attribute.Data()->GetSkillsInfluenceValue(skill, attribute.Level());
    return static_cast<int>(level);
}

void PlayerSkill::RecalculateLevelFromAttributes(const std::vector<PlayerAttribute>& attributes) {
    _levelFromAttributes = _data ? CalculateLevelFromAttributes(*_data, attributes) : 0;
}

}  // namespace game
