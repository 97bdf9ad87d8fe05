#pragma once

#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class BigShipSystem : public eng::Component {
    ENG_COMPONENT("BigShipSystem")
    Game* _game = nullptr;

public:
    void Init(Game& game);
    void PostStartGame();
    void RefreshShipPosition() {}
};

}  // namespace game
