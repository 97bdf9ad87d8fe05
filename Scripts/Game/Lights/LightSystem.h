#pragma once

#include "engine/scene/Component.h"

namespace game {

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class LightSystem : public eng::Component {
    ENG_COMPONENT("LightSystem")

public:
    void Init();
    void ProcessApplicationQuit() {}
};

}  // namespace game
