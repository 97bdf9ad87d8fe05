#pragma once

#include <string_view>

namespace eng {
struct ItemInfo;
struct ItemViewNodes;
}  // namespace eng

namespace game {

class Player;

// What an item view shows beyond its icon and amount: the energy bar of a powered item.
class UsableItemShapeItemView {
public:
    static constexpr std::string_view ItemUsableTypeAttributeMame = "ItemUsableType";

    // A flashlight, stun gun or glider shows its energy out of 100; anything else hides the bar.
    static void SetValue(eng::ItemViewNodes& view, const eng::ItemInfo& info, const Player* player);
};

}  // namespace game
