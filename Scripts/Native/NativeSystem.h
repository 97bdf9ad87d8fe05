#pragma once

#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace game {

class Game;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class NativeSystem : public eng::Component {
    ENG_COMPONENT("NativeSystem")
    Game* _game = nullptr;

public:
    // What the missing platform service would decide or receive, open to tests until services are built.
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
        bool isExternalLinksAllowed = false;
        // Without a service timed random advertisements are not supported, so the home-room doors show one.
        bool isShowingAdsAtEnterLeavingBase = true;
    };
    StandIn& GetStandIn() { return _standIn; }

    void Init(Game& game);
    void PostInit();
    void PostStartGame();

    void SendLoadingStartedEvent();
    void SendLoadingStoppedEvent();
    void SendStartGameplayEvent();
    void SendEndGameplayEvent();
    bool IsGameplayStarted() const { return _isGameplayStarted; }
    bool IsExternalLinksAllowed() const { return _standIn.isExternalLinksAllowed; }
    void GameReady();
    bool IsShowingAdsAtEnterLeavingBase() const { return _standIn.isShowingAdsAtEnterLeavingBase; }
    bool NeedShowPrerollAd() const { return _standIn.needShowPrerollAd; }
    bool NeedOverrideDefaultLanguage() const { return false; }
    std::string DefaultLanguageCode() const { return {}; }
    bool DefaultHoldToRotateMode() const { return false; }
    // True when the platform service stores the save string itself.
    bool IsOverloadSaveMethod() const { return _standIn.overridesSave; }
    void OverridedSaveProgressMethod(const std::string& saveString) {
        _standIn.overriddenSaveString = saveString;
    }
    std::string OverridedLoadProgressMethod() const { return _standIn.overriddenSaveString; }
    // Cloud saving needs a signed-in games service; until then the cloud step is skipped at once.
    void SaveToCloud(const std::string& saveString, double totalTimeInGame,
                     const std::function<void()>& onFinished);
    void UpdateAllLeaderboardsScore();
    void OnApplicationPauseNotice(bool paused);

private:
    StandIn _standIn;
    bool _isGameplayStarted = false;
};

}  // namespace game
