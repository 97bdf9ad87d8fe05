#pragma once

#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

// The null backend: plays nothing and keeps what was asked, so tests can read it back.
class RecordingAudioBackend final : public AudioBackend {
public:
    struct Voice {
        VoiceId id = 0;
        std::string source;
        std::string clip;
        float volume = 1.0f;
        bool loop = false;
        float offset = 0.0f;
        bool spatial = false;
        Vector3 position{0.0f};
        bool stopped = false;
    };

    bool PlaysSamples() const override { return false; }
    void Start(const VoiceStart& voice) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPosition(VoiceId voice, Vector3 position) override;
    void SetListener(Vector3 position, Vector3 right) override;
    void ClearListener() override { _hasListener = false; }

    // Every voice started, in order, with its latest volume and position.
    const std::vector<Voice>& Voices() const { return _voices; }
    const Voice* Find(VoiceId voice) const;
    // One line per request: "Start <source> <clip> volume=1 loop=0 offset=0", "Stop <source> <clip>", ...
    const std::vector<std::string>& Requests() const { return _requests; }
    bool HasListener() const { return _hasListener; }
    Vector3 ListenerPosition() const { return _listener; }
    void Clear();

private:
    Voice* FindLive(VoiceId voice);

    std::vector<Voice> _voices;
    std::vector<std::string> _requests;
    bool _hasListener = false;
    Vector3 _listener{0.0f};
};

}  // namespace eng
