#pragma once

#include <vector>

namespace eng {

class AudioSource;

// Copies of a template source, made on demand and reused: Take hands out an active copy with the
// template's settings, Return stops it and puts it away. Copies live beside the template in the scene.
class AudioSourcePool {
public:
    AudioSourcePool() = default;
    explicit AudioSourcePool(const AudioSource* prototype) : _prototype(prototype) {}
    AudioSourcePool(const AudioSourcePool&) = delete;
    AudioSourcePool& operator=(const AudioSourcePool&) = delete;

    void SetPrototype(const AudioSource* prototype) { _prototype = prototype; }
    const AudioSource* Prototype() const { return _prototype; }

    // Null (logged) without a template.
    AudioSource* Take();
    void Return(AudioSource* source);

    int CreatedCount() const { return static_cast<int>(_all.size()); }
    int FreeCount() const { return static_cast<int>(_free.size()); }

private:
    const AudioSource* _prototype = nullptr;
    std::vector<AudioSource*> _all;
    std::vector<AudioSource*> _free;
};

}  // namespace eng
