/*
 * Gives the game one place to reach any window by type and to hear when one opens or closes. The
 * typed pointers are the slots, while _allWindows lists those that were really registered, and
 * only the listed ones are stepped, closed together or counted as open. Init must run once before
 * the rest is of use; until then the list is empty and no window event is passed on.
 */
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

// Pointers need no full type, so users of this header are not tied to every window's header. Code
// that calls a window's own methods has to include that window's header.
class BaseWindow;
class Game;
class GameInput;
class ScreensSystem;
class BeaconWindow;
class BoostersWindow;
class BuyKeysWindow;
class BuyUpgradeWindow;
class CharacterWindow;
class ConformationWindow;
class CraftWindow;
class CrossPromoAdsWindow;
class DeadLostItemsWindow;
class FactorySlotSpeedUpWindow;
class FactoryWindow;
class InventoryWindow;
class ItemRewardWindow;
class MessageWindow;
class MiniTutorWindow;
class OurGamesWindow;
class PreRegistrationPromotionWindow;
class PrerollAdWindow;
class PrivacyPolicyWindow;
class RandomAdsWindow;
class RateUsWindow;
class SettingsWindow;
class WikiWindow;
class YouDiedWindow;

// The fixed registry of every window: initialises them in a fixed order and starts them closed, takes player
// control away while any is open and gives it back when the last one closes while a screen is up. Escape
// closes only the top-most open window that allows it.
class WindowsSystem : public eng::Component {
    ENG_COMPONENT("WindowsSystem")
    InventoryWindow* _inventoryWindow = nullptr;
    SettingsWindow* _settingsWindow = nullptr;
    ItemRewardWindow* _itemRewardWindow = nullptr;
    BeaconWindow* _beaconWindow = nullptr;
    BuyUpgradeWindow* _buyUpgradeWindow = nullptr;
    CharacterWindow* _characterWindow = nullptr;
    ConformationWindow* _conformationWindow = nullptr;
    CraftWindow* _craftWindow = nullptr;
    DeadLostItemsWindow* _deadLostItemsWindow = nullptr;
    FactoryWindow* _factoryWindow = nullptr;
    FactorySlotSpeedUpWindow* _factorySlotSpeedUpWindow = nullptr;
    YouDiedWindow* _youDiedWindow = nullptr;
    BuyKeysWindow* _buyKeysWindow = nullptr;
    BoostersWindow* _boostersWindow = nullptr;
    WikiWindow* _wikiWindow = nullptr;
    PrivacyPolicyWindow* _privacyPolicyWindow = nullptr;
    OurGamesWindow* _ourGamesWindow = nullptr;
    MessageWindow* _messageWindow = nullptr;
    RandomAdsWindow* _randomAdsWindow = nullptr;
    MiniTutorWindow* _miniTutorWindow = nullptr;
    PrerollAdWindow* _prerollAdWindow = nullptr;
    PreRegistrationPromotionWindow* _preRegistrationPromotionWindow = nullptr;
    RateUsWindow* _rateUsWindow = nullptr;
    CrossPromoAdsWindow* _crossPromoAdsWindow = nullptr;
    // Borrowed pointers without nulls, in registration order. That is not the drawing order, which
    // comes from each window's ShownOrder.
    std::vector<BaseWindow*> _allWindows;
    // May be null; then windows open and close without touching player control.
    GameInput* _input = nullptr;
    // Asked on each close whether a screen is active; while it is null, control is not given back.
    ScreensSystem* _screensSystem = nullptr;

public:
    // A new window needs its member, a line here and a place in Init's array. Without the last it
    // is never registered: it is not closed at the start, not stepped and not seen by
    // IsWindowShowing.
    void VisitFields(eng::FieldVisitor& visitor) override;

    // Raised after player control is taken away, with the window that opened.
    eng::Event<BaseWindow*> WindowOpenedEvent;
    // Raised for every window that closes, even while others stay open; ask IsWindowShowing to
    // learn whether it was the last.
    eng::Event<BaseWindow*> WindowClosedEvent;

    // This and the getters below return the slot as it is, so the result is null if the window was
    // not set.
    InventoryWindow* GetInventoryWindow() const { return _inventoryWindow; }
    SettingsWindow* GetSettingsWindow() const { return _settingsWindow; }
    ItemRewardWindow* GetItemRewardWindow() const { return _itemRewardWindow; }
    BeaconWindow* GetBeaconWindow() const { return _beaconWindow; }
    BuyUpgradeWindow* GetBuyUpgradeWindow() const { return _buyUpgradeWindow; }
    CharacterWindow* GetCharacterWindow() const { return _characterWindow; }
    ConformationWindow* GetConformationWindow() const { return _conformationWindow; }
    CraftWindow* GetCraftWindow() const { return _craftWindow; }
    DeadLostItemsWindow* GetDeadLostItemsWindow() const { return _deadLostItemsWindow; }
    FactoryWindow* GetFactoryWindow() const { return _factoryWindow; }
    FactorySlotSpeedUpWindow* GetFactorySlotSpeedUpWindow() const { return _factorySlotSpeedUpWindow; }
    YouDiedWindow* GetYouDiedWindow() const { return _youDiedWindow; }
    BuyKeysWindow* GetBuyKeysWindow() const { return _buyKeysWindow; }
    BoostersWindow* GetBoostersWindow() const { return _boostersWindow; }
    WikiWindow* GetWikiWindow() const { return _wikiWindow; }
    PrivacyPolicyWindow* GetPrivacyPolicyWindow() const { return _privacyPolicyWindow; }
    OurGamesWindow* GetOurGamesWindow() const { return _ourGamesWindow; }
    MessageWindow* GetMessageWindow() const { return _messageWindow; }
    RandomAdsWindow* GetRandomAdsWindow() const { return _randomAdsWindow; }
    MiniTutorWindow* GetMiniTutorWindow() const { return _miniTutorWindow; }
    PrerollAdWindow* GetPrerollAdWindow() const { return _prerollAdWindow; }
    PreRegistrationPromotionWindow* GetPreRegistrationPromotionWindow() const {
        return _preRegistrationPromotionWindow;
    }
    RateUsWindow* GetRateUsWindow() const { return _rateUsWindow; }
    CrossPromoAdsWindow* GetCrossPromoAdsWindow() const { return _crossPromoAdsWindow; }
    // Every registered window, in registration order.
    const std::vector<BaseWindow*>& AllWindows() const { return _allWindows; }

    // Call once: a second call would add every window to the list again and attach the handlers
    // again.
    void Init(Game& game);
    // What Init takes from the game, handed in directly; then every window is registered in its place.
    void Init(Game& game, GameInput* input, ScreensSystem* screensSystem);
    // The window must not be null, as it is used without a check; Init filters nulls before
    // calling.
    void InitWindow(BaseWindow* window, Game& game);
    bool IsWindowShowing() const;
    // Calls ForceClose and not CloseButtonClicked, so a window that refuses the latter is not
    // spared.
    void ForceCloseAllWindows();
    // The open window drawn on top that Escape may close now, or null.
    BaseWindow* TopWindowClosableByEscape() const;

protected:
    // Runs the open windows first, then handles at most one Escape press.
    void Update(float deltaTime) override;

private:
    // Attached to each window in InitWindow; these react to the windows and do not open or close
    // them.
    void OnWindowOpened(BaseWindow* window);
    void OnWindowClosed(BaseWindow* window);
};

}  // namespace game
