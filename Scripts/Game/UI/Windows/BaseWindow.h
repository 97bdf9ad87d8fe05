#pragma once

#include <cstdint>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace eng {
class AudioClip;
}

namespace game {

class AudioSystem;
class Game;
class GameButton;

// A modal panel: shown by switching its object on, closed by switching it off, with a fixed order of
// virtual steps that each window fills in. Its listeners are in place exactly while it is open, and a
// window that pauses the gameplay holds its one pause for the same span.
class BaseWindow : public eng::Component {
protected:
    GameButton* _closeButton = nullptr;
    GameButton* _missClickButton = nullptr;
    bool _canCloseByEscapeButton = true;
    eng::AudioClip* _openWindowSound = nullptr;
    bool _lockClosingByEscapeButton = false;
    // Keys, character, mini-tutorial, pre-roll and random-advertisement windows stop the gameplay.
    bool _pausesGameplay = false;
    AudioSystem* _audioSystem = nullptr;
    Game* _game = nullptr;
    bool _isSubscribed = false;
    bool _canBeClosed = true;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    // Raised at the end of Show and of an ordinary Close.
    eng::Event<BaseWindow*> OpenedEvent;
    eng::Event<BaseWindow*> ClosedEvent;

    bool IsShowing() const;
    bool IsSubscribed() const { return _isSubscribed; }
    bool CanBeClosed() const { return _canBeClosed; }
    bool PausesGameplay() const { return _pausesGameplay; }
    bool IsClosingByEscapeLocked() const { return _lockClosingByEscapeButton; }
    // Escape may close it now.
    bool AllowsEscapeClose() const;
    // While it is open over other windows, Escape closes none of them.
    virtual bool BlocksEscapeBelow() const { return false; }
    // Later shows count higher: the window drawn on top has the highest.
    std::int64_t ShownOrder() const { return _shownOrder; }

    // Called once, by the window registry.
    void Init(Game& game);
    void Show();
    void Close();
    void TryClose();
    virtual void CloseButtonClicked();
    virtual void SetCanBeClosed(bool canBeClosed);
    // Closes whatever the closable flag says, raising no event and skipping the effects of an ordinary close.
    virtual void ForceClose();
    void LockClosingByEscape() { _lockClosingByEscapeButton = true; }
    void UnlockClosingByEscape() { _lockClosingByEscapeButton = false; }
    // The window's own step of a frame while it is open, also while the gameplay is paused.
    void PerFrameStep() { OnUpdate(); }

protected:
    virtual void OnInit(Game& game) = 0;
    virtual void OnShow() = 0;
    virtual void OnUpdate() {}
    virtual void OnSubscribe() {}
    virtual void OnUnsubscribe() {}
    // The clean-up after the window is hidden, by any close.
    virtual void OnClose() {}
    // What only an ordinary close of an open window does (resuming the start gates, analytics); a forced
    // close and a close of a window that is already closed skip it.
    virtual void OnOrdinaryClose() {}

private:
    void Unsubscribe();

    std::int64_t _shownOrder = 0;
};

}  // namespace game
