#pragma once

#include <functional>

#include "engine/scene/Component.h"

namespace eng {
class Button;
class SceneObject;
class TextLabel;
}  // namespace eng

namespace game {

// One cell of a player grid: normal, ready to unlock (its price and an unlock button) or locked.
class InventorySlotView : public eng::Component {
    ENG_COMPONENT("InventorySlotView")
    eng::SceneObject* _normalStateRoot = nullptr;
    eng::SceneObject* _readyToUnlockRoot = nullptr;
    eng::SceneObject* _lockedRoot = nullptr;
    eng::TextLabel* _unlockPrice = nullptr;
    eng::Button* _unlockButton = nullptr;
    std::function<void()> _unlockClickAction;
    bool _isWired = false;

public:
    enum class State { Normal, ReadyToUnlock, Locked };

    void VisitFields(eng::FieldVisitor& visitor) override;

    void SetNormalState();
    void SetReadyToUnlockState(int price, std::function<void()> unlockClickAction);
    void SetLockedState();
    // Item views are drawn by the grid view above the cells, so there is nothing to move under the roots.
    void PerFrameProcess() {}

    State CurrentState() const { return _state; }
    eng::TextLabel* UnlockPrice() const { return _unlockPrice; }
    eng::Button* UnlockButton() const { return _unlockButton; }

private:
    void Show(State state);
    void OnUnlockClicked();

    State _state = State::Normal;
};

}  // namespace game
