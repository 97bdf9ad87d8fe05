#pragma once

#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class InteractableSystem : public eng::Component {
    ENG_COMPONENT("InteractableSystem")
    Game* _game = nullptr;

public:
    void Init(Game& game);
};

}  // namespace game
