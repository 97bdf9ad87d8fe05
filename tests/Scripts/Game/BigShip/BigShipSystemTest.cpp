/*
 * Checks how the ship is held 1000 units from the player by sliding it along its line. Start-up
 * corrects a large error with coarse and then fine steps, while `RefreshShipPosition` makes small
 * corrections frame by frame. The tests set the hull directly, run one of the two, and measure
 * again.
 */
#include "Scripts/Game/BigShip/BigShipSystem.h"

#include <gtest/gtest.h>

#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "tests/support/GameFixture.h"

namespace {

struct BigShipFixture : testing_support::GameFixture {
    game::BigShipSystem* ship = nullptr;
    eng::Transform* hull = nullptr;
    void SetUp() override {
        LoadScene();
        RunStartUp();
        ship = game->GetBigShipSystem();
        hull = &tw.world.Find("World/Look/BigShip")->GetTransform();
    }
    // Straight-line distance over all three axes, so the hull's fixed x offset counts too and its
    // z alone is not the distance.
    float Distance() const {
        return glm::length(hull->Position() - game->GetPlayerCharacterSystem()->PlayerPosition());
    }
};

TEST_F(BigShipFixture, AShipFarOffTheWantedDistanceReachesItWithinTheTwoStartUpPasses) {
    EXPECT_NEAR(Distance(), 1000.0f, 1.0f) << "the start-up placed it";
    struct Case {
        const char* name;
        eng::Vector3 start;
        // The large steps may overshoot a near ship by most of a step; the small ones mend up to 50.
        float afterStartUp;
    };
    const Case cases[] = {
        {"at the far end", {300, 0, 1600}, 1.0f},
        {"at the near end", {300, 0, 700}, 1.0f},
        {"far off the line's middle", {300, 0, 1500}, 1.0f},
        {"just too near", {300, 0, 940}, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hull->SetPosition(c.start);
        ship->PostStartGame();
        EXPECT_NEAR(Distance(), 1000.0f, c.afterStartUp);
        EXPECT_EQ(hull->Position().x, 300.0f) << "on its line";
        // Ten calls of up to ten units each can move the ship 100 units, enough to mend the
        // largest error the table allows after start-up.
        for (int frame = 0; frame < 10; ++frame) ship->RefreshShipPosition();
        EXPECT_NEAR(Distance(), 1000.0f, 1.0f) << "ten over-water frames later";
    }
}

TEST_F(BigShipFixture, OverWaterItMovesAtMostTenStepsOfOneAFrame) {
    hull->SetPosition({300, 0, 1600});
    ship->RefreshShipPosition();
    // One call covers 10 of the units still missing: 1600 becomes 1590.
    EXPECT_NEAR(hull->Position().z, 1590.0f, 1e-3f);
    hull->SetPosition({300, 0, 954.5f});  // within one step of the wanted distance: stays
    ship->RefreshShipPosition();
    EXPECT_EQ(hull->Position().z, 954.5f);
}

}  // namespace
