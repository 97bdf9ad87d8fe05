/*
 * Hands out sources from a free list and clones the template only when that list is empty. _all
 * holds each source made here and _free the idle ones, which lets Return reject a foreign source.
 */
#include "engine/audio/AudioSourcePool.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {

AudioSource* AudioSourcePool::Take() {
    if (!_prototype) {
        Log::Error("AudioSourcePool.Take. No template source");
        return nullptr;
    }
    AudioSource* source = nullptr;
    if (!_free.empty()) {
        source = _free.back();
        _free.pop_back();
    } else {
        const SceneObject& model = _prototype->Object();
        SceneObject& object =
            model.GetWorld().CreateObject(fmt::format("{} (copy)", model.Name()), model.Parent());
        object.SetActive(false);
        source = &object.AddComponent<AudioSource>();
        _all.push_back(source);
    }
    source->Object().SetActive(true);
    // Copied on each Take, so a reused source loses its last user's settings and picks up changes
    // to the template.
    source->CopySettingsFrom(*_prototype);
    return source;
}

void AudioSourcePool::Return(AudioSource* source) {
    if (!source || std::find(_all.begin(), _all.end(), source) == _all.end()) {
        Log::Error("AudioSourcePool.Return. The source is not from this pool");
        return;
    }
    // Listing a source twice would let two Takes hand out the same one.
    if (std::find(_free.begin(), _free.end(), source) != _free.end()) return;
    source->Stop();
    source->Object().SetActive(false);
    _free.push_back(source);
}

}  // namespace eng
