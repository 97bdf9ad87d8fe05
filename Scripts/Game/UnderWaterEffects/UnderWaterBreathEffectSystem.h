#pragma once

#include "engine/scene/Component.h"

namespace game {

class UnderWaterAudioSystem;
class PlayerCharacterSystem;

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class UnderWaterBreathEffectSystem : public eng::Component {
    ENG_COMPONENT("UnderWaterBreathEffectSystem")

public:
    void PerSecondProcess() {}

    void Init(UnderWaterAudioSystem* underWaterAudioSystem, PlayerCharacterSystem* playerCharacterSystem);
};

}  // namespace game
