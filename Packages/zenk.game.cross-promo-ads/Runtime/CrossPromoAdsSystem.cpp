#include "Packages/zenk.game.cross-promo-ads/Runtime/CrossPromoAdsSystem.h"

#include "engine/core/Log.h"

namespace zenk::game::cross_promo_ads {

void CrossPromoAdsSystem::PostStartGame() {}

void CrossPromoAdsSystem::Init(zenk::game::core::IGameLogger* logger,
                               zenk::game::core::INetworkChecker* networkChecker,
                               std::function<void()> showHouseAdWindow,
                               std::function<void()> closeHouseAdWindow) {
    eng::Log::Info("CrossPromoAdsSystem is a placeholder");
}

}  // namespace zenk::game::cross_promo_ads
