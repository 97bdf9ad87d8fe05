#pragma once

#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/scene/Component.h"

namespace eng {

class AudioClip;

// Plays clips from its object: one clip of its own (Play/Stop, looped or not, from a start offset) and any
// number of overlapping one-shots. Its volume covers both. A spatial source is heard from its position.
class AudioSource : public Component {
    ENG_COMPONENT("AudioSource")
    AudioClip* _clip = nullptr;
    float _volume = 1.0f;
    bool _loop = false;
    bool _spatial = false;
    float _minDistance = 1.0f;
    float _maxDistance = 20.0f;

public:
    void VisitFields(FieldVisitor& visitor) override;

    AudioClip* Clip() const { return _clip; }
    // A new clip stops the one playing.
    void SetClip(AudioClip* clip);
    float Volume() const { return _volume; }
    // Clamped to 0..1; applies at once to everything playing.
    void SetVolume(float volume);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool Spatial() const { return _spatial; }
    void SetSpatial(bool spatial) { _spatial = spatial; }
    float MinDistance() const { return _minDistance; }
    float MaxDistance() const { return _maxDistance; }
    void SetDistances(float minDistance, float maxDistance);
    // Everything but the playback state, for copies made from a template.
    void CopySettingsFrom(const AudioSource& other);

    // Seconds into the clip: where the next Play begins, or (while playing) where playback is; setting it
    // while playing jumps there.
    float Time() const;
    void SetTime(float seconds);

    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // True while the own clip plays; one-shots do not count.
    bool IsPlaying() const;
    void PlayOneShot(const AudioClip* clip, float volumeScale = 1.0f);
    // One-shots that have not ended yet.
    int PlayingOneShots() const;

protected:
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate(float deltaTime) override;

private:
    struct OneShot {
        VoiceId voice = 0;
        double end = 0.0;
        float scale = 1.0f;
    };

    double Now() const;
    VoiceId StartVoice(const AudioClip& clip, float volume, bool loop, float offset);
    void StopVoice();
    void DropEndedOneShots();

    VoiceId _voice = 0;
    // Clock time at which the own clip would have been at 0.
    double _voiceStart = 0.0;
    // The playing clip's length, kept at the start: the clip may go before the source does (a world torn
    // down, a scene unloaded), and stopping must not read it then.
    double _voiceLength = 0.0;
    float _startOffset = 0.0f;
    std::vector<OneShot> _oneShots;
    Vector3 _lastPosition{0.0f};
};

}  // namespace eng
