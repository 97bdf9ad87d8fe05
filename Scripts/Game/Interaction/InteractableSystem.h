#pragma once

#include "engine/scene/Component.h"

namespace game {

class Game;
class IInteractableButtonsWidget;

// Not built yet: hands the game to the interaction buttons and otherwise answers neutrally.
class InteractableSystem : public eng::Component {
    ENG_COMPONENT("InteractableSystem")
    IInteractableButtonsWidget* _interactableButtonsWidget = nullptr;
    Game* _game = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    void Init(Game& game);
    IInteractableButtonsWidget* InteractableButtonsWidget() const { return _interactableButtonsWidget; }
};

}  // namespace game
