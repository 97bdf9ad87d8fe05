/*
 * Plays an AudioMixer through the default SDL device, either opened in place by Open or probed on
 * a separate thread by SdlAudioOpening. SDL pulls the sound by calling Feed on its audio thread,
 * and Feed asks the mixer for samples. The device opens paused and is started once the mixer is
 * the world's backend. In the threaded case the two threads share a Probe, whose mutex guards the
 * answer that Poll or the destructor picks up.
 */
#include "engine/audio/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <fmt/format.h>

#include <condition_variable>
#include <mutex>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"

namespace eng {

namespace {

constexpr int kRate = 44100;

void Feed(void* user, Uint8* stream, int bytes) {
    // A stereo frame is two floats, 8 bytes, so a buffer of 8192 bytes asks the mixer for 1024
    // frames.
    auto* mixer = static_cast<AudioMixer*>(user);
    mixer->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(Audio& audio, std::string& error) {
    auto output = std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(audio, 0, kRate, {}));
    if (!output->OpenDevice(error)) return nullptr;
    output->Run();
    return output;
}

bool SdlAudioOutput::OpenDevice(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = kRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &Feed;
    // The device opens paused and runs once the mixer is the world's backend.
    wanted.userdata = &_mixer;
    SDL_AudioSpec got{};
    // With 0 for the allowed changes SDL converts to the wanted format itself, so the mixer can
    // count on float stereo at kRate whatever the hardware runs at.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device == 0) {
        error = SDL_GetError();
        // Balances the init above here, because the destructor skips SDL while _device is still 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _device = device;
    const char* driver = SDL_GetCurrentAudioDriver();
    _description = fmt::format("{}, {} Hz stereo", driver ? driver : "unknown", got.freq);
    return true;
}

void SdlAudioOutput::Run() {
    _audio->SetBackend(&_mixer);
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudioOutput::SdlAudioOutput(Audio& audio, std::uint32_t device, int rate, std::string description)
    : _audio(&audio), _device(device), _mixer(rate), _description(std::move(description)) {}

SdlAudioOutput::~SdlAudioOutput() {
    if (_audio && _audio->HasOwnBackend() && &_audio->Backend() == &_mixer) _audio->SetBackend(nullptr);
    if (_device == 0) return;
    // Closing ends the callbacks, so it has to come before the mixer, a member, is destroyed after
    // this body.
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

struct SdlAudioOpening::Probe {
    Probe(Audio& audio, Opener opener) : output(new SdlAudioOutput(audio, 0, kRate, {})), open(std::move(opener)) {}

    std::unique_ptr<SdlAudioOutput> output;
    Opener open;
    std::mutex mutex;
    std::condition_variable answered;
    bool done = false;
    bool opened = false;
    std::string error;
};

SdlAudioOpening::SdlAudioOpening(Audio& audio)
    : SdlAudioOpening(audio, &SdlAudioOpening::OpenDevice, std::chrono::seconds(2)) {}

SdlAudioOpening::SdlAudioOpening(Audio& audio, Opener open, std::chrono::milliseconds quitWait)
    : _audio(audio), _probe(std::make_shared<Probe>(audio, std::move(open))), _quitWait(quitWait) {
    audio.SetBackend(&_probe->output->_mixer);
    // The thread captures a share of the probe rather than this, so it can outlive the
    // SdlAudioOpening.
    _thread = std::thread([probe = _probe] {
        std::string error;
        const bool opened = probe->open(*probe->output, error);
        // SDL keeps its error text per thread; this thread is not one of SDL's, so it lets it go itself.
        SDL_TLSCleanup();
        {
            const std::lock_guard lock(probe->mutex);
            probe->opened = opened;
            probe->error = std::move(error);
            probe->done = true;
        }
        probe->answered.notify_all();
    });
}

SdlAudioOpening::~SdlAudioOpening() {
    if (!_thread.joinable()) return;
    std::unique_lock lock(_probe->mutex);
    if (_probe->answered.wait_for(lock, _quitWait, [this] { return _probe->done; })) {
        lock.unlock();
        _thread.join();
        return;
    }
    // The output stays with the thread, which now holds the last share of it.
    ReleaseBackend();
    // Cleared under the lock that the thread must take before it ends, so the output's destructor,
    // run later on that thread, leaves the world alone.
    _probe->output->_audio = nullptr;
    lock.unlock();
    _thread.detach();
    Log::Warning(fmt::format("The sound system has not answered in {} ms; quitting without it", _quitWait.count()));
}

SdlAudioOpening::State SdlAudioOpening::Poll(bool wait) {
    if (_state != State::Opening) return _state;
    {
        std::unique_lock lock(_probe->mutex);
        if (wait)
            _probe->answered.wait(lock, [this] { return _probe->done; });
        else if (!_probe->done)
            return _state;
    }
    // With done set the thread has little more than the notify left, so this join is short; after
    // it the probe can be read without the lock.
    _thread.join();
    if (_probe->opened) {
        SDL_PauseAudioDevice(_probe->output->_device, 0);
        _state = State::Open;
    } else {
        _error = _probe->error;
        ReleaseBackend();
        _state = State::Failed;
    }
    return _state;
}

const SdlAudioOutput* SdlAudioOpening::Output() const {
    // Null while opening, since the thread may still be writing the device and the description.
    return _state == State::Open ? _probe->output.get() : nullptr;
}

void SdlAudioOpening::ReleaseBackend() {
    if (_audio.HasOwnBackend() && &_audio.Backend() == &_probe->output->_mixer) _audio.SetBackend(nullptr);
}

}  // namespace eng
