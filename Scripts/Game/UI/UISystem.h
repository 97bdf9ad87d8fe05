#pragma once

#include "Scripts/Game/GameplaySwitchers/GameplayType.h"
#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
}

namespace zenk::game::cross_promo_ads {
class CrossPromoAdsView;
}

namespace game {

class ChestsSystem;
class Game;
class MainGameplayScreen;
class ScreensSystem;
class ShortMessagesSystem;
class UIAnimationsSystem;
class WindowsSystem;

// The root of the user interface: the root canvas, the screen manager and the window registry, and the
// few conveniences through which other systems open particular windows.
class UISystem : public eng::Component {
    ENG_COMPONENT("UISystem")
    eng::SceneObject* _rootCanvas = nullptr;
    ScreensSystem* _screensSystem = nullptr;
    WindowsSystem* _windowsSystem = nullptr;
    ShortMessagesSystem* _shortMessagesSystem = nullptr;
    UIAnimationsSystem* _animationsSystem = nullptr;
    ChestsSystem* _chestsSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    ScreensSystem* GetScreensSystem() const { return _screensSystem; }
    WindowsSystem* GetWindowsSystem() const { return _windowsSystem; }
    ShortMessagesSystem* GetShortMessagesSystem() const { return _shortMessagesSystem; }
    UIAnimationsSystem* GetAnimationsSystem() const { return _animationsSystem; }
    // The heads-up display, as the gameplay switchers and the under-water logic fetch it.
    MainGameplayScreen* GetMainGameplayScreen() const;
    static bool IsUsingMainGameplayScreen(GameplayType type);

    void Init(Game& game);
    void PerFrameProcess(float deltaTime);
    void PerSecondProcess();
    void FixUpdateProcess();
    void SetUiVisibility(bool isVisible);

    void OpenMainStorageChest();
    void OpenCraftStation();
    void OpenBuyKeysWindow(int requiredKeysAmount, const std::string& analyticsPlacement);
    void OpenYouDiedWindow();
    void ShowFakeKeysRewardCongrats(int adsKeysAmount);
    void ShowPrivacyPolicyWindow();
    // The start gates' windows.
    void ShowMiniTutorialWindow(bool isNewGame);
    void ShowCharacterCreationWindow(bool isNewGame);
    void ShowPrerollWindow(bool isNewGame);
    void OpenInventoryWindow();
    void ForceCloseAllWindows();
    // The house advertisement's show and close callbacks; the show hands back the window's view.
    zenk::game::cross_promo_ads::CrossPromoAdsView* ShowHouseAdWindow();
    void CloseHouseAdWindow();
};

}  // namespace game
