/*
 * Declares the frame of a gameplay mode: the two non-virtual calls fix the order of the hooks, and
 * a subclass fills in those it needs.
 */
#pragma once

#include "Scripts/Game/GameplaySwitchers/GameplayType.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// Knows what belongs to one gameplay mode: its logic, its display state and its world.
class GameplaySwitcher : public eng::Component {
    bool _isActivated = false;

protected:
    // Holds the value from the latest Activate, so hooks without that parameter can still read it.
    bool _initialState = false;

public:
    // The one hook without a default, so each concrete mode must name its type.
    virtual GameplayType GetGameplayType() const = 0;
    virtual void OnInit(Game& game) {}
    virtual void OnPostInit() {}
    virtual void ActivateLogic() {}
    virtual void ActivateUI() {}
    virtual void ActivateWorld(GameplayType previousGameplayType) {}
    virtual void DeactivateLogic() {}
    virtual void DeactivateUI(GameplayType nextGameplayType) {}
    virtual void DeactivateWorld(GameplayType nextGameplayType) {}

    void Activate(bool initialState, GameplayType previousGameplayType);
    void Deactivate(GameplayType nextGameplayType);
    bool IsActivated() const { return _isActivated; }
};

}  // namespace game
