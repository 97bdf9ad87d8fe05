/*
 * Turns the callbacks of an ad network into notices on the main thread, and starts that network at
 * the right moment. A listener callback reaches Post, and the queued action then updates the open
 * flag and calls whatever action the owner installed. PerSecProcess starts the network once the
 * privacy policy is accepted, and OnInitialized opens the gate that the readiness checks and
 * PlayRewardedAds look at. The dispatcher has to be set before any of this, because a notice
 * without one is logged and lost.
 */
#include "Scripts/Game/Ads/AdsService.h"

#include <fmt/format.h>

#include "Scripts/Game.h"
#include "Scripts/Game/UI/Windows/PrivacyPolicyWindow.h"
#include "engine/core/Log.h"
#include "engine/runtime/MainThreadDispatcher.h"

namespace game {

namespace la = zenk::game::local_ads;

void AdsService::Post(std::function<void()> action) {
    if (!_dispatcher) {
        eng::Log::Error(Name() + ". No main-thread dispatcher: a notice is dropped");
        return;
    }
    // The queued action usually holds a raw this, so it carries a weak reference to _alive as
    // well. Once the service is destroyed, lock() gives null and the action is skipped. This works
    // only if the service is destroyed on the thread that runs the queue.
    std::weak_ptr<int> alive = _alive;
    _dispatcher->Post([alive, action = std::move(action)] {
        if (alive.lock()) action();
    });
}

void AdsService::OnVideoLoaded() {
    Post([this] {
        eng::Log::Info("OnVideoLoaded");
        RewardedAdLoadedEvent.Raise();
    });
}

void AdsService::OnVideoStarted() {
    Post([this] {
        eng::Log::Info("OnVideoStarted");
        // The flag is written only inside posted actions, so it needs no lock although the notices
        // start on other threads.
        if (_isAdOpen) {
            eng::Log::Warning(Name() + ". A second started notice for the ad on screen is ignored");
            return;
        }
        _isAdOpen = true;
        if (videoStartedAction) videoStartedAction();
    });
}

void AdsService::OnVideoClosed() {
    Post([this] {
        if (!_isAdOpen) {
            eng::Log::Info(Name() + ". OnVideoClosed for an ad that never started: ignored");
            return;
        }
        _isAdOpen = false;
        eng::Log::Info("OnVideoClosed");
        if (videoClosedAction) videoClosedAction();
    });
}

void AdsService::ApplyReward() {
    Post([this] {
        eng::Log::Info("ApplyReward");
        if (!rewardSuccessAction) {
            eng::Log::Info(Name() + ". No reward is waiting: nothing is granted");
            return;
        }
        // Moved out and cleared before the call, so a callback that asks for another ad can store
        // its own reward without having it wiped afterwards.
        auto action = std::move(rewardSuccessAction);
        rewardSuccessAction = nullptr;
        action();
    });
}

MobileAdsService::MobileAdsService(std::unique_ptr<la::LocalAdNetwork> network) : _network(std::move(network)) {}

// The network's thread stops first, so no notice arrives for a service that is gone.
MobileAdsService::~MobileAdsService() { _network.reset(); }

bool MobileAdsService::IsAvailable() const { return _network && _network->GetSettings().enabled; }

void MobileAdsService::OnInit(Game& game) {
    _game = &game;
    _analyticsSystem = game.GetAnalyticsSystem();
}

void MobileAdsService::PerSecProcess() {
    // Polled until OnInit has stored the game and the player has accepted the policy. The started
    // flag is set before Initialize, since the result comes back later and another poll in between
    // must not start the network twice.
    if (_isInitialized || _isInitializeStarter || !_game || !_game->IsPrivacyPolicyAccepted()) return;
    _isInitializeStarter = true;
    la::AdListener listener;
    listener.loaded = [this](la::AdFormat format) {
        if (format == la::AdFormat::Rewarded) OnVideoLoaded();
    };
    listener.failedToLoad = [this](la::AdFormat format, const std::string& error) {
        if (format != la::AdFormat::Rewarded) return;
        Post([error] { eng::Log::Info(fmt::format("OnRewardedAdFailedToLoad. Error: {0}", error)); });
    };
    listener.shown = [this](la::AdFormat) { OnVideoStarted(); };
    // Not posted, unlike the other notices. The report is read here without a lock, so it must be
    // set before the network starts; AdsSystem sets it before OnInit, and nothing starts until
    // OnInit has run.
    listener.impression = [this](const la::AdImpression& impression) {
        if (_revenueReport) _revenueReport(impression);
    };
    listener.failedToShow = [this](la::AdFormat, const std::string& error) {
        Post([error] { eng::Log::Info("OnRewardedAdFailedToShow. Error: " + error); });
        // If the ad had already been reported started, this close ends it; if not, the check in
        // OnVideoClosed drops it.
        OnVideoClosed();
    };
    listener.clicked = [this](la::AdFormat) { Post([] { eng::Log::Info("OnAdClicked"); }); };
    listener.rewardCompleted = [this](la::AdFormat) { ApplyReward(); };
    listener.closed = [this](la::AdFormat) { OnVideoClosed(); };
    // Ad events come only after a successful start, which is when the network begins to load.
    _network->SetListener(std::move(listener));
    // With no server address the page stays empty, rather than becoming a bare path without a
    // host.
    const std::string privacyPage =
        _webServerAddress.empty() ? std::string() : _webServerAddress + std::string(PrivacyPolicyWindow::PrivacyPolicyPath);
    _network->Initialize(privacyPage, [this](const la::InitResult& result) {
        Post([this, result] { OnInitialized(result); });
    });
}

void MobileAdsService::OnInitialized(const la::InitResult& result) {
    _isInitialized = true;
    eng::Log::Info(fmt::format("MobileAdsService. Initialized. Consent: {}, success: {}, error: '{}'",
                               la::ConsentStatusName(result.consent), result.success, result.errorText));
    if (_network->GetConsentStatus() == la::ConsentStatus::Undetermined) {
        _network->SetConsentStatus(la::ConsentStatus::Accepted);
        eng::Log::Info(fmt::format("MobileAdsService. Consent is now {}",
                                   la::ConsentStatusName(_network->GetConsentStatus())));
    }
}

bool MobileAdsService::IsRewardedAdsReady() { return _isInitialized && _network->IsReady(la::AdFormat::Rewarded); }

bool MobileAdsService::IsInterstitialAdsReady() {
    return _isInitialized && _network->IsReady(la::AdFormat::Interstitial);
}

void MobileAdsService::PlayRewardedAds() {
    if (!_isInitialized) {
        eng::Log::Info("MobileAdsService is not initialized");
        return;
    }
    // Nothing is returned here: the outcome arrives later through the listener as shown,
    // failedToShow, rewardCompleted or closed.
    _network->Show(la::AdFormat::Rewarded);
}

void MobileAdsService::PlayInterstitialAds() { _network->Show(la::AdFormat::Interstitial); }

// The network is used without a null check, which relies on the service being chosen only when
// IsAvailable is true, as that requires a network.
void MobileAdsService::PerFrameProcess(float deltaTime) { _network->Advance(deltaTime); }

int MobileAdsService::ShowingAdSecondsLeft() const { return _network->ShowingAdSecondsLeft(); }

}  // namespace game
