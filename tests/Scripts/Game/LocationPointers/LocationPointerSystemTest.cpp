/*
 * Runs location pointers inside the game set up by BeaconFixture and checks which pointer a call
 * affects, when it is visible and where it ends up on screen. Pointers are added for a target
 * object, placed while frames run, and read back through their anchors and last placement. The
 * home pointer and the quest pointer live outside the list that Pointers() returns, so list sizes
 * here count added pointers only. The quest test calls the placement step itself instead of
 * running frames.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "tests/Scripts/Game/Beacons/BeaconFixture.h"

namespace beacons_test {
namespace {

using PointerSystemFixture = BeaconFixture;

eng::SceneObject& Target(testing_support::TestWorld& tw, const char* name, eng::Vector3 position) {
    eng::SceneObject& object = tw.world.CreateObject(name);
    object.GetTransform().SetPosition(position);
    return object;
}

// The anchor is a fraction of the screen, so a caller multiplies it by 1920 x 1080 to get pixels;
// 0.5 is the middle.
eng::Vector2 Anchor(const game::LocationPointer& pointer) {
    return pointer.Object().GetComponent<eng::RectTransform>()->AnchorMin();
}

TEST_F(PointerSystemFixture, TheHomePointerFollowsTheHatchFromTheStartOn) {
    game::LocationPointer* home = pointers->MainHomePointer();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(home->IsVisible());
    EXPECT_TRUE(home->Object().ActiveSelf());
    EXPECT_EQ(home->Target(), tw.world.Find("World/Sea/HomeRoomHatch"));
    EXPECT_EQ(pointers->BorderSize(), 80.0f);
}

// Both calls that look a pointer up by its target act on the first match in the order of adding,
// so the second pointer keeps its icon and stays listed.
TEST_F(PointerSystemFixture, RemovingATargetWithTwoPointersRemovesOnlyTheFirst) {
    eng::SceneObject& target = Target(tw, "Mark", {0, -6, 20});
    game::LocationPointer* first = pointers->AddLocationPointer(&target, "Beacons/Icon1");
    game::LocationPointer* second = pointers->AddLocationPointer(&target, "Beacons/Icon2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, pointers->MainHomePointer());
    pointers->ChangePointerIcon(&target, "Beacons/Icon5");
    EXPECT_EQ(first->IconSprite(), "Beacons/Icon5");
    EXPECT_EQ(second->IconSprite(), "Beacons/Icon2");
    EXPECT_EQ(pointers->MainHomePointer()->IconSprite(), "Pointers/Home");

    pointers->RemoveLocationPointer(&target);
    ASSERT_EQ(pointers->Pointers().size(), 1u);
    EXPECT_EQ(pointers->Pointers()[0], second);
    EXPECT_TRUE(first->Object().IsDestroyRequested());
    EXPECT_TRUE(second->IsVisible());
    // A null target and a target without a pointer are both accepted and leave the list as it was.
    pointers->RemoveLocationPointer(nullptr);
    eng::SceneObject& other = Target(tw, "Other", {0, 0, 0});
    pointers->RemoveLocationPointer(&other);
    EXPECT_EQ(pointers->Pointers().size(), 1u);
}

// Losing the target only hides the pointer: its object becomes inactive, but the entry remains and
// still counts in the list.
TEST_F(PointerSystemFixture, ADestroyedTargetHidesItsPointerWhichStaysInTheList) {
    eng::SceneObject& target = Target(tw, "Doomed", {0, -6, 20});
    game::LocationPointer* pointer = pointers->AddLocationPointer(&target, "Beacons/Icon0");
    Place({0, -6, 0}, 0.0f, 0.0f);
    Frames(1);
    EXPECT_TRUE(pointer->IsVisible());
    tw.world.Destroy(&target);
    Frames(2);
    EXPECT_FALSE(pointer->IsVisible());
    EXPECT_FALSE(pointer->Object().ActiveSelf());
    ASSERT_EQ(pointers->Pointers().size(), 1u);
    EXPECT_EQ(pointers->Pointers()[0], pointer);
}

// The diver looks along +z from the origin; the headless screen is 1920 x 1080, the border 80 pixels.
TEST_F(PointerSystemFixture, PointersSitOnTheirTargetsOrPinToTheBorderBand) {
    // A negative x or y means that the coordinate is not compared exactly. A negative x still
    // requires the pointer to lie more than 80 pixels right of the centre, beyond 1040.
    struct Case {
        const char* what;
        eng::Vector3 position;
        float x, y;  // the pointer's anchor in pixels
        bool focused;
    };
    // The diver is at height -6, so a target at y = -6 is level with the view and projects to 540.
    // Behind the diver that height would put the arrow's lower end at 480, under the button's top
    // at 485, so the pointer rises to 545. The high target would be pinned at 1000, but the depth
    // reading pushes it down to 930.
    const Case cases[] = {
        {"straight ahead sits in the centre, focused", {0, -6, 20}, 960, 540, true},
        {"a little to the right sits on it, not focused", {6, -6, 20}, -1, 540, false},
        {"far to the right is pinned at the right border", {60, -6, 5}, 1920 - 80, -1, false},
        // The dive button's top is at 485; the pointer's arrow (60 from its centre) clears it.
        {"straight behind points to the edge projection, above the dive button", {0.5f, -6, -20}, 1920 - 80,
         485 + 60, false},
        // The depth reading spans 990 to 1050 at the top centre.
        {"high above is pinned under the top border, below the depth reading", {0, 60, 5}, 960, 990 - 60, false},
    };
    Place({0, -6, 0}, 0.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::SceneObject& target = Target(tw, "Probe", c.position);
        game::LocationPointer* pointer = pointers->AddLocationPointer(&target, "Beacons/Icon0");
        Frames(1);
        const eng::Vector2 anchor = Anchor(*pointer) * eng::Vector2(1920, 1080);
        if (c.x >= 0) EXPECT_NEAR(anchor.x, c.x, 0.5f);
        if (c.y >= 0) EXPECT_NEAR(anchor.y, c.y, 0.5f);
        if (c.x < 0) EXPECT_GT(anchor.x, 960 + 80);
        // The focused flag counts only together with isOnScreen.
        EXPECT_EQ(pointer->LastPlacement().isOnScreen && pointer->LastPlacement().isFocused, c.focused);
        // The list is emptied after each row, so the next Probe is not placed beside an old
        // pointer.
        pointers->RemoveLocationPointer(&target);
        tw.world.Destroy(&target);
        Frames(1);
    }
}

}  // namespace
}  // namespace beacons_test

#include "Scripts/Game/Quests/QuestsSystem.h"

namespace beacons_test {
namespace {

TEST_F(PointerSystemFixture, TheQuestChainHasItsOwnPointerBesideTheHomePointer) {
    game::LocationPointer* quest = game->GetQuestsSystem()->QuestPointer();
    ASSERT_NE(quest, nullptr);
    EXPECT_NE(quest, pointers->MainHomePointer());
    EXPECT_EQ(quest->IconSprite(), "Pointers/Quest");
    EXPECT_EQ(game->GetQuestsSystem()->QuestPointerBorderSize(), 100.0f);
    // Shown and placed as the quest chain asks; none of the added pointers.
    eng::SceneObject& target = Target(tw, "QuestTarget", {0, -6, 20});
    Place({0, -6, 0}, 0.0f, 0.0f);
    quest->Show(&target);
    // This pointer is driven by hand, and its border is an argument of the call: 100 here against
    // the 80 of the other pointers.
    quest->LateUpdateProcess(*game->GetPlayerCharacterSystem()->PlayerCamera(),
                             *game->GetPlayerCharacterSystem()->CameraTransform(), 100.0f);
    EXPECT_TRUE(quest->LastPlacement().isOnScreen);
    EXPECT_NEAR(Anchor(*quest).x, 0.5f, 1e-3f);
    EXPECT_TRUE(pointers->Pointers().empty());
}

}  // namespace
}  // namespace beacons_test
