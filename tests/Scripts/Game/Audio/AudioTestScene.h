/*
 * Builds a compact audio scene from JSON text and gives tests short ways to reach its clips,
 * sources and recorded requests. Build registers the component types, fills the clip lists into
 * the text, loads it and connects the underwater system to the audio system, so it has to run
 * before anything else is used. Time moves only when a test asks for it, in fixed frames, and
 * randomness comes from queued values. Tests can therefore state exact offsets, volumes and
 * request order.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Audio/UnderWaterAudioSystem.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/runtime/FrameDriver.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/MemoryStore.h"

namespace audio_test {

// The two systems with their sources and a few clips, read from content as the game scene would give them;
// the random source is scripted so that tests pin every draw.
struct AudioScene : ::testing::Test {
    // Declaration order matters: members are constructed from top to bottom, the world is built
    // from the random source and the store, and the driver from the world. Destruction runs the
    // other way, so the world goes before what it was given.
    eng::ScriptedRandom random;
    eng::MemoryStore store;
    eng::World world{random, store};
    eng::FrameDriver driver{world};
    eng::ComponentRegistry registry;
    eng::LogCapture log;
    // Null until Build has loaded the scene; both point to components on the Audio object, which
    // the world owns.
    game::AudioSystem* audio = nullptr;
    game::UnderWaterAudioSystem* underWater = nullptr;

    using Names = std::vector<std::string>;

    // Each list names clips under Audio/Clips; an empty list is what a scene without those clips gives.
    void Build(const Names& musics = {"SeaSong", "DeepSong"}, const Names& breaths = {"Breath1", "Breath2"},
               const Names& switchOver = {"SplashUp"}, const Names& switchUnder = {"SplashDown"}) {
        // The type names in the text below are looked up in this registry, so registration has to
        // precede loading.
        registry.Register<eng::AudioClip>();
        registry.Register<eng::AudioSource>();
        registry.Register<game::AudioSystem>();
        registry.Register<game::UnderWaterAudioSystem>();
        // Turns names into a JSON array of paths: SeaSong and DeepSong become
        // ["Audio/Clips/SeaSong", "Audio/Clips/DeepSong"], and an empty list becomes [].
        auto clips = [](const Names& names) {
            std::string paths;
            for (const std::string& name : names)
                paths += fmt::format("{}\"Audio/Clips/{}\"", paths.empty() ? "" : ", ", name);
            return "[" + paths + "]";
        };
        // Doubled braces are literal braces to fmt; the five single pairs are filled in order by
        // the music, breath, over-water and under-water lists and then the clip objects. A new
        // placeholder must match the argument order at the end. Near and Far start inactive
        // because they are templates: the sounds play on copies of them. The under-water source
        // has no loop, so its breaths end by themselves.
        const std::string text =
            fmt::format(R"({{"format": 1, "objects": [{{"name": "Audio", "components": [
            {{"type": "AudioSystem", "fields": {{
              "_ambienceSource": "Audio/AmbienceSource", "_musicSource": "Audio/MusicSource",
              "_soundSource": "Audio/SoundSource",
              "_loppedSoundSources": ["Audio/LoopedSoundSource1", "Audio/LoopedSoundSource2"],
              "_underWaterSource": "Audio/UnderWaterSource", "_lowHealthLoopSource": "Audio/LowHealthLoopSource",
              "_nearAudibleSoundSource3d": "Audio/Near", "_farAudibleSoundSource3d": "Audio/Far",
              "_musics": {},
              "_testAudio": "Audio/Clips/Test", "_clickAudio": "Audio/Clips/Click",
              "_congratsAudio": "Audio/Clips/Congrats", "_shortMessageAudio": "Audio/Clips/ShortMessage",
              "_recipeResearchedAudio": "Audio/Clips/RecipeResearched"}}}},
            {{"type": "UnderWaterAudioSystem", "fields": {{
              "_breathSounds": {}, "_switchOverWaterSounds": {}, "_switchUnderWaterSounds": {},
              "_underWaterAmbience": "Audio/Clips/Deep", "_overWaterAmbience": "Audio/Clips/Surf"}}}}],
          "children": [
            {{"name": "AmbienceSource", "components": [{{"type": "AudioSource", "fields": {{"_loop": true}}}}]}},
            {{"name": "MusicSource", "components": [{{"type": "AudioSource", "fields": {{"_loop": true}}}}]}},
            {{"name": "SoundSource", "components": [{{"type": "AudioSource"}}]}},
            {{"name": "LoopedSoundSource1", "components": [{{"type": "AudioSource", "fields": {{"_loop": true}}}}]}},
            {{"name": "LoopedSoundSource2", "components": [{{"type": "AudioSource", "fields": {{"_loop": true}}}}]}},
            {{"name": "UnderWaterSource", "components": [{{"type": "AudioSource"}}]}},
            {{"name": "LowHealthLoopSource", "components": [{{"type": "AudioSource",
              "fields": {{"_clip": "Audio/Clips/Heartbeat", "_loop": true}}}}]}},
            {{"name": "Near", "active": false, "components": [{{"type": "AudioSource",
              "fields": {{"_spatial": true, "_maxDistance": 15}}}}]}},
            {{"name": "Far", "active": false, "components": [{{"type": "AudioSource",
              "fields": {{"_spatial": true, "_maxDistance": 80}}}}]}},
            {{"name": "Clips", "children": [{}]}}]}}]}})",
                        clips(musics), clips(breaths), clips(switchOver), clips(switchUnder), ClipObjects());
        eng::SceneLoader loader(world, registry);
        // The assertion returns from Build on failure, with the loader's errors printed, so the
        // lookups below do not run on a scene that failed to load.
        ASSERT_TRUE(loader.LoadText(text, "audio.json")) << ::testing::PrintToString(loader.Errors());
        audio = world.Find("Audio")->GetComponent<game::AudioSystem>();
        underWater = world.Find("Audio")->GetComponent<game::UnderWaterAudioSystem>();
        // The underwater component's fields name clips and no sources, so it depends on the audio
        // system handed over here for playback.
        underWater->Init(audio);
    }

    // Makes the JSON for the clip children, joined by commas with none before the first, so that
    // it fits between the brackets of the children list.
    static std::string ClipObjects() {
        struct Clip {
            const char* name;
            float length;
        };
        // Lengths are in seconds and are multiples of a quarter, to match the frame step used by
        // the tests. They carry meaning: scripted start times must lie within them, and the pool
        // and loop tests count on Crack lasting 1.5 and Heartbeat 1. A clip named in a Build list
        // needs an entry here.
        static constexpr Clip kClips[] = {
            {"SeaSong", 16.0f},  {"DeepSong", 12.0f},    {"Deep", 10.0f},
            {"Surf", 8.0f},      {"Test", 0.5f},         {"Click", 0.25f},
            {"Congrats", 1.0f},  {"ShortMessage", 0.5f}, {"RecipeResearched", 0.75f},
            {"Heartbeat", 1.0f}, {"Breath1", 2.0f},      {"Breath2", 2.0f},
            {"SplashUp", 1.0f},  {"SplashDown", 1.0f},   {"Engine", 2.0f},
            {"Pump", 2.0f},      {"Drill", 2.0f},        {"Crack", 1.5f},
        };
        std::string objects;
        for (const Clip& clip : kClips)
            objects += fmt::format(
                R"({}{{"name": "{}", "components": [{{"type": "AudioClip", "fields": {{"_length": {}}}}}]}})",
                objects.empty() ? "" : ", ", clip.name, clip.length);
        return objects;
    }

    // The name must be one of the clips above, since the lookup result is used without a null
    // check.
    eng::AudioClip* Clip(std::string_view name) const {
        return world.Find(fmt::format("Audio/Clips/{}", name))->GetComponent<eng::AudioClip>();
    }
    // Takes the name of a direct child of Audio that carries a source; here too, an unknown name
    // is a mistake in the test.
    eng::AudioSource& Source(std::string_view name) const {
        return *world.Find(fmt::format("Audio/{}", name))->GetComponent<eng::AudioSource>();
    }
    eng::RecordingAudioBackend& Recorder() { return world.Service<eng::Audio>().Recorder(); }
    // A reference to the live list, so it grows with later calls and is emptied when the recorder
    // is cleared.
    const std::vector<std::string>& Requests() { return Recorder().Requests(); }
    // Quarter-second frames keep clip ends on exact frames.
    void Seconds(float seconds) {
        // The cast drops fractions of a frame: 1.25 seconds give 5 frames and 0.5 give 2, but 0.3
        // would give just 1. Pass multiples of 0.25.
        for (int i = 0; i < static_cast<int>(seconds * 4.0f); ++i) driver.Frame(0.25f);
    }
};

}  // namespace audio_test
