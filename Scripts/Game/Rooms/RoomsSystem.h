#pragma once

#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class RoomsSystem : public eng::Component {
    ENG_COMPONENT("RoomsSystem")
    Game* _game = nullptr;
    eng::SceneObject* _mainHomeRoom = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void PostStartGame();
    void PerSecondProcess() {}
    void ShowMainHomeRoom();
    void HideMainHomeRoom();
};

}  // namespace game
