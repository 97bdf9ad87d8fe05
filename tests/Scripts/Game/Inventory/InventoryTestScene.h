/*
 * Builds the shared fixture for the inventory tests: a world with one player object, registered
 * items and a configured inventory. The member initializers create the services, the items and the
 * components, and SetUp then authors the parameters and item attributes, sizes the grids and
 * starts the player. Tests reach the same objects through the members, so a change made through
 * one of them is seen by the others. GoogleTest constructs a new fixture for each test, which
 * keeps changes to items and bonuses from carrying over.
 */
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Scripts/Game/Inventory/PlayerEquipment.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Inventory/PlayerInventoryTrash.h"
#include "Scripts/Game/Items/ItemUseProcessor.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersContainer.h"
#include "Scripts/Game/PlayerLeveling/Parameters/PlayerLevelingDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"

namespace testing_support {

// A player without a game, with the whole inventory: a 6 x 3 main grid (6 open cells until slots are
// bought), two 6 x 4 additional grids (12 open cells each), a 4 x 2 trash and three equipment slots (fins,
// oxygen tank, anything). Random draws are scripted.
struct InventoryScene : ::testing::Test {
    // Members are initialized in the order they are declared. The world takes random and store,
    // and the driver takes the world, so these four must keep their order.
    eng::ScriptedRandom random;
    eng::MemoryStore store;
    eng::World world{random, store};
    eng::FrameDriver driver{world};
    // A reference to the world's own registry, not a second one. It has to stand above the
    // categories and items, whose initializers register through it.
    eng::ItemRegistry& registry = world.Service<eng::ItemRegistry>();
    eng::LogCapture log;

    // A parent category must be declared before its children, because its pointer is passed on:
    // food before snacks, and gear before fins and tanks.
    eng::ItemCategory* food = registry.AddCategory("Food");
    eng::ItemCategory* snacks = registry.AddCategory("Snacks", food);
    eng::ItemCategory* water = registry.AddCategory("Water");
    eng::ItemCategory* medical = registry.AddCategory("Medical");
    eng::ItemCategory* gear = registry.AddCategory("Equipment");
    eng::ItemCategory* fins = registry.AddCategory("Fins", gear);
    eng::ItemCategory* tanks = registry.AddCategory("OxygenTank", gear);
    eng::ItemCategory* tools = registry.AddCategory("Tools");
    eng::ItemCategory* resources = registry.AddCategory("Resources");

    // Pebbles have a stack size of 1, so an amount of pebbles equals the cells it needs. Ore
    // stacks to 10, so 15 ore need two cells.
    eng::ItemDefinition* pebble = registry.AddItem(1, "Pebble", resources, 1);
    eng::ItemDefinition* ore = registry.AddItem(2, "Ore", resources, 10);
    // Consumable and Usable are called while the fixture is still being constructed. This works
    // because they touch only the registry, which is initialized by then; using a member declared
    // further down would not.
    eng::ItemDefinition* ration = Consumable(3, "Ration", food, 20, 5);
    eng::ItemDefinition* candy = Consumable(4, "Candy", snacks, 10, 5);
    eng::ItemDefinition* bottle = Consumable(5, "Bottle", water, 30, 5);
    eng::ItemDefinition* bandage = Consumable(6, "Bandage", medical, 15, 5);
    eng::ItemDefinition* flipper = registry.AddItem(7, "Flipper", fins, 1);
    eng::ItemDefinition* tank = registry.AddItem(8, "Tank", tanks, 1);
    eng::ItemDefinition* flashlight = Usable(9, "Flashlight", game::ItemUsableType::Flashlight, 1);
    eng::ItemDefinition* battery = Usable(10, "Battery", game::ItemUsableType::Battery, 5);
    eng::ItemDefinition* glider = Usable(11, "Glider", game::ItemUsableType::Glider, 1);
    eng::ItemDefinition* gliderBattery = Usable(12, "GliderBattery", game::ItemUsableType::GliderBattery, 5);
    eng::ItemDefinition* charm = registry.AddItem(13, "Charm", tools, 1);
    eng::ItemDefinition* brokenCharm = registry.AddItem(14, "BrokenCharm", tools, 1);
    eng::ItemDefinition* block = registry.AddItem(15, "Block", resources, 1);

    // The components sit on one object, and the members below are references to them rather than
    // copies.
    eng::SceneObject& object = world.CreateObject("Player");
    game::PlayerLevelingDatabase& database = object.AddComponent<game::PlayerLevelingDatabase>();
    game::ParametersContainer& container = object.AddComponent<game::ParametersContainer>();
    game::PlayerInventoryTrash& trash = object.AddComponent<game::PlayerInventoryTrash>();
    game::PlayerInventory& inventory = object.AddComponent<game::PlayerInventory>();
    game::PlayerEquipment& equipment = object.AddComponent<game::PlayerEquipment>();
    game::ItemUseProcessor& itemUse = object.AddComponent<game::ItemUseProcessor>();
    game::Player& player = object.AddComponent<game::Player>();

    // The value is what the item's "ConsumableValue" attribute holds, and stack is its stack size.
    eng::ItemDefinition* Consumable(eng::ItemId id, const char* name, const eng::ItemCategory* category,
                                    int value, int stack) {
        eng::ItemDefinition* item = registry.AddItem(id, name, category, stack);
        item->SetAttribute(eng::ItemAttribute::Int("ConsumableValue", value));
        return item;
    }
    // Puts the item in the tools category and stores its type as an int, since enum attributes are
    // created from a plain number.
    eng::ItemDefinition* Usable(eng::ItemId id, const char* name, game::ItemUsableType type, int stack) {
        eng::ItemDefinition* item = registry.AddItem(id, name, tools, stack);
        item->SetAttribute(eng::ItemAttribute::Enum("ItemUsableType", static_cast<int>(type)));
        return item;
    }

    // Parameters, attributes and grid sizes are all in place before InitStandalone and
    // PostStartGame run, so the player starts from complete data.
    void SetUp() override {
        using game::ParameterType;
        struct Authored {
            const char* name;
            ParameterType type;
            float defaultValue;
        };
        // Some defaults are inputs to expected numbers in the tests: a FoodEatingBonus of 5 turns
        // a food value of 20 into 25, and the OxygenAmount of 100 becomes 150 with the tank.
        // Changing one here changes those results.
        for (const Authored& a :
             {Authored{"MaxHealth", ParameterType::MaxHealth, 100.0f},
              Authored{"FirstAidHealBonus", ParameterType::FirstAidHealBonus, 5.0f},
              Authored{"OxygenAmount", ParameterType::OxygenAmount, 100.0f},
              Authored{"SwimSpeed", ParameterType::SwimSpeed, 5.0f},
              Authored{"FoodVolume", ParameterType::FoodVolume, 100.0f},
              Authored{"FoodEatingBonus", ParameterType::FoodEatingBonus, 5.0f},
              Authored{"WaterVolume", ParameterType::WaterVolume, 100.0f},
              Authored{"WaterEatingBonus", ParameterType::WaterEatingBonus, 0.0f},
              Authored{"StaminaVolume", ParameterType::StaminaVolume, 100.0f},
              Authored{"ReduceEnergyConsumption", ParameterType::ReduceEnergyConsumption, 0.2f},
              Authored{"CollectDoubleItemChance", ParameterType::CollectDoubleItemChance, 0.0f},
              Authored{"Dodge", ParameterType::Dodge, 0.0f}})
            database.Parameters().Add(game::PlayerParameterData(a.name, a.type, a.defaultValue));
        // The link is made by string, so these names must match the ones authored above.
        player.Health().SetMaxValueParameterName("MaxHealth");
        player.Oxygen().SetMaxValueParameterName("OxygenAmount");
        player.Food().SetMaxValueParameterName("FoodVolume");
        player.Water().SetMaxValueParameterName("WaterVolume");
        player.Stamina().SetMaxValueParameterName("StaminaVolume");

        flipper->SetAttribute(eng::ItemAttribute::Float("MoveSpeed", 1.0f));
        tank->SetAttribute(eng::ItemAttribute::Int("OxygenAmount", 50));
        flashlight->SetAttribute(eng::ItemAttribute::Float("EnergyUsingValue", -10.0f));
        // Both charms get the effect type but only charm gets a value. The passive effect test
        // relies on brokenCharm lacking it.
        for (eng::ItemDefinition* item : {charm, brokenCharm})
            item->SetAttribute(eng::ItemAttribute::Enum("PassiveEffectType", 1));
        charm->SetAttribute(eng::ItemAttribute::Float("PassiveEffectValue", 0.25f));
        block->SetAttribute(eng::ItemAttribute::Shape("Shape", eng::ItemShape::Rectangle(2, 2)));

        trash.SetGridSettings({4, 2});
        // The main grid has 6 x 3 = 18 cells and each additional one 6 x 4 = 24. With 12 slots
        // locked until bought, that leaves 6 and 12 open.
        inventory.Configure({6, 3}, {{6, 4}, {6, 4}},
                            {{"Fins", "Fins"}, {"OxygenTank", "OxygenTank"}, {"Any", ""}}, &trash);
        itemUse.SetCategoryNames("Food", "Water", "Medical");
        player.SetInventoryParts(&inventory, &equipment, &itemUse);
        player.InitStandalone(container, database);
        player.PostStartGame();
    }

    eng::ItemCollection& Main() { return *inventory.InventoryCollection(); }
    // The index is not checked here. SetUp configures two additional grids, so 0 and 1 are the
    // valid values, whether or not the player owns them.
    eng::ItemCollection& Additional(int index) {
        return *inventory.AdditionalInventoryCollections()[static_cast<std::size_t>(index)];
    }
    // Advances in whole frames until at least the given time has passed. A step of 1/64 is exact
    // in binary, so the sum does not drift: 0.5 gives 32 frames, and 0.2 gives 13 frames or
    // 0.203125 seconds. Zero or less runs no frame.
    void Seconds(float seconds) {
        for (float t = 0.0f; t < seconds; t += 1.0f / 64.0f) driver.Frame(1.0f / 64.0f);
    }
};

}  // namespace testing_support
