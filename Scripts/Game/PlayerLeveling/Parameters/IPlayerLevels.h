#pragma once

#include <vector>

#include "Scripts/Game/PlayerLeveling/Attributes/PlayerAttribute.h"
#include "Scripts/Game/PlayerLeveling/Skills/PlayerSkill.h"

namespace game {

// The player's attribute and skill levels as the parameters container reads them; the leveling system
// owns the arrays and gives them through this.
class IPlayerLevels {
public:
    virtual ~IPlayerLevels() = default;
    virtual const std::vector<PlayerAttribute>& Attributes() const = 0;
    virtual const std::vector<PlayerSkill>& Skills() const = 0;
};

}  // namespace game
