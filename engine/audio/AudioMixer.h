#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "engine/audio/AudioBackend.h"

namespace eng {

// Our own small mixer: a fixed set of voices resampled into interleaved stereo floats, positional ones
// faded by distance and panned towards the listener's side. The game thread starts and steers voices; the
// device thread calls Mix. Mix never allocates nor frees.
class AudioMixer final : public AudioBackend {
public:
    static constexpr int kVoices = 48;

    explicit AudioMixer(int outputRate);

    bool PlaysSamples() const override { return true; }
    void Start(const VoiceStart& voice) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPosition(VoiceId voice, Vector3 position) override;
    void SetListener(Vector3 position, Vector3 right) override;
    void ClearListener() override;

    // Fills `frames` stereo frames (2 floats each), replacing what is there.
    void Mix(float* out, int frames);
    int OutputRate() const { return _outputRate; }
    int PlayingVoices();

private:
    struct Voice {
        VoiceId id = 0;
        bool active = false;
        std::shared_ptr<const AudioSamples> samples;
        double position = 0.0;
        double step = 1.0;
        float volume = 1.0f;
        // Follows the target gains a little each frame, so volume and pan changes do not click.
        float left = 0.0f;
        float right = 0.0f;
        bool loop = false;
        bool spatial = false;
        Vector3 where{0.0f};
        float minDistance = 1.0f;
        float maxDistance = 20.0f;
    };

    Voice* Find(VoiceId voice);
    void TargetGains(const Voice& voice, float& left, float& right) const;

    const int _outputRate;
    std::mutex _mutex;
    std::array<Voice, kVoices> _voices;
    bool _hasListener = false;
    Vector3 _listener{0.0f};
    Vector3 _listenerRight{1.0f, 0.0f, 0.0f};
};

}  // namespace eng
