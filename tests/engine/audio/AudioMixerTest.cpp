/*
 * Mixes small hand-made clips into a buffer and compares the result with sums worked out by hand.
 * The helpers build samples and voices and call the mixer for a number of stereo frames. Most
 * mixers here run at 4 frames a second, so one sample is a quarter second and a whole clip fits in
 * a few numbers. Mixing also moves the voices on, so successive Mix calls in a test continue from
 * each other.
 */
#include "engine/audio/AudioMixer.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"

namespace {

std::shared_ptr<const eng::AudioSamples> Samples(std::vector<float> values, int rate) {
    auto samples = std::make_shared<eng::AudioSamples>();
    samples->sampleRate = rate;
    samples->samples = std::move(values);
    return samples;
}

eng::VoiceStart Voice(eng::VoiceId id, std::shared_ptr<const eng::AudioSamples> samples) {
    eng::VoiceStart start;
    start.id = id;
    start.samples = std::move(samples);
    return start;
}

std::vector<float> Mix(eng::AudioMixer& mixer, int frames) {
    // Left and right alternate, two floats per frame. The 9 is no expected output, so a value the
    // mixer failed to write stands out.
    std::vector<float> out(2 * static_cast<std::size_t>(frames), 9.0f);
    mixer.Mix(out.data(), frames);
    return out;
}

TEST(AudioMixerTest, AVoicePlaysFromItsOffsetInBothEarsAndEnds) {
    eng::AudioMixer mixer(4);
    eng::VoiceStart start = Voice(1, Samples({0.1f, 0.2f, 0.3f, 0.4f}, 4));
    start.offset = 0.5f;
    start.volume = 0.5f;
    mixer.Start(start);
    const std::vector<float> out = Mix(mixer, 4);
    // Half a second at 4 samples a second skips two samples; 0.3 and 0.4 at half volume remain,
    // then silence.
    const std::vector<float> expected = {0.15f, 0.15f, 0.2f, 0.2f, 0.0f, 0.0f, 0.0f, 0.0f};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
    EXPECT_EQ(mixer.PlayingVoices(), 0);
}

TEST(AudioMixerTest, ALoopWrapsAndALowerRateClipIsStretched) {
    eng::AudioMixer mixer(4);
    eng::VoiceStart start = Voice(1, Samples({0.2f, 0.4f}, 2));
    start.loop = true;
    mixer.Start(start);
    const std::vector<float> out = Mix(mixer, 6);
    // The clip's rate is half the mixer's, so each frame moves half a sample and in-between values
    // are averaged. The fourth value lies between the last sample and the first, which shows that
    // the blend crosses the loop's seam.
    const float left[] = {0.2f, 0.3f, 0.4f, 0.3f, 0.2f, 0.3f};
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(out[2 * i], left[i], 1e-6f) << i;
    mixer.Stop(1);
    EXPECT_EQ(Mix(mixer, 2), std::vector<float>(4, 0.0f));
}

TEST(AudioMixerTest, VoicesAddUpAndTheSumIsClipped) {
    eng::AudioMixer mixer(4);
    for (eng::VoiceId id = 1; id <= 3; ++id) mixer.Start(Voice(id, Samples(std::vector<float>(8, 0.3f), 4)));
    EXPECT_NEAR(Mix(mixer, 1)[0], 0.9f, 1e-6f);
    // A fourth voice would bring the sum to 1.2, which is cut to 1.
    mixer.Start(Voice(4, Samples(std::vector<float>(8, 0.3f), 4)));
    EXPECT_FLOAT_EQ(Mix(mixer, 1)[0], 1.0f);
}

TEST(AudioMixerTest, APositionalVoiceFadesWithDistanceAndLeansToItsSide) {
    struct Case {
        const char* name;
        eng::Vector3 where;
        float left;
        float right;
    };
    const Case cases[] = {
        {"inside the near range", {0, 0, 1}, 1.0f, 1.0f},
        {"half way, to the right", {6, 0, 0}, 0.2f, 0.5f},
        {"beyond the far range", {0, 0, 20}, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::AudioMixer mixer(4);
        // The second vector points to the listener's right, so positive x leans to the right ear.
        mixer.SetListener({0, 0, 0}, {1, 0, 0});
        eng::VoiceStart start = Voice(1, Samples(std::vector<float>(8, 1.0f), 4));
        start.spatial = true;
        start.position = c.where;
        start.minDistance = 2.0f;
        start.maxDistance = 10.0f;
        mixer.Start(start);
        const std::vector<float> out = Mix(mixer, 1);
        EXPECT_NEAR(out[0], c.left, 1e-5f);
        EXPECT_NEAR(out[1], c.right, 1e-5f);
    }
}

TEST(AudioMixerTest, WithoutAListenerAPositionalVoiceSoundsFlat) {
    eng::AudioMixer mixer(4);
    eng::VoiceStart start = Voice(1, Samples(std::vector<float>(8, 0.5f), 4));
    start.spatial = true;
    start.position = {100, 0, 0};
    mixer.Start(start);
    EXPECT_EQ(Mix(mixer, 1), (std::vector<float>{0.5f, 0.5f}));
}

TEST(AudioMixerTest, VolumeChangesGlideInsteadOfJumping) {
    eng::AudioMixer mixer(44100);
    mixer.Start(Voice(1, Samples(std::vector<float>(44100, 1.0f), 44100)));
    mixer.SetVolume(1, 0.0f);
    // 400 frames are about 9 milliseconds: the first is still near the old volume, the last has
    // reached silence.
    const std::vector<float> out = Mix(mixer, 400);
    EXPECT_GT(out[0], 0.9f);
    EXPECT_NEAR(out[2 * 399], 0.0f, 1e-6f);
}

TEST(AudioMixerTest, VoicesWithoutSamplesAreIgnored) {
    eng::AudioMixer mixer(4);
    mixer.Start(Voice(1, nullptr));
    mixer.Start(Voice(2, Samples({}, 4)));
    EXPECT_EQ(mixer.PlayingVoices(), 0);
}

}  // namespace
