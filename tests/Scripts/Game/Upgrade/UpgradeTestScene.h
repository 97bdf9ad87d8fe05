/*
 * Brings up the game scene on a small recipe set of its own and gives tests short calls to fill
 * the player's bag and equipment and to read them back. SetUp has to run first, as it fills the
 * inventory and upgrades pointers that the helpers use. Record then routes rewards and analytics
 * into two lists of text. Items are named by their registry names throughout, and the helpers look
 * them up in the test world's registry.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessageView.h"
#include "Scripts/Game/Upgrade/UpgradeRecipesCollection.h"
#include "Scripts/Game/Upgrade/UpgradeSystem.h"
#include "engine/inventory/ItemDefinition.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/GameFixture.h"

namespace upgrade_test {

// Over the shipped items: fins and tanks, a radar whose price is worn fins, and a lucky shell that becomes a
// rig far too big for a full bag.
inline constexpr std::string_view Upgrades = R"({"format": 1, "recipes": [
    {"name": "FinsMk2", "origin": "Fins", "output": {"item": "FinsMk2"},
     "ingredients": [{"item": "CopperOre", "amount": 2}, {"item": "Battery", "amount": 1}]},
    {"name": "OxygenTankMk2", "origin": "OxygenTank", "output": {"item": "OxygenTankMk2"},
     "ingredients": [{"item": "IronOre", "amount": 1}]},
    {"name": "Radar", "origin": "Scanner", "output": {"item": "Radar"}, "ingredients": [{"item": "FinsMk2"}]},
    {"name": "Rig", "origin": "LuckyShell", "output": {"item": "DrillingRig"}, "ingredients": [{"item": "Salt"}]}],
  "groups": [{"name": "Gear", "recipes": ["FinsMk2", "OxygenTankMk2"]}, {"name": "Tools", "recipes": ["Radar", "Rig"]}]})";

// The game scene on the recipes above, past the start gates, with an empty bag; the upgrade system's reward
// window and analytics are recorded here instead.
struct UpgradeScene : testing_support::GameFixture {
    game::PlayerInventory* inventory = nullptr;
    game::UpgradeSystem* upgrades = nullptr;
    std::vector<std::string> rewards;
    std::vector<std::string> analytics;

    void SetUp() override {
        LoadGameSceneOnly();
        auto& registry = tw.world.Service<eng::ItemRegistry>();
        upgrades = game->GetUpgradeSystem();
        // Loaded before start-up runs, so the game starts on these recipes. A set that fails to
        // load ends SetUp here, with the inventory still null.
        ASSERT_TRUE(upgrades->RecipesCollection()->LoadText(Upgrades, "test.json", registry));
        RunStartUp();
        PassStartGates();
        Frames(2);
        inventory = game->GetPlayer()->Inventory();
        // Comes last, so that items handed out during start-up don't count in the tests.
        inventory->RemoveAllItemsFromInventory();
    }
    // Call it after SetUp, since it passes the inventory on, and before the upgrade to be
    // observed. The callbacks hold this scene's address, so the scene must outlive their use.
    void Record() {
        upgrades->Init(
            inventory,
            [this](const eng::ItemDefinition& item, int amount) {
                rewards.push_back(fmt::format("{} x{}", item.Name(), amount));
            },
            [this](std::string_view action, std::string_view value) {
                analytics.push_back(fmt::format("{}={}", action, value));
            });
    }
    const eng::ItemDefinition* Item(std::string_view name) {
        const eng::ItemDefinition* item = tw.world.Service<eng::ItemRegistry>().FindItem(name);
        // A non-fatal check, because the fatal ASSERT forms only work in functions that return
        // void.
        EXPECT_NE(item, nullptr) << name;
        return item;
    }
    // Adds to the bag. A failed ASSERT leaves only this helper: the test is marked as failed but
    // runs on.
    void Give(std::string_view name, int amount = 1) {
        eng::ItemInfo info;
        info.item = Item(name);
        info.amount = amount;
        ASSERT_TRUE(inventory->TryAddItemToInventory(info, false)) << name;
    }
    // Puts one item straight into the equipment, so it counts in Worn and not in Carried.
    void Wear(std::string_view name) {
        eng::ItemInfo info;
        info.item = Item(name);
        info.amount = 1;
        ASSERT_TRUE(inventory->TryAddItemToEquipment(info)) << name;
    }
    // Only asks and adds nothing; with Give in a loop it fills the bag to the brim.
    bool CanTake(std::string_view name, int amount) {
        eng::ItemInfo info;
        info.item = Item(name);
        info.amount = amount;
        return inventory->CanAddItemToInventory(info);
    }
    // The text of the newest toast on the screen, or nothing.
    std::string LastToast() {
        const eng::SceneObject* root =
            tw.world.Find("Game/UISystem/FeedbackCanvas/ShortMessagesWidget/MessagesRoot");
        // No messages root or no message under it both read as an empty text, which tests take as
        // "no toast".
        if (!root || root->Children().empty()) return {};
        const auto* view = root->Children().back()->GetComponent<game::ShortMessageView>();
        return view ? view->Content() : std::string();
    }
    int Carried(std::string_view name) { return inventory->GetItemAmount(*Item(name)); }
    int Worn(std::string_view name) { return inventory->GetEquippedItemAmount(*Item(name)); }
    // Returns the collection's own object, not a copy, so tests can compare its address with the
    // recipe the system hands out.
    const game::UpgradeRecipe& Recipe(std::string_view name) {
        const game::UpgradeRecipe* recipe = upgrades->RecipesCollection()->FindRecipe(name);
        EXPECT_NE(recipe, nullptr) << name;
        return *recipe;
    }
};

}  // namespace upgrade_test
