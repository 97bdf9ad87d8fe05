#pragma once

#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class NewGamePreparer : public eng::Component {
    ENG_COMPONENT("NewGamePreparer")
    Game* _game = nullptr;
    eng::SceneObject* _startPosition = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);

    void PrepareNewGame();
    void PreparePlayerPosition();
    void ContinueGameAfterDeath();
    void LostItemsAndStartGameAfterDeath();
};

}  // namespace game
