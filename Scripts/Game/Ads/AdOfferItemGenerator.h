#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace eng {
class ItemDefinition;
class Random;
}  // namespace eng

namespace game {

class Player;

// Picks the item an offer shows from the player's state: a med kit at low health, food or water when those
// run low, else a random one; never the same item twice running unless the random pick repeats it.
class AdOfferItemGenerator : public eng::Component {
    ENG_COMPONENT("AdOfferItemGenerator")
    std::string _medKitName, _rawFoodName, _foodName, _rawWaterName, _waterName;
    std::vector<std::string> _randomItemNames;
    const eng::ItemDefinition* _medKit = nullptr;
    const eng::ItemDefinition* _rawFood = nullptr;
    const eng::ItemDefinition* _food = nullptr;
    const eng::ItemDefinition* _rawWater = nullptr;
    const eng::ItemDefinition* _water = nullptr;
    std::vector<const eng::ItemDefinition*> _randomItems;
    const Player* _player = nullptr;
    const eng::ItemDefinition* _previousItem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(const Player* player);
    // Null only when nothing can be offered (no meter is low and the random list is empty).
    const eng::ItemDefinition* GenerateItem();
    // For tests that build the generator without a scene.
    void SetItems(const eng::ItemDefinition* medKit, const eng::ItemDefinition* rawFood,
                  const eng::ItemDefinition* food, const eng::ItemDefinition* rawWater,
                  const eng::ItemDefinition* water, std::vector<const eng::ItemDefinition*> randomItems);

private:
    const eng::ItemDefinition* RandomItem(eng::Random& random) const;
    const eng::ItemDefinition* Resolve(const std::string& name) const;
};

}  // namespace game
