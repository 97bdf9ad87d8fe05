#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/audio/AudioMixer.h"

namespace eng {

class Audio;
class SdlAudioOpening;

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
    friend class SdlAudioOpening;
    SdlAudioOutput(Audio& audio, std::uint32_t device, int rate, std::string description);
    // The device, opened paused and fed by the mixer; false with the reason in `error`.
    bool OpenDevice(std::string& error);
    // The mixer becomes the world's backend and the device starts.
    void Run();

    Audio& _audio;
    std::uint32_t _device;
    AudioMixer _mixer;
    std::string _description;
};

// The same device opened on a thread of its own: probing the sound system can take a tenth of a second,
// which the window's start-up need not wait for. Nothing reaches the world until Finish, so the world keeps
// its backend until then; call Finish before the first frame that may play a sound. SDL must be initialised
// (any subsystem) before, and not shut down until this ends.
class SdlAudioOpening {
public:
    explicit SdlAudioOpening(Audio& audio);
    // Waits for the thread; a device nobody took is closed.
    ~SdlAudioOpening();
    SdlAudioOpening(const SdlAudioOpening&) = delete;
    SdlAudioOpening& operator=(const SdlAudioOpening&) = delete;

    // Waits for the device, as Open: the output running as the world's backend, or null with the reason.
    // Once only.
    std::unique_ptr<SdlAudioOutput> Finish(std::string& error);

private:
    std::unique_ptr<SdlAudioOutput> _output;
    bool _opened = false;
    std::string _error;
    std::thread _thread;
};

}  // namespace eng
