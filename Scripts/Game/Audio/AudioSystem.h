/*
 * Holds the game's audio state: the scene sources and clips that VisitFields exposes, the wanted
 * volumes and the mute depth. Callers name a sound or pass a clip, and the source is chosen
 * inside. Load should run before the first sound, so that the stored volumes are in force by then.
 */
#pragma once

#include <string_view>
#include <vector>

#include "engine/audio/AudioSourcePool.h"
#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

namespace game {

// Every sound the game makes goes out through here: the shared one-shot source, music, ambience, under
// water, the low-health loop, a pool of looped sources and pooled positional copies. Keeps the sound and
// music volumes in the store and a nesting mute for advertisements.
class AudioSystem : public eng::Component {
    ENG_COMPONENT("AudioSystem")
    eng::AudioSource* _ambienceSource = nullptr;
    eng::AudioSource* _musicSource = nullptr;
    eng::AudioSource* _soundSource = nullptr;
    // Each source plays one loop at a time, so the length of this list limits how many loops can
    // run together.
    std::vector<eng::AudioSource*> _loppedSoundSources;
    eng::AudioSource* _underWaterSource = nullptr;
    eng::AudioSource* _lowHealthLoopSource = nullptr;
    // This and the far one serve as prototypes: positional sounds play on pooled copies, not on
    // these.
    eng::AudioSource* _nearAudibleSoundSource3d = nullptr;
    eng::AudioSource* _farAudibleSoundSource3d = nullptr;
    std::vector<eng::AudioClip*> _musics;
    eng::AudioClip* _testAudio = nullptr;
    eng::AudioClip* _clickAudio = nullptr;
    eng::AudioClip* _congratsAudio = nullptr;
    eng::AudioClip* _shortMessageAudio = nullptr;
    eng::AudioClip* _recipeResearchedAudio = nullptr;
    // The wanted volumes. A mute leaves them alone, so they can differ from what the sources are
    // set to.
    float _audioVolume = 1.0f;
    float _musicVolume = 1.0f;
    bool _isMuted = false;
    // Counts the mutes beyond the first. It is 0 both when unmuted and after a single Mute;
    // _isMuted tells the two apart.
    int _mutedCounter = 0;

public:
    // Store keys. If one is renamed, the volume saved under the old name is no longer found and
    // 1.0 is used.
    static constexpr std::string_view MUSIC_KEY = "Music";
    static constexpr std::string_view AUDIO_KEY = "Sound";

    void VisitFields(eng::FieldVisitor& visitor) override;

    void Load();
    void PostStartGame();

    void SetMusicVolume(float volume);
    void SetAudioVolume(float volume);
    float GetMusicVolume() const;
    float GetAudioVolume() const;
    void Mute();
    void UnMute();
    bool IsMuted() const { return _isMuted; }

    void PlaySound(const eng::AudioClip* audioClip);
    void PlayClickSound();
    void PlayTestSound();
    void PlayCongratsSound();
    void PlayShortMessageSound();
    void PlayRecipeResearchedSound();
    void PlayMusic();
    void StopMusic();
    void PlayLowHealthLoopSound();
    void StopLowHealthLoopSound();
    void PlayAmbience(eng::AudioClip* ambience);
    void PlayAmbienceShortSound(const eng::AudioClip* ambience);
    void PlayLoopedSound(eng::AudioClip* audioClip);
    void StopLoopedSound(const eng::AudioClip* audioClip);
    void PlayNearAudible3dSound(eng::AudioClip* audioClip, eng::Vector3 point);
    void PlayFarAudible3dSound(eng::AudioClip* audioClip, eng::Vector3 point);

    // The sources, for the under-water sounds that play through them.
    eng::AudioSource* AmbienceSource() const { return _ambienceSource; }
    eng::AudioSource* SoundSource() const { return _soundSource; }
    eng::AudioSource* UnderWaterSource() const { return _underWaterSource; }

private:
    // The body is in the .cpp, so the template can be used only there.
    template <class Fn>
    void ForEachSoundSource(Fn&& fn);
    void ApplyAudioVolume(float volume);
    void ApplyMusicVolume(float volume);
    void PlayPositional(eng::AudioSourcePool& pool, const eng::AudioSource* prototype,
                        eng::AudioClip* audioClip, eng::Vector3 point);
    eng::Routine ReturnAfter(eng::AudioSourcePool& pool, eng::AudioSource* source, float seconds);

    // One pool for each prototype, so near and far copies never mix.
    eng::AudioSourcePool _nearAudiblePool;
    eng::AudioSourcePool _farAudiblePool;
};

}  // namespace game
