/*
 * Swaps the backend and the active listener, so that the backend in use has been told where the
 * ears are or that there are none.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioListener.h"

namespace eng {

Audio::Audio(World& world) : _world(world) {}

void Audio::SetBackend(AudioBackend* backend) {
    _backend = backend ? backend : &_recorder;
    if (_listener)
        _listener->Push();
    else
        _backend->ClearListener();
}

void Audio::SetListener(AudioListener* listener) {
    _listener = listener;
    if (_listener) _listener->Push();
}

void Audio::RemoveListener(AudioListener* listener) {
    // A listener that was already replaced must not clear its successor.
    if (_listener != listener) return;
    _listener = nullptr;
    _backend->ClearListener();
}

}  // namespace eng
