#pragma once

#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class WaterSystem : public eng::Component {
    ENG_COMPONENT("WaterSystem")
    Game* _game = nullptr;
    float _waterSurfaceHeight = 0.0f;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void PreInit();
    void PostStartGame();
    void ProcessApplicationQuit() {}

    float WaterSurfaceHeight() const { return _waterSurfaceHeight; }
};

}  // namespace game
