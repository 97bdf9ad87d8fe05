/*
 * Starts interstitial ads by a countdown or by a change of gameplay, as the native system's two
 * capability flags allow. The per-second tick runs the countdown and opens the random ads window,
 * while a gameplay switch asks the ads system directly. Init reads the flags and PostStartGame
 * fills the timer, so both belong before the first tick. The saved switch is checked on both
 * paths.
 */
#include "Scripts/Game/RandomAdsSystem/RandomAdsSystem.h"

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Ads/AdsSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/RandomAdsWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "Scripts/Native/NativeSystem.h"
#include "engine/core/Log.h"

namespace game {

namespace DJ = zenk::game::dictionary_json;
using DE = DJ::DictionaryExtensions;

void RandomAdsSystem::Init(Game& game) {
    _game = &game;
    _adsSystem = game.GetAdsSystem();
    _windowsSystem = game.GetUI() ? game.GetUI()->GetWindowsSystem() : nullptr;
    NativeSystem* native = game.GetNativeSystem();
    // Without a native system both flags are false and neither path runs.
    _isRandomAdsWithTimerSupported = native && native->IsRandomAdsWithTimerSupported();
    _isShowingAdsAtEnterLeavingBase = native && native->IsShowingAdsAtEnterLeavingBase();
}

void RandomAdsSystem::PostStartGame() { _timer = RandomAdsCooldown; }

void RandomAdsSystem::PerSecondProcess() {
    if (_isRandomAdsDisabled || !_isRandomAdsWithTimerSupported) return;
    // The ready message comes on the tick that reaches 0 and the attempt on the next one: from
    // 180, that is tick 180 and tick 181.
    if (_timer <= 0) {
        _timer = RandomAdsCooldown;
        TryStartRandomAds();
        return;
    }
    --_timer;
    if (_timer == 0) eng::Log::Info("Ready for random ads");
}

void RandomAdsSystem::TryStartRandomAds() {
    // The timer has already been refilled, so when no ad is ready the next attempt waits a full
    // cooldown.
    if (_isRandomAdsDisabled || !_adsSystem || !_adsSystem->IsInterstitialAdsReady()) return;
    if (RandomAdsWindow* window = _windowsSystem ? _windowsSystem->GetRandomAdsWindow() : nullptr) window->Show();
}

DJ::SaveMap RandomAdsSystem::SaveToDictionary() const {
    DJ::SaveMap map;
    DE::SetBool(map, NoAdsKey, _isRandomAdsDisabled, false);
    return map;
}

void RandomAdsSystem::LoadFromDictionary(const DJ::SaveMap* map) {
    _isRandomAdsDisabled = DE::GetBool(map, NoAdsKey, false);
}

void RandomAdsSystem::ShowRandomAdsAtGameplaySwitched(GameplayType previous, GameplayType next) {
    if (_isRandomAdsDisabled || !_isShowingAdsAtEnterLeavingBase) return;
    // One side being the room is enough, so entering and leaving both pass; a switch between two
    // other types does not.
    if (previous != GameplayType::Room && next != GameplayType::Room) return;
    if (_adsSystem) _adsSystem->ShowInterstitial();
}

}  // namespace game
