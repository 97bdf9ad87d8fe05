/*
 * Sells a speed-up of one production slot for keys. Show stores the slot before the window opens,
 * a press on the button takes the keys and speeds that slot up, and the per-frame update closes
 * the window once the slot has finished.
 */
#include "Scripts/Game/UI/Windows/FactorySlotSpeedUpWindow.h"

#include <string>

#include "Scripts/Game.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/Production/Factory.h"
#include "Scripts/Game/UI/Controls/GameButton.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/inventory/ItemDefinition.h"

namespace game {

void FactorySlotSpeedUpWindow::VisitFields(eng::FieldVisitor& visitor) {
    BaseWindow::VisitFields(visitor);
    visitor.Field("_speedUpButton", _speedUpButton);
}

void FactorySlotSpeedUpWindow::OnInit(Game& game) {
    _player = game.GetPlayer();
    _uiSystem = game.GetUI();
    if (_speedUpButton) _speedUpButton->onDown.Add(this, &FactorySlotSpeedUpWindow::OnSpeedUpButtonClicked);
}

void FactorySlotSpeedUpWindow::Show(Factory& factory, Workshop& workshop, ProductionSlot& slot) {
    _factory = &factory;
    _workshop = &workshop;
    _slot = &slot;
    Show();
}

void FactorySlotSpeedUpWindow::OnUpdate() {
    // A production that ends while the player decides leaves nothing to speed up.
    if (_slot && _slot->State() == ProductionSlotState::Finished) BaseWindow::CloseButtonClicked();
}

void FactorySlotSpeedUpWindow::OnSpeedUpButtonClicked() {
    if (!_player || !_slot) return;
    // With too few keys the purchase window opens and the method returns before anything is spent,
    // without closing this window. At a price of 1, a balance of 0 goes this way.
    if (_player->Keys() < SpeedUpKeysPrice) {
        if (_uiSystem) _uiSystem->OpenBuyKeysWindow(SpeedUpKeysPrice, "Factory Slot Speed");
        if (_audioSystem) _audioSystem->PlayClickSound();
        return;
    }
    // Only the reason string passed with the payment needs this name; a slot without an output
    // item leaves the text ending in the underscore.
    const std::string item = _slot->OutputItem() ? _slot->OutputItem()->Name() : std::string();
    _player->ConsumeKeys(SpeedUpKeysPrice, "Factory slot speed up_" + item);
    _slot->AdSpeedUp();
    BaseWindow::CloseButtonClicked();
}

}  // namespace game
