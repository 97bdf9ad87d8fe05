/*
 * Declares the component through which the game's start and tick calls reach the home room.
 */
#pragma once

#include "engine/scene/Component.h"

namespace game {

class Game;
class MainHomeRoom;

// Owns the home room.
class RoomsSystem : public eng::Component {
    ENG_COMPONENT("RoomsSystem")
    game::MainHomeRoom* _mainHomeRoom = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    void Init(Game& game);
    void PostStartGame();
    void PerSecondProcess();

    // The return type needs its game:: prefix because this method's name hides the class name
    // here.
    game::MainHomeRoom* MainHomeRoom() const { return _mainHomeRoom; }
};

}  // namespace game
