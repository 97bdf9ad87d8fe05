/*
 * Claims the ears on enable, gives them up on disable and re-sends the transform in LateUpdate, so
 * hearing follows a moving object.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/Audio.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace eng {

void AudioListener::Push() {
    const Transform& transform = Object().GetTransform();
    GetWorld().Service<Audio>().Backend().SetListener(transform.Position(), transform.Right());
}

void AudioListener::OnEnable() {
    GetWorld().Service<Audio>().SetListener(this);
}

void AudioListener::OnDisable() {
    GetWorld().Service<Audio>().RemoveListener(this);
}

void AudioListener::LateUpdate(float) {
    // With several listeners enabled, pushes from the others would overwrite the active one.
    if (GetWorld().Service<Audio>().Listener() == this) Push();
}

}  // namespace eng
