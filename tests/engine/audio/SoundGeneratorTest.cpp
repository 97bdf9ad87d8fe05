/*
 * Checks the samples that GenerateSound makes from sound layers, a length in seconds and a sample
 * rate, and then the same path through an AudioClip loaded from scene text. Loudness is judged by
 * peaks instead of exact waveforms, so a wave's shape may change as long as its range, timing and
 * repeatability hold.
 */
#include "engine/audio/SoundGenerator.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/SceneObject.h"
#include "tests/support/TestWorld.h"

namespace {

// An empty vector gives 0, the same as silence, so emptiness has to be checked separately.
float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float sample : samples) peak = std::max(peak, std::abs(sample));
    return peak;
}

TEST(SoundGeneratorTest, EveryWaveFillsTheLengthWithinRangeAndRepeats) {
    for (const char* wave : {"sine", "triangle", "square", "saw", "noise"}) {
        SCOPED_TRACE(wave);
        eng::SoundLayer layer;
        layer._wave = wave;
        // Far above full scale, so the limit of 1 below must come from the generator. The length
        // is 0.5 s * 8000 = 4000 samples.
        layer._gain = 3.0f;
        layer._notes = {0, 7, 12};
        layer._decay = 2.0f;
        const auto samples = eng::GenerateSound({layer}, 0.5f, 8000);
        ASSERT_EQ(samples.size(), 4000u);
        EXPECT_LE(Peak(samples), 1.0f);
        EXPECT_GT(Peak(samples), 0.1f);
        // Compared sample by sample, noise included: it may not depend on a seed that changes
        // between calls.
        EXPECT_EQ(samples, eng::GenerateSound({layer}, 0.5f, 8000));
    }
}

TEST(SoundGeneratorTest, ALayerSoundsOnlyInItsOwnStretch) {
    eng::SoundLayer layer;
    // At 1000 samples a second the layer covers samples 250 to 499. Without attack and release its
    // edges are sharp.
    layer._start = 0.25f;
    layer._duration = 0.25f;
    layer._attack = 0.0f;
    layer._release = 0.0f;
    const auto samples = eng::GenerateSound({layer}, 1.0f, 1000);
    auto stretch = [&](int from, int to) {
        return Peak(std::vector<float>(samples.begin() + from, samples.begin() + to));
    };
    EXPECT_EQ(stretch(0, 250), 0.0f);
    EXPECT_GT(stretch(250, 500), 0.2f);
    EXPECT_EQ(stretch(500, 1000), 0.0f);
}

TEST(SoundGeneratorTest, NothingToMakeIsSilenceOrNothing) {
    EXPECT_TRUE(eng::GenerateSound({eng::SoundLayer{}}, 0.0f, 8000).empty());
    EXPECT_TRUE(eng::GenerateSound({eng::SoundLayer{}}, 1.0f, 0).empty());
    EXPECT_EQ(Peak(eng::GenerateSound({}, 0.1f, 8000)), 0.0f);
}

TEST(SoundGeneratorTest, AClipReadsItsRecipeFromContent) {
    testing_support::TestWorld tw;
    eng::ComponentRegistry registry;
    // The loader finds component types by name in the registry, so this comes before LoadText.
    registry.Register<eng::AudioClip>();
    eng::SceneLoader loader(tw.world, registry);
    ASSERT_TRUE(
        loader.LoadText(R"({"format": 1, "objects": [{"name": "Click", "components": [{"type": "AudioClip",
        "fields": {"_length": 0.05, "_layers": [{"_wave": "square", "_frequency": 1800, "_gain": 0.25}]}}]}]})",
                        "clips.json"))
        << ::testing::PrintToString(loader.Errors());
    auto* clip = tw.world.Find("Click")->GetComponent<eng::AudioClip>();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Name(), "Click");
    EXPECT_FLOAT_EQ(clip->Length(), 0.05f);
    ASSERT_EQ(clip->Layers().size(), 1u);
    EXPECT_EQ(clip->Layers()[0]._wave, "square");
    EXPECT_FLOAT_EQ(clip->Layers()[0]._frequency, 1800.0f);
    // Compares the returned pointers, not the sound: a second call must hand back the same buffer.
    EXPECT_EQ(clip->Samples(), clip->Samples());
    EXPECT_NEAR(Peak(clip->Samples()->samples), 0.25f, 0.01f);
}

}  // namespace
