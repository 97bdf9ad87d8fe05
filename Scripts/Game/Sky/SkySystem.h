#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class SkySystem : public eng::Component {
    ENG_COMPONENT("SkySystem")
    Game* _game = nullptr;

public:
    void Init(Game& game);
    void PostStartGame();
    void ProcessApplicationQuit() {}
    void RotateSky(float deltaTime) {}
    void OverrideSkyboxRotationSpeed(float degreesPerSecond) {}
    void SetSkyboxRotationAngle(float degrees) {}
    void RestoreDefaultSkyboxRotationSpeed() {}
    void ChangeAmbientColor(eng::Vector4 color) {}
    void ApplyDepthModeForAmbientOcclusion() {}
    void ApplyDefaultDepthMode() {}
};

}  // namespace game
