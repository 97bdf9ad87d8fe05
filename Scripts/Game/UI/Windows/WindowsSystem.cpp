/*
 * Registers the windows, steps the open ones each frame and routes Escape and player control
 * between them. Init collects the non-null windows into _allWindows, and every later loop works on
 * that list alone. Each window's opened and closed events come back to the two handlers, which
 * adjust control first and then pass the event on. Which windows are open is not stored: it is
 * asked from the windows each time.
 */
#include "Scripts/Game/UI/Windows/WindowsSystem.h"

#include "Scripts/Game.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/UI/Screens/ScreensSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/BeaconWindow.h"
#include "Scripts/Game/UI/Windows/BoostersWindow.h"
#include "Scripts/Game/UI/Windows/BuyKeysWindow.h"
#include "Scripts/Game/UI/Windows/BuyUpgradeWindow.h"
#include "Scripts/Game/UI/Windows/CharacterWindow.h"
#include "Scripts/Game/UI/Windows/ConformationWindow.h"
#include "Scripts/Game/UI/Windows/CraftWindow.h"
#include "Scripts/Game/UI/Windows/CrossPromoAdsWindow.h"
#include "Scripts/Game/UI/Windows/DeadLostItemsWindow.h"
#include "Scripts/Game/UI/Windows/FactorySlotSpeedUpWindow.h"
#include "Scripts/Game/UI/Windows/FactoryWindow.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/ItemRewardWindow.h"
#include "Scripts/Game/UI/Windows/MessageWindow.h"
#include "Scripts/Game/UI/Windows/MiniTutorWindow.h"
#include "Scripts/Game/UI/Windows/OurGamesWindow.h"
#include "Scripts/Game/UI/Windows/PreRegistrationPromotionWindow.h"
#include "Scripts/Game/UI/Windows/PrerollAdWindow.h"
#include "Scripts/Game/UI/Windows/PrivacyPolicyWindow.h"
#include "Scripts/Game/UI/Windows/RandomAdsWindow.h"
#include "Scripts/Game/UI/Windows/RateUsWindow.h"
#include "Scripts/Game/UI/Windows/SettingsWindow.h"
#include "Scripts/Game/UI/Windows/WikiWindow.h"
#include "Scripts/Game/UI/Windows/YouDiedWindow.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/UiTree.h"

namespace game {

// Each string pairs a name with its member for the visitor. A window left out here is not offered
// to it and stays null unless set some other way.
void WindowsSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_inventoryWindow", _inventoryWindow);
    visitor.Field("_settingsWindow", _settingsWindow);
    visitor.Field("_itemRewardWindow", _itemRewardWindow);
    visitor.Field("_beaconWindow", _beaconWindow);
    visitor.Field("_buyUpgradeWindow", _buyUpgradeWindow);
    visitor.Field("_characterWindow", _characterWindow);
    visitor.Field("_conformationWindow", _conformationWindow);
    visitor.Field("_craftWindow", _craftWindow);
    visitor.Field("_deadLostItemsWindow", _deadLostItemsWindow);
    visitor.Field("_factoryWindow", _factoryWindow);
    visitor.Field("_factorySlotSpeedUpWindow", _factorySlotSpeedUpWindow);
    visitor.Field("_youDiedWindow", _youDiedWindow);
    visitor.Field("_buyKeysWindow", _buyKeysWindow);
    visitor.Field("_boostersWindow", _boostersWindow);
    visitor.Field("_wikiWindow", _wikiWindow);
    visitor.Field("_privacyPolicyWindow", _privacyPolicyWindow);
    visitor.Field("_ourGamesWindow", _ourGamesWindow);
    visitor.Field("_messageWindow", _messageWindow);
    visitor.Field("_randomAdsWindow", _randomAdsWindow);
    visitor.Field("_miniTutorWindow", _miniTutorWindow);
    visitor.Field("_prerollAdWindow", _prerollAdWindow);
    visitor.Field("_preRegistrationPromotionWindow", _preRegistrationPromotionWindow);
    visitor.Field("_rateUsWindow", _rateUsWindow);
    visitor.Field("_crossPromoAdsWindow", _crossPromoAdsWindow);
}

void WindowsSystem::Init(Game& game) {
    // Without a UI there is no screens system, and then closing a window never gives control back.
    Init(game, game.GetInput(), game.GetUI() ? game.GetUI()->GetScreensSystem() : nullptr);
}

void WindowsSystem::Init(Game& game, GameInput* input, ScreensSystem* screensSystem) {
    _input = input;
    _screensSystem = screensSystem;
    // The order is fixed: it is the order of the table every part of the game relies on.
    BaseWindow* const windows[] = {
        _inventoryWindow,
        _settingsWindow,
        _itemRewardWindow,
        _beaconWindow,
        _buyUpgradeWindow,
        _characterWindow,
        _conformationWindow,
        _craftWindow,
        _deadLostItemsWindow,
        _factoryWindow,
        _factorySlotSpeedUpWindow,
        _youDiedWindow,
        _buyKeysWindow,
        _boostersWindow,
        _wikiWindow,
        _privacyPolicyWindow,
        _ourGamesWindow,
        _messageWindow,
        _randomAdsWindow,
        _miniTutorWindow,
        _prerollAdWindow,
        _preRegistrationPromotionWindow,
        _rateUsWindow,
        _crossPromoAdsWindow,
    };
    for (BaseWindow* window : windows) {
        // A gap is reported and skipped, not kept as null. If the settings window is missing, the
        // item reward window moves from index 2 to index 1 in _allWindows, so an index there does
        // not identify a window.
        if (!window) {
            eng::Log::Error("WindowsSystem. A window of the registry is not set");
            continue;
        }
        InitWindow(window, game);
    }
}

void WindowsSystem::InitWindow(BaseWindow* window, Game& game) {
    // The handlers are attached last, so the closing that sets the starting state cannot reach
    // OnWindowClosed, hand control to the player or raise WindowClosedEvent.
    window->Init(game);
    window->ForceClose();
    // No check for duplicates: registering a window twice would step it twice a frame and handle
    // each of its events twice.
    _allWindows.push_back(window);
    window->OpenedEvent.Add(this, &WindowsSystem::OnWindowOpened);
    window->ClosedEvent.Add(this, &WindowsSystem::OnWindowClosed);
}

bool WindowsSystem::IsWindowShowing() const {
    for (const BaseWindow* window : _allWindows)
        if (window->IsShowing()) return true;
    return false;
}

void WindowsSystem::ForceCloseAllWindows() {
    // Nothing that runs during a close may register a window, since growing the vector would
    // invalidate this loop.
    for (BaseWindow* window : _allWindows) window->ForceClose();
}

// Works in two passes: find the highest open window that allows Escape, then look for a blocker
// above it. With A at order 3 allowing Escape and B at order 5 not allowing it, the result is A;
// if B also blocks what lies below, the result is null.
BaseWindow* WindowsSystem::TopWindowClosableByEscape() const {
    BaseWindow* top = nullptr;
    for (BaseWindow* window : _allWindows)
        if (window->IsShowing() && window->AllowsEscapeClose() &&
            (!top || window->ShownOrder() > top->ShownOrder()))
            top = window;
    // A window over it that keeps Escape from what lies below (the house ad) holds the key.
    for (BaseWindow* window : _allWindows)
        if (top && window->IsShowing() && window->BlocksEscapeBelow() && window->ShownOrder() > top->ShownOrder())
            return nullptr;
    return top;
}

// Steps run before the key is looked at, so a window opened or closed by a step already counts for
// Escape. One opened later in the list is stepped in this same frame, one earlier in the list from
// the next.
void WindowsSystem::Update(float) {
    // Index loop: a window's step may open another one.
    for (std::size_t i = 0; i < _allWindows.size(); ++i)
        if (_allWindows[i]->IsShowing()) _allWindows[i]->PerFrameStep();
    // One key press closes one window, never the stack under it. A dropdown or a text field takes Escape
    // first.
    const eng::UiTree* tree = GetWorld().FindService<eng::UiTree>();
    // Without a UI tree the windows still get their steps, but Escape does nothing.
    if (!tree || !tree->EscapePressed()) return;
    // Goes through the virtual close method, so a window that overrides it, as YouDiedWindow does,
    // can refuse.
    if (BaseWindow* top = TopWindowClosableByEscape()) top->CloseButtonClicked();
}

void WindowsSystem::OnWindowOpened(BaseWindow* window) {
    // Repeated for every window opened, even over another one. It comes before the event, so
    // listeners find control already off.
    if (_input) _input->ChangePlayerControlActivity(false);
    WindowOpenedEvent.Raise(window);
}

void WindowsSystem::OnWindowClosed(BaseWindow* window) {
    // The closing window must already report itself as not showing, or it would count as open and
    // control would stay off. With two open, closing the first changes nothing and closing the
    // second returns control, provided a screen is active.
    if (!IsWindowShowing() && _screensSystem && _screensSystem->ActiveScreen() && _input)
        _input->ChangePlayerControlActivity(true);
    WindowClosedEvent.Raise(window);
}

}  // namespace game
