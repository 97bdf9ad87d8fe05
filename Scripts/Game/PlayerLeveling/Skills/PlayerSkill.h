#pragma once

#include <vector>

#include "Scripts/Game/PlayerLeveling/Skills/PlayerSkillData.h"

namespace game {

class PlayerAttribute;

// A skill as the player has it: the points spent on it plus the levels its attributes give.
class PlayerSkill {
    const PlayerSkillData* _data = nullptr;
    int _selfLevel = 0;
    int _levelFromAttributes = 0;

public:
    PlayerSkill() = default;
    explicit PlayerSkill(const PlayerSkillData& data, int selfLevel = 0)
        : _data(&data), _selfLevel(selfLevel) {}

    const PlayerSkillData* Data() const { return _data; }
    int SelfLevel() const { return _selfLevel; }
    int LevelFromAttributes() const { return _levelFromAttributes; }
    int Level() const { return _selfLevel + _levelFromAttributes; }
    bool CanUpgrade() const { return Level() < PlayerSkillData::MaxLevel; }
    void SetSelfLevel(int selfLevel) { _selfLevel = selfLevel; }
    void SetLevelFromAttributes(int level) { _levelFromAttributes = level; }

    // What all attributes give this skill, summed and then truncated toward zero.
    static int CalculateLevelFromAttributes(const PlayerSkillData& skill,
                                            const std::vector<PlayerAttribute>& attributes);
    void RecalculateLevelFromAttributes(const std::vector<PlayerAttribute>& attributes);
};

}  // namespace game
