/*
 * Prepares a running game for beacon tests and offers helpers to hand out items, place the diver,
 * and read the saved state and the latest message. Setup takes the game through its normal start
 * before switching to underwater play, and then empties the bag and the log, so a test begins from
 * a known state. The stored pointers are borrowed from the game and are valid only after setup.
 */
#pragma once

#include <string>
#include <string_view>

#include "Packages/zenk.game.dictionary-json/Runtime/JsonText.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Beacons/Beacon.h"
#include "Scripts/Game/Beacons/BeaconSystem.h"
#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/LocationPointers/LocationPointer.h"
#include "Scripts/Game/LocationPointers/LocationPointerSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessageView.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/BeaconWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/GameFixture.h"

namespace beacons_test {

namespace dj = zenk::game::dictionary_json;

// The shipped scene after a new game's start-up, gates passed, the diver under water with an empty bag.
struct BeaconFixture : testing_support::GameFixture {
    game::BeaconSystem* beacons = nullptr;
    game::LocationPointerSystem* pointers = nullptr;
    game::PlayerInventory* inventory = nullptr;
    const eng::ItemDefinition* beacon = nullptr;

    void SetUp() override {
        LoadScene();
        RunStartUp();
        PassStartGates();
        // Comes after the gates are passed, since the start-up leads into over-water play first.
        game->GetGameplaySwitchingSystem()->SwitchTo(game::GameplayType::UnderWater, true);
        Frames(2);
        beacons = game->GetBeaconSystem();
        pointers = game->GetLocationPointerSystem();
        inventory = game->GetPlayer()->Inventory();
        // Start-up may leave items in the bag; emptying it lets tests count just what they give.
        inventory->RemoveAllItemsFromInventory();
        beacon = Item("Beacon");
        ASSERT_NE(beacon, nullptr);
        // Last, so that log checks see nothing from start-up or from the steps above.
        log.Clear();
    }
    const eng::ItemDefinition* Item(std::string_view name) {
        return tw.world.Service<eng::ItemRegistry>().FindItem(name);
    }
    // Returns false when the inventory does not accept the item, so a test can assert on it.
    bool Give(const eng::ItemDefinition* item, int amount) {
        return inventory->TryAddItemToInventory(eng::ItemInfo{item, amount}, false);
    }
    // The diver at a place, the camera at a pitch (down positive) and yaw.
    void Place(eng::Vector3 position, float pitch, float yaw) {
        game::PlayerCharacterSystem* bodies = game->GetPlayerCharacterSystem();
        // The body rotation is the identity (glm takes w first), so the view direction comes from
        // pitch and yaw alone. It moves the underwater character, which is the one in play after
        // setup.
        bodies->TeleportPlayer(bodies->UnderWaterCharacter(), position, glm::quat(1, 0, 0, 0), pitch, yaw);
        // Brings the physics world up to date with the move at once, so that queries made before
        // the next frame use the new place.
        tw.world.Service<eng::PhysicsWorld>().SyncTransforms();
    }
    // Gives the beacon system's save data as JSON text, so a test can compare it whole as a
    // string.
    std::string Section() const {
        std::string json;
        dj::WriteJson(dj::SaveValue(beacons->SaveToDictionary()), json);
        return json;
    }
    game::WindowsSystem& Windows() const { return *game->GetUI()->GetWindowsSystem(); }
    game::BeaconWindow& Window() const { return *Windows().GetBeaconWindow(); }
    // Reads the last child under the messages root. The result is empty when the root is missing,
    // when it has no messages, or when that child has no message view.
    std::string LastToast() {
        const eng::SceneObject* root =
            tw.world.Find("Game/UISystem/FeedbackCanvas/ShortMessagesWidget/MessagesRoot");
        if (!root || root->Children().empty()) return {};
        const auto* view = root->Children().back()->GetComponent<game::ShortMessageView>();
        return view ? view->Content() : std::string();
    }
};

}  // namespace beacons_test
