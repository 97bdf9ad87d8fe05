/*
 * Switches a grid cell between three looks and forwards clicks on its unlock button. The setters
 * go through one method that records the state and activates the matching root, and the click
 * handler checks that recorded state before it runs the stored action.
 */
#include "Scripts/Game/Inventory/InventorySlotView.h"

#include <string>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "engine/content/FieldVisitor.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextLabel.h"

namespace game {

void InventorySlotView::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_normalStateRoot", _normalStateRoot);
    visitor.Field("_readyToUnlockRoot", _readyToUnlockRoot);
    visitor.Field("_lockedRoot", _lockedRoot);
    visitor.Field("_unlockPrice", _unlockPrice);
    visitor.Field("_unlockButton", _unlockButton);
}

void InventorySlotView::Show(State state) {
    _state = state;
    SafeSetActive(_normalStateRoot, state == State::Normal);
    SafeSetActive(_readyToUnlockRoot, state == State::ReadyToUnlock);
    SafeSetActive(_lockedRoot, state == State::Locked);
}

void InventorySlotView::SetNormalState() {
    Show(State::Normal);
}

void InventorySlotView::SetReadyToUnlockState(int price, std::function<void()> unlockClickAction) {
    Show(State::ReadyToUnlock);
    if (_unlockPrice) _unlockPrice->SetText(std::to_string(price));
    // Replaced on each call, so the single listener runs the latest action.
    _unlockClickAction = std::move(unlockClickAction);
    // One listener of our own, however often the state is set.
    if (_unlockButton && !_isWired) {
        _unlockButton->ClickEvent.Add(this, &InventorySlotView::OnUnlockClicked);
        _isWired = true;
    }
}

void InventorySlotView::SetLockedState() {
    Show(State::Locked);
}

void InventorySlotView::OnUnlockClicked() {
    // The action stays stored after the state changes, so the state check is what silences it in
    // the other two states.
    if (_state == State::ReadyToUnlock && _unlockClickAction) _unlockClickAction();
}

}  // namespace game
