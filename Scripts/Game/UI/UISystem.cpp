#include "Scripts/Game/UI/UISystem.h"

#include "Scripts/Game/UI/Animations/UIAnimationsSystem.h"
#include "Scripts/Game/UI/Screens/MainGameplayScreen.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessagesSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"

namespace game {

void UISystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_mainGameplayScreen", _mainGameplayScreen);
    visitor.Field("_shortMessagesSystem", _shortMessagesSystem);
    visitor.Field("_animationsSystem", _animationsSystem);
}

void UISystem::Init(Game& game) {
    _game = &game;
    eng::Log::Info("UISystem is a placeholder");
    if (_shortMessagesSystem) _shortMessagesSystem->Init(game);
}

// Windows are not built yet: each request says so once in the log.
void UISystem::ShowPrivacyPolicyWindow() {
    eng::Log::Info("UISystem. ShowPrivacyPolicyWindow: windows are not built yet");
}
void UISystem::OpenYouDiedWindow() {
    eng::Log::Info("UISystem. OpenYouDiedWindow: windows are not built yet");
}
void UISystem::ShowMiniTutorialWindow(bool isNewGame) {
    eng::Log::Info("UISystem. ShowMiniTutorialWindow: windows are not built yet");
}
void UISystem::ShowCharacterCreationWindow(bool isNewGame) {
    eng::Log::Info("UISystem. ShowCharacterCreationWindow: windows are not built yet");
}
void UISystem::ShowPrerollWindow(bool isNewGame) {
    eng::Log::Info("UISystem. ShowPrerollWindow: windows are not built yet");
}
void UISystem::OpenInventoryWindow() {
    eng::Log::Info("UISystem. OpenInventoryWindow: windows are not built yet");
}
void UISystem::ForceCloseAllWindows() {}
void UISystem::ShowHouseAdWindow() {}
void UISystem::CloseHouseAdWindow() {}

}  // namespace game
