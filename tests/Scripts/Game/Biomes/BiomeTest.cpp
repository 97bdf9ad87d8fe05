/*
 * Covers two sides of the biomes: a single biome that brings collected mining sources back on a
 * timer, and the switching of biome visuals by graphics quality. The biome tests use a small world
 * with queued random indices, so the source picked is known in advance. The quality test needs the
 * full game scene.
 */
#include "Scripts/Game/Biomes/Biome.h"

#include <gtest/gtest.h>

#include <vector>

#include "Scripts/Game/Biomes/BiomesSystem.h"
#include "Scripts/Game/Mining/MiningSource.h"
#include "Scripts/Game/Quality/QualitySystem.h"
#include "engine/core/Random.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"
#include "tests/support/GameFixture.h"

namespace {

using game::MiningSourceState;

// A biome over five sources, with a random source that hands out the indices a test queues.
struct BiomeFixture : ::testing::Test {
    eng::ScriptedRandom random;
    eng::MemoryStore store;
    // The world is built on the random source and the store, so both have to be declared before
    // it.
    eng::World world{random, store};
    std::vector<game::MiningSource*> sources;
    game::Biome* biome = nullptr;

    void SetUp() override {
        for (int i = 0; i < 5; ++i)
            sources.push_back(&world.CreateObject("Source").AddComponent<game::MiningSource>());
        biome = &world.CreateObject("Biome").AddComponent<game::Biome>();
    }
};

// The search draws random indices first and falls back to looking through the list after ten
// misses, so a lone collected source is found whatever the luck.
TEST_F(BiomeFixture, TheOneCollectedSourceIsFoundAfterTenUnluckyDraws) {
    sources[3]->SetState(MiningSourceState::Collected);
    biome->Setup(true, 300, sources);
    // Alternates between indices 0 and 4, neither of them collected, so all ten draws miss. The
    // count of exactly 10 shows that the fallback draws no more numbers.
    for (int i = 0; i < 10; ++i) random.PushInt(i % 2 == 0 ? 0 : 4);
    EXPECT_EQ(biome->GetRandomCollectedMiningSource(), sources[3]);
    EXPECT_EQ(random.IntDraws(), 10);

    random.PushInt(3);
    EXPECT_EQ(biome->GetRandomCollectedMiningSource(), sources[3]) << "a lucky draw";
    EXPECT_EQ(random.IntDraws(), 11);
    sources[3]->SetState(MiningSourceState::NotCollected);
    EXPECT_EQ(biome->GetRandomCollectedMiningSource(), nullptr);
}

TEST_F(BiomeFixture, ARespawningBiomeBringsOneBackEachCooldownAndReloadsEvenWithNothingToBring) {
    biome->Setup(true, 3, sources);
    sources[1]->SetState(MiningSourceState::Collected);
    sources[2]->SetState(MiningSourceState::Collected);
    biome->PostStartGame();
    biome->PerSecondProcess();
    biome->PerSecondProcess();
    EXPECT_EQ(biome->RespawnTimer(), 1);
    // Queued just before the third second, when the timer runs out, so the draw picks source 2 and
    // source 1 has to wait for the next cooldown.
    random.PushInt(2);
    biome->PerSecondProcess();
    EXPECT_EQ(sources[2]->State(), MiningSourceState::NotCollected);
    EXPECT_EQ(sources[1]->State(), MiningSourceState::Collected);
    EXPECT_EQ(biome->RespawnTimer(), 3);

    // Three more seconds take the timer from 3 to 0 and back to 3, with no source to choose from.
    biome->Setup(true, 3, {});
    for (int i = 0; i < 3; ++i) biome->PerSecondProcess();
    EXPECT_EQ(biome->RespawnTimer(), 3) << "an empty list respawns nothing and still reloads";
}

TEST_F(BiomeFixture, ABiomeThatDoesNotRespawnNeverCountsDown) {
    biome->Setup(false, 3, sources);
    sources[0]->SetState(MiningSourceState::Collected);
    biome->PostStartGame();
    // Far more seconds than the cooldown of 3, yet the timer keeps its value and no random number
    // is drawn.
    for (int i = 0; i < 400; ++i) biome->PerSecondProcess();
    EXPECT_EQ(biome->RespawnTimer(), 3);
    EXPECT_EQ(sources[0]->State(), MiningSourceState::Collected);
    EXPECT_EQ(random.IntDraws(), 0);
}

struct BiomesGameFixture : testing_support::GameFixture {};

TEST_F(BiomesGameFixture, QualitySwitchesTheExtraVisualsAndTheDecorAndLeavesThemWhenNeitherFlagChanges) {
    LoadScene();
    RunStartUp();
    game::QualitySystem* quality = game->GetQualitySystem();
    eng::SceneObject* extras = tw.world.Find("World/Biomes/StartShelf/Extras");
    eng::SceneObject* decor = tw.world.Find("World/Biomes/Decor");
    struct Case {
        game::GeneralGraphicsQualityType quality;
        bool extras;
        bool decor;
    };
    // Decor comes on from Medium and the extras from High, so each step up changes exactly one of
    // the two flags.
    for (const Case c : {Case{game::GeneralGraphicsQualityType::Low, false, false},
                         Case{game::GeneralGraphicsQualityType::Medium, false, true},
                         Case{game::GeneralGraphicsQualityType::High, true, true}}) {
        SCOPED_TRACE(static_cast<int>(c.quality));
        quality->ChangeQuality(c.quality);
        EXPECT_EQ(extras->ActiveSelf(), c.extras);
        EXPECT_EQ(decor->ActiveSelf(), c.decor);
    }
    // VeryHigh keeps both flags: a hand-hidden decor stays hidden.
    decor->SetActive(false);
    // Were the flags applied again on each change, the decor would reappear here.
    quality->ChangeQuality(game::GeneralGraphicsQualityType::VeryHigh);
    EXPECT_FALSE(decor->ActiveSelf());
}

}  // namespace
