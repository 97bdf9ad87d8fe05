/*
 * Checks the audio system against a small scene: volumes and their storage, nested mutes, pooled
 * positional and looped sounds, random starts and one-shots. Each test loads the volumes first,
 * then calls the system and reads the result from the sources, the store, the log or the recorded
 * list of requests. That list is compared whole and in order, so an extra start or a missing stop
 * fails a test as surely as a wrong clip. Random draws are queued before the call that uses them.
 */
#include "Scripts/Game/Audio/AudioSystem.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/Scripts/Game/Audio/AudioTestScene.h"

namespace {

using audio_test::AudioScene;

struct AudioSystemTest : AudioScene {
    void SetUp() override { Build(); }

    // These six follow the sound volume; the music source has a volume of its own and is checked
    // separately.
    static constexpr const char* kSoundSources[] = {"SoundSource",        "AmbienceSource",
                                                    "UnderWaterSource",   "LowHealthLoopSource",
                                                    "LoopedSoundSource1", "LoopedSoundSource2"};
    void ExpectVolumes(float sound, float music) {
        for (const char* name : kSoundSources) {
            SCOPED_TRACE(name);
            EXPECT_FLOAT_EQ(Source(name).Volume(), sound);
        }
        EXPECT_FLOAT_EQ(Source("MusicSource").Volume(), music);
    }
};

TEST_F(AudioSystemTest, AFirstRunHearsFullVolumesAndWritesNothingUntilAVolumeIsSet) {
    // A value other than the default shows that loading really writes to the sources, even with
    // nothing stored.
    Source("SoundSource").SetVolume(0.2f);
    audio->Load();
    ExpectVolumes(1.0f, 1.0f);
    EXPECT_FLOAT_EQ(audio->GetAudioVolume(), 1.0f);
    EXPECT_FLOAT_EQ(audio->GetMusicVolume(), 1.0f);
    // Falling back to 1 must not store it: a missing key is how a first run stays distinguishable
    // from a chosen volume.
    EXPECT_FALSE(store.HasKey("Music"));
    EXPECT_FALSE(store.HasKey("Sound"));

    audio->SetMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(store.GetFloat("Music"), 0.3f);
    // Setting one volume stores that key alone and leaves the other unset.
    EXPECT_FALSE(store.HasKey("Sound"));
    ExpectVolumes(1.0f, 0.3f);

    audio->SetAudioVolume(0.6f);
    EXPECT_FLOAT_EQ(store.GetFloat("Sound"), 0.6f);
    ExpectVolumes(0.6f, 0.3f);
}

TEST_F(AudioSystemTest, LoadAppliesTheStoredVolumes) {
    // Two different values would expose a swap of the keys or of the sources.
    store.SetFloat("Music", 0.25f);
    store.SetFloat("Sound", 0.5f);
    audio->Load();
    ExpectVolumes(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(audio->GetAudioVolume(), 0.5f);
    EXPECT_FLOAT_EQ(audio->GetMusicVolume(), 0.25f);
}

TEST_F(AudioSystemTest, MutesNestAndOnlyTheLastUnMuteBringsTheVolumesBack) {
    store.SetFloat("Music", 0.4f);
    store.SetFloat("Sound", 0.8f);
    audio->Load();
    struct Step {
        // Serves both as the trace label and as the choice of method in the loop.
        const char* call;
        bool muted;
        float sound;
        float music;
    };
    // Mutes are counted. The surplus UnMute at the start must not go below zero, or the first Mute
    // after it would not silence anything. Three Mutes then need three UnMutes: the first two
    // leave the volume at 0, the third restores 0.8 and 0.4, and one more changes nothing.
    const Step steps[] = {
        {"UnMute", false, 0.8f, 0.4f},  // without a Mute: nothing
        {"Mute", true, 0.0f, 0.0f},    {"Mute", true, 0.0f, 0.0f},   {"Mute", true, 0.0f, 0.0f},
        {"UnMute", true, 0.0f, 0.0f},  {"UnMute", true, 0.0f, 0.0f}, {"UnMute", false, 0.8f, 0.4f},
        {"UnMute", false, 0.8f, 0.4f},
    };
    int index = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(fmt::format("step {}: {}", index++, step.call));
        if (std::string_view(step.call) == "Mute")
            audio->Mute();
        else
            audio->UnMute();
        EXPECT_EQ(audio->IsMuted(), step.muted);
        ExpectVolumes(step.sound, step.music);
        EXPECT_FLOAT_EQ(audio->GetAudioVolume(), step.sound);
        EXPECT_FLOAT_EQ(audio->GetMusicVolume(), step.music);
    }
    // Muting touches what is heard and what the getters return, not what is stored; otherwise a
    // game closed while muted would start silent.
    EXPECT_FLOAT_EQ(store.GetFloat("Sound"), 0.8f);
    EXPECT_FLOAT_EQ(store.GetFloat("Music"), 0.4f);
}

TEST_F(AudioSystemTest, AVolumeSetWhileMutedSoundsAtOnceAndStaysAfterTheUnMute) {
    audio->Load();
    audio->Mute();
    audio->SetAudioVolume(0.4f);
    EXPECT_TRUE(audio->IsMuted());
    // The new sound volume is heard although the system still counts as muted, while the music
    // stays at 0. After the UnMute the music returns to its default of 1 and the sound keeps 0.4,
    // not the 1 it had before the mute.
    ExpectVolumes(0.4f, 0.0f);
    audio->UnMute();
    EXPECT_FALSE(audio->IsMuted());
    ExpectVolumes(0.4f, 1.0f);
}

TEST_F(AudioSystemTest, PositionalCopiesPlayAtTheStoredVolumeWhileMutedAndGoBackToThePool) {
    struct Case {
        bool far;
        const char* copy;
    };
    const Case cases[] = {{false, "Near (copy)"}, {true, "Far (copy)"}};
    auto play = [this](const Case& c, eng::AudioClip* clip, eng::Vector3 point) {
        if (c.far)
            audio->PlayFarAudible3dSound(clip, point);
        else
            audio->PlayNearAudible3dSound(clip, point);
    };
    audio->Load();
    // This must come before the Mute: it stores the 0.7 that the copies are expected to use while
    // the ordinary sources are at 0.
    audio->SetAudioVolume(0.7f);
    audio->Mute();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        // Without this the second case would also find the voices of the first, and the count of
        // one would fail.
        Recorder().Clear();
        play(c, Clip("Crack"), {3, 4, 5});
        ASSERT_EQ(Recorder().Voices().size(), 1u);
        const auto& voice = Recorder().Voices()[0];
        EXPECT_EQ(voice.source, c.copy);
        EXPECT_EQ(voice.clip, "Crack");
        EXPECT_FLOAT_EQ(voice.volume, 0.7f);
        EXPECT_TRUE(voice.spatial);
        EXPECT_EQ(voice.position, eng::Vector3(3, 4, 5));
        eng::SceneObject* copy = world.Find(fmt::format("Audio/{}", c.copy));
        ASSERT_NE(copy, nullptr);
        // Crack lasts 1.5 seconds. After 1.25 the copy is still in use; after another 0.5, 1.75 in
        // total, the clip has ended and the copy is inactive again.
        Seconds(1.25f);
        EXPECT_TRUE(copy->ActiveSelf());
        Seconds(0.5f);
        EXPECT_FALSE(copy->ActiveSelf());
        // The returned copy serves the next sound.
        play(c, Clip("Click"), {0, 0, 0});
        // The same object becoming active again shows reuse; a newly made copy would leave this
        // one inactive.
        EXPECT_TRUE(copy->ActiveSelf());
        EXPECT_EQ(Recorder().Voices().back().source, c.copy);
    }
    ExpectVolumes(0.0f, 0.0f);
}

TEST_F(AudioSystemTest, TheLoopedPoolRefusesWhenFullAndStopsOnlyAPlayingClip) {
    audio->Load();
    audio->PlayLoopedSound(Clip("Engine"));
    audio->PlayLoopedSound(Clip("Pump"));
    // Both sources are taken, so Drill is refused with an error and no request. Once Engine stops,
    // the next Drill gets the first source.
    audio->PlayLoopedSound(Clip("Drill"));
    audio->StopLoopedSound(Clip("Engine"));
    audio->PlayLoopedSound(Clip("Drill"));
    audio->StopLoopedSound(Clip("Pump"));
    // Pump no longer plays on either source, so this second stop logs an error and adds no
    // request.
    audio->StopLoopedSound(Clip("Pump"));
    EXPECT_EQ(log.Texts(eng::LogLevel::Error),
              (std::vector<std::string>{
                  "PlayLoopedSound. No free looped sources",
                  "StopLoopedSound. No target looped source. audioClip: Pump",
              }));
    EXPECT_EQ(Requests(), (std::vector<std::string>{
                              "Start LoopedSoundSource1 Engine volume=1 loop=1 offset=0",
                              "Start LoopedSoundSource2 Pump volume=1 loop=1 offset=0",
                              "Stop LoopedSoundSource1 Engine",
                              "Start LoopedSoundSource1 Drill volume=1 loop=1 offset=0",
                              "Stop LoopedSoundSource2 Pump",
                          }));
    // Stopping also takes the clip off the source, not just the playback.
    EXPECT_EQ(Source("LoopedSoundSource2").Clip(), nullptr);
    EXPECT_TRUE(Source("LoopedSoundSource1").IsPlaying());
}

TEST_F(AudioSystemTest, MusicAndAmbienceStartAtARandomTimeOfARandomClip) {
    audio->Load();
    // The integer picks the track, index 1 being DeepSong, and the float is the start time within
    // it. Ambience is given its clip, so it draws a float alone.
    random.PushInt(1);
    random.PushFloat(7.5f);
    audio->PostStartGame();
    random.PushFloat(3.25f);
    audio->PlayAmbience(Clip("Deep"));
    // The scripted source falls back to the low bound: the only case that starts at the beginning.
    audio->PlayMusic();
    // The last PlayMusic has no queued values and gets index 0 and time 0, hence SeaSong from its
    // beginning. The running track is stopped before the new one starts.
    EXPECT_EQ(Requests(), (std::vector<std::string>{
                              "Start MusicSource DeepSong volume=1 loop=1 offset=7.5",
                              "Start AmbienceSource Deep volume=1 loop=1 offset=3.25",
                              "Stop MusicSource DeepSong",
                              "Start MusicSource SeaSong volume=1 loop=1 offset=0",
                          }));
    EXPECT_FLOAT_EQ(Source("AmbienceSource").Time(), 3.25f);
    audio->StopMusic();
    EXPECT_FALSE(Source("MusicSource").IsPlaying());
}

TEST_F(AudioSystemTest, TheFixedSoundsOverlapOnTheSharedSource) {
    audio->Load();
    audio->PlayClickSound();
    audio->PlayTestSound();
    audio->PlayCongratsSound();
    audio->PlayShortMessageSound();
    audio->PlayRecipeResearchedSound();
    audio->PlaySound(Clip("Click"));
    audio->PlayAmbienceShortSound(Clip("Crack"));
    // Six of the seven calls share this source, and none cuts off another; the ambience short
    // sound goes to the ambience source.
    EXPECT_EQ(Source("SoundSource").PlayingOneShots(), 6);
    EXPECT_EQ(Requests(), (std::vector<std::string>{
                              "Start SoundSource Click volume=1 loop=0 offset=0",
                              "Start SoundSource Test volume=1 loop=0 offset=0",
                              "Start SoundSource Congrats volume=1 loop=0 offset=0",
                              "Start SoundSource ShortMessage volume=1 loop=0 offset=0",
                              "Start SoundSource RecipeResearched volume=1 loop=0 offset=0",
                              "Start SoundSource Click volume=1 loop=0 offset=0",
                              "Start AmbienceSource Crack volume=1 loop=0 offset=0",
                          }));
}

TEST_F(AudioSystemTest, TheLowHealthLoopStartsAndStops) {
    audio->Load();
    audio->PlayLowHealthLoopSound();
    // Three times the length of the one-second Heartbeat clip, so it can still be playing only
    // because it loops.
    Seconds(3.0f);
    EXPECT_TRUE(Source("LowHealthLoopSource").IsPlaying());
    audio->StopLowHealthLoopSound();
    EXPECT_FALSE(Source("LowHealthLoopSource").IsPlaying());
    EXPECT_EQ(Requests(), (std::vector<std::string>{
                              "Start LowHealthLoopSource Heartbeat volume=1 loop=1 offset=0",
                              "Stop LowHealthLoopSource Heartbeat",
                          }));
}

struct EmptyMusicTest : AudioScene {
    // The empty list replaces the music tracks; the other clip lists keep their defaults.
    void SetUp() override { Build({}); }
};

TEST_F(EmptyMusicTest, NoTracksLogsAndPlaysNothing) {
    audio->Load();
    audio->PostStartGame();
    // One error, from the failed pick, and no start with a null clip.
    EXPECT_EQ(log.Texts(eng::LogLevel::Error), (std::vector<std::string>{"RandomItem. The list is empty"}));
    EXPECT_TRUE(Requests().empty());
}

}  // namespace
