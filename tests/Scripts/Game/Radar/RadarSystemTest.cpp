/*
 * Follows the radar from the carried item to the drawn mark: holding the item switches it on, a
 * physics query collects trackables near the diver, and the view turns them into marks on a disk
 * around the camera. Collecting and drawing are separate steps in the fixture, so a test can move
 * or destroy an object between them. The usual order is to place the diver, create trackables,
 * collect and then draw. The mapping from distance to disk position is also tested by itself,
 * without a scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Scripts/Game/Radar/RadarSystem.h"
#include "Scripts/Game/Radar/RadarTrackable.h"
#include "Scripts/Game/Radar/RadarView.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Layers.h"
#include "tests/Scripts/Game/Beacons/BeaconFixture.h"

namespace beacons_test {
namespace {

// Far from the sources round the start, so that only what a test places is in range.
constexpr eng::Vector3 Far{-700.0f, -30.0f, -700.0f};

struct RadarFixture : BeaconFixture {
    game::RadarSystem* radar = nullptr;
    game::RadarView* view = nullptr;
    const eng::ItemDefinition* radarItem = nullptr;

    // The base SetUp has to run first, because it provides the game from which the radar is taken.
    // Placing the diver at Far comes last, and the tests build their offsets on that position.
    void SetUp() override {
        BeaconFixture::SetUp();
        radar = game->GetRadarSystem();
        view = radar->View();
        radarItem = Item("Radar");
        ASSERT_NE(view, nullptr);
        ASSERT_NE(radarItem, nullptr);
        Place(Far, 0.0f, 0.0f);
    }
    // The query finds the collider by its layer, but the collection takes the component, so
    // withComponent = false makes an object that is found and then skipped. The object belongs to
    // the world, and the caller gets null when there is no component. Names count up from
    // Trackable1 in each test.
    game::RadarTrackable* Trackable(eng::Vector3 position, bool withComponent = true) {
        eng::SceneObject& object = tw.world.CreateObject("Trackable" + std::to_string(++_count));
        object.GetTransform().SetPosition(position);
        auto& collider = object.AddComponent<eng::SphereCollider>();
        collider.SetRadius(0.5f);
        collider.SetLayer(eng::Layers::Radar);
        collider.SetIsTrigger(true);
        if (!withComponent) return nullptr;
        auto& trackable = object.AddComponent<game::RadarTrackable>();
        trackable.SetRadarMark({0.2f, 0.9f, 0.4f, 1.0f}, "Beacons/Icon3");
        return &trackable;
    }
    // Colliders created or moved since the last physics step have to be synced first, or the query
    // would not see them at their new positions.
    void Collect() {
        tw.world.Service<eng::PhysicsWorld>().SyncTransforms();
        radar->TryUseRadar();
    }
    // Calls the view directly, so marks are redrawn from the last collection without running a
    // frame.
    void Draw() { view->LateUpdateProcess(*game->GetPlayerCharacterSystem()->UnderWaterCharacter()); }
    const eng::SceneObject& Camera() const {
        return *game->GetPlayerCharacterSystem()->UnderWaterCharacter()->CachedCameraTransform();
    }

private:
    int _count = 0;
};

TEST_F(RadarFixture, HoldingARadarShowsTheDiskAndDroppingTheLastHidesItAtOnce) {
    EXPECT_FALSE(radar->IsRadarActive());
    EXPECT_FALSE(view->Object().ActiveSelf());
    ASSERT_TRUE(Give(radarItem, 1));
    EXPECT_TRUE(radar->IsRadarActive());
    EXPECT_TRUE(view->Object().ActiveSelf());
    Trackable(Far + eng::Vector3(0, 0, 5));
    Collect();
    EXPECT_EQ(radar->CurrentTrackables().size(), 1u);

    inventory->RemoveItemFromInventory(*radarItem, 1);
    EXPECT_FALSE(radar->IsRadarActive());
    EXPECT_FALSE(view->Object().ActiveSelf());
    // The last collection stays, no longer drawn; without a radar nothing is collected.
    EXPECT_EQ(radar->CurrentTrackables().size(), 1u);
    // A second object in range would raise the count to 2 if the radar still collected; staying at
    // 1 shows that it does not.
    Trackable(Far + eng::Vector3(0, 0, 6));
    Collect();
    EXPECT_EQ(radar->CurrentTrackables().size(), 1u);
}

TEST_F(RadarFixture, MoreThanFiftyInRangeShowFiftyAndAColliderWithoutTrackableIsSkippedWithItsLine) {
    ASSERT_TRUE(Give(radarItem, 1));
    // Lays out a grid of ten columns and six rows, the row coming from integer division: i = 37
    // lands at x 7, z 6. The farthest object is about 12 away.
    for (int i = 0; i < 60; ++i) Trackable(Far + eng::Vector3(static_cast<float>(i % 10), 0, 3.0f + i / 10));
    Collect();
    EXPECT_EQ(radar->CurrentTrackables().size(), 50u);
    Draw();
    // The index counts from zero, so 49 means fifty marks in use.
    EXPECT_EQ(view->LastMarkUsedIndex(), 49);

    // A lone collider on the layer with no trackable, away from the rest.
    Place(Far + eng::Vector3(500, 0, 0), 0.0f, 0.0f);
    Trackable(Far + eng::Vector3(500, 0, 4), false);
    Trackable(Far + eng::Vector3(500, 0, 5));
    log.Clear();
    Collect();
    EXPECT_EQ(radar->CurrentTrackables().size(), 1u);
    EXPECT_TRUE(
        log.Contains("RadarSystem. Object 'Trackable61' has trackable layer bun not trackable component"));
    EXPECT_TRUE(log.Contains("RadarSystem. Tracking 1 objects"));
    // Fewer than before: the spare marks hide.
    Draw();
    EXPECT_EQ(view->LastMarkUsedIndex(), 0);
    int shown = 0;
    for (const game::RadarMarkView* mark : view->MarkViews()) shown += mark->IsShown() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    // The fifty marks made earlier are kept and hidden, not removed, while a single one is shown.
    EXPECT_GE(view->MarkViews().size(), 50u);
}

TEST_F(RadarFixture, MarksLieOnTheEquatorAtTheDisplayRangeInTheCentreAtTheCameraAndHideBeyond) {
    ASSERT_TRUE(Give(radarItem, 1));
    const float range = radar->RadarRange();
    ASSERT_GT(range, 1.0f);
    const eng::Vector3 camera = Camera().GetTransform().Position();
    // The query reaches from the body; the camera sits on it.
    game::RadarTrackable* atCamera = Trackable(camera);
    // Placed slightly inside the range so that the query is sure to collect it; it is moved to the
    // exact range before drawing.
    game::RadarTrackable* atRange = Trackable(camera + eng::Vector3(0, 0, range - 0.25f));
    game::RadarTrackable* halfway = Trackable(camera + eng::Vector3(range / 2, 0, 0));
    // The collider's radius is 0.5, so with its centre at range + 0.3 its surface reaches in to
    // range - 0.2. The query still collects it, although its centre lies past the display range.
    game::RadarTrackable* beyond = Trackable(camera + eng::Vector3(0, range + 0.3f, 0));
    Collect();
    ASSERT_EQ(radar->CurrentTrackables().size(), 4u);
    // Exactly at the display range: moved there after the collection, as a fish swims between them.
    atRange->Object().GetTransform().SetPosition(camera + eng::Vector3(0, 0, range));
    Draw();
    // Index 3 means four slots: the object beyond the range keeps its slot, and its mark is merely
    // hidden.
    EXPECT_EQ(view->LastMarkUsedIndex(), 3);
    // The query's order is not assumed. Mark i belongs to collected trackable i, so marks are
    // sorted into known slots by comparing pointers.
    std::vector<const game::RadarMarkView*> marks(4, nullptr);
    for (std::size_t i = 0; i < 4; ++i) {
        const game::RadarTrackable* t = radar->CurrentTrackables()[i].Get();
        const int slot = t == atCamera ? 0 : t == atRange ? 1 : t == halfway ? 2 : 3;
        marks[static_cast<std::size_t>(slot)] = view->MarkViews()[i];
    }
    (void)beyond;
    const float r = view->EquatorRadius();
    struct Case {
        const char* what;
        const game::RadarMarkView* mark;
        bool shown;
        eng::Vector3 position;
    };
    const Case cases[] = {
        {"at the camera: the centre", marks[0], true, {0, 0, 0}},
        {"at the display range: the equator ahead", marks[1], true, {0, 0, r}},
        {"half way to the right", marks[2], true, {r / 2, 0, 0}},
        {"beyond the range: its mark stays hidden", marks[3], false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.mark, nullptr);
        EXPECT_EQ(c.mark->IsShown(), c.shown);
        if (!c.shown) continue;
        const eng::Vector3 p = c.mark->Object().GetTransform().LocalPosition();
        EXPECT_NEAR(p.x, c.position.x, 0.05f);
        EXPECT_NEAR(p.y, c.position.y, 0.05f);
        EXPECT_NEAR(p.z, c.position.z, 0.05f);
        EXPECT_EQ(c.mark->IconSprite(), "Beacons/Icon3");
    }
}

TEST(RadarMarkPosition, TheDistanceMapsIntoTheDiskRadius) {
    struct Case {
        const char* what;
        eng::Vector3 rel;
        float exponent;
        eng::Vector3 expected;
    };
    // The expected distance is 90 * (1 - (1 - d / 50)^exponent), along the direction of rel. At d
    // = 10 that gives 18 with exponent 1 and 90 * (1 - 0.64) = 32.4 with exponent 2. For (0, 30,
    // 40), d is 50, so the full 90 is split 0.6 to 0.8 into 54 and 72. Near zero there is no
    // usable direction, so the centre is expected.
    const Case cases[] = {
        {"the centre", {0, 0, 0}, 1.0f, {0, 0, 0}},
        {"nearly the centre is the centre", {0, 1e-6f, 0}, 1.0f, {0, 0, 0}},
        {"the full range on the equator", {0, 0, 50}, 1.0f, {0, 0, 90}},
        {"a fifth of the range, linear", {-10, 0, 0}, 1.0f, {-18, 0, 0}},
        {"a fifth with exponent 2 lies farther out", {0, 10, 0}, 2.0f, {0, 90 * (1 - 0.64f), 0}},
        {"up and ahead", {0, 30, 40}, 1.0f, {0, 54, 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::Vector3 p = game::RadarView::MarkPosition(c.rel, 50.0f, 90.0f, c.exponent);
        EXPECT_NEAR(p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(p.z, c.expected.z, 1e-3f);
    }
}

TEST_F(RadarFixture, TheDiskTurnsAgainstTheCamerasHeadingAndADestroyedTrackableIsSkipped) {
    ASSERT_TRUE(Give(radarItem, 1));
    game::RadarTrackable* doomed = Trackable(Far + eng::Vector3(0, 0, 5));
    Trackable(Far + eng::Vector3(3, 0, 5));
    Collect();
    ASSERT_EQ(radar->CurrentTrackables().size(), 2u);
    for (float yaw : {0.0f, 90.0f, 200.0f, -45.0f}) {
        SCOPED_TRACE(yaw);
        Place(Far, 0.0f, yaw);
        Draw();
        const float diskYaw =
            eng::Transform::ToEuler(view->DiskTransform()->GetTransform().LocalRotation()).y;
        // Brings the heading into 0 to 360 and negates it: -45 becomes 315 and then -315. The disk
        // may report the same turn as 45, so the check below takes the remainder by 360 before
        // comparing.
        const float expected = -std::fmod(yaw + 360.0f, 360.0f);
        EXPECT_NEAR(std::remainder(diskYaw - expected, 360.0f), 0.0f, 0.01f);
    }
    // The doomed pointer must not be used after this. Collect is not called again, so Draw has to
    // skip the destroyed entry itself; index 0 means that one mark is left, that of the survivor.
    tw.world.Destroy(&doomed->Object());
    Frames(1);
    Draw();
    EXPECT_EQ(view->LastMarkUsedIndex(), 0);
}

}  // namespace
}  // namespace beacons_test

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderView.h"

namespace beacons_test {
namespace {

// The disk and its marks are drawn in front of the diver's camera, inside its view.
TEST_F(RadarFixture, TheDiskAndItsMarksAreInTheDiversView) {
    ASSERT_TRUE(Give(radarItem, 1));
    Trackable(Far + eng::Vector3(3, 0, 8));
    Collect();
    Frames(1);
    Draw();
    eng::RenderView render;
    eng::RecordingRenderBackend backend;
    // The backend records the items it is given, so the check below is on what was submitted for
    // drawing and not on pixels.
    render.Render(tw.world, 16.0f / 9.0f, backend);
    bool disk = false, mark = false;
    for (const eng::RenderItem& item : backend.LastFrame().items) {
        const std::string path = item.renderer->Object().Path();
        if (path.ends_with("Radar/Disk")) disk = true;
        // Looks for the name anywhere in the path, so a renderer below Head counts as well. Mark0
        // is the first slot, taken by the single trackable.
        if (path.find("Radar/Marks/Mark0/Head") != std::string::npos) mark = true;
    }
    EXPECT_TRUE(disk);
    EXPECT_TRUE(mark);
    const eng::SceneObject* diskObject = view->DiskTransform();
    // In the camera's own space z points ahead and y up, so the checks below ask for a disk in
    // front of the camera and under the middle of the view.
    const eng::Vector3 local =
        Camera().GetTransform().InverseTransformPoint(diskObject->GetTransform().Position());
    const eng::Vector3 rl = view->Object().GetTransform().LocalPosition();
    const eng::Vector3 cp = Camera().GetTransform().Position();
    const eng::Vector3 dp = diskObject->GetTransform().Position();
    EXPECT_GT(local.z, 0.2f);
    EXPECT_LT(local.y, 0.0f);
}

}  // namespace
}  // namespace beacons_test
