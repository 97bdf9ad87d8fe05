#pragma once

#include <string_view>

#include "engine/scene/Component.h"

namespace game {

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class AnalyticsSystem : public eng::Component {
    ENG_COMPONENT("AnalyticsSystem")

public:
    void PostInit();
    void LogGameScreenEvent(std::string_view /*step*/) {}
};

}  // namespace game
