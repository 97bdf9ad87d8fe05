#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"

namespace eng {

class Audio;

// The speakers on the desktop: the default SDL output device, fed by an AudioMixer that becomes the
// world's backend while this lives.
class SdlAudioOutput {
public:
    // Null, with the reason in `error`, when no device opens; the game then keeps the recording backend.
    static std::unique_ptr<SdlAudioOutput> Open(Audio& audio, std::string& error);
    ~SdlAudioOutput();
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    AudioMixer& Mixer() { return _mixer; }
    // "pulseaudio, 48000 Hz stereo"
    const std::string& Description() const { return _description; }

private:
    SdlAudioOutput(Audio& audio, std::uint32_t device, int rate, std::string description);

    Audio& _audio;
    std::uint32_t _device;
    AudioMixer _mixer;
    std::string _description;
};

}  // namespace eng
