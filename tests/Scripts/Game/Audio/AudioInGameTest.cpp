#include <string>
#include <vector>

#include "Scripts/Game/Audio/AudioSystem.h"
#include "engine/audio/Audio.h"
#include "tests/support/GameFixture.h"

namespace {

using testing_support::GameFixture;

// The game scene's own sources and clips: the music starts in the post-start sequence somewhere inside a
// track, and a first run writes no volume.
TEST_F(GameFixture, TheStartUpPlaysMusicFromTheSceneAndStoresNoVolume) {
    LoadScene();
    RunStartUp();
    Frames(4);
    const auto& voices = tw.world.Service<eng::Audio>().Recorder().Voices();
    std::vector<std::string> music;
    for (const auto& voice : voices)
        if (voice.source == "MusicSource") music.push_back(voice.clip);
    ASSERT_EQ(music.size(), 1u) << ::testing::PrintToString(
        tw.world.Service<eng::Audio>().Recorder().Requests());
    EXPECT_TRUE(music[0] == "SeaSong" || music[0] == "DeepSong") << music[0];
    EXPECT_FALSE(tw.store.HasKey(game::AudioSystem::MUSIC_KEY));
    EXPECT_FALSE(tw.store.HasKey(game::AudioSystem::AUDIO_KEY));
    EXPECT_FLOAT_EQ(game->GetAudioSystem()->GetMusicVolume(), 1.0f);
    for (const std::string& line : log.Texts(eng::LogLevel::Warning))
        EXPECT_EQ(line.find("AudioSource"), std::string::npos) << line;
    EXPECT_FALSE(log.Contains("RandomItem. The list is empty"));
}

// The first switch of a game brings the over-water ambience, without the switch effect; the skipped intro's
// ship hum and the creation window's closing click come before it and its exit sound after.
TEST_F(GameFixture, TheFirstGameplayPlaysTheOverWaterAmbience) {
    LoadScene();
    RunStartUp();
    PassStartGates();
    Frames(4);
    std::vector<std::string> heard;
    for (const auto& voice : tw.world.Service<eng::Audio>().Recorder().Voices())
        if (voice.source != "MusicSource") heard.push_back(voice.source + " " + voice.clip);
    EXPECT_EQ(heard, (std::vector<std::string>{"ShipHum ShipHum", "SoundSource Click",
                                               "AmbienceSource OverWaterAmbience", "SoundSource ExitRoom"}));
}

}  // namespace
