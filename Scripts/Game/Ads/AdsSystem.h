#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Scripts/Game/Ads/AdsService.h"
#include "engine/scene/Component.h"

namespace eng {
class SceneObject;
class TextLabel;
}  // namespace eng

namespace zenk::game::cross_promo_ads {
class CrossPromoAdsSystem;
}

namespace game {

class AnalyticsSystem;
class AudioSystem;
class Game;
class GameInput;
class ShortMessagesSystem;

// The one entry point for advertisements: a house ad first, else the active service's ad when it has one
// ready, else the toast that none is ready. While any ad is on screen the game is muted, the player's
// control is off and the gameplay is paused; each close gives back one of each, so overlapping ads nest.
class AdsSystem : public eng::Component {
    ENG_COMPONENT("AdsSystem")

    std::vector<std::unique_ptr<AdsService>> _services;
    AdsService* _activeService = nullptr;
    std::function<void()> _rewardedSuccessCallback;
    // The maker's web server, from the settings; the consent flow links its privacy page.
    std::string _webServerAddress;
    // The mediation platform's name in the revenue reports.
    std::string _adPlatformName = "desktop";
    // The full-screen panel that stands for the ad network's player while an ad plays.
    eng::SceneObject* _adOverlay = nullptr;
    eng::TextLabel* _adOverlayText = nullptr;
    int _shownOverlaySeconds = -1;

    Game* _game = nullptr;
    AnalyticsSystem* _analyticsSystem = nullptr;
    AudioSystem* _audioSystem = nullptr;
    zenk::game::cross_promo_ads::CrossPromoAdsSystem* _crossPromoAdsSystem = nullptr;
    GameInput* _input = nullptr;
    ShortMessagesSystem* _shortMessagesSystem = nullptr;
    int _openAds = 0;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    // The service list in order (tests; the scene's default list is made at Awake when none is set).
    void SetServices(std::vector<std::unique_ptr<AdsService>> services);

    void Init(Game& game);
    void ShowRewardedVideo(const std::string& placement, std::function<void()> successCallback);
    void ShowInterstitial();
    bool IsRewardedAdsReady() const;
    bool IsInterstitialAdsReady() const;

    AdsService* GetActiveService() const { return _activeService; }
    // Ads on screen now (a house ad and a platform ad can overlap).
    int OpenAds() const { return _openAds; }

protected:
    void Awake() override;
    void Update(float deltaTime) override;

private:
    void MakeDefaultServices();
    void OnVideoStarted();
    void OnVideoClosed();
    void OnCrossPromoRewarded(bool success);
    void RefreshOverlay();
};

}  // namespace game
