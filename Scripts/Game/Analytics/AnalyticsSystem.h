#pragma once

#include "engine/scene/Component.h"

namespace game {

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class AnalyticsSystem : public eng::Component {
    ENG_COMPONENT("AnalyticsSystem")

public:
    void PostInit();
};

}  // namespace game
