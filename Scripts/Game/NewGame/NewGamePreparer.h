#pragma once

#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class NewGamePreparer : public eng::Component {
    ENG_COMPONENT("NewGamePreparer")
    Game* _game = nullptr;

public:
    void Init(Game& game);

    void PrepareNewGame();
    void PreparePlayerPosition();
    void ContinueGameAfterDeath();
    void LostItemsAndStartGameAfterDeath();
};

}  // namespace game
