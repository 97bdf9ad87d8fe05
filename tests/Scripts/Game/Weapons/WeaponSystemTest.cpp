/*
 * Fires the stun gun at one snapper of the scene and checks what a shot costs, what it hits and
 * what is heard of it. The fixture finds the weapon system and the fish once the gear fixture has
 * set up the game; a test then hands out the gun, sets mode and energy, calls ShotStunGun and
 * reads the result back from the player's energy, the log and the heard events. Rows of a table
 * share one world, so counts are taken as differences or cleared between shots.
 */
#include "Scripts/Game/Weapons/WeaponSystem.h"

#include <cmath>

#include <gtest/gtest.h>

#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/SingleFishes/SingleFish.h"
#include "Scripts/Game/Weapons/StunGun.h"
#include "engine/core/Log.h"
#include "engine/core/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "tests/support/GearFixture.h"

namespace {

using game::FishLivingState;
using game::GameplayType;
using game::ItemUsableType;

struct WeaponTest : testing_support::GearFixture {
    game::WeaponSystem* weapons = nullptr;
    game::SingleFish* fish = nullptr;
    void SetUp() override {
        GearFixture::SetUp();
        weapons = game->GetWeaponSystem();
        eng::SceneObject* object = tw.world.Find("World/Sea/SingleFishes/NearStart/Reef/Snapper1");
        ASSERT_NE(object, nullptr);
        fish = object->GetComponent<game::SingleFish>();
        ASSERT_NE(fish, nullptr);
    }
    // The diver `distance` metres from the fish, level with it and facing it.
    void FaceFish(float distance) {
        SwitchTo(GameplayType::UnderWater);
        // The fish's position is read after this frame, so a move it makes in the frame cannot
        // spoil the distance.
        Frames(1);
        const eng::Vector3 at = fish->GetSelfPosition();
        auto* bodies = game->GetPlayerCharacterSystem();
        bodies->TeleportPlayer(bodies->UnderWaterCharacter(), at - eng::Vector3(0, 0, distance),
                               glm::quat(1, 0, 0, 0));
        bodies->UnderWaterCharacter()->LateUpdateProcess(0.0f);  // the camera takes the angles now
    }
    // Counts log lines, not fish, and matches the snapper's name: the path looked up in SetUp and
    // this text have to change together.
    int Stunned() const { return log.Count("StunGun. Stunned Snapper1"); }
};

TEST_F(WeaponTest, AShotPaysItsCostAndStunsTheFishInFrontOncePerCollider) {
    ASSERT_TRUE(Give("StunGun"));
    SetEnergyUse("StunGun", 10.0f);
    // A second collider on the fish: the box touches both.
    auto& fin = tw.world.CreateObject("Fin");
    fin.SetParent(&fish->Object());
    fin.GetTransform().SetLocalPosition(eng::Vector3(0.0f));
    fin.AddComponent<eng::SphereCollider>().SetRadius(0.3f);
    struct Case {
        const char* name;
        float distance;
        int stuns;
    };
    const Case cases[] = {
        {"out of reach", 9.0f, 0},
        {"three metres ahead", 3.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FaceFish(c.distance);
        const float energy = player->GetItemEnergyAmount(ItemUsableType::StunGun);
        // The log keeps the stuns of earlier rows, so the row is judged by the difference.
        const int before = Stunned();
        weapons->ShotStunGun();
        // The miss at nine metres costs the same 10 as the hit: payment does not depend on
        // striking anything.
        EXPECT_NEAR(player->GetItemEnergyAmount(ItemUsableType::StunGun), energy - 10.0f, 1e-4f);
        EXPECT_EQ(Stunned() - before, c.stuns);
        // Nothing here resets the fish between rows, so the miss has to come before the hit; a
        // stun left over would fail it.
        EXPECT_EQ(fish->LivingState() == FishLivingState::Stun, c.stuns > 0);
        EXPECT_EQ(Heard("StunShot"), 1);
        ClearHeard();
    }
}

TEST_F(WeaponTest, WithoutEnergyOrInTheHomeRoomNothingFires) {
    ASSERT_TRUE(Give("StunGun"));
    SetEnergyUse("StunGun", 10.0f);
    struct Case {
        const char* name;
        GameplayType mode;
        float energy;
        float after;
        int toasts;
    };
    const Case cases[] = {
        {"just enough", GameplayType::OverWater, 10.0f, 0.0f, 0},
        {"too little", GameplayType::UnderWater, 9.5f, 9.5f, 1},
        // The room draws no gun: the shot is neither paid nor fired there.
        {"home room", GameplayType::Room, 50.0f, 50.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SwitchTo(c.mode);
        SetEnergy(ItemUsableType::StunGun, c.energy);
        // Cleared after the mode switch and the energy change, so that only what the shot itself
        // causes is counted.
        ClearHeard();
        weapons->ShotStunGun();
        EXPECT_NEAR(player->GetItemEnergyAmount(ItemUsableType::StunGun), c.after, 1e-4f);
        EXPECT_EQ(Heard("ShortMessage"), c.toasts);
        // Whether a shot is expected follows from the energy columns: 10 to 0 means one, 9.5 to
        // 9.5 means none.
        EXPECT_EQ(Heard("StunShot"), c.after < c.energy ? 1 : 0);
    }
}

TEST_F(WeaponTest, AShotWithoutAStunGunOnlyLogs) {
    weapons->ShotStunGun();
    EXPECT_TRUE(log.Contains("Not stun gun in inventory. We shouldn't have ended up on this line of code."));
    EXPECT_FLOAT_EQ(player->GetItemEnergyAmount(ItemUsableType::StunGun), 100.0f);
}

}  // namespace
