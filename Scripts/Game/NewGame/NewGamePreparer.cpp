#include "Scripts/Game/NewGame/NewGamePreparer.h"

#include "engine/core/Log.h"

namespace game {

void NewGamePreparer::Init(Game& game) {
    _game = &game;
    eng::Log::Info("NewGamePreparer is a placeholder");
}

void NewGamePreparer::PrepareNewGame() {}
void NewGamePreparer::PreparePlayerPosition() {}
void NewGamePreparer::ContinueGameAfterDeath() {}
void NewGamePreparer::LostItemsAndStartGameAfterDeath() {}

}  // namespace game
