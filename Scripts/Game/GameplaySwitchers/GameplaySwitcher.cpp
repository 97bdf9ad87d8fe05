/*
 * Runs a mode's hooks in a fixed order: logic, then UI, then world.
 */
#include "Scripts/Game/GameplaySwitchers/GameplaySwitcher.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace game {

void GameplaySwitcher::Activate(bool initialState, GameplayType previousGameplayType) {
    // Stored first because the hooks called below may read it.
    _initialState = initialState;
    if (!_isActivated) {
        _isActivated = true;
        ActivateLogic();
    }
    ActivateUI();
    ActivateWorld(previousGameplayType);
    eng::Log::Info(Object().Name() + " Activated");
}

void GameplaySwitcher::Deactivate(GameplayType nextGameplayType) {
    // Guards only the logic; the UI and world hooks run even for a mode that was never activated.
    if (_isActivated) {
        _isActivated = false;
        DeactivateLogic();
    }
    DeactivateUI(nextGameplayType);
    DeactivateWorld(nextGameplayType);
    eng::Log::Info(Object().Name() + " Deactivated");
}

}  // namespace game
