/*
 * Turns configured item names into item definitions and then picks one per request. VisitFields
 * exposes the names, Init resolves them through the item registry and stores the player, and
 * GenerateItem reads the player's meters each time it is asked. Init therefore has to come after
 * the names are filled in. SetItems supplies definitions directly and skips the registry.
 */
#include "Scripts/Game/Ads/AdOfferItemGenerator.h"

#include <fmt/format.h>

#include "Scripts/Game/Player/Player.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/World.h"

namespace game {

void AdOfferItemGenerator::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_medKit", _medKitName);
    visitor.Field("_rawFood", _rawFoodName);
    visitor.Field("_food", _foodName);
    visitor.Field("_rawWater", _rawWaterName);
    visitor.Field("_water", _waterName);
    visitor.Field("_randomItems", _randomItemNames);
}

// An empty name means no item was configured and gives null silently. An unknown name, or a world
// without a registry, also gives null but logs an error.
const eng::ItemDefinition* AdOfferItemGenerator::Resolve(const std::string& name) const {
    if (name.empty()) return nullptr;
    const auto* registry = GetWorld().FindService<eng::ItemRegistry>();
    const eng::ItemDefinition* item = registry ? registry->FindItem(std::string_view(name)) : nullptr;
    if (!item) eng::Log::Error(fmt::format("AdOfferItemGenerator. There is no item '{}'", name));
    return item;
}

void AdOfferItemGenerator::Init(const Player* player) {
    _player = player;
    // Slots that already hold a definition are kept, so items given through SetItems survive a
    // later Init, and a repeated Init retries just the empty ones.
    if (!_medKit) _medKit = Resolve(_medKitName);
    if (!_rawFood) _rawFood = Resolve(_rawFoodName);
    if (!_food) _food = Resolve(_foodName);
    if (!_rawWater) _rawWater = Resolve(_rawWaterName);
    if (!_water) _water = Resolve(_waterName);
    // Names that do not resolve are left out, so this loop never puts a null into the random list.
    if (_randomItems.empty())
        for (const std::string& name : _randomItemNames)
            if (const eng::ItemDefinition* item = Resolve(name)) _randomItems.push_back(item);
}

void AdOfferItemGenerator::SetItems(const eng::ItemDefinition* medKit, const eng::ItemDefinition* rawFood,
                                    const eng::ItemDefinition* food, const eng::ItemDefinition* rawWater,
                                    const eng::ItemDefinition* water,
                                    std::vector<const eng::ItemDefinition*> randomItems) {
    _medKit = medKit;
    _rawFood = rawFood;
    _food = food;
    _rawWater = rawWater;
    _water = water;
    _randomItems = std::move(randomItems);
}

const eng::ItemDefinition* AdOfferItemGenerator::RandomItem(eng::Random& random) const {
    if (_randomItems.empty()) return nullptr;
    // Relies on Range excluding its upper bound: with three items the call is Range(0, 3), and
    // index 3 would be past the end.
    return _randomItems[static_cast<std::size_t>(random.Range(0, static_cast<int>(_randomItems.size())))];
}

const eng::ItemDefinition* AdOfferItemGenerator::GenerateItem() {
    eng::Random& random = GetWorld().GetRandom();
    const eng::ItemDefinition* candidate = nullptr;
    if (_player) {
        const auto low = [](const PlayerParameter& meter, float share) {
            // The limit itself counts as low: with a maximum of 100 and a share of 0.25, a value
            // of 25 passes and 26 does not.
            return meter.Value() <= share * meter.MaxValue();
        };
        // The first match wins, so health outranks food and food outranks water. The 0.25 test
        // must precede the 0.5 one: food at 20 of 100 gives _rawFood and 40 gives _food, but in
        // reverse order both would give _food.
        if (low(_player->Health(), 0.5f)) candidate = _medKit;
        else if (low(_player->Food(), 0.25f)) candidate = _rawFood;
        else if (low(_player->Food(), 0.5f)) candidate = _food;
        else if (low(_player->Water(), 0.25f)) candidate = _rawWater;
        else if (low(_player->Water(), 0.5f)) candidate = _water;
    }
    // Also reached when a low meter's item is null, since the chain above stops at the first low
    // meter whether or not its item was resolved.
    if (!candidate) candidate = RandomItem(random);
    // An empty random list keeps the meter's candidate rather than offering nothing.
    if (candidate && candidate == _previousItem)
        if (const eng::ItemDefinition* other = RandomItem(random)) candidate = other;
    _previousItem = candidate;
    return candidate;
}

}  // namespace game
