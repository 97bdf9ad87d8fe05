/*
 * Looks up chest levels by index and prunes ingredients the item registry cannot resolve.
 */
#include "Scripts/Game/Chests/ChestData.h"

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace game {

const ChestUpgradeData* ChestData::GetUpgrade(int levelIndex) const {
    // Without upgrades MaxLevelIndex is -1, so every index is refused.
    if (levelIndex < 0 || levelIndex > MaxLevelIndex()) {
        eng::Log::Error(fmt::format("{} '{}'. {}. Wrong levelIndex. LevelIndex: {}. MaxLevelIndex: {}",
                                    "ChestData", _name, "GetUpgrade", levelIndex, MaxLevelIndex()));
        return nullptr;
    }
    // Points into the vector, so it must not be kept across changes to _upgrades.
    return &_upgrades[static_cast<std::size_t>(levelIndex)];
}

void ChestData::Resolve(const eng::ItemRegistry& registry) {
    for (ChestUpgradeData& upgrade : _upgrades)
        std::erase_if(upgrade._ingredientItems, [&](AmountItem& item) { return !item.Resolve(registry); });
}

}  // namespace game
