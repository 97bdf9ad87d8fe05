#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class FishFlocksSystem : public eng::Component {
    ENG_COMPONENT("FishFlocksSystem")
    Game* _game = nullptr;
    bool _isActive = false;

public:
    void Init(Game& game);
    void PostInit();
    void PerFrameProcess(double time, float deltaTime) {}
    void PerSecondProcess() {}

    // Prepares one flock per frame.
    eng::Routine PostStartGame();
    void SetActivity(bool isActive) { _isActive = isActive; }
    bool IsActive() const { return _isActive; }
};

}  // namespace game
