#include "Scripts/Game/NewGame/NewGamePreparer.h"

#include "Scripts/Game.h"
#include "Scripts/Game/PlayerCharacter/PlayerCharacterSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

void NewGamePreparer::Init(Game& game) {
    _game = &game;
    eng::Log::Info("NewGamePreparer is a placeholder");
}

void NewGamePreparer::PrepareNewGame() {}
void NewGamePreparer::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_startPosition", _startPosition);
}

void NewGamePreparer::PreparePlayerPosition() {
    if (!_startPosition || !_game) return;
    PlayerCharacterSystem* bodies = _game->GetPlayerCharacterSystem();
    const eng::Transform& start = _startPosition->GetTransform();
    bodies->TeleportPlayer(bodies->OverWaterCharacter(), start.Position(), start.Rotation());
}
void NewGamePreparer::ContinueGameAfterDeath() {}
void NewGamePreparer::LostItemsAndStartGameAfterDeath() {}

}  // namespace game
