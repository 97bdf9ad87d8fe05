#pragma once

#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class UISystem : public eng::Component {
    ENG_COMPONENT("UISystem")
    Game* _game = nullptr;

public:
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
    void ShowHouseAdWindow();
    void CloseHouseAdWindow();
};

}  // namespace game
