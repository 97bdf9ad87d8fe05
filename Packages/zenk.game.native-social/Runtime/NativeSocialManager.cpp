/*
 * Routes game calls to a login, a cloud and a leaderboard service, chosen once in Init as a
 * desktop or a dummy set. Init must come first: until then calls log an error, and those with a
 * callback still answer it. A successful sign-in makes OnSignedIn request the cloud data when
 * cloud saves are on. The cloud service's loaded event then opens the gate for saving and loading.
 */
#include "Packages/zenk.game.native-social/Runtime/NativeSocialManager.h"

#include <fmt/format.h>

#include "Packages/zenk.game.native-social/Runtime/SocialServices.h"
#include "engine/core/Log.h"

namespace zenk::game::native_social {

NativeSocialManager::NativeSocialManager(Platform platform, std::shared_ptr<LocalGamesService> games)
    : _platform(platform), _games(std::move(games)) {
    // The desktop services call through the games pointer, so without one the manager falls back
    // to the dummy set.
    if (_platform == Platform::Desktop && !_games) _platform = Platform::Dummy;
}

void NativeSocialManager::Init(std::function<long long()> getPlayTimeAction, bool useCloudSaves) {
    _useCloudSaves = useCloudSaves;
    if (_platform == Platform::Desktop) {
        _loginService = std::make_unique<DesktopLoginService>(_games);
        _leaderboardService = std::make_unique<DesktopLeaderboardService>(_games);
        _cloudService = std::make_unique<DesktopCloudService>(_games);
    } else {
        _loginService = std::make_unique<DummyLoginService>();
        _leaderboardService = std::make_unique<DummyLeaderboardService>();
        _cloudService = std::make_unique<DummyCloudService>();
    }
    // The handlers are attached before either service is initialized, so an event raised during
    // initialization is not missed.
    _loginService->SingedInEvent.Add(this, &NativeSocialManager::OnSignedIn);
    _cloudService->CloudDataLoadedEvent.Add(this, &NativeSocialManager::CloudDataLoaded);
    _loginService->Initialize(useCloudSaves);
    _cloudService->Initialize(std::move(getPlayTimeAction));
    _isInitialized = true;
}

bool NativeSocialManager::IsSignedIn() const {
    if (!_isInitialized) {
        eng::Log::Error("NativeSocial is not initialized");
        return false;
    }
    return _loginService->IsSignedIn();
}

void NativeSocialManager::SignIn(bool isSilent) {
    if (!_isInitialized) {
        eng::Log::Error("NativeSocial is not initialized");
        return;
    }
    _loginService->SignIn(isSilent);
}

void NativeSocialManager::OnSignedIn(bool success) {
    eng::Log::Info(fmt::format("OnSignedIn. Result: {}", success ? "True" : "False"));
    // With cloud saves off no data is requested, so the loaded flag stays false and later saves
    // and loads end at that check.
    if (success && _useCloudSaves) _cloudService->RequestCloudData();
}

void NativeSocialManager::CloudDataLoaded() {
    // Set before the event so that a listener can load or save from inside its handler.
    _isCloudDataLoaded = true;
    CloudDataLoadedEvent.Raise();
}

// The callback carries no result: it also runs when nothing was saved, so it means the attempt has
// ended, not that the cloud holds the record. The record is turned into text during this call and
// need not outlive it.
void NativeSocialManager::SaveToCloud(const ICloudData& cloudData, std::function<void()> onDone) {
    eng::Log::Info("NativeSocialManager. SaveToCloud");
    if (!_isInitialized) {
        eng::Log::Error("NativeSocial is not initialized");
        if (onDone) onDone();
        return;
    }
    if (!_isCloudDataLoaded) {
        eng::Log::Info("Cloud data not loaded");
        if (onDone) onDone();
        return;
    }
    _cloudService->SaveToCloud(cloudData.SaveToString(), std::move(onDone));
}

void NativeSocialManager::LoadCloudText(std::function<void(const CloudLoadAnswer&)> onLoaded) {
    if (!_isInitialized) {
        eng::Log::Error("NativeSocial is not initialized");
        // An empty answer has both success and readFailed false, so LoadCloudData builds its
        // record from "".
        if (onLoaded) onLoaded({});
        return;
    }
    if (!_isCloudDataLoaded) {
        if (onLoaded) onLoaded({});
        eng::Log::Info("Cloud data not loaded");
        return;
    }
    _cloudService->LoadFromCloud(std::move(onLoaded));
}

void NativeSocialManager::SetLeaderboardScore(const std::string& leaderboardId, long long score,
                                              std::function<void(bool)> onDone) {
    if (!_isInitialized) {
        eng::Log::Error("NativeSocial is not initialized");
        if (onDone) onDone(false);
        return;
    }
    // An empty id is refused here, while ShowLeaderboard takes it as a request for the general
    // view.
    if (leaderboardId.empty()) {
        eng::Log::Error("leaderboardId is empty");
        if (onDone) onDone(false);
        return;
    }
    _leaderboardService->SetLeaderboardScore(leaderboardId, score, std::move(onDone));
}

void NativeSocialManager::ShowLeaderboard(const std::string& leaderboardId) {
    if (!_isInitialized) {
        eng::Log::Error("NativeSocial is not initialized");
        return;
    }
    if (leaderboardId.empty()) return _leaderboardService->ShowLeaderboard();
    _leaderboardService->ShowLeaderboard(leaderboardId);
}

}  // namespace zenk::game::native_social
