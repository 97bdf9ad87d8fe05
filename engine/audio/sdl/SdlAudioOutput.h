#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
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

    // Null once the output no longer belongs to a world (a probe left behind when the game quit).
    Audio* _audio;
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
    // Opens the output's device, paused; false with the reason in `error`. Runs on the probing thread.
    using Opener = std::function<bool(SdlAudioOutput& output, std::string& error)>;

    explicit SdlAudioOpening(Audio& audio);
    // With an opener of the caller's (OpenDevice is the real one), and how long quitting waits for it.
    SdlAudioOpening(Audio& audio, Opener open, std::chrono::milliseconds quitWait);
    // The world gets its recording backend back. A probe still running gets `quitWait` to answer; one that
    // hangs in the sound system is left behind on its thread, which closes what it opened if it ever returns.
    ~SdlAudioOpening();
    SdlAudioOpening(const SdlAudioOpening&) = delete;
    SdlAudioOpening& operator=(const SdlAudioOpening&) = delete;

    static bool OpenDevice(SdlAudioOutput& output, std::string& error) { return output.OpenDevice(error); }

    // Opening while the thread probes (unless `wait`); then Open or Failed, for good.
    State Poll(bool wait = false);
    // The running output once Open.
    const SdlAudioOutput* Output() const;
    // Why no device opened, once Failed.
    const std::string& Error() const { return _error; }

private:
    // What the game and the probing thread share; the thread keeps it alive while it runs, so a probe left
    // behind never reaches into a closed game.
    struct Probe;
    // The world's backend goes back to its recorder if it is still the mixer.
    void ReleaseBackend();

    Audio& _audio;
    std::shared_ptr<Probe> _probe;
    std::chrono::milliseconds _quitWait;
    State _state = State::Opening;
    std::string _error;
    std::thread _thread;
};

}  // namespace eng
