#pragma once

#include "engine/scene/Component.h"

namespace game {

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class QualitySystem : public eng::Component {
    ENG_COMPONENT("QualitySystem")

public:
    void PostInit();
    void PostStartGame();
};

}  // namespace game
