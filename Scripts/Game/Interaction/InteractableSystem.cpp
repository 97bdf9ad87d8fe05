#include "Scripts/Game/Interaction/InteractableSystem.h"

#include "Scripts/Game/Interaction/IInteractableButtonsWidget.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void InteractableSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_interactableButtonsWidget", _interactableButtonsWidget);
}

void InteractableSystem::Init(Game& game) {
    _game = &game;
    if (_interactableButtonsWidget) _interactableButtonsWidget->Init(game);
    eng::Log::Info("InteractableSystem is a placeholder");
}

}  // namespace game
