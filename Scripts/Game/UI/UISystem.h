#pragma once

#include "Scripts/Game/GameplaySwitchers/GameplayType.h"
#include "engine/scene/Component.h"

namespace game {

class Game;
class MainGameplayScreen;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class UISystem : public eng::Component {
    ENG_COMPONENT("UISystem")
    Game* _game = nullptr;
    MainGameplayScreen* _mainGameplayScreen = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;
    MainGameplayScreen* GetMainGameplayScreen() const { return _mainGameplayScreen; }
    // The display is hidden only for a mode that does not use it.
    static bool IsUsingMainGameplayScreen(GameplayType type) { return type != GameplayType::Unknown; }
    void Init(Game& game);
    void PerFrameProcess(float deltaTime) {}
    void PerSecondProcess() {}
    void FixUpdateProcess() {}

    void ShowPrivacyPolicyWindow();
    void OpenYouDiedWindow();
    void ShowMiniTutorialWindow(bool isNewGame);
    void ShowCharacterCreationWindow(bool isNewGame);
    void ShowPrerollWindow(bool isNewGame);
    void OpenInventoryWindow();
    void ForceCloseAllWindows();
    void SetUiVisibility(bool isVisible) {}
    void ShowHouseAdWindow();
    void CloseHouseAdWindow();
};

}  // namespace game
