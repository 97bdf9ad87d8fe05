#pragma once

#include <atomic>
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
// which the window's start-up need not wait for. The mixer is the world's backend from the start, so what the
// game plays meanwhile waits in it and sounds once the device runs. Poll, between frames on the game's
// thread, starts the device once it is open, or gives the world back its recording backend when none opens
// (the voices started on the mixer stay there, silent). SDL must be initialised (any subsystem) before, and
// not shut down until this ends.
class SdlAudioOpening {
public:
    enum class State { Opening, Open, Failed };

    explicit SdlAudioOpening(Audio& audio);
    // Waits for the thread; the world gets its recording backend back.
    ~SdlAudioOpening();
    SdlAudioOpening(const SdlAudioOpening&) = delete;
    SdlAudioOpening& operator=(const SdlAudioOpening&) = delete;

    // Opening while the thread probes (unless `wait`); then Open or Failed, for good.
    State Poll(bool wait = false);
    // The running output once Open.
    const SdlAudioOutput* Output() const { return _state == State::Open ? _output.get() : nullptr; }
    // Why no device opened, once Failed.
    const std::string& Error() const { return _error; }

private:
    std::unique_ptr<SdlAudioOutput> _output;
    State _state = State::Opening;
    bool _opened = false;
    std::string _error;
    std::atomic<bool> _done = false;
    std::thread _thread;
};

}  // namespace eng
