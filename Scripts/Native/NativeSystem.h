#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Native/NativeService.h"
#include "Scripts/Native/NativeSystemCloudSave.h"
#include "engine/scene/Component.h"

namespace game {

class Game;

// The game's one door to the platform: sign-in, cloud save, the leaderboard, platform notices and the
// capability answers. The candidates are the web-portal service (never available here), the games-service
// platform (the local games service in the data folder) and the neutral fallback; the first available one
// is used. The setting UNDERSEA_NATIVE_SERVICE=dummy picks the fallback.
class NativeSystem : public eng::Component {
    ENG_COMPONENT("NativeSystem")
    Game* _game = nullptr;

public:
    // Answers tests may force and counts of what reached the facade.
    struct StandIn {
        bool needShowPrerollAd = false;
        bool overridesSave = false;
        std::string overriddenSaveString;
        int cloudSaves = 0;
        int leaderboardUpdates = 0;
        int pauseNotices = 0;
        int resumeNotices = 0;
        // Notices that reached the platform: a start only while none is pending, an end only while one is.
        int gameplayStartedNotices = 0;
        int gameplayEndedNotices = 0;
        int happyTimeNotices = 0;
        bool isExternalLinksAllowed = false;
    };
    StandIn& GetStandIn() { return _standIn; }

    // Replaces the candidates before the first selection; for tests.
    void SetServices(std::vector<std::unique_ptr<NativeService>> services);
    NativeService* ActiveService() const { return _nativeService; }

    void Init(Game& game);
    void PostInit();
    void PostStartGame();

    void SendLoadingStartedEvent();
    void SendLoadingStoppedEvent();
    void SendStartGameplayEvent();
    void SendEndGameplayEvent();
    void HappyTime();
    void GameReady();
    void Login();
    void Share();
    bool IsGameplayStarted() const { return _isGameplayStarted; }

    bool IsRateAllowed() const { return _nativeService && _nativeService->IsRateAllowed(); }
    bool IsExternalLinksAllowed() const {
        return _standIn.isExternalLinksAllowed || (_nativeService && _nativeService->IsExternalLinksAllowed());
    }
    bool IsShowLeaderboardSupported() const { return _nativeService && _nativeService->IsShowLeaderboardSupported(); }
    bool IsShareSupported() const { return _nativeService && _nativeService->IsShareSupported(); }
    bool IsShowControlsInfoAvailable() const {
        return _nativeService && _nativeService->IsShowControlsInfoAvailable();
    }
    bool NeedShowPrerollAd() const {
        return _standIn.needShowPrerollAd || (_nativeService && _nativeService->NeedShowPrerollAd());
    }
    bool IsTextAvailable() const { return _nativeService && _nativeService->IsTextAvailable(); }
    bool IsLoginSupported() const { return _nativeService && _nativeService->IsAuthorizationSupported(); }
    bool IsLoggedIn() const { return _nativeService && _nativeService->IsAuthorized(); }
    bool NeedOverrideDefaultLanguage() const {
        return _nativeService && _nativeService->NeedOverrideDefaultLanguage();
    }
    std::string DefaultLanguageCode() const { return _nativeService ? _nativeService->DefaultLanguageCode() : ""; }
    bool IsRandomAdsWithTimerSupported() const {
        return _nativeService && _nativeService->IsRandomAdsWithTimerSupported();
    }
    bool IsShowingAdsAtEnterLeavingBase() const { return !IsRandomAdsWithTimerSupported(); }
    bool DefaultHoldToRotateMode() const { return _nativeService && _nativeService->DefaultHoldToRotateMode(); }
    std::string OurGamesPlatformName() const {
        return _nativeService ? _nativeService->OurGamesPlatformName() : "None";
    }
    // True when the platform service stores the save string itself.
    bool IsOverloadSaveMethod() const {
        return _standIn.overridesSave || (_nativeService && _nativeService->IsOverloadSaveMethod());
    }
    void OverridedSaveProgressMethod(const std::string& saveString);
    std::string OverridedLoadProgressMethod() const;

    // The full save's cloud step; onFinished (the leaderboard report) runs when it ends or is skipped.
    void SaveToCloud(const std::string& saveString, double totalTimeInGame, const std::function<void()>& onFinished);
    void LoadCloudSavesIfNeed(const CloudLoadResult& result) { _cloudSave.LoadCloudSavesIfNeed(result); }
    // The platform fetched the cloud data; during the start-up the check waits for the game-ready notice, so
    // that a cloud load never runs beside the post-start sequence.
    void OnCloudDataFetched(const CloudLoadResult& result);
    void UpdateAllLeaderboardsScore();
    void ShowMainLeaderboard() { _leaderboards.ShowMainLeaderboard(); }
    void OnApplicationPauseNotice(bool paused);

    NativeSystemCloudSave& CloudSave() { return _cloudSave; }
    NativeSystemLeaderboards& Leaderboards() { return _leaderboards; }

protected:
    void Awake() override;
    void Update(float deltaTime) override;

private:
    void SelectServiceIfNeeded();
    void MakeDefaultServices();

    StandIn _standIn;
    std::vector<std::unique_ptr<NativeService>> _nativeServices;
    NativeService* _nativeService = nullptr;
    bool _isSelected = false;
    NativeSystemCloudSave _cloudSave;
    NativeSystemLeaderboards _leaderboards;
    bool _isGameplayStarted = false;
    std::optional<CloudLoadResult> _pendingCloudLoad;
};

}  // namespace game
