#pragma once

#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class LogicSystem : public eng::Component {
    ENG_COMPONENT("LogicSystem")
    Game* _game = nullptr;

public:
    void Init(Game& game);
    void PerFrameProcess(float deltaTime) {}
    void PerSecondProcess() {}
    void FixUpdateProcess() {}
    void LateUpdateProcess() {}
};

}  // namespace game
