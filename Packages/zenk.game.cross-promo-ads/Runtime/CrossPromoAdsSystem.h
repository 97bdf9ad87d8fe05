#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"
#include "Packages/zenk.game.core/Runtime/INetworkChecker.h"
#include "Packages/zenk.game.cross-promo-ads/Runtime/GamesAdsDataContainer.h"
#include "Packages/zenk.game.cross-promo-ads/Runtime/GamesAdsDataLoader.h"
#include "Packages/zenk.game.cross-promo-ads/Runtime/ICrossPromoAds.h"
#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace eng {
class Random;
}

namespace zenk::game::cross_promo_ads {

class CrossPromoAdsView;

// House ads: the maker's other games shown full screen from a downloaded, cached catalog, tried by the ads
// facade before the ad network. The catalog's address is a setting (UNDERSEA_HOUSE_ADS_URL); without one
// the loader says so once and there are no house ads.
class CrossPromoAdsSystem : public eng::Component, public ICrossPromoAds {
    ENG_COMPONENT("CrossPromoAdsSystem")

    std::string _rootUrl;
    std::string _gameName;
    int _interstitialAdShowTime = 5;
    int _rewardedAdShowTime = 30;
    std::unique_ptr<GamesAdsDataContainer> _gamesDataContainer;
    GamesAdsDataLoader _gamesDataLoader;
    core::IGameLogger* _logger = nullptr;
    core::INetworkChecker* _networkChecker = nullptr;
    std::function<CrossPromoAdsView*()> _showAdWindowAction;
    std::function<void()> _closeAdWindowAction;
    std::string _tag = "CrossPromoAdsSystem";
    bool _isCheckedCanShowAd = false;
    bool _isRewardedAd = false;
    bool _isAdShowing = false;
    std::shared_ptr<GameAdsData> _nextAdsData;
    CrossPromoAdsView* _currentAdsView = nullptr;
    eng::Random* _random = nullptr;
    std::function<bool(const std::string&)> _openUrl;

public:
    ~CrossPromoAdsSystem() override;
    void VisitFields(eng::FieldVisitor& visitor) override;

    static CrossPromoAdsSystem* Instance() { return _instance; }

    void Init(core::IGameLogger* logger, core::INetworkChecker* networkChecker,
              std::function<CrossPromoAdsView*()> showAdWindowAction,
              std::function<void()> closeAdWindowAction);
    void PostStartGame();
    void PerFrameProcess(float deltaTime);

    bool CanShowAd();
    void ShowInterstitialAd();
    void ShowRewardedAd();
    void OnAdScreenClosed() override;
    void OpenGameLink(const std::shared_ptr<GameAdsData>& game) override;
    // The host window went without its end card (a forced close, as a cloud load does): the ad ends here,
    // rewarding only when its countdown was over.
    void OnAdWindowForceClosed();

    eng::Event<> AdShownEvent;
    eng::Event<> AdClosedEvent;
    eng::Event<bool> AdRewardResultEvent;

    bool IsAdShowing() const { return _isAdShowing; }
    const GamesAdsDataLoader& Loader() const { return _gamesDataLoader; }
    GamesAdsDataContainer* Catalog() const { return _gamesDataContainer.get(); }
    const std::string& RootUrl() const { return _rootUrl; }
    // Tests: the random source of the chance and the pick, the server root, where links go.
    void SetRandom(eng::Random* random) { _random = random; }
    void SetRootUrl(std::string rootUrl) { _rootUrl = std::move(rootUrl); }
    void SetGameName(std::string gameName) { _gameName = std::move(gameName); }
    void SetOpenUrl(std::function<bool(const std::string&)> openUrl) { _openUrl = std::move(openUrl); }

protected:
    void Awake() override;

private:
    eng::Routine PostStartGameEnumerator();
    void Show(bool rewarded);
    eng::Random& Random();
    void Log(const std::string& message) const;

    static inline CrossPromoAdsSystem* _instance = nullptr;
};

}  // namespace zenk::game::cross_promo_ads
