#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/Math.h"

namespace eng {

struct AudioSamples;

using VoiceId = std::uint32_t;

// What a source asks for when a clip starts: one voice, owned by the source until it stops or ends.
struct VoiceStart {
    VoiceId id = 0;
    std::string_view source;
    std::string_view clip;
    float length = 0.0f;
    // Null for a backend that does not play samples.
    std::shared_ptr<const AudioSamples> samples;
    float volume = 1.0f;
    bool loop = false;
    // Seconds into the clip where playback begins.
    float offset = 0.0f;
    bool spatial = false;
    Vector3 position{0.0f};
    float minDistance = 1.0f;
    float maxDistance = 20.0f;
};

// Where sources send their voices: the recording backend in tests and headless runs, the speakers on the
// desktop. Calls for a voice that has ended are ignored.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // False when the backend only records, so clips need not make samples for it.
    virtual bool PlaysSamples() const = 0;
    virtual void Start(const VoiceStart& voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPosition(VoiceId voice, Vector3 position) = 0;
    // The ears: where the listener stands and which way is its right.
    virtual void SetListener(Vector3 position, Vector3 right) = 0;
    // With no listener in the scene, positional voices sound as flat ones.
    virtual void ClearListener() = 0;
};

}  // namespace eng
