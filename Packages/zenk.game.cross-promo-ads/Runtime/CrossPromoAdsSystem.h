#pragma once

#include <functional>

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"
#include "Packages/zenk.game.core/Runtime/INetworkChecker.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace zenk::game::cross_promo_ads {

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class CrossPromoAdsSystem : public eng::Component {
    ENG_COMPONENT("CrossPromoAdsSystem")

public:
    void PostStartGame();
    void PerFrameProcess(float deltaTime) {}

    // No house ad until the catalog is built: the ads facade goes on to the platform's ads.
    bool CanShowAd() { return false; }
    void ShowInterstitialAd() {}
    void ShowRewardedAd() {}
    eng::Event<> AdShownEvent;
    eng::Event<> AdClosedEvent;
    eng::Event<bool> AdRewardResultEvent;

    void Init(zenk::game::core::IGameLogger* logger, zenk::game::core::INetworkChecker* networkChecker,
              std::function<void()> showHouseAdWindow, std::function<void()> closeHouseAdWindow);
};

}  // namespace zenk::game::cross_promo_ads
