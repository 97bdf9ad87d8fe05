#include "engine/audio/sdl/SdlAudioOutput.h"

#include <SDL.h>

#include <fmt/format.h>

#include "engine/audio/Audio.h"

namespace eng {

namespace {

void Feed(void* user, Uint8* stream, int bytes) {
    auto* mixer = static_cast<AudioMixer*>(user);
    mixer->Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(Audio& audio, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &Feed;
    // The device opens paused and runs once the mixer is the world's backend.
    auto output = std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput(audio, 0, wanted.freq, {}));
    wanted.userdata = &output->_mixer;
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device == 0) {
        error = SDL_GetError();
        output.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    output->_device = device;
    const char* driver = SDL_GetCurrentAudioDriver();
    output->_description = fmt::format("{}, {} Hz stereo", driver ? driver : "unknown", got.freq);
    audio.SetBackend(&output->_mixer);
    SDL_PauseAudioDevice(device, 0);
    return output;
}

SdlAudioOutput::SdlAudioOutput(Audio& audio, std::uint32_t device, int rate, std::string description)
    : _audio(audio), _device(device), _mixer(rate), _description(std::move(description)) {}

SdlAudioOutput::~SdlAudioOutput() {
    if (_device == 0) return;
    if (_audio.HasOwnBackend() && &_audio.Backend() == &_mixer) _audio.SetBackend(nullptr);
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace eng
