#pragma once

#include "engine/scene/Component.h"

namespace game {

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class LightSystem : public eng::Component {
    ENG_COMPONENT("LightSystem")
    bool _isDirectionalLightActive = true;
    int _additionalLightsCount = 4;

public:
    void Init();
    void ProcessApplicationQuit() {}
    void SetDirectionalLightActive(bool isActive) { _isDirectionalLightActive = isActive; }
    bool IsDirectionalLightActive() const { return _isDirectionalLightActive; }
    void SetAdditionalLightsCount(int count) { _additionalLightsCount = count; }
    void SetDefaultAdditionalLightsCount() { _additionalLightsCount = kDefaultAdditionalLightsCount; }
    int AdditionalLightsCount() const { return _additionalLightsCount; }
    static constexpr int kDefaultAdditionalLightsCount = 4;
};

}  // namespace game
