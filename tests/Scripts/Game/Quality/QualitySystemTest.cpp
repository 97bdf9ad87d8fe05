/*
 * Checks how the general and water quality presets are chosen, stored, applied and announced.
 * QualityFixture loads a small scene with both components, sets up a fake device and counts the
 * events the two raise. PostInit takes a preset from the device and lets stored choices replace
 * it, without writing or raising events; PostStartGame then hands the frame-rate limit to the
 * driver and the flag to the counter object. Later changes go through the Change methods, which
 * write to the store, and a preset change raises its event too. The last test runs the same path
 * in the full game scene.
 */
#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Scripts/Game.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "Scripts/Game/Quality/WaterSurfaceQuality.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "Scripts/Game/Water/WaterSurfaceSystem.h"
#include "Scripts/Game/Water/WaterSystem.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/services/DeviceInfo.h"
#include "tests/support/GameFixture.h"
#include "tests/support/TestWorld.h"

namespace {

using game::GeneralGraphicsQualityType;
using game::QualitySystem;
using game::WaterSurfaceQuality;
using game::WaterSurfaceQualityType;

// Both components sit on one object, and the fields name their targets by object path. The child
// is there so that the counter flag has an object to switch.
constexpr std::string_view SceneText = R"({
  "format": 1,
  "objects": [
    {
      "name": "Quality",
      "components": [
        {"type": "QualitySystem",
         "fields": {"_waterSurfaceQuality": "Quality", "_fpsCounterObject": "Quality/FpsCounter"}},
        {"type": "WaterSurfaceQuality"}
      ],
      "children": [{"name": "FpsCounter"}]
    }
  ]
})";

// StoredKeys returns keys in this order, so a test that expects several must list them the same
// way.
constexpr std::string_view AllKeys[] = {QualitySystem::GENERAL_QUALITY_KEY, QualitySystem::FPS_LIMIT_KEY,
                                        QualitySystem::FPS_COUNTER_KEY,
                                        WaterSurfaceQuality::WATER_QUALITY_KEY};

// The two components alone, on a device that says what each test wants.
struct QualityFixture : ::testing::Test {
    // The world must be declared before the device reference below, which is initialised from it.
    testing_support::TestWorld tw;
    eng::LogCapture log;
    eng::DeviceInfo& device = tw.world.Service<eng::DeviceInfo>();
    QualitySystem* quality = nullptr;
    WaterSurfaceQuality* water = nullptr;
    eng::SceneObject* counter = nullptr;
    // SetUp subscribes these counters once the scene is loaded, so they count what a test causes
    // after that.
    int generalEvents = 0;
    int waterEvents = 0;

    // 4000 MB lies in the High range and the model is no Chromebook, so a test that changes
    // neither starts from High for both presets.
    void SetUp() override {
        device.SetDeviceModel("Test Desktop");
        device.SetSystemMemorySize(4000);
        // The loader creates components by the type names in the scene text, so both types are
        // registered before the text is loaded.
        eng::ComponentRegistry registry;
        registry.Register<QualitySystem>();
        registry.Register<WaterSurfaceQuality>();
        eng::SceneLoader loader(tw.world, registry);
        ASSERT_TRUE(loader.LoadText(SceneText, "quality.json")) << ::testing::PrintToString(loader.Errors());
        eng::SceneObject* root = tw.world.Find("Quality");
        ASSERT_NE(root, nullptr);
        quality = root->GetComponent<QualitySystem>();
        water = root->GetComponent<WaterSurfaceQuality>();
        counter = tw.world.Find("Quality/FpsCounter");
        ASSERT_TRUE(quality && water && counter);
        quality->GeneralQualityChangedEvent.Add([this] { ++generalEvents; });
        water->QualityChangedEvent.Add([this] { ++waterEvents; });
    }
    std::vector<std::string> StoredKeys() {
        std::vector<std::string> keys;
        for (std::string_view key : AllKeys)
            if (tw.store.HasKey(key)) keys.emplace_back(key);
        return keys;
    }
    // The values come in the order preset, limit, counter. The default -100 is no value the tests
    // store, so a missing key cannot be mistaken for a stored 0.
    std::vector<int> StoredGeneralSettings() {
        return {tw.store.GetInt(QualitySystem::GENERAL_QUALITY_KEY, -100),
                tw.store.GetInt(QualitySystem::FPS_LIMIT_KEY, -100),
                tw.store.GetInt(QualitySystem::FPS_COUNTER_KEY, -100)};
    }
};

TEST_F(QualityFixture, MemorySizePicksBothPresetsAndStoresNothing) {
    struct Case {
        int megabytes;
        GeneralGraphicsQualityType expected;
        const char* name;
    };
    // The rows sit on both sides of each limit, and the upper limit belongs to the lower preset:
    // 2500 MB is still Low and 2501 is Medium, 4500 is High and 4501 is VeryHigh. A size of 0
    // gives Low.
    const Case cases[] = {
        {0, GeneralGraphicsQualityType::Low, "Low"},
        {2500, GeneralGraphicsQualityType::Low, "Low"},
        {2501, GeneralGraphicsQualityType::Medium, "Medium"},
        {3500, GeneralGraphicsQualityType::Medium, "Medium"},
        {3501, GeneralGraphicsQualityType::High, "High"},
        {4500, GeneralGraphicsQualityType::High, "High"},
        {4501, GeneralGraphicsQualityType::VeryHigh, "VeryHigh"},
        {65536, GeneralGraphicsQualityType::VeryHigh, "VeryHigh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.megabytes);
        device.SetSystemMemorySize(c.megabytes);
        log.Clear();
        quality->PostInit();
        EXPECT_EQ(quality->GeneralGraphicsQuality(), c.expected);
        // The two presets are different enum types with the same numbering, so they are compared
        // as integers.
        EXPECT_EQ(static_cast<int>(water->WaterSurfaceQualityType()), static_cast<int>(c.expected));
        // Comparing the full list also fixes the order and the number of lines: memory size,
        // general preset, then water preset, once each.
        EXPECT_EQ(log.Texts(), (std::vector<std::string>{
                                   fmt::format("Memory Size: {}", c.megabytes),
                                   fmt::format("GeneralGraphicsQuality: {}", c.name),
                                   fmt::format("WaterSurfaceQuality.AutoConfigQuality: {}", c.name)}));
    }
    // A preset taken from the device is not saved, so a later start chooses again from the device
    // it finds.
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{});
    EXPECT_EQ(generalEvents + waterEvents, 0);
}

TEST_F(QualityFixture, ChromebookModelGivesMediumWhateverTheMemory) {
    struct Case {
        const char* model;
        int megabytes;
        GeneralGraphicsQualityType expected;
    };
    // The model matches when it contains "chromebook" in any letter case. "ChromeBox" and "Chrome
    // Book" do not contain it, so memory decides: 1024 MB gives Low and 16000 MB gives VeryHigh.
    const Case cases[] = {
        {"HP Chromebook 14", 16000, GeneralGraphicsQualityType::Medium},
        {"CHROMEBOOK", 1024, GeneralGraphicsQualityType::Medium},
        {"acer chromebook spin 713", 4000, GeneralGraphicsQualityType::Medium},
        {"ChromeBox", 1024, GeneralGraphicsQualityType::Low},
        {"Chrome Book", 16000, GeneralGraphicsQualityType::VeryHigh},
        {"Desktop", 4000, GeneralGraphicsQualityType::High},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        device.SetDeviceModel(c.model);
        device.SetSystemMemorySize(c.megabytes);
        log.Clear();
        quality->AutoConfigQuality();
        EXPECT_EQ(quality->GeneralGraphicsQuality(), c.expected);
        EXPECT_EQ(static_cast<int>(water->WaterSurfaceQualityType()), static_cast<int>(c.expected));
        // This works because the rows that expect Medium are exactly the Chromebook ones. A new
        // row with another model and, say, 3000 MB would also be Medium and would need its own
        // flag.
        const bool isChromebook = c.expected == GeneralGraphicsQualityType::Medium;
        EXPECT_EQ(log.Contains("It's Chromebook. Set quality to Medium"), isChromebook);
        // The model is checked ahead of the memory, so a Chromebook leaves no memory line in the
        // log.
        EXPECT_EQ(log.Contains(fmt::format("Memory Size: {}", c.megabytes)), !isChromebook);
    }
}

TEST_F(QualityFixture, EachGeneralPresetSetsItsDerivedValues) {
    struct Case {
        GeneralGraphicsQualityType type;
        float fish, caustic, pixelError, density;
        int resolution;
        bool wind, visuals, decor, occlusion;
        int fishPerFlockOfHundred;
    };
    // VeryHigh first, so every row is a change from the one before it.
    const Case cases[] = {
        {GeneralGraphicsQualityType::VeryHigh, 3.0f, 310, 10, 1.0f, 32, true, true, true, true, 300},
        {GeneralGraphicsQualityType::Low, 0.2f, 200, 50, 0.1f, 128, false, false, false, false, 20},
        {GeneralGraphicsQualityType::Medium, 0.45f, 250, 35, 0.35f, 64, false, false, true, true, 45},
        {GeneralGraphicsQualityType::High, 1.4f, 300, 20, 0.75f, 32, true, true, true, true, 140},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::GeneralGraphicsQualityTypeName(c.type));
        quality->ChangeQuality(c.type);
        EXPECT_EQ(quality->GeneralGraphicsQuality(), c.type);
        EXPECT_FLOAT_EQ(quality->FlockingFishesCountMultiplier(), c.fish);
        EXPECT_FLOAT_EQ(quality->CausticVisibilityDiameter(), c.caustic);
        EXPECT_FLOAT_EQ(quality->TerrainPixelError(), c.pixelError);
        EXPECT_FLOAT_EQ(quality->TerrainDetailObjectDensity(), c.density);
        EXPECT_EQ(quality->TerrainDetailResolutionPerPatch(), c.resolution);
        EXPECT_EQ(quality->IsPlantWindOn(), c.wind);
        EXPECT_EQ(quality->IsBiomeAdditionalVisualsOn(), c.visuals);
        EXPECT_EQ(quality->IsBiomeDecorOn(), c.decor);
        EXPECT_EQ(quality->IsAmbientOcclusionOn(), c.occlusion);
        // This turns the multiplier into a count for a flock of 100, for example 0.45 into 45.
        // Rounding is needed because 0.45 has no exact float form and truncation could lose a
        // fish.
        EXPECT_EQ(std::lround(100 * quality->FlockingFishesCountMultiplier()), c.fishPerFlockOfHundred);
    }
}

TEST_F(QualityFixture, EachWaterPresetSetsItsSurfaceFlags) {
    struct Case {
        WaterSurfaceQualityType type;
        game::OverWaterSurfaceQuality over;
        game::UnderWaterSurfaceQuality under;
    };
    // The flags are given by position in each struct. Medium and High differ in one flag, the
    // first one over water; their flags under water are the same.
    const Case cases[] = {
        {WaterSurfaceQualityType::VeryHigh, {true, true, true}, {true, true, true}},
        {WaterSurfaceQualityType::Low, {false, false, false}, {false, false, false}},
        {WaterSurfaceQualityType::Medium, {false, true, false}, {true, false, false}},
        {WaterSurfaceQualityType::High, {true, true, false}, {true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(game::WaterSurfaceQualityTypeName(c.type));
        water->ChangeQuality(c.type);
        EXPECT_EQ(water->WaterSurfaceQualityType(), c.type);
        EXPECT_EQ(water->OverWaterSurfaceQuality(), c.over);
        EXPECT_EQ(water->UnderWaterSurfaceQuality(), c.under);
    }
}

TEST_F(QualityFixture, StoredChoicesBeatTheDevice) {
    // 1024 MB alone would give Low for both presets, so the VeryHigh and High expected below can
    // come from the store only. The limit 30 and the visible counter differ from their defaults in
    // the same way.
    device.SetSystemMemorySize(1024);
    tw.store.SetInt(QualitySystem::GENERAL_QUALITY_KEY, 3);
    tw.store.SetInt(WaterSurfaceQuality::WATER_QUALITY_KEY, 2);
    tw.store.SetInt(QualitySystem::FPS_LIMIT_KEY, 30);
    tw.store.SetInt(QualitySystem::FPS_COUNTER_KEY, 1);
    quality->PostInit();
    EXPECT_EQ(quality->GeneralGraphicsQuality(), GeneralGraphicsQualityType::VeryHigh);
    EXPECT_FLOAT_EQ(quality->FlockingFishesCountMultiplier(), 3.0f);
    EXPECT_TRUE(quality->IsPlantWindOn());
    EXPECT_EQ(water->WaterSurfaceQualityType(), WaterSurfaceQualityType::High);
    EXPECT_EQ(water->OverWaterSurfaceQuality(), (game::OverWaterSurfaceQuality{true, true, false}));
    EXPECT_EQ(quality->FpsLimit(), 30);
    EXPECT_TRUE(quality->ShowFpsCounter());
    // Taking over stored choices is not a change, so listeners get no event during PostInit and
    // must read the values themselves at start.
    EXPECT_EQ(generalEvents + waterEvents, 0);
    // Loading reads; the stored values are as they were.
    EXPECT_EQ(StoredGeneralSettings(), (std::vector<int>{3, 30, 1}));
    EXPECT_EQ(tw.store.GetInt(WaterSurfaceQuality::WATER_QUALITY_KEY), 2);
}

TEST_F(QualityFixture, EachStoredKeyOnItsOwnKeepsTheRestFromTheDevice) {
    // A stored 0 is a real choice, Low, and has to be told apart from a missing key, which would
    // leave the High of the 4000 MB device.
    tw.store.SetInt(WaterSurfaceQuality::WATER_QUALITY_KEY, 0);
    quality->PostInit();
    EXPECT_EQ(quality->GeneralGraphicsQuality(), GeneralGraphicsQualityType::High);
    EXPECT_EQ(water->WaterSurfaceQualityType(), WaterSurfaceQualityType::Low);
    EXPECT_EQ(quality->FpsLimit(), QualitySystem::DefaultFpsLimit);
    EXPECT_FALSE(quality->ShowFpsCounter());
}

TEST_F(QualityFixture, OnlyAStoredOneShowsTheCounter) {
    struct Case {
        int stored;
        bool shown;
    };
    // The flag is compared with 1 and not tested for being non-zero, so 2 and -1 count as off.
    const Case cases[] = {{1, true}, {0, false}, {2, false}, {-1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        tw.store.SetInt(QualitySystem::FPS_COUNTER_KEY, c.stored);
        quality->Load();
        EXPECT_EQ(quality->ShowFpsCounter(), c.shown);
        // Load sets the flag, and PostStartGame passes it on to the scene object.
        quality->PostStartGame();
        EXPECT_EQ(counter->ActiveSelf(), c.shown);
    }
}

// The frame pacing divides by the limit: a stored one outside the accepted range gives the default.
TEST_F(QualityFixture, AStoredFrameRateLimitOutsideItsRangeFallsBackToTheDefault) {
    struct Case {
        int stored;
        int limit;
        bool logged;
    };
    // Both ends of the range are accepted as they stand, without a log line. The values 14 and
    // 1001 are outside it and give 60, as do 0 and -1.
    const Case cases[] = {{30, 30, false},   {QualitySystem::MinFpsLimit, QualitySystem::MinFpsLimit, false},
                          {QualitySystem::MaxFpsLimit, QualitySystem::MaxFpsLimit, false},
                          {0, 60, true},     {-1, 60, true}, {14, 60, true}, {1001, 60, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // This capture hides the fixture's and starts empty for each row, so a line logged for an
        // earlier value cannot satisfy a later check.
        eng::LogCapture log;
        tw.store.SetInt(QualitySystem::FPS_LIMIT_KEY, c.stored);
        quality->Load();
        EXPECT_EQ(quality->FpsLimit(), c.limit);
        EXPECT_EQ(log.Contains(fmt::format(
                      "QualitySystem: stored \"FPS Limit\" {} is not a frame-rate limit; using 60", c.stored)),
                  c.logged);
    }
}

TEST_F(QualityFixture, StoredNumberOutsideThePresetsKeepsTheDevicePreset) {
    tw.store.SetInt(QualitySystem::GENERAL_QUALITY_KEY, 7);
    tw.store.SetInt(WaterSurfaceQuality::WATER_QUALITY_KEY, -1);
    quality->PostInit();
    EXPECT_EQ(quality->GeneralGraphicsQuality(), GeneralGraphicsQualityType::High);
    // The multiplier 1.4 belongs to High, so the rejected number 7 has disturbed neither the
    // preset nor the values derived from it.
    EXPECT_FLOAT_EQ(quality->FlockingFishesCountMultiplier(), 1.4f);
    EXPECT_EQ(water->WaterSurfaceQualityType(), WaterSurfaceQualityType::High);
    // The messages are filtered by level because PostInit also logs the memory size and the chosen
    // presets. Each component checks its own key and warns about it, the general one first.
    EXPECT_EQ(log.Texts(eng::LogLevel::Warning),
              (std::vector<std::string>{
                  "QualitySystem: stored \"General Quality\" 7 is not a preset; keeping High",
                  "WaterSurfaceQuality: stored \"Water Quality\" -1 is not a preset; keeping High"}));
}

TEST_F(QualityFixture, ChoosingTheActivePresetChangesNothing) {
    // The device gives High for both, so the two calls below ask for what is already active. They
    // stop before the save and the event, and the automatic preset stays unsaved.
    quality->PostInit();
    quality->ChangeQuality(GeneralGraphicsQualityType::High);
    water->ChangeQuality(WaterSurfaceQualityType::High);
    EXPECT_EQ(generalEvents + waterEvents, 0);
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{});
}

TEST_F(QualityFixture, GeneralChangeSavesTheThreeSettingsAndRaisesOnceWithValuesInPlace) {
    quality->PostInit();
    std::vector<float> seenMultipliers;
    // This second listener reads the multiplier while the event is being raised. Seeing 0.2, the
    // value of Low, proves that the derived values are set before listeners run.
    quality->GeneralQualityChangedEvent.Add(
        [&] { seenMultipliers.push_back(quality->FlockingFishesCountMultiplier()); });
    quality->ChangeQuality(GeneralGraphicsQualityType::Low);
    EXPECT_EQ(generalEvents, 1);
    EXPECT_EQ(seenMultipliers, std::vector<float>{0.2f});
    // Changing the preset also writes the limit and the counter flag, here still at their defaults
    // of 60 and off.
    EXPECT_EQ(StoredGeneralSettings(), (std::vector<int>{0, 60, 0}));
    // The water preset is its own choice and keeps its own key.
    EXPECT_FALSE(tw.store.HasKey(WaterSurfaceQuality::WATER_QUALITY_KEY));
    EXPECT_EQ(water->WaterSurfaceQualityType(), WaterSurfaceQualityType::High);
    EXPECT_EQ(waterEvents, 0);
}

TEST_F(QualityFixture, FpsOrCounterChangeRewritesAllThreeKeys) {
    struct Step {
        const char* name;
        void (*change)(QualitySystem&);
        // The expected values are the preset, the limit and the counter flag. The 2 in each row is
        // High, which came from the device and is written along with the other two settings.
        std::vector<int> stored;
    };
    // One run, each step after the store was emptied: every write carries all three settings as they stand.
    const Step steps[] = {
        {"fps limit", [](QualitySystem& q) { q.ChangeFpsLimit(30); }, {2, 30, 0}},
        {"counter on", [](QualitySystem& q) { q.ChangeShowFpsCounter(true); }, {2, 30, 1}},
        {"counter off", [](QualitySystem& q) { q.ChangeShowFpsCounter(false); }, {2, 30, 0}},
        // The same limit again is still written: only the presets skip an unchanged choice.
        {"same fps limit", [](QualitySystem& q) { q.ChangeFpsLimit(30); }, {2, 30, 0}},
    };
    quality->PostInit();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // Emptying the store first shows what a single step writes: a key it left out would read
        // back as -100.
        tw.store.DeleteAll();
        step.change(*quality);
        EXPECT_EQ(StoredGeneralSettings(), step.stored);
        EXPECT_FALSE(tw.store.HasKey(WaterSurfaceQuality::WATER_QUALITY_KEY));
    }
    // Limit and counter changes raise neither event, so code that listens for presets is not told
    // of them.
    EXPECT_EQ(generalEvents + waterEvents, 0);
}

TEST_F(QualityFixture, FrameRateLimitReachesTheDriverAtPostStartGameAndOnEachChange) {
    tw.store.SetInt(QualitySystem::FPS_LIMIT_KEY, 30);
    quality->PostInit();
    // PostInit has read 30 by now, but the driver still runs at its own 60 until PostStartGame
    // hands the limit over.
    EXPECT_EQ(tw.driver.TargetFrameRate(), 60) << "the stored limit waits for PostStartGame";
    quality->PostStartGame();
    EXPECT_EQ(tw.driver.TargetFrameRate(), 30);
    quality->ChangeFpsLimit(120);
    // The new limit reaches the driver within the call, without waiting for a frame. The frame run
    // below shows that it also stays in place.
    EXPECT_EQ(tw.driver.TargetFrameRate(), 120);
    tw.Frames(1);
    EXPECT_EQ(tw.driver.TargetFrameRate(), 120);
}

TEST_F(QualityFixture, CounterObjectFollowsTheFlag) {
    quality->PostInit();
    // The object is switched on by hand, so PostStartGame has to switch it off actively. Without
    // this line the check could pass on an object that was off already.
    counter->SetActive(true);
    quality->PostStartGame();
    EXPECT_FALSE(counter->ActiveSelf());
    quality->ChangeShowFpsCounter(true);
    EXPECT_TRUE(counter->ActiveSelf());
    quality->ChangeShowFpsCounter(false);
    EXPECT_FALSE(counter->ActiveSelf());
}

TEST_F(QualityFixture, WaterChangeStoresItsKeyAloneAndRaisesOnceWithFlagsInPlace) {
    quality->PostInit();
    std::vector<bool> seenWaves;
    // The listener reads a flag during the event. The true it records is the VeryHigh value, so
    // the surface flags are updated before listeners are told.
    water->QualityChangedEvent.Add(
        [&] { seenWaves.push_back(water->UnderWaterSurfaceQuality().EnableWaves); });
    water->ChangeQuality(WaterSurfaceQualityType::VeryHigh);
    EXPECT_EQ(waterEvents, 1);
    EXPECT_EQ(seenWaves, std::vector<bool>{true});
    // The key is written out as text here, which also guards the name under which players' choices
    // are stored: renaming the constant's value would lose them.
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{"Water Quality"});
    EXPECT_EQ(tw.store.GetInt(WaterSurfaceQuality::WATER_QUALITY_KEY), 3);
    // The general preset stays as it was, and its listeners hear nothing, so the two presets can
    // be changed independently.
    EXPECT_EQ(quality->GeneralGraphicsQuality(), GeneralGraphicsQualityType::High);
    EXPECT_EQ(generalEvents, 0);
}

TEST_F(QualityFixture, PresetOutsideTheEnumIsRefused) {
    quality->PostInit();
    // The casts produce values with no enumerator, one above the range and one below it.
    // ChangeQuality refuses them before it touches the preset, the store or the event.
    quality->ChangeQuality(static_cast<GeneralGraphicsQualityType>(9));
    water->ChangeQuality(static_cast<WaterSurfaceQualityType>(-2));
    EXPECT_EQ(quality->GeneralGraphicsQuality(), GeneralGraphicsQualityType::High);
    EXPECT_EQ(water->WaterSurfaceQualityType(), WaterSurfaceQualityType::High);
    EXPECT_EQ(generalEvents + waterEvents, 0);
    EXPECT_EQ(StoredKeys(), std::vector<std::string>{});
    // A bad value passed in by code is logged as an error, while a bad number found in the store
    // gives a warning.
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              (std::vector<std::string>{"QualitySystem.ChangeQuality: 9 is not a preset",
                                        "WaterSurfaceQuality.ChangeQuality: -2 is not a preset"}));
}

// The real game: the device preset at start-up, the stored limit at PostStartGame, and the mode logics
// answering the water preset's event.
struct QualityGameFixture : testing_support::GameFixture {};

TEST_F(QualityGameFixture, StartUpUsesTheDeviceAndTheStoredLimitAndTheLogicsHearTheWaterPreset) {
    // The device and the stored limit are set before the scene loads and starts, because start-up
    // reads both. 3000 MB lies between 2501 and 3500, so Medium is expected.
    auto& device = tw.world.Service<eng::DeviceInfo>();
    device.SetDeviceModel("Test Desktop");
    device.SetSystemMemorySize(3000);
    tw.store.SetInt(QualitySystem::FPS_LIMIT_KEY, 30);
    LoadScene();
    RunStartUp();
    QualitySystem* quality = game->GetQualitySystem();
    ASSERT_NE(quality, nullptr);
    ASSERT_NE(quality->WaterSurfaceQuality(), nullptr);
    EXPECT_EQ(quality->GeneralGraphicsQuality(), GeneralGraphicsQualityType::Medium);
    EXPECT_EQ(quality->WaterSurfaceQuality()->WaterSurfaceQualityType(), WaterSurfaceQualityType::Medium);
    // A count of one shows that the automatic choice runs a single time during start-up.
    EXPECT_EQ(log.Count("Memory Size: 3000"), 1);
    // In the full game RunStartUp already includes the PostStartGame step, so the driver has the
    // stored limit here.
    EXPECT_EQ(tw.driver.TargetFrameRate(), 30);

    PassStartGates();
    Frames(2);
    eng::Material* water = game->GetWaterSystem()->WaterSurface()->WaterMaterial();
    ASSERT_NE(water, nullptr);
    EXPECT_TRUE(water->IsKeywordEnabled("_FOAM")) << "Medium has foam over water";
    // The value 5 is a marker. When it turns into 0.12 after the change to Low, the listener must
    // have written the material again, which a check of the foam keyword alone would not show as
    // clearly.
    water->SetFloat("_NormalTiling", 5.0f);
    quality->WaterSurfaceQuality()->ChangeQuality(WaterSurfaceQualityType::Low);
    EXPECT_FLOAT_EQ(water->GetFloat("_NormalTiling"), 0.12f);
    EXPECT_FALSE(water->IsKeywordEnabled("_FOAM"));
}

}  // namespace
