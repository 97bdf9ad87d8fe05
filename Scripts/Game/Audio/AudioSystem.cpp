/*
 * Routes each sound to a source by its kind: one-shots share a source, loops take the first idle
 * one, and positional sounds borrow a pooled copy that goes back when the clip has run its length.
 * The wanted volumes live in two fields, apart from what the sources are set to, so a mute can
 * zero the sources and later restore them. Load brings both volumes in from the store, and
 * PostStartGame starts the music.
 */
#include "Scripts/Game/Audio/AudioSystem.h"

#include "Scripts/Extentions/ArrayExtentions.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/KeyValueStore.h"

namespace game {

void AudioSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_ambienceSource", _ambienceSource);
    visitor.Field("_musicSource", _musicSource);
    visitor.Field("_soundSource", _soundSource);
    visitor.Field("_loppedSoundSources", _loppedSoundSources);
    visitor.Field("_underWaterSource", _underWaterSource);
    visitor.Field("_lowHealthLoopSource", _lowHealthLoopSource);
    visitor.Field("_nearAudibleSoundSource3d", _nearAudibleSoundSource3d);
    visitor.Field("_farAudibleSoundSource3d", _farAudibleSoundSource3d);
    visitor.Field("_musics", _musics);
    visitor.Field("_testAudio", _testAudio);
    visitor.Field("_clickAudio", _clickAudio);
    visitor.Field("_congratsAudio", _congratsAudio);
    visitor.Field("_shortMessageAudio", _shortMessageAudio);
    visitor.Field("_recipeResearchedAudio", _recipeResearchedAudio);
}

// Covers the fixed sources that the sound volume governs. The music source is left out because it
// has its own volume, and positional copies take theirs when they start.
template <class Fn>
void AudioSystem::ForEachSoundSource(Fn&& fn) {
    for (eng::AudioSource* source : {_soundSource, _ambienceSource, _underWaterSource, _lowHealthLoopSource})
        if (source) fn(*source);
    for (eng::AudioSource* source : _loppedSoundSources)
        if (source) fn(*source);
}

void AudioSystem::ApplyAudioVolume(float volume) {
    ForEachSoundSource([volume](eng::AudioSource& source) { source.SetVolume(volume); });
}

void AudioSystem::ApplyMusicVolume(float volume) {
    if (_musicSource) _musicSource->SetVolume(volume);
}

void AudioSystem::Load() {
    const eng::KeyValueStore& store = GetWorld().Store();
    _musicVolume = store.GetFloat(MUSIC_KEY, 1.0f);
    ApplyMusicVolume(_musicVolume);
    _audioVolume = store.GetFloat(AUDIO_KEY, 1.0f);
    ApplyAudioVolume(_audioVolume);
}

void AudioSystem::PostStartGame() {
    PlayMusic();
}

void AudioSystem::SetMusicVolume(float volume) {
    _musicVolume = volume;
    ApplyMusicVolume(volume);
    GetWorld().Store().SetFloat(MUSIC_KEY, volume);
}

void AudioSystem::SetAudioVolume(float volume) {
    _audioVolume = volume;
    ApplyAudioVolume(volume);
    GetWorld().Store().SetFloat(AUDIO_KEY, volume);
}

float AudioSystem::GetMusicVolume() const {
    // Reads the source and not the stored field, so after a mute it gives 0, as it does when there
    // is no source.
    return _musicSource ? _musicSource->Volume() : 0.0f;
}

float AudioSystem::GetAudioVolume() const {
    return _soundSource ? _soundSource->Volume() : 0.0f;
}

// The first call silences the sources; calls made while muted only count up, so nested mutes need
// as many UnMute calls. Three calls leave the counter at 2; the UnMute calls then take it to 1, to
// 0, and the third restores the sound.
void AudioSystem::Mute() {
    if (_isMuted) {
        ++_mutedCounter;
        return;
    }
    _isMuted = true;
    // The volume fields and the store are left alone here, which is what lets UnMute put the old
    // volumes back.
    ApplyAudioVolume(0.0f);
    ApplyMusicVolume(0.0f);
}

void AudioSystem::UnMute() {
    // An UnMute without a matching Mute is ignored, so the counter cannot fall below zero.
    if (!_isMuted) return;
    if (_mutedCounter <= 0) {
        _isMuted = false;
        ApplyAudioVolume(_audioVolume);
        ApplyMusicVolume(_musicVolume);
    } else {
        --_mutedCounter;
    }
}

void AudioSystem::PlaySound(const eng::AudioClip* audioClip) {
    if (_soundSource) _soundSource->PlayOneShot(audioClip);
}

void AudioSystem::PlayClickSound() {
    PlaySound(_clickAudio);
}

void AudioSystem::PlayTestSound() {
    PlaySound(_testAudio);
}

void AudioSystem::PlayCongratsSound() {
    PlaySound(_congratsAudio);
}

void AudioSystem::PlayShortMessageSound() {
    PlaySound(_shortMessageAudio);
}

void AudioSystem::PlayRecipeResearchedSound() {
    PlaySound(_recipeResearchedAudio);
}

void AudioSystem::PlayMusic() {
    if (!_musicSource) return;
    // An empty list is logged by RandomItem and plays nothing.
    const auto track = ArrayExtentions::RandomItem(_musics, GetWorld().GetRandom());
    // The pick may be missing, and the picked entry may itself be null; either way the current
    // track is left as it is.
    if (!track || !*track) return;
    _musicSource->SetClip(*track);
    // The track starts at a random point: one of 120 seconds begins somewhere between 0 and 120.
    _musicSource->SetTime(GetWorld().GetRandom().Range(0.0f, (*track)->Length()));
    _musicSource->Play();
}

void AudioSystem::StopMusic() {
    if (_musicSource) _musicSource->Stop();
}

void AudioSystem::PlayLowHealthLoopSound() {
    if (_lowHealthLoopSource) _lowHealthLoopSource->Play();
}

void AudioSystem::StopLowHealthLoopSound() {
    if (_lowHealthLoopSource) _lowHealthLoopSource->Stop();
}

void AudioSystem::PlayAmbience(eng::AudioClip* ambience) {
    // This test comes before the source is touched, so a null clip leaves the current ambience
    // running.
    if (!_ambienceSource || !ambience) return;
    _ambienceSource->SetClip(ambience);
    _ambienceSource->SetTime(GetWorld().GetRandom().Range(0.0f, ambience->Length()));
    _ambienceSource->Play();
}

void AudioSystem::PlayAmbienceShortSound(const eng::AudioClip* ambience) {
    if (_ambienceSource) _ambienceSource->PlayOneShot(ambience);
}

// A source counts as free when it is not playing. With two sources in the list, a third loop
// started while both play is logged and dropped.
void AudioSystem::PlayLoopedSound(eng::AudioClip* audioClip) {
    for (eng::AudioSource* source : _loppedSoundSources) {
        if (source && !source->IsPlaying()) {
            source->SetClip(audioClip);
            source->Play();
            return;
        }
    }
    eng::Log::Error("PlayLoopedSound. No free looped sources");
}

void AudioSystem::StopLoopedSound(const eng::AudioClip* audioClip) {
    for (eng::AudioSource* source : _loppedSoundSources) {
        // Matches by clip pointer and stops one source, so a clip started twice needs two calls.
        if (source && source->IsPlaying() && source->Clip() == audioClip) {
            source->Stop();
            source->SetClip(nullptr);
            return;
        }
    }
    eng::Log::Error("StopLoopedSound. No target looped source. audioClip: " +
                    (audioClip ? audioClip->Name() : std::string("null")));
}

void AudioSystem::PlayNearAudible3dSound(eng::AudioClip* audioClip, eng::Vector3 point) {
    PlayPositional(_nearAudiblePool, _nearAudibleSoundSource3d, audioClip, point);
}

void AudioSystem::PlayFarAudible3dSound(eng::AudioClip* audioClip, eng::Vector3 point) {
    PlayPositional(_farAudiblePool, _farAudibleSoundSource3d, audioClip, point);
}

// The copies keep the stored volume even while muted: the mute covers the fixed sources and the music.
void AudioSystem::PlayPositional(eng::AudioSourcePool& pool, const eng::AudioSource* prototype,
                                 eng::AudioClip* audioClip, eng::Vector3 point) {
    if (!audioClip) return;
    // Set before Take on each call, so the pool knows its prototype before it hands out a copy.
    pool.SetPrototype(prototype);
    eng::AudioSource* source = pool.Take();
    if (!source) return;
    source->Object().GetTransform().SetPosition(point);
    source->SetClip(audioClip);
    source->SetVolume(_audioVolume);
    source->Play();
    // The copy is only lent for the clip's length. Once returned it can serve another sound, so
    // its pointer must not be kept.
    StartRoutine(ReturnAfter(pool, source, audioClip->Length()));
}

// The pool is held by reference across the wait, so it has to be a lasting object, as the two
// member pools are.
eng::Routine AudioSystem::ReturnAfter(eng::AudioSourcePool& pool, eng::AudioSource* source, float seconds) {
    co_await eng::WaitSeconds{seconds};
    pool.Return(source);
}

}  // namespace game
