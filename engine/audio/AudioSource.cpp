/*
 * Turns play requests into voices on the current backend and follows them by clock time, because
 * the backend interface never reports that a voice has ended. The own clip is tracked by its voice
 * id, start time and length; one-shots sit in a list with their end times. Play goes through
 * StopVoice and then StartVoice, while LateUpdate drops ended one-shots and passes on movement.
 * Disabling and destroying both stop everything.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {

void AudioSource::VisitFields(FieldVisitor& visitor) {
    visitor.Field("_clip", _clip);
    visitor.Field("_volume", _volume);
    visitor.Field("_loop", _loop);
    visitor.Field("_spatial", _spatial);
    visitor.Field("_minDistance", _minDistance);
    visitor.Field("_maxDistance", _maxDistance);
}

void AudioSource::SetClip(AudioClip* clip) {
    if (clip == _clip) return;
    // Must come before _clip changes: with a null clip IsPlaying is false, and the backend would
    // not be told to stop.
    StopVoice();
    _clip = clip;
    _startOffset = 0.0f;
}

void AudioSource::SetVolume(float volume) {
    // NaN would pass through the clamp, so anything not finite becomes silence.
    _volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    AudioBackend& backend = GetWorld().Service<Audio>().Backend();
    if (IsPlaying()) backend.SetVolume(_voice, _volume);
    DropEndedOneShots();
    // The scale is kept apart from the volume so it can be reapplied: volume 0.5 with scale 0.8
    // gives 0.4.
    for (const OneShot& shot : _oneShots) backend.SetVolume(shot.voice, _volume * shot.scale);
}

void AudioSource::SetDistances(float minDistance, float maxDistance) {
    _minDistance = std::max(0.0f, minDistance);
    _maxDistance = std::max(_minDistance, maxDistance);
}

// Apart from a changed clip, which stops the own voice, the fields are written without telling the
// backend.
void AudioSource::CopySettingsFrom(const AudioSource& other) {
    SetClip(other._clip);
    _volume = other._volume;
    _loop = other._loop;
    _spatial = other._spatial;
    _minDistance = other._minDistance;
    _maxDistance = other._maxDistance;
}

double AudioSource::Now() const {
    return GetWorld().GetClock().Time();
}

float AudioSource::Time() const {
    if (!IsPlaying()) return _startOffset;
    const double played = Now() - _voiceStart;
    const float length = _clip->Length();
    // Wraps for loops: 5 seconds into a 2 second clip reads 1. A zero length would make fmod
    // return NaN.
    return length > 0.0f ? static_cast<float>(std::fmod(played, static_cast<double>(length))) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    const float length = _clip ? _clip->Length() : 0.0f;
    _startOffset = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, std::max(0.0f, length)) : 0.0f;
    // The backend has no seek, so a jump restarts the clip as a new voice from the offset just
    // stored.
    if (IsPlaying()) Play();
}

VoiceId AudioSource::StartVoice(const AudioClip& clip, float volume, bool loop, float offset) {
    Audio& audio = GetWorld().Service<Audio>();
    AudioBackend& backend = audio.Backend();
    VoiceStart start;
    start.id = audio.NewVoice();
    start.source = Object().Name();
    start.clip = clip.Name();
    start.length = clip.Length();
    // Asking for samples may generate the whole clip, so a backend that only records skips it.
    if (backend.PlaysSamples()) start.samples = clip.Samples();
    start.volume = volume;
    start.loop = loop;
    start.offset = offset;
    start.spatial = _spatial;
    start.position = Object().GetTransform().Position();
    start.minDistance = _minDistance;
    start.maxDistance = _maxDistance;
    // LateUpdate compares against this, so a source that stays put sends no positions.
    _lastPosition = start.position;
    backend.Start(start);
    return start.id;
}

void AudioSource::Play() {
    if (!_clip) {
        Log::Warning(fmt::format("AudioSource.Play. No clip on {}", Object().Path()));
        return;
    }
    StopVoice();
    // Clamped again because the clip may have become shorter since SetTime.
    const float offset = std::clamp(_startOffset, 0.0f, std::max(0.0f, _clip->Length()));
    _voice = StartVoice(*_clip, _volume, _loop, offset);
    // Backdated by the offset: at clock 10 with offset 2 the start is 8, so Time reads 2 at once
    // and a 5 second clip ends at 13.
    _voiceStart = Now() - offset;
    _voiceLength = static_cast<double>(_clip->Length());
    // The offset serves one Play; the next begins at 0 unless SetTime is called again.
    _startOffset = 0.0f;
}

void AudioSource::StopVoice() {
    if (_voice == 0) return;
    if (IsPlaying()) GetWorld().Service<Audio>().Backend().Stop(_voice);
    _voice = 0;
}

void AudioSource::Stop() {
    StopVoice();
    DropEndedOneShots();
    AudioBackend& backend = GetWorld().Service<Audio>().Backend();
    for (const OneShot& shot : _oneShots) backend.Stop(shot.voice);
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const {
    // The pointer is only tested for null, never followed, since the clip may already be gone.
    if (_voice == 0 || !_clip) return false;
    return _loop || Now() - _voiceStart < _voiceLength;
}

void AudioSource::PlayOneShot(const AudioClip* clip, float volumeScale) {
    if (!clip) {
        Log::Warning(fmt::format("AudioSource.PlayOneShot. No clip for {}", Object().Path()));
        return;
    }
    DropEndedOneShots();
    // A negative scale becomes silence; one above 1 is let through.
    const float scale = std::max(0.0f, volumeScale);
    const VoiceId voice = StartVoice(*clip, _volume * scale, false, 0.0f);
    _oneShots.push_back({voice, Now() + clip->Length(), scale});
}

int AudioSource::PlayingOneShots() const {
    // Counts by time and not by list size, since ended shots stay listed until the next drop.
    const double now = Now();
    return static_cast<int>(std::count_if(_oneShots.begin(), _oneShots.end(),
                                          [now](const OneShot& shot) { return now < shot.end; }));
}

void AudioSource::DropEndedOneShots() {
    const double now = Now();
    std::erase_if(_oneShots, [now](const OneShot& shot) { return now >= shot.end; });
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    // If OnDisable ran first, this sends nothing: the voice id is 0 and the list is empty.
    Stop();
}

void AudioSource::LateUpdate(float) {
    DropEndedOneShots();
    if (!_spatial || (_voice == 0 && _oneShots.empty())) return;
    const Vector3 position = Object().GetTransform().Position();
    if (position == _lastPosition) return;
    _lastPosition = position;
    AudioBackend& backend = GetWorld().Service<Audio>().Backend();
    if (IsPlaying()) backend.SetPosition(_voice, position);
    for (const OneShot& shot : _oneShots) backend.SetPosition(shot.voice, position);
}

}  // namespace eng
