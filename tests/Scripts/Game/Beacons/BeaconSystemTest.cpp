/*
 * Plays beacon deployment through from item to save section. The fixture gives the player items, a
 * position and a look direction, then a deployment puts a beacon 10 units ahead, corrects its
 * height, takes one item from the stack, opens the beacon window and adds a pointer to the
 * beacon's view. Inventory, window, pointer list and save section are then read back, since all of
 * them must agree on the same beacons. Undeploying and loading undo those effects together, except
 * that a loaded beacon gets its pointer in a second step, `PostStartGame`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scripts/Game/Localization/LocalizationSystem.h"
#include "Scripts/Game/Terrain/TerrainSystem.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/Water/WaterSurfaceSystem.h"
#include "Scripts/Game/Water/WaterSystem.h"
#include "engine/physics/Collider.h"
#include "tests/Scripts/Game/Beacons/BeaconFixture.h"

namespace beacons_test {
namespace {

// The surface rule is applied before the floor rule, and both replace a height only when it lies
// strictly beyond the limit. With a radius of 2, a height of 3 over a surface at 0 first becomes
// -2; that is under a floor at -1, so the result is -1 + 2 = 1, even though 1 is out of the water.
TEST(BeaconDeployHeight, BelowTheSurfaceAboveTheFloorAndTheFloorWinsAConflict) {
    struct Case {
        const char* what;
        float y, terrain, surface;
        float expected;
    };
    const Case cases[] = {
        {"in open water it stays", -8.0f, -12.0f, 0.0f, -8.0f},
        {"above the surface goes a radius below it", 5.0f, -12.0f, 0.0f, -2.0f},
        {"at the surface itself stays", 0.0f, -12.0f, 0.0f, 0.0f},
        {"into the floor goes a radius above it", -20.0f, -12.0f, 0.0f, -10.0f},
        {"on the floor itself stays", -12.0f, -12.0f, 0.0f, -12.0f},
        // Less than a radius of water: under the surface would be in the floor, so the floor wins.
        {"a shallow above the surface", 3.0f, -1.0f, 0.0f, 1.0f},
        {"a shallow under the floor", -3.0f, -1.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FLOAT_EQ(game::BeaconSystem::ClampDeployHeight(c.y, c.terrain, c.surface, 2.0f), c.expected);
    }
}

// Both looks aim past a limit, so the raw spot 10 units ahead has to be corrected. Looking up 60
// degrees from 3 below the surface would end about 5.7 above it, because 10 * sin(60) is about
// 8.7; the beacon must come out 2 below the surface instead.
TEST_F(BeaconFixture, LookingUpUnderTheSurfaceOrDownIntoTheFloorPlacesTheBeaconARadiusAway) {
    const float surface = game->GetWaterSystem()->WaterSurface()->Height();
    ASSERT_TRUE(Give(beacon, 2));
    Place({0, surface - 3.0f, 0}, -60.0f, 0.0f);
    ASSERT_TRUE(beacons->TryDeployBeacon());
    ASSERT_EQ(beacons->Beacons().size(), 1u);
    EXPECT_NEAR(beacons->Beacons()[0]->Position().y, surface - 2.0f, 1e-3f);

    Window().CloseButtonClicked();
    Place({0, -8.0f, 0}, 80.0f, 0.0f);
    ASSERT_TRUE(beacons->TryDeployBeacon());
    ASSERT_EQ(beacons->Beacons().size(), 2u);
    // The terrain height is sampled at the beacon's own position, not the player's, so the check
    // also holds where the ground is uneven.
    const eng::Vector3 placed = beacons->Beacons()[1]->Position();
    EXPECT_NEAR(placed.y, game->GetTerrainSystem()->GetTerrainHeight(placed) + 2.0f, 1e-3f);
    EXPECT_EQ(inventory->GetItemAmount(*beacon), 0);
}

// One deployment has several effects that must come together: the stack drops from 3 to 2, the
// inventory window gives way to the beacon window, and the pointer list gains an entry aimed at
// the new view.
TEST_F(BeaconFixture, ADeployTakesOneOfTheStackOpensTheWindowWithoutPickUpAndAddsThePointer) {
    ASSERT_TRUE(Give(beacon, 3));
    // Opened beforehand so that the later check proves the deployment closed it, not that it was
    // closed all along.
    game->GetUI()->GetWindowsSystem()->GetInventoryWindow()->Show();
    Place({0, -6, 0}, 0.0f, 0.0f);
    ASSERT_TRUE(beacons->TryDeployBeacon());
    EXPECT_EQ(inventory->GetItemAmount(*beacon), 2);
    ASSERT_EQ(beacons->Beacons().size(), 1u);
    const game::Beacon& deployed = *beacons->Beacons()[0];
    EXPECT_EQ(deployed.IconIndex(), 0);
    // The player stands at z 0 with a level look along positive z, so the beacon's z is the
    // deployment distance itself.
    EXPECT_NEAR(deployed.Position().z, 10.0f, 1e-3f);
    EXPECT_FALSE(Windows().GetInventoryWindow()->IsShowing());
    ASSERT_TRUE(Window().IsShowing());
    EXPECT_EQ(Window().EditedBeacon(), &deployed);
    // Right after a deployment the window offers no pick-up; the button shows once the window is
    // opened by interacting with the beacon.
    EXPECT_FALSE(
        tw.world.Find("Game/UISystem/RootCanvas/WindowsSystem/BeaconWindow/panel/undeployBeaconButton")
            ->ActiveSelf());
    ASSERT_EQ(pointers->Pointers().size(), 1u);
    const game::LocationPointer& pointer = *pointers->Pointers()[0];
    EXPECT_EQ(pointer.Target(), deployed.ViewObject());
    EXPECT_TRUE(pointer.IsVisible());
    EXPECT_EQ(pointer.IconSprite(), "Beacons/Icon0");
    // The home pointer is not part of `Pointers()`, which holds just the one beacon entry here,
    // and a beacon's icon must not leak into it.
    EXPECT_EQ(pointers->MainHomePointer()->IconSprite(), "Pointers/Home");
}

// Each refusal must leave the state as it was: the item where it lay, no beacon, no pointer and no
// window. The toast tells the player which of the two reasons applied.
TEST_F(BeaconFixture, WithoutACarriedBeaconOrWithARockAheadNothingIsDeployedAndTheItemStays) {
    Place({0, -6, 0}, 0.0f, 0.0f);
    EXPECT_FALSE(beacons->TryDeployBeacon());
    EXPECT_EQ(LastToast(), "No beacon in the inventory");

    // An equipped beacon cannot be taken out of the equipment: it is not deployed, and not duplicated.
    if (inventory->TryAddItemToEquipment(eng::ItemInfo{beacon, 1})) {
        EXPECT_FALSE(beacons->TryDeployBeacon());
        EXPECT_EQ(inventory->GetEquippedItemAmount(*beacon), 1);
        // Clears the equipment again so that the obstacle part below starts with just the beacon
        // it gives.
        inventory->RemoveItemFromEquipment(*beacon);
    }
    EXPECT_TRUE(beacons->Beacons().empty());

    ASSERT_TRUE(Give(beacon, 1));
    eng::SceneObject& rock = tw.world.CreateObject("TestRock");
    // A box of size 2 centred at z 11 spans z 10 to 12, so its near face lies right at the
    // deployment spot at z 10.
    rock.GetTransform().SetPosition({0, -6, 11});
    rock.AddComponent<eng::BoxCollider>().SetSize({2, 2, 2});
    // No frame runs between moving the rock and the deployment, so the physics world has to be
    // told of the new position or its query would miss the collider.
    tw.world.Service<eng::PhysicsWorld>().SyncTransforms();
    EXPECT_FALSE(beacons->TryDeployBeacon());
    EXPECT_EQ(LastToast(),
              game->GetLocalizationSystem()->Localize("Messages/CantDeployBeaconBecauseObstacles"));
    EXPECT_EQ(inventory->GetItemAmount(*beacon), 1);
    EXPECT_TRUE(beacons->Beacons().empty());
    EXPECT_TRUE(pointers->Pointers().empty());
    EXPECT_FALSE(Window().IsShowing());

    // The floor's own collider does not block: the terrain rule keeps the beacon above it.
    Place({30, -6, 30}, 85.0f, 0.0f);
    // Succeeds with the same single beacon that the refused attempt left in the inventory.
    EXPECT_TRUE(beacons->TryDeployBeacon());
}

// Undeploying depends on room in the bag. The same button is pressed twice on the same beacon,
// first with a full bag, where nothing may change, then with an empty one, where item, beacon,
// view and pointer all have to follow.
TEST_F(BeaconFixture, PickingUpGivesTheBeaconBackAndAFullBagKeepsBeaconViewAndPointer) {
    ASSERT_TRUE(Give(beacon, 2));
    Place({0, -6, 0}, 0.0f, 0.0f);
    ASSERT_TRUE(beacons->TryDeployBeacon());
    Window().CloseButtonClicked();
    // The quarter turn puts the second beacon in a different place from the first.
    Place({0, -6, 0}, 0.0f, 90.0f);
    ASSERT_TRUE(beacons->TryDeployBeacon());
    Window().CloseButtonClicked();
    // These plain pointers identify the first beacon and its view later; the list keeps ownership.
    // Once the beacon is undeployed only the view pointer is used again.
    game::Beacon* first = beacons->Beacons()[0].get();
    eng::SceneObject* firstView = first->ViewObject();

    // Every cell taken.
    const eng::ItemDefinition* ration = Item("RationBar");
    // Filling stops at the first ration that is refused; 500 is just an upper bound that keeps the
    // loop finite.
    for (int i = 0; i < 500 && Give(ration, 1); ++i) {
    }
    // Guards the premise: a bag that refuses a ration could still take a beacon, and then the
    // refusal below would test nothing.
    ASSERT_FALSE(Give(beacon, 1));
    first->Interact();
    ASSERT_TRUE(Window().IsShowing());
    Window().UndeployBeaconButtonClicked();
    EXPECT_TRUE(Window().IsShowing());
    EXPECT_EQ(LastToast(), "Not enough space in the inventory") << "the player is told why it stays";
    ASSERT_EQ(beacons->Beacons().size(), 2u);
    EXPECT_EQ(beacons->Beacons()[0].get(), first);
    EXPECT_FALSE(firstView->IsDestroyRequested());
    ASSERT_EQ(pointers->Pointers().size(), 2u);
    EXPECT_EQ(pointers->Pointers()[0]->Target(), firstView);

    // The window is still open on the first beacon, so after making room the button can simply be
    // pressed again.
    inventory->RemoveAllItemsFromInventory();
    Window().UndeployBeaconButtonClicked();
    EXPECT_FALSE(Window().IsShowing());
    EXPECT_EQ(inventory->GetItemAmount(*beacon), 1);
    ASSERT_EQ(beacons->Beacons().size(), 1u);
    // Destruction is requested, and no frame has run since, so the view can still be asked about
    // it.
    EXPECT_TRUE(firstView->IsDestroyRequested());
    ASSERT_EQ(pointers->Pointers().size(), 1u);
    // With the first beacon gone the second moves up to index 0, in the beacon list and in the
    // pointer list alike.
    EXPECT_EQ(pointers->Pointers()[0]->Target(), beacons->Beacons()[0]->ViewObject());
}

// Compares the section after a load with exact text, which pins the format: a zero icon or
// coordinate is left out, the icon is written as a number and coordinates as text. Reading is
// looser than writing, so an icon given as "2" comes back as 2 and an X given as 3 comes back as
// "3". An element of the wrong kind still counts as one default beacon, while a wrong kind of list
// gives none.
TEST_F(BeaconFixture, TheSectionRoundTripsAndBadElementsReadAsDefaults) {
    struct Case {
        const char* what;
        std::string loaded;
        std::string saved;
        std::size_t count;
    };
    const Case cases[] = {
        {"none", R"({"Beacons":[]})", R"({"Beacons":[]})", 0},
        {"icon 0 at the origin is an empty object", R"({"Beacons":[{}]})", R"({"Beacons":[{}]})", 1},
        {"icon and place", R"({"Beacons":[{"Icon":3,"X":"1.5","Y":"-20","Z":"-7.25"},{"Z":"4"}]})",
         R"({"Beacons":[{"Icon":3,"X":"1.5","Y":"-20","Z":"-7.25"},{"Z":"4"}]})", 2},
        {"a number read from text", R"({"Beacons":[{"Icon":"2","X":3}]})",
         R"({"Beacons":[{"Icon":2,"X":"3"}]})", 1},
        {"an element that is no object", R"({"Beacons":[5,{"Icon":1}]})", R"({"Beacons":[{},{"Icon":1}]})",
         2},
        {"a list of another kind", R"({"Beacons":{"Icon":1}})", R"({"Beacons":[]})", 0},
        {"no list", R"({})", R"({"Beacons":[]})", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<dj::SaveValue> value = dj::ReadJson(c.loaded);
        ASSERT_TRUE(value.has_value());
        // Each load replaces the beacons of the case before, so the loop needs no clean-up between
        // cases.
        beacons->LoadFromDictionary(value->TryGet<dj::SaveMap>());
        EXPECT_EQ(beacons->Beacons().size(), c.count);
        EXPECT_EQ(Section(), c.saved);
    }
    // A missing section is passed as null and must give an empty list, the same as a section
    // without beacons.
    beacons->LoadFromDictionary(nullptr);
    EXPECT_EQ(Section(), R"({"Beacons":[]})");
}

// A load has two stages. The load itself drops the old beacons and their pointers and creates the
// new beacons; the new pointers come with `PostStartGame`.
TEST_F(BeaconFixture, ALoadReplacesTheRunningBeaconsAndTheirPointers) {
    ASSERT_TRUE(Give(beacon, 2));
    Place({0, -6, 0}, 0.0f, 0.0f);
    ASSERT_TRUE(beacons->TryDeployBeacon());
    // The second deployment goes to the same spot with the first beacon's window still open;
    // neither stands in its way.
    ASSERT_TRUE(beacons->TryDeployBeacon());
    Window().ForceClose();
    // Collected before the load, because afterwards the list no longer leads to the old views.
    std::vector<eng::SceneObject*> oldViews;
    for (const auto& b : beacons->Beacons()) oldViews.push_back(b->ViewObject());
    ASSERT_EQ(pointers->Pointers().size(), 2u);

    const auto value = dj::ReadJson(R"({"Beacons":[{"Icon":4,"X":"5","Y":"-9","Z":"6"}]})");
    beacons->LoadFromDictionary(value->TryGet<dj::SaveMap>());
    for (eng::SceneObject* old : oldViews) EXPECT_TRUE(old->IsDestroyRequested());
    EXPECT_TRUE(pointers->Pointers().empty());
    ASSERT_EQ(beacons->Beacons().size(), 1u);
    beacons->PostStartGame();
    ASSERT_EQ(pointers->Pointers().size(), 1u);
    EXPECT_EQ(pointers->Pointers()[0]->Target(), beacons->Beacons()[0]->ViewObject());
    EXPECT_EQ(pointers->Pointers()[0]->IconSprite(), "Beacons/Icon4");
    // A frame later the new beacon must still be in place, unaffected by the removal of the old
    // views.
    Frames(1);
    EXPECT_EQ(beacons->Beacons()[0]->ViewObject()->Name(), "Beacon1");
    EXPECT_EQ(beacons->Beacons()[0]->Position(), eng::Vector3(5, -9, 6));
}

// Index 5 is the last valid one. Both ends of the range are tried, since a check of the upper end
// alone would let -1 through.
TEST_F(BeaconFixture, AWrongIconIndexGivesNoSpriteAndItsErrorLine) {
    EXPECT_EQ(beacons->GetIcon(5), "Beacons/Icon5");
    EXPECT_EQ(beacons->GetIcon(6), "");
    EXPECT_EQ(beacons->GetIcon(-1), "");
    EXPECT_TRUE(log.Contains("Wrong item icon index: 6"));
    EXPECT_TRUE(log.Contains("Wrong item icon index: -1"));
}

// Clicking an icon merely selects it. The beacon, its pointer and the saved section change when
// the change button is used, and closing the window throws the selection away.
TEST_F(BeaconFixture, TheWindowPicksAnIconAndOnlyTheChangeButtonAppliesIt) {
    ASSERT_TRUE(Give(beacon, 1));
    Place({0, -6, 0}, 0.0f, 0.0f);
    ASSERT_TRUE(beacons->TryDeployBeacon());
    game::Beacon& deployed = *beacons->Beacons()[0];
    game::BeaconWindow& window = Window();
    // One view per icon: the scene's first and its copies, each with its own icon.
    ASSERT_EQ(window.IconViews().size(), beacons->Icons().size());
    for (const game::BeaconIconView* view : window.IconViews()) {
        SCOPED_TRACE(view->Index());
        EXPECT_TRUE(view->Object().ActiveSelf());
        // A new beacon has icon 0, so that view starts out selected and the others do not.
        EXPECT_EQ(view->IsSelected(), view->Index() == 0);
    }
    auto* change =
        tw.world.Find("Game/UISystem/RootCanvas/WindowsSystem/BeaconWindow/panel/changeIconButton")
            ->GetComponent<game::GameButton>();
    // The change button is usable only while the selection differs from the beacon's current icon,
    // so it is off here and again after the change is applied.
    EXPECT_FALSE(change->Interactable());

    window.IconViews()[3]->OnClick();
    EXPECT_TRUE(change->Interactable());
    EXPECT_TRUE(window.IconViews()[3]->IsSelected());
    EXPECT_FALSE(window.IconViews()[0]->IsSelected());
    window.CloseButtonClicked();
    EXPECT_EQ(deployed.IconIndex(), 0);
    EXPECT_EQ(pointers->Pointers()[0]->IconSprite(), "Beacons/Icon0");

    deployed.Interact();
    EXPECT_TRUE(
        tw.world.Find("Game/UISystem/RootCanvas/WindowsSystem/BeaconWindow/panel/undeployBeaconButton")
            ->ActiveSelf());
    // Reopening takes the selection from the beacon, which still has icon 0, and not from the
    // discarded click on icon 3.
    EXPECT_TRUE(window.IconViews()[0]->IsSelected());
    window.IconViews()[4]->OnClick();
    window.ChangeIconButtonClicked();
    EXPECT_EQ(deployed.IconIndex(), 4);
    EXPECT_FALSE(change->Interactable());
    EXPECT_EQ(pointers->Pointers()[0]->IconSprite(), "Beacons/Icon4");
    EXPECT_EQ(pointers->MainHomePointer()->IconSprite(), "Pointers/Home");
    // X is 0 and therefore absent; Y is the player's height and Z the 10 units ahead.
    EXPECT_EQ(Section(), R"({"Beacons":[{"Icon":4,"Y":"-6","Z":"10"}]})");
}

}  // namespace
}  // namespace beacons_test
