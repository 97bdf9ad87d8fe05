/*
 * Keeps a fixed array of voices that Start, Stop and the setters change and that Mix adds into the
 * output. One mutex guards the voices and the listener, so neither thread sees a half-written
 * voice. The setters only move targets: TargetGains turns volume, distance and direction into two
 * gains, and Mix walks each voice's actual gains towards them. Find and TargetGains take no lock
 * themselves and rely on the caller holding it.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/geometric.hpp>

#include "engine/audio/AudioClip.h"

namespace eng {

namespace {
// About 5 ms to reach a new gain at 44.1 kHz.
constexpr float kGainSlew = 1.0f / 220.0f;
}  // namespace

// Start divides by the rate, so zero or less falls back to 44100.
AudioMixer::AudioMixer(int outputRate) : _outputRate(outputRate > 0 ? outputRate : 44100) {}

AudioMixer::Voice* AudioMixer::Find(VoiceId voice) {
    // A finished slot keeps its old id, so the active flag has to be checked too.
    for (Voice& candidate : _voices)
        if (candidate.active && candidate.id == voice) return &candidate;
    return nullptr;
}

void AudioMixer::Start(const VoiceStart& start) {
    if (!start.samples || start.samples->samples.empty() || start.samples->sampleRate <= 0) return;
    // Declared before the lock, so it is destroyed after the unlock: if this was the last
    // reference, the old buffer is freed without holding up Mix.
    std::shared_ptr<const AudioSamples> released;
    std::lock_guard lock(_mutex);
    // A free slot, else the quietest voice gives way.
    Voice* slot = nullptr;
    for (Voice& candidate : _voices) {
        if (!candidate.active) {
            slot = &candidate;
            break;
        }
        // Compares the set volume, not the distance fade. On a tie the earlier slot goes: with
        // 0.5, 0.2, 0.2 the second one is replaced.
        if (!slot || candidate.volume < slot->volume) slot = &candidate;
    }
    released = std::move(slot->samples);
    Voice& voice = *slot;
    voice = Voice{};
    voice.id = start.id;
    voice.samples = start.samples;
    // Source samples per output frame: 22050 Hz into 44100 Hz gives 0.5, so each sample spans two
    // frames.
    voice.step = static_cast<double>(start.samples->sampleRate) / _outputRate;
    const double length = static_cast<double>(start.samples->samples.size());
    voice.position = std::clamp(static_cast<double>(start.offset) * start.samples->sampleRate, 0.0, length);
    // An offset at the very end restarts a loop; a voice that does not loop ends in the next Mix
    // without a sound.
    if (start.loop && voice.position >= length) voice.position = 0.0;
    voice.volume = start.volume;
    voice.loop = start.loop;
    voice.spatial = start.spatial;
    voice.where = start.position;
    voice.minDistance = start.minDistance;
    voice.maxDistance = std::max(start.minDistance, start.maxDistance);
    // Starts right at the target gains; ramping up from 0 would soften the clip's attack.
    TargetGains(voice, voice.left, voice.right);
    voice.active = true;
}

void AudioMixer::Stop(VoiceId voice) {
    std::lock_guard lock(_mutex);
    if (Voice* found = Find(voice)) found->active = false;
}

void AudioMixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(_mutex);
    if (Voice* found = Find(voice)) found->volume = volume;
}

void AudioMixer::SetPosition(VoiceId voice, Vector3 position) {
    std::lock_guard lock(_mutex);
    if (Voice* found = Find(voice)) found->where = position;
}

void AudioMixer::SetListener(Vector3 position, Vector3 right) {
    std::lock_guard lock(_mutex);
    _hasListener = true;
    _listener = position;
    const float length = glm::length(right);
    // A near-zero vector has no direction to normalize, so the X axis stands in.
    _listenerRight = length > 1e-6f ? right / length : Vector3(1.0f, 0.0f, 0.0f);
}

void AudioMixer::ClearListener() {
    std::lock_guard lock(_mutex);
    _hasListener = false;
}

int AudioMixer::PlayingVoices() {
    std::lock_guard lock(_mutex);
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [](const Voice& v) { return v.active; }));
}

// With volume 1, distances 1 and 20 and a voice 10.5 away, fade is 1 - 9.5 / 19 = 0.5. Directly to
// the right, pan is 1, so the right ear gets 0.5 and the left 0.5 * 0.4 = 0.2. When both distances
// are equal the first branch catches everything from there on, so the division never sees zero.
void AudioMixer::TargetGains(const Voice& voice, float& left, float& right) const {
    left = right = voice.volume;
    if (!voice.spatial || !_hasListener) return;
    const Vector3 toVoice = voice.where - _listener;
    const float distance = glm::length(toVoice);
    float fade = 1.0f;
    if (distance >= voice.maxDistance)
        fade = 0.0f;
    else if (distance > voice.minDistance)
        fade = 1.0f - (distance - voice.minDistance) / (voice.maxDistance - voice.minDistance);
    const float pan =
        distance > 1e-4f ? std::clamp(glm::dot(toVoice / distance, _listenerRight), -1.0f, 1.0f) : 0.0f;
    // The far ear keeps some of the sound, as a head would let through.
    left = voice.volume * fade * (1.0f - 0.6f * std::max(0.0f, pan));
    right = voice.volume * fade * (1.0f - 0.6f * std::max(0.0f, -pan));
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(std::max(frames, 0)), 0.0f);
    std::lock_guard lock(_mutex);
    for (Voice& voice : _voices) {
        if (!voice.active) continue;
        const std::vector<float>& samples = voice.samples->samples;
        const double length = static_cast<double>(samples.size());
        float targetLeft = 0.0f;
        float targetRight = 0.0f;
        TargetGains(voice, targetLeft, targetRight);
        for (int frame = 0; frame < frames; ++frame) {
            if (voice.position >= length) {
                if (!voice.loop) {
                    // Only the flag drops. The samples stay in the slot until a later Start takes
                    // it, which keeps the freeing off the device thread.
                    voice.active = false;
                    break;
                }
                // Keeps the overshoot so the loop stays in time: position 100.5 in 100 samples
                // becomes 0.5.
                voice.position = std::fmod(voice.position, length);
            }
            const auto index = static_cast<std::size_t>(voice.position);
            const float fraction = static_cast<float>(voice.position - static_cast<double>(index));
            // Blends two neighbouring samples: position 2.25 takes three quarters of sample 2 and
            // one quarter of sample 3. After the last sample a loop blends into the first;
            // otherwise the last one is held.
            const std::size_t next = index + 1 < samples.size() ? index + 1 : (voice.loop ? 0 : index);
            const float value = samples[index] + (samples[next] - samples[index]) * fraction;
            voice.left += std::clamp(targetLeft - voice.left, -kGainSlew, kGainSlew);
            voice.right += std::clamp(targetRight - voice.right, -kGainSlew, kGainSlew);
            out[2 * frame] += value * voice.left;
            out[2 * frame + 1] += value * voice.right;
            voice.position += voice.step;
        }
    }
    // Clamped after all voices are summed: two at 0.8 make 1.6, which goes out as 1.0.
    for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace eng
