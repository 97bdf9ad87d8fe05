#include "engine/audio/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <fmt/format.h>

#include "engine/audio/Audio.h"

namespace eng {

namespace {

constexpr int kRate = 44100;

void Feed(void* user, Uint8* stream, int bytes) {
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
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device == 0) {
        error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    _device = device;
    const char* driver = SDL_GetCurrentAudioDriver();
    _description = fmt::format("{}, {} Hz stereo", driver ? driver : "unknown", got.freq);
    return true;
}

void SdlAudioOutput::Run() {
    _audio.SetBackend(&_mixer);
    SDL_PauseAudioDevice(_device, 0);
}

SdlAudioOutput::SdlAudioOutput(Audio& audio, std::uint32_t device, int rate, std::string description)
    : _audio(audio), _device(device), _mixer(rate), _description(std::move(description)) {}

SdlAudioOutput::~SdlAudioOutput() {
    if (_audio.HasOwnBackend() && &_audio.Backend() == &_mixer) _audio.SetBackend(nullptr);
    if (_device == 0) return;
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SdlAudioOpening::SdlAudioOpening(Audio& audio) : _output(new SdlAudioOutput(audio, 0, kRate, {})) {
    audio.SetBackend(&_output->_mixer);
    _thread = std::thread([this] {
        _opened = _output->OpenDevice(_error);
        // SDL keeps its error text per thread; this thread is not one of SDL's, so it lets it go itself.
        SDL_TLSCleanup();
        _done.store(true, std::memory_order_release);
    });
}

SdlAudioOpening::~SdlAudioOpening() {
    if (_thread.joinable()) _thread.join();
}

SdlAudioOpening::State SdlAudioOpening::Poll(bool wait) {
    if (_state != State::Opening) return _state;
    if (!wait && !_done.load(std::memory_order_acquire)) return _state;
    _thread.join();
    if (_opened) {
        SDL_PauseAudioDevice(_output->_device, 0);
        _state = State::Open;
    } else {
        Audio& audio = _output->_audio;
        if (audio.HasOwnBackend() && &audio.Backend() == &_output->_mixer) audio.SetBackend(nullptr);
        _state = State::Failed;
    }
    return _state;
}

}  // namespace eng
