#pragma once

#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

// Shows or hides the sun and sets the pipeline's limit of extra lights per object (two in the home room).
class LightSystem : public eng::Component {
    ENG_COMPONENT("LightSystem")
    eng::SceneObject* _directionalLight = nullptr;
    int _defaultApplicationLightsCount = 0;

public:
    static constexpr int DefaultAdditionalLightCount = 1;

    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init();
    void ProcessApplicationQuit();

    void SetAdditionalLightsCount(int count);
    // Kept as it is: leaving the room sets 1, not the limit found at Init (that one comes back at quit).
    void SetDefaultAdditionalLightsCount() { SetAdditionalLightsCount(DefaultAdditionalLightCount); }
    int AdditionalLightsCount() const;
    void SetDirectionalLightVisibility(bool isVisible);
    bool IsDirectionalLightVisible() const;
};

}  // namespace game
