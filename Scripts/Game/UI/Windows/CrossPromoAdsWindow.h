#pragma once

#include "Scripts/Game/UI/Windows/BaseWindow.h"

namespace zenk::game::cross_promo_ads {
class CrossPromoAdsSystem;
class CrossPromoAdsView;
}  // namespace zenk::game::cross_promo_ads

namespace game {

// The host of the house ad. Only the ad itself ends it, through its end card's close: Escape, the close
// button and the area around do nothing, since closing it behind the house-ad system's back would leave
// the game muted and paused. A forced close (a cloud load) ends the ad through the system.
class CrossPromoAdsWindow : public BaseWindow {
    ENG_COMPONENT("CrossPromoAdsWindow")
    zenk::game::cross_promo_ads::CrossPromoAdsView* _crossPromoAdsView = nullptr;
    zenk::game::cross_promo_ads::CrossPromoAdsSystem* _crossPromoAdsSystem = nullptr;

public:
    void VisitFields(eng::FieldVisitor& visitor) override;

    zenk::game::cross_promo_ads::CrossPromoAdsView* CrossPromoAdsView() const { return _crossPromoAdsView; }

    void CloseButtonClicked() override {}
    // Escape would close the window under the ad, out of the player's sight.
    bool BlocksEscapeBelow() const override { return true; }
    void ForceClose() override;

protected:
    void OnInit(Game& game) override;
    void OnShow() override {}
};

}  // namespace game
