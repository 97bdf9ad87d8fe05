#pragma once

#include "engine/scene/Component.h"

namespace eng {

// The ears of the scene, usually on the camera: positional voices are heard from its transform.
class AudioListener : public Component {
    ENG_COMPONENT("AudioListener")

public:
    // Hands the current transform to the backend.
    void Push();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate(float deltaTime) override;
};

}  // namespace eng
