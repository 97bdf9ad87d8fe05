#pragma once

#include "Scripts/Game/PlayerLeveling/Attributes/PlayerAttributeData.h"

namespace game {

// An attribute as the player has it; the leveling system keeps one per authored attribute.
class PlayerAttribute {
    const PlayerAttributeData* _data = nullptr;
    int _level = DefaultLevel;

public:
    static constexpr int DefaultLevel = 5;

    PlayerAttribute() = default;
    explicit PlayerAttribute(const PlayerAttributeData& data, int level = DefaultLevel)
        : _data(&data), _level(level) {}

    const PlayerAttributeData* Data() const { return _data; }
    int Level() const { return _level; }
    void SetLevel(int level) { _level = level; }
    bool CanUpgrade() const { return _level < PlayerAttributeData::MaxLevel; }
};

}  // namespace game
