#pragma once

#include <string>
#include <string_view>

#include "Scripts/Game/Items/ItemPassiveEffectType.h"
#include "Scripts/Game/Player/ItemUsableType.h"

namespace eng {
class ItemDefinition;
class Localization;
}  // namespace eng

namespace game {

class ParametersContainer;

// The game's reading of item attributes: usable kind, passive effect, icon, name, energy use, swim speed.
struct ItemsHelper {
    static constexpr std::string_view ItemUsableTypeAttributeMame = "ItemUsableType";
    static constexpr std::string_view EnergyUsingProperty = "EnergyUsingValue";
    static constexpr std::string_view ItemNameLocalizationPrefix = "ItemName";
    static constexpr std::string_view ItemDescriptionLocalizationPrefix = "ItemDescription";
    static constexpr std::string_view LevelLocalizationKey = "Menu/Level";
    static constexpr std::string_view PassiveEffectTypeMame = "PassiveEffectType";
    static constexpr std::string_view IconAttributeName = "Icon";
    static constexpr std::string_view LocalizationKeyAttributeName = "LocalizationKey";
    static constexpr std::string_view LevelAttributeName = "Level";
    static constexpr std::string_view MoveSpeedAttributeName = "MoveSpeed";

    // Read on every inventory change and by per-second checks: no allocation.
    static bool TryGetItemUsableType(const eng::ItemDefinition* item, ItemUsableType& type);
    static bool TryGetItemWithPassiveEffect(const eng::ItemDefinition* item, ItemPassiveEffectType& type);
    // The sprite name, or empty with an error line.
    static std::string_view GetItemIcon(const eng::ItemDefinition& item);
    // "Error" when the item has no usable localization key or the name has no translation.
    static std::string GetItemName(eng::Localization& localization, const eng::ItemDefinition& item,
                                   bool withLevel);
    static std::string GetItemDescription(eng::Localization& localization, const eng::ItemDefinition& item);
    // The energy one use draws, made smaller by the ReduceEnergyConsumption parameter.
    static bool TryGetItemUsingEnergyAmount(const eng::ItemDefinition& item,
                                            const ParametersContainer& parameters, float& energy);
    static bool TryGetItemSwimSpeed(const eng::ItemDefinition& item, float& speed);
};

}  // namespace game
