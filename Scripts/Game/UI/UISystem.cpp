/*
 * Forwards the game's requests to the screens, windows and short-message systems, so callers need
 * not know which of them does the work. The opening calls look their window up each time and
 * quietly do nothing when it or the windows system is absent. Of the three, just the screens get
 * the per-frame, per-second and fixed-step calls from here. Init has to come before the chest
 * call, which uses the chests system stored there.
 */
#include "Scripts/Game/UI/UISystem.h"

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Chests/ChestsSystem.h"
#include "Scripts/Game/Chests/MainStorageChest.h"
#include "Scripts/Game/UI/Animations/UIAnimationsSystem.h"
#include "Scripts/Game/UI/Screens/MainGameplayScreen.h"
#include "Scripts/Game/UI/Screens/ScreensSystem.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessagesSystem.h"
#include "Scripts/Game/UI/Windows/BuyKeysWindow.h"
#include "Scripts/Game/UI/Windows/CharacterWindow.h"
#include "Scripts/Game/UI/Windows/CraftWindow.h"
#include "Scripts/Game/UI/Windows/CrossPromoAdsWindow.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/ItemRewardWindow.h"
#include "Scripts/Game/UI/Windows/MiniTutorWindow.h"
#include "Scripts/Game/UI/Windows/PrerollAdWindow.h"
#include "Scripts/Game/UI/Windows/PrivacyPolicyWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Game/UI/Windows/YouDiedWindow.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void UISystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_rootCanvas", _rootCanvas);
    visitor.Field("_screensSystem", _screensSystem);
    visitor.Field("_windowsSystem", _windowsSystem);
    visitor.Field("_shortMessagesSystem", _shortMessagesSystem);
    visitor.Field("_animationsSystem", _animationsSystem);
}

MainGameplayScreen* UISystem::GetMainGameplayScreen() const {
    return _screensSystem ? _screensSystem->GetScreen<MainGameplayScreen>() : nullptr;
}

// Asks the ScreensSystem class rather than the instance, so the answer depends neither on
// _screensSystem being set nor on Init.
bool UISystem::IsUsingMainGameplayScreen(GameplayType type) {
    return ScreensSystem::IsUsingMainGameplayScreen(type);
}

void UISystem::Init(Game& game) {
    _chestsSystem = game.GetChestsSystem();
    // Done ahead of the check below, so toasts are set up even when the screens or windows system
    // is missing.
    if (_shortMessagesSystem) _shortMessagesSystem->Init(game);
    // Both are tested before either is initialized, so the screens are not set up without the
    // windows.
    if (!_screensSystem || !_windowsSystem) {
        eng::Log::Error("UISystem. The screens and windows systems must be set");
        return;
    }
    _screensSystem->Init(game);
    // The registry reads the screens system through the game, so the root must be reachable from it already.
    _windowsSystem->Init(game);
}

void UISystem::PerFrameProcess(float deltaTime) {
    if (_screensSystem) _screensSystem->PerFrameProcess(deltaTime);
}

void UISystem::PerSecondProcess() {
    if (_screensSystem) _screensSystem->PerSecondProcess();
}

void UISystem::FixUpdateProcess() {
    if (_screensSystem) _screensSystem->FixUpdateProcess();
}

// Acts on the root canvas alone and asks no window to close, unlike ForceCloseAllWindows.
void UISystem::SetUiVisibility(bool isVisible) {
    SafeSetActive(_rootCanvas, isVisible);
}

// The mode is read after Show, so the test sees the mode the window has once opened. Without a
// chest the window still opens and stays in that mode.
void UISystem::OpenMainStorageChest() {
    InventoryWindow* window = _windowsSystem ? _windowsSystem->GetInventoryWindow() : nullptr;
    MainStorageChest* chest = _chestsSystem ? _chestsSystem->GetMainStorageChest() : nullptr;
    if (!window) return;
    window->Show();
    // Trash waiting to be cleared keeps the window in its trash mode.
    if (chest && window->Mode() != InventoryWindowShowingMode::MoveToTrash) window->SwitchToChestMode(chest);
}

void UISystem::OpenCraftStation() {
    if (_windowsSystem && _windowsSystem->GetCraftWindow()) _windowsSystem->GetCraftWindow()->Show();
}

void UISystem::OpenBuyKeysWindow(int requiredKeysAmount, const std::string& analyticsPlacement) {
    if (_windowsSystem && _windowsSystem->GetBuyKeysWindow())
        _windowsSystem->GetBuyKeysWindow()->Show(requiredKeysAmount, analyticsPlacement);
}

void UISystem::OpenYouDiedWindow() {
    if (_windowsSystem && _windowsSystem->GetYouDiedWindow()) _windowsSystem->GetYouDiedWindow()->Show();
}

// Hands the amount to the reward window for display; this method itself adds no keys to any
// balance.
void UISystem::ShowFakeKeysRewardCongrats(int adsKeysAmount) {
    if (_windowsSystem && _windowsSystem->GetItemRewardWindow())
        _windowsSystem->GetItemRewardWindow()->ShowKeys(adsKeysAmount);
}

void UISystem::ShowPrivacyPolicyWindow() {
    if (_windowsSystem && _windowsSystem->GetPrivacyPolicyWindow())
        _windowsSystem->GetPrivacyPolicyWindow()->Show();
}

void UISystem::ShowMiniTutorialWindow(bool isNewGame) {
    if (_windowsSystem && _windowsSystem->GetMiniTutorWindow())
        _windowsSystem->GetMiniTutorWindow()->Show(isNewGame);
}

// The first argument is fixed and the second comes from the caller. Both are bool, so swapping
// them would still compile.
void UISystem::ShowCharacterCreationWindow(bool isNewGame) {
    if (_windowsSystem && _windowsSystem->GetCharacterWindow())
        _windowsSystem->GetCharacterWindow()->Show(true, isNewGame);
}

void UISystem::ShowPrerollWindow(bool isNewGame) {
    if (_windowsSystem && _windowsSystem->GetPrerollAdWindow())
        _windowsSystem->GetPrerollAdWindow()->Show(isNewGame);
}

void UISystem::OpenInventoryWindow() {
    if (_windowsSystem && _windowsSystem->GetInventoryWindow()) _windowsSystem->GetInventoryWindow()->Show();
}

void UISystem::ForceCloseAllWindows() {
    if (_windowsSystem) _windowsSystem->ForceCloseAllWindows();
}

// Shows the window first, then returns the view inside it for the caller to work with. The result
// is null when there is no such window, so it must be checked.
zenk::game::cross_promo_ads::CrossPromoAdsView* UISystem::ShowHouseAdWindow() {
    CrossPromoAdsWindow* window = _windowsSystem ? _windowsSystem->GetCrossPromoAdsWindow() : nullptr;
    if (!window) return nullptr;
    window->Show();
    return window->CrossPromoAdsView();
}

// Respects the window's own refusal: if CanBeClosed says no, nothing happens and the caller is not
// told, so the window may still be open afterwards.
void UISystem::CloseHouseAdWindow() {
    BaseWindow* window = _windowsSystem ? _windowsSystem->GetCrossPromoAdsWindow() : nullptr;
    if (window && window->CanBeClosed()) window->Close();
}

}  // namespace game
