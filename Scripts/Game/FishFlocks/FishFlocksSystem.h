#pragma once

#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class FishFlocksSystem : public eng::Component {
    ENG_COMPONENT("FishFlocksSystem")
    Game* _game = nullptr;

public:
    void Init(Game& game);
    void PostInit();
    void PerFrameProcess(double time, float deltaTime) {}
    void PerSecondProcess() {}

    // Prepares one flock per frame.
    eng::Routine PostStartGame();
};

}  // namespace game
