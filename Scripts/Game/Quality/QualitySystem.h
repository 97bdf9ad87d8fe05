#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class QualitySystem : public eng::Component {
    ENG_COMPONENT("QualitySystem")

public:
    eng::Event<> GeneralQualityChangedEvent;
    // The water-surface preset's own change event.
    eng::Event<> WaterSurfaceQualityChangedEvent;
    void PostInit();
    void PostStartGame();
};

}  // namespace game
