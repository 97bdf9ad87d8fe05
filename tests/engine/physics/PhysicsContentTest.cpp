/*
 * Loads physics components from scene text and checks that fields given there arrive, that fields
 * left out keep their defaults, and that the resulting colliders can be found by queries. The
 * fixture registers the component types before any text is loaded, and captures the log, where bad
 * values are reported. Tests that load several texts destroy the loaded root object after each
 * case, because objects are looked up by name.
 */
#include <gtest/gtest.h>

#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsComponents.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

TEST(PhysicsLayersTest, NamesAndMasks) {
    using eng::Layers;
    // Bits 0, 8 and 11 together: 1 + 0x100 + 0x800 = 0x901.
    EXPECT_EQ(eng::LayerMask({Layers::Default, Layers::Interactable, Layers::Fish}), 0x901u);
    // A layer named twice sets its bit once, and 40 and -1 are outside the 32 bits and add
    // nothing. What remains is bit 9, 0x200.
    EXPECT_EQ(eng::LayerMask({Layers::Terrain, Layers::Terrain, 40, -1}), 0x200u);
    EXPECT_EQ(eng::LayerMask({31}), 0x80000000u);
    EXPECT_TRUE(eng::MaskHasLayer(eng::LayerMask({Layers::Player}), Layers::Player));
    // Even a mask of all layers must deny layer 32, which has no bit to test.
    EXPECT_FALSE(eng::MaskHasLayer(Layers::AllMask, 32));
    struct Case {
        int layer;
        const char* name;
    };
    const Case cases[] = {{0, "Default"}, {8, "Interactable"}, {9, "Terrain"}, {10, "Player"}, {11, "Fish"}};
    for (const Case& c : cases) {
        EXPECT_EQ(Layers::Name(c.layer), c.name);
        EXPECT_EQ(Layers::FromName(c.name), c.layer);
    }
    // A layer without a name gives an empty string, and an unknown name gives -1. Neither falls
    // back to layer 0, which is a real layer.
    EXPECT_EQ(Layers::Name(5), "");
    EXPECT_EQ(Layers::FromName("Water"), -1);
}

struct PhysicsContentTest : PhysicsFixture {
    // Declared before the loader, which is constructed with it: members are initialised in the
    // order they are declared.
    eng::ComponentRegistry registry;
    eng::SceneLoader loader{tw.world, registry};
    eng::LogCapture log;
    PhysicsContentTest() { eng::RegisterPhysicsComponents(registry); }
};

TEST_F(PhysicsContentTest, FillsTheSerialisedFieldsAndKeepsDefaults) {
    const char* text = R"({"format": 1, "objects": [
      {"name": "Door", "position": [0, 0, 10], "components": [{"type": "BoxCollider", "fields": {
         "_layer": 8, "_tag": "Door", "_size": [2, 3, 0.5]}}]},
      {"name": "Zone", "components": [{"type": "SphereCollider", "fields": {"_isTrigger": true, "_radius": 4}}]},
      {"name": "Fish", "components": [{"type": "CapsuleCollider", "fields": {"_tag": "BigFish", "_height": 3}},
                                       {"type": "KinematicBody"}]},
      {"name": "Floor", "position": [0, -20, 0], "components": [{"type": "HeightfieldCollider", "fields": {
         "_origin": [-1, 0, -1], "_cellSize": 2, "_resolution": 2, "_heights": [0, 1, 2, 3]}}]},
      {"name": "Walker", "components": [{"type": "CharacterController", "fields": {
         "_stepOffset": 0.4, "_slopeLimit": 30, "_layer": 10, "_tag": "Player"}}]},
      {"name": "Diver", "components": [{"type": "SwimMovement", "fields": {
         "_maxLateralSpeed": 7, "_acceleration": 12, "_radius": 0.4}}]}]})";
    // On failure the message prints the loader's own errors, and the assert ends the test before
    // the lookups below could use a missing object.
    ASSERT_TRUE(loader.LoadText(text, "physics.json")) << ::testing::PrintToString(loader.Errors());
    auto* door = tw.world.Find("Door")->GetComponent<eng::BoxCollider>();
    EXPECT_EQ(door->Layer(), eng::Layers::Interactable);
    EXPECT_TRUE(door->CompareTag("Door"));
    EXPECT_EQ(door->Size(), Vector3(2, 3, 0.5f));
    auto* zone = tw.world.Find("Zone")->GetComponent<eng::SphereCollider>();
    EXPECT_TRUE(zone->IsTrigger());
    // The text gives this collider no tag, so this is the default. The checks on the capsule's
    // radius, the walker's size and the diver's rise speed and braking cover defaults in the same
    // way.
    EXPECT_EQ(zone->Tag(), "Untagged");
    auto* fish = tw.world.Find("Fish")->GetComponent<eng::CapsuleCollider>();
    EXPECT_FLOAT_EQ(fish->Radius(), 0.5f);
    EXPECT_FLOAT_EQ(fish->Height(), 3.0f);
    auto* floor = tw.world.Find("Floor")->GetComponent<eng::HeightfieldCollider>();
    EXPECT_TRUE(floor->HasSurface());
    // With the origin at -1 and one cell of size 2, (0, 0) is the middle of the cell. The average
    // of heights 0 to 3 is 1.5 along either diagonal, so the result does not depend on how the
    // cell is split. The object's own y of -20 is added.
    EXPECT_FLOAT_EQ(floor->SampleHeight(0, 0), -20.0f + 1.5f);
    auto* walker = tw.world.Find("Walker")->GetComponent<eng::CharacterController>();
    EXPECT_FLOAT_EQ(walker->StepOffset(), 0.4f);
    EXPECT_FLOAT_EQ(walker->SlopeLimit(), 30.0f);
    EXPECT_FLOAT_EQ(walker->Radius(), 0.5f);
    EXPECT_FLOAT_EQ(walker->Height(), 2.0f);
    auto* diver = tw.world.Find("Diver")->GetComponent<eng::SwimMovement>();
    EXPECT_FLOAT_EQ(diver->MaxLateralSpeed(), 7.0f);
    EXPECT_FLOAT_EQ(diver->MaxRiseSpeed(), 5.0f);
    EXPECT_FLOAT_EQ(diver->Acceleration(), 12.0f);
    EXPECT_FLOAT_EQ(diver->Braking(), 10.0f);
    EXPECT_FLOAT_EQ(diver->Radius(), 0.4f);
    // What the file made is what the queries find.
    eng::RaycastHit hit;
    // The mask leaves out the zone, the fish and the walker, which all surround the ray's start at
    // the origin.
    ASSERT_TRUE(
        physics.Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, eng::LayerMask({eng::Layers::Interactable}), hit));
    EXPECT_EQ(hit.collider, door);
    // Door, zone, fish, floor and walker. The character controller counts as a collider, while the
    // kinematic body and the swim movement add none.
    EXPECT_EQ(physics.ColliderCount(), 5);
    EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty());
}

TEST_F(PhysicsContentTest, BadHeightfieldsAndLayersSayWhatIsWrong) {
    struct Case {
        const char* fields;
        const char* error;
    };
    // The first three make the surface unusable, so the collider exists but nothing hits it. The
    // last has a sound surface and merely moves to layer 0, so it must still be hit.
    const Case cases[] = {
        {R"({"_resolution": 3, "_heights": [0, 1, 2, 3]})",
         "HeightfieldCollider on 'Floor': 4 heights for resolution 3 (expected 9); it collides with "
         "nothing."},
        {R"({"_resolution": 1, "_heights": [0]})",
         "HeightfieldCollider on 'Floor': resolution 1 is below 2; it collides with nothing."},
        {R"({"_resolution": 2, "_cellSize": 0, "_heights": [0, 1, 2, 3]})",
         "HeightfieldCollider on 'Floor': cell size 0 is not above 0; it collides with nothing."},
        {R"({"_resolution": 2, "_heights": [0, 1, 2, 3], "_layer": 32})",
         "HeightfieldCollider on 'Floor': layer 32 is outside 0..31; it goes on layer 0."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // The capture is shared by the cases, and the check below wants exactly one error from
        // this one.
        log.Clear();
        const std::string text = std::string(R"({"format": 1, "objects": [{"name": "Floor", "components": [
            {"type": "HeightfieldCollider", "fields": )") +
                                 c.fields + "}]}]}";
        // Loading still succeeds: a bad value is reported in the log and does not make the text
        // fail to load.
        ASSERT_TRUE(loader.LoadText(text, "floor.json")) << ::testing::PrintToString(loader.Errors());
        EXPECT_EQ(log.Texts(eng::LogLevel::Error), std::vector<std::string>{c.error});
        eng::RaycastHit hit;
        auto* object = tw.world.Find("Floor");
        // Tells the one case that should be hit by the field name in its text. A new case that
        // mentions _layer is therefore expected to be hit as well.
        const bool layerCase = std::string(c.fields).find("_layer") != std::string::npos;
        EXPECT_EQ(physics.Raycast({0.5f, 10, 0.5f}, {0, -1, 0}, 50.0f, eng::Layers::AllMask, hit), layerCase);
        // Clears the way for the next case, whose object has the same name and is looked up by it.
        tw.world.DestroyImmediate(object);
    }
    // Code that hands in bad heights keeps the old ones.
    auto& field = Terrain("Floor", {0, 0, 0}, 2, 1.0f, [](int x, int z) { return float(x + z); });
    log.Clear();
    // Resolution 3 needs 9 heights and gets 3. The refusal must leave both the old resolution and
    // the old heights in place.
    EXPECT_FALSE(field.SetHeights(3, {1, 2, 3}));
    EXPECT_EQ(
        log.Texts(eng::LogLevel::Error),
        std::vector<std::string>{
            "HeightfieldCollider: 3 heights for resolution 3 (expected 9); the heights stay as they were."});
    // The old value at sample (1, 1) is 1 + 1 = 2.
    EXPECT_FLOAT_EQ(field.SampleHeight(1, 1), 2.0f);
}

// A room kept off until it is shown, with its walls grouped under a node that states no pose: the group sits
// where its parent is, so the walls are found where the file puts them once the room is switched on.
TEST_F(PhysicsContentTest, WallsUnderAGroupWithoutAPoseStayInTheirRoom) {
    struct Case {
        const char* name;
        bool startsActive;
        const char* room;  // the room's own pose
    };
    // The active room is the control: both ways of starting have to give the same result. The last
    // room adds a turn and a scale, which the group between room and wall has to pass on
    // unchanged.
    const Case cases[] = {
        {"inactive room high up", false, R"("position": [0, 200, 0])"},
        {"active room high up", true, R"("position": [0, 200, 0])"},
        {"inactive room turned and scaled", false,
         R"("position": [10, 50, 0], "rotation": [0, 90, 0], "scale": [2, 2, 2])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = std::string(R"({"format": 1, "objects": [{"name": "Room", "active": )") +
                                 (c.startsActive ? "true" : "false") + ", " + c.room +
                                 R"(, "children": [{"name": "Walls", "children": [
              {"name": "Wall", "position": [0, 0, 3], "components": [{"type": "SphereCollider"}]}]}]}]})";
        ASSERT_TRUE(loader.LoadText(text, "room.json")) << ::testing::PrintToString(loader.Errors());
        eng::SceneObject* room = tw.world.Find("Room");
        eng::SceneObject* walls = tw.world.Find("Room/Walls");
        ASSERT_TRUE(room && walls);
        // Local values, so they show that the group adds nothing of its own, wherever the room is.
        EXPECT_EQ(walls->GetTransform().LocalPosition(), Vector3(0.0f));
        EXPECT_EQ(walls->GetTransform().LocalScale(), Vector3(1.0f));
        // Changes nothing for the room that starts active. For the others it comes after loading,
        // so the wall's place must be right although it was inactive when it was created.
        room->SetActive(true);
        tw.Frames(1);
        const Vector3 wall = tw.world.Find("Room/Walls/Wall")->GetTransform().Position();
        const Vector3 centre = room->GetTransform().Position();
        // The wall is 3 from the room in local units, and turning does not alter that. In the room
        // scaled by 2 it is 6. The scale is the same on all axes, so reading x is enough.
        EXPECT_NEAR(glm::length(wall - centre), 3.0f * room->GetTransform().LocalScale().x, 1e-3f);
        eng::RaycastHit hit;
        // Aims from the room's centre at where the transform says the wall is, so a hit shows that
        // the collider is there too and not at a place without the room's pose.
        EXPECT_TRUE(physics.Raycast(centre, glm::normalize(wall - centre), 20.0f, eng::Layers::AllMask, hit));
        EXPECT_EQ(hit.collider, tw.world.Find("Room/Walls/Wall")->GetComponent<eng::SphereCollider>());
        // The next case loads another Room, and the path lookups must not find this one.
        tw.world.DestroyImmediate(room);
    }
    EXPECT_TRUE(log.Texts(eng::LogLevel::Error).empty());
}

}  // namespace
}  // namespace physics_test
