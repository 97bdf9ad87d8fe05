#include "engine/audio/sdl/SdlAudioOutput.h"

#include <unistd.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/TestWorld.h"

namespace {

bool HeardSomething(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t count = bytes.size() / sizeof(float);
    const auto* samples = reinterpret_cast<const float*>(bytes.data());
    for (std::size_t i = 0; i < count; ++i)
        if (samples[i] > 0.05f) return true;
    return false;
}

void PlayTone(testing_support::TestWorld& tw) {
    auto& clip = tw.world.CreateObject("Tone").AddComponent<eng::AudioClip>();
    eng::SoundLayer layer;
    layer._wave = "square";
    layer._gain = 0.5f;
    clip.SetLayers({layer});
    clip.SetLength(2.0f);
    auto& source = tw.world.CreateObject("Speaker").AddComponent<eng::AudioSource>();
    source.PlayOneShot(&clip);
}

void WaitToHear(const std::filesystem::path& file) {
    for (int i = 0; i < 100 && !HeardSomething(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// SDL's disk driver stands in for a sound card: what the mixer sends to the device lands in a file. Opened at
// once, or on its own thread with the game playing a sound before the device is known to be open.
TEST(SdlAudioOutputTest, AClipPlayedThroughTheDeviceReachesItsOutput) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "opened on a thread" : "opened at once");
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("undersea-audio-" + std::to_string(getpid()) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        testing_support::TestWorld tw;
        eng::Audio& audio = tw.world.Service<eng::Audio>();
        if (background) {
            eng::SdlAudioOpening opening(audio);
            EXPECT_TRUE(audio.HasOwnBackend());
            PlayTone(tw);
            ASSERT_EQ(opening.Poll(true), eng::SdlAudioOpening::State::Open) << opening.Error();
            EXPECT_EQ(opening.Poll(), eng::SdlAudioOpening::State::Open);
            EXPECT_EQ(opening.Output()->Description().rfind("disk, ", 0), 0u)
                << opening.Output()->Description();
            WaitToHear(file);
        } else {
            std::string error;
            auto output = eng::SdlAudioOutput::Open(audio, error);
            ASSERT_NE(output, nullptr) << error;
            EXPECT_EQ(&audio.Backend(), &output->Mixer());
            EXPECT_EQ(output->Description().rfind("disk, ", 0), 0u) << output->Description();
            PlayTone(tw);
            WaitToHear(file);
        }
        EXPECT_FALSE(audio.HasOwnBackend());
        EXPECT_TRUE(HeardSomething(file));
        std::filesystem::remove(file);
    }
}

// No sound system: the game keeps the recording backend, whether the answer came or the window closed first.
TEST(SdlAudioOutputTest, WithoutADeviceTheWorldGetsItsRecordingBackendBack) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing_support::TestWorld tw;
    eng::Audio& audio = tw.world.Service<eng::Audio>();
    {
        eng::SdlAudioOpening opening(audio);
        PlayTone(tw);
        EXPECT_EQ(opening.Poll(true), eng::SdlAudioOpening::State::Failed);
        EXPECT_FALSE(opening.Error().empty());
        EXPECT_EQ(opening.Output(), nullptr);
        EXPECT_FALSE(audio.HasOwnBackend());
    }
    {
        eng::SdlAudioOpening closedFirst(audio);
        EXPECT_TRUE(audio.HasOwnBackend());
    }
    EXPECT_FALSE(audio.HasOwnBackend());
    std::string error;
    EXPECT_EQ(eng::SdlAudioOutput::Open(audio, error), nullptr);
    EXPECT_FALSE(error.empty());
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
