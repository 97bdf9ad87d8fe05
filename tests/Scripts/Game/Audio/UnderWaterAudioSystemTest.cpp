/*
 * Checks which clip the underwater audio system picks and on which source it ends up. Calls go
 * through the audio system of the shared scene, and the recorded requests show the outcome.
 * Ambiences replace one another on a single source, whereas breaths and switch effects are
 * one-shots that may overlap. Random values are queued ahead of the calls that draw them.
 */
#include "Scripts/Game/Audio/UnderWaterAudioSystem.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/Scripts/Game/Audio/AudioTestScene.h"

namespace {

using audio_test::AudioScene;

struct UnderWaterAudioSystemTest : AudioScene {
    void SetUp() override {
        Build();
        // Volumes are loaded up front, which is why the requests below all read volume=1.
        audio->Load();
    }
};

TEST_F(UnderWaterAudioSystemTest, TheAmbiencesTakeTurnsOnTheAmbienceSourceFromARandomTime) {
    // Becomes the start offset of the next ambience, so it has to be queued before the call.
    random.PushFloat(2.5f);
    underWater->PlayOverWaterAmbience();
    random.PushFloat(6.0f);
    underWater->PlayUnderWaterAmbience();
    underWater->StopStopAmbience();
    EXPECT_FALSE(Source("AmbienceSource").IsPlaying());
    // The second ambience stops the first by itself; the explicit stop accounts for the last line
    // alone.
    EXPECT_EQ(Requests(), (std::vector<std::string>{
                              "Start AmbienceSource Surf volume=1 loop=1 offset=2.5",
                              "Stop AmbienceSource Surf",
                              "Start AmbienceSource Deep volume=1 loop=1 offset=6",
                              "Stop AmbienceSource Deep",
                          }));
}

TEST_F(UnderWaterAudioSystemTest, BreathsAndSwitchEffectsPickARandomClip) {
    // One value for several draws: the first breath takes index 1, Breath2, and the later picks
    // fall back to index 0.
    random.PushInt(1);
    underWater->PlayUnderWaterBreathEffectSound();
    underWater->PlayUnderWaterBreathEffectSound();
    underWater->PlayOverWaterSwitchEffectSound();
    underWater->PlayUnderWaterSwitchEffectSound();
    // Two and not four, because the switch effects play on the general sound source. Stopping the
    // underwater sounds therefore leaves the splashes alone.
    EXPECT_EQ(Source("UnderWaterSource").PlayingOneShots(), 2);
    underWater->StopUnderWaterSounds();
    EXPECT_EQ(Source("UnderWaterSource").PlayingOneShots(), 0);
    EXPECT_EQ(Requests(), (std::vector<std::string>{
                              "Start UnderWaterSource Breath2 volume=1 loop=0 offset=0",
                              "Start UnderWaterSource Breath1 volume=1 loop=0 offset=0",
                              "Start SoundSource SplashUp volume=1 loop=0 offset=0",
                              "Start SoundSource SplashDown volume=1 loop=0 offset=0",
                              "Stop UnderWaterSource Breath2",
                              "Stop UnderWaterSource Breath1",
                          }));
}

struct EmptyClipListsTest : AudioScene {
    void SetUp() override {
        // One track is kept, and the three lists that the underwater system picks from are empty.
        Build({"SeaSong"}, {}, {}, {});
        audio->Load();
    }
};

TEST_F(EmptyClipListsTest, AnEmptyListLogsAndPlaysNothing) {
    game::UnderWaterAudioSystem& system = *underWater;
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"breath", [&] { system.PlayUnderWaterBreathEffectSound(); }},
        {"over water", [&] { system.PlayOverWaterSwitchEffectSound(); }},
        {"under water", [&] { system.PlayUnderWaterSwitchEffectSound(); }},
    };
    for (const auto& [name, play] : cases) {
        SCOPED_TRACE(name);
        // Each case must log its own single error, so the one before it is removed first.
        log.Clear();
        play();
        EXPECT_EQ(log.Texts(eng::LogLevel::Error),
                  (std::vector<std::string>{"RandomItem. The list is empty"}));
        // The requests are not cleared between cases, so this covers the earlier ones as well.
        EXPECT_TRUE(Requests().empty());
    }
}

}  // namespace
