/*
 * Shows house ads and reports their outcome through events. Init builds the ads container and the
 * loader, PostStartGame starts a routine that steps the loader's pipeline once a frame, and once
 * that is ready CanShowAd can pick an ad. Show opens the window and hands the view this object;
 * the ad then ends through OnAdScreenClosed or OnAdWindowForceClosed. _isAdShowing ties these
 * together: it blocks a second ad and makes a repeated close do nothing.
 */
#include "Packages/zenk.game.cross-promo-ads/Runtime/CrossPromoAdsSystem.h"

#include <cstdlib>

#include "Packages/zenk.game.cross-promo-ads/Runtime/CrossPromoAdsView.h"
#include "Packages/zenk.game.network/Runtime/NetworkSystem.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/net/UrlOpener.h"
#include "engine/scene/World.h"
#include "engine/store/DataFolderService.h"

namespace zenk::game::cross_promo_ads {

CrossPromoAdsSystem::~CrossPromoAdsSystem() {
    // Only the registered object clears the pointer, so destroying a second one leaves the first
    // in place.
    if (_instance == this) _instance = nullptr;
}

void CrossPromoAdsSystem::VisitFields(eng::FieldVisitor& visitor) {
    visitor.Field("_rootUrl", _rootUrl);
    visitor.Field("_gameName", _gameName);
    visitor.Field("_interstitialAdShowTime", _interstitialAdShowTime);
    visitor.Field("_rewardedAdShowTime", _rewardedAdShowTime);
}

// Has to run before Init, which hands _rootUrl to the loader. A non-empty environment variable
// replaces the value from the fields; an empty one is ignored.
void CrossPromoAdsSystem::Awake() {
    if (!_instance) _instance = this;
    // No built-in address: the maker's server is a setting of the installation.
    if (const char* url = std::getenv("UNDERSEA_HOUSE_ADS_URL"); url && *url) _rootUrl = url;
}

void CrossPromoAdsSystem::Log(const std::string& message) const {
    if (_logger) _logger->Log("[" + _tag + "]. " + message);
}

eng::Random& CrossPromoAdsSystem::Random() {
    // A generator set on this object takes precedence over the world's.
    return _random ? *_random : GetWorld().GetRandom();
}

void CrossPromoAdsSystem::Init(core::IGameLogger* logger, core::INetworkChecker* networkChecker,
                               std::function<CrossPromoAdsView*()> showAdWindowAction,
                               std::function<void()> closeAdWindowAction) {
    _logger = logger;
    _networkChecker = networkChecker;
    _showAdWindowAction = std::move(showAdWindowAction);
    _closeAdWindowAction = std::move(closeAdWindowAction);
    // Made before the loader's Init, which receives a raw pointer to it; this object keeps
    // ownership.
    _gamesDataContainer = std::make_unique<GamesAdsDataContainer>(_gameName, logger);
    const auto* folder = GetWorld().FindService<eng::DataFolderService>();
    eng::net::HttpOptions http;
    // Without a network system the default HTTP options apply.
    if (auto* network = network::NetworkSystem::Instance()) http = network->HttpSettings();
    _gamesDataLoader.Init(_gamesDataContainer.get(), _rootUrl, logger, _tag, networkChecker,
                          folder ? folder->root : std::filesystem::path(), http);
}

void CrossPromoAdsSystem::PostStartGame() {
    if (!_gamesDataContainer) return;
    // The routine starts only when StartRun accepts, so a repeated call during a run does not add
    // a second routine stepping the same pipeline.
    if (_gamesDataLoader.Pipeline().StartRun()) StartRoutine(PostStartGameEnumerator());
}

eng::Routine CrossPromoAdsSystem::PostStartGameEnumerator() {
    while (_gamesDataLoader.Pipeline().Step()) co_await eng::NextFrame();
}

void CrossPromoAdsSystem::PerFrameProcess(float deltaTime) {
    if (_isAdShowing && _currentAdsView) _currentAdsView->PerFrameProcess(deltaTime);
}

// Also draws the ad: a successful call stores it in _nextAdsData, and the next Show uses that one
// instead of drawing again.
bool CrossPromoAdsSystem::CanShowAd() {
    _isCheckedCanShowAd = true;
    if (!_gamesDataContainer || !_gamesDataContainer->IsAvailable || !_gamesDataLoader.IsReady())
        return false;
    if (_networkChecker && _networkChecker->IsInternetAvailable()) {
        // With OnlineChancePercent at 30, a draw of 12 goes on and 30.5 returns false. Offline
        // there is no draw, so this chance never holds an ad back.
        const float draw = Random().Range(1.0f, 100.0f);
        if (draw > static_cast<float>(_gamesDataContainer->OnlineChancePercent)) return false;
    }
    _nextAdsData = _gamesDataContainer->GetGameAdsByChances(Random());
    return _nextAdsData != nullptr;
}

void CrossPromoAdsSystem::ShowInterstitialAd() {
    Show(false);
}

void CrossPromoAdsSystem::ShowRewardedAd() {
    Show(true);
}

void CrossPromoAdsSystem::Show(bool rewarded) {
    // An ad already on screen is not stacked with a second one.
    if (_isAdShowing || (!_isCheckedCanShowAd && !CanShowAd()) || !_nextAdsData) {
        _isCheckedCanShowAd = false;
        return;
    }
    // The check is used up here, so a later Show without a new CanShowAd call makes its own.
    _isCheckedCanShowAd = false;
    _currentAdsView = _showAdWindowAction ? _showAdWindowAction() : nullptr;
    // Without a view nothing could ever end the ad, and the game would stay paused behind it.
    if (!_currentAdsView) {
        Log("No house-ad window to show the ad in");
        return;
    }
    _isRewardedAd = rewarded;
    // Set before the view starts, because both close handlers ignore calls while it is false and
    // the view receives this object in Show.
    _isAdShowing = true;
    _currentAdsView->Show(_nextAdsData, rewarded ? _rewardedAdShowTime : _interstitialAdShowTime, this);
    AdShownEvent.Raise();
}

void CrossPromoAdsSystem::OnAdScreenClosed() {
    if (!_isAdShowing) return;
    _currentAdsView = nullptr;
    _isAdShowing = false;
    if (_closeAdWindowAction) _closeAdWindowAction();
    AdClosedEvent.Raise();
    // This ending always grants the reward; an interstitial raises only the closed event.
    if (_isRewardedAd) AdRewardResultEvent.Raise(true);
}

// For a window that is closed from outside: _closeAdWindowAction is not called, and a rewarded ad
// pays out only if its view had reached the end card.
void CrossPromoAdsSystem::OnAdWindowForceClosed() {
    if (!_isAdShowing) return;
    // Must be read before _currentAdsView is cleared on the next line.
    const bool countdownOver = _currentAdsView && _currentAdsView->State() == CrossPromoAdsViewState::EndCard;
    _currentAdsView = nullptr;
    _isAdShowing = false;
    AdClosedEvent.Raise();
    if (_isRewardedAd) AdRewardResultEvent.Raise(countdownOver);
}

void CrossPromoAdsSystem::OpenGameLink(const std::shared_ptr<GameAdsData>& game) {
    if (!game) {
        Log("Game is null");
        return;
    }
    // The address is built from this game's own name as well as the target's data.
    const std::string url = game->GetUrl(_gameName);
    Log("OpenOurGameLink: '" + game->GameName + "'. URL: '" + eng::net::CutForLog(url, 300) + "'");
    // Store links come from the catalog: only the https-only opener may take them.
    if (_openUrl)
        _openUrl(url);
    else
        eng::net::UrlOpener::Open(url);
}

}  // namespace zenk::game::cross_promo_ads
