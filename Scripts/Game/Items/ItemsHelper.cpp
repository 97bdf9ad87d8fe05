/*
 * Turns the raw attributes of an item definition into values the game can use: enums, an icon
 * name, display texts, an energy cost and a speed. The readers look an attribute up by its name
 * constant and fall back to false, an empty view or an error word when it is missing, keeping no
 * state between calls. The two text builders share one key check and put the key under different
 * prefixes to reach the name or the description.
 */
#include "Scripts/Game/Items/ItemsHelper.h"

#include <cmath>

#include <fmt/format.h>

#include "Scripts/Game/PlayerLeveling/Parameters/ParametersContainer.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/localization/Localization.h"

namespace game {

namespace {

constexpr std::string_view ErrorText = "Error";

// Both failures are logged here with the item's name, so a caller only has to choose its fallback.
bool TryGetLocalizationKey(const eng::ItemDefinition& item, std::string_view& key) {
    if (!item.TryGetString(ItemsHelper::LocalizationKeyAttributeName, key)) {
        eng::Log::Error("No LocalizationKey attribute at item: " + item.Name());
        return false;
    }
    if (key.empty()) {
        eng::Log::Error("LocalizationKey is empty at item: " + item.Name());
        return false;
    }
    return true;
}

}  // namespace

// A null item ends the test before the lookup, giving false and leaving type untouched.
bool ItemsHelper::TryGetItemUsableType(const eng::ItemDefinition* item, ItemUsableType& type) {
    return item && item->TryGetEnum(ItemUsableTypeAttributeMame, type);
}

bool ItemsHelper::TryGetItemWithPassiveEffect(const eng::ItemDefinition* item, ItemPassiveEffectType& type) {
    return item && item->TryGetEnum(PassiveEffectTypeMame, type);
}

std::string_view ItemsHelper::GetItemIcon(const eng::ItemDefinition& item) {
    std::string_view sprite;
    if (!item.TryGetIcon(IconAttributeName, sprite)) {
        eng::Log::Error("No icon attribute at item: " + item.Name());
        return {};
    }
    // An empty sprite is logged but still returned, so to the caller it looks the same as a
    // missing attribute.
    if (sprite.empty()) eng::Log::Error("Icon sprite not set at item: " + item.Name());
    return sprite;
}

std::string ItemsHelper::GetItemName(eng::Localization& localization, const eng::ItemDefinition& item,
                                     bool withLevel) {
    std::string_view key;
    if (!TryGetLocalizationKey(item, key)) return std::string(ErrorText);
    // A key "Axe" is looked up as the term "ItemName/Axe".
    std::string name = localization.Translate(fmt::format("{}/{}", ItemNameLocalizationPrefix, key));
    if (name.empty()) {
        eng::Log::Error("Localization is empty for item: " + item.Name());
        return std::string(ErrorText);
    }
    int level = 0;
    // An item without a level gets its plain name even when the level was asked for. Otherwise
    // "Axe", a translated "Level" and 3 give "Axe Level 3".
    if (!withLevel || !item.TryGetInt(LevelAttributeName, level)) return name;
    return fmt::format("{} {} {}", name, localization.Translate(LevelLocalizationKey), level);
}

std::string ItemsHelper::GetItemDescription(eng::Localization& localization,
                                            const eng::ItemDefinition& item) {
    std::string_view key;
    if (!TryGetLocalizationKey(item, key)) return std::string(ErrorText);
    return localization.Translate(fmt::format("{}/{}", ItemDescriptionLocalizationPrefix, key));
}

bool ItemsHelper::TryGetItemUsingEnergyAmount(const eng::ItemDefinition& item,
                                              const ParametersContainer& parameters, float& energy) {
    float value = 0.0f;
    if (!item.TryGetFloat(EnergyUsingProperty, value)) {
        eng::Log::Error("GetItemUsingEnergyAmount. '" + item.Name() +
                        "'. Item not have use energy property.");
        return false;
    }
    const float magnitude = std::fabs(value);
    // The parameter is a fraction of the cost, and the sign is dropped first: a stored -10 with a
    // reduction of 0.2 gives 10 - 0.2 * 10 = 8.
    energy = magnitude - parameters.GetParameterValue(ParameterType::ReduceEnergyConsumption) * magnitude;
    return true;
}

bool ItemsHelper::TryGetItemSwimSpeed(const eng::ItemDefinition& item, float& speed) {
    return item.TryGetFloat(MoveSpeedAttributeName, speed);
}

}  // namespace game
