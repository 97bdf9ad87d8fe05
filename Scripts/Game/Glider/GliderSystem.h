#pragma once

#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class GliderSystem : public eng::Component {
    ENG_COMPONENT("GliderSystem")
    Game* _game = nullptr;

public:
    void Init(Game& game);
    void PerSecondProcess() {}
};

}  // namespace game
