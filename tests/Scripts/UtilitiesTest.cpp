/*
 * Tests small helpers one by one: timer texts, squared distances, a cache of entities by type,
 * switching objects on and off, random picks and the prewarm root. Each test builds the values,
 * world or random source it needs. Where messages are checked, a LogCapture is created before the
 * call that logs them.
 */
#include <gtest/gtest.h>

#include "Scripts/Extentions/ArrayExtentions.h"
#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Misc/EntitiesCollection.h"
#include "Scripts/Misc/MathMisc.h"
#include "Scripts/Misc/Misc.h"
#include "Scripts/Prewarm/PrewarmSystem.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

namespace {

// The two texts differ from one hour on, where the short one drops the seconds: 3725 is 1 * 3600 +
// 2 * 60 + 5, so "1:02:05" and "1:02". The short "1:00" therefore stands for both 60 and 3600
// seconds. Values below a minute, negative ones included, are plain numbers.
TEST(MiscTest, TimerTexts) {
    struct Case {
        int seconds;
        const char* full;
        const char* shortText;
    };
    const Case cases[] = {
        {0, "0", "0"},
        {59, "59", "59"},
        {-5, "-5", "-5"},
        {60, "1:00", "1:00"},
        {61, "1:01", "1:01"},
        {3599, "59:59", "59:59"},
        {3600, "1:00:00", "1:00"},
        {3725, "1:02:05", "1:02"},
        {36000 + 59, "10:00:59", "10:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(game::Misc::SecondsToStringShortFull(c.seconds), c.full);
        EXPECT_EQ(game::Misc::SecondsToStringShort(c.seconds), c.shortText);
    }
}

TEST(MathMiscTest, SquaredDistanceAndValue) {
    struct Case {
        eng::Vector3 a, b;
        float expected;
    };
    // Worked out by hand: differences of 3, 4 and 0 give 9 + 16 = 25, and three differences of 2
    // give 12.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, 0}, {{1, 2, 3}, {4, 6, 3}, 25}, {{-1, -1, -1}, {1, 1, 1}, 12}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(game::MathMisc::GetSqrDistance(c.a, c.b), c.expected);
    EXPECT_FLOAT_EQ(game::MathMisc::GetSqrValue(-3.0f), 9.0f);
    EXPECT_FLOAT_EQ(game::MathMisc::GetSqrValue(0.5f), 0.25f);
}

struct Entity {
    virtual ~Entity() = default;
};
struct Swim : Entity {};
struct Dive : Entity {};
// Derives from Dive, so that a match on the exact type can be told from a match through a base
// class.
struct DeepDive : Dive {};
struct Walk : Entity {};

TEST(EntitiesCollectionTest, CachesByConcreteTypeOnce) {
    eng::LogCapture log;
    Swim swim;
    Dive dive;
    DeepDive deep;
    game::EntitiesCollection<Entity> collection;
    // Asked before Init: builds from the array it is given.
    EXPECT_EQ(collection.GetCachedEntity<Dive>({&swim, &dive, nullptr, &deep}), &dive);
    // The null entry is reported with its index and skipped; the entity after it is still cached,
    // as the next lookup shows.
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Entity with index '2' is null at Entity"}));
    // The empty list shows that the answer comes from the cache built by the first call.
    EXPECT_EQ(collection.GetCachedEntity<DeepDive>({}), &deep);
    EXPECT_EQ(collection.GetCachedEntity<Swim>({}), &swim);
    log.Clear();
    // A later Init changes nothing; a type without an entity, or a base type, is not found.
    Walk walk;
    collection.Init({&walk});
    EXPECT_EQ(collection.GetCachedEntity<Walk>({}), nullptr);
    EXPECT_EQ(collection.GetCachedEntity<Entity>({}), nullptr);
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"Entity with type 'Walk' is not found",
                                                     "Entity with type 'Entity' is not found"}));
}

// Counts its hooks, so a test can see whether a call really changed the object's state or was
// dropped.
class Switch : public eng::Component {
    ENG_COMPONENT("Switch")
public:
    int enables = 0;
    int disables = 0;

protected:
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
};

TEST(SafeSetActiveTest, SwitchesOnlyWhenTheOwnFlagDiffers) {
    testing_support::TestWorld tw;
    auto& parent = tw.world.CreateObject("Parent");
    auto& object = tw.world.CreateObject("Object", &parent);
    auto& hooks = object.AddComponent<Switch>();
    game::SafeSetActive(&object, true);
    EXPECT_EQ(hooks.enables, 1);  // only the first activation
    // The second call finds the flag already off, so the two calls give one OnDisable.
    game::SafeSetActive(&object, false);
    game::SafeSetActive(&object, false);
    EXPECT_EQ(hooks.disables, 1);
    // The object's own flag decides, not its place in an inactive parent.
    parent.SetActive(false);
    game::SafeSetActive(&object, true);
    EXPECT_TRUE(object.ActiveSelf());
    // The own flag is on again, but the parent is still inactive, so OnEnable does not run.
    EXPECT_EQ(hooks.enables, 1);
    game::SafeSetActive(nullptr, true);  // no object, no effect
}

TEST(ArrayExtentionsTest, RandomItemIsUniformAndAnEmptyListYieldsNothing) {
    eng::ScriptedRandom random;
    // Scripts the draw to be 2, the index of 30.
    random.PushInt(2);
    const std::vector<int> items{10, 20, 30};
    EXPECT_EQ(game::ArrayExtentions::RandomItem(items, random), 30);
    eng::LogCapture log;
    const std::vector<int> none;
    EXPECT_EQ(game::ArrayExtentions::RandomItem(none, random), std::nullopt);
    EXPECT_EQ(log.Texts(eng::LogLevel::Error), (std::vector<std::string>{"RandomItem. The list is empty"}));
    eng::SeededRandom seeded(5);
    int counts[3] = {};
    // Dividing by 10 and taking 1 away turns 10, 20 and 30 into the indexes 0, 1 and 2.
    for (int i = 0; i < 3000; ++i) ++counts[*game::ArrayExtentions::RandomItem(items, seeded) / 10 - 1];
    // An even spread is 1000 each. The standard deviation is about 26, so 150 leaves wide room,
    // and the fixed seed repeats the same draws on each run.
    for (int count : counts) EXPECT_NEAR(count, 1000, 150);
}

}  // namespace

namespace {

TEST(PrewarmSystemTest, RootIsOnForPrewarmTimeTicks) {
    for (int prewarmTime : {3, 1, 0}) {
        SCOPED_TRACE(prewarmTime);
        testing_support::TestWorld tw;
        eng::ComponentRegistry types;
        types.Register<game::PrewarmSystem>();
        // The root starts inactive, so finding it on after a tick shows that the prewarm switched
        // it on.
        const std::string text = R"({"format": 1, "objects": [{"name": "Root", "active": false},
            {"name": "Prewarm", "components": [{"type": "PrewarmSystem", "fields": {"_prewarmTime": )" +
                                 std::to_string(prewarmTime) + R"(, "_prewarmObjectsRoot": "Root"}}]}]})";
        ASSERT_TRUE(eng::SceneLoader(tw.world, types).LoadText(text, "prewarm.json"));
        auto* prewarm = tw.world.Find("Prewarm")->GetComponent<game::PrewarmSystem>();
        auto* root = tw.world.Find("Root");
        EXPECT_EQ(prewarm->PrewarmTime(), prewarmTime);
        // Has to come before the ticks, which count down from the start of the game.
        prewarm->PostStartGame();
        std::vector<bool> onAfterTick;
        for (int tick = 0; tick < 5; ++tick) {
            prewarm->PerSecondProcess();
            onAfterTick.push_back(root->ActiveSelf());
        }
        std::vector<bool> expected(5, false);
        // The tick that uses up the time already turns the root off: 3 gives on, on, off, off,
        // off, and 1 gives off from the first tick.
        for (int i = 0; i < prewarmTime - 1; ++i) expected[i] = true;
        // A time of 0 is a case of its own: the root stays on through all five ticks.
        if (prewarmTime == 0) expected.assign(5, true);
        EXPECT_EQ(onAfterTick, expected);
    }
}

}  // namespace
