#pragma once

#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class AdOffersSystem : public eng::Component {
    ENG_COMPONENT("AdOffersSystem")
    Game* _game = nullptr;

public:
    void Init(Game& game);
    void PerFrameProcess(float deltaTime) {}
    void PerSecondProcess() {}
};

}  // namespace game
