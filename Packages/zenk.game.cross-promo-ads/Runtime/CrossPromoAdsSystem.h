#pragma once

#include <functional>

#include "Packages/zenk.game.core/Runtime/IGameLogger.h"
#include "Packages/zenk.game.core/Runtime/INetworkChecker.h"
#include "engine/scene/Component.h"

namespace zenk::game::cross_promo_ads {

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class CrossPromoAdsSystem : public eng::Component {
    ENG_COMPONENT("CrossPromoAdsSystem")

public:
    void PostStartGame();
    void PerFrameProcess(float deltaTime) {}

    void Init(zenk::game::core::IGameLogger* logger, zenk::game::core::INetworkChecker* networkChecker,
              std::function<void()> showHouseAdWindow, std::function<void()> closeHouseAdWindow);
};

}  // namespace zenk::game::cross_promo_ads
