#include <gtest/gtest.h>

#include <functional>

#include "Scripts/Game.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Interaction/InteractableObject.h"
#include "Scripts/Game/Scan/ScannableInteractable.h"
#include "tests/Scripts/Game/Interaction/InteractionTestScene.h"
#include "tests/support/GameFixture.h"

namespace interaction_test {
namespace {

using game::InteractableUIType;

// Runs a table of scenes, each with one Step, and compares both the hand-over to the buttons and
// the list the system keeps.
TEST(InteractionRayTest, WhatTheRayFindsIsWhatTheButtonsAreGiven) {
    struct Case {
        // The build function fills an empty scene whose camera looks along +Z, so objects with x
        // and y at 0 and a positive z lie on the ray.
        const char* name;
        std::function<void(InteractionScene&)> build;
        const char* shown;  // as the buttons receive it; nothing at all when empty
    };
    const Case cases[] = {
        {"a target on the hit object",
         [](InteractionScene& s) {
             auto& door = s.Place("Hatch", {0, 0, 5});
             s.Box(door);
             s.Target<game::EnterToMainRoomInteractable>(door, InteractableUIType::Enter);
         },
         "Hatch:Enter"},
        {"two targets on one object, in component order",
         [](InteractionScene& s) {
             // Components are found in the order they were added, and the text for the buttons
             // keeps that order: Use first, then NotAvailable.
             auto& station = s.Place("Station", {0, 0, 5});
             s.Box(station);
             s.Target<game::CraftStationInteractable>(station, InteractableUIType::Use);
             s.Target<game::NotAvailableInteractable>(station, InteractableUIType::NotAvailable);
         },
         "Station:Use,Station:NotAvailable"},
        {"a collider without targets falls back to its parent",
         [](InteractionScene& s) {
             // The collider sits on the child and the target on the parent. The ray hits Branch,
             // finds no target there and looks at Coral.
             auto& coral = s.Place("Coral", {0, 0, 5});
             s.Target<game::ScannableInteractable>(coral, InteractableUIType::Scan);
             s.Box(s.Place("Branch", {0, 0, 5}, &coral));
         },
         "Coral:Scan"},
        {"the parent fallback goes one level only",
         [](InteractionScene& s) {
             // Bar is hit, its parent Frame has no target, and Gate, two levels up, is not asked.
             // Something was still hit, so the result is an empty list and not null.
             auto& gate = s.Place("Gate", {0, 0, 5});
             s.Target<game::LockedAreaInteractable>(gate, InteractableUIType::LockedArea);
             auto& frame = s.Place("Frame", {0, 0, 5}, &gate);
             s.Box(s.Place("Bar", {0, 0, 5}, &frame));
         },
         "empty"},
        {"a rock without targets and without a parent",
         [](InteractionScene& s) {
             s.Box(s.Place("Rock", {0, 0, 5}), eng::Layers::Default);
         },
         "empty"},
        {"nothing ahead", [](InteractionScene&) {}, ""},
        {"a target 12 units away is out of the 10-unit reach",
         [](InteractionScene& s) {
             auto& far = s.Place("Far", {0, 0, 12.6f});
             s.Box(far);
             s.Target<game::CraftStationInteractable>(far, InteractableUIType::Use);
         },
         ""},
        {"the sea floor in front hides a target behind it",
         [](InteractionScene& s) {
             // Terrain is in the ray mask, so the floor at 3 is the hit and the ray ends there. It
             // has neither target nor parent, which gives an empty list.
             s.Box(s.Place("Floor", {0, 0, 3}), eng::Layers::Terrain);
             auto& behind = s.Place("Behind", {0, 0, 6});
             s.Box(behind);
             s.Target<game::CraftStationInteractable>(behind, InteractableUIType::Use);
         },
         "empty"},
        {"a layer outside the mask is looked through",
         [](InteractionScene& s) {
             // Fish is not among the layers the scene puts in the mask, so the nearer box does not
             // stop the ray and the storage at 6 is found.
             s.Box(s.Place("Fish", {0, 0, 3}), eng::Layers::Fish);
             auto& behind = s.Place("Storage", {0, 0, 6});
             s.Box(behind);
             s.Target<game::MainStorageInteractable>(behind, InteractableUIType::Use);
         },
         "Storage:Use"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that objects of one case cannot block the ray of the next.
        InteractionScene scene;
        c.build(scene);
        scene.Step();
        // An empty text in the table stands for no hand-over at all, whereas "empty" stands for
        // one hand-over of an empty list.
        const std::vector<std::string> expected =
            std::string(c.shown).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shown};
        // "None" is where the system starts, so a first frame on nothing hands nothing over.
        EXPECT_EQ(scene.buttons.shown, expected);
        EXPECT_EQ(RecordingButtons::Describe(scene.system.CurrentInteractables()),
                  std::string(c.shown).empty() ? "none" : c.shown);
    }
}

TEST(InteractionRayTest, ButtonsHearOnlyChanges) {
    InteractionScene s;
    auto& a = s.Place("A", {0, 0, 5});
    s.Box(a);
    // Both references are kept because the second half of the test builds its own lists from them.
    auto& use = s.Target<game::CraftStationInteractable>(a, InteractableUIType::Use);
    auto& marker = s.Target<game::NotAvailableInteractable>(a, InteractableUIType::NotAvailable);
    s.Step();
    s.Step();
    // Looking away to empty water sends "none" once, looking on at nothing sends nothing more.
    s.camera.GetTransform().SetEulerAngles({0, 180, 0});
    s.Step();
    s.Step();
    // A rock without targets: the empty list replaces "none" once and then holds.
    s.Box(s.Place("Rock", {0, 0, -5}), eng::Layers::Default);
    s.Step();
    s.Step();
    // Six steps led to three hand-overs, one for each change.
    EXPECT_EQ(s.buttons.shown, (std::vector<std::string>{"A:Use,A:NotAvailable", "none", "empty"}));

    // The same targets in the same order from another list are the same; another order is not.
    s.buttons.shown.clear();
    std::vector<game::IInteractable*> same{&use, &marker};
    s.system.SetInteractable(&same);
    s.system.SetInteractable(&same);
    // A different vector with equal content. The system must compare the targets and not the
    // address of the list, so this call passes nothing on.
    std::vector<game::IInteractable*> copy{&use, &marker};
    s.system.SetInteractable(&copy);
    std::vector<game::IInteractable*> swapped{&marker, &use};
    s.system.SetInteractable(&swapped);
    // The first call counts as a change because the buttons last got an empty list. Of the four
    // calls the second and third repeat it, and the swapped order is the other change.
    EXPECT_EQ(s.buttons.shown, (std::vector<std::string>{"A:Use,A:NotAvailable", "A:NotAvailable,A:Use"}));

    // Refresh hands the same targets over again; visibility goes straight to the buttons.
    s.system.Refresh();
    s.system.SetInteractionWidgetVisibility(false);
    EXPECT_EQ(s.buttons.shown.back(), "A:NotAvailable,A:Use");
    // Two hand-overs from the calls above plus the one forced by Refresh; the change of visibility
    // adds none.
    EXPECT_EQ(s.buttons.shown.size(), 3u);
    EXPECT_EQ(s.buttons.visibility, std::vector<bool>{false});
    EXPECT_FALSE(s.system.IsWidgetVisible());
}

TEST(InteractionRayTest, HasInteractableIsTheSameObjectAmongTheCurrentOnes) {
    InteractionScene s;
    auto& a = s.Place("A", {0, 0, 5});
    s.Box(a);
    auto& target = s.Target<game::CraftStationInteractable>(a, InteractableUIType::Use);
    // B has no collider and stands off the ray, so its target is real but never among the current
    // ones.
    auto& other = s.Target<game::MainStorageInteractable>(s.Place("B", {9, 0, 0}), InteractableUIType::Use);
    EXPECT_FALSE(s.system.HasInteractable(&target));  // none yet
    s.Step();
    EXPECT_TRUE(s.system.HasInteractable(&target));
    EXPECT_FALSE(s.system.HasInteractable(&other));
    // Null is accepted as a question and matches nothing, even while there are current targets.
    EXPECT_FALSE(s.system.HasInteractable(nullptr));
    std::vector<game::IInteractable*> empty;
    s.system.SetInteractable(&empty);
    EXPECT_FALSE(s.system.HasInteractable(&target));
}

TEST(InteractionRayTest, AMovedTargetIsFoundOnlyAfterThePosesAreReadAgain) {
    // Poses are read lazily; the ray step of a frame sees them fresh, a query right after a move does not.
    InteractionScene s;
    // Five units to the side, so the ray passes it and the system is left without a list.
    auto& a = s.Place("A", {5, 0, 5});
    s.Box(a);
    s.Target<game::CraftStationInteractable>(a, InteractableUIType::Use);
    s.Step();
    EXPECT_EQ(s.system.CurrentInteractables(), nullptr);
    a.GetTransform().SetPosition({0, 0, 5});
    // The ray is asked directly here, without the pose update that Step does first, so the
    // collider still counts as being at its old place.
    EXPECT_EQ(s.ray.FindInteractables(), nullptr);
    s.Step();
    EXPECT_EQ(RecordingButtons::Describe(s.system.CurrentInteractables()), "A:Use");
}

TEST(InteractionRayTest, AnUnknownLayerInTheMaskIsNamed) {
    InteractionScene s;
    // The capture has to exist before the line is written, so it is set up ahead of both the mask
    // and the ray step.
    eng::LogCapture log;
    s.ray.SetRaycastMask({"Interactable", "Seaweed"});
    s.Step();
    EXPECT_TRUE(
        log.Contains("CharacterInteractableController. Camera: unknown layer 'Seaweed' in the ray mask"));
}

// The scene's targets: each kind shows the control it is meant to, and the two home-room doors lead where
// they should.
using SceneTargetsFixture = testing_support::GameFixture;

TEST_F(SceneTargetsFixture, SceneTargetsUseTheirKindsControlAndTheDoorsSwitchModes) {
    LoadScene();
    int targets = 0;
    // A std::function and not a plain auto lambda, because the visitor calls itself for the
    // children. It captures by reference, so it must not outlive this test.
    std::function<void(eng::SceneObject&)> visit = [&](eng::SceneObject& object) {
        for (const auto& component : object.Components()) {
            auto* target = dynamic_cast<game::InteractableObject*>(component.get());
            if (!target) continue;
            ++targets;
            SCOPED_TRACE(object.Path());
            // In the scene a target must show the control its own class prefers; one that was set
            // to something else fails here with its path.
            EXPECT_EQ(target->UIType(), target->DefaultUIType());
            EXPECT_EQ(target->SelfObject(), &object);
        }
        for (eng::SceneObject* child : object.Children()) visit(*child);
    };
    for (eng::SceneObject* root : tw.world.Roots()) visit(*root);
    // Guards against an empty pass: if the walk found no targets, the checks inside it would never
    // run.
    EXPECT_GE(targets, 20);

    RunStartUp();
    PassStartGates();
    Frames(2);
    auto* switching = game->GetGameplaySwitchingSystem();
    ASSERT_EQ(switching->ActiveGameplayType(), game::GameplayType::OverWater);
    // Returns null after reporting the path, so both lookups are tried before the fatal check
    // below stops the test.
    auto find = [&](const char* path) {
        eng::SceneObject* object = tw.world.Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->GetComponent<game::InteractableObject>() : nullptr;
    };
    game::InteractableObject* hatch = find("World/Sea/HomeRoomHatch");
    game::InteractableObject* exit = find("World/RoomFittings/ExitDoor");
    ASSERT_TRUE(hatch && exit);
    EXPECT_EQ(hatch->UIType(), InteractableUIType::Enter);
    EXPECT_EQ(exit->UIType(), InteractableUIType::Enter);
    // Interact is called directly, without ray or buttons. The way into the room waits behind the
    // loading screen for about 0.6 s, and 60 frames, about 0.94 s, leave time for that.
    hatch->Interact();
    Frames(60);
    EXPECT_EQ(switching->ActiveGameplayType(), game::GameplayType::Room);
    exit->Interact();
    Frames(60);
    EXPECT_EQ(switching->ActiveGameplayType(), game::GameplayType::OverWater);
}

}  // namespace
}  // namespace interaction_test
