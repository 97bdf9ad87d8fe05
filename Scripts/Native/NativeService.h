/*
 * Defines what the game may ask of a platform, with three implementations. The base class answers
 * capability questions with a plain no and gives each action an empty body, so a platform
 * overrides only what it supports. A service is chosen by IsAvailable, then gets Init, PostInit
 * with the cloud callback, and PostStartGame. Cloud reads come back later through that callback as
 * a CloudLoadResult, not as a return value.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Packages/zenk.game.native-social/Runtime/NativeSocialManager.h"
#include "Scripts/Game/SocialNetwork/CloudSaveData.h"

namespace game {

class Game;

// What the cloud read brought: readFailed tells a read that did not succeed apart from an empty cloud.
struct CloudLoadResult {
    // Starts false, so a result nobody filled in counts as no success.
    bool success = false;
    bool readFailed = false;
    CloudSaveData data;
};
using CloudLoadCallback = std::function<void(const CloudLoadResult&)>;

// One platform the game can run on; the facade picks the first available one.
class NativeService {
public:
    // Virtual because services are owned and destroyed through base pointers.
    virtual ~NativeService() = default;
    virtual std::string Name() const = 0;

    // Asked once, at selection; a later change of the answer does not switch the service.
    virtual bool IsAvailable() const = 0;
    virtual bool IsRateAllowed() const { return false; }
    virtual bool IsExternalLinksAllowed() const { return false; }
    virtual bool IsAuthorizationAtStartSupported() const { return false; }
    virtual bool IsAuthorizationSupported() const { return false; }
    virtual bool IsAuthorized() const { return false; }
    // May change during a session, as it does with sign-in on the games-service platform, so ask
    // again before each use.
    virtual bool IsCloudSavingAvailable() const { return false; }
    // When true, the save string goes through the two Overrided methods below, so a service that
    // answers true must override both.
    virtual bool IsOverloadSaveMethod() const { return false; }
    virtual bool IsLeaderboardSupported() const { return false; }
    virtual bool IsShowLeaderboardSupported() const { return false; }
    virtual bool IsShareSupported() const { return false; }
    virtual bool IsShowControlsInfoAvailable() const { return false; }
    virtual bool NeedShowPrerollAd() const { return false; }
    virtual bool IsTextAvailable() const { return false; }
    virtual bool NeedOverrideDefaultLanguage() const { return false; }
    // Has meaning only together with NeedOverrideDefaultLanguage; empty by default.
    virtual std::string DefaultLanguageCode() const { return {}; }
    virtual bool IsRandomAdsWithTimerSupported() const { return false; }
    virtual bool DefaultHoldToRotateMode() const { return false; }
    virtual std::string OurGamesPlatformName() const { return "None"; }

    virtual void Init(Game& game) {}
    // Keeps the callback for later cloud reads. An override must call this base version, or
    // _loadCloudSavesIfNeedAction stays empty and fetched data reaches nobody.
    virtual void PostInit(CloudLoadCallback loadCloudSavesIfNeedAction) {
        _loadCloudSavesIfNeedAction = std::move(loadCloudSavesIfNeedAction);
    }
    virtual void PostStartGame() {}
    virtual void ApplicationPaused(bool isPaused) {}
    virtual void GameReady() {}
    // Called at start only when the player is already signed in; otherwise a silent Authorize
    // takes its place.
    virtual void LoadCloudDataAtStart() {}
    // isSilent is true for the automatic attempt at start and false when the player asks to log
    // in.
    virtual void Authorize(bool isSilent) {}
    // The default drops the callback without running it, so no caller may wait for an answer
    // unless the service overrides this.
    virtual void LoadCloudData(CloudLoadCallback callback) {}
    // Here too the default never runs the callback; IsCloudSavingAvailable is false by default to
    // match.
    virtual void SaveToCloud(const CloudSaveData& data, std::function<void()> callback) {}
    virtual void SetLeaderboardScore(long long score, const std::string& leaderboardId,
                                     std::function<void(bool)> callback) {}
    virtual void ShowLeaderboard(const std::string& leaderboardId) {}
    virtual void Share() {}
    virtual void SendStartGameplayEvent() {}
    virtual void SendEndGameplayEvent() {}
    virtual void HappyTime() {}
    virtual void SendLoadingStartedEvent() {}
    virtual void SendLoadingStoppedEvent() {}
    virtual std::string OverridedLoadProgressMethod() { return {}; }
    virtual void OverridedSaveProgressMethod(const std::string& saveString) {}
    // Answers that wait for game time (the local games service's latency).
    virtual void Advance(double seconds) {}

protected:
    // Empty until PostInit; test it before calling, since calling an empty std::function throws.
    CloudLoadCallback _loadCloudSavesIfNeedAction;
};

// The neutral fallback: always there, does nothing.
class DummyNativeService final : public NativeService {
public:
    std::string Name() const override { return "DummyNativeService"; }
    // Being available without conditions, this service must come last among the candidates, or it
    // would hide those after it.
    bool IsAvailable() const override { return true; }
    bool IsRateAllowed() const override { return true; }
    bool IsExternalLinksAllowed() const override { return true; }
    bool IsTextAvailable() const override { return true; }
    bool DefaultHoldToRotateMode() const override { return true; }
    std::string OurGamesPlatformName() const override { return "Dummy"; }
};

// A web portal's service: never available on this build, kept so the selection skips it.
class WebGLNativeService final : public NativeService {
public:
    static constexpr const char* SaveKey = "gamesave";
    std::string Name() const override { return "WebGLNativeService"; }
    bool IsAvailable() const override { return false; }
    bool DefaultHoldToRotateMode() const override { return true; }
    std::string OurGamesPlatformName() const override { return "NotSupported"; }
    void PostInit(CloudLoadCallback callback) override;
};

// The games-service platform, over the native social package: on the desktop its local games service.
class MobileNativeService final : public NativeService {
public:
    static constexpr const char* AndroidPlatformName = "android";
    static constexpr const char* IosPlatformName = "ios";

    // available: whether this platform is in use (a setting picks the fallback instead).
    MobileNativeService(std::unique_ptr<zenk::game::native_social::NativeSocialManager> manager, bool available)
        : _manager(std::move(manager)), _available(available) {}

    std::string Name() const override { return "MobileNativeService"; }
    bool IsAvailable() const override { return _available; }
    bool IsRateAllowed() const override { return true; }
    bool IsExternalLinksAllowed() const override { return true; }
    bool IsAuthorizationAtStartSupported() const override { return true; }
    bool IsAuthorizationSupported() const override { return true; }
    // Asks for the sign-in state only once the manager is initialized, thanks to the short
    // circuit.
    bool IsAuthorized() const override { return _manager->IsInitialized() && _manager->IsSignedIn(); }
    // Support is constant here, so the answer follows sign-in: false before it, true after.
    bool IsCloudSavingAvailable() const override { return IsAuthorizationSupported() && IsAuthorized(); }
    bool IsLeaderboardSupported() const override { return true; }
    bool IsShowLeaderboardSupported() const override { return true; }
    bool IsTextAvailable() const override { return true; }
    bool IsRandomAdsWithTimerSupported() const override { return true; }
    bool DefaultHoldToRotateMode() const override { return true; }
    std::string OurGamesPlatformName() const override { return AndroidPlatformName; }

    // Must run before PostInit for the played time to come from the player; without a game it
    // reads 0 unless a source is set.
    void Init(Game& game) override { _game = &game; }
    void PostInit(CloudLoadCallback callback) override;
    // Nothing to start here: the read is begun by the manager's CloudDataLoadedEvent.
    void LoadCloudDataAtStart() override {}
    // Returns nothing; callers learn the outcome by asking IsAuthorized later.
    void Authorize(bool isSilent) override { _manager->SignIn(isSilent); }
    void LoadCloudData(CloudLoadCallback callback) override;
    void SaveToCloud(const CloudSaveData& data, std::function<void()> callback) override;
    void SetLeaderboardScore(long long score, const std::string& leaderboardId,
                             std::function<void(bool)> callback) override;
    void ShowLeaderboard(const std::string& leaderboardId) override { _manager->ShowLeaderboard(leaderboardId); }
    // Passes game time on to the local games service, if the manager has one.
    void Advance(double seconds) override;

    zenk::game::native_social::NativeSocialManager& Manager() { return *_manager; }
    // Where the saved game's played time comes from when there is no game (tools, tests).
    void SetPlayTimeSource(std::function<long long()> source) { _playTime = std::move(source); }

private:
    // Reads the cloud record and sends it to the callback given to PostInit.
    void OnCloudDataLoaded();

    // Owned here and used without a null check, so the constructor must get a real manager. It
    // holds a played-time function that captures this service, so the service must not be moved or
    // copied elsewhere.
    std::unique_ptr<zenk::game::native_social::NativeSocialManager> _manager;
    // Fixed at construction; NativeSystem works it out from the data folder and the environment
    // setting.
    bool _available;
    // Not owned; null until Init.
    Game* _game = nullptr;
    // Optional; when set it is asked before the player, even if a game exists.
    std::function<long long()> _playTime;
};

}  // namespace game
