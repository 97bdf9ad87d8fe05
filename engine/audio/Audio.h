#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/RecordingAudioBackend.h"

namespace eng {

class AudioListener;
class World;

// The world's audio service, world.Service<eng::Audio>(): the backend every source plays through (the
// recording one until the desktop front end hands in the speakers) and the active listener.
class Audio {
public:
    explicit Audio(World& world);
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    AudioBackend& Backend() { return *_backend; }
    // Null goes back to the recording backend. Voices started on the old backend stay with it.
    void SetBackend(AudioBackend* backend);
    bool HasOwnBackend() const { return _backend != &_recorder; }
    RecordingAudioBackend& Recorder() { return _recorder; }

    VoiceId NewVoice() { return ++_lastVoice; }

    // The listener that the ears follow; the last one enabled wins.
    void SetListener(AudioListener* listener);
    void RemoveListener(AudioListener* listener);
    AudioListener* Listener() const { return _listener; }

    World& GetWorld() { return _world; }

private:
    World& _world;
    RecordingAudioBackend _recorder;
    AudioBackend* _backend = &_recorder;
    AudioListener* _listener = nullptr;
    VoiceId _lastVoice = 0;
};

}  // namespace eng
