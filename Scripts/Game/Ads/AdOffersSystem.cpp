/*
 * Runs a timed offer that alternates between two states, Cooldown and Showing. PerSecondProcess
 * counts the cooldown down and opens an offer; PerFrameProcess counts the showing time down and
 * closes it. Both use the one _offerTimer, which is why each returns at once in the other's state.
 * A click on the button or the input shortcut ends in OnOfferButtonClicked, which trades one key
 * for the item. Init must run first, as it fetches the other systems from Game.
 */
#include "Scripts/Game/Ads/AdOffersSystem.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "Scripts/Extentions/GameObjectExtentions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Ads/AdOfferItemGenerator.h"
#include "Scripts/Game/Ads/AdsSystem.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/Inventory/PlayerInventory.h"
#include "Scripts/Game/Inventory/PlayerInventoryTrash.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Widgets/RandomAdsOfferButton.h"
#include "Scripts/Game/UI/Windows/InventoryWindow.h"
#include "Scripts/Game/UI/Windows/ItemRewardWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/inventory/ItemDefinition.h"

namespace game {

// Shared by the key purchase window and the key spending, so both report the same placement.
constexpr const char* OfferPlacement = "Random Ad Offer";

void AdOffersSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_itemGenerator", _itemGenerator);
    visitor.Field("_offerButton", _offerButton);
}

void AdOffersSystem::Init(Game& game) {
    _game = &game;
    _adsSystem = game.GetAdsSystem();
    _analyticsSystem = game.GetAnalyticsSystem();
    _input = game.GetInput();
    _player = game.GetPlayer();
    _uiSystem = game.GetUI();
    _shortMessagesSystem = _uiSystem ? _uiSystem->GetShortMessagesSystem() : nullptr;
    _windowsSystem = _uiSystem ? _uiSystem->GetWindowsSystem() : nullptr;
    if (_itemGenerator) _itemGenerator->Init(_player);
    if (_offerButton) _offerButton->Init(game, [this] { OnOfferButtonClicked(); });
    EnterCooldown();
    // Must follow EnterCooldown, which sets the timer to the regular cooldown; the first offer has
    // its own delay.
    _offerTimer = FirstOfferTime;
    if (_input) _input->AdsOfferFiredEvent.Add(this, &AdOffersSystem::OfferButtonClickedByShortcut);
}

// Leaves _rewardItemDefinition set, so a non-null item does not mean that an offer is on screen;
// _state tells that.
void AdOffersSystem::EnterCooldown() {
    _offerTimer = OfferCooldownTime;
    _state = AdOfferState::Cooldown;
    if (_offerButton) SafeSetActive(&_offerButton->Object(), false);
}

void AdOffersSystem::EnterShowing() {
    _offerTimer = OfferShowingTime;
    _state = AdOfferState::Showing;
    if (!_offerButton) return;
    SafeSetActive(&_offerButton->Object(), true);
    if (_rewardItemDefinition) {
        _offerButton->SetContent(*_rewardItemDefinition);
        // On the stack: an offer comes every few minutes of play and allocates nothing.
        fmt::memory_buffer line;
        fmt::format_to(std::back_inserter(line), "AdOffersSystem. Offer: '{}' for a key", _rewardItemDefinition->Name());
        // fmt::memory_buffer adds no terminating zero, so the length has to be passed along with
        // the pointer.
        eng::Log::Info(std::string_view(line.data(), line.size()));
    }
    _offerButton->RefreshProgress(_offerTimer / OfferShowingTime);
}

void AdOffersSystem::PerSecondProcess() {
    if (_state != AdOfferState::Cooldown) return;
    // Takes off a whole second per call, so the cooldown is right only if this is called once a
    // second.
    _offerTimer -= 1.0f;
    if (_offerTimer > 0.0f) return;
    AdsService* service = _adsSystem ? _adsSystem->GetActiveService() : nullptr;
    if (service && service->IsRewardedAdsReady()) {
        _rewardItemDefinition = _itemGenerator ? _itemGenerator->GenerateItem() : nullptr;
        if (_rewardItemDefinition) {
            EnterShowing();
            return;
        }
        eng::Log::Info("AdOffersSystem. No item to offer: the offer is skipped");
    }
    // Reached when no rewarded ad is ready or no item was found. The state is still Cooldown, so
    // the next attempt comes after another full cooldown, not on the next second.
    _offerTimer = OfferCooldownTime;
}

void AdOffersSystem::PerFrameProcess(float deltaTime) {
    if (_state != AdOfferState::Showing) return;
    _offerTimer -= deltaTime;
    // The last frame can overshoot: 0.01 left minus a 0.016 frame is below zero, and the clamp
    // keeps the progress at 0.
    if (_offerButton) _offerButton->RefreshProgress(std::max(0.0f, _offerTimer) / OfferShowingTime);
    if (_offerTimer <= 0.0f) EnterCooldown();
}

void AdOffersSystem::OnOfferButtonClicked() {
    if (!_player || !_rewardItemDefinition) return;
    // Without a key the offer stays open and its timer keeps running, so the player can buy a key
    // and click again while time remains.
    if (_player->Keys() <= 0) {
        if (_uiSystem) _uiSystem->OpenBuyKeysWindow(1, OfferPlacement);
        return;
    }
    const eng::ItemDefinition* item = _rewardItemDefinition;
    // Closes the offer before the key is spent, so the shortcut, which requires Showing, cannot
    // take the same offer again.
    EnterCooldown();
    _player->ConsumeKeys(1, OfferPlacement);
    eng::Log::Info(fmt::format("AdOffersSystem. '{}' taken for a key", item->Name()));
    const eng::ItemInfo info{item, 1};
    PlayerInventory* inventory = _player->Inventory();
    if (inventory && !inventory->TryAddItemToInventory(info, false)) {
        // Never lost: it waits in the trash, and the inventory opens on it so that room is made.
        if (PlayerInventoryTrash* trash = inventory->Trash()) trash->AddItemsToTrash(info);
        // The inventory is opened before its window is switched to the trash, where the item has
        // just been put.
        if (_uiSystem) _uiSystem->OpenInventoryWindow();
        if (InventoryWindow* window = _windowsSystem ? _windowsSystem->GetInventoryWindow() : nullptr)
            window->SwitchToTrashMode();
    }
    if (ItemRewardWindow* reward = _windowsSystem ? _windowsSystem->GetItemRewardWindow() : nullptr)
        reward->Show(*item, 1);
    if (_analyticsSystem) _analyticsSystem->RandomAdItemConsumeKeyAnalyticsEvent(item->Name());
}

void AdOffersSystem::OfferButtonClickedByShortcut() {
    // The shortcut makes its own checks because OnOfferButtonClicked tests the player and the item
    // but not the state, and the item outlives the offer.
    if (_state != AdOfferState::Showing || !_offerButton || !_offerButton->Object().ActiveSelf()) return;
    // An open window blocks the shortcut, so a key press meant for that window does not spend a
    // key.
    if (_windowsSystem && _windowsSystem->IsWindowShowing()) return;
    OnOfferButtonClicked();
}

}  // namespace game
