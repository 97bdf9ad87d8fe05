/*
 * Base of the gameplay modes: each hook is empty by default, so a mode overrides just the ones it
 * needs.
 */
#pragma once

#include "engine/scene/Component.h"

namespace game {

class Game;

// What runs while one gameplay mode is active.
class Logic : public eng::Component {
public:
    // Kept by LogicSystem, so that Subscribe and Unsubscribe run in pairs.
    bool _isSubscribed = false;

    virtual void OnInit(Game& game) {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void Subscribe() {}
    virtual void Unsubscribe() {}
    virtual void PerFrameProcess(float deltaTime) {}
    virtual void PerSecProcess() {}
    virtual void FixedUpdateProcess() {}
    virtual void LateUpdateProcess() {}
};

}  // namespace game
