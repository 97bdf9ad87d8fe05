#pragma once

#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class RadarSystem : public eng::Component {
    ENG_COMPONENT("RadarSystem")
    Game* _game = nullptr;

public:
    void Init(Game& game);
    void PostStartGame();
    void TryUseRadar() {}
};

}  // namespace game
