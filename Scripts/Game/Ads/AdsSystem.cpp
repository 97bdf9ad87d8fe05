/*
 * Routes ad requests to the cross-promo system or to one service picked from an ordered list, and
 * brings the notices of both back to the game. Awake fills the list unless SetServices did so
 * first, and Init picks the service and hooks up the callbacks, so it must follow. Started and
 * closed notices from both sources meet in OnVideoStarted and OnVideoClosed, which share the
 * _openAds count. Rewards travel apart: the service keeps its own pending callback, while the one
 * for a cross-promo ad waits in _rewardedSuccessCallback. Update advances the service and then
 * redraws the overlay from its countdown.
 */
#include "Scripts/Game/Ads/AdsSystem.h"

#include <fmt/format.h>

#include "Packages/zenk.game.cross-promo-ads/Runtime/CrossPromoAdsSystem.h"
#include "Scripts/Game.h"
#include "Scripts/Game/Analytics/AnalyticsSystem.h"
#include "Scripts/Game/Audio/AudioSystem.h"
#include "Scripts/Game/Input/GameInput.h"
#include "Scripts/Game/UI/ShortMessages/ShortMessagesSystem.h"
#include "Scripts/Game/UI/UISystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "engine/store/DataFolderService.h"
#include "engine/ui/TextLabel.h"

namespace game {

namespace la = zenk::game::local_ads;

void AdsSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_webServerAddress", _webServerAddress);
    visitor.Field("_adPlatformName", _adPlatformName);
    visitor.Field("_adOverlay", _adOverlay);
    visitor.Field("_adOverlayText", _adOverlayText);
}

void AdsSystem::Awake() {
    if (_services.empty()) MakeDefaultServices();
}

void AdsSystem::MakeDefaultServices() {
    const auto* folder = GetWorld().FindService<eng::DataFolderService>();
    auto settings = la::LocalAdNetwork::SettingsFromEnvironment(folder ? folder->root : std::filesystem::path());
    // The order is the priority, because Init takes the first available service. The first is
    // never available, so the mobile service wins when its settings enable it, and otherwise the
    // dummy, which is always available, ends the search.
    _services.push_back(std::make_unique<WebGLAdsService>());
    _services.push_back(std::make_unique<MobileAdsService>(std::make_unique<la::LocalAdNetwork>(std::move(settings))));
    _services.push_back(std::make_unique<DummyAdsService>());
}

// The assignment destroys the previous services, so the active pointer into them is cleared as
// well. No service is active again until Init runs.
void AdsSystem::SetServices(std::vector<std::unique_ptr<AdsService>> services) {
    _services = std::move(services);
    _activeService = nullptr;
}

void AdsSystem::Init(Game& game) {
    _game = &game;
    _analyticsSystem = game.GetAnalyticsSystem();
    _audioSystem = game.GetAudioSystem();
    _crossPromoAdsSystem = game.GetCrossPromoAdsSystem();
    _input = game.GetInput();
    _shortMessagesSystem = game.GetUI() ? game.GetUI()->GetShortMessagesSystem() : nullptr;
    _activeService = nullptr;
    for (auto& service : _services) {
        if (service->IsAvailable()) {
            _activeService = service.get();
            break;
        }
    }
    if (!_activeService) {
        eng::Log::Error("DummyNativeService is not set");
    } else {
        // Set before OnInit, as a service without a dispatcher drops its notices, including the
        // one that ends its initialization.
        _activeService->SetDispatcher(game.GetMainThreadDispatcher());
        _activeService->videoStartedAction = [this] { OnVideoStarted(); };
        _activeService->videoClosedAction = [this] { OnVideoClosed(); };
        if (auto* mobile = dynamic_cast<MobileAdsService*>(_activeService)) {
            mobile->SetWebServerAddress(_webServerAddress);
            AnalyticsSystem* analytics = _analyticsSystem;
            // Runs on the network's thread, so it captures the analytics pointer and a copy of the
            // platform name instead of this. A later change of _adPlatformName does not reach the
            // reports.
            mobile->SetRevenueReport([analytics, platform = _adPlatformName](const la::AdImpression& impression) {
                if (analytics)
                    analytics->LogAdsRevenueEvent(platform, impression.networkName,
                                                  impression.adUnitId, la::AdFormatName(impression.format),
                                                  impression.revenue);
            });
        }
        _activeService->OnInit(game);
        eng::Log::Info("AdsSystem. Init. Active service: '" + _activeService->Name() + "'");
    }
    if (_crossPromoAdsSystem) {
        _crossPromoAdsSystem->AdShownEvent.Add([this] { OnVideoStarted(); });
        _crossPromoAdsSystem->AdClosedEvent.Add([this] { OnVideoClosed(); });
        _crossPromoAdsSystem->AdRewardResultEvent.Add([this](bool success) { OnCrossPromoRewarded(success); });
    }
    RefreshOverlay();
}

void AdsSystem::ShowRewardedVideo(const std::string& placement, std::function<void()> successCallback) {
    if (_crossPromoAdsSystem && _crossPromoAdsSystem->CanShowAd()) {
        eng::Log::Info("ShowCrossPromoRewardedVideo");
        // Stored before the ad is shown, so the callback is already in place even if the result
        // event is raised from within ShowRewardedAd.
        _rewardedSuccessCallback = std::move(successCallback);
        _crossPromoAdsSystem->ShowRewardedAd();
        if (_analyticsSystem) _analyticsSystem->ShowRewardedAdAnalyticsEvent(placement);
        return;
    }
    if (_activeService && _activeService->IsRewardedAdsReady()) {
        eng::Log::Info("ShowRewardedVideo");
        if (_analyticsSystem) _analyticsSystem->ShowRewardedAdAnalyticsEvent(placement);
        _activeService->rewardSuccessAction = std::move(successCallback);
        _activeService->PlayRewardedAds();
        return;
    }
    // With no ad from either source the success callback is discarded without being called; the
    // caller gets no other signal than the message to the player.
    if (_shortMessagesSystem) _shortMessagesSystem->ShowVideoAdIsNotReadyYet();
    eng::Log::Info("ShowRewardedVideo. activeService '" + (_activeService ? _activeService->Name() : std::string()) +
                   "'. Ads is not ready");
}

// Follows the same order of sources as ShowRewardedVideo, but touches no reward callback and sends
// no analytics event.
void AdsSystem::ShowInterstitial() {
    if (_crossPromoAdsSystem && _crossPromoAdsSystem->CanShowAd()) {
        eng::Log::Info("ShowCrossPromoInterstitial");
        _crossPromoAdsSystem->ShowInterstitialAd();
        return;
    }
    if (_activeService && _activeService->IsInterstitialAdsReady()) {
        eng::Log::Info("ShowInterstitial");
        _activeService->PlayInterstitialAds();
        return;
    }
    if (_shortMessagesSystem) _shortMessagesSystem->ShowVideoAdIsNotReadyYet();
    eng::Log::Info("ShowInterstitial. activeService '" + (_activeService ? _activeService->Name() : std::string()) +
                   "'. Ads is not ready");
}

// Asks the active service only. A cross-promo ad that ShowRewardedVideo would show first does not
// count here, so this can be false while such an ad is available.
bool AdsSystem::IsRewardedAdsReady() const { return _activeService && _activeService->IsRewardedAdsReady(); }

bool AdsSystem::IsInterstitialAdsReady() const {
    return _activeService && _activeService->IsInterstitialAdsReady();
}

// The services post their notices to the main thread already; a house ad's come from it.
void AdsSystem::OnVideoStarted() {
    ++_openAds;
    if (_audioSystem) _audioSystem->Mute();
    if (_input) _input->DeactivatePlayerControlInput();
    if (_game) _game->PauseGameplay();
}

void AdsSystem::OnVideoClosed() {
    // The active service already filters unmatched closes, but the cross-promo events come here
    // directly. Without this check a stray close would take the count below zero and undo a mute,
    // an input lock and a pause that no ad had asked for.
    if (_openAds <= 0) {
        eng::Log::Warning("AdsSystem. A closed ad that was never started is ignored");
        return;
    }
    --_openAds;
    if (_audioSystem) _audioSystem->UnMute();
    if (_input) _input->ActivatePlayerControlInput();
    if (_game) _game->UnPauseGameplay();
}

void AdsSystem::OnCrossPromoRewarded(bool success) {
    if (!success || !_rewardedSuccessCallback) return;
    // Emptied before the call, so the reward is given once and a callback that requests another ad
    // can store a new one here.
    auto callback = std::move(_rewardedSuccessCallback);
    _rewardedSuccessCallback = nullptr;
    callback();
}

void AdsSystem::Update(float deltaTime) {
    // The service advances first, so the overlay shows the countdown of this frame and not of the
    // previous one.
    if (_activeService) _activeService->PerFrameProcess(deltaTime);
    RefreshOverlay();
}

void AdsSystem::RefreshOverlay() {
    const int seconds = _activeService ? _activeService->ShowingAdSecondsLeft() : 0;
    // Works only when the number changes. The stored value starts at -1, so the first call with no
    // ad sees 0, differs, and hides the panel. An ad with 5 seconds left then shows it with
    // "Advertisement (5 s)", 4 rewrites the text, and 0 hides the panel and leaves the old text in
    // place.
    if (seconds == _shownOverlaySeconds) return;
    _shownOverlaySeconds = seconds;
    if (_adOverlay) _adOverlay->SetActive(seconds > 0);
    if (_adOverlayText && seconds > 0) _adOverlayText->SetText(fmt::format("Advertisement ({} s)", seconds));
}

}  // namespace game
