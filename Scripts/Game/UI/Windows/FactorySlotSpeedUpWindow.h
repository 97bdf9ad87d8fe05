/*
 * Declares the window that offers a paid speed-up for the one slot handed to its three-argument
 * Show.
 */
#pragma once

#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace game {

class Factory;
class GameButton;
class Player;
class ProductionSlot;
class UISystem;
class Workshop;

// Halves what is left of one working slot's production for a key.
class FactorySlotSpeedUpWindow : public BaseWindow {
    ENG_COMPONENT("FactorySlotSpeedUpWindow")
    GameButton* _speedUpButton = nullptr;
    Player* _player = nullptr;
    UISystem* _uiSystem = nullptr;
    Factory* _factory = nullptr;
    Workshop* _workshop = nullptr;
    // Null until the first Show with a slot; the button handler and OnUpdate check it before use.
    ProductionSlot* _slot = nullptr;

public:
    // The balance check, the purchase window and the payment all read this constant, so they agree
    // on the price.
    static constexpr int SpeedUpKeysPrice = 1;

    void VisitFields(eng::FieldVisitor& visitor) override;

    using BaseWindow::Show;
    void Show(Factory& factory, Workshop& workshop, ProductionSlot& slot);
    void OnSpeedUpButtonClicked();
    ProductionSlot* Slot() const { return _slot; }

protected:
    void OnInit(Game& game) override;
    void OnShow() override {}
    void OnUpdate() override;
};

}  // namespace game
