/*
 * Plays a tone through the SDL output and reads it back from the file that SDL's disk driver
 * writes, so no sound card is needed. SDL_AUDIODRIVER and SDL_DISKAUDIOFILE pick driver and file;
 * they are process-wide and have to be set before an output or an opening is created. A device can
 * be opened directly with SdlAudioOutput::Open or on a thread with SdlAudioOpening. Either way the
 * world's Audio service is lent another backend for as long as the output or opening lives, and
 * HasOwnBackend shows whether the loan is still on.
 */
#include "engine/audio/sdl/SdlAudioOutput.h"

#include <unistd.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/TestWorld.h"

namespace {

// Reads the whole file as raw native floats, so it relies on the device being fed float samples.
// Integer division drops a half-written last sample: 10 bytes count as 2 samples. A file that is
// missing or still empty gives false.
bool HeardSomething(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::size_t count = bytes.size() / sizeof(float);
    const auto* samples = reinterpret_cast<const float*>(bytes.data());
    for (std::size_t i = 0; i < count; ++i)
        if (samples[i] > 0.05f) return true;
    return false;
}

// The gain of 0.5 lies well above the 0.05 that HeardSomething asks for. Clip and speaker belong
// to the world, so nothing has to be kept here, and a second call on the same world adds a second
// pair.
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

// Gives up after 100 rounds of 50 ms, about 5 seconds, without reporting it; the caller has to
// check HeardSomething itself.
void WaitToHear(const std::filesystem::path& file) {
    for (int i = 0; i < 100 && !HeardSomething(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// SDL's disk driver stands in for a sound card: what the mixer sends to the device lands in a file. Opened at
// once, or on its own thread with the game playing a sound before the device is known to be open.
TEST(SdlAudioOutputTest, AClipPlayedThroughTheDeviceReachesItsOutput) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "opened on a thread" : "opened at once");
        // The process id keeps test processes that run side by side out of each other's file.
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("undersea-audio-" + std::to_string(getpid()) + ".raw");
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        // Declared outside the branches so that it outlives the opening or output, which works on
        // the world's Audio.
        testing_support::TestWorld tw;
        eng::Audio& audio = tw.world.Service<eng::Audio>();
        if (background) {
            eng::SdlAudioOpening opening(audio);
            EXPECT_TRUE(audio.HasOwnBackend());
            PlayTone(tw);
            ASSERT_EQ(opening.Poll(true), eng::SdlAudioOpening::State::Open) << opening.Error();
            EXPECT_EQ(opening.Poll(), eng::SdlAudioOpening::State::Open);
            // Searching backwards from position 0 can match at the very start alone, which makes
            // this a "starts with" check.
            EXPECT_EQ(opening.Output()->Description().rfind("disk, ", 0), 0u)
                << opening.Output()->Description();
            // Has to wait inside the block: the device stops writing once the opening is
            // destroyed.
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
        // The second pass uses the same name, and a leftover file would count as heard before
        // anything had played.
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
        // The failed opening is still alive here, so the backend came back with the answer and not
        // through the destructor.
        EXPECT_FALSE(audio.HasOwnBackend());
    }
    {
        // Never polled: the destructor alone has to undo the loan, whatever the thread has found
        // out by then.
        eng::SdlAudioOpening closedFirst(audio);
        EXPECT_TRUE(audio.HasOwnBackend());
    }
    EXPECT_FALSE(audio.HasOwnBackend());
    std::string error;
    EXPECT_EQ(eng::SdlAudioOutput::Open(audio, error), nullptr);
    EXPECT_FALSE(error.empty());
    unsetenv("SDL_AUDIODRIVER");
}

// A sound system that hangs in its probe does not hold up quitting: the game gets its recording backend back
// and goes; the probe, answering long after the world is gone, closes what it opened and frees what it shared.
TEST(SdlAudioOutputTest, QuittingDoesNotWaitForASoundSystemThatHangs) {
    // Holds the probe back until the test lets it go. The flag is what counts, since a condition
    // variable may wake without cause or be notified before anyone waits.
    struct Gate {
        std::mutex mutex;
        std::condition_variable opened;
        bool open = false;
    };
    struct Case {
        const char* what;
        const char* driver;
        eng::SdlAudioOpening::State late;
    };
    const Case cases[] = {
        {"a device opens at last", "disk", eng::SdlAudioOpening::State::Open},
        {"no device opens at last", "no-such-driver", eng::SdlAudioOpening::State::Failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file =
            std::filesystem::temp_directory_path() / ("undersea-audio-hang-" + std::to_string(getpid()) + ".raw");
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        auto gate = std::make_shared<Gate>();
        // Watches the gate without owning it, so it expires exactly when the test and the probe
        // have both let go.
        const std::weak_ptr<Gate> shared = gate;
        // -1 means no answer yet. Atomic because the probe's thread writes it.
        auto late = std::make_shared<std::atomic<int>>(-1);
        // The probe holds the only other share of the gate.
        eng::SdlAudioOpening::Opener stuck = [gate, late](eng::SdlAudioOutput& output, std::string& error) {
            std::unique_lock lock(gate->mutex);
            gate->opened.wait(lock, [&] { return gate->open; });
            const bool opened = eng::SdlAudioOpening::OpenDevice(output, error);
            late->store(opened ? 1 : 0);
            return opened;
        };
        {
            auto tw = std::make_unique<testing_support::TestWorld>();
            eng::Audio& audio = tw->world.Service<eng::Audio>();
            const auto quitting = std::chrono::steady_clock::now();
            {
                // Moved, not copied: an opener left behind in this scope would keep its share of
                // the gate, and the expiry check below could not succeed.
                eng::SdlAudioOpening opening(audio, std::move(stuck), std::chrono::milliseconds(100));
                PlayTone(*tw);
                EXPECT_EQ(opening.Poll(), eng::SdlAudioOpening::State::Opening);
            }
            // Far below forever; the probe is still waiting on the gate.
            EXPECT_LT(std::chrono::steady_clock::now() - quitting, std::chrono::seconds(10));
            EXPECT_FALSE(audio.HasOwnBackend());
            // The service must still take sounds after the opening has gone.
            PlayTone(*tw);
            EXPECT_FALSE(shared.expired()) << "the probe's share outlives the opening";
        }
        {
            // The flag changes under the mutex, so the probe cannot miss it between testing the
            // flag and going to sleep. By now the world is destroyed.
            const std::lock_guard lock(gate->mutex);
            gate->open = true;
        }
        gate->opened.notify_all();
        // With the test's share dropped, the gate lives on through the probe alone. This has to
        // follow the notify, which still needs the pointer.
        gate.reset();
        for (int i = 0; i < 500 && !shared.expired(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(shared.expired()) << "the probe that answered late kept its state";
        // The probe stores its answer before its closure is freed, so an expired gate means the
        // value is final.
        EXPECT_EQ(late->load(), c.late == eng::SdlAudioOpening::State::Open ? 1 : 0);
        std::filesystem::remove(file);
    }
    unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
