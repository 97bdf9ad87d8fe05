#pragma once

#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace eng {
class SceneObject;
class TextLabel;
}  // namespace eng

namespace game {

class Player;
class PlayerCharacterSystem;
class UISystem;

// What a death asks: continue for keys with the items kept, or restart with them lost after a confirmation.
// Only those two actions close it: Escape, the close button and the area around it leave the player dead.
class YouDiedWindow : public BaseWindow {
    ENG_COMPONENT("YouDiedWindow")
    eng::TextLabel* _keysPriceValue = nullptr;
    GameButton* _buyContinueGameButton = nullptr;
    GameButton* _resetProgressButton = nullptr;
    eng::SceneObject* _confirmationRoot = nullptr;
    GameButton* _confirmationBackgroundButton = nullptr;
    GameButton* _confirmationCloseButton = nullptr;
    GameButton* _confirmationResetProgressButton = nullptr;
    // Draws the scene behind the window while no player body has a camera.
    eng::SceneObject* _spareCamera = nullptr;
    Player* _player = nullptr;
    PlayerCharacterSystem* _playerCharacterSystem = nullptr;
    UISystem* _uiSystem = nullptr;

public:
    static constexpr int ContinueGameKeysPrice = 2;

    void VisitFields(eng::FieldVisitor& visitor) override;

    // Refused: a death is left only through its two actions.
    void CloseButtonClicked() override {}
    void OnContinueClicked();
    void OnResetProgressClicked();
    void OnConfirmResetProgressClicked();
    void HideConfirmation();

protected:
    void OnInit(Game& game) override;
    void OnShow() override;
    void OnClose() override;
    void OnOrdinaryClose() override;

private:
    void PlayClickSound();
};

}  // namespace game
