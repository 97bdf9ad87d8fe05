#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Packages/zenk.game.local-ads/Runtime/LocalAdNetwork.h"
#include "engine/core/Event.h"

namespace eng {
class MainThreadDispatcher;
}

namespace game {

class AnalyticsSystem;
class Game;

// One advertisement service behind the ads facade. Its notices may come from any thread: each is posted to
// the main thread first. It brackets an ad with exactly one started and one closed notice, so a closed
// notice for an ad it never reported started (a failed show, a network that skips it) is dropped and the
// pause and mute that others hold stay as they are.
class AdsService {
public:
    virtual ~AdsService() = default;
    virtual std::string Name() const = 0;

    std::function<void()> videoStartedAction;
    std::function<void()> videoClosedAction;
    // The pending rewarded success callback; cleared by its first call, so one ad rewards once.
    std::function<void()> rewardSuccessAction;
    eng::Event<> RewardedAdLoadedEvent;

    virtual bool IsAvailable() const = 0;
    virtual void OnInit(Game& game) {}
    virtual bool IsRewardedAdsReady() = 0;
    virtual void PlayRewardedAds() = 0;
    virtual bool IsInterstitialAdsReady() = 0;
    virtual void PlayInterstitialAds() = 0;
    virtual void PerSecProcess() {}
    // Every frame, also while the gameplay is paused (an ad plays over a paused game).
    virtual void PerFrameProcess(float deltaTime) {}
    // Whole seconds the ad on screen still plays, for the overlay that stands for it; 0 with none.
    virtual int ShowingAdSecondsLeft() const { return 0; }

    void SetDispatcher(eng::MainThreadDispatcher* dispatcher) { _dispatcher = dispatcher; }
    bool IsAdOpen() const { return _isAdOpen; }

protected:
    void OnVideoLoaded();
    void OnVideoStarted();
    void OnVideoClosed();
    void ApplyReward();
    // Runs the action on the main thread at the dispatcher's next update, unless the service is gone.
    void Post(std::function<void()> action);

private:
    eng::MainThreadDispatcher* _dispatcher = nullptr;
    bool _isAdOpen = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

// Never available: a web build's service, kept in the list so that it is passed over.
class WebGLAdsService final : public AdsService {
public:
    std::string Name() const override { return "WebGLAdsService"; }
    bool IsAvailable() const override { return false; }
    bool IsRewardedAdsReady() override { return true; }
    void PlayRewardedAds() override {}
    bool IsInterstitialAdsReady() override { return true; }
    void PlayInterstitialAds() override {}
};

// The neutral fallback: always available, never has an ad.
class DummyAdsService final : public AdsService {
public:
    std::string Name() const override { return "DummyAdsService"; }
    bool IsAvailable() const override { return true; }
    bool IsRewardedAdsReady() override { return false; }
    void PlayRewardedAds() override {}
    bool IsInterstitialAdsReady() override { return false; }
    void PlayInterstitialAds() override {}
};

// The mediation network's service; on the desktop the network is our local one.
class MobileAdsService final : public AdsService {
public:
    explicit MobileAdsService(std::unique_ptr<zenk::game::local_ads::LocalAdNetwork> network);
    ~MobileAdsService() override;

    std::string Name() const override { return "MobileAdsService"; }
    bool IsAvailable() const override;
    void OnInit(Game& game) override;
    bool IsRewardedAdsReady() override;
    void PlayRewardedAds() override;
    bool IsInterstitialAdsReady() override;
    void PlayInterstitialAds() override;
    void PerSecProcess() override;
    void PerFrameProcess(float deltaTime) override;
    int ShowingAdSecondsLeft() const override;

    // The maker's web server, whose privacy page the consent flow points to.
    void SetWebServerAddress(std::string address) { _webServerAddress = std::move(address); }
    // Where the revenue of every impression goes, from the network's thread (no game state is touched).
    void SetRevenueReport(std::function<void(const zenk::game::local_ads::AdImpression&)> report) {
        _revenueReport = std::move(report);
    }
    bool IsInitializeStarted() const { return _isInitializeStarter; }
    bool IsInitialized() const { return _isInitialized; }
    zenk::game::local_ads::LocalAdNetwork& Network() { return *_network; }

private:
    void OnInitialized(const zenk::game::local_ads::InitResult& result);

    std::unique_ptr<zenk::game::local_ads::LocalAdNetwork> _network;
    Game* _game = nullptr;
    AnalyticsSystem* _analyticsSystem = nullptr;
    std::string _webServerAddress;
    std::function<void(const zenk::game::local_ads::AdImpression&)> _revenueReport;
    bool _isInitializeStarter = false;
    bool _isInitialized = false;
};

}  // namespace game
