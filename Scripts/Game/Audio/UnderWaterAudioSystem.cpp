/*
 * Picks the clips for water sounds and leaves the playing to the AudioSystem given to Init;
 * without one, the play and stop calls do nothing. Both ambiences go through one source, so
 * starting one replaces the other. Breaths have a source of their own, while the switch effects
 * use the shared one-shot source.
 */
#include "Scripts/Game/Audio/UnderWaterAudioSystem.h"

#include "Scripts/Extentions/ArrayExtentions.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/FieldVisitor.h"
#include "engine/scene/World.h"

namespace game {

void UnderWaterAudioSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_breathSounds", _breathSounds);
    visitor.Field("_switchOverWaterSounds", _switchOverWaterSounds);
    visitor.Field("_switchUnderWaterSounds", _switchUnderWaterSounds);
    visitor.Field("_underWaterAmbience", _underWaterAmbience);
    visitor.Field("_overWaterAmbience", _overWaterAmbience);
}

void UnderWaterAudioSystem::Init(AudioSystem* audioSystem) {
    _audioSystem = audioSystem;
}

void UnderWaterAudioSystem::PlayUnderWaterAmbience() {
    // PlayAmbience ignores a null clip, so if this ambience is not set the previous one goes on.
    if (_audioSystem) _audioSystem->PlayAmbience(_underWaterAmbience);
}

void UnderWaterAudioSystem::PlayOverWaterAmbience() {
    if (_audioSystem) _audioSystem->PlayAmbience(_overWaterAmbience);
}

void UnderWaterAudioSystem::StopStopAmbience() {
    if (auto* source = _audioSystem ? _audioSystem->AmbienceSource() : nullptr) source->Stop();
}

void UnderWaterAudioSystem::StopUnderWaterSounds() {
    if (auto* source = _audioSystem ? _audioSystem->UnderWaterSource() : nullptr) source->Stop();
}

// An empty list is logged by RandomItem and plays nothing.
const eng::AudioClip* UnderWaterAudioSystem::RandomClip(const std::vector<eng::AudioClip*>& clips) {
    const auto clip = ArrayExtentions::RandomItem(clips, GetWorld().GetRandom());
    // Null stands for both an empty list and an empty slot in it, so callers need just one test.
    return clip ? *clip : nullptr;
}

void UnderWaterAudioSystem::PlayUnderWaterBreathEffectSound() {
    auto* source = _audioSystem ? _audioSystem->UnderWaterSource() : nullptr;
    if (!source) return;
    // Played on the under-water source and not through PlaySound, so that StopUnderWaterSounds
    // acts on the source that carries it.
    if (const eng::AudioClip* clip = RandomClip(_breathSounds)) source->PlayOneShot(clip);
}

void UnderWaterAudioSystem::PlayOverWaterSwitchEffectSound() {
    if (!_audioSystem) return;
    if (const eng::AudioClip* clip = RandomClip(_switchOverWaterSounds)) _audioSystem->PlaySound(clip);
}

void UnderWaterAudioSystem::PlayUnderWaterSwitchEffectSound() {
    if (!_audioSystem) return;
    if (const eng::AudioClip* clip = RandomClip(_switchUnderWaterSounds)) _audioSystem->PlaySound(clip);
}

}  // namespace game
