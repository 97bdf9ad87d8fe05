#pragma once

#include <string_view>

namespace zenk::game::cross_promo_ads {

// Timer: the countdown runs and there is no way out; EndCard: the countdown is done and the close shows.
enum class CrossPromoAdsViewState { Timer = 0, EndCard = 1 };

inline std::string_view CrossPromoAdsViewStateName(CrossPromoAdsViewState state) {
    return state == CrossPromoAdsViewState::Timer ? "Timer" : "EndCard";
}

}  // namespace zenk::game::cross_promo_ads
