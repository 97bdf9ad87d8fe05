/*
 * Trades an origin item and ingredients for a recipe's output, putting it on the equipment if the
 * origin was worn and in the bag otherwise, and undoes the trade if the output finds no place. The
 * first Init loads the recipes and wraps the reward window and analytics in callbacks for the
 * second, so the upgrade itself works with just an inventory and two functions. Successful
 * upgrades are counted, and the count is saved and loaded.
 */
#include "Scripts/Game/Upgrade/UpgradeSystem.h"

#include <string>

#include <fmt/format.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/LoadedValues.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/ItemRewardWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Game/Upgrade/UpgradeRecipesCollection.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"

namespace game {

namespace DJ = zenk::game::dictionary_json;
using DE = DJ::DictionaryExtensions;

void UpgradeSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_recipesCollection", _recipesCollection);
}

void UpgradeSystem::Init(Game& game) {
    if (_recipesCollection)
        _recipesCollection->Load();
    else
        eng::Log::Error("UpgradeSystem.Init. There is no upgrade recipes collection");
    Player* player = game.GetPlayer();
    AnalyticsSystem* analytics = game.GetAnalyticsSystem();
    UISystem* ui = game.GetUI();
    // The callbacks hold plain pointers, so what they point to must live as long as this system
    // upgrades items. The window is looked up at each upgrade, so it need not exist yet during
    // Init.
    Init(
        player ? player->Inventory() : nullptr,
        [ui](const eng::ItemDefinition& item, int amount) {
            WindowsSystem* windows = ui ? ui->GetWindowsSystem() : nullptr;
            if (ItemRewardWindow* window = windows ? windows->GetItemRewardWindow() : nullptr)
                window->Show(item, amount);
        },
        [analytics](std::string_view action, std::string_view value) {
            if (analytics) analytics->LogGameEvent(action, value);
        });
}

// Either function may be empty; TryUpgradeItem tests them before calling.
void UpgradeSystem::Init(PlayerInventory* playerInventory,
                         std::function<void(const eng::ItemDefinition&, int)> showReward,
                         std::function<void(std::string_view, std::string_view)> logAnalyticsGameEvent) {
    _playerInventory = playerInventory;
    _showReward = std::move(showReward);
    _logAnalyticsGameEvent = std::move(logAnalyticsGameEvent);
}

std::vector<const UpgradeRecipe*> UpgradeSystem::GetUpgradeRecipesForItemsAtInventory() const {
    std::vector<const UpgradeRecipe*> recipes;
    if (!_playerInventory || !_recipesCollection) return recipes;
    for (const eng::ItemInfo& info : _playerInventory->GetAllItems()) {
        const UpgradeRecipe* recipe = nullptr;
        // One recipe per entry of the item list: an item listed in two entries brings its recipe
        // twice.
        if (_recipesCollection->TryGetUpgradeRecipeForItem(info.item, recipe)) recipes.push_back(recipe);
    }
    return recipes;
}

// Looks at the ingredients only; the origin item is checked by TryUpgradeItem. An empty ingredient
// list passes, and an ingredient without an item fails.
bool UpgradeSystem::HasIngredientsToCraft(const CraftRecipe& recipe) const {
    if (!_playerInventory) return false;
    for (const AmountItem& ingredient : recipe.IngredientItems()) {
        const eng::ItemDefinition* item = ingredient.ItemDefinition();
        if (!item || _playerInventory->GetItemAmount(*item) < ingredient.Amount()) return false;
    }
    return true;
}

bool UpgradeSystem::TryUpgradeItem(const UpgradeRecipe& recipe) {
    // This also refuses when there is no inventory, which is why the code below uses the pointer
    // without a test.
    if (!HasIngredientsToCraft(recipe)) {
        eng::Log::Error("Not enough items for craft");
        return false;
    }
    const eng::ItemDefinition* origin = recipe.OriginItem();
    const eng::ItemDefinition* output = recipe.OutputItem().ItemDefinition();
    if (!origin || !output) {
        eng::Log::Error(fmt::format("UpgradeSystem. Recipe '{}' has no origin or output item", recipe.Name()));
        return false;
    }
    // If the origin is both worn and carried, the worn one is upgraded.
    const bool isEquipped = _playerInventory->GetEquippedItemAmount(*origin) > 0;
    if (!isEquipped && _playerInventory->GetItemAmount(*origin) <= 0) {
        eng::Log::Error(fmt::format("UpgradeSystem. Item '{}' to upgrade is not held", origin->Name()));
        return false;
    }
    // The carried items as they are, so that an output with no room gives everything back where it lay.
    const DJ::SaveMap carried = _playerInventory->SaveToDictionary();
    eng::ItemInfo info;
    info.item = output;
    info.amount = recipe.OutputItem().Amount();

    // Ingredients and origin leave before the output is placed, so that the room they free can be
    // used for it. The tests above all come before this first change.
    _playerInventory->RemoveItemsFromInventory(recipe.IngredientItems());
    bool isPlaced = false;
    if (isEquipped) {
        _playerInventory->RemoveItemFromEquipment(*origin);
        isPlaced = _playerInventory->TryAddItemToEquipment(info);
        if (!isPlaced) {
            eng::Log::Error("Can't add item '" + output->Name() + "' to equipment");
            // An output the equipment refuses goes to the bag, and that still counts as a
            // successful upgrade.
            isPlaced = _playerInventory->TryAddItemToInventory(info, false);
        }
    } else {
        _playerInventory->RemoveItemFromInventory(*origin, 1);
        // A bag without room says so itself.
        isPlaced = _playerInventory->TryAddItemToInventory(info, false);
    }
    if (!isPlaced) {
        // The snapshot brings back the carried items, ingredients included. A worn origin is put
        // back separately below, as one piece.
        _playerInventory->LoadFromDictionary(&carried);
        if (isEquipped) {
            eng::ItemInfo back;
            back.item = origin;
            back.amount = 1;
            _playerInventory->TryAddItemToEquipment(back);
        }
        eng::Log::Error(fmt::format("UpgradeSystem. No room for '{}': the upgrade of '{}' is refused",
                                    output->Name(), origin->Name()));
        return false;
    }
    // Refused upgrades return before this, so they are not counted, shown or logged. The first
    // success is logged as 1.
    ++_upgradesCount;
    if (_showReward) _showReward(*output, info.amount);
    if (_logAnalyticsGameEvent) {
        _logAnalyticsGameEvent("UpgradesCount", std::to_string(_upgradesCount));
        _logAnalyticsGameEvent("UpgradeItem", output->Name());
    }
    return true;
}

bool UpgradeSystem::TryGetNextUpgradeRecipeForItem(const eng::ItemDefinition* item,
                                                   const UpgradeRecipe*& recipe) const {
    // Cleared first, so the caller gets null even when there is no collection to ask.
    recipe = nullptr;
    return _recipesCollection && _recipesCollection->TryGetNextUpgradeRecipeForItem(item, recipe);
}

DJ::SaveMap UpgradeSystem::SaveToDictionary() const {
    DJ::SaveMap map;
    DE::SetInt(map, UpgradesCountKey, _upgradesCount, 0);
    return map;
}

void UpgradeSystem::LoadFromDictionary(const DJ::SaveMap* map) {
    // The loaded count is held between 0 and MaxLoadedCounter: a saved -3 becomes 0.
    _upgradesCount = ClampLoaded("UpgradeSystem", UpgradesCountKey, DE::GetInt(map, UpgradesCountKey, 0), 0,
                                 MaxLoadedCounter);
}

}  // namespace game
