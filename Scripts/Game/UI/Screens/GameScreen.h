#pragma once

#include "engine/scene/Component.h"

namespace game {

class Game;
class ScreensSystem;

// A full-screen layer that stays up while the player plays. Its screen manager activates it; the content is
// refreshed before the listeners are added and before it shows, and the listeners are added once per
// activation.
class GameScreen : public eng::Component {
protected:
    ScreensSystem* _screensSystem = nullptr;
    bool _isSubscribed = false;

public:
    virtual void OnActivate() = 0;
    virtual void OnDeactivate() = 0;
    virtual void Subscribe() = 0;
    virtual void Unsubscribe() = 0;
    virtual void PerFrameProcess(float deltaTime) = 0;
    virtual void PerSecondProcess() = 0;
    virtual void FixedUpdateProcess() = 0;
    virtual void Init(Game& game, ScreensSystem& screensSystem);

    void Show();
    void Hide();
    // Switches the object off and nothing else: the screen stays the active one.
    void ForceHide();

    // Called only by the screen manager.
    void Activate();
    void Deactivate();

    bool IsSubscribed() const { return _isSubscribed; }
};

}  // namespace game
