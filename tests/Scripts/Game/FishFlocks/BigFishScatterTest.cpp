/*
 * Moves single fish of the real scene into the trigger of one sardine school and counts how often
 * the school flees. Large fish must start one flight and small ones none, which ties the scene's
 * own objects to the collision rule. Each fish is put back before the next, so the rows do not
 * disturb each other.
 */
#include <string>
#include <vector>

#include "Scripts/Game/FishFlocks/FishFlock.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/GameFixture.h"

namespace {

using testing_support::GameFixture;

// In the game's own scene: a school flees the large solitary fish that swim into it, and not the small ones.
struct BigFishFixture : GameFixture {
    void SetUp() override {
        LoadScene();
        RunStartUp();
        PassStartGates();
        // The sea is needed in its active state: each row asserts that its fish is active in the
        // hierarchy.
        game->GetGameplaySwitchingSystem()->SwitchTo(game::GameplayType::UnderWater, false);
        Frames(4);
    }
};

TEST_F(BigFishFixture, SchoolsScatterFromTheBigFishOnly) {
    struct Case {
        const char* fish;
        bool scatters;
    };
    const Case cases[] = {
        {"World/Sea/SingleFishes/NearStart/KelpEdge/Grouper1", true},
        {"World/Sea/SingleFishes/Deep/Trench/Barracuda1", true},
        {"World/Sea/SingleFishes/OpenWater/Blue/Tuna1", true},
        {"World/Sea/SingleFishes/OpenWater/Blue/Tuna2", true},
        {"World/Sea/SingleFishes/NearStart/Reef/Snapper1", false},
        {"World/Sea/SingleFishes/NearStart/KelpEdge/Mullet1", false},
        {"World/Sea/SingleFishes/OpenWater/ShelfEdge/Mackerel1", false},
        {"World/Sea/SingleFishes/OpenWater/Shallows/Sardine1", false},
    };
    auto* flock = tw.world.Find("World/Sea/FishFlocks/ShelfSardines")->GetComponent<game::FishFlock>();
    ASSERT_NE(flock, nullptr);
    eng::SceneObject* trigger = tw.world.Find("World/Sea/FishFlocks/ShelfSardines/Target/Trigger");
    ASSERT_NE(trigger, nullptr);
    std::vector<eng::Vector3> fled;
    flock->RunAwayEvent.Add([&](eng::Vector3 from) { fled.push_back(from); });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fish);
        eng::SceneObject* fish = tw.world.Find(c.fish);
        ASSERT_NE(fish, nullptr);
        ASSERT_TRUE(fish->ActiveInHierarchy());
        const eng::Vector3 home = fish->GetTransform().Position();
        fled.clear();
        // The trigger's position is read anew for each fish, so the test does not depend on the
        // school staying in one place.
        fish->GetTransform().SetPosition(trigger->GetTransform().Position());
        Frames(4);
        // Exactly one event is expected although the fish stays in the trigger for four frames:
        // entering counts, staying does not.
        EXPECT_EQ(fled.size(), c.scatters ? 1u : 0u);
        // Back where it was, out of the school's way before the next one comes.
        fish->GetTransform().SetPosition(home);
        Frames(4);
    }
}

}  // namespace
