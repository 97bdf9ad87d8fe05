#pragma once

#include <string>
#include <string_view>

#include "engine/inventory/ItemStack.h"
#include "engine/scene/Component.h"

namespace eng {
class ItemCategory;
class ItemDefinition;
}  // namespace eng

namespace game {

class Player;

// Eating, drinking and healing: a consumable restores its meter and one of it is used up.
class ItemUseProcessor : public eng::Component {
    ENG_COMPONENT("ItemUseProcessor")
    // Category names as the item database has them; resolved when the player is set.
    std::string _foodConsumableItemCategory;
    std::string _waterConsumableItemCategory;
    std::string _healthRestoringItemCategory;
    const eng::ItemCategory* _foodCategory = nullptr;
    const eng::ItemCategory* _waterCategory = nullptr;
    const eng::ItemCategory* _healthCategory = nullptr;
    Player* _player = nullptr;

public:
    static constexpr std::string_view UseAttributeName = "ConsumableValue";

    void VisitFields(eng::FieldVisitor& visitor) override;

    void SetPlayer(Player& player);
    // Before SetPlayer, for tools and tests.
    void SetCategoryNames(std::string food, std::string water, std::string health) {
        _foodConsumableItemCategory = std::move(food);
        _waterConsumableItemCategory = std::move(water);
        _healthRestoringItemCategory = std::move(health);
    }

    bool CanUseItem(const eng::ItemDefinition* item) const;
    // `info` says where the item lies; one item is taken from there.
    void UseItem(const eng::ItemDefinition* item, const eng::ItemInfo& info);

private:
    const eng::ItemCategory* ResolveCategory(const std::string& name) const;
};

}  // namespace game
