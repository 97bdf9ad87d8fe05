/*
 * Puts one fish through its whole life: spawning, wandering, hunting, fleeing, being stunned,
 * caught and respawned, and the saved catch count. FishScene builds a system with one group, one
 * area and one fish, and answers the fish's questions about the player, the sea and the inventory
 * from its own fields, so a test changes a field and the fish sees it at the next call. Time runs
 * on two separate tracks: frame steps move the fish and time its attacks, second steps make it
 * notice the player and count down stun and respawn. Neither track drives the other, so a test has
 * to run the ones it needs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "Packages/zenk.game.dictionary-json/Runtime/SaveValue.h"
#include "Scripts/Game/SingleFishes/FishStates.h"
#include "Scripts/Game/SingleFishes/SingleFish.h"
#include "Scripts/Game/SingleFishes/SingleFishBehaviourParameters.h"
#include "Scripts/Game/SingleFishes/SingleFishesArea.h"
#include "Scripts/Game/SingleFishes/SingleFishesSystem.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/inventory/ItemRegistry.h"
#include "engine/inventory/ItemStack.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/TestWorld.h"

namespace single_fishes_test {
namespace {

namespace dj = zenk::game::dictionary_json;
using game::FishBehaviourType;
using game::FishHuntSubStateType;
using game::FishLivingState;

// Frames(Dt) runs exactly one frame, which is what the tests use to spawn the fish.
constexpr float Dt = 1.0f / 60.0f;

// One catchable fish in one area, seeing a stand-in player, sea and inventory; the random source gives
// each range its low bound unless a test queues values.
struct FishScene {
    testing_support::TestWorld tw;
    eng::LogCapture log;
    eng::ScriptedRandom random;
    // 40 from the area's centre and so outside the hunt range of 30: a freshly spawned fish stays
    // idle until a test moves the player.
    eng::Vector3 player{0.0f, -20.0f, 40.0f};
    float stealth = 0.0f;
    bool underWater = true;
    // With the margin of 5 kept to the ground and to the surface, these two heights leave a band
    // from -35 to -5, and the area at -20 lies well inside it.
    float terrain = -40.0f;
    float surface = 0.0f;
    int room = 10;
    // One entry for each bite, so its size counts the bites and its values give the strength.
    std::vector<float> damage;
    std::vector<std::string> sounds;
    std::vector<std::pair<std::string, std::string>> events;

    eng::SceneObject& kindObject = tw.world.CreateObject("Kind");
    game::SingleFishBehaviourParameters& kind = kindObject.AddComponent<game::SingleFishBehaviourParameters>();
    eng::SceneObject& areaObject = tw.world.CreateObject("Area");
    game::SingleFishesArea& area = areaObject.AddComponent<game::SingleFishesArea>();
    game::FishesAreaVolume& volume = areaObject.AddComponent<game::FishesAreaVolume>();
    // Created under the area's object, so moving the area carries the fish along.
    eng::SceneObject& fishObject = tw.world.CreateObject("Fish", &areaObject);
    game::CatchableFish& fish = fishObject.AddComponent<game::CatchableFish>();
    game::SingleFishLogic& logic = fishObject.AddComponent<game::SingleFishLogic>();
    game::IdleSwimFishState& idle = fishObject.AddComponent<game::IdleSwimFishState>();
    game::HuntFishState& hunt = fishObject.AddComponent<game::HuntFishState>();
    game::RunAwayFishState& runAway = fishObject.AddComponent<game::RunAwayFishState>();
    eng::Animator& animator = fishObject.AddComponent<eng::Animator>();
    game::CatchableFishInteractable& target = fishObject.AddComponent<game::CatchableFishInteractable>();
    game::SingleFishesAreasGroup& group = tw.world.CreateObject("Group").AddComponent<game::SingleFishesAreasGroup>();
    game::SingleFishesSystem& system = tw.world.CreateObject("System").AddComponent<game::SingleFishesSystem>();

    // A group seed of 0 means no seed: the fish then draws from the scripted source, and a test
    // can choose its numbers.
    explicit FishScene(FishBehaviourType type = FishBehaviourType::Aggressive, int groupSeed = 0) {
        tw.world.Service<eng::ItemRegistry>().AddItem(1, "Snapper", nullptr, 10);
        kind.BehaviourType = type;
        kind.HuntRange = 30.0f;
        kind.MaxDistanceFromHome = 80.0f;
        kind.AttackRange = 3.0f;
        kind.AfterAttackSailAwayDistance = 8.0f;
        kind.MinMoveSpeed = 1.0f;
        kind.MaxMoveSpeed = 4.0f;
        kind.HuntMoveSpeed = 6.0f;
        kind.HuntRotationSpeed = 360.0f;
        kind.LiquidDrag = 0.5f;
        kind.IdleSoundChance = 0.0f;
        kind.StartHuntSound = &Clip("StartHunt");
        kind.AttackSound = &Clip("Attack");
        kind.RunAwaySound = &Clip("RunAway");
        kind.IdleSound = &Clip("Idle");
        areaObject.GetTransform().SetPosition({0.0f, -20.0f, 0.0f});
        // A volume without size makes every home point the area's centre, (0, -20, 0), so tests
        // can compare positions exactly. Tests about wandering give it a size.
        volume.SetSize(0.0f, 0.0f, 0.0f);
        // The first state in the list is the one the fish starts in and comes back to after a stun
        // or a respawn.
        logic.SetStates({&idle, &hunt, &runAway});
        idle.SetOtherStates(&hunt, &runAway);
        hunt.SetOtherStates(&idle, &runAway);
        // Fleeing is given idle as its one way out, while idle and hunt can each reach both other
        // states.
        runAway.SetIdleState(&idle);
        // The last argument is the fish's health, which decides whether it flees when hunting far
        // from home.
        fish.SetParts(&fishObject, &kind, &logic, &animator, 30.0f);
        fish.SetInteractable(&target);
        target.SetItem("Snapper", 1);
        area.SetParts(&volume, {&fish});
        group.SetAreas({&area});
        group.SetRandomSeed(groupSeed);
        system.SetGroups({&group});

        game::SingleFishWorld world;
        // These callbacks read the scene's fields at each call and hold this, so the scene must
        // stay at the address where it was built.
        world.enemyPosition = [this] { return player; };
        world.doDamageToEnemy = [this](float amount) { damage.push_back(amount); };
        world.stealth = [this] { return stealth; };
        world.isUnderWaterGameplay = [this] { return underWater; };
        world.playNearAudible = [this](eng::AudioClip* clip, eng::Vector3) {
            // The prefix records which of the two callbacks was used, so a test can tell the near
            // sounds from the far ones.
            sounds.push_back("near " + clip->Object().Name());
        };
        world.playFarAudible = [this](eng::AudioClip* clip, eng::Vector3) {
            sounds.push_back("far " + clip->Object().Name());
        };
        world.terrainHeight = [this](eng::Vector3) { return terrain; };
        world.waterSurfaceHeight = [this] { return surface; };
        world.random = &random;
        system.InitWith(
            std::move(world),
            [this](const eng::ItemInfo& info) {
                // Too little room refuses the item and leaves the count as it was; a test sets
                // room to 0 to play a full inventory.
                if (info.amount > room) return false;
                room -= info.amount;
                return true;
            },
            [this](std::string_view action, std::string_view value) {
                events.emplace_back(std::string(action), std::string(value));
            });
    }

    eng::AudioClip& Clip(const std::string& name) { return tw.world.CreateObject(name).AddComponent<eng::AudioClip>(); }

    void Frames(float seconds, float dt = Dt) {
        // Rounds to the nearest whole frame, since the quotient of two floats can fall just short
        // of it. 0.98 s at 1/60 s is 58.8 and runs 59 frames.
        const int frames = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < frames; ++i) system.PerFrameProcess(dt);
    }
    void Seconds(int count) {
        for (int i = 0; i < count; ++i) system.PerSecondProcess();
    }
    // Measured along z from where the fish is now. The distance is not kept up afterwards, so a
    // test has to call this after any frames that move the fish.
    void PlayerAt(float distance) { player = fish.GetSelfPosition() + eng::Vector3(0.0f, 0.0f, distance); }
    game::FishState* Active() const { return logic.ActiveState(); }
    // Spawns the fish and puts it into the hunt with the player at the given distance.
    void StartHunt(float distance) {
        // The order counts: the frame spawns the fish, the player is then placed relative to its
        // real position, and the second step makes it notice.
        Frames(Dt);
        PlayerAt(distance);
        Seconds(1);
        ASSERT_EQ(Active(), &hunt);
    }
    // Frames until the hunt's sub-state leaves `from`, at most `limit` seconds.
    void FramesWhile(FishHuntSubStateType from, float limit) {
        // Also stops when the fish leaves the hunt altogether or the time runs out, so callers
        // check the sub-state afterwards instead of trusting that it changed.
        for (float t = 0.0f; t < limit && Active() == &hunt && hunt.SubState() == from; t += Dt)
            system.PerFrameProcess(Dt);
    }
};

TEST(SingleFishes, FirstFrameSpawnsAtAHomePointInTheFirstState) {
    FishScene scene;
    EXPECT_EQ(scene.fish.LivingState(), FishLivingState::Initial);
    scene.Frames(Dt);
    EXPECT_EQ(scene.fish.LivingState(), FishLivingState::Live);
    EXPECT_EQ(scene.Active(), &scene.idle);
    EXPECT_TRUE(scene.animator.Enabled());
    EXPECT_EQ(scene.fish.GetSelfPosition(), eng::Vector3(0.0f, -20.0f, 0.0f));
}

// Notes where its object stands when it is switched on, as a collider joining the physics does.
class EnablePlace : public eng::Component {
    ENG_COMPONENT("EnablePlace")
public:
    std::vector<eng::Vector3> places;
    void OnEnable() override { places.push_back(Object().GetTransform().Position()); }
};

// A hidden fish waits where it was left; it shows at its home point, never for a moment at the old spot where
// its collider would shove whoever swims there.
TEST(SingleFishes, ASpawnedFishIsAtItsHomeWhenItIsSwitchedOn) {
    FishScene scene;
    scene.fishObject.GetTransform().SetPosition({0.0f, -20.0f, 50.0f});
    scene.fishObject.SetActive(false);
    // Added while the object is hidden, so its first OnEnable is the one the spawn causes.
    auto& probe = scene.fishObject.AddComponent<EnablePlace>();
    scene.Frames(Dt);
    ASSERT_EQ(scene.fish.LivingState(), FishLivingState::Live);
    // Exactly one entry, at the home point: the fish was moved before it was switched on, and it
    // was switched on once.
    EXPECT_EQ(probe.places, std::vector<eng::Vector3>{eng::Vector3(0.0f, -20.0f, 0.0f)});
}

// Fish added to the sea in a seeded group must not shift what everything else draws from the shared source.
TEST(SingleFishes, AGroupWithItsOwnSeedLeavesTheSharedSourceAlone) {
    struct Case {
        const char* name;
        int seed;
        bool sharedUntouched;
    };
    const std::vector<Case> cases = {
        {"a group without a seed draws from the shared source", 0, false},
        {"a seeded group draws from its own", 77, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FishScene scene(FishBehaviourType::Aggressive, c.seed);
        // The box reaches 5, 2 and 5 from the centre, the limits checked below.
        scene.volume.SetSize(10.0f, 4.0f, 10.0f);
        // Taken as x, y and z offsets of the home point. From a centre of (0, -20, 0) the first
        // three give (-3, -19, 2).
        for (float v : {-3.0f, 1.0f, 2.0f, 0.25f}) scene.random.PushFloat(v);
        scene.Frames(Dt);
        ASSERT_EQ(scene.fish.LivingState(), FishLivingState::Live);
        const eng::Vector3 home = scene.fish.GetSelfPosition();
        // The home point lies in the box round the area either way.
        EXPECT_LE(std::abs(home.x), 5.0f);
        EXPECT_LE(std::abs(home.y + 20.0f), 2.0f);
        EXPECT_LE(std::abs(home.z), 5.0f);
        // The spawn draws three numbers; untouched, the shared source still hands out the first one queued.
        EXPECT_EQ(scene.random.Range(-10.0f, 10.0f) == -3.0f, c.sharedUntouched);
        if (!c.sharedUntouched) {
            EXPECT_EQ(home, eng::Vector3(-3.0f, -19.0f, 2.0f));
        }
    }
    // The same seed gives the same fish the same first home point in every run.
    FishScene a(FishBehaviourType::Aggressive, 77);
    FishScene b(FishBehaviourType::Aggressive, 77);
    a.volume.SetSize(10.0f, 4.0f, 10.0f);
    b.volume.SetSize(10.0f, 4.0f, 10.0f);
    a.Frames(Dt);
    b.Frames(Dt);
    EXPECT_EQ(a.fish.GetSelfPosition(), b.fish.GetSelfPosition());
}

// Every case starts from a fish in the middle of a hunt and applies its steps in order, checking
// the state after each one. The timers count whole second steps: a stun starts at 30 and reads 1
// after 29 of them, and a catch starts a wait of 120.
TEST(SingleFishes, LivingStateTimers) {
    struct Step {
        const char* action;  // "stun", "catch", "seconds"
        int seconds;
        FishLivingState state;
        float timer;
        bool active;
        bool animatorOn;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"a stun lasts its seconds and wakes the fish",
         {{"stun", 0, FishLivingState::Stun, 30.0f, true, false},
          {"seconds", 29, FishLivingState::Stun, 1.0f, true, false},
          {"seconds", 1, FishLivingState::Live, 0.0f, true, true}}},
        {"a second hit restarts the stun",
         {{"stun", 0, FishLivingState::Stun, 30.0f, true, false},
          {"seconds", 20, FishLivingState::Stun, 10.0f, true, false},
          {"stun", 0, FishLivingState::Stun, 30.0f, true, false},
          {"seconds", 29, FishLivingState::Stun, 1.0f, true, false},
          {"seconds", 1, FishLivingState::Live, 0.0f, true, true}}},
        {"a stunned fish is caught, stays still and comes back after 120 s",
         {{"stun", 0, FishLivingState::Stun, 30.0f, true, false},
          {"catch", 0, FishLivingState::CooldownForRespawn, 120.0f, false, false},
          {"seconds", 119, FishLivingState::CooldownForRespawn, 1.0f, false, false},
          {"seconds", 1, FishLivingState::Live, 0.0f, true, true}}},
        {"a hunting fish is caught and respawns after 120 s",
         {{"seconds", 0, FishLivingState::Live, 0.0f, true, true},
          {"catch", 0, FishLivingState::CooldownForRespawn, 120.0f, false, true},
          {"seconds", 120, FishLivingState::Live, 0.0f, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FishScene scene;
        scene.StartHunt(10.0f);
        // Half a second of hunting carries the fish off its home point. Without it the check at
        // the end could not tell waking on the spot from respawning at home.
        scene.Frames(0.5f);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.action);
            const std::string action = step.action;
            if (action == "stun") scene.fish.Stun();
            // Goes through the interactable and so through the inventory, as a player's catch
            // does.
            if (action == "catch") scene.target.Interact();
            if (action == "seconds") {
                scene.player = {500.0f, -20.0f, 500.0f};  // out of reach, so the wakened fish stays idle
                scene.Seconds(step.seconds);
            }
            EXPECT_EQ(scene.fish.LivingState(), step.state);
            // The timer is compared outside the Live state only; the 0 in the Live rows is a
            // filler.
            if (step.state != FishLivingState::Live) {
                EXPECT_FLOAT_EQ(scene.fish.LivingStateTimer(), step.timer);
            }
            EXPECT_EQ(scene.fishObject.ActiveSelf(), step.active);
            // A catch leaves the animator as it found it: off for a stunned fish, on for a hunting
            // one. After the return to life it is on in every case.
            EXPECT_EQ(scene.animator.Enabled(), step.animatorOn);
        }
        EXPECT_EQ(scene.Active(), &scene.idle) << "back in its first state";
        // In both catching cases the catch is the second step, which sorts the respawned fish from
        // the ones that woke up.
        if (c.steps[1].action == std::string("catch")) {
            EXPECT_EQ(scene.fish.GetSelfPosition(), eng::Vector3(0.0f, -20.0f, 0.0f)) << "respawned at a home point";
        } else {
            EXPECT_NE(scene.fish.GetSelfPosition(), eng::Vector3(0.0f, -20.0f, 0.0f)) << "wakes where it hung";
        }
    }
}

TEST(SingleFishes, AStunnedFishHangsStill) {
    FishScene scene;
    scene.StartHunt(20.0f);
    scene.Frames(0.5f);
    scene.fish.Stun();
    const eng::Vector3 before = scene.fish.GetSelfPosition();
    // The stun is counted in second steps, and none run here, so the fish is still stunned after
    // three seconds of frames.
    scene.Frames(3.0f);
    EXPECT_EQ(scene.fish.GetSelfPosition(), before);
    EXPECT_EQ(scene.hunt.SubState(), FishHuntSubStateType::MoveToEnemy) << "its state waits untouched";
}

// Which state a fish picks at its second step, by its type, the player's distance and the player's
// stealth. Peaceful fish ignore the player, passive and aggressive ones hunt, and fearful ones
// flee once their lock has run out. For stealth 0.5 the two distances lie either side of the
// limit: 21 squared is 441 and 21.5 squared is 462.25, against 900 * 0.5 = 450.
TEST(SingleFishes, NoticeByTypeDistanceAndStealth) {
    struct Case {
        FishBehaviourType type;
        float distance;
        float stealth;
        float idleBefore;  // seconds of idle frames before the second step
        const char* expected;
    };
    const std::vector<Case> cases = {
        {FishBehaviourType::Peaceful, 0.5f, 0.0f, 0.0f, "idle"},
        {FishBehaviourType::Peaceful, 5.0f, 1.0f, 2.0f, "idle"},
        {FishBehaviourType::Passive, 29.9f, 0.0f, 0.0f, "hunt"},
        {FishBehaviourType::Aggressive, 29.9f, 0.0f, 0.0f, "hunt"},
        {FishBehaviourType::Aggressive, 30.5f, 0.0f, 0.0f, "idle"},
        // Stealth shortens the notice distance: 0.5 with a range of 30 notices up to about 21.2.
        {FishBehaviourType::Aggressive, 21.0f, 0.5f, 0.0f, "hunt"},
        {FishBehaviourType::Aggressive, 21.5f, 0.5f, 0.0f, "idle"},
        {FishBehaviourType::Passive, 1.0f, 1.0f, 0.0f, "idle"},
        {FishBehaviourType::Aggressive, 10.0f, -2.0f, 0.0f, "hunt"},
        // A fearful fish that just turned idle cannot flee until its idle frames pass the lock.
        {FishBehaviourType::Fearful, 10.0f, 0.0f, 0.0f, "idle"},
        {FishBehaviourType::Fearful, 10.0f, 0.0f, 0.5f, "idle"},
        {FishBehaviourType::Fearful, 10.0f, 0.0f, 1.05f, "runAway"},
        {FishBehaviourType::Fearful, 31.0f, 0.0f, 1.05f, "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.type) << " at " << c.distance << " stealth "
                                          << c.stealth << " after " << c.idleBefore);
        FishScene scene(c.type);
        scene.volume.SetSize(10.0f, 5.0f, 5.0f);
        scene.random.PushFloat(4.0f);  // spawns away from the first wandering point, so it swims
        scene.Frames(Dt);
        scene.Frames(c.idleBefore);
        // Placed after the idle frames, because the fish has swum on and the distance must hold at
        // the moment of the second step.
        scene.PlayerAt(c.distance);
        scene.stealth = c.stealth;
        scene.Seconds(1);
        const game::FishState* active = scene.Active();
        // Whatever is neither idle nor hunt is reported as fleeing.
        const std::string got = active == &scene.idle ? "idle" : active == &scene.hunt ? "hunt" : "runAway";
        EXPECT_EQ(got, c.expected);
    }
}

// A hunt can end in two places. The player's distance and the fish's health are judged in the
// second step, the distance from home in the frame, so each case runs just the step it is about.
// Low health alone does not end a hunt: with 10 the fish flees at 15 from home but goes on at 5.
TEST(SingleFishes, HuntLeavesWhenThePlayerOrHomeIsTooFar) {
    struct Case {
        const char* name;
        float health;
        float homeDistance;  // where the fish is put, along x from home
        float playerDistance;
        bool secondStep;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"player out of range", 30.0f, 0.0f, 31.0f, true, "idle"},
        {"player in range", 30.0f, 0.0f, 20.0f, true, "hunt"},
        {"weak and far from home flees", 10.0f, 15.0f, 20.0f, true, "runAway"},
        {"weak but near home keeps hunting", 10.0f, 5.0f, 20.0f, true, "hunt"},
        {"strayed to the home limit goes idle in the frame", 30.0f, 80.0f, 20.0f, false, "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FishScene scene;
        // Sets the parts again with the case's health before StartHunt, whose first frame spawns
        // the fish.
        scene.fish.SetParts(&scene.fishObject, &scene.kind, &scene.logic, &scene.animator, c.health);
        scene.StartHunt(10.0f);
        // Moves the fish first; the player is then placed relative to its new spot, so the two
        // distances stay independent.
        scene.fishObject.GetTransform().SetPosition(scene.fish.GetHomePosition() + eng::Vector3(c.homeDistance, 0, 0));
        scene.PlayerAt(c.playerDistance);
        if (c.secondStep) {
            scene.Seconds(1);
        } else {
            scene.Frames(Dt);
        }
        const game::FishState* active = scene.Active();
        EXPECT_EQ(std::string(active == &scene.idle ? "idle" : active == &scene.hunt ? "hunt" : "runAway"), c.expected);
    }
}

// Follows one attack through its sub-states in small frames. The attack time starts at 0 when
// FramesWhile returns: 59 frames make 0.983 s, 3 more make 1.033 s and pass the bite at 1 s, 54
// more make 1.933 s, and the last 6 pass the end at 2 s.
TEST(SingleFishes, AttackRunsItsSubStatesAndBitesOnce) {
    FishScene scene;
    scene.StartHunt(12.0f);
    scene.FramesWhile(FishHuntSubStateType::MoveToEnemy, 10.0f);
    ASSERT_EQ(scene.hunt.SubState(), FishHuntSubStateType::RotateToAttack);
    scene.FramesWhile(FishHuntSubStateType::RotateToAttack, 5.0f);
    ASSERT_EQ(scene.hunt.SubState(), FishHuntSubStateType::Attacking);
    EXPECT_EQ(scene.animator.CountFired("Attacking"), 1);
    EXPECT_FLOAT_EQ(scene.animator.Speed(), 0.6f);
    // Compared before any damage is done, so the attack sound belongs to the start of the attack
    // and not to the bite.
    EXPECT_EQ(scene.sounds, (std::vector<std::string>{"far Idle", "far StartHunt", "near Attack"}));
    const eng::Vector3 at = scene.fish.GetSelfPosition();
    scene.Frames(0.98f);
    EXPECT_TRUE(scene.damage.empty()) << "not before the damage time";
    scene.Frames(0.05f);
    EXPECT_EQ(scene.damage, std::vector<float>{20.0f});
    scene.Frames(0.9f);
    EXPECT_EQ(scene.damage.size(), 1u) << "one bite per attack";
    EXPECT_EQ(scene.fish.GetSelfPosition(), at) << "an attacking fish does not move";
    scene.Frames(0.1f);
    EXPECT_EQ(scene.hunt.SubState(), FishHuntSubStateType::SailAwayFromPlayer);
}

TEST(SingleFishes, BiteTimingByFrameLength) {
    struct Case {
        std::vector<float> frames;
        int bites;
        FishHuntSubStateType after;
    };
    const std::vector<Case> cases = {
        {{0.5f, 0.5f}, 1, FishHuntSubStateType::Attacking},
        {{0.99f}, 0, FishHuntSubStateType::Attacking},
        {{1.5f, 0.3f}, 1, FishHuntSubStateType::Attacking},
        {{1.5f, 0.6f}, 1, FishHuntSubStateType::SailAwayFromPlayer},
        // One frame past both times sails away without a bite.
        {{2.5f}, 0, FishHuntSubStateType::SailAwayFromPlayer},
        {{2.0f}, 0, FishHuntSubStateType::SailAwayFromPlayer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frames.size() << " frames, first " << c.frames.front());
        FishScene scene;
        scene.StartHunt(12.0f);
        scene.FramesWhile(FishHuntSubStateType::MoveToEnemy, 10.0f);
        scene.FramesWhile(FishHuntSubStateType::RotateToAttack, 5.0f);
        ASSERT_EQ(scene.hunt.SubState(), FishHuntSubStateType::Attacking);
        for (float dt : c.frames) scene.system.PerFrameProcess(dt);
        EXPECT_EQ(static_cast<int>(scene.damage.size()), c.bites);
        EXPECT_EQ(scene.hunt.SubState(), c.after);
    }
}

// What follows a sail-away depends on the type and on where the player is by then. A passive fish
// goes idle even with the player 3 away; an aggressive one attacks again at 3 but gives up at 40,
// beyond its range of 30.
TEST(SingleFishes, AfterTheSailAwayPassiveIdlesAndAggressiveComesBack) {
    struct Case {
        FishBehaviourType type;
        float playerAfter;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {FishBehaviourType::Passive, 3.0f, "idle"},
        {FishBehaviourType::Aggressive, 3.0f, "hunt again"},
        {FishBehaviourType::Aggressive, 40.0f, "idle"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        FishScene scene(c.type);
        scene.StartHunt(12.0f);
        scene.FramesWhile(FishHuntSubStateType::MoveToEnemy, 10.0f);
        scene.FramesWhile(FishHuntSubStateType::RotateToAttack, 5.0f);
        scene.FramesWhile(FishHuntSubStateType::Attacking, 5.0f);
        ASSERT_EQ(scene.hunt.SubState(), FishHuntSubStateType::SailAwayFromPlayer);
        // Keeps the player's direction from the fish and changes just the distance, after the
        // attack has ended.
        const eng::Vector3 player = scene.fish.GetSelfPosition() +
                                    glm::normalize(scene.player - scene.fish.GetSelfPosition()) * c.playerAfter;
        scene.player = player;
        // Stays below the 5 s after which a sail-away is given up, so a change of sub-state within
        // this limit comes from arriving.
        scene.FramesWhile(FishHuntSubStateType::SailAwayFromPlayer, 4.9f);
        const eng::Vector3 end = scene.hunt.SailAwayPosition();
        EXPECT_NEAR(glm::length(scene.fish.GetSelfPosition() - end), 0.0f, 1.0f) << "reached the sail-away point";
        // A fish still sailing away is reported as "other", so a slow one cannot pass for one that
        // has come back to the hunt.
        const std::string got =
            scene.Active() == &scene.idle ? "idle"
            : scene.Active() == &scene.hunt && scene.hunt.SubState() == FishHuntSubStateType::MoveToEnemy
                ? "hunt again"
                : "other";
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(scene.damage.size(), 1u);
    }
}

TEST(SingleFishes, AnUnreachableSailAwayPointGivesUpAfterFiveSeconds) {
    FishScene scene(FishBehaviourType::Passive);
    scene.StartHunt(12.0f);
    scene.FramesWhile(FishHuntSubStateType::MoveToEnemy, 10.0f);
    scene.FramesWhile(FishHuntSubStateType::RotateToAttack, 5.0f);
    // Set while the attack is running, so the approach before it was made normally and the
    // sail-away has no speed from its first frame.
    scene.kind.MaxMoveSpeed = 0.0f;  // the sail-away speed: it cannot get anywhere
    scene.FramesWhile(FishHuntSubStateType::Attacking, 5.0f);
    ASSERT_EQ(scene.hunt.SubState(), FishHuntSubStateType::SailAwayFromPlayer);
    const eng::Vector3 at = scene.fish.GetSelfPosition();
    int frames = 0;
    // The cap of 600 frames is 10 s, twice the expected time; a sail-away that did not end would
    // fail the check below instead of looping on.
    for (; frames < 600 && scene.hunt.SubState() == FishHuntSubStateType::SailAwayFromPlayer; ++frames)
        scene.system.PerFrameProcess(Dt);
    EXPECT_NEAR(frames * Dt, 5.0f, 2.0f * Dt) << "gives up after 5 s";
    EXPECT_EQ(scene.fish.GetSelfPosition(), at);
    // A passive fish that reaches its point goes idle, but one that gives up returns to the hunt.
    EXPECT_EQ(scene.hunt.SubState(), FishHuntSubStateType::MoveToEnemy) << "back at the player";
    EXPECT_EQ(scene.Active(), &scene.hunt);
}

// The target height is held between the terrain plus 5 and the surface minus 5, here -35 to -5, so
// -39 becomes -35 and 3 becomes -5. With the terrain at -6 those bounds cross (-1 and -5), and the
// point goes 1 below the surface instead.
TEST(SingleFishes, EndPointsKeepInsideTheHeightBand) {
    struct Case {
        const char* name;
        float terrain;
        float surface;
        float playerY;
        float expectedY;
    };
    // The hunter aims at the player; the margin is MinDistanceToTerrain (5).
    const std::vector<Case> cases = {
        {"inside the band", -40.0f, 0.0f, -20.0f, -20.0f},
        {"below the terrain band", -40.0f, 0.0f, -39.0f, -35.0f},
        {"above the water", -40.0f, 0.0f, 3.0f, -5.0f},
        {"shallow water puts it 1 below the surface", -6.0f, 0.0f, -3.0f, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FishScene scene;
        scene.terrain = c.terrain;
        scene.surface = c.surface;
        scene.Frames(Dt);
        scene.player = scene.fish.GetSelfPosition() + eng::Vector3(0.0f, 0.0f, 10.0f);
        // Changing the height lengthens the distance, yet the player stays within the hunt range
        // of 30: for the case above the water it is the root of 10² + 23², about 25.1.
        scene.player.y = c.playerY;
        scene.Seconds(1);
        ASSERT_EQ(scene.Active(), &scene.hunt);
        EXPECT_FLOAT_EQ(scene.hunt.EndPointPosition().y, c.expectedY);
    }
}

// With terrain -8 and surface 2 a margin of 5 makes both bounds -3, and a band without height
// already counts as shallow. The point therefore lies at 2 - 1 = 1, whatever height was drawn.
TEST(SingleFishes, HomePointsInShallowWaterLieOneBelowTheSurface) {
    FishScene scene;
    scene.volume.SetSize(10.0f, 5.0f, 5.0f);
    scene.terrain = -8.0f;
    scene.surface = 2.0f;
    for (float v : {0.0f, 1.0f, 0.5f}) {
        // Queued in the order x, y, z. The values of v give the low end, the high end and the
        // middle of each range, so x comes out as -5, 5 and 0.
        scene.random.PushFloat(-5.0f + 10.0f * v);
        scene.random.PushFloat(-2.5f + 5.0f * v);
        scene.random.PushFloat(-2.5f + 5.0f * v);
        const eng::Vector3 point = scene.area.GetRandomHomePosition();
        EXPECT_FLOAT_EQ(point.y, 1.0f);
        EXPECT_FLOAT_EQ(point.x, -5.0f + 10.0f * v);
    }
}

TEST(SingleFishes, NextWanderingPointIsCappedByTheDrawnDistance) {
    FishScene scene;
    scene.Frames(Dt);
    // Without a size the home point is the area's centre, so the direction and the distance to it
    // are known.
    scene.volume.SetSize(0.0f, 0.0f, 0.0f);
    scene.areaObject.GetTransform().SetPosition({300.0f, -20.0f, 0.0f});
    // The fish sits under the area's object and was carried along by the move, so it is put back
    // at 300 from the home point. With 50 drawn as the distance, the wandering point lies 50 along
    // that line, at x = 50.
    scene.fishObject.GetTransform().SetPosition({0.0f, -20.0f, 0.0f});
    scene.random.PushFloat(50.0f);
    const eng::Vector3 far = scene.fish.GetRandomPositionToMove();
    EXPECT_NEAR(far.x, 50.0f, 1e-3f);
    EXPECT_NEAR(far.z, 0.0f, 1e-3f);
    scene.areaObject.GetTransform().SetPosition({10.0f, -20.0f, 0.0f});
    scene.fishObject.GetTransform().SetPosition({0.0f, -20.0f, 0.0f});
    scene.random.PushFloat(50.0f);
    EXPECT_EQ(scene.fish.GetRandomPositionToMove(), eng::Vector3(10.0f, -20.0f, 0.0f)) << "a near home point itself";
}

// Idles first, because a fresh idle state blocks fleeing for about a second, then flees from a
// player close by and settles at the far end.
TEST(SingleFishes, FearfulFishFleesAwayFromThePlayerAndIdlesThere) {
    FishScene scene(FishBehaviourType::Fearful);
    scene.volume.SetSize(10.0f, 5.0f, 5.0f);
    scene.random.PushFloat(4.0f);
    scene.Frames(Dt);
    // 66 frames, enough to outlast the lock before the player comes near.
    scene.Frames(1.1f);
    scene.PlayerAt(5.0f);
    scene.Seconds(1);
    ASSERT_EQ(scene.Active(), &scene.runAway);
    EXPECT_EQ(scene.sounds.back(), "near RunAway");
    const eng::Vector3 start = scene.fish.GetSelfPosition();
    EXPECT_NEAR(glm::length(scene.runAway.EndPointPosition() - start), 20.0f, 1e-3f);
    // PlayerAt puts the player on the +z side, so a flight away from it has to end at a smaller z.
    EXPECT_LT(scene.runAway.EndPointPosition().z, start.z) << "away from the player";
    // Ends as soon as the fish stops fleeing; the limit of 15 s keeps a stuck flight from running
    // on.
    for (float t = 0.0f; t < 15.0f && scene.Active() == &scene.runAway; t += Dt) scene.system.PerFrameProcess(Dt);
    EXPECT_EQ(scene.Active(), &scene.idle);
    EXPECT_LT(scene.idle.LockingRunAwayTimer(), 1.0f + 1e-4f);
}

TEST(SingleFishes, SoundsAreSilentOutsideUnderWaterPlayButTheBehaviourGoesOn) {
    FishScene scene;
    // Set before the first frame, so even the idle sound that normally comes with the spawn has to
    // be missing.
    scene.underWater = false;
    scene.StartHunt(12.0f);
    scene.FramesWhile(FishHuntSubStateType::MoveToEnemy, 10.0f);
    scene.FramesWhile(FishHuntSubStateType::RotateToAttack, 5.0f);
    // Just past the bite at 1 s and before the attack ends at 2 s, so the one damage entry is this
    // attack's.
    scene.Frames(1.1f);
    EXPECT_TRUE(scene.sounds.empty());
    EXPECT_EQ(scene.damage.size(), 1u);
}

// Loads 7, catches one fish and expects 8 in the event, in the save and in a second system that
// reads that save. The cases after it cover what a load may find: no section counts as 0 without
// an error, a negative count becomes 0 and logs one.
TEST(SingleFishes, CatchCountRoundTrip) {
    FishScene scene;
    dj::SaveMap loaded;
    loaded.Set("CatchesCount", std::int32_t{7});
    scene.system.LoadFromDictionary(&loaded);
    // The fish has to be spawned before it can be caught.
    scene.Frames(Dt);
    scene.target.Interact();
    EXPECT_EQ(scene.events, (std::vector<std::pair<std::string, std::string>>{{"FishCatchesCount", "8"}}));
    EXPECT_EQ(scene.room, 9);
    const dj::SaveMap saved = scene.system.SaveToDictionary();
    FishScene other;
    other.system.LoadFromDictionary(&saved);
    EXPECT_EQ(other.system.CatchesCount(), 8);

    struct Case {
        const char* name;
        bool missing;
        std::int32_t value;
        int expected;
        bool error;
    };
    const std::vector<Case> cases = {
        {"missing section", true, 0, 0, false},
        {"a count", false, 3, 3, false},
        {"below zero", false, -4, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FishScene s;
        dj::SaveMap map;
        map.Set("CatchesCount", c.value);
        // The missing case passes null, so the value put into the map above plays no part in it.
        s.system.LoadFromDictionary(c.missing ? nullptr : &map);
        EXPECT_EQ(s.system.CatchesCount(), c.expected);
        EXPECT_EQ(!s.log.Texts(eng::LogLevel::Error).empty(), c.error);
    }
    FishScene fresh;
    EXPECT_TRUE(fresh.system.SaveToDictionary().IsEmpty()) << "a count of 0 writes nothing";
}

TEST(SingleFishes, ACatchWithAFullInventoryChangesNothing) {
    FishScene scene;
    scene.room = 0;
    // Caught in the middle of a hunt, so the check at the end can show that the refused catch left
    // the state alone as well.
    scene.StartHunt(12.0f);
    scene.target.Interact();
    EXPECT_EQ(scene.fish.LivingState(), FishLivingState::Live);
    EXPECT_TRUE(scene.fishObject.ActiveSelf());
    EXPECT_EQ(scene.system.CatchesCount(), 0);
    EXPECT_TRUE(scene.events.empty());
    EXPECT_EQ(scene.Active(), &scene.hunt) << "it swims on";
}

TEST(SingleFishes, ASecondCatchOfAHiddenFishGivesNothing) {
    FishScene scene;
    scene.Frames(Dt);
    scene.target.Interact();
    // The fish is already waiting to respawn, so this must neither take room in the inventory nor
    // raise the count.
    scene.target.Interact();
    EXPECT_EQ(scene.room, 9);
    EXPECT_EQ(scene.system.CatchesCount(), 1);
}

TEST(SingleFishes, ASecondInitIsRefused) {
    FishScene scene;
    scene.Frames(Dt);
    // A different home point is passed on purpose: had the second call been accepted, the home
    // compared below would be (100, 0, 0).
    scene.fish.Init(&scene.system.World(), {100.0f, 0.0f, 0.0f}, nullptr);
    EXPECT_TRUE(scene.log.Contains("Double initialization"));
    EXPECT_EQ(scene.fish.GetHomePosition(), eng::Vector3(0.0f, -20.0f, 0.0f));
}

TEST(SingleFishes, AFishWithoutItsPartsStaysOutOfPlay) {
    testing_support::TestWorld tw;
    eng::LogCapture log;
    eng::SceneObject& object = tw.world.CreateObject("Broken");
    game::SingleFish& fish = object.AddComponent<game::SingleFish>();
    game::SingleFishWorld world;
    // No parts were set on this fish, so Init logs an error and leaves it in the Initial state.
    // The calls after it must then do nothing, although neither the parts nor the world's
    // callbacks exist.
    fish.Init(&world, {0, 0, 0}, nullptr);
    fish.PerFrameProcess(Dt);
    fish.PerSecProcess();
    fish.Stun();
    EXPECT_EQ(fish.LivingState(), FishLivingState::Initial);
    EXPECT_FALSE(log.Texts(eng::LogLevel::Error).empty());
}

TEST(SingleFishes, IdleSwimmingMovesTurnsAndDrivesTheAnimation) {
    FishScene scene(FishBehaviourType::Peaceful);
    scene.volume.SetSize(40.0f, 5.0f, 40.0f);
    // Starts the fish at the far edge in x. Later draws fall back to the low bound, so its first
    // wandering point lies across the area and it has a long way to swim.
    scene.random.PushFloat(20.0f);  // x of the spawn point
    scene.Frames(Dt);
    const eng::Vector3 start = scene.fish.GetSelfPosition();
    const glm::quat startRotation = scene.fishObject.GetTransform().Rotation();
    scene.Frames(3.0f);
    EXPECT_GT(glm::length(scene.fish.GetSelfPosition() - start), 0.5f);
    // The dot product of two equal rotations is 1, so a difference from 1 means that the fish has
    // turned.
    EXPECT_GT(std::abs(glm::dot(startRotation, scene.fishObject.GetTransform().Rotation()) - 1.0f), 1e-4f);
    EXPECT_GT(scene.animator.Speed(), 0.0f);
}

}  // namespace
}  // namespace single_fishes_test
