/*
 * Plays clips through an audio source and checks both its own state and the requests that reach
 * the backend. The world's default backend here records voices and request texts instead of
 * sounding them, so the tests read those back. Time passes in frames of a quarter second, which
 * end clips and carry moved positions to the backend. A source has one main voice, started by
 * Play, and any number of one-shots beside it; volume and Stop affect both kinds.
 */
#include "engine/audio/AudioSource.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Log.h"
#include "tests/support/TestWorld.h"

namespace {

// Quarter-second frames: exact in binary, so clip ends land on known frames.
constexpr float kDt = 0.25f;

struct AudioSourceTest : ::testing::Test {
    testing_support::TestWorld tw;
    eng::LogCapture log;
    eng::AudioSource& source = tw.world.CreateObject("Speaker").AddComponent<eng::AudioSource>();

    // Gives the clip an object of its own, so that a test can destroy it apart from the source.
    // The length alone is enough for the recording backend.
    eng::AudioClip& Clip(const std::string& name, float length) {
        auto& clip = tw.world.CreateObject(name).AddComponent<eng::AudioClip>();
        clip.SetLength(length);
        return clip;
    }
    eng::RecordingAudioBackend& Recorder() { return tw.world.Service<eng::Audio>().Recorder(); }
    // The cast drops a fraction of a frame, so pass multiples of 0.25.
    void Seconds(float seconds) { tw.Frames(static_cast<int>(seconds / kDt), kDt); }
};

TEST_F(AudioSourceTest, OneShotsOverlapAndEndAfterTheirLength) {
    eng::AudioClip& shortClip = Clip("Click", 0.5f);
    eng::AudioClip& longClip = Clip("Whale", 2.0f);
    source.PlayOneShot(&shortClip);
    source.PlayOneShot(&longClip);
    source.PlayOneShot(&shortClip);
    EXPECT_EQ(source.PlayingOneShots(), 3);
    // One-shots do not count as playing; that is said of the main clip.
    EXPECT_FALSE(source.IsPlaying());
    Seconds(0.5f);
    // Both clicks have ended after half a second, and the whale ends 1.5 seconds later.
    EXPECT_EQ(source.PlayingOneShots(), 1);
    Seconds(1.5f);
    EXPECT_EQ(source.PlayingOneShots(), 0);
    EXPECT_EQ(Recorder().Requests(), (std::vector<std::string>{
                                         "Start Speaker Click volume=1 loop=0 offset=0",
                                         "Start Speaker Whale volume=1 loop=0 offset=0",
                                         "Start Speaker Click volume=1 loop=0 offset=0",
                                     }));
}

TEST_F(AudioSourceTest, PlayStartsAtTheOffsetAndEndsWithTheRestOfTheClip) {
    source.SetClip(&Clip("Song", 4.0f));
    // Set before Play, this is the starting offset; the 4-second clip then has one second left,
    // which the two waits below use up.
    source.SetTime(3.0f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 3.0f);
    Seconds(0.75f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 3.75f);
    Seconds(0.25f);
    EXPECT_FALSE(source.IsPlaying());
    // The offset was used up: the next play begins at the start.
    source.Play();
    EXPECT_EQ(Recorder().Requests().back(), "Start Speaker Song volume=1 loop=0 offset=0");
}

TEST_F(AudioSourceTest, ALoopPlaysUntilStoppedAndStopEndsTheOneShotsToo) {
    source.SetClip(&Clip("Loop", 1.0f));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(&Clip("Bubbles", 5.0f));
    Seconds(3.0f);
    EXPECT_TRUE(source.IsPlaying());
    // Three seconds are three whole laps of the one-second clip, so the time is back at 0.
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PlayingOneShots(), 0);
    // Stop ends the main voice first, then the one-shots.
    EXPECT_EQ(Recorder().Requests(), (std::vector<std::string>{
                                         "Start Speaker Loop volume=1 loop=1 offset=0",
                                         "Start Speaker Bubbles volume=1 loop=0 offset=0",
                                         "Stop Speaker Loop",
                                         "Stop Speaker Bubbles",
                                     }));
}

// A world torn down under water: the ambience's clip object goes before its playing source, whose stop must
// not read the clip any more (the sanitizer build catches a read).
TEST_F(AudioSourceTest, ASourceWhoseClipWentFirstStillStopsItsVoice) {
    eng::AudioClip& clip = Clip("Ambience", 1.0f);
    source.SetClip(&clip);
    source.SetLoop(true);
    source.Play();
    // Destroyed at once and in this order; the source's own destruction then has to send the stop,
    // and the clip's name in it must come from what was kept at the start.
    tw.world.DestroyImmediate(&clip.Object());
    tw.world.DestroyImmediate(&source.Object());
    EXPECT_EQ(Recorder().Requests().back(), "Stop Speaker Ambience");
}

TEST_F(AudioSourceTest, VolumeReachesEverythingPlayingAndIsClamped) {
    source.SetClip(&Clip("Loop", 1.0f));
    source.SetLoop(true);
    source.Play();
    source.PlayOneShot(&Clip("Click", 2.0f), 0.5f);
    struct Case {
        float asked;
        float kept;
    };
    // Volume is held between 0 and 1. A one-shot's own 0.5 multiplies it: 0.4 gives 0.2, and 3 is
    // kept as 1 and gives 0.5.
    for (const Case& c : {Case{0.4f, 0.4f}, Case{-1.0f, 0.0f}, Case{3.0f, 1.0f}}) {
        SCOPED_TRACE(c.asked);
        source.SetVolume(c.asked);
        EXPECT_FLOAT_EQ(source.Volume(), c.kept);
        // Voices stand in the order they were started: the loop first, the click second.
        EXPECT_FLOAT_EQ(Recorder().Voices()[0].volume, c.kept);
        EXPECT_FLOAT_EQ(Recorder().Voices()[1].volume, c.kept * 0.5f);
    }
}

TEST_F(AudioSourceTest, ANewClipStopsTheOneThatPlays) {
    eng::AudioClip& first = Clip("First", 10.0f);
    source.SetClip(&first);
    source.Play();
    // Setting a different clip does not start it; a new Play is needed.
    source.SetClip(&Clip("Second", 10.0f));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(Recorder().Requests().back(), "Stop Speaker First");
}

TEST_F(AudioSourceTest, NothingToPlayIsAWarningAndNoVoice) {
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_EQ(log.Texts(eng::LogLevel::Warning), (std::vector<std::string>{
                                                     "AudioSource.Play. No clip on Speaker",
                                                     "AudioSource.PlayOneShot. No clip for Speaker",
                                                 }));
    // The warnings come from the source itself, and no request gets as far as the backend.
    EXPECT_TRUE(Recorder().Voices().empty());
}

TEST_F(AudioSourceTest, DisablingTheObjectStopsItsSound) {
    source.SetClip(&Clip("Loop", 1.0f));
    source.SetLoop(true);
    source.Play();
    source.Object().SetActive(false);
    EXPECT_FALSE(source.IsPlaying());
    // The recorder keeps a stopped voice in its list and marks it, so index 0 is still valid here.
    EXPECT_TRUE(Recorder().Voices()[0].stopped);
}

// A scene torn down from its last objects first can take a clip before the source that plays it; the source
// still stops its voice without reading the clip.
TEST_F(AudioSourceTest, ASourceWhoseClipIsGoneStillStops) {
    eng::AudioClip& clip = Clip("Song", 30.0f);
    source.SetClip(&clip);
    source.Play();
    // Unlike DestroyImmediate, this waits for the end of the frame, hence the one frame below. The
    // 30-second clip cannot end by itself in that time.
    tw.world.Destroy(&clip.Object());
    Seconds(0.25f);  // gone at the end of the frame
    source.Object().SetActive(false);
    EXPECT_TRUE(Recorder().Voices()[0].stopped);
}

TEST_F(AudioSourceTest, ASpatialSourceCarriesItsPositionAndTheListenerItsOwn) {
    auto& ears = tw.world.CreateObject("Camera").AddComponent<eng::AudioListener>();
    ears.Object().GetTransform().SetPosition({0, 2, 0});
    source.SetSpatial(true);
    source.Object().GetTransform().SetPosition({5, 0, 0});
    source.SetClip(&Clip("Loop", 1.0f));
    source.SetLoop(true);
    source.Play();
    EXPECT_TRUE(Recorder().Voices()[0].spatial);
    // The position goes along with the start, before any frame has run; later moves need a frame
    // to get through.
    EXPECT_EQ(Recorder().Voices()[0].position, eng::Vector3(5, 0, 0));
    source.Object().GetTransform().SetPosition({6, 0, 0});
    ears.Object().GetTransform().SetPosition({1, 2, 3});
    tw.Frames(1, kDt);
    EXPECT_EQ(Recorder().Voices()[0].position, eng::Vector3(6, 0, 0));
    EXPECT_TRUE(Recorder().HasListener());
    EXPECT_EQ(Recorder().ListenerPosition(), eng::Vector3(1, 2, 3));
    ears.Object().SetActive(false);
    // No frame runs in between: switching the listener off takes it from the backend right away.
    EXPECT_FALSE(Recorder().HasListener());
}

// A backend that plays samples gets them; the recording one never makes clips build them.
class SampleBackend final : public eng::AudioBackend {
public:
    bool PlaysSamples() const override { return true; }
    void Start(const eng::VoiceStart& voice) override { started.push_back(voice.samples); }
    void Stop(eng::VoiceId) override {}
    void SetVolume(eng::VoiceId, float) override {}
    void SetPosition(eng::VoiceId, eng::Vector3) override {}
    void SetListener(eng::Vector3, eng::Vector3) override {}
    void ClearListener() override {}
    std::vector<std::shared_ptr<const eng::AudioSamples>> started;
};

TEST_F(AudioSourceTest, OnlyABackendThatPlaysSamplesGetsThem) {
    eng::AudioClip& clip = Clip("Tone", 0.5f);
    // Gives the clip a layer to build its samples from.
    clip.SetLayers({eng::SoundLayer{}});
    source.PlayOneShot(&clip);
    SampleBackend backend;
    eng::Audio& audio = tw.world.Service<eng::Audio>();
    audio.SetBackend(&backend);
    source.PlayOneShot(&clip);
    // Goes back to the recorder before the local backend is destroyed; the world and the source
    // outlive it and would otherwise hold a dangling pointer.
    audio.SetBackend(nullptr);
    ASSERT_EQ(backend.started.size(), 1u);
    ASSERT_NE(backend.started[0], nullptr);
    // Half a second of sound is half the sample rate in samples.
    EXPECT_EQ(backend.started[0]->samples.size(), static_cast<std::size_t>(eng::AudioClip::kSampleRate / 2));
    // The first one-shot alone went to the recorder; the second reached just the other backend.
    EXPECT_EQ(Recorder().Voices().size(), 1u);
}

}  // namespace
