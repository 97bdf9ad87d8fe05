/*
 * Builds a world with one object that carries the leveling database, the parameters container and
 * the player, for tests that need no running game. The members depend on each other in the order
 * written: the world takes the random source and the store, the object comes from the world, and
 * the components come from the object. SetUp then fills the database and initialises the player,
 * so a derived fixture that overrides it has to call it before using the meters.
 */
#pragma once

#include <gtest/gtest.h>

#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerLeveling/Parameters/ParametersContainer.h"
#include "Scripts/Game/PlayerLeveling/Parameters/PlayerLevelingDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"

namespace testing_support {

// A player without a game over a few authored parameters; every random draw is scripted.
struct PlayerScene : ::testing::Test {
    // Members are destroyed in reverse order, so the random source and the store outlive the world
    // that was given them.
    eng::ScriptedRandom random;
    eng::MemoryStore store;
    eng::World world{random, store};
    eng::SceneObject& object = world.CreateObject("Player");
    game::PlayerLevelingDatabase& database = object.AddComponent<game::PlayerLevelingDatabase>();
    game::ParametersContainer& container = object.AddComponent<game::ParametersContainer>();
    game::Player& player = object.AddComponent<game::Player>();
    eng::LogCapture log;

    void SetUp() override {
        using game::ParameterType;
        struct Authored {
            const char* name;
            ParameterType type;
            float defaultValue;
        };
        // Round defaults keep the sums in the tests easy to follow. DamageReducing and Dodge are
        // 0, so a bonus set by a test is the whole value and a hit takes its full damage
        // otherwise.
        for (const Authored& a : {Authored{"MaxHealth", ParameterType::MaxHealth, 100.0f},
                                  Authored{"FirstAidHealBonus", ParameterType::FirstAidHealBonus, 5.0f},
                                  Authored{"DamageReducing", ParameterType::DamageReducing, 0.0f},
                                  Authored{"OxygenAmount", ParameterType::OxygenAmount, 100.0f},
                                  Authored{"OxygenRestoreSpeed", ParameterType::OxygenRestoreSpeed, 10.0f},
                                  Authored{"SwimSpeed", ParameterType::SwimSpeed, 5.0f},
                                  Authored{"FoodVolume", ParameterType::FoodVolume, 100.0f},
                                  Authored{"WaterVolume", ParameterType::WaterVolume, 100.0f},
                                  Authored{"StaminaVolume", ParameterType::StaminaVolume, 100.0f},
                                  Authored{"Dodge", ParameterType::Dodge, 0.0f}})
            database.Parameters().Add(game::PlayerParameterData(a.name, a.type, a.defaultValue));
        // A meter looks its maximum up by name when it is initialised and logs an error if the
        // name is unknown. The database must therefore be filled and the names set before
        // InitStandalone.
        player.Health().SetMaxValueParameterName("MaxHealth");
        player.Oxygen().SetMaxValueParameterName("OxygenAmount");
        player.Food().SetMaxValueParameterName("FoodVolume");
        player.Water().SetMaxValueParameterName("WaterVolume");
        player.Stamina().SetMaxValueParameterName("StaminaVolume");
        player.InitStandalone(container, database);
        player.PostStartGame();
    }

    // Draws of [0, 1] that never dodge while Dodge is below them.
    void NoDodge(int draws) {
        // A draw dodges when it is less than or equal to Dodge, so even 1 would be dodged at a
        // Dodge of 1. Queue one draw for each hit the test expects to land.
        for (int i = 0; i < draws; ++i) random.PushFloat(1.0f);
    }
};

}  // namespace testing_support
