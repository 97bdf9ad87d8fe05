#pragma once

#include <memory>

namespace zenk::game::cross_promo_ads {

class GameAdsData;

// What the house-ad view asks of its owner.
class ICrossPromoAds {
public:
    virtual ~ICrossPromoAds() = default;
    virtual void OnAdScreenClosed() = 0;
    virtual void OpenGameLink(const std::shared_ptr<GameAdsData>& game) = 0;
};

}  // namespace zenk::game::cross_promo_ads
