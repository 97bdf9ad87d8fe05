#pragma once

#include <string>
#include "engine/scene/Component.h"

namespace game {

// Not built yet: keeps its place in the start-up and the loops and answers neutrally.
class AudioSystem : public eng::Component {
    ENG_COMPONENT("AudioSystem")

public:
    void PostStartGame();

    // Reads the stored volumes.
    void Load();
    // Clips are named until audio is built.
    void PlaySound(const std::string& clip) {}
    void PlayAmbienceShortSound(const std::string& clip) {}
};

}  // namespace game
