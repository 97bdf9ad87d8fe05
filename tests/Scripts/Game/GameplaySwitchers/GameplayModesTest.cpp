/*
 * Drives the loaded game through its play modes and checks what a switch does to the active body,
 * the screen, the log, the oxygen, the input and the camera angles. The fixture brings the game
 * through start-up, so a test begins in ordinary play with an empty log. A test then acts by
 * calling SwitchTo, by feeding keys to the input service or by firing the events of the on-screen
 * controls, and advances frames until the effect has arrived. The expectations count 64 frames as
 * one second. Bodies are often moved by hand first, so that the surfacing rule does or does not
 * apply.
 */
#include <algorithm>
#include <cmath>

#include "Scripts/Game/GameplaySwitchers/GameplaySwitchingSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Input/PreDefineEvents.h"
#include "Scripts/Game/Logics/LogicSystem.h"
#include "Scripts/Game/Logics/UnderWaterLogic.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/PlayerCharacter/CharacterMovers.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacter.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "Scripts/Game/PlayerCharacter/SimpleCharacterRotator.h"
#include "Scripts/Game/UI/Screens/MainGameplayScreen.h"
#include "Scripts/Game/UI/Screens/ScreensSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "tests/support/GameFixture.h"

namespace {

using game::GameplayType;
using testing_support::GameFixture;

// Holds borrowed pointers into the running game. They are null until SetUp has finished, so a
// derived fixture may use them only after calling this SetUp.
struct ModesFixture : GameFixture {
    game::GameplaySwitchingSystem* modes = nullptr;
    game::PlayerCharacterSystem* bodies = nullptr;
    eng::Input* keys = nullptr;

    void SetUp() override {
        // The order matters: start-up works on the loaded scene, and the systems are fetched once
        // the start gates are passed. The log is cleared last because several tests compare its
        // whole content and must see only the lines they caused.
        LoadScene();
        RunStartUp();
        PassStartGates();
        modes = game->GetGameplaySwitchingSystem();
        bodies = game->GetPlayerCharacterSystem();
        keys = &tw.world.Service<eng::Input>();
        log.Clear();
    }
    eng::Vector3 Position(game::PlayerCharacter* body) const {
        return body->Object().GetTransform().Position();
    }
    // Holds the key down for one frame. The release is fed after that frame has run, so it is the
    // next frame that sees the key go up.
    void Tap(eng::Key key) {
        keys->KeyDown(key);
        Frames(1);
        keys->KeyUp(key);
    }
    // The logics run before the input step of a frame, so a dive key acts one frame later.
    void Dive() {
        // Two frames in all: the first lets the input step see the key, the second lets the logic
        // act on it. The fatal assertion needs a function returning void, and on failure it leaves
        // this helper only, not the test that called it.
        Tap(eng::Key::Space);
        Frames(1);
        ASSERT_EQ(modes->ActiveGameplayType(), GameplayType::UnderWater);
    }
};

TEST_F(ModesFixture, NewGameStartsOverWaterWithTheDisplayAndFog) {
    EXPECT_EQ(modes->ActiveGameplayType(), GameplayType::OverWater);
    EXPECT_EQ(bodies->GetActiveCharacter(), bodies->OverWaterCharacter());
    // Each body has its own scene object, and the mode decides which one is switched on; the diver
    // exists from the start but stays inactive until a dive.
    EXPECT_TRUE(bodies->OverWaterCharacter()->Object().ActiveSelf());
    EXPECT_FALSE(bodies->UnderWaterCharacter()->Object().ActiveSelf());
    auto* screen = game->GetUI()->GetMainGameplayScreen();
    EXPECT_EQ(game->GetUI()->GetScreensSystem()->ActiveScreen(), screen);
    EXPECT_TRUE(screen->Object().ActiveSelf());
    // Over water: dive, no swim-up.
    EXPECT_TRUE(tw.world.Find("Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen/goUnderWaterButton")
                    ->ActiveSelf());
    EXPECT_FALSE(tw.world.Find("Game/UISystem/RootCanvas/ScreensSystem/MainGameplayScreen/goOverWaterButton")
                     ->ActiveSelf());
    EXPECT_TRUE(tw.world.Service<eng::RenderSettings>().IsFogEnabled());
}

TEST_F(ModesFixture, SwitchRaisesBothEventsWithTheNewModeVisible) {
    std::vector<std::string> seen;
    // The handler reads the mode while the event is being raised, so the text "switched
    // UnderWater" proves that the new mode is already in place by then.
    modes->GameplaySwitchedEvent.Add([&] {
        seen.push_back(std::string("switched ") +
                       std::string(game::GameplayTypeName(modes->ActiveGameplayType())));
    });
    // Both handlers write into one list, which also pins their order: the event without arguments
    // comes first, then the one that carries the old and the new mode.
    modes->GameplaySwitchedEvent2.Add([&](GameplayType from, GameplayType to) {
        seen.push_back(std::string(game::GameplayTypeName(from)) + " -> " +
                       std::string(game::GameplayTypeName(to)));
    });
    modes->SwitchTo(GameplayType::UnderWater, false);
    EXPECT_EQ(seen, (std::vector<std::string>{"switched UnderWater", "OverWater -> UnderWater"}));
    // The old mode is shut down before the new one starts. The whole list is compared, so a
    // further log line during a switch would fail here.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"OverWaterGameplaySwitcher Deactivated",
                                                     "UnderWaterGameplaySwitcher Activated"}));
    seen.clear();
    log.Clear();
    // Asking for the mode that is already active must leave a warning and raise neither event; a
    // listener may therefore take an event as a real change.
    modes->SwitchTo(GameplayType::UnderWater, false);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(log.Texts(eng::LogLevel::Warning),
              (std::vector<std::string>{"Switcher with gameplay 'UnderWater' is already active"}));
    // A mode without a switcher is reported in the log and raises no event, yet the active type
    // still becomes Unknown.
    modes->SwitchTo(GameplayType::Unknown, false);
    EXPECT_TRUE(log.Contains("Switcher with gameplay 'Unknown' is not found"));
    EXPECT_EQ(modes->ActiveGameplayType(), GameplayType::Unknown);
    EXPECT_TRUE(seen.empty());
}

TEST_F(ModesFixture, RoomSwitchWaitsBehindTheLoadingScreen) {
    std::vector<std::pair<double, std::string>> marks;
    // Times are measured from here on the world's own clock, so they depend on the frames run and
    // not on the speed of the machine.
    const double start = tw.world.GetClock().Time();
    modes->GameplaySwitchedEvent.Add(
        [&] { marks.emplace_back(tw.world.GetClock().Time() - start, "switched"); });
    // The second argument is false, which marks a switch during play. Going to the room that way
    // is put off: the loading screen appears at once, while the mode changes some frames later.
    modes->SwitchTo(GameplayType::Room, false);
    auto* loading = game::MainLoadingScreenSystem::Instance();
    EXPECT_TRUE(loading->IsShown());
    EXPECT_TRUE(log.Contains("Loading progress: 50%"));
    EXPECT_EQ(modes->ActiveGameplayType(), GameplayType::OverWater);  // the old mode meanwhile
    // Asking again while it is pending changes nothing.
    modes->SwitchTo(GameplayType::UnderWater, false);
    EXPECT_EQ(log.Texts(eng::LogLevel::Warning).size(), 1u);
    // A negative value means that the log line has not been seen yet, so the loop stores the time
    // of its first appearance only.
    double adsAt = -1;
    // Ends with the frame in which the switch happens, or after 64 frames, so a switch that never
    // comes fails the check below instead of hanging the test.
    for (int i = 0; i < 64 && marks.empty(); ++i) {
        Frames(1);
        // No ad is ready in a test: the interstitial's request ends in its log line and the toast.
        if (adsAt < 0 && log.Contains("ShowInterstitial. activeService 'MobileAdsService'. Ads is not ready"))
            adsAt = tw.world.GetClock().Time() - start;
    }
    // Fatal, because marks[0] is read below and an empty list has no such element.
    ASSERT_EQ(marks.size(), 1u);
    // The ad request is due about 0.3 s after the call and the switch about 0.6 s after it. The
    // tolerances allow for events landing on frame boundaries.
    EXPECT_NEAR(adsAt, 0.3, dt);
    EXPECT_NEAR(marks[0].first, 0.6, 2 * dt);
    EXPECT_FALSE(loading->IsShown());
    EXPECT_EQ(modes->ActiveGameplayType(), GameplayType::Room);
    EXPECT_EQ(bodies->GetActiveCharacter(), bodies->RoomCharacter());
    // Another second of frames shows that the switch is not repeated and that the refused request
    // for UnderWater was not queued for later.
    Frames(64);
    EXPECT_EQ(marks.size(), 1u);
    // An initial switch never waits, even out of the room.
    modes->SwitchTo(GameplayType::OverWater, true);
    EXPECT_EQ(modes->ActiveGameplayType(), GameplayType::OverWater);
}

TEST_F(ModesFixture, DivingAndSurfacingPlaceTheBodies) {
    // An off-centre place shows that the dive keeps x and z and lowers the body by two: (7, 0, -3)
    // becomes (7, -2, -3).
    bodies->OverWaterCharacter()->Object().GetTransform().SetPosition({7.0f, 0.0f, -3.0f});
    Dive();
    EXPECT_EQ(Position(bodies->UnderWaterCharacter()), eng::Vector3(7.0f, -2.0f, -3.0f));
    EXPECT_FALSE(tw.world.Service<eng::RenderSettings>().IsFogEnabled() &&
                 modes->ActiveGameplayType() == GameplayType::OverWater);
    // Within half a second no surfacing, even right at the surface line.
    bodies->UnderWaterCharacter()->Object().GetTransform().SetPosition({4.0f, -1.0f, 5.0f});
    // A dive carries the diver downwards, so its movement is stopped to keep it where it was just
    // placed.
    bodies->UnderWaterCharacter()->StopMovement();
    // About 0.25 s after the placing, still inside the half second. The next 32 frames bring it to
    // about 0.75 s, past the limit, and the diver surfaces: x and z are kept and y goes to 0, so
    // (4, -1, 5) becomes (4, 0, 5).
    Frames(16);
    EXPECT_EQ(modes->ActiveGameplayType(), GameplayType::UnderWater);
    Frames(32);
    EXPECT_EQ(modes->ActiveGameplayType(), GameplayType::OverWater);
    EXPECT_EQ(Position(bodies->OverWaterCharacter()), eng::Vector3(4.0f, 0.0f, 5.0f));
}

TEST_F(ModesFixture, OxygenFallsOnlyUnderWaterAndRefillsElsewhere) {
    auto* player = game->GetPlayer();
    const float full = player->Oxygen().MaxValue();
    // A new game leaves the oxygen where it was made, which the attributes' maximum may exceed.
    const float start = player->Oxygen().Value();
    Dive();
    // Ten units down the diver is far from the surface line, so the mode cannot change while the
    // oxygen is being measured.
    bodies->UnderWaterCharacter()->Object().GetTransform().SetPosition({0.0f, -10.0f, 0.0f});
    // Five seconds under water cost about five units of oxygen, one per second. The tolerance of 1
    // covers the frames spent on the dive itself.
    Frames(64 * 5);
    EXPECT_NEAR(player->Oxygen().Value(), start - 5.0f, 1.0f);
    const float under = player->Oxygen().Value();
    modes->SwitchTo(GameplayType::OverWater, false);
    Frames(16);
    EXPECT_GT(player->Oxygen().Value(), under);
    Frames(64 * 5);
    // Compared exactly: the refill has to reach the maximum and stop there, neither short of it
    // nor beyond it.
    EXPECT_EQ(player->Oxygen().Value(), full);
}

TEST_F(ModesFixture, DepthReadoutIsTheTruncatedDepth) {
    Dive();
    auto* screen = game->GetUI()->GetMainGameplayScreen();
    // Values where truncating and rounding differ: 3.7 must show 3 and not 4, and 2.9 must show 2
    // and not 3. The sign is dropped, so a height of -12.2 reads 12.
    for (const auto& [y, shown] : {std::pair{-3.7f, 3}, std::pair{-12.2f, 12}, std::pair{-2.9f, 2}}) {
        SCOPED_TRACE(y);
        bodies->UnderWaterCharacter()->Object().GetTransform().SetPosition({0.0f, y, 0.0f});
        Frames(1);
        EXPECT_EQ(screen->Height(), shown);
    }
}

TEST_F(ModesFixture, SurfaceMoveIsProportionalAndTheDiverSwimsAtFullSpeed) {
    const float speed = game->GetPlayer()->GetParameterValue(game::ParameterType::SwimSpeed);
    struct Case {
        eng::Vector2 stick;
        float surfaceStep;  // metres in one second
    };
    // On the surface the length of the stick vector scales the speed: full deflection covers the
    // whole swim speed in one second, and half deflection covers half of it, forwards as well as
    // sideways.
    for (const Case c :
         {Case{{0.0f, 1.0f}, speed}, Case{{0.0f, 0.5f}, speed * 0.5f}, Case{{0.5f, 0.0f}, speed * 0.5f}}) {
        SCOPED_TRACE(c.stick.y);
        const eng::Vector3 before = Position(bodies->OverWaterCharacter());
        for (int i = 0; i < 64; ++i) {
            // Fired again in each frame because a stick value counts for one frame only; without a
            // new one the reader goes back to the keyboard.
            game::PreDefineEvents::FireMovementJoystickValueChangeEvent(c.stick);
            Frames(1);
        }
        const eng::Vector3 after = Position(bodies->OverWaterCharacter());
        EXPECT_NEAR(glm::length(after - before), c.surfaceStep, 0.05f * speed);
        // Moving on the surface must not change the height, so the distance measured above is
        // purely horizontal.
        EXPECT_NEAR(after.y, before.y, 1e-4f);
    }
    Dive();
    bodies->UnderWaterCharacter()->Object().GetTransform().SetPosition({0.0f, -10.0f, 0.0f});
    bodies->UnderWaterCharacter()->StopMovement();
    Frames(64);  // settle
    // Under water only the direction of the stick counts: a deflection of 0.2 must give the same
    // full speed as 1.0.
    for (const eng::Vector2 stick : {eng::Vector2(0.0f, 1.0f), eng::Vector2(0.0f, 0.2f)}) {
        SCOPED_TRACE(stick.y);
        // The first second is not measured; it gives the diver time to get up to speed, so the
        // next one covers a steady swim.
        for (int i = 0; i < 64; ++i) {
            game::PreDefineEvents::FireMovementJoystickValueChangeEvent(stick);
            Frames(1);
        }
        const eng::Vector3 before = Position(bodies->UnderWaterCharacter());
        for (int i = 0; i < 64; ++i) {
            game::PreDefineEvents::FireMovementJoystickValueChangeEvent(stick);
            Frames(1);
        }
        EXPECT_NEAR(glm::length(Position(bodies->UnderWaterCharacter()) - before), speed, 0.1f * speed);
    }
}

TEST_F(ModesFixture, TheDiverNeverRisesAboveTheSurfaceLine) {
    Dive();
    keys->KeyUp(eng::Key::Space);
    Frames(2);
    // Unlike the stick, the swim-up control is fired once and then counts as held, so it needs the
    // matching stop event at the end.
    game::PreDefineEvents::FireStartMovingUpUIControlHoldingEvent();
    // Stay under water: the surfacing test is switched off by keeping the logic's cooldown running.
    for (int i = 0; i < 64 * 3; ++i) {
        Frames(1);
        // Once the mode has changed, the diver is no longer the body in play and its height proves
        // nothing, so the loop ends early.
        if (modes->ActiveGameplayType() != GameplayType::UnderWater) break;
        // The rise is capped at a height of 0.1; the small extra is for rounding in the float
        // arithmetic.
        EXPECT_LE(Position(bodies->UnderWaterCharacter()).y, 0.1f + 1e-4f);
    }
    game::PreDefineEvents::FireStopMovingUpUIControlHoldingEvent();
}

// Surfacing with the swim-up key held leaves the diver rising at full speed; the next dive must not
// carry that on and bring the diver straight back to the surface.
TEST_F(ModesFixture, ADiveAfterSwimmingUpGoesDown) {
    Dive();
    keys->KeyDown(eng::Key::Space);
    // Gives the diver up to three seconds to reach the surface. The check after the loop tells a
    // real surfacing from a timeout.
    for (int i = 0; i < 64 * 3 && modes->ActiveGameplayType() == GameplayType::UnderWater; ++i) Frames(1);
    keys->KeyUp(eng::Key::Space);
    ASSERT_EQ(modes->ActiveGameplayType(), GameplayType::OverWater);
    // The release of Space has to be seen in a frame of its own before Dive presses it again,
    // otherwise the second press would not count as a new one.
    Frames(8);
    Dive();
    auto* diver = bodies->UnderWaterCharacter();
    // A pitch of 80 is the steepest the rotator allows and looks down, so holding W swims almost
    // straight towards the bottom.
    diver->SetRotation(80.0f, 0.0f);
    keys->KeyDown(eng::Key::W);
    const float start = Position(diver).y;
    float highest = start;
    for (int i = 0; i < 64; ++i) {
        Frames(1);
        ASSERT_EQ(modes->ActiveGameplayType(), GameplayType::UnderWater) << "surfaced after " << i << " frames";
        // Keeps the peak of the whole second, since a short rise at the start would not show in
        // the final height.
        highest = std::max(highest, Position(diver).y);
    }
    keys->KeyUp(eng::Key::W);
    EXPECT_LE(highest, start + 1e-3f);
    // Staying below the start is not enough: the diver must have gone more than 2 units deeper
    // within the second.
    EXPECT_LT(Position(diver).y, start - 2.0f);
}

// A dive starts right on the surfacing line. A diver who then waits, or swims on looking level, must stay
// under water: the dive carries the diver down below the line, where an idle diver comes to rest.
TEST_F(ModesFixture, ADiverWhoWaitsOrSwimsLevelStaysUnderWater) {
    auto* diver = bodies->UnderWaterCharacter();
    struct Case {
        const char* what;
        bool swims;
    };
    // Both cases share one world, so each ends by letting go of its key and going back over water,
    // from where the next Dive can start.
    for (const Case c : {Case{"waits", false}, Case{"swims level", true}}) {
        SCOPED_TRACE(c.what);
        Dive();
        // Pitch 0 looks level, so any loss of height below comes from the dive and not from the
        // direction of swimming.
        diver->SetRotation(0.0f, 0.0f);
        const float start = Position(diver).y;
        if (c.swims) keys->KeyDown(eng::Key::W);
        for (int i = 0; i < 64 * 3; ++i) {
            Frames(1);
            ASSERT_EQ(modes->ActiveGameplayType(), GameplayType::UnderWater) << "surfaced after " << i << " frames";
        }
        const float settled = Position(diver).y;
        // The dive has to end between 0.5 and 2 units below its start. From a start at -2, for
        // example, the resting height lies between -4 and -2.5.
        EXPECT_LT(settled, start - 0.5f);
        EXPECT_GT(settled, start - 2.0f);
        Frames(64);
        // At rest, or swimming level, the diver keeps its depth.
        EXPECT_NEAR(Position(diver).y, settled, 1e-3f);
        if (c.swims) keys->KeyUp(eng::Key::W);
        modes->SwitchTo(GameplayType::OverWater, false);
        Frames(8);
    }
}

// Only the dive of the over-water logic carries the diver down; a switch that starts play leaves it at rest.
TEST_F(ModesFixture, AnInitialSwitchUnderWaterKeepsTheDiverAtRest) {
    // The true marks an initial switch, which goes directly to the switching system and not
    // through the over-water logic that pushes a diver down.
    modes->SwitchTo(GameplayType::UnderWater, true);
    Frames(2);
    const float placed = Position(bodies->UnderWaterCharacter()).y;
    EXPECT_NEAR(placed, -2.0f, 0.2f);
    // About 0.22 s more. A diver carried down by a dive would sink in this time, while one at rest
    // keeps its height to a thousandth.
    Frames(14);
    EXPECT_NEAR(Position(bodies->UnderWaterCharacter()).y, placed, 1e-3f);
}

TEST_F(ModesFixture, PitchClampsAndYawRunsOn) {
    auto* rotator = bodies->OverWaterCharacter()->CharacterRotator();
    for (int i = 0; i < 300; ++i) {
        // A negative pad y raises RotX, which runs into its stop at 80. The yaw has no stop and is
        // not wrapped, so code that reads RotY must expect values above 360.
        game::PreDefineEvents::FireLookPadValueChangeEvent({1.0f, -5.0f});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(rotator->RotX(), 80.0f);
    EXPECT_GT(rotator->RotY(), 360.0f);
    // The way back spans 160 degrees, from 80 to the opposite stop at -80.
    for (int i = 0; i < 200; ++i) {
        game::PreDefineEvents::FireLookPadValueChangeEvent({0.0f, 5.0f});
        Frames(1);
    }
    EXPECT_FLOAT_EQ(rotator->RotX(), -80.0f);
}

TEST_F(ModesFixture, TeleportKeepsAnInactiveBodyInactive) {
    auto* diver = bodies->UnderWaterCharacter();
    ASSERT_FALSE(diver->Object().ActiveSelf());
    // glm takes w first, so this quaternion means no rotation; the pitch of 30 is passed
    // separately and must reach the rotator even though the body is switched off.
    bodies->TeleportPlayer(diver, {1, -5, 1}, glm::quat(1, 0, 0, 0), 30.0f, 40.0f);
    EXPECT_FALSE(diver->Object().ActiveSelf());
    EXPECT_EQ(Position(diver), eng::Vector3(1, -5, 1));
    EXPECT_FLOAT_EQ(diver->CharacterRotator()->RotX(), 30.0f);
    // With no active body the player is where the surface body is.
    bodies->ActivateCharacter(nullptr);
    EXPECT_EQ(bodies->PlayerCamera(), nullptr);
    EXPECT_EQ(bodies->PlayerPosition(), Position(bodies->OverWaterCharacter()));
}

TEST_F(ModesFixture, RunIsOffInTheRoom) {
    auto* input = game->GetInput();
    // Shift stays down for the whole test. The room only suppresses the run, so it comes back over
    // water without a new key press.
    keys->KeyDown(eng::Key::LeftShift);
    Frames(1);
    EXPECT_TRUE(input->Run());
    // An initial switch skips the loading screen, so one frame is enough to see the effect.
    modes->SwitchTo(GameplayType::Room, true);
    Frames(1);
    EXPECT_FALSE(input->Run());
    modes->SwitchTo(GameplayType::OverWater, true);
    Frames(1);
    EXPECT_TRUE(input->Run());
}

TEST_F(ModesFixture, LookSenseIsStoredOnlyWhenChanged) {
    auto* input = game->GetInput();
    EXPECT_FALSE(tw.store.HasKey("Sense"));
    // Setting the value already in force must not write to the store; the key appears with the
    // first real change.
    input->SetLookSense(input->LookSense());
    EXPECT_FALSE(tw.store.HasKey("Sense"));
    input->SetLookSense(2.5f);
    EXPECT_FLOAT_EQ(tw.store.GetFloat("Sense"), 2.5f);
}

}  // namespace
