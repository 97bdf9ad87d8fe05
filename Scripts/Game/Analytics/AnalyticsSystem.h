#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace game {

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class AnalyticsSystem : public eng::Component {
    ENG_COMPONENT("AnalyticsSystem")

public:
    void PostInit();
    // A game event (action and value) for the analytics SDK; nothing is sent until the system is built.
    void LogGameEvent(std::string_view /*action*/, std::string_view /*value*/) {}
    void LogGameScreenEvent(std::string_view /*step*/) {}
    void ShowRewardedAdAnalyticsEvent(std::string_view /*placement*/) {}
    void RandomAdItemConsumeKeyAnalyticsEvent(std::string_view /*itemName*/) {}
    // Comes from the ad network's thread: it must touch no game state.
    void LogAdsRevenueEvent(std::string_view /*platform*/, std::string_view /*network*/, std::string_view /*adUnit*/,
                            std::string_view /*format*/, double /*revenue*/) {}
};

}  // namespace game
