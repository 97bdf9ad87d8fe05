/*
 * Shows the promotion button once the remote configuration allows it, then measures the time away
 * after the link is opened and pays keys on return. Init subscribes to the download, OpenUrl
 * starts the measurement, and the next resume ends it, paid or not. Load the save before the
 * configuration arrives, because the download handler reads the reward flag to leave a finished
 * promotion alone. Only that flag is saved, so a pending check does not survive a restart.
 */
#include "Scripts/Game/Promotions/PreRegistrationPromotionSystem.h"

#include <time.h>

#include "Packages/zenk.game.dictionary-json/Runtime/DictionaryExtensions.h"
#include "Packages/zenk.game.remote-configuration/Runtime/RemoteConfiguration.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Player/Player.h"
#include "Scripts/Game/UI/Screens/MainGameplayScreen.h"
#include "Scripts/Game/UI/UISystem.h"
#include "Scripts/Game/UI/Windows/PreRegistrationPromotionWindow.h"
#include "Scripts/Game/UI/Windows/WindowsSystem.h"
#include "engine/core/Log.h"
#include "engine/net/UrlOpener.h"

namespace game {

namespace {

using zenk::game::dictionary_json::DictionaryExtensions;

// CLOCK_BOOTTIME counts time spent asleep, which CLOCK_MONOTONIC on Linux leaves out. Seconds and
// nanoseconds are joined: 12 s and 500000000 ns give 12.5.
double BootTimeSeconds() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace

PreRegistrationPromotionSystem::PreRegistrationPromotionSystem() : _clock(BootTimeSeconds) {}

void PreRegistrationPromotionSystem::Init(Game& game) {
    _player = game.GetPlayer();
    _remoteConfiguration = game.GetRemoteConfiguration();
    _uiSystem = game.GetUI();
    if (_remoteConfiguration)
        _remoteConfiguration->OnConfigDownloaded.Add(this, &PreRegistrationPromotionSystem::OnRemoteConfigDownloaded);
}

void PreRegistrationPromotionSystem::OnRemoteConfigDownloaded() {
    if (_isRewardGot || !_remoteConfiguration) return;
    _isOn = _remoteConfiguration->GetBool("PreRegPromoOn", false);
    if (!_isOn) return;
    // The current values are passed as fallbacks, so the defaults of 5 keys and 4 seconds hold
    // unless the configuration gives others.
    _rewardKeysAmount = _remoteConfiguration->GetInt("PreRegPromoReward", _rewardKeysAmount);
    _checkingRewardMinDeltaSeconds = _remoteConfiguration->GetInt("PreRegPromoDelta", _checkingRewardMinDeltaSeconds);
    _preRegistrationGameUrl = _remoteConfiguration->GetString("PreRegPromoUrl", "");
    // _isOn stays true here, but the button is not shown, as there is no link to open.
    if (_preRegistrationGameUrl.empty()) {
        eng::Log::Info("PreRegistrationPromotionSystem. Url is empty");
        return;
    }
    if (MainGameplayScreen* screen = _uiSystem ? _uiSystem->GetMainGameplayScreen() : nullptr)
        screen->SetPreRegisterPromoButtonVisibility(true);
}

void PreRegistrationPromotionSystem::OpenUrl() {
    // Taken before the opener is called, so the time spent opening the link counts as time away.
    _checkingRewardBeginTime = _clock();
    // The link comes from the remote configuration: only an https address opens.
    eng::net::UrlOpener::Open(_preRegistrationGameUrl);
    _isCheckingReward = true;
}

void PreRegistrationPromotionSystem::ProcessApplicationPause(bool paused) {
    // A pause report leaves the check armed; only a resume goes on to measure.
    if (paused || !_isCheckingReward) return;
    // Cleared before the time test, so returning too early uses up the check and OpenUrl must be
    // called again. With a minimum of 4, 3.9 seconds pays nothing and 4.0 pays.
    _isCheckingReward = false;
    const double elapsed = _clock() - _checkingRewardBeginTime;
    if (elapsed < _checkingRewardMinDeltaSeconds) return;
    // Set before the calls below, so a save made during one of them already holds the flag.
    _isRewardGot = true;
    if (_player) _player->AddKeys(_rewardKeysAmount);
    WindowsSystem* windows = _uiSystem ? _uiSystem->GetWindowsSystem() : nullptr;
    if (windows && windows->GetPreRegistrationPromotionWindow())
        windows->GetPreRegistrationPromotionWindow()->TryClose();
    if (_uiSystem) _uiSystem->ShowFakeKeysRewardCongrats(_rewardKeysAmount);
    if (MainGameplayScreen* screen = _uiSystem ? _uiSystem->GetMainGameplayScreen() : nullptr)
        screen->SetPreRegisterPromoButtonVisibility(false);
}

zenk::game::dictionary_json::SaveMap PreRegistrationPromotionSystem::SaveToDictionary() const {
    zenk::game::dictionary_json::SaveMap map;
    DictionaryExtensions::SetBool(map, RewardGotKey, _isRewardGot, false);
    return map;
}

void PreRegistrationPromotionSystem::LoadFromDictionary(const zenk::game::dictionary_json::SaveMap* map) {
    _isRewardGot = DictionaryExtensions::GetBool(map, RewardGotKey, false);
}

}  // namespace game
